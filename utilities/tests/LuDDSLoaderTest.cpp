/*
 * Tests DDS reading from file to pixels. DDSFile assembles a header and image bytes in memory, the
 * fixture writes them to a temporary file, and LuDDSLoader turns that into a texture, cube map or
 * volume handed back through an out pointer. The caller owns that object, so the tests wrap it in
 * a unique_ptr; a failed load must leave the pointer null. Malformed input is made by changing
 * header fields or cutting bytes. Block decoding and surface sizes are also checked directly,
 * without a file.
 */
#include "LuDDSLoader.h"

#include "LuUnicode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a DDS file in memory: magic, 124-byte header, then the image bytes appended by the
// test. Field offsets are those of the header (the file offset minus 4).
struct DDSFile
{
    // Magic and header make 128 bytes, all zero at first, so a field that a test does not set
    // reads as 0 and image data starts at offset 128.
    std::vector<unsigned char> bytes = std::vector<unsigned char>(128, 0);

    // Fills in the magic, the two size fields and the texture capability. Size and pixel format
    // stay empty, so an untouched DDSFile does not load.
    DDSFile()
    {
        std::memcpy(bytes.data(), "DDS ", 4);
        Set(0, 124);
        Set(72, 32);
        Set(104, 0x1000);
    }
    // Writes the low byte first whatever the host's byte order, as the format wants. The 4 skips
    // the magic, so header offset 8 lands in bytes 12 to 15. A later call for the same offset
    // replaces the value.
    void Set(int headerOffset, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[4 + headerOffset + i] = static_cast<unsigned char>(value >> (8 * i));
    }
    // The header holds height before width, the reverse of the parameter order here.
    DDSFile &Size(uint32_t width, uint32_t height)
    {
        Set(8, height);
        Set(12, width);
        return *this;
    }
    // Replaces the whole capability field and sets the texture bit again, so a test that wants
    // other capabilities must set offset 104 after this call.
    DDSFile &Mips(uint32_t count)
    {
        Set(24, count);
        Set(104, 0x1000 | 0x400000);
        return *this;
    }
    // Leaves the colour masks at 0. Such a file is taken as blue, green, red, alpha already, and
    // its bytes come back unchanged.
    DDSFile &RGBA32()
    {
        Set(76, 0x40 | 0x1);
        Set(84, 32);
        return *this;
    }
    DDSFile &Luminance8()
    {
        Set(76, 0x20000);
        Set(84, 8);
        return *this;
    }
    DDSFile &FourCC(const char *code)
    {
        Set(76, 0x4);
        // Puts the first character in the lowest byte, so after Set the letters stand in the file
        // in reading order. The code must have at least four characters.
        Set(80, static_cast<uint32_t>(code[0]) | code[1] << 8 | code[2] << 16 | code[3] << 24);
        return *this;
    }
    // Appends, so chained calls lay down rows, levels or faces one after the other.
    DDSFile &Data(std::vector<unsigned char> data)
    {
        bytes.insert(bytes.end(), data.begin(), data.end());
        return *this;
    }
    DDSFile &Fill(size_t count, unsigned char value)
    {
        bytes.insert(bytes.end(), count, value);
        return *this;
    }
};

class DDSLoaderTest : public ::testing::Test
{
protected:
    // All writes of one test share a name, so one removal clears them.
    void TearDown() override { std::remove(m_path.c_str()); }

    std::u16string Write(const std::vector<unsigned char> &bytes)
    {
        // The test's name keeps different tests from overwriting each other's file. Within a test
        // each Write replaces the last file, so load it before writing the next.
        m_path = ::testing::TempDir() + "lu_dds_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".dds";
        std::FILE *f = std::fopen(m_path.c_str(), "wb");
        // ASSERT cannot be used in a function that returns a value, so the check only records the
        // failure and the if below keeps a null file from being written to.
        EXPECT_NE(f, nullptr);
        if (f) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return LuUtf8ToUtf16(m_path);
    }

    std::unique_ptr<LuDDSTexture> LoadTexture(const DDSFile &file)
    {
        // A deliberate non-null junk value: a loader that fails without clearing the pointer is
        // caught by the comparison below.
        LuDDSTexture *texture = reinterpret_cast<LuDDSTexture *>(1);
        // The path string is a temporary that lives until the end of this statement, long enough
        // for the call.
        const bool ok = m_loader.LoadTexture(Write(file.bytes).c_str(), &texture);
        EXPECT_EQ(ok, texture != nullptr);
        return std::unique_ptr<LuDDSTexture>(texture);
    }

