// Scaling to power-of-two sides and completing mip chains, on small images built here.
#include "LuImageLevelBuilder.h"

#include "LuImageTestImages.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Copies four bytes to each pixel, so the surface must have a four-byte format such as A8R8G8B8,
// with the bytes in blue, green, red, alpha order. Going through GetPixel leaves the row pitch to
// the surface.
void FillConstant(LuSurface &surface, const unsigned char (&bgra)[4])
{
    for (int y = 0; y < surface.GetHeight(); ++y)
        for (int x = 0; x < surface.GetWidth(); ++x)
            std::memcpy(surface.GetPixel(x, y), bgra, 4);
}

TEST(LuImageLevelBuilderTest, SizesAndLevelCountsFollowTheChoice)
{
    // Power-of-two sides round up, not to the nearest: 300 becomes 512 although 256 is closer, and
    // a side of 256 stays. A full chain halves both sides, rounding down and stopping at 1, until
    // both are 1: 5 x 3, 2 x 1, 1 x 1 makes 3 levels, and 512 x 256 makes 10.
    struct Case
    {
        int width, height;
        bool powerOfTwo, fullChain;
        int outWidth, outHeight, levels;
    } cases[] = {
        {300, 200, true, true, 512, 256, 10},  {300, 200, false, true, 300, 200, 9},
        {300, 200, false, false, 300, 200, 1}, {256, 200, true, true, 256, 256, 9},
        {1, 1, true, true, 1, 1, 1},           {5, 3, false, true, 5, 3, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " pow2 " << c.powerOfTwo
                                        << " chain " << c.fullChain);
        Lu2DTexture source, built;
        ASSERT_TRUE(source.Create(LU_PIXEL_FORMAT_A8R8G8B8, c.width, c.height, 1));
        // Four different values, so that swapped channels would show as well as wrong averages.
        const unsigned char colour[4] = {10, 20, 30, 40};
        FillConstant(*source.GetMipmap(0), colour);
        ASSERT_TRUE(LuImageLevelBuilder::Build(source, built, c.powerOfTwo, c.fullChain));
        EXPECT_EQ(built.GetWidth(), c.outWidth);
        EXPECT_EQ(built.GetHeight(), c.outHeight);
        ASSERT_EQ(built.GetNumMipmaps(), c.levels);
        // A single colour stays that colour through scaling and every level.
        for (int level = 0; level < built.GetNumMipmaps(); ++level) {
            const LuSurface &s = *built.GetMipmap(level);
            // The far corner is where a filter that reads past the edge would mix in foreign
            // values.
            const unsigned char *last = s.GetPixel(s.GetWidth() - 1, s.GetHeight() - 1);
            EXPECT_EQ(std::memcmp(last, colour, 4), 0) << "level " << level;
            EXPECT_EQ(std::memcmp(s.GetPixel(0, 0), colour, 4), 0) << "level " << level;
        }
    }
}

TEST(LuImageLevelBuilderTest, LevelsAreBoxFilteredAndFileLevelsKept)
{
    // A 4 x 2 luminance image: level 1 (2 x 1) holds the averages of the 2 x 2 blocks.
    Lu2DTexture source, built;
    ASSERT_TRUE(source.Create(LU_PIXEL_FORMAT_L8, 4, 2, 1));
    // Two rows of four, one byte per pixel; the single copy relies on rows that follow each other
    // without padding.
    const unsigned char pixels[8] = {0, 100, 200, 250, 50, 150, 0, 10};
    std::memcpy(source.GetMipmap(0)->GetBuffer(), pixels, 8);
    ASSERT_TRUE(LuImageLevelBuilder::Build(source, built, false, true));
    ASSERT_EQ(built.GetNumMipmaps(), 3);
    EXPECT_EQ(built.GetMipmap(1)->GetBuffer()[0], 75);  // (0 + 100 + 50 + 150) / 4
    EXPECT_EQ(built.GetMipmap(1)->GetBuffer()[1], 115); // (200 + 250 + 0 + 10) / 4
    // Level 1 is only one pixel high, so the last level averages its two pixels: (75 + 115) / 2.
    EXPECT_EQ(built.GetMipmap(2)->GetBuffer()[0], 95);

    // A file's own levels are copied as they stand; only the missing ones are made.
    Lu2DTexture withLevels, completed;
    ASSERT_TRUE(withLevels.Create(LU_PIXEL_FORMAT_A8R8G8B8, 16, 16, 2));
    LuTestFill(withLevels);
    ASSERT_TRUE(LuImageLevelBuilder::Build(withLevels, completed, false, true));
    // 16, 8, 4, 2, 1: two levels come from the source and three are made.
    ASSERT_EQ(completed.GetNumMipmaps(), 5);
    EXPECT_TRUE(LuTestSameBytes(*withLevels.GetMipmap(0), *completed.GetMipmap(0)));
    EXPECT_TRUE(LuTestSameBytes(*withLevels.GetMipmap(1), *completed.GetMipmap(1)));
    EXPECT_EQ(completed.GetMipmap(4)->GetWidth(), 1);
}

TEST(LuImageLevelBuilderTest, VolumesAverageEightVoxels)
{
    Lu3DTexture source, built;
    ASSERT_TRUE(source.Create(LU_PIXEL_FORMAT_L8, 2, 2, 2, 1));
    // The sum is 224, and 224 / 8 = 28. Averaging one slice alone would give 12 or 44, so the
    // result proves that both slices count.
    const unsigned char voxels[8] = {0, 8, 16, 24, 32, 40, 48, 56};
    std::memcpy(source.GetMipmap(0)->GetBuffer(), voxels, 8);
    ASSERT_TRUE(LuImageLevelBuilder::Build(source, built, false, true));
    ASSERT_EQ(built.GetNumMipmaps(), 2);
    EXPECT_EQ(built.GetMipmap(1)->GetBuffer()[0], 28);
}

TEST(LuImageLevelBuilderTest, BlockFormatsKeepTheirSizeAndTheirOwnLevels)
{
    Lu2DTexture source, built;
    // Both options are asked for below, yet block-compressed data is neither scaled nor extended:
    // 12 does not become 16, and the chain stays at 2 levels where a full one would have 4.
    ASSERT_TRUE(source.Create(LU_PIXEL_FORMAT_DXT1, 12, 8, 2));
    LuTestFill(source);
    ASSERT_TRUE(LuImageLevelBuilder::Build(source, built, true, true));
    EXPECT_EQ(built.GetWidth(), 12);
    EXPECT_EQ(built.GetHeight(), 8);
    ASSERT_EQ(built.GetNumMipmaps(), 2);
    EXPECT_TRUE(LuTestSameBytes(*source.GetMipmap(1), *built.GetMipmap(1)));

    LuCubemap cube, builtCube;
    // An uncompressed cubemap does follow both options: edge 6 grows to 8, and 8, 4, 2, 1 gives
    // four levels.
    ASSERT_TRUE(cube.Create(LU_PIXEL_FORMAT_A8R8G8B8, 6, 1));
    LuTestFill(cube);
    ASSERT_TRUE(LuImageLevelBuilder::Build(cube, builtCube, true, true));
    EXPECT_EQ(builtCube.GetEdgeSize(), 8);
    EXPECT_EQ(builtCube.GetNumMipmaps(), 4);

    // Source and target must be the same kind of texture; a 2D image is refused for a volume, not
    // converted.
    Lu3DTexture wrongKind;
    EXPECT_FALSE(LuImageLevelBuilder::Build(source, wrongKind, false, true));
}

} // namespace
