/*
 * Checks conversion of surfaces and volumes between pixel formats and sizes on a real device. Each
 * test builds a small source with known bytes, runs LuGfxBltSurface or LuGfxBltVolume into an
 * empty destination, and compares the pixels with values worked out by hand or from the source.
 * The device comes from the LuGfxGLTest fixture. Passing LU_PIXEL_FORMAT_DEFAULT or a size of 0
 * keeps what the source has, and the tests lean on that wherever only one property is to change.
 */
#include "LuDx9Device.h"
#include "LuGfxConvert.h"
#include "LuGfxGLTestFixture.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// True when every channel of two 0xAARRGGBB values differs by at most tolerance.
bool Near(uint32_t a, uint32_t b, int tolerance)
{
    // Both channels become int before the subtraction, as an unsigned difference would wrap: 0x7F
    // against 0x80 must count as 1, not as a huge number.
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) {
            return false;
        }
    }
    return true;
}

// Gives the whole surface one colour by repeating the bytes of a single pixel. For a DXT format
// the bytes are whole blocks instead and are copied once, so the caller passes as many blocks as
// the image has; one is enough up to 4 x 4.
void Source(LuPixelFormatType format, int width, int height,
            const std::vector<unsigned char> &pixel, LuSurface &surface)
{
    ASSERT_TRUE(surface.Create(format, width, height));
    if (surface.IsDXTFormat()) {
        std::memcpy(surface.GetBuffer(), pixel.data(), pixel.size());
        return;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::memcpy(surface.GetPixel(x, y), pixel.data(), pixel.size());
        }
    }
}

} // namespace

TEST_F(LuGfxGLTest, SameFormatAndSizeIsAnExactCopy)
{
    for (LuPixelFormatType format :
         {LU_PIXEL_FORMAT_A8R8G8B8, LU_PIXEL_FORMAT_A8B8G8R8, LU_PIXEL_FORMAT_A16B16G16R16}) {
        SCOPED_TRACE(format);
        LuSurface source;
        // An odd width and height make mistakes in row length show up, which a square power of two
        // could hide.
        ASSERT_TRUE(source.Create(format, 7, 5));
        LuGfxFillPattern(source, 13);
        LuSurface copy;
        ASSERT_TRUE(LuGfxBltSurface(&copy, &source, LU_PIXEL_FORMAT_DEFAULT, 0, 0, false));
        ASSERT_EQ(copy.GetPixelFormat(), format);
        ASSERT_EQ(copy.GetWidth(), 7);
        ASSERT_EQ(copy.GetHeight(), 5);
        EXPECT_EQ(std::memcmp(copy.GetBuffer(), source.GetBuffer(), size_t(source.GetTotalSize())),
                  0);
    }
}

// One pixel of each format drawn into A8R8G8B8: missing colour channels read as 1, A8's colour
// as 0, luminance fills red, green and blue.
TEST_F(LuGfxGLTest, FormatsConvertToA8R8G8B8)
{
    // The pixel bytes stand in memory order, lowest byte first, while the expected value is
    // written as 0xAARRGGBB.
    struct Case
    {
        LuPixelFormatType format;
        std::vector<unsigned char> pixel;
        uint32_t expected;
    };
    // Bytes 0x00, 0xF8 form the 5:6:5 word 0xF800, full red. In 4:4:4:4 the word 0x8F00 has alpha
    // 8, which widens to 0x88, and red 15, which widens to 0xFF. The R32F bytes are 0.5, giving
    // 0x80 in red while the absent green and blue read as 0xFF.
    const Case cases[] = {
        {LU_PIXEL_FORMAT_R8G8B8, {0x11, 0x22, 0x33}, 0xFF332211},
        {LU_PIXEL_FORMAT_X8R8G8B8, {0x10, 0x20, 0x30, 0x40}, 0xFF302010},
        {LU_PIXEL_FORMAT_A8B8G8R8, {0x11, 0x22, 0x33, 0x44}, 0x44112233},
        {LU_PIXEL_FORMAT_R5G6B5, {0x00, 0xF8}, 0xFFFF0000},
        {LU_PIXEL_FORMAT_R5G6B5, {0xE0, 0x07}, 0xFF00FF00},
        {LU_PIXEL_FORMAT_A1R5G5B5, {0x1F, 0x80}, 0xFF0000FF},
        {LU_PIXEL_FORMAT_A4R4G4B4, {0x00, 0x8F}, 0x88FF0000},
        {LU_PIXEL_FORMAT_A8, {0x80}, 0x80000000},
        {LU_PIXEL_FORMAT_L8, {0x80}, 0xFF808080},
        {LU_PIXEL_FORMAT_A8L8, {0x40, 0x80}, 0x80404040},
        {LU_PIXEL_FORMAT_L16, {0x00, 0x80}, 0xFF808080},
        {LU_PIXEL_FORMAT_G16R16, {0xFF, 0xFF, 0x00, 0x00}, 0xFFFF00FF},
        {LU_PIXEL_FORMAT_R32F, {0x00, 0x00, 0x00, 0x3F}, 0xFF80FFFF},
        // One DXT1 block of colour 0 (pure red in 5:6:5) everywhere.
        {LU_PIXEL_FORMAT_DXT1, {0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0}, 0xFFFF0000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        LuSurface source;
        Source(c.format, 4, 4, c.pixel, source);
        LuSurface converted;
        ASSERT_TRUE(LuGfxBltSurface(&converted, &source, LU_PIXEL_FORMAT_A8R8G8B8, 0, 0, false));
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                // One step of tolerance is needed because a half has no exact 8-bit value: 0.5 *
                // 255 = 127.5 may become 127 or 128.
                ASSERT_PRED3(Near, LuGfxPixel(converted, x, y), c.expected, 1)
                    << LuGfxHex(LuGfxPixel(converted, x, y)) << " at " << x << "," << y;
            }
        }
    }
}