    // Copies the bytes out, because the converted surface and its buffer end with this function.
    std::vector<unsigned char> Decode(const LuDDSSurface &surface)
    {
        LuDDSSurface rgba;
        EXPECT_TRUE(surface.ChangeFormatToRGBA(&rgba));
        const unsigned char *p = rgba.GetBuffer();
        return std::vector<unsigned char>(p, p + rgba.GetTotalSize());
    }

    // Shared by all loads of a test, so a refused file must not spoil the load that follows.
    LuDDSLoader m_loader;
    std::string m_path;
};

// Colour block helper: endpoints c0, c1 (5:6:5) and one index byte per row.
std::vector<unsigned char> ColourBlock(uint16_t c0, uint16_t c1, uint32_t indices)
{
    // Each number is stored low byte first, so the lowest index byte belongs to row 0.
    return {static_cast<unsigned char>(c0),
            static_cast<unsigned char>(c0 >> 8),
            static_cast<unsigned char>(c1),
            static_cast<unsigned char>(c1 >> 8),
            static_cast<unsigned char>(indices),
            static_cast<unsigned char>(indices >> 8),
            static_cast<unsigned char>(indices >> 16),
            static_cast<unsigned char>(indices >> 24)};
}

using Bytes = std::vector<unsigned char>;

} // namespace

