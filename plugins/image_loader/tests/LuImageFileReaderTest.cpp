// The loader's front end on files the tests write: recognition by content, truncated and
// malformed files of every kind, and the sizes checked before anything is allocated.
#include "LuImageFileReader.h"

#include "CLuImageLoaderPlugIn.h"
#include "LuD3DTypes.h"
#include "LuImageFileWriter.h"
#include "LuImageTestImages.h"
#include "LuTestTempDir.h"
#include "LuUnicode.h"

#include <gtest/gtest.h>

namespace {

// The reader, the writer and the plug-in take UTF-16 paths while LuTestTempDir hands out
// std::string, so paths are converted here on the way across.
std::u16string U16(const std::string &path)
{
    return LuUtf8ToUtf16(path);
}

// The tests start from bytes that LuImageFileWriter saved or that they assemble themselves, and
// then overwrite single header fields in memory. GoogleTest constructs a fresh fixture for each
// test, so `dir` is not state that one test can leave behind for the next.
class LuImageFileReaderTest : public ::testing::Test
{
protected:
    // A valid file of the format, as bytes.
    std::string Valid(LuImageFileFormat format, const LuTexture &texture, int levels = 1)
    {
        // One file name serves every call. The bytes are read back before another call can save
        // over them, so a test may hold several results at once.
        const std::string path = dir.Path("valid.file");
        LuImageFileWriter writer;
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and
        // cannot be used in a function that returns a string.
        EXPECT_TRUE(writer.Save(U16(path).c_str(), format, texture, levels));
        return LuTestTempDir::Read(path);
    }

    // Overwrites four bytes in place, lowest byte first, as BMP and DDS headers store numbers.
    // 4000 is 0xFA0 and becomes A0 0F 00 00. The four bytes must already exist, or the string
    // would change length and later offsets would shift.
    static void Put32(std::string &bytes, size_t at, uint32_t value)
    {
        char b[4];
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<char>(value >> (8 * i));
        // The count is passed explicitly because the bytes often include zeros, which would end a
        // plain C string early.
        bytes.replace(at, 4, b, 4);
    }
    // The same as Put32 with the highest byte first, the order PNG uses: 16000 is 0x3E80 and
    // becomes 00 00 3E 80.
    static void PutBe32(std::string &bytes, size_t at, uint32_t value)
    {
        char b[4];
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<char>(value >> (24 - 8 * i));
        bytes.replace(at, 4, b, 4);
    }

    // A 4 x 2 run-length Targa: a run of four pixels, then four raw pixels.
    static std::string RunLengthTarga()
    {
        std::string bytes(18, '\0');
        // Type 10 is run-length true colour. Only the low bytes of width and height need setting,
        // at 12 and 14. Pixels have 32 bits, and descriptor 0x28 combines 8 alpha bits (0x08) with
        // the flag for top row first (0x20).
        bytes[2] = 10, bytes[12] = 4, bytes[14] = 2, bytes[16] = 32, bytes[17] = 0x28;
        // The top bit of 0x83 marks a run, and the low seven bits hold the count less one: 3 + 1 =
        // 4 pixels. The pixel that follows is stored blue, green, red, alpha.
        bytes += std::string("\x83\x01\x02\x03\xFF", 5);
        // With the top bit clear the packet is raw, again with the count less one, so four
        // separate pixels follow.
        bytes += '\x03';
        for (int i = 0; i < 4; ++i)
            bytes += std::string{char(10 * i), char(20 * i), char(30 * i), char(0x80)};
        // 18 header bytes, 5 for the run, 1 packet byte and 16 for the raw pixels make 40. The
        // truncation cases below cut relative to this layout.
        return bytes;
    }

