// Layouts of bmp, tga and dds files that the test-suite corpus lacks, put together byte by byte
// from the formats' definitions, with the pixels each must load as: channels widened by
// repeating their bits, palettes of every entry size, colour maps that start past 0, pixel
// data found where the file header says, and every Direct3D 9 format a DDS header can name.
#include "Lu2DTexture.h"
#include "Lu3DTexture.h"
#include "LuCubemap.h"
#include "LuImageFileReader.h"
#include "LuUnicode.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Low byte first, with higher bits dropped: 0x7FFF becomes FF 7F.
std::string Le16(uint32_t v)
{
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)};
}
// The low half goes first. A negative argument wraps to two's complement, so a height of -1 is
// written as FF FF FF FF, which is how a bitmap says that its top row comes first.
std::string Le32(uint32_t v)
{
    return Le16(v & 0xFFFF) + Le16(v >> 16);
}
// Takes ints so that values from 128 to 255 can be listed without narrowing errors, and keeps
// zeros, which a string literal without a length would not.
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// A bitmap: file header, an info header of `headerSize` bytes (12: OS/2 1.x), what follows the
// header (masks, palette), then the pixel rows at the offset the file header names.
std::string Bitmap(uint32_t headerSize, int width, int height, int bits, uint32_t compression,
                   const std::string &afterHeader, const std::string &rows, uint32_t colours = 0,
                   uint32_t statedSize = 0, const std::string &headerMasks = "")
{
    std::string header;
    // The OS/2 header is a 4-byte size and four 16-bit fields. It has no room for compression,
    // colour count, stated size or masks, so those arguments have no effect here.
    if (headerSize == 12) {
        header = Le32(12) + Le16(width) + Le16(height) + Le16(1) + Le16(bits);
    } else {
        // These fields add up to 40 bytes when headerMasks is empty. The stated image size is
        // written as given, so a case can make it disagree with the rows.
        header = Le32(headerSize) + Le32(width) + Le32(height) + Le16(1) + Le16(bits) +
                 Le32(compression) + Le32(statedSize) + Le32(2835) + Le32(2835) + Le32(colours) +
                 Le32(0) + headerMasks;
        // Pads the 108- and 124-byte headers with zeros. With a size of 40 it would cut
        // headerMasks off again, so masks for that header belong in afterHeader.
        header.resize(headerSize, '\0');
    }
    // 14 is the size of the file header. For the 5-6-5 case with 12 bytes of masks and 8 of
    // palette this gives 14 + 40 + 20 = 74, so a reader that took the pixels to start right after
    // the masks would read palette bytes.
    const uint32_t offset = 14 + static_cast<uint32_t>(header.size() + afterHeader.size());
    return "BM" + Le32(offset + static_cast<uint32_t>(rows.size())) + Le32(0) + Le32(offset) +
           header + afterHeader + rows;
}

// Writes the 18-byte header, then the colour map, then the pixels. A non-zero mapLength also sets
// the byte that announces a map. The ID length and the image origin stay 0.
std::string Targa(int type, int width, int height, int bits, int descriptor,
                  const std::string &pixels, int mapFirst = 0, int mapLength = 0, int mapBits = 0,
                  const std::string &map = "")
{
    return Bytes({0, mapLength ? 1 : 0, type}) + Le16(mapFirst) + Le16(mapLength) +
           Bytes({mapBits}) + Le16(0) + Le16(0) + Le16(width) + Le16(height) +
           Bytes({bits, descriptor}) + map + pixels;
}

// Pixels of the top level as (red, green, blue, alpha), rows top first.
typedef std::vector<std::vector<int>> Pixels;

// Turns a loaded top level into comparable values. It handles L8 and formats of four bytes stored
// blue first; other layouts would be misread, so callers check the pixel format as well.
Pixels Rgba(const Lu2DTexture &texture)
{
    Pixels out;
    const LuSurface &s = *texture.GetMipmap(0);
    for (int y = 0; y < s.GetHeight(); ++y)
        for (int x = 0; x < s.GetWidth(); ++x) {
            // The fourth byte is reported even for X8R8G8B8, so those cases also require the
            // loader to have put 255 there.
            const unsigned char *p = s.GetPixel(x, y);
            if (s.GetPixelFormat() == LU_PIXEL_FORMAT_L8)
                out.push_back({p[0], p[0], p[0], 255});
            else
                out.push_back({p[2], p[1], p[0], p[3]});
        }
    return out;
}