TEST(LuDDSSurface, DecodesBlocks)
{
    // Index byte 0b11100100 gives pixels 0..3 of each row the indices 0, 1, 2, 3.
    const uint32_t rows = 0xE4E4E4E4;
    const Bytes white = ColourBlock(0xFFFF, 0x0000, rows); // four-colour: c0 > c1
    const Bytes three = ColourBlock(0x0000, 0xFFFF, rows); // three-colour in DXT1: c0 <= c1
    // Each pixel has a 4-bit alpha, low half of the byte first, so pixel n holds the value n.
    // Decoding multiplies by 17, which takes 3 to 51 and 15 to 255.
    Bytes dxt3 = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
    // Uses the block with c0 <= c1 on purpose: DXT1 would read it as three colours with a
    // transparent fourth, while DXT2 and DXT3 must still use four.
    dxt3.insert(dxt3.end(), three.begin(), three.end());
    // DXT5: a0 = 255 > a1 = 0, indices 0..7 for pixels 0..7 then 0 for the rest.
    Bytes dxt5 = {255, 0, 0x88, 0xC6, 0xFA, 0, 0, 0};
    // The colour half follows the eight alpha bytes. Alpha indices are three bits wide, so some of
    // them straddle two bytes.
    dxt5.insert(dxt5.end(), white.begin(), white.end());
    // DXT5 with a0 <= a1: the palette ends in 0 and 255.
    Bytes dxt5Low = {10, 60, 0x88, 0xC6, 0xFA, 0, 0, 0};
    dxt5Low.insert(dxt5Low.end(), white.begin(), white.end());

    struct Case
    {
        const char *name;
        int format;
        // A reference, so the blocks above must outlive the table.
        const Bytes &block;
        int pixel;
        Bytes expected; // blue, green, red, alpha
    };
    // White expands to 247 and 251, not 255, and colour blends are cut: 2 * 247 / 3 = 164, 247 / 3
    // = 82, 247 / 2 = 123. Alpha blends are rounded instead: (6 * 255 + 3) / 7 = 219. With a0 <=
    // a1 there are only six steps, (4 * 10 + 60 + 2) / 5 = 20, and indices 6 and 7 mean 0 and 255.
    const Case cases[] = {
        {"c0 white", LU_DDS_PF_DXT1, white, 0, {247, 251, 247, 255}},
        {"c1 black", LU_DDS_PF_DXT1, white, 1, {0, 0, 0, 255}},
        {"two thirds", LU_DDS_PF_DXT1, white, 2, {164, 167, 164, 255}},
        {"one third", LU_DDS_PF_DXT1, white, 3, {82, 83, 82, 255}},
        {"average", LU_DDS_PF_DXT1, three, 2, {123, 125, 123, 255}},
        {"transparent black", LU_DDS_PF_DXT1, three, 3, {0, 0, 0, 0}},
        {"dxt3 index 3 interpolates", LU_DDS_PF_DXT3, dxt3, 3, {164, 167, 164, 3 * 17}},
        {"dxt3 alpha pixel 0", LU_DDS_PF_DXT3, dxt3, 0, {0, 0, 0, 0}},
        {"dxt3 alpha pixel 15", LU_DDS_PF_DXT3, dxt3, 15, {164, 167, 164, 255}},
        {"dxt2 like dxt3", LU_DDS_PF_DXT2, dxt3, 15, {164, 167, 164, 255}},
        {"dxt5 a0", LU_DDS_PF_DXT5, dxt5, 0, {247, 251, 247, 255}},
        {"dxt5 a1", LU_DDS_PF_DXT5, dxt5, 1, {0, 0, 0, 0}},
        {"dxt5 index 2", LU_DDS_PF_DXT5, dxt5, 2, {164, 167, 164, (6 * 255 + 3) / 7}},
        {"dxt5 index 7", LU_DDS_PF_DXT5, dxt5, 7, {82, 83, 82, (255 + 6 * 0 + 3) / 7}},
        {"dxt4 like dxt5", LU_DDS_PF_DXT4, dxt5, 7, {82, 83, 82, 36}},
        {"dxt5 six-step index 2",
         LU_DDS_PF_DXT5,
         dxt5Low,
         2,
         {164, 167, 164, (4 * 10 + 60 + 2) / 5}},
        {"dxt5 six-step index 6", LU_DDS_PF_DXT5, dxt5Low, 6, {164, 167, 164, 0}},
        {"dxt5 six-step index 7", LU_DDS_PF_DXT5, dxt5Low, 7, {82, 83, 82, 255}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Room for the 16 pixels of a block at 4 bytes each, row by row, so pixel n starts at 4 *
        // n.
        unsigned char out[64];
        LuDDSSurface::DecodeDXTBlock(c.format, c.block.data(), out);
        EXPECT_EQ(Bytes(out + 4 * c.pixel, out + 4 * c.pixel + 4), c.expected);
    }
}

TEST(LuDDSSurface, CreateSizesBlocksAndRows)
{
    struct Case
    {
        int format, width, height;
        int pitch, bytesPerPixel, blocksPerRow, blockRows, blockSize, total;
    };
    // Plain formats count bytes per row, 3 * 4 = 12 and 2 rows = 24, and leave the block fields at
    // 0. Block formats leave pitch and pixel size at 0 and round each side up to whole 4-pixel
    // blocks: 6 x 6 takes 2 x 2 blocks of 8 bytes = 32, and even 1 x 1 takes a full block.
    const Case cases[] = {
        {LU_DDS_PF_A8R8G8B8, 3, 2, 12, 4, 0, 0, 0, 24}, {LU_DDS_PF_L8, 5, 3, 5, 1, 0, 0, 0, 15},
        {LU_DDS_PF_DXT1, 6, 6, 0, 0, 2, 2, 8, 32},      {LU_DDS_PF_DXT1, 2, 2, 0, 0, 1, 1, 8, 8},
        {LU_DDS_PF_DXT1, 1, 1, 0, 0, 1, 1, 8, 8},       {LU_DDS_PF_DXT5, 9, 4, 0, 0, 3, 1, 16, 48},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format * 1000 + c.width);
        LuDDSSurface s;
        ASSERT_TRUE(s.Create(c.format, c.width, c.height));
        EXPECT_EQ(s.GetPitch(), c.pitch);
        EXPECT_EQ(s.GetBytesPerPixel(), c.bytesPerPixel);
        EXPECT_EQ(s.GetBlockWidth(), c.blocksPerRow);
        EXPECT_EQ(s.GetBlockHeight(), c.blockRows);
        EXPECT_EQ(s.GetDXTBlockSize(), c.blockSize);
        EXPECT_EQ(s.GetTotalSize(), c.total);
        for (int i = 0; i < s.GetTotalSize(); ++i)
            ASSERT_EQ(s.GetBuffer()[i], 0) << "buffers start zero-filled";
    }
    LuDDSSurface s;
    EXPECT_TRUE(s.Create(LU_DDS_PF_NONE, 4, 4)) << "unknown formats give an empty surface";
    EXPECT_EQ(s.GetBuffer(), nullptr);
    // 70000 * 70000 * 4 is 19.6 billion bytes, which would wrap in 32 bits, so the limit has to be
    // tested on a wider value.
    EXPECT_FALSE(s.Create(LU_DDS_PF_A8R8G8B8, 70000, 70000)) << "over 2 GB is refused";
    EXPECT_FALSE(s.Create(LU_DDS_PF_A8R8G8B8, 0, 4));
    EXPECT_EQ(s.GetBuffer(), nullptr);
}

