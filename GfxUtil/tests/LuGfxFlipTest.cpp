/*
 * Checks that the vertical flip copies whole rows in reverse order between two surfaces of equal
 * format and size, and that it refuses any other pair tried here without writing to the
 * destination. No device is needed, as the surfaces live in main memory.
 */
#include "LuGfxCopy.h"
#include "LuSurface.h"

#include <gtest/gtest.h>

namespace {

// Every byte of the surface numbered in memory order, so any misplaced row shows.
void Number(LuSurface &surface, int start)
{
    // The cast wraps at 256. At 16 bytes a pixel, the largest 3 x 4 surface here has 192 bytes, so
    // its values 1 to 192 do not repeat.
    for (int i = 0; i < surface.GetTotalSize(); ++i) {
        surface.GetBuffer()[i] = static_cast<unsigned char>(start + i);
    }
}

} // namespace

TEST(LuGfxFlipSurfaceY, ReversesTheRows)
{
    for (LuPixelFormatType format :
         {LU_PIXEL_FORMAT_R8G8B8, LU_PIXEL_FORMAT_A8, LU_PIXEL_FORMAT_A32B32G32R32F}) {
        SCOPED_TRACE(format);
        LuSurface source;
        ASSERT_TRUE(source.Create(format, 3, 4));
        Number(source, 1);
        LuSurface flipped;
        ASSERT_TRUE(flipped.Create(format, 3, 4));
        ASSERT_TRUE(LuGfxFlipSurfaceY(&flipped, &source));
        // Comparing by pitch covers the whole stored row, including any padding after the pixels.
        const int row = source.GetPitch();
        for (int y = 0; y < 4; ++y) {
            for (int b = 0; b < row; ++b) {
                ASSERT_EQ(flipped.GetScanLine(y)[b], source.GetScanLine(3 - y)[b]) << y << "," << b;
            }
        }
    }
}

TEST(LuGfxFlipSurfaceY, RefusesWhatItCannotFlip)
{
    LuSurface source;
    ASSERT_TRUE(source.Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 4));
    // The non-zero source bytes make a partial copy visible.
    Number(source, 7);

    struct Case
    {
        const char *what;
        LuPixelFormatType format;
        int width, height;
    };
    const Case cases[] = {
        {"other format", LU_PIXEL_FORMAT_X8R8G8B8, 4, 4},
        {"narrower", LU_PIXEL_FORMAT_A8R8G8B8, 3, 4},
        {"shorter", LU_PIXEL_FORMAT_A8R8G8B8, 4, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LuSurface destination;
        ASSERT_TRUE(destination.Create(c.format, c.width, c.height));
        EXPECT_FALSE(LuGfxFlipSurfaceY(&destination, &source));
        for (int i = 0; i < destination.GetTotalSize(); ++i) {
            // This relies on Create handing out a zeroed buffer, since nothing in the test clears
            // it.
            ASSERT_EQ(destination.GetBuffer()[i], 0) << "the destination stays untouched";
        }
    }
    LuSurface empty;
    EXPECT_FALSE(LuGfxFlipSurfaceY(&empty, &source));
    EXPECT_FALSE(LuGfxFlipSurfaceY(nullptr, &source));
    EXPECT_FALSE(LuGfxFlipSurfaceY(&source, nullptr));

    // Rows of 4 x 4 blocks cannot be turned over by moving bytes: refused, not "done".
    LuSurface dxt;
    ASSERT_TRUE(dxt.Create(LU_PIXEL_FORMAT_DXT5, 8, 8));
    Number(dxt, 3);
    LuSurface dxtOut;
    ASSERT_TRUE(dxtOut.Create(LU_PIXEL_FORMAT_DXT5, 8, 8));
    EXPECT_FALSE(LuGfxFlipSurfaceY(&dxtOut, &dxt));
}