    LuTestTempDir dir;
};

// Writes files under misleading names and checks that ReadInfo reports what the bytes hold, and
// that CanLoadFile accepts a file for its own texture type and for no other.
TEST_F(LuImageFileReaderTest, FilesAreRecognisedByContentWhateverTheirName)
{
    Lu2DTexture colour;
    // Sides of 13 and 7 are neither powers of two nor multiples of four. The full chain is 13 x 7,
    // 6 x 3, 3 x 1 and 1 x 1, which is why the DDS case can ask for 4 levels.
    ASSERT_TRUE(colour.Create(LU_PIXEL_FORMAT_A8R8G8B8, 13, 7, 0));
    LuTestFill(colour);
    LuCubemap cube;
    ASSERT_TRUE(cube.Create(LU_PIXEL_FORMAT_DXT5, 8, 0));
    Lu3DTexture volume;
    ASSERT_TRUE(volume.Create(LU_PIXEL_FORMAT_L8, 8, 4, 6, 2));
    struct Case
    {
        const char *name; // deliberately the wrong extension
        std::string bytes;
        // The first group of expectations describes the file. `pixelFormat` is what loading would
        // give: the A8R8G8B8 source is expected back as X8R8G8B8 from BMP and JPEG, which here
        // carry no alpha.
        LuImageFileFormatType fileFormat;
        LuTextureType type;
        int width, height, depth, levels;
        LuPixelFormatType pixelFormat;
    } cases[] = {
        {"bmp.png", Valid(LU_IMAGE_FORMAT_BMP, colour), LU_IMAGE_FILE_BMP, LU_TEXTURE_2D, 13, 7, 1,
         1, LU_PIXEL_FORMAT_X8R8G8B8},
        {"jpg.tga", Valid(LU_IMAGE_FORMAT_JPG, colour), LU_IMAGE_FILE_JPG, LU_TEXTURE_2D, 13, 7, 1,
         1, LU_PIXEL_FORMAT_X8R8G8B8},
        {"png.dds", Valid(LU_IMAGE_FORMAT_PNG, colour), LU_IMAGE_FILE_PNG, LU_TEXTURE_2D, 13, 7, 1,
         1, LU_PIXEL_FORMAT_A8R8G8B8},
        {"tga.bmp", Valid(LU_IMAGE_FORMAT_TGA, colour), LU_IMAGE_FILE_TGA, LU_TEXTURE_2D, 13, 7, 1,
         1, LU_PIXEL_FORMAT_A8R8G8B8},
        {"rle.jpg", RunLengthTarga(), LU_IMAGE_FILE_TGA, LU_TEXTURE_2D, 4, 2, 1, 1,
         LU_PIXEL_FORMAT_A8R8G8B8},
        {"dds.png", Valid(LU_IMAGE_FORMAT_DDS, colour, 4), LU_IMAGE_FILE_DDS, LU_TEXTURE_2D, 13, 7,
         1, 4, LU_PIXEL_FORMAT_A8R8G8B8},
        {"cube.bmp", Valid(LU_IMAGE_FORMAT_DDS, cube, 4), LU_IMAGE_FILE_DDS, LU_TEXTURE_CUBEMAP, 8,
         8, 1, 4, LU_PIXEL_FORMAT_DXT5},
        {"volume", Valid(LU_IMAGE_FORMAT_DDS, volume, 2), LU_IMAGE_FILE_DDS, LU_TEXTURE_VOLUME, 8,
         4, 6, 2, LU_PIXEL_FORMAT_L8},
    };
    CLuImageLoaderPlugIn plugIn;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string path = U16(dir.Write(c.name, c.bytes));
        LuImageFileReader reader;
        LuImageFileInfo info;
        // A failed ASSERT leaves the whole test, so the checks below do not compare an `info` that
        // was not filled in.
        ASSERT_TRUE(reader.ReadInfo(path.c_str(), info)) << LuUtf16ToUtf8(reader.GetError());
        EXPECT_EQ(info.fileFormat, c.fileFormat);
        EXPECT_EQ(info.textureType, c.type);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        EXPECT_EQ(info.depth, c.depth);
        EXPECT_EQ(info.mipLevels, c.levels);
        EXPECT_EQ(info.pixelFormat, c.pixelFormat);
        // Asking for the two wrong types matters as much as the right one: a cubemap or volume DDS
        // must not be offered as a 2D texture.
        for (LuTextureType type : {LU_TEXTURE_2D, LU_TEXTURE_VOLUME, LU_TEXTURE_CUBEMAP})
            EXPECT_EQ(plugIn.CanLoadFile(type, path.c_str()), type == c.type) << type;
        // 3 lies past the three texture types and must be turned down even though the file itself
        // is valid.
        EXPECT_FALSE(plugIn.CanLoadFile(static_cast<LuTextureType>(3), path.c_str()));
    }
}