// Uses a new reader for each call, so no state carries over between cases. The texture must be of
// the kind the file holds. `error` is overwritten on success as well as on failure.
bool Load(const std::string &bytes, LuTexture &texture, std::string &error)
{
    LuImageFileReader reader;
    const bool ok =
        reader.Load(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), &texture);
    error = LuUtf16ToUtf8(reader.GetError());
    return ok;
}

} // namespace

// Narrow channels widen by repeating their bits, so that the largest value reaches 255. Five bits
// v give (v << 3) | (v >> 2): 31 becomes 255 and 1 becomes 8. Four bits are multiplied by 17, so
// 0xF123 with the 4-4-4-4 masks reads as red 17, green 34, blue 51, alpha 255.
TEST(LuImageLayout, BitmapsAndTargasLoadWithTheirDefinedPixels)
{
    // Red, green and blue masks as they follow a 40-byte header. In 0x0841 they select 1, 2 and 1,
    // and since green has six bits, its 2 widens to 8 like the others.
    const std::string rgb565 = Le32(0xF800) + Le32(0x07E0) + Le32(0x001F);
    // Red, green, blue and alpha masks, which the 108-byte header holds inside itself.
    const std::string v5Masks = Le32(0x0F00) + Le32(0x00F0) + Le32(0x000F) + Le32(0xF000);
    struct Case
    {
        const char *name;
        // Bitmap rows are padded to 4 bytes, which explains the trailing zeros. In the 2-bit case
        // 0x24 is 00 10 01 00, so the colours are 0, 2 and 1: black, red, white. In the 4-bit
        // run-length case 2, 0x10 draws colours 1 and 0, then 0, 2, 1, 0 moves one pixel right and
        // 0, 1 ends the bitmap, leaving two pixels undrawn.
        std::string bytes;
        LuPixelFormatType format;
        // Listed top row first whatever the order in the file. The Targa with descriptor 0x10
        // stores 1, 2, 3, 4 from the bottom right corner, so the expected order is 4, 3, 2, 1. In
        // the 16-bit grey case 0x81 is a run of two pixels in an image one pixel wide, so the run
        // has to continue into the next row.
        Pixels pixels;
    } cases[] = {
        {"bmp 16-bit 5-5-5: white reads 255",
         Bitmap(40, 2, 1, 16, 0, "", Le16(0x7FFF) + Le16(0x0421)),
         LU_PIXEL_FORMAT_X8R8G8B8,
         {{255, 255, 255, 255}, {8, 8, 8, 255}}},
        {"bmp 16-bit 5-6-5 masks with a palette before the pixels",
         Bitmap(40, 2, 1, 16, 3, rgb565 + Bytes({1, 2, 3, 0, 4, 5, 6, 0}),
                Le16(0xFFFF) + Le16(0x0841), 2),
         LU_PIXEL_FORMAT_X8R8G8B8,
         {{255, 255, 255, 255}, {8, 8, 8, 255}}},
        {"bmp 108-byte header, 4-4-4-4 masks with alpha",
         Bitmap(108, 2, 1, 16, 3, "", Le16(0xF123) + Le16(0x0FFF), 0, 0, v5Masks),
         LU_PIXEL_FORMAT_A8R8G8B8,
         {{17, 34, 51, 255}, {255, 255, 255, 0}}},
        {"bmp 124-byte header, 32-bit with alpha",
         Bitmap(124, 1, 1, 32, 3, "", Bytes({10, 20, 30, 128}), 0, 0,
                Le32(0xFF0000) + Le32(0xFF00) + Le32(0xFF) + Le32(0xFF000000)),
         LU_PIXEL_FORMAT_A8R8G8B8,
         {{30, 20, 10, 128}}},
        {"bmp 32-bit without masks: the fourth byte is not alpha",
         Bitmap(40, 1, 1, 32, 0, "", Bytes({10, 20, 30, 0})),
         LU_PIXEL_FORMAT_X8R8G8B8,
         {{30, 20, 10, 255}}},
        {"bmp OS/2 1.x palette of 3-byte entries",
         Bitmap(12, 3, 1, 8, 0, Bytes({10, 20, 30, 40, 50, 60, 70, 80, 90}), Bytes({2, 0, 1, 0})),
         LU_PIXEL_FORMAT_X8R8G8B8,
         {{90, 80, 70, 255}, {30, 20, 10, 255}, {60, 50, 40, 255}}},
        {"bmp stating more image bytes than it holds",
         Bitmap(40, 1, 2, 24, 0, "", Bytes({1, 2, 3, 0, 4, 5, 6, 0}), 0, 100000),
         LU_PIXEL_FORMAT_X8R8G8B8,
         {{6, 5, 4, 255}, {3, 2, 1, 255}}},
        {"bmp top row first, 2-bit palette",
         Bitmap(40, 3, -1, 2, 0, Bytes({0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0}),
                Bytes({0x24, 0, 0, 0}), 3),
         LU_PIXEL_FORMAT_X8R8G8B8,
         {{0, 0, 0, 255}, {255, 0, 0, 255}, {255, 255, 255, 255}}},
        {"bmp 4-bit run-length with a skip: skipped pixels are transparent",
         Bitmap(40, 4, 1, 4, 2, Bytes({10, 20, 30, 0, 40, 50, 60, 0}),
                Bytes({2, 0x10, 0, 2, 1, 0, 0, 1}), 2),
         LU_PIXEL_FORMAT_A8R8G8B8,
         {{60, 50, 40, 255}, {30, 20, 10, 255}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"tga 16-bit colour map: widened by repeating bits",
         Targa(1, 2, 1, 8, 0x20, Bytes({0, 1}), 0, 2, 16, Le16(0x7FFF) + Le16(0x8421)),
         LU_PIXEL_FORMAT_X8R8G8B8,
         {{255, 255, 255, 255}, {8, 8, 8, 255}}},
        {"tga colour map starting at entry 5",
         Targa(1, 2, 1, 8, 0x20, Bytes({6, 5}), 5, 2, 24, Bytes({1, 2, 3, 4, 5, 6})),
         LU_PIXEL_FORMAT_X8R8G8B8,
         {{6, 5, 4, 255}, {3, 2, 1, 255}}},
        {"tga right to left, bottom up",
         Targa(2, 2, 2, 24, 0x10, Bytes({1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4})),
         LU_PIXEL_FORMAT_X8R8G8B8,
         {{4, 4, 4, 255}, {3, 3, 3, 255}, {2, 2, 2, 255}, {1, 1, 1, 255}}},
        {"tga 16-bit grey and alpha, run-length across rows",
         Targa(11, 1, 3, 16, 0x28, Bytes({0x81, 100, 200, 0x00, 7, 0})),
         LU_PIXEL_FORMAT_A8R8G8B8,
         {{100, 100, 100, 200}, {100, 100, 100, 200}, {7, 7, 7, 0}}},
        {"tga 16-bit colour: the attribute bit is not alpha",
         Targa(2, 1, 1, 16, 0x21, Le16(0x03E0)),
         LU_PIXEL_FORMAT_X8R8G8B8,
         {{0, 255, 0, 255}}},
        {"tga 8-bit grey",
         Targa(3, 2, 1, 8, 0x20, Bytes({0, 77})),
         LU_PIXEL_FORMAT_L8,
         {{0, 0, 0, 255}, {77, 77, 77, 255}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Lu2DTexture texture;
        std::string error;
        // Stops the test at the first file that does not load, as there would be no surface for
        // Rgba to read.
        ASSERT_TRUE(Load(c.bytes, texture, error)) << error;
        EXPECT_EQ(texture.GetPixelFormat(), c.format);
        EXPECT_EQ(Rgba(texture), c.pixels);
    }
}

// These files are complete but describe something the loader does not accept, so the message has
// to name the cause and not merely report a failure.
TEST(LuImageLayout, LayoutsThatCannotBeReadAreRefusedWithTheReason)
{
    struct Case
    {
        const char *name;
        std::string bytes;
        // A fragment looked for anywhere in the message, so the wording around it may change. For
        // the palette case it includes the offending index: the pixel says 3 while the palette
        // holds one colour.
        const char *reason;
    } cases[] = {
        {"bmp with an embedded PNG", Bitmap(40, 1, 1, 0, 5, "", "\x89PNG"), "embedded PNG"},
        {"bmp masks that overlap",
         Bitmap(40, 1, 1, 16, 3, Le32(0xFF00) + Le32(0x0FF0) + Le32(0x000F), Le32(0)),
         "single run of bits"},
        {"bmp palette index past the palette",
         Bitmap(40, 1, 1, 8, 0, Bytes({1, 2, 3, 0}), Bytes({3, 0, 0, 0}), 1), "colour 3"},
        {"bmp run-length stored top row first",
         Bitmap(40, 2, -1, 8, 1, Bytes({1, 2, 3, 0}), Bytes({2, 0, 0, 1}), 1), "top row first"},
        {"tga index below the colour map's first entry",
         Targa(1, 1, 1, 8, 0x20, Bytes({4}), 5, 1, 24, Bytes({1, 2, 3})), "outside the colour map"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Lu2DTexture texture;
        std::string error;
        EXPECT_FALSE(Load(c.bytes, texture, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

namespace {

// A DDS header: flags of the pixel format, its four-character code, bit count and masks, and
// the capability words; the data follow.
std::string Dds(int width, int height, int levels, uint32_t pfFlags, uint32_t fourCC, uint32_t bits,
                std::initializer_list<uint32_t> masks, const std::string &data, uint32_t caps2 = 0,
                int depth = 0)
{
    // 0x1007 marks capabilities, height, width and pixel format as present, and 0x20000 adds the
    // level count when there is more than one level. Height comes before width. The pitch stays 0,
    // and a depth is written without its own flag, so a volume is recognisable by caps2.
    std::string h = "DDS " + Le32(124) + Le32(0x1007 | (levels > 1 ? 0x20000 : 0)) + Le32(height) +
                    Le32(width) + Le32(0) + Le32(depth) + Le32(levels);
    // 44 reserved bytes bring the header to offset 76, where the 32-byte pixel format starts.
    h += std::string(44, '\0');
    h += Le32(32) + Le32(pfFlags) + Le32(fourCC) + Le32(bits);
    std::vector<uint32_t> m(masks);
    // Cases list just the masks they need; the rest become 0, since the header has a fixed place
    // for four.
    m.resize(4, 0);
    for (uint32_t v : m)
        h += Le32(v);
    // 0x1000 marks a texture, and 0x400008 adds the mipmap and complex bits. The last 12 bytes
    // complete the 128 that precede the data.
    h += Le32(0x1000 | (levels > 1 ? 0x400008 : 0)) + Le32(caps2) + std::string(12, '\0');
    return h + data;
}

// Puts the first character in the lowest byte, so that Le32 writes the four in reading order:
// "DXT1" is 0x31545844. Going through unsigned char keeps characters above 127 from spreading sign
// bits over the others. The text needs at least four characters.
uint32_t Code(const char *text)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(text[0])) |
           static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(text[3])) << 24;
}

// Flags of the DDS pixel format, combined with |. With kFourCC the code field decides the format
// and the masks are left empty; the others say how to read the bit count and masks.
const uint32_t kRgb = 0x40, kAlphaPixels = 0x1, kLuminance = 0x20000, kFourCC = 0x4, kAlpha = 0x2,
               kBump = 0x80000, kBumpLuminance = 0x40000, kPalette = 0x20;

} // namespace

// Formats with a direct counterpart must come through byte for byte, with no conversion, in both
// levels.
TEST(LuImageLayout, DdsFormatsTheDeviceHoldsLoadAsStored)
{
    struct Case
    {
        const char *name;
        // `fourCC` holds either four characters or, as in the last cases, the number of a Direct3D
        // 9 format, such as 111 for R16F.
        uint32_t flags, fourCC, bits;
        // Refers to the braces in the table without owning them. Their storage lasts as long as
        // `cases` because Case is initialised as an aggregate; a constructor taking the list would
        // leave it dangling.
        std::initializer_list<uint32_t> masks;
        LuPixelFormatType format;
        int bytesPerPixel;
    } cases[] = {
        {"R8G8B8", kRgb, 0, 24, {0xFF0000, 0xFF00, 0xFF}, LU_PIXEL_FORMAT_R8G8B8, 3},
        {"A8R8G8B8",
         kRgb | kAlphaPixels,
         0,
         32,
         {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
         LU_PIXEL_FORMAT_A8R8G8B8,
         4},
        {"X8R8G8B8", kRgb, 0, 32, {0xFF0000, 0xFF00, 0xFF}, LU_PIXEL_FORMAT_X8R8G8B8, 4},
        {"X8B8G8R8", kRgb, 0, 32, {0xFF, 0xFF00, 0xFF0000}, LU_PIXEL_FORMAT_X8B8G8R8, 4},
        {"A2B10G10R10",
         kRgb | kAlphaPixels,
         0,
         32,
         {0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000},
         LU_PIXEL_FORMAT_A2B10G10R10,
         4},
        {"G16R16", kRgb, 0, 32, {0xFFFF, 0xFFFF0000}, LU_PIXEL_FORMAT_G16R16, 4},
        {"R5G6B5", kRgb, 0, 16, {0xF800, 0x7E0, 0x1F}, LU_PIXEL_FORMAT_R5G6B5, 2},
        {"X1R5G5B5", kRgb, 0, 16, {0x7C00, 0x3E0, 0x1F}, LU_PIXEL_FORMAT_X1R5G5B5, 2},
        {"A1R5G5B5",
         kRgb | kAlphaPixels,
         0,
         16,
         {0x7C00, 0x3E0, 0x1F, 0x8000},
         LU_PIXEL_FORMAT_A1R5G5B5,
         2},
        {"A4R4G4B4",
         kRgb | kAlphaPixels,
         0,
         16,
         {0xF00, 0xF0, 0xF, 0xF000},
         LU_PIXEL_FORMAT_A4R4G4B4,
         2},
        {"R3G3B2", kRgb, 0, 8, {0xE0, 0x1C, 0x3}, LU_PIXEL_FORMAT_R3G3B2, 1},
        {"A8", kAlpha, 0, 8, {0, 0, 0, 0xFF}, LU_PIXEL_FORMAT_A8, 1},
        {"L8", kLuminance, 0, 8, {0xFF}, LU_PIXEL_FORMAT_L8, 1},
        {"A8L8", kLuminance | kAlphaPixels, 0, 16, {0xFF, 0, 0, 0xFF00}, LU_PIXEL_FORMAT_A8L8, 2},
        {"L16", kLuminance, 0, 16, {0xFFFF}, LU_PIXEL_FORMAT_L16, 2},
        // Writers that name the luminance in every colour mask.
        {"L8 in all three masks", kLuminance, 0, 8, {0xFF, 0xFF, 0xFF}, LU_PIXEL_FORMAT_L8, 1},
        {"L8 in all three masks, flagged as colour",
         kRgb,
         0,
         8,
         {0xFF, 0xFF, 0xFF},
         LU_PIXEL_FORMAT_L8,
         1},
        {"A8L8 in all three masks",
         kLuminance | kAlphaPixels,
         0,
         16,
         {0xFF, 0xFF, 0xFF, 0xFF00},
         LU_PIXEL_FORMAT_A8L8,
         2},
        {"L16 in all three masks",
         kLuminance,
         0,
         16,
         {0xFFFF, 0xFFFF, 0xFFFF},
         LU_PIXEL_FORMAT_L16,
         2},
        {"V8U8", kBump, 0, 16, {0xFF, 0xFF00}, LU_PIXEL_FORMAT_V8U8, 2},
        {"Q8W8V8U8",
         kBump,
         0,
         32,
         {0xFF, 0xFF00, 0xFF0000, 0xFF000000},
         LU_PIXEL_FORMAT_Q8W8V8U8,
         4},
        {"A16B16G16R16 by number", kFourCC, 36, 0, {}, LU_PIXEL_FORMAT_A16B16G16R16, 8},
        {"R16F by number", kFourCC, 111, 0, {}, LU_PIXEL_FORMAT_R16F, 2},
        {"A32B32G32R32F by number", kFourCC, 116, 0, {}, LU_PIXEL_FORMAT_A32B32G32R32F, 16},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // 3 x 2 with a second level of 1 x 1, rows packed: bytes counting up.
        const int bytes = (3 * 2 + 1) * c.bytesPerPixel;
        std::string data;
        // Steps of 7 do not repeat within 256 bytes, and the largest case has 7 x 16 = 112, so a
        // shifted, swapped or padded byte shows up in the comparison.
        for (int i = 0; i < bytes; ++i)
            data += static_cast<char>(i * 7 + 1);
        Lu2DTexture texture;
        std::string error;
        ASSERT_TRUE(Load(Dds(3, 2, 2, c.flags, c.fourCC, c.bits, c.masks, data), texture, error))
            << error;
        ASSERT_EQ(texture.GetPixelFormat(), c.format);
        // Guards the access to level 1 below.
        ASSERT_EQ(texture.GetNumMipmaps(), 2);
        const LuSurface &top = *texture.GetMipmap(0);
        // Taking the length from GetTotalSize also checks that rows are packed: R8G8B8 must occupy
        // 6 x 3 = 18 bytes, with its 9-byte rows not padded to 12.
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(top.GetBuffer()),
                              static_cast<size_t>(top.GetTotalSize())),
                  data.substr(0, static_cast<size_t>(6 * c.bytesPerPixel)));
        // The 1 x 1 level is a single pixel, the last bytesPerPixel bytes of the data.
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(texture.GetMipmap(1)->GetBuffer()),
                              static_cast<size_t>(c.bytesPerPixel)),
                  data.substr(static_cast<size_t>(6 * c.bytesPerPixel)));
    }
}

// Formats without a direct counterpart, and block textures in shapes that are not kept, must
// arrive as A8R8G8B8 with their colours worked out.
TEST(LuImageLayout, DdsFormatsTheDeviceLacksBecome32BitColour)
{
    // A DXT1 block whose two colours are white and black, every texel index 0 or 1 by column.
    const std::string dxt1 = Le16(0xFFFF) + Le16(0x0000) + Le32(0x44444444);
    // 256 entries of 4 bytes. Unlike a bitmap's palette, a DDS palette is read here as red, green,
    // blue, and its fourth byte of 0 is not taken as alpha: the expected pixels are opaque.
    std::string palette(1024, '\0');
    palette.replace(0, 8, Bytes({10, 20, 30, 0, 40, 50, 60, 0}));
    struct Case
    {
        const char *name;
        // In 0x80E0 the high byte is alpha 128 and red is 7 of 7. In 0x5A luminance 0xA widens to
        // 170 and alpha 5 to 85. YUY2 stores brightness, U, brightness, V, and UYVY swaps each
        // pair; with both colour values at the neutral 128, brightness 235 is white and 16 is
        // black. The RGBG and GRGB pairs share red and blue, and each pixel has its own green.
        std::string bytes;
        LuTextureType type;
        Pixels pixels; // the top level, or the first slice of a volume
    } cases[] = {
        {"A8R3G3B2",
         Dds(2, 1, 1, kRgb | kAlphaPixels, 0, 16, {0xE0, 0x1C, 0x3, 0xFF00},
             Le16(0x80E0) + Le16(0x001F)),
         LU_TEXTURE_2D,
         {{255, 0, 0, 128}, {0, 255, 255, 0}}},
        {"A4L4",
         Dds(1, 1, 1, kLuminance | kAlphaPixels, 0, 8, {0xF, 0, 0, 0xF0}, Bytes({0x5A})),
         LU_TEXTURE_2D,
         {{170, 170, 170, 85}}},
        {"A4L4 in all three masks",
         Dds(1, 1, 1, kLuminance | kAlphaPixels, 0, 8, {0xF, 0xF, 0xF, 0xF0}, Bytes({0x5A})),
         LU_TEXTURE_2D,
         {{170, 170, 170, 85}}},
        // One block of 4 x 4 of which the top row shows. The first block's ends are 200 and
        // 60: codes 0, 1, 2 and 7 give 200, 60, (6 x 200 + 60) / 7 = 180 and
        // (200 + 6 x 60) / 7 = 80. The second's ends are 60 and 200 (the first not the larger):
        // codes 6, 7, 2 and 0 give 0, 255, (4 x 60 + 200) / 5 = 88 and 60.
        {"ATI1: one channel reads as grey",
         Dds(4, 1, 1, kFourCC, Code("ATI1"), 0, {}, Bytes({200, 60, 0x88, 0x0E, 0, 0, 0, 0})),
         LU_TEXTURE_2D,
         {{200, 200, 200, 255}, {60, 60, 60, 255}, {180, 180, 180, 255}, {80, 80, 80, 255}}},
        {"ATI2: red from the first block, green from the second, blue 0",
         Dds(4, 1, 1, kFourCC, Code("ATI2"), 0, {},
             Bytes({200, 60, 0x88, 0x0E, 0, 0, 0, 0, 60, 200, 0xBE, 0, 0, 0, 0, 0})),
         LU_TEXTURE_2D,
         {{200, 0, 0, 255}, {60, 255, 0, 255}, {180, 88, 0, 255}, {80, 60, 0, 255}}},
        {"ATI2 volume of two slices",
         Dds(4, 1, 1, kFourCC, Code("ATI2"), 0, {},
             Bytes({200, 60, 0x88, 0x0E, 0, 0, 0, 0, 60, 200, 0xBE, 0, 0, 0, 0, 0}) +
                 std::string(16, '\0'),
             0x200000, 2),
         LU_TEXTURE_VOLUME,
         {{200, 0, 0, 255}, {60, 255, 0, 255}, {180, 88, 0, 255}, {80, 60, 0, 255}}},
        {"other masks: 32-bit blue in the top byte",
         Dds(1, 1, 1, kRgb, 0, 32, {0xFF, 0xFF00, 0xFF000000}, Le32(0x40000102)),
         LU_TEXTURE_2D,
         {{2, 1, 64, 255}}},
        {"P8",
         Dds(2, 1, 1, kPalette, 0, 8, {}, palette + Bytes({1, 0})),
         LU_TEXTURE_2D,
         {{40, 50, 60, 255}, {10, 20, 30, 255}}},
        {"YUY2",
         Dds(2, 1, 1, kFourCC, Code("YUY2"), 0, {}, Bytes({235, 128, 16, 128})),
         LU_TEXTURE_2D,
         {{255, 255, 255, 255}, {0, 0, 0, 255}}},
        {"UYVY",
         Dds(2, 1, 1, kFourCC, Code("UYVY"), 0, {}, Bytes({128, 16, 128, 235})),
         LU_TEXTURE_2D,
         {{0, 0, 0, 255}, {255, 255, 255, 255}}},
        {"R8G8_B8G8",
         Dds(2, 1, 1, kFourCC, Code("RGBG"), 0, {}, Bytes({10, 20, 30, 40})),
         LU_TEXTURE_2D,
         {{10, 20, 30, 255}, {10, 40, 30, 255}}},
        {"G8R8_G8B8",
         Dds(2, 1, 1, kFourCC, Code("GRGB"), 0, {}, Bytes({20, 10, 40, 30})),
         LU_TEXTURE_2D,
         {{10, 20, 30, 255}, {10, 40, 30, 255}}},
        {"DXT1 of 2 x 2: Direct3D 9 takes no block texture of such a top level",
         Dds(2, 2, 1, kFourCC, Code("DXT1"), 0, {}, dxt1),
         LU_TEXTURE_2D,
         {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}}},
        {"DXT1 volume",
         Dds(2, 1, 1, kFourCC, Code("DXT1"), 0, {}, dxt1 + dxt1, 0x200000, 2),
         LU_TEXTURE_VOLUME,
         {{255, 255, 255, 255}, {0, 0, 0, 255}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // A volume needs its own texture class and accessors, so it is loaded and checked here and
        // skips the 2D path below.
        if (c.type == LU_TEXTURE_VOLUME) {
            Lu3DTexture volume;
            ASSERT_TRUE(Load(c.bytes, volume, error)) << error;
            // The loop below steps four bytes per pixel, which holds only for a 32-bit format.
            ASSERT_EQ(volume.GetPixelFormat(), LU_PIXEL_FORMAT_A8R8G8B8);
            // Block formats store every slice as blocks of its own, so the two-slice cases supply
            // two sets of data.
            ASSERT_EQ(volume.GetDepth(), 2);
            const LuVolume &level = *volume.GetMipmap(0);
            Pixels first;
            // Reads the first row of the first slice, which is enough because the volume cases are
            // one pixel high.
            for (int x = 0; x < level.GetWidth(); ++x) {
                const unsigned char *p = level.GetScanLine(0, 0) + 4 * x;
                first.push_back({p[2], p[1], p[0], p[3]});
            }
            EXPECT_EQ(first, c.pixels);
            continue;
        }
        Lu2DTexture texture;
        ASSERT_TRUE(Load(c.bytes, texture, error)) << error;
        ASSERT_EQ(texture.GetPixelFormat(), LU_PIXEL_FORMAT_A8R8G8B8);
        EXPECT_EQ(Rgba(texture), c.pixels);
    }
}

// The counterpart of the 2 x 2 DXT1 case above: only the top level has to be a multiple of 4 on
// both sides, and smaller levels do not force a conversion.
TEST(LuImageLayout, DxtTexturesKeepTheirBlocksWhenTheTopLevelIsAMultipleOf4)
{
    // 8 x 4 with levels 4 x 2, 2 x 1 and 1 x 1: the small levels are whole blocks, as
    // Direct3D 9 stores them.
    std::string data;
    // 8 x 4 takes two blocks, and 4 x 2, 2 x 1 and 1 x 1 take one each. The second colour holds
    // the block's number, so a level that received the wrong block can be told apart.
    for (int block = 0; block < 2 + 1 + 1 + 1; ++block)
        data += Le16(0xF800) + Le16(static_cast<uint32_t>(block)) + Le32(0);
    Lu2DTexture texture;
    std::string error;
    ASSERT_TRUE(Load(Dds(8, 4, 4, kFourCC, Code("DXT1"), 0, {}, data), texture, error)) << error;
    EXPECT_EQ(texture.GetPixelFormat(), LU_PIXEL_FORMAT_DXT1);
    ASSERT_EQ(texture.GetNumMipmaps(), 4);
    EXPECT_EQ(texture.GetMipmap(3)->GetWidth(), 1);
    // One texel still occupies a whole 8-byte DXT1 block.
    EXPECT_EQ(texture.GetMipmap(3)->GetTotalSize(), 8);
    // Four blocks of 8 bytes come before the last level, hence 32.
    EXPECT_EQ(std::memcmp(texture.GetMipmap(3)->GetBuffer(), data.data() + 32, 8), 0);
}

// Here the header is well formed but the format has no place in a texture, except in the last
// case, which has 60 of the 64 bytes that 4 x 4 pixels of 4 bytes need.
TEST(LuImageLayout, DdsFilesDirect3D9CannotHoldAreRefusedWithTheReason)
{
    struct Case
    {
        const char *name;
        std::string bytes;
        // For most cases this is the name of the format, which shows that the header was
        // recognised and not just found unreadable.
        const char *reason;
    } cases[] = {
        {"Direct3D 10 header", Dds(1, 1, 1, kFourCC, Code("DX10"), 0, {}, std::string(24, '\0')),
         "Direct3D 10"},
        {"L6V5U5", Dds(1, 1, 1, kBumpLuminance, 0, 16, {0x1F, 0x3E0, 0xFC00}, Le16(0)), "L6V5U5"},
        {"X8L8V8U8", Dds(1, 1, 1, kBumpLuminance, 0, 32, {0xFF, 0xFF00, 0xFF0000}, Le32(0)),
         "X8L8V8U8"},
        {"A2W10V10U10",
         Dds(1, 1, 1, kBump | kAlphaPixels, 0, 32, {0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000},
             Le32(0)),
         "A2W10V10U10"},
        {"CxV8U8 by number", Dds(1, 1, 1, kFourCC, 117, 0, {}, Le16(0)), "CxV8U8"},
        {"BC7 of later versions", Dds(4, 4, 1, kFourCC, Code("BC7U"), 0, {}, std::string(16, 0)),
         "not one of Direct3D 9's"},
        {"cut short", Dds(4, 4, 1, kRgb, 0, 32, {0xFF0000, 0xFF00, 0xFF}, std::string(60, 0)),
         "cut short"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Lu2DTexture texture;
        std::string error;
        EXPECT_FALSE(Load(c.bytes, texture, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}