TEST_F(DDSLoaderTest, LoadsEachFormatAndDecodes)
{
    const Bytes dxt1 = ColourBlock(0xFFFF, 0x0000, 0xE4E4E4E4);
    Bytes dxt3(8, 0xFF);
    dxt3.insert(dxt3.end(), dxt1.begin(), dxt1.end());
    // All alpha indices are 0, so each pixel takes the first endpoint, 255.
    Bytes dxt5 = {255, 0, 0, 0, 0, 0, 0, 0};
    dxt5.insert(dxt5.end(), dxt1.begin(), dxt1.end());

    struct Case
    {
        const char *name;
        DDSFile file;
        int format;
        Bytes firstPixels; // decoded 32-bit bytes of pixels 0 and 1 of row 0
    };
    // A luminance byte is spread over all four channels, alpha included, so 200 decodes to four
    // times 200.
    const Case cases[] = {
        {"rgba32",
         DDSFile().Size(2, 1).RGBA32().Data({1, 2, 3, 4, 5, 6, 7, 8}),
         LU_DDS_PF_A8R8G8B8,
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"luminance",
         DDSFile().Size(2, 1).Luminance8().Data({200, 7}),
         LU_DDS_PF_L8,
         {200, 200, 200, 200, 7, 7, 7, 7}},
        {"dxt1",
         DDSFile().Size(4, 4).FourCC("DXT1").Data(dxt1),
         LU_DDS_PF_DXT1,
         {247, 251, 247, 255, 0, 0, 0, 255}},
        {"dxt2",
         DDSFile().Size(4, 4).FourCC("DXT2").Data(dxt3),
         LU_DDS_PF_DXT2,
         {247, 251, 247, 255, 0, 0, 0, 255}},
        {"dxt3",
         DDSFile().Size(4, 4).FourCC("DXT3").Data(dxt3),
         LU_DDS_PF_DXT3,
         {247, 251, 247, 255, 0, 0, 0, 255}},
        {"dxt4",
         DDSFile().Size(4, 4).FourCC("DXT4").Data(dxt5),
         LU_DDS_PF_DXT4,
         {247, 251, 247, 255, 0, 0, 0, 255}},
        {"dxt5",
         DDSFile().Size(4, 4).FourCC("DXT5").Data(dxt5),
         LU_DDS_PF_DXT5,
         {247, 251, 247, 255, 0, 0, 0, 255}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto texture = LoadTexture(c.file);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetPixelFormat(), c.format);
        // The mip count in these headers is 0, which stands for the top level alone.
        ASSERT_EQ(texture->GetNumMipmaps(), 1);
        const Bytes rgba = Decode(*texture->GetMipmap(0));
        // Eight bytes are two pixels, exactly what the 2 x 1 images decode to; larger ones are
        // compared only that far.
        EXPECT_EQ(Bytes(rgba.begin(), rgba.begin() + 8), c.firstPixels);
    }
}

TEST_F(DDSLoaderTest, HonoursColourMasksOf32BitFiles)
{
    // Red in the low byte, alpha in the high byte: stored as blue, green, red, alpha.
    DDSFile file;
    file.Size(1, 1).RGBA32().Data({10, 20, 30, 40});
    // The masks apply to the pixel read as a little-endian number, so 0x000000FF picks the first
    // file byte, 10, as red. Blue is 30 and comes first in the stored order.
    file.Set(88, 0x000000FF);
    file.Set(92, 0x0000FF00);
    file.Set(96, 0x00FF0000);
    file.Set(100, 0xFF000000);
    auto texture = LoadTexture(file);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(Decode(*texture->GetMipmap(0)), (Bytes{30, 20, 10, 40}));

    // 10-bit channels are scaled to 8 bits; no alpha mask gives opaque.
    DDSFile wide;
    wide.Size(1, 1).RGBA32().Data({0xFF, 0x03, 0, 0}); // red = 1023 in bits 0..9
    wide.Set(88, 0x000003FF);
    wide.Set(92, 0x000FFC00);
    // The three masks fill bits 0 to 29. The alpha mask stays 0 although RGBA32 sets the alpha
    // flag, and the missing mask decides.
    wide.Set(96, 0x3FF00000);
    texture = LoadTexture(wide);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(Decode(*texture->GetMipmap(0)), (Bytes{0, 0, 255, 255}));
}