// Checks orientation and channel order through the Load overload that takes bytes from memory, so
// no file is written.
TEST_F(LuImageFileReaderTest, RunLengthTargaDecodesTopRowFirst)
{
    LuImageFileReader reader;
    Lu2DTexture loaded;
    const std::string bytes = RunLengthTarga();
    // Must be an ASSERT, since the pixel reads below need a loaded top level.
    ASSERT_TRUE(
        reader.Load(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), &loaded))
        << LuUtf16ToUtf8(reader.GetError());
    // The descriptor says top row first: the run is row 0.
    const unsigned char *run = loaded.GetMipmap(0)->GetPixel(3, 0);
    // Pixel 3 is the last one of the run, which shows that the run was repeated over its full
    // length. Index 0 is blue and index 2 is red.
    EXPECT_EQ(run[0], 1);
    EXPECT_EQ(run[2], 3);
    EXPECT_EQ(run[3], 0xFF);
    // Column 2 of the second row is raw pixel i = 2, so its bytes are 10 x 2, 20 x 2, 30 x 2 and
    // 0x80.
    const unsigned char *raw = loaded.GetMipmap(0)->GetPixel(2, 1);
    EXPECT_EQ(raw[0], 20);
    EXPECT_EQ(raw[1], 40);
    EXPECT_EQ(raw[2], 60);
    EXPECT_EQ(raw[3], 0x80);
}

// Builds one valid RLE8 bitmap and derives three broken ones from it: a colour past the palette,
// sides far too large for the data, and a missing end marker.
TEST_F(LuImageFileReaderTest, RunLengthBitmapsLoadAndCannotClaimAnySize)
{
    // 4 x 2, 8 bits with a palette of two colours: bottom row index 1, top row index 0.
    std::string bytes(54, '\0');
    // The file-size field at offset 2 stays 0, and the bitmap is still expected to load.
    bytes[0] = 'B', bytes[1] = 'M';
    // The pixels start at 62, after 14 bytes of file header, 40 of info header and two palette
    // entries of 4 bytes.
    Put32(bytes, 10, 54 + 8);
    Put32(bytes, 14, 40);
    Put32(bytes, 18, 4);
    // A positive height means the bottom row is stored first; the test relies on this to tell the
    // two rows apart.
    Put32(bytes, 22, 2);
    bytes[26] = 1, bytes[28] = 8, bytes[30] = 1; // planes, bits, RLE8
    Put32(bytes, 34, 8);                         // bytes of run-length data
    Put32(bytes, 46, 2);                         // colours used
    // Palette entries are blue, green, red and an unused byte. Colour 0 is 10 20 30 and colour 1
    // is 40 50 60.
    bytes += std::string("\x10\x20\x30\x00\x40\x50\x60\x00", 8);
    // 04 01 is four pixels of colour 1, 00 00 ends the line, 04 00 is four pixels of colour 0, and
    // 00 01 ends the bitmap.
    bytes += std::string("\x04\x01\x00\x00\x04\x00\x00\x01", 8);
    LuImageFileReader reader;
    Lu2DTexture loaded;
    ASSERT_TRUE(
        reader.Load(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), &loaded))
        << LuUtf16ToUtf8(reader.GetError());
    EXPECT_EQ(loaded.GetMipmap(0)->GetPixel(2, 0)[0], 0x10); // top row: colour 0
    EXPECT_EQ(loaded.GetMipmap(0)->GetPixel(2, 1)[2], 0x60); // bottom row: colour 1

    // A run of colour 5 where the palette has two colours.
    std::string pastPalette = bytes;
    // The file has 70 bytes, so this is byte 63, the colour of the first run, just after its count
    // at 62.
    pastPalette[pastPalette.size() - 7] = 5;
    EXPECT_FALSE(reader.Load(reinterpret_cast<const unsigned char *>(pastPalette.data()),
                             pastPalette.size(), &loaded));
    EXPECT_EQ(reader.GetError(), u"a pixel refers to colour 5 of a palette of 2 colours");

    std::string huge = bytes;
    // 16,000,000 pixels are now claimed by 8 bytes of data. A two-byte run covers at most 255
    // pixels, so the claim can be turned down from the sizes alone.
    Put32(huge, 18, 4000);
    Put32(huge, 22, 4000);
    EXPECT_FALSE(
        reader.Load(reinterpret_cast<const unsigned char *>(huge.data()), huge.size(), &loaded));
    EXPECT_NE(reader.GetError().find(u"far too short"), std::u16string::npos);
    std::string unterminated = bytes.substr(0, bytes.size() - 2);
    // The stated data size drops from 8 to 6 along with the data. Otherwise the two would
    // disagree, and the refusal might be about the size and not the missing marker.
    Put32(unterminated, 34, 6);
    EXPECT_FALSE(reader.Load(reinterpret_cast<const unsigned char *>(unterminated.data()),
                             unterminated.size(), &loaded));
    EXPECT_NE(reader.GetError().find(u"end-of-bitmap"), std::u16string::npos);
}