// A DXT1 image of 2 x 2 lives in the corner of one 4 x 4 block; only that corner is drawn.
TEST_F(LuGfxGLTest, DxtSmallerThanABlockShowsItsCorner)
{
    // Colour 0 red, colour 1 blue; index rows (2 bits per pixel, first pixel lowest):
    // row 0 = 0 1 0 0, row 1 = 1 0 0 0, rows 2 and 3 all 1.
    LuSurface source;
    // Index byte 0x04 is 00 00 01 00 in pairs, read from the right: pixels 0, 1, 0, 0. The last
    // two rows are blue throughout, so sampling outside the corner or squeezing the whole block
    // into 2 x 2 would change the result.
    Source(LU_PIXEL_FORMAT_DXT1, 2, 2, {0x00, 0xF8, 0x1F, 0x00, 0x04, 0x01, 0x55, 0x55}, source);
    LuSurface converted;
    ASSERT_TRUE(LuGfxBltSurface(&converted, &source, LU_PIXEL_FORMAT_A8R8G8B8, 0, 0, false));
    ASSERT_EQ(converted.GetWidth(), 2);
    ASSERT_EQ(converted.GetHeight(), 2);
    EXPECT_EQ(LuGfxPixel(converted, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(LuGfxPixel(converted, 1, 0), 0xFF0000FFu);
    EXPECT_EQ(LuGfxPixel(converted, 0, 1), 0xFF0000FFu);
    EXPECT_EQ(LuGfxPixel(converted, 1, 1), 0xFFFF0000u);
}

// The last argument selects alpha-only output. The source colours disagree with their alpha on
// purpose: 0x40123456 must become 0x40404040, and black with full alpha must become white.
TEST_F(LuGfxGLTest, AlphaOnlyWritesAlphaIntoEveryChannel)
{
    LuSurface source;
    ASSERT_TRUE(source.Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 1));
    const uint32_t pixels[4] = {0x00FF8040, 0x40123456, 0x80FFFFFF, 0xFF000000};
    std::memcpy(source.GetBuffer(), pixels, sizeof(pixels));
    LuSurface converted;
    ASSERT_TRUE(LuGfxBltSurface(&converted, &source, LU_PIXEL_FORMAT_A8R8G8B8, 0, 0, true));
    const uint32_t expected[4] = {0x00000000, 0x40404040, 0x80808080, 0xFFFFFFFF};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(LuGfxPixel(converted, x, 0), expected[x]) << x;
    }
}

TEST_F(LuGfxGLTest, ResizingSamplesThePoints)
{
    LuSurface source;
    ASSERT_TRUE(source.Create(LU_PIXEL_FORMAT_A8R8G8B8, 2, 2));
    const uint32_t pixels[4] = {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC};
    std::memcpy(source.GetBuffer(), pixels, sizeof(pixels));
    LuSurface larger;
    // Each source pixel should cover a block 2 wide and 3 high without blending. Pixel (3, 4)
    // reads index (4 / 3) * 2 + 3 / 2 = 3, the colour 0xAABBCC.
    ASSERT_TRUE(LuGfxBltSurface(&larger, &source, LU_PIXEL_FORMAT_X8R8G8B8, 4, 6, false));
    ASSERT_EQ(larger.GetPixelFormat(), LU_PIXEL_FORMAT_X8R8G8B8);
    ASSERT_EQ(larger.GetWidth(), 4);
    ASSERT_EQ(larger.GetHeight(), 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 4; ++x) {
            // The top byte is masked off because an X8 format gives it no meaning.
            EXPECT_EQ(LuGfxPixel(larger, x, y) & 0x00FFFFFF,
                      pixels[(y / 3) * 2 + x / 2] & 0x00FFFFFF)
                << x << "," << y;
        }
    }

    LuSurface r565;
    ASSERT_TRUE(LuGfxBltSurface(&r565, &source, LU_PIXEL_FORMAT_R5G6B5, 0, 0, false));
    ASSERT_EQ(r565.GetPixelFormat(), LU_PIXEL_FORMAT_R5G6B5);
    uint16_t value = 0;
    std::memcpy(&value, r565.GetPixel(1, 1), 2);
    // The channels 0xAA, 0xBB and 0xCC reduce to 21, 46 and 25, together 0xADD9. Rounding to the
    // nearest step gives the same three numbers as these shifts, so the check holds for either way
    // of converting.
    EXPECT_EQ(value, uint16_t(((0xAA >> 3) << 11) | ((0xBB >> 2) << 5) | (0xCC >> 3)));
}