TEST_F(DDSLoaderTest, RowPitchAndMipChains)
{
    // Header pitch 12 for 2-pixel rows: 4 bytes of padding skipped per row.
    DDSFile padded;
    padded.Size(2, 2).RGBA32().Data({1, 1, 1, 1, 2, 2, 2, 2, 9, 9, 9, 9});
    padded.Data({3, 3, 3, 3, 4, 4, 4, 4, 9, 9, 9, 9});
    // A row needs 2 * 4 = 8 bytes, so 12 leaves 4 to skip. Without the skip, the nines would
    // become the first pixel of row 1.
    padded.Set(16, 12);
    auto texture = LoadTexture(padded);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(Decode(*texture->GetMipmap(0)),
              (Bytes{1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4}));

    // Three luminance levels 4x2, 2x1, 1x1; the header pitch (4) describes the top level only.
    DDSFile chain;
    chain.Size(4, 2).Luminance8().Mips(3).Data({1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12});
    // The data is 8 + 2 + 1 = 11 bytes, so the lower levels are packed tightly; a pitch of 4
    // applied to them would run past the end of the file.
    chain.Set(16, 4);
    texture = LoadTexture(chain);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->GetNumMipmaps(), 3);
    EXPECT_EQ(texture->GetMipmap(1)->GetWidth(), 2);
    EXPECT_EQ(texture->GetMipmap(1)->GetHeight(), 1);
    EXPECT_EQ(texture->GetMipmap(1)->GetBuffer()[1], 11);
    EXPECT_EQ(texture->GetMipmap(2)->GetBuffer()[0], 12);
    EXPECT_EQ(texture->GetMipmap(3), nullptr);

    // 6x6 DXT1 with levels 6x6 (2x2 blocks), 3x3 and 1x1 (one block each).
    DDSFile dxt;
    // Sides halve rounding down, 6 to 3 to 1, but storage rounds up to blocks: 2 * 2 * 8 = 32
    // bytes, then 8 and 8.
    dxt.Size(6, 6).FourCC("DXT1").Mips(3).Fill(32 + 8 + 8, 0);
    texture = LoadTexture(dxt);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetMipmap(0)->GetBlockWidth(), 2);
    EXPECT_EQ(texture->GetMipmap(0)->GetBlockHeight(), 2);
    EXPECT_EQ(texture->GetMipmap(1)->GetTotalSize(), 8);
    EXPECT_EQ(texture->GetMipmap(2)->GetTotalSize(), 8);
}