// Each case damages a valid file in one way. Loading must fail with a message from disk and fail
// from memory too, while ReadInfo may succeed where the damage lies beyond what it examines.
TEST_F(LuImageFileReaderTest, TruncatedAndMalformedFilesAreRefusedWithAMessage)
{
    Lu2DTexture colour;
    ASSERT_TRUE(colour.Create(LU_PIXEL_FORMAT_A8R8G8B8, 16, 16, 0));
    LuTestFill(colour);
    LuCubemap cube;
    ASSERT_TRUE(cube.Create(LU_PIXEL_FORMAT_A8R8G8B8, 8, 0));
    Lu3DTexture volume;
    ASSERT_TRUE(volume.Create(LU_PIXEL_FORMAT_DXT1, 8, 8, 4, 0));
    const std::string bmp = Valid(LU_IMAGE_FORMAT_BMP, colour);
    const std::string jpg = Valid(LU_IMAGE_FORMAT_JPG, colour);
    const std::string png = Valid(LU_IMAGE_FORMAT_PNG, colour);
    const std::string tga = Valid(LU_IMAGE_FORMAT_TGA, colour);
    const std::string rle = RunLengthTarga();
    const std::string dds = Valid(LU_IMAGE_FORMAT_DDS, colour, 5);
    const std::string cubeDds = Valid(LU_IMAGE_FORMAT_DDS, cube, 4);
    const std::string volumeDds = Valid(LU_IMAGE_FORMAT_DDS, volume, 4);

    auto cut = [](const std::string &s, size_t n) { return s.substr(0, n); };
    // Takes the string by value, so the valid original stays intact for the next case and calls
    // can be nested to change two fields.
    auto with32 = [](std::string s, size_t at, uint32_t v) {
        Put32(s, at, v);
        return s;
    };
    auto withBe32 = [](std::string s, size_t at, uint32_t v) {
        PutBe32(s, at, v);
        return s;
    };
    // Two bytes, low byte first, for Targa sides and the BMP bit count.
    auto with16 = [](std::string s, size_t at, unsigned v) {
        const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
        return s.replace(at, 2, b, 2);
    };
    // JPEG frame header: find SOF0 and change its height and width.
    auto jpgSized = [&](unsigned width, unsigned height) {
        std::string s = jpg;
        // FF C0 is followed by a two-byte length and a precision byte, which puts the height at +5
        // and the width at +7, high byte first. This needs a baseline JPEG, as other kinds use a
        // different marker.
        const size_t sof = s.find("\xFF\xC0");
        s[sof + 5] = static_cast<char>(height >> 8), s[sof + 6] = static_cast<char>(height);
        s[sof + 7] = static_cast<char>(width >> 8), s[sof + 8] = static_cast<char>(width);
        return s;
    };
    // 128 is the 4-byte magic plus the 124-byte header. Ten bytes of data hold one 8-byte DXT1
    // block and part of a second.
    auto ddsCutAfterHeader = [&](const std::string &s) { return cut(s, 128 + 10); };

    // Offsets patched below: BMP pixel offset 10, header size 14, width 18, height 22, bit count
    // 28, colours used 46; PNG width 16, height 20, colour type 25, length of the second chunk 33;
    // Targa width 12, height 14; DDS height 12, width 16, depth 24, levels 28, bit count 88.
    struct Case
    {
        const char *name;
        std::string bytes;
        bool headerReadable; // ReadInfo succeeds; only loading sees the fault
    } cases[] = {
        {"empty file", "", false},
        {"text", "This is not an image at all, just some words.", false},
        {"bmp cut in its header", cut(bmp, 20), false},
        {"bmp cut in its rows", cut(bmp, bmp.size() / 2), true},
        {"bmp pixel offset past the end", with32(bmp, 10, 0x7FFFFFF0), false},
        {"bmp 4000 x 4000 in a small file", with32(with32(bmp, 18, 4000), 22, 4000), true},
        {"bmp palette longer than its bits allow", with32(bmp, 46, 0xFFFFFFFFu), false},
        {"bmp wider than any texture", with32(bmp, 18, 100000), false},
        {"bmp unknown bit count", with16(bmp, 28, 7), false},
        {"bmp unknown header size", with32(bmp, 14, 200), false},
        {"jpg cut in its scan", cut(jpg, jpg.size() - 40), true},
        {"jpg cut before its frame", cut(jpg, 30), false},
        {"jpg 16000 x 4000 from a tiny scan", jpgSized(16000, 4000), true},
        {"jpg zero height", jpgSized(16, 0), false},
        {"jpg larger than any texture", jpgSized(65535, 65535), false},
        {"png cut in its data", cut(png, png.size() / 2), true},
        {"png without its end chunk", cut(png, png.size() - 12), true},
        {"png chunk length past the end", withBe32(png, 33, 0x7FFFFFFF), true},
        {"png 16000 x 4000 from a tiny stream", withBe32(withBe32(png, 16, 16000), 20, 4000), true},
        {"png damaged image data",
         [&] {
             std::string s = png;
             // The chunk's data begin 4 bytes after the start of its name, and the first two are
             // the zlib header, so +6 lands in the compressed stream. XOR with a non-zero value is
             // certain to change the byte.
             s[s.find("IDAT") + 6] ^= 0x55;
             return s;
         }(),
         true},
        {"png 2^31 wide", withBe32(png, 16, 0x80000000u), false},
        {"png bad colour type",
         [&] {
             std::string s = png;
             // PNG defines colour types 0, 2, 3, 4 and 6, so 5 is invalid.
             s[25] = 5;
             return s;
         }(),
         false},
        {"tga cut in its pixels", cut(tga, tga.size() / 2), true},
        {"tga 4000 x 4000 in a small file", with16(with16(tga, 12, 4000), 14, 4000), true},
        {"tga larger than any texture", with16(with16(tga, 12, 65535), 14, 65535), false},
        {"tga run-length packets cut", cut(rle, rle.size() - 3), true},
        {"tga run-length, no pixels after header", cut(rle, 18), true},
        {"dds cut in its header", cut(dds, 100), false},
        {"dds cut in its levels", cut(dds, dds.size() - 5), true},
        {"dds 4096 x 4096 in a small file", with32(with32(dds, 12, 4096), 16, 4096), true},
        {"dds more levels than its sides allow", with32(dds, 28, 30), false},
        {"dds unreadable pixel format", with32(dds, 88, 24), false},
        {"dds cube cut in its faces", cut(cubeDds, cubeDds.size() / 2), true},
        {"dds cube not square", with32(cubeDds, 16, 4), false},
        {"dds volume cut in its slices", ddsCutAfterHeader(volumeDds), true},
        {"dds volume 100000 slices deep", with32(volumeDds, 24, 100000), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string path = U16(dir.Write("broken.file", c.bytes));
        LuImageFileReader reader;
        LuImageFileInfo info;
        EXPECT_EQ(reader.ReadInfo(path.c_str(), info), c.headerReadable)
            << LuUtf16ToUtf8(reader.GetError());
        std::unique_ptr<LuTexture> texture;
        // Loads into the kind of texture the header names, so that a mismatch of type is not what
        // gets refused. Files whose header names neither a cubemap nor a volume use a 2D texture.
        if (info.textureType == LU_TEXTURE_CUBEMAP)
            texture = std::make_unique<LuCubemap>();
        else if (info.textureType == LU_TEXTURE_VOLUME)
            texture = std::make_unique<Lu3DTexture>();
        else
            texture = std::make_unique<Lu2DTexture>();
        EXPECT_FALSE(reader.Load(path.c_str(), texture.get()));
        EXPECT_FALSE(reader.GetError().empty());
        // The same bytes from memory, as the fuzz target feeds them.
        EXPECT_FALSE(reader.Load(reinterpret_cast<const unsigned char *>(c.bytes.data()),
                                 c.bytes.size(), texture.get()));
    }
}

// Pins the file dialog entries, their order included, and the plug-in's description of itself.
TEST_F(LuImageFileReaderTest, FileTypesListSixFormatsFor2DAndDdsForTheOthers)
{
    CLuImageLoaderPlugIn plugIn;
    const struct
    {
        // An int, so that the table can also hold 3, for which both lists must stay empty.
        int type;
        std::vector<std::u16string> descriptions, patterns;
    } cases[] = {
        {0,
         {u"Windows BMP File (*.bmp)", u"Windows DIB File (*.dib)", u"JPEG File (*.jpg)",
          u"PNG File (*.png)", u"Targa File (*.tga)", u"DirectX Surface File (*.dds)"},
         {u"*.bmp", u"*.dib", u"*.jpg", u"*.png", u"*.tga", u"*.dds"}},
        {1, {u"DirectX Surface File (*.dds)"}, {u"*.dds"}},
        {2, {u"DirectX Surface File (*.dds)"}, {u"*.dds"}},
        {3, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        LuLinkedList<LuString<LuWChar>> descriptions, patterns;
        plugIn.GetFileTypes(static_cast<LuTextureType>(c.type), &descriptions, &patterns);
        // Copied into vectors so that one comparison covers count, order and text, and a failure
        // prints both sides.
        std::vector<std::u16string> gotDescriptions, gotPatterns;
        for (auto it = descriptions.Begin(); it != descriptions.End(); ++it)
            gotDescriptions.push_back((*it).GetBuffer());
        for (auto it = patterns.Begin(); it != patterns.End(); ++it)
            gotPatterns.push_back((*it).GetBuffer());
        EXPECT_EQ(gotDescriptions, c.descriptions);
        EXPECT_EQ(gotPatterns, c.patterns);
    }
    const LuPlugInInfo *info = plugIn.GetPlugInInfo();
    EXPECT_EQ(info->plugInType, LU_PLUGIN_TYPE_TEXTURE_LOADER);
    EXPECT_EQ(info->numNodeTypes, 0);
    EXPECT_EQ(std::u16string(info->name), u"LuImageLoader");
    EXPECT_EQ(info->majorVersion, 1);
    EXPECT_EQ(info->minorVersion, 6);
}

// The question depends only on the capability bits and the sides, and the function is static, so
// neither a device nor a file is needed.
TEST_F(LuImageFileReaderTest, PowerOfTwoQuestionOnlyWhenNoCountedSideIsAPowerOfTwo)
{
    const uint32_t conditional = LU_D3DPTEXTURECAPS_NONPOW2CONDITIONAL;
    struct Case
    {
        uint32_t caps;
        LuTextureType type;
        int width, height, depth;
        // True only with the conditional capability and no power of two among the sides that
        // count. Depth counts for volumes alone: 64 settles the 100 x 100 x 64 case. For a 2D
        // texture the depth of 1, itself a power of two, must be ignored, or 300 x 200 would never
        // be asked about.
        bool asked;
    } cases[] = {
        {conditional, LU_TEXTURE_2D, 300, 200, 1, true},
        {conditional, LU_TEXTURE_2D, 256, 200, 1, false},
        {conditional, LU_TEXTURE_2D, 300, 64, 1, false},
        {conditional, LU_TEXTURE_CUBEMAP, 300, 300, 1, true},
        {conditional, LU_TEXTURE_VOLUME, 100, 100, 64, false},
        {conditional, LU_TEXTURE_VOLUME, 100, 100, 60, true},
        {0, LU_TEXTURE_2D, 300, 200, 1, false},
        {LU_D3DPTEXTURECAPS_POW2, LU_TEXTURE_2D, 300, 200, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.depth);
        LuImageFileInfo info;
        info.textureType = c.type;
        info.width = c.width, info.height = c.height, info.depth = c.depth;
        EXPECT_EQ(CLuImageLoaderPlugIn::NeedsPowerOfTwoQuestion(c.caps, info), c.asked);
    }
    // Compared as a whole, so line breaks and the trailing space are part of what is checked.
    EXPECT_EQ(CLuImageLoaderPlugIn::PowerOfTwoQuestion(u"C:\\t\\wall.bmp", 300, 200),
              u"Your device does not support mip mapped non-power-of-two textures. \n"
              u"The texture file 'C:\\t\\wall.bmp' has dimensions 300 x 200.\n"
              u"\nWould you like to pad this image to the next largest power of two dimensions "
              u"in order to be able to mip map?\n ");
}

} // namespace