// Covers a palette or DXT1 format as the destination, a negative width, a palette source and a
// source that was never created. All must be reported by a false result.
TEST_F(LuGfxGLTest, ConversionRefusesWhatTheDeviceCannotDo)
{
    LuSurface source;
    ASSERT_TRUE(source.Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 4));
    LuSurface out;
    EXPECT_FALSE(LuGfxBltSurface(&out, &source, LU_PIXEL_FORMAT_P8, 0, 0, false));
    EXPECT_FALSE(LuGfxBltSurface(&out, &source, LU_PIXEL_FORMAT_DXT1, 0, 0, false));
    EXPECT_FALSE(LuGfxBltSurface(&out, &source, LU_PIXEL_FORMAT_DEFAULT, -1, 4, false));
    LuSurface palette;
    ASSERT_TRUE(palette.Create(LU_PIXEL_FORMAT_P8, 4, 4));
    EXPECT_FALSE(LuGfxBltSurface(&out, &palette, LU_PIXEL_FORMAT_A8R8G8B8, 0, 0, false));
    LuSurface empty;
    EXPECT_FALSE(LuGfxBltSurface(&out, &empty, LU_PIXEL_FORMAT_A8R8G8B8, 0, 0, false));
}

TEST_F(LuGfxGLTest, VolumesConvertSliceBySlice)
{
    LuVolume source;
    ASSERT_TRUE(source.Create(LU_PIXEL_FORMAT_R5G6B5, 3, 2, 4));
    const uint16_t colours[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    const uint32_t expected[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    // Each slice has a single colour of its own, so a voxel tells which source slice it came from.
    for (int s = 0; s < 4; ++s) {
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                std::memcpy(source.GetVoxel(x, y, s), &colours[s], 2);
            }
        }
    }
    LuVolume converted;
    // Width and height are stretched, but depth is only cut: asking for 3 of 4 slices must give
    // slices 0, 1 and 2 unchanged. Any blending across depth would mix their colours.
    ASSERT_TRUE(LuGfxBltVolume(&converted, &source, LU_PIXEL_FORMAT_A8R8G8B8, 6, 4, 3));
    ASSERT_EQ(converted.GetWidth(), 6);
    ASSERT_EQ(converted.GetHeight(), 4);
    ASSERT_EQ(converted.GetDepth(), 3);
    for (int s = 0; s < 3; ++s) {
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                uint32_t value = 0;
                std::memcpy(&value, converted.GetVoxel(x, y, s), 4);
                ASSERT_EQ(value, expected[s]) << x << "," << y << "," << s;
            }
        }
    }

    LuVolume whole;
    ASSERT_TRUE(LuGfxBltVolume(&whole, &source, LU_PIXEL_FORMAT_DEFAULT, 0, 0, 0));
    EXPECT_EQ(whole.GetDepth(), 4);
    EXPECT_EQ(std::memcmp(whole.GetBuffer(), source.GetBuffer(), size_t(source.GetTotalSize())), 0);

    // Slices the source does not have, and a slice the device cannot convert, fail cleanly.
    LuVolume deeper;
    EXPECT_FALSE(LuGfxBltVolume(&deeper, &source, LU_PIXEL_FORMAT_A8R8G8B8, 0, 0, 5));
    // The failed call must leave the destination without a buffer, not with some slices already
    // converted.
    EXPECT_EQ(deeper.GetBuffer(), nullptr);
    LuVolume refused;
    EXPECT_FALSE(LuGfxBltVolume(&refused, &source, LU_PIXEL_FORMAT_P8, 0, 0, 0));
    EXPECT_EQ(refused.GetBuffer(), nullptr);
    EXPECT_EQ(refused.GetTotalSize(), 0);
}