TEST_F(DDSLoaderTest, RefusesUnreadableAndMalformedFiles)
{
    struct Case
    {
        const char *name;
        DDSFile file;
        bool loads;
    };
    DDSFile noAlpha = DDSFile().Size(1, 1).RGBA32().Fill(4, 0);
    // Takes away only the alpha flag; the pixel is still declared 32 bits wide.
    noAlpha.Set(76, 0x40);
    DDSFile rgb24 = DDSFile().Size(1, 1).RGBA32().Fill(4, 0);
    rgb24.Set(84, 24);
    DDSFile oddMagic = DDSFile().Size(1, 1).RGBA32().Fill(4, 0);
    oddMagic.bytes[3] = 'X';
    // Built on the file with the odd fourth byte, which loads, so the third byte alone causes the
    // refusal.
    DDSFile badMagic = oddMagic;
    badMagic.bytes[2] = 'Z';
    DDSFile noCaps = DDSFile().Size(1, 1).RGBA32().Fill(4, 0);
    noCaps.Set(104, 0);
    DDSFile hugeMips = DDSFile().Size(1, 1).RGBA32().Mips(0x7FFFFFFF).Fill(64, 0);
    DDSFile zeroMips = DDSFile().Size(1, 1).RGBA32().Mips(0).Fill(4, 0);
    // A row of four pixels takes 16 bytes while the pitch says 1; a pitch that is too small is not
    // a reason to refuse the file.
    DDSFile shortPitch = DDSFile().Size(4, 1).RGBA32().Fill(16, 0);
    shortPitch.Set(16, 1);

    // The size cases aim at integer limits. 0x80000000 does not fit a signed int. 65535 x 65535 in
    // DXT5 is 16384 * 16384 blocks of 16 bytes, exactly 2^32, which would wrap to 0 in 32 bits and
    // look like an empty image. 0x7FFFFFFF overflows an int as soon as it is rounded up to a
    // multiple of 4.
    const Case cases[] = {
        {"fourth magic byte free", oddMagic, true},
        {"bad magic", badMagic, false},
        {"32-bit without alpha", noAlpha, false},
        {"24-bit", rgb24, false},
        {"unknown fourcc", DDSFile().Size(4, 4).FourCC("ATI2").Fill(16, 0), false},
        {"no texture capability", noCaps, false},
        {"zero width", DDSFile().Size(0, 4).RGBA32(), false},
        {"width beyond int", DDSFile().Size(0x80000000u, 1).RGBA32().Fill(64, 0), false},
        {"huge size, tiny file", DDSFile().Size(65535, 65535).RGBA32().Fill(64, 0), false},
        {"huge dxt, tiny file", DDSFile().Size(65535, 65535).FourCC("DXT5").Fill(64, 0), false},
        {"int-max sizes", DDSFile().Size(0x7FFFFFFF, 0x7FFFFFFF).RGBA32().Fill(64, 0), false},
        {"int-max dxt sizes", DDSFile().Size(0x7FFFFFFF, 0x7FFFFFFF).FourCC("DXT1").Fill(64, 0),
         false},
        {"absurd mip count", hugeMips, false},
        {"mip count 0 means one level", zeroMips, true},
        {"pitch below the row reads part rows", shortPitch, true},
        {"header only", DDSFile(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto texture = LoadTexture(c.file);
        EXPECT_EQ(texture != nullptr, c.loads);
    }

    LuDDSTexture *texture = nullptr;
    EXPECT_FALSE(m_loader.LoadTexture(u"/nonexistent/file.dds", &texture));
    EXPECT_EQ(texture, nullptr);
}

TEST_F(DDSLoaderTest, EveryTruncationFailsCleanly)
{
    DDSFile full;
    // Four blocks for 8 x 8, then one block each for 4 x 4, 2 x 2 and 1 x 1: 112 data bytes, 240
    // with the header.
    full.Size(8, 8).FourCC("DXT5").Mips(4).Fill(64 + 16 + 16 + 16, 0x5A);
    ASSERT_NE(LoadTexture(full), nullptr);
    // The whole file has just loaded, so missing bytes are the only reason for a refusal. The cuts
    // fall inside the magic, the header and each level, and none may yield a partial texture.
    for (size_t length = 0; length < full.bytes.size(); ++length) {
        SCOPED_TRACE(length);
        DDSFile cut = full;
        cut.bytes.resize(length);
        EXPECT_EQ(LoadTexture(cut), nullptr);
    }
}

TEST_F(DDSLoaderTest, CubeMapReadsPresentFacesOnly)
{
    // +X (0x400) and -Z (0x8000) faces, 2x2 luminance with two levels each.
    DDSFile file;
    file.Size(2, 2).Luminance8().Mips(2);
    // Offset 108 is the second capability field: 0x200 marks a cube map and the other bits name
    // the faces stored.
    file.Set(108, 0x200 | 0x400 | 0x8000);
    // A face stores its whole mip chain before the next face begins: four bytes for 2 x 2 and one
    // for 1 x 1, so +X takes 1 to 5 and -Z takes 6 to 10.
    file.Data({1, 2, 3, 4, 5}).Data({6, 7, 8, 9, 10});

    LuDDSCubemap *cube = nullptr;
    ASSERT_TRUE(m_loader.LoadCubemap(Write(file.bytes).c_str(), &cube));
    // Takes ownership now, so cube can serve as the output of the later loads without losing the
    // first cube map.
    std::unique_ptr<LuDDSCubemap> owner(cube);
    EXPECT_EQ(cube->GetNumMipmaps(), 2);
    struct Case
    {
        LU_DDS_CUBEMAP_FACE face;
        unsigned char first, level1;
    };
    // Absent faces still exist with the same number of levels, filled with zeros.
    const Case cases[] = {
        {LU_DDS_CUBEMAP_POSITIVE_X, 1, 5}, {LU_DDS_CUBEMAP_NEGATIVE_X, 0, 0},
        {LU_DDS_CUBEMAP_POSITIVE_Y, 0, 0}, {LU_DDS_CUBEMAP_NEGATIVE_Y, 0, 0},
        {LU_DDS_CUBEMAP_POSITIVE_Z, 0, 0}, {LU_DDS_CUBEMAP_NEGATIVE_Z, 6, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.face);
        const LuDDSTexture *face = cube->GetFace(c.face);
        ASSERT_NE(face, nullptr);
        ASSERT_EQ(face->GetNumMipmaps(), 2);
        EXPECT_EQ(face->GetMipmap(0)->GetBuffer()[0], c.first);
        EXPECT_EQ(face->GetMipmap(1)->GetBuffer()[0], c.level1);
    }

    // Read as a plain texture, only the texture capability counts: the +X face comes back.
    auto texture = LoadTexture(file);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetNumMipmaps(), 2);
    EXPECT_EQ(texture->GetMipmap(1)->GetBuffer()[0], 5);

    // Without the cube-map capability, or with a face missing its data, the load fails.
    DDSFile plain = DDSFile().Size(2, 2).Luminance8().Fill(4, 0);
    EXPECT_FALSE(m_loader.LoadCubemap(Write(plain.bytes).c_str(), &cube));
    // The pointer still held the first cube map before this call, so null shows that a failed load
    // clears it.
    EXPECT_EQ(cube, nullptr);
    // Removes the last byte of -Z, its 1 x 1 level. A face announced in the header must be
    // complete.
    file.bytes.pop_back();
    EXPECT_FALSE(m_loader.LoadCubemap(Write(file.bytes).c_str(), &cube));
}

TEST_F(DDSLoaderTest, VolumeTextureLevelsAndConversion)
{
    // 2x2x2 luminance with two levels: two 4-byte slices, then one 1x1x1 slice.
    DDSFile file;
    file.Size(2, 2).Luminance8().Mips(2);
    file.Set(20, 2);
    file.Set(108, 0x200000);
    // All slices of a level come before the next level: 1 to 4 and 5 to 8 are the two top slices,
    // and 9 is the next level, whose depth has halved to 1.
    file.Data({1, 2, 3, 4, 5, 6, 7, 8, 9});

    LuDDSVolumeTexture *volume = nullptr;
    ASSERT_TRUE(m_loader.LoadVolumeTexture(Write(file.bytes).c_str(), &volume));
    std::unique_ptr<LuDDSVolumeTexture> owner(volume);
    ASSERT_EQ(volume->GetNumMipmaps(), 2);
    EXPECT_EQ(volume->GetDepth(), 2);
    LuDDSVolume *top = volume->GetMipmap(0);
    ASSERT_EQ(top->GetDepth(), 2);
    EXPECT_EQ(top->GetSlice(1)->GetBuffer()[0], 5);
    EXPECT_EQ(volume->GetMipmap(1)->GetDepth(), 1);
    EXPECT_EQ(volume->GetMipmap(1)->GetSlice(0)->GetBuffer()[0], 9);

    // The slices are separate surfaces until this call gathers them, in order, into one block that
    // GetVolumeBuffer returns.
    ASSERT_TRUE(top->CreateVolumeMemory());
    EXPECT_EQ(Bytes(top->GetVolumeBuffer(), top->GetVolumeBuffer() + 8),
              (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));

    LuDDSVolume rgba;
    ASSERT_TRUE(top->ChangeFormatToRGBA(&rgba));
    EXPECT_EQ(rgba.GetPixelFormat(), LU_DDS_PF_A8R8G8B8);
    ASSERT_EQ(rgba.GetDepth(), 2);
    EXPECT_EQ(Bytes(rgba.GetSlice(1)->GetBuffer(), rgba.GetSlice(1)->GetBuffer() + 8),
              (Bytes{5, 5, 5, 5, 6, 6, 6, 6}));

    // Depth 0, a missing volume capability and an absurd depth are refused.
    struct Case
    {
        const char *name;
        uint32_t depth, caps2;
    };
    // 1 << 30 slices of 4 bytes make 2^32 bytes, which would wrap to 0 in 32 bits.
    const Case refused[] = {{"depth 0", 0, 0x200000},
                            {"no volume capability", 2, 0},
                            {"absurd depth", 1u << 30, 0x200000},
                            {"int-max depth", 0x7FFFFFFF, 0x200000}};
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        // Starts from the file that loaded above, so depth and capability are the only
        // differences.
        DDSFile bad = file;
        bad.Set(20, c.depth);
        bad.Set(108, c.caps2);
        EXPECT_FALSE(m_loader.LoadVolumeTexture(Write(bad.bytes).c_str(), &volume));
        EXPECT_EQ(volume, nullptr);
    }
}

