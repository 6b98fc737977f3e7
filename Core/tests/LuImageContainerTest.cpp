/*
 * Checks pixel format lookups and the image containers built on them, from single surfaces and
 * volumes up to 2D, cube and volume textures with mip chains. The format decides the bytes per
 * pixel or the block size, from which a surface or volume derives its pitches and total size; a
 * texture then creates one of these per level, or six per level for a cube. Tables of worked sizes
 * cover rounding, zero dimensions and int overflow. The last tests cover copying, where pixels are
 * shared until a non-const accessor is used, so reads meant to keep the sharing go through const
 * references.
 */
#include "Lu2DTexture.h"
#include "Lu3DTexture.h"
#include "LuCubemap.h"
#include "LuPixelFormat.h"
#include "LuSurface.h"
#include "LuVolume.h"

#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <type_traits>

namespace {

// Works on its own copy of the text and changes only a to z, so digits and spaces pass through:
// "Compressed DXT5" becomes "COMPRESSED DXT5".
std::u16string Upper(std::u16string text)
{
    for (char16_t &c : text) {
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return text;
}

// The counterpart of Upper, with the same limit to unaccented letters.
std::u16string Lower(std::u16string text)
{
    for (char16_t &c : text) {
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return text;
}

} // namespace

// Going from format to name and back proves that the names are also distinct without regard to
// case: if two formats shared a name, one of them would come back as the other.
TEST(LuPixelFormat, EveryNameFindsItsOwnFormatInAnyCase)
{
    for (int i = 0; i < LU_NUM_PIXEL_FORMATS; ++i) {
        SCOPED_TRACE(i);
        const LuPixelFormatType format = static_cast<LuPixelFormatType>(i);
        const LuWChar *name = LuGetPixelFormatName(format);
        // Has to stop the test on failure, since the lines below build strings from this pointer.
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(LuFindPixelFormatByName(name), format);
        EXPECT_EQ(LuFindPixelFormatByName(Upper(name).c_str()), format);
        EXPECT_EQ(LuFindPixelFormatByName(Lower(name).c_str()), format);
    }
    EXPECT_EQ(std::u16string(LuGetPixelFormatName(LU_PIXEL_FORMAT_A32B32G32R32F)),
              u"128 bit A32B32G32R32F");
    EXPECT_EQ(std::u16string(LuGetPixelFormatName(LU_PIXEL_FORMAT_DEFAULT)), u"Default from File");
    EXPECT_EQ(LuFindPixelFormatByName(u"compressed dxt5"), LU_PIXEL_FORMAT_DXT5);
    // The default format doubles as the "not found" answer, so a caller cannot tell an unknown
    // name from "Default from File" by the result alone.
    EXPECT_EQ(LuFindPixelFormatByName(u"no such format"), LU_PIXEL_FORMAT_DEFAULT);
    // The match is on the whole text; one trailing space is enough to miss.
    EXPECT_EQ(LuFindPixelFormatByName(u"24 bit R8G8B8 "), LU_PIXEL_FORMAT_DEFAULT);
    EXPECT_EQ(LuFindPixelFormatByName(nullptr), LU_PIXEL_FORMAT_DEFAULT);
    // The loop above needs a name for every index below LU_NUM_PIXEL_FORMATS, so a null name at 48
    // also means that the count is at most 48.
    EXPECT_EQ(LuGetPixelFormatName(static_cast<LuPixelFormatType>(48)), nullptr);
    EXPECT_EQ(LuGetPixelFormatName(static_cast<LuPixelFormatType>(-1)), nullptr);
}

TEST(LuPixelFormat, StringConversionsRoundTripEveryFormat)
{
    for (int i = 0; i < LU_NUM_PIXEL_FORMATS; ++i) {
        SCOPED_TRACE(i);
        const LuPixelFormatType format = static_cast<LuPixelFormatType>(i);
        // The old text makes it visible if the conversion appends to the string or leaves it
        // untouched.
        LuString<LuWChar> name(u"stale");
        LuPixelFormatTypeToString(&name, format);
        EXPECT_EQ(std::u16string(name.GetBuffer()), LuGetPixelFormatName(format));
        EXPECT_EQ(LuStringToPixelFormatType(name), format);
        EXPECT_EQ(LuStringToPixelFormatType(LuString<LuWChar>(Lower(name.GetBuffer()).c_str())),
                  format);
    }
    LuString<LuWChar> name(u"stale");
    LuPixelFormatTypeToString(&name, LU_PIXEL_FORMAT_A32B32G32R32F);
    EXPECT_EQ(std::u16string(name.GetBuffer()), u"128 bit A32B32G32R32F");
    LuPixelFormatTypeToString(&name, static_cast<LuPixelFormatType>(48));
    // A value without a name has to empty the string instead of leaving the previous format's name
    // in it.
    EXPECT_EQ(name.GetLength(), 0);
    LuPixelFormatTypeToString(&name, static_cast<LuPixelFormatType>(-7));
    EXPECT_EQ(name.GetLength(), 0);
    // There is no result to compare; the call only has to return when given no string to fill.
    LuPixelFormatTypeToString(nullptr, LU_PIXEL_FORMAT_A8);
    EXPECT_EQ(LuStringToPixelFormatType(LuString<LuWChar>(u"COMPRESSED DXT5")),
              LU_PIXEL_FORMAT_DXT5);
    EXPECT_EQ(LuStringToPixelFormatType(LuString<LuWChar>(u"128 BIT A32B32G32R32F")),
              LU_PIXEL_FORMAT_A32B32G32R32F);
    EXPECT_EQ(LuStringToPixelFormatType(LuString<LuWChar>(u"Compressed DXT9")),
              LU_PIXEL_FORMAT_DEFAULT);
    EXPECT_EQ(LuStringToPixelFormatType(LuString<LuWChar>()), LU_PIXEL_FORMAT_DEFAULT);
}

// Bytes are the bits divided by 8, as in 24 / 8 = 3 for R8G8B8. The block-compressed, UYVY, YUY2,
// default and unknown formats report 0 for both, so callers must check for 0 before dividing by
// the result.
TEST(LuPixelFormat, BitsAndBytesPerPixel)
{
    struct Case
    {
        LuPixelFormatType format;
        int bits;
        int bytes;
    };
    const Case cases[] = {
        {LU_PIXEL_FORMAT_DEFAULT, 0, 0},
        {LU_PIXEL_FORMAT_R8G8B8, 24, 3},
        {LU_PIXEL_FORMAT_A8R8G8B8, 32, 4},
        {LU_PIXEL_FORMAT_R3G3B2, 8, 1},
        {LU_PIXEL_FORMAT_Q8W8V8U8, 32, 4},
        {LU_PIXEL_FORMAT_MULTI2_ARGB8, 8, 1},
        {LU_PIXEL_FORMAT_DXT1, 0, 0},
        {LU_PIXEL_FORMAT_DXT5, 0, 0},
        {LU_PIXEL_FORMAT_UYVY, 0, 0},
        {LU_PIXEL_FORMAT_YUY2, 0, 0},
        {LU_PIXEL_FORMAT_A16B16G16R16F, 64, 8},
        {LU_PIXEL_FORMAT_A32B32G32R32F, 128, 16},
        {static_cast<LuPixelFormatType>(48), 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(LuGetPixelFormatBitsPerPixel(c.format), c.bits);
        EXPECT_EQ(LuGetPixelFormatBytesPerPixel(c.format), c.bytes);
    }
}

TEST(LuPixelFormat, RenderTargetNamesKeepTheirOrderAndCodes)
{
    // The valid indices are therefore 0 to 36; 37 and -1 are the nearest ones outside and give
    // null.
    ASSERT_EQ(LuGetNumRenderTargetFormats(), 37);
    EXPECT_EQ(std::u16string(LuGetRenderTargetFormatName(0)), u"R8G8B8");
    EXPECT_EQ(LuGetRenderTargetFormatCode(0), 20u);
    EXPECT_EQ(std::u16string(LuGetRenderTargetFormatName(27)), u"CxV8U8");
    EXPECT_EQ(LuGetRenderTargetFormatCode(27), 117u);
    EXPECT_EQ(std::u16string(LuGetRenderTargetFormatName(36)), u"A32B32G32R32F");
    EXPECT_EQ(LuGetRenderTargetFormatName(37), nullptr);
    EXPECT_EQ(LuGetRenderTargetFormatName(-1), nullptr);

    struct Case
    {
        uint32_t code;
        const char16_t *name;
    };
    // Searching by code behaves differently from searching by index: a code that is not in the
    // table gives an empty text, not null, so the result can go straight into a string.
    const Case cases[] = {{21, u"A8R8G8B8"}, {67, u"A2W10V10U10"},    {63, u"Q8W8V8U8"},
                          {81, u"L16"},      {116, u"A32B32G32R32F"}, {0, u""},
                          {75, u""},         {0xFFFFFFFFu, u""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(std::u16string(LuRenderTargetFormatCodeToName(c.code)), c.name);
    }
}

// An uncompressed surface has pitch = width x bytes per pixel and total = pitch x height: 640 x 3
// = 1920 bytes a row. A DXT surface reports no pitch and counts 4 x 4 blocks, each dimension
// rounded up: DXT5 at 5 x 9 is 2 x 3 blocks of 16 bytes, 96 in all.
TEST(LuSurface, SizesOfUncompressedAndBlockFormats)
{
    struct Case
    {
        LuPixelFormatType format;
        int width, height;
        int pitch, bytesPerPixel, blockSize, blocksAcross, blocksDown, total;
    };
    const Case cases[] = {
        {LU_PIXEL_FORMAT_R8G8B8, 640, 480, 1920, 3, 0, 0, 0, 1920 * 480},
        {LU_PIXEL_FORMAT_A8R8G8B8, 3, 5, 12, 4, 0, 0, 0, 60},
        {LU_PIXEL_FORMAT_A32B32G32R32F, 2, 2, 32, 16, 0, 0, 0, 64},
        {LU_PIXEL_FORMAT_L8, 0, 7, 0, 1, 0, 0, 0, 0},
        {LU_PIXEL_FORMAT_DXT1, 4, 4, 0, 0, 8, 1, 1, 8},
        {LU_PIXEL_FORMAT_DXT1, 1, 1, 0, 0, 8, 1, 1, 8},
        // Edge pixels need whole blocks: 6 x 6 is 2 x 2 blocks.
        {LU_PIXEL_FORMAT_DXT1, 6, 6, 0, 0, 8, 2, 2, 32},
        {LU_PIXEL_FORMAT_DXT1, 8, 2, 0, 0, 8, 2, 1, 16},
        {LU_PIXEL_FORMAT_DXT5, 2, 2, 0, 0, 16, 1, 1, 16},
        {LU_PIXEL_FORMAT_DXT5, 5, 9, 0, 0, 16, 2, 3, 96},
        {LU_PIXEL_FORMAT_DXT3, 16, 16, 0, 0, 16, 4, 4, 256},
        {LU_PIXEL_FORMAT_UYVY, 64, 64, 0, 0, 0, 0, 0, 0},
        {LU_PIXEL_FORMAT_DEFAULT, 64, 64, 0, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.width << "x" << c.height);
        LuSurface surface;
        // Zero sizes and formats without a known pixel size still succeed; they give a total of 0.
        ASSERT_TRUE(surface.Create(c.format, c.width, c.height));
        EXPECT_EQ(surface.GetPixelFormat(), c.format);
        EXPECT_EQ(surface.GetWidth(), c.width);
        EXPECT_EQ(surface.GetHeight(), c.height);
        EXPECT_EQ(surface.GetPitch(), c.pitch);
        EXPECT_EQ(surface.GetBytesPerPixel(), c.bytesPerPixel);
        EXPECT_EQ(surface.GetDXTBlockSize(), c.blockSize);
        EXPECT_EQ(surface.GetDXTBlockWidth(), c.blocksAcross);
        EXPECT_EQ(surface.GetDXTBlockHeight(), c.blocksDown);
        EXPECT_EQ(surface.GetTotalSize(), c.total);
        EXPECT_EQ(surface.IsDXTFormat(), LuIsDXTPixelFormat(c.format));
        // Holds for the rows with a total of 0 as well, so a null buffer means "not created" and
        // not "empty".
        ASSERT_NE(surface.GetBuffer(), nullptr);
        // The whole reported size is writable (the sanitizer build catches an overrun).
        for (int i = 0; i < surface.GetTotalSize(); ++i)
            surface.GetBuffer()[i] = static_cast<unsigned char>(i);
        if (surface.IsDXTFormat()) {
            // The last block must end exactly where the buffer does, which checks the block
            // addressing and the total against each other.
            EXPECT_EQ(surface.GetDXTBlock(c.blocksAcross - 1, c.blocksDown - 1) + c.blockSize,
                      surface.GetBuffer() + c.total);
        } else if (c.width > 0 && c.height > 0) {
            // The same end check for the last pixel. Rows with a zero dimension are left out
            // because they have no last pixel.
            EXPECT_EQ(surface.GetPixel(c.width - 1, c.height - 1) + c.bytesPerPixel,
                      surface.GetBuffer() + c.total);
            EXPECT_EQ(surface.GetScanLine(1), surface.GetBuffer() + c.pitch);
        }
    }
}

// Sizes are held in int, so a total above 2147483647 has to be refused: 65536 x 65536 x 4 is 2^34,
// and even one byte per pixel is too much at 50000 x 50000 = 2500000000. Negative dimensions and
// unknown formats are refused too.
TEST(LuSurface, RefusesAbsurdSizesAndStaysEmpty)
{
    struct Case
    {
        LuPixelFormatType format;
        int width, height;
    };
    const Case cases[] = {
        {LU_PIXEL_FORMAT_A8R8G8B8, -1, 4},          {LU_PIXEL_FORMAT_A8R8G8B8, 4, -1},
        {LU_PIXEL_FORMAT_A8R8G8B8, 65536, 65536},   {LU_PIXEL_FORMAT_A32B32G32R32F, INT_MAX, 1},
        {LU_PIXEL_FORMAT_L8, 50000, 50000},         {LU_PIXEL_FORMAT_DXT5, INT_MAX, INT_MAX},
        {static_cast<LuPixelFormatType>(48), 4, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.width << "x" << c.height);
        LuSurface surface;
        // The surface is filled first, so the checks below show that a refused Create also drops
        // the earlier pixels.
        ASSERT_TRUE(surface.Create(LU_PIXEL_FORMAT_A8, 8, 8));
        EXPECT_FALSE(surface.Create(c.format, c.width, c.height));
        EXPECT_EQ(surface.GetBuffer(), nullptr);
        EXPECT_EQ(surface.GetTotalSize(), 0);
        EXPECT_EQ(surface.GetWidth(), 0);
        EXPECT_EQ(surface.GetPitch(), 0);
    }
}

// The format survives, but everything derived from it goes to zero, including the DXT block size.
TEST(LuSurface, DestroyKeepsOnlyTheFormat)
{
    LuSurface surface;
    ASSERT_TRUE(surface.Create(LU_PIXEL_FORMAT_DXT1, 8, 8));
    surface.Destroy();
    EXPECT_EQ(surface.GetPixelFormat(), LU_PIXEL_FORMAT_DXT1);
    EXPECT_EQ(surface.GetBuffer(), nullptr);
    EXPECT_EQ(surface.GetTotalSize(), 0);
    EXPECT_EQ(surface.GetDXTBlockSize(), 0);
    EXPECT_EQ(surface.GetDXTBlockWidth(), 0);
    EXPECT_EQ(surface.GetWidth(), 0);
}

// A slice is a surface-like layer and the total is the slice pitch times the depth: 4 x 3 x 2 in
// R8G8B8 gives 12 bytes a row, 36 a slice and 72 in all. Blocks span width and height only, so
// DXT1 at 6 x 6 x 3 is 2 x 2 x 8 = 32 bytes for each of 3 slices.
TEST(LuVolume, SizesPitchesAndAddresses)
{
    struct Case
    {
        LuPixelFormatType format;
        int width, height, depth;
        int pitch, slicePitch, total;
    };
    const Case cases[] = {
        {LU_PIXEL_FORMAT_R8G8B8, 4, 3, 2, 12, 36, 72},
        {LU_PIXEL_FORMAT_G16R16F, 16, 8, 4, 64, 512, 2048},
        {LU_PIXEL_FORMAT_DXT1, 6, 6, 3, 0, 32, 96},
        {LU_PIXEL_FORMAT_DXT5, 1, 1, 1, 0, 16, 16},
        {LU_PIXEL_FORMAT_YUY2, 8, 8, 8, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        LuVolume volume;
        ASSERT_TRUE(volume.Create(c.format, c.width, c.height, c.depth));
        EXPECT_EQ(volume.GetPitch(), c.pitch);
        EXPECT_EQ(volume.GetSlicePitch(), c.slicePitch);
        EXPECT_EQ(volume.GetTotalSize(), c.total);
        EXPECT_EQ(volume.GetDepth(), c.depth);
        for (int i = 0; i < volume.GetTotalSize(); ++i)
            volume.GetBuffer()[i] = 1;
        // For YUY2 both the slice pitch and the total are 0, so each side is simply the start of
        // the buffer.
        EXPECT_EQ(volume.GetSlice(c.depth - 1) + c.slicePitch, volume.GetBuffer() + c.total);
        if (!volume.IsDXTFormat() && c.pitch > 0) {
            const int bpv = volume.GetBytesPerVoxel();
            EXPECT_EQ(volume.GetVoxel(c.width - 1, c.height - 1, c.depth - 1) + bpv,
                      volume.GetBuffer() + c.total);
            // Moving one row and one slice on adds one of each pitch. The uncompressed rows of the
            // table have at least two rows and two slices, so the address is inside the buffer.
            EXPECT_EQ(volume.GetScanLine(1, 1), volume.GetBuffer() + c.pitch + c.slicePitch);
        }
    }
}

TEST(LuVolume, DestroyLeavesNoBytesAndAbsurdSizesAreRefused)
{
    LuVolume volume;
    ASSERT_TRUE(volume.Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 4, 4));
    volume.Destroy();
    EXPECT_EQ(volume.GetBuffer(), nullptr);
    EXPECT_EQ(volume.GetTotalSize(), 0);
    EXPECT_EQ(volume.GetWidth(), 0);
    EXPECT_EQ(volume.GetSlicePitch(), 0);
    EXPECT_EQ(volume.GetPixelFormat(), LU_PIXEL_FORMAT_A8R8G8B8);
    // Unlike the DXT block size of a destroyed surface, the bytes per voxel stay available
    // together with the format.
    EXPECT_EQ(volume.GetBytesPerVoxel(), 4);

    // 2048 x 2048 x 1024 x 4 is 2^34 bytes.
    EXPECT_FALSE(volume.Create(LU_PIXEL_FORMAT_A8R8G8B8, 2048, 2048, 1024));
    // One slice is already 16384 x 16384 blocks of 8 bytes, or 2^31, one more than an int can hold
    // before the depth is even counted.
    EXPECT_FALSE(volume.Create(LU_PIXEL_FORMAT_DXT1, 65536, 65536, 65536));
    EXPECT_FALSE(volume.Create(LU_PIXEL_FORMAT_L8, 4, 4, -4));
    EXPECT_EQ(volume.GetBuffer(), nullptr);
    EXPECT_EQ(volume.GetTotalSize(), 0);
}

// The largest dimension decides: it is halved, rounding down, until it reaches 1, and each size
// counts as a level. So 3 gives 3, 1 and two levels, 256 gives nine, and INT_MAX, just below 2^31,
// gives 31. A depth of 0 is passed for flat shapes, and all zeros give no levels.
TEST(LuTextureShapes, MipChainLengths)
{
    struct Case
    {
        int width, height, depth, levels;
    };
    const Case cases[] = {{256, 256, 0, 9}, {256, 64, 0, 9}, {8, 8, 0, 4}, {16, 8, 4, 5},
                          {1, 1, 1, 1},     {0, 0, 0, 0},    {3, 1, 0, 2}, {INT_MAX, 1, 1, 31}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.depth);
        EXPECT_EQ(LuGetFullMipChainLength(c.width, c.height, c.depth), c.levels);
    }
}

TEST(Lu2DTexture, FullAndGivenChains)
{
    Lu2DTexture texture;
    EXPECT_EQ(texture.GetTextureType(), LU_TEXTURE_2D);
    // A level count of 0 asks for the full chain.
    ASSERT_TRUE(texture.Create(LU_PIXEL_FORMAT_A8R8G8B8, 256, 64, 0));
    ASSERT_EQ(texture.GetNumMipmaps(), 9);
    const int widths[] = {256, 128, 64, 32, 16, 8, 4, 2, 1};
    // The shorter side reaches 1 at level 6 and stays there while the width goes on to 1.
    const int heights[] = {64, 32, 16, 8, 4, 2, 1, 1, 1};
    for (int level = 0; level < 9; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(texture.GetMipmap(level)->GetWidth(), widths[level]);
        EXPECT_EQ(texture.GetMipmap(level)->GetHeight(), heights[level]);
        EXPECT_EQ(texture.GetMipmap(level)->GetTotalSize(), widths[level] * heights[level] * 4);
    }

    // Creating again replaces the nine earlier levels. Level 2 of the new chain is 256 / 4 = 64
    // wide.
    ASSERT_TRUE(texture.Create(LU_PIXEL_FORMAT_R5G6B5, 256, 256, 3));
    ASSERT_EQ(texture.GetNumMipmaps(), 3);
    EXPECT_EQ(texture.GetMipmap(2)->GetWidth(), 64);

    // Levels past 1 x 1 stay 1 x 1.
    ASSERT_TRUE(texture.Create(LU_PIXEL_FORMAT_L8, 2, 2, 4));
    // The full chain for 2 x 2 has only two levels, so levels 2 and 3 are the extra ones.
    EXPECT_EQ(texture.GetMipmap(3)->GetWidth(), 1);

    // A DXT chain's small levels still hold one whole block.
    ASSERT_TRUE(texture.Create(LU_PIXEL_FORMAT_DXT1, 6, 6, 0));
    // The sides go 6, 3, 1. Level 0 needs 2 x 2 blocks of 8 bytes, and the two smaller levels need
    // one block each.
    ASSERT_EQ(texture.GetNumMipmaps(), 3);
    EXPECT_EQ(texture.GetMipmap(0)->GetTotalSize(), 32);
    EXPECT_EQ(texture.GetMipmap(1)->GetTotalSize(), 8);
    EXPECT_EQ(texture.GetMipmap(2)->GetTotalSize(), 8);

    texture.Destroy();
    EXPECT_EQ(texture.GetNumMipmaps(), 0);
    EXPECT_EQ(texture.GetWidth(), 0);
    EXPECT_EQ(texture.GetHeight(), 0);
    EXPECT_EQ(texture.GetPixelFormat(), LU_PIXEL_FORMAT_DXT1);
}

// Besides bad sizes, the level count is checked: it may not be negative or above
// LU_MAX_MIP_LEVELS, even though a long chain of tiny levels would need little memory.
TEST(Lu2DTexture, RefusedCreatesLeaveItEmpty)
{
    struct Case
    {
        int width, height, levels;
    };
    const Case cases[] = {
        {-1, 4, 1}, {4, 4, -1}, {4, 4, LU_MAX_MIP_LEVELS + 1}, {4, 4, INT_MAX}, {65536, 65536, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.levels);
        Lu2DTexture texture;
        // Starts from a valid chain, so that levels left over after the refusal would be seen.
        ASSERT_TRUE(texture.Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 4, 0));
        EXPECT_FALSE(texture.Create(LU_PIXEL_FORMAT_A8R8G8B8, c.width, c.height, c.levels));
        EXPECT_EQ(texture.GetNumMipmaps(), 0);
        EXPECT_EQ(texture.GetWidth(), 0);
    }
}

TEST(LuCubemap, FacesAreStoredLevelByLevelInFaceOrder)
{
    LuCubemap cube;
    EXPECT_EQ(cube.GetTextureType(), LU_TEXTURE_CUBEMAP);
    ASSERT_TRUE(cube.Create(LU_PIXEL_FORMAT_X8R8G8B8, 8, 0));
    ASSERT_EQ(cube.GetNumMipmaps(), 4);
    EXPECT_EQ(cube.GetEdgeSize(), 8);
    // Mark every face with its own number so a mixed-up index shows.
    for (int level = 0; level < 4; ++level) {
        for (int face = 0; face < LU_NUM_CUBEMAP_FACES; ++face) {
            LuSurface *surface = cube.GetFaceSurface(static_cast<LuCubemapFaceType>(face), level);
            ASSERT_NE(surface, nullptr);
            EXPECT_EQ(surface->GetWidth(), 8 >> level);
            EXPECT_EQ(surface->GetHeight(), 8 >> level);
            // The marks run from 0 to 23, one for each face and level. Two lookups that led to the
            // same surface would overwrite each other's mark.
            surface->GetBuffer()[0] = static_cast<unsigned char>(level * 6 + face);
        }
    }
    const LuSurface *negativeX = cube.GetFaceSurface(LU_CUBEMAP_FACE_NEGATIVE_X, 2);
    EXPECT_EQ(negativeX->GetWidth(), 2);
    // Negative X is face 1, so its mark at level 2 is 2 x 6 + 1 = 13. The value depends on the
    // order of the face constants.
    EXPECT_EQ(negativeX->GetBuffer()[0], 2 * 6 + 1);
    EXPECT_EQ(cube.GetFaceSurface(LU_CUBEMAP_FACE_NEGATIVE_Z, 0)->GetBuffer()[0], 5);

    // A single face would take 40000 x 40000 x 4 = 6400000000 bytes.
    EXPECT_FALSE(cube.Create(LU_PIXEL_FORMAT_A8R8G8B8, 40000, 1));
    EXPECT_EQ(cube.GetNumMipmaps(), 0);
    EXPECT_EQ(cube.GetEdgeSize(), 0);
    EXPECT_FALSE(cube.Create(LU_PIXEL_FORMAT_A8R8G8B8, 8, LU_MAX_MIP_LEVELS + 1));
    cube.Destroy();
    // The cube was last created successfully as X8R8G8B8, so a refused Create still records the
    // format it was asked for.
    EXPECT_EQ(cube.GetPixelFormat(), LU_PIXEL_FORMAT_A8R8G8B8);
}

// Each dimension stops at 1 by itself: 16 x 8 x 4 goes through 8 x 4 x 2, 4 x 2 x 1 and 2 x 1 x 1
// to 1 x 1 x 1.
TEST(Lu3DTexture, ChainHalvesAllThreeDimensions)
{
    Lu3DTexture texture;
    EXPECT_EQ(texture.GetTextureType(), LU_TEXTURE_VOLUME);
    ASSERT_TRUE(texture.Create(LU_PIXEL_FORMAT_A8, 16, 8, 4, 0));
    ASSERT_EQ(texture.GetNumMipmaps(), 5);
    const LuVolume *last = texture.GetMipmap(4);
    EXPECT_EQ(last->GetWidth(), 1);
    EXPECT_EQ(last->GetHeight(), 1);
    EXPECT_EQ(last->GetDepth(), 1);
    EXPECT_EQ(texture.GetMipmap(1)->GetTotalSize(), 8 * 4 * 2);

    texture.Destroy();
    EXPECT_EQ(texture.GetNumMipmaps(), 0);
    EXPECT_EQ(texture.GetDepth(), 0);
    EXPECT_EQ(texture.GetPixelFormat(), LU_PIXEL_FORMAT_A8);
    // One byte per voxel still makes 4096 x 4096 x 4096 = 2^36 bytes.
    EXPECT_FALSE(texture.Create(LU_PIXEL_FORMAT_A8, 4096, 4096, 4096, 1));
    EXPECT_EQ(texture.GetNumMipmaps(), 0);
}

TEST(LuTextureShapes, AreNotCopyable)
{
    // Plain C++ copies are ruled out so that duplicating an image has to go through CopyFrom,
    // which can report failure.
    EXPECT_FALSE(std::is_copy_constructible<LuSurface>::value);
    EXPECT_FALSE(std::is_copy_assignable<LuVolume>::value);
    EXPECT_FALSE(std::is_copy_constructible<Lu2DTexture>::value);
    EXPECT_FALSE(std::is_copy_assignable<LuCubemap>::value);
    EXPECT_FALSE(std::is_copy_constructible<Lu3DTexture>::value);
}

// A copy shares the pixels: both read the same memory until one is written through a non-const
// accessor, which gives that one pixels of its own; the other keeps what it had. The identity
// tells shared, unwritten pixels apart from everything else.
TEST(LuTextureShapes, CopiesSharePixelsUntilOneIsWritten)
{
    Lu2DTexture original;
    ASSERT_TRUE(original.Create(LU_PIXEL_FORMAT_A8R8G8B8, 8, 4, 0));
    original.GetMipmap(0)->GetPixel(1, 1)[0] = 7;
    Lu2DTexture copy;
    ASSERT_TRUE(copy.CopyFrom(original));
    ASSERT_EQ(copy.GetNumMipmaps(), original.GetNumMipmaps());
    EXPECT_EQ(copy.GetWidth(), 8);
    EXPECT_EQ(copy.GetHeight(), 4);
    EXPECT_EQ(copy.GetPixelFormat(), LU_PIXEL_FORMAT_A8R8G8B8);
    for (int level = 0; level < copy.GetNumMipmaps(); ++level) {
        // The casts choose the const accessors. The non-const ones count as a write and would
        // separate the two textures before they are compared.
        const LuSurface *a = static_cast<const Lu2DTexture &>(original).GetMipmap(level);
        const LuSurface *b = static_cast<const Lu2DTexture &>(copy).GetMipmap(level);
        EXPECT_EQ(a->GetBuffer(), b->GetBuffer()) << "level " << level;
        EXPECT_EQ(a->GetContentIdentity(), b->GetContentIdentity());
        EXPECT_EQ(a->GetPitch(), b->GetPitch());
        EXPECT_EQ(a->GetTotalSize(), b->GetTotalSize());
    }

    // This reference is used for the later reads of the original, so that looking at it does not
    // change its identity.
    const LuSurface &shared = *static_cast<const Lu2DTexture &>(original).GetMipmap(0);
    uint64_t before = shared.GetContentIdentity();
    copy.GetMipmap(0)->GetPixel(1, 1)[0] = 9; // the copy must differ now
    EXPECT_EQ(shared.GetPixel(1, 1)[0], 7);
    EXPECT_EQ(static_cast<const Lu2DTexture &>(copy).GetMipmap(0)->GetPixel(1, 1)[0], 9);
    EXPECT_NE(shared.GetBuffer(), static_cast<const Lu2DTexture &>(copy).GetMipmap(0)->GetBuffer());
    // Writing to the copy leaves the original's buffer and identity alone; only the side that was
    // written moves on.
    EXPECT_EQ(shared.GetContentIdentity(), before);
    uint64_t written = static_cast<const Lu2DTexture &>(copy).GetMipmap(0)->GetContentIdentity();
    EXPECT_NE(written, before);
    EXPECT_NE(written, 0u);
    // A surface of its own that is written gets a new identity too.
    original.GetMipmap(0)->GetBuffer()[0] = 1;
    EXPECT_NE(shared.GetContentIdentity(), before);
    // Zero is reserved for a surface without pixels, which is why the written copy was checked
    // against it above.
    EXPECT_EQ(LuSurface().GetContentIdentity(), 0u);

    // The copy outlives the original and keeps its pixels.
    auto source = std::make_unique<Lu2DTexture>();
    ASSERT_TRUE(source->Create(LU_PIXEL_FORMAT_L8, 4, 4, 1));
    source->GetMipmap(0)->GetBuffer()[5] = 42;
    Lu2DTexture survivor;
    ASSERT_TRUE(survivor.CopyFrom(*source));
    // Destroying the source must release only its own share of the pixels.
    source.reset();
    EXPECT_EQ(static_cast<const Lu2DTexture &>(survivor).GetMipmap(0)->GetBuffer()[5], 42);
}

TEST(LuTextureShapes, CopyFromEveryShapeAndOnlyTheSameShape)
{
    LuCubemap cube;
    ASSERT_TRUE(cube.Create(LU_PIXEL_FORMAT_DXT1, 8, 2));
    // Level 1 is 4 x 4, a single 8-byte block, so offset 3 lies inside it. The last face of the
    // last level is used to show that the copy reaches the end of the list.
    cube.GetFaceSurface(LU_CUBEMAP_FACE_NEGATIVE_Z, 1)->GetBuffer()[3] = 5;
    LuCubemap cubeCopy;
    ASSERT_TRUE(cubeCopy.CopyFrom(cube));
    EXPECT_EQ(cubeCopy.GetEdgeSize(), 8);
    EXPECT_EQ(cubeCopy.GetNumMipmaps(), 2);
    EXPECT_EQ(cubeCopy.GetPixelFormat(), LU_PIXEL_FORMAT_DXT1);
    const LuCubemap &cubeRead = cubeCopy;
    EXPECT_EQ(cubeRead.GetFaceSurface(LU_CUBEMAP_FACE_NEGATIVE_Z, 1)->GetBuffer()[3], 5);
    EXPECT_EQ(cubeRead.GetFaceSurface(LU_CUBEMAP_FACE_POSITIVE_X, 0)->GetDXTBlockSize(), 8);

    Lu3DTexture volume;
    ASSERT_TRUE(volume.Create(LU_PIXEL_FORMAT_A8, 4, 4, 4, 0));
    volume.GetMipmap(0)->GetVoxel(1, 2, 3)[0] = 11;
    Lu3DTexture volumeCopy;
    ASSERT_TRUE(volumeCopy.CopyFrom(volume));
    EXPECT_EQ(volumeCopy.GetDepth(), 4);
    EXPECT_EQ(volumeCopy.GetNumMipmaps(), volume.GetNumMipmaps());
    const Lu3DTexture &volumeRead = volumeCopy;
    EXPECT_EQ(volumeRead.GetMipmap(0)->GetVoxel(1, 2, 3)[0], 11);
    // The write to the source came before the copy, so both volumes still share pixels and report
    // the same identity.
    EXPECT_EQ(volumeRead.GetMipmap(0)->GetContentIdentity(),
              static_cast<const Lu3DTexture &>(volume).GetMipmap(0)->GetContentIdentity());
    // The non-const accessor gives the copy pixels of its own first, and the source keeps its 11.
    volumeCopy.GetMipmap(0)->GetVoxel(1, 2, 3)[0] = 12;
    EXPECT_EQ(static_cast<const Lu3DTexture &>(volume).GetMipmap(0)->GetVoxel(1, 2, 3)[0], 11);

    // Another shape is refused and leaves the texture empty.
    Lu2DTexture flat;
    ASSERT_TRUE(flat.Create(LU_PIXEL_FORMAT_A8, 4, 4, 1));
    EXPECT_FALSE(flat.CopyFrom(cube));
    // The 4 x 4 level created just before is gone too: a refused copy does not keep the old
    // content.
    EXPECT_EQ(flat.GetNumMipmaps(), 0);
    EXPECT_FALSE(cubeCopy.CopyFrom(volume));
    EXPECT_EQ(cubeCopy.GetNumMipmaps(), 0);
    // An empty texture copies as empty.
    Lu2DTexture empty;
    // The result tells this apart from the refusal above, since both leave the texture with no
    // levels.
    EXPECT_TRUE(flat.CopyFrom(empty));
    EXPECT_EQ(flat.GetNumMipmaps(), 0);
}