TEST_F(DDSLoaderTest, LevelCountsAreBoundedByTheLargestSide)
{
    struct Case
    {
        const char *name;
        uint32_t width, height, levels;
        bool loads;
    };
    // Each file holds enough bytes for the levels it claims (at least one pixel per level).
    const Case cases[] = {
        {"4x4 with its three levels", 4, 4, 3, true},
        {"4x4 claiming a fourth 1x1 level", 4, 4, 4, false},
        {"8x2 with its four levels", 8, 2, 4, true},
        {"8x2 claiming five", 8, 2, 5, false},
        {"1x1 with one level", 1, 1, 1, true},
        {"1x1 claiming two", 1, 1, 2, false},
        {"1x1 claiming thousands", 1, 1, 5000, false},
    };
    // The larger side sets the limit: 8x2 goes 8x2, 4x1, 2x1, 1x1, which is four levels, and a
    // fifth would only repeat 1x1.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DDSFile file = DDSFile().Size(c.width, c.height).RGBA32().Mips(c.levels);
        size_t bytes = 0;
        // Shifting a 32-bit value by 32 or more is undefined, and the case with 5000 levels would
        // get there, so the shift stops at 31. The max keeps a side from falling to 0.
        for (uint32_t level = 0; level < c.levels; ++level)
            bytes += 4 * std::max(1u, c.width >> std::min(level, 31u)) *
                     std::max(1u, c.height >> std::min(level, 31u));
        file.Fill(bytes, 0x11);
        auto texture = LoadTexture(file);
        EXPECT_EQ(texture != nullptr, c.loads);
        if (texture) {
            EXPECT_EQ(texture->GetNumMipmaps(), static_cast<int>(c.levels));
        }
    }

    // A volume's levels count its depth too; the depth itself is bounded.
    struct VolumeCase
    {
        const char *name;
        uint32_t depth, levels;
        bool loads;
    };
    // Depth 4 halves to 2 and 1, so three levels are allowed even though a slice is a single
    // pixel. 8192 is the deepest volume accepted.
    const VolumeCase volumes[] = {
        {"1x1x4 with three levels", 4, 3, true},
        {"1x1x4 claiming four", 4, 4, false},
        {"8192 slices", 8192, 1, true},
        {"8193 slices", 8193, 1, false},
    };
    for (const VolumeCase &c : volumes) {
        SCOPED_TRACE(c.name);
        DDSFile file = DDSFile().Size(1, 1).Luminance8().Mips(c.levels);
        file.Set(20, c.depth);
        file.Set(108, 0x200000);
        // Halving depths add up to less than twice the first, and levels stuck at one slice add
        // one byte each, so the file is long enough and only the limits can refuse it.
        file.Fill(2 * c.depth + c.levels, 0x22);
        LuDDSVolumeTexture *volume = nullptr;
        EXPECT_EQ(m_loader.LoadVolumeTexture(Write(file.bytes).c_str(), &volume), c.loads);
        std::unique_ptr<LuDDSVolumeTexture> owner(volume);
        if (volume) {
            EXPECT_EQ(volume->GetNumMipmaps(), static_cast<int>(c.levels));
        }
    }
}

TEST_F(DDSLoaderTest, CubeMapWithoutFaceBitsReadsNoFace)
{
    DDSFile file = DDSFile().Size(2, 2).Luminance8().Mips(2);
    // Marks a cube map but names no face, and no image bytes were added, so the header alone has
    // to be enough to load.
    file.Set(108, 0x200);
    LuDDSCubemap *cube = nullptr;
    ASSERT_TRUE(m_loader.LoadCubemap(Write(file.bytes).c_str(), &cube));
    std::unique_ptr<LuDDSCubemap> owner(cube);
    EXPECT_EQ(cube->GetWidth(), 2);
    EXPECT_EQ(cube->GetNumMipmaps(), 2);
    // All six faces must be there with both levels, so code that walks the faces meets no null.
    for (int face = 0; face < 6; ++face) {
        SCOPED_TRACE(face);
        const LuDDSTexture *texture = cube->GetFace(static_cast<LU_DDS_CUBEMAP_FACE>(face));
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(texture->GetNumMipmaps(), 2);
        EXPECT_EQ(Bytes(texture->GetMipmap(0)->GetBuffer(), texture->GetMipmap(0)->GetBuffer() + 4),
                  (Bytes{0, 0, 0, 0}));
    }

    // Faces that no byte of the file backs are still bounded: a bare header cannot ask for
    // gigabytes.
    DDSFile huge = DDSFile().Size(16384, 16384).RGBA32();
    // One face is 16384 * 16384 * 4 = 1 GiB, which is below the 2 GB limit of a surface, so a
    // check on single surfaces would not stop it; six faces come to 6 GiB.
    huge.Set(108, 0x200);
    EXPECT_FALSE(m_loader.LoadCubemap(Write(huge.bytes).c_str(), &cube));
    EXPECT_EQ(cube, nullptr);
}

TEST_F(DDSLoaderTest, PathsGoThroughThePathModule)
{
    // Backslashes and a name whose case differs from the file's, as workspaces store them.
    const std::string folder = ::testing::TempDir() + "LuDdsPathCase";
    std::filesystem::create_directories(folder);
    const std::string real = folder + "/Stone.dds";
    DDSFile file = DDSFile().Size(1, 1).RGBA32().Data({1, 2, 3, 4});
    std::FILE *f = std::fopen(real.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.bytes.data(), 1, file.bytes.size(), f);
    std::fclose(f);

    // Both the folder and the file name differ in case from those on disk, so a case-sensitive
    // file system finds the file only if the loader resolves the path first.
    std::u16string path = LuUtf8ToUtf16(::testing::TempDir()) + u"luddspathcase\\STONE.DDS";
    LuDDSTexture *texture = nullptr;
    const bool loaded = m_loader.LoadTexture(path.c_str(), &texture);
    std::unique_ptr<LuDDSTexture> owner(texture);
    // Cleans up before the assertion, which would leave the test early and the folder behind. The
    // texture is already in memory and does not need the file.
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(texture->GetMipmap(0)->GetBuffer()[2], 3);
}
