/*
 * Fills surfaces and volumes with repeatable byte patterns and compares two images, so that a test
 * can tell whether a file kept what was saved. The texture overloads pass each level and face its
 * own seed, down to a single byte loop, so a swapped face or level shows up as different bytes.
 * Comparison is either exact, over the raw buffers, or by the largest difference after conversion
 * to 32-bit colour.
 */
#include "LuImageTestImages.h"

#include "LuImagePixelConverter.h"

#include <cstdlib>
#include <cstring>

void LuTestFill(unsigned char *bytes, long count, int seed)
{
    // The term i * 7 alone would repeat every 256 bytes; the XOR with i >> 8 breaks that. With
    // seed 1, byte 0 is 31, byte 1 is 38 and byte 256 is 30.
    for (long i = 0; i < count; ++i)
        bytes[i] = static_cast<unsigned char>((seed * 31 + i * 7) ^ (i >> 8));
}

void LuTestFill(LuSurface &surface, int seed)
{
    LuTestFill(surface.GetBuffer(), surface.GetTotalSize(), seed);
}

void LuTestFill(LuVolume &volume, int seed)
{
    LuTestFill(volume.GetBuffer(), volume.GetTotalSize(), seed);
}

void LuTestFillSmooth(LuSurface &surface)
{
    for (int y = 0; y < surface.GetHeight(); ++y)
        for (int x = 0; x < surface.GetWidth(); ++x) {
            unsigned char *p = surface.GetPixel(x, y);
            p[0] = static_cast<unsigned char>(x * 255 / surface.GetWidth());
            p[1] = static_cast<unsigned char>(y * 255 / surface.GetHeight());
            // Stays within a byte while x and y differ by at most 511: 128 + 127 is 255 and 128 -
            // 127 is 1.
            p[2] = static_cast<unsigned char>(128 + (x - y) / 4);
            p[3] = 255;
        }
}

void LuTestFill(Lu2DTexture &texture)
{
    for (int level = 0; level < texture.GetNumMipmaps(); ++level)
        LuTestFill(*texture.GetMipmap(level), level + 1);
}

void LuTestFill(LuCubemap &cube)
{
    // Seeds stay distinct for up to ten levels: face 0 level 9 gives 10 and face 1 level 0 gives
    // 11.
    for (int face = 0; face < LU_NUM_CUBEMAP_FACES; ++face)
        for (int level = 0; level < cube.GetNumMipmaps(); ++level)
            LuTestFill(*cube.GetFaceSurface(static_cast<LuCubemapFaceType>(face), level),
                       face * 10 + level + 1);
}

void LuTestFill(Lu3DTexture &volume)
{
    for (int level = 0; level < volume.GetNumMipmaps(); ++level)
        LuTestFill(*volume.GetMipmap(level), level + 1);
}

void LuTestFillSolidBlocks(LuSurface &surface)
{
    const int blockSize = surface.GetDXTBlockSize();
    int n = 0;
    for (int by = 0; by < surface.GetDXTBlockHeight(); ++by)
        for (int bx = 0; bx < surface.GetDXTBlockWidth(); ++bx, ++n) {
            unsigned char *block = surface.GetDXTBlock(bx, by);
            std::memset(block, 0, blockSize);
            // The colour block is the last 8 bytes; c0 = c1, all indices 0.
            unsigned char *colour = block + blockSize - 8;
            // The OR sets the lowest bit of red, green and blue, so no channel is zero; block 0
            // gives 0x4A29, stored low byte first.
            const unsigned c = static_cast<unsigned>((n * 2111 + 0x4208) & 0xFFFF) | 0x0821;
            colour[0] = colour[2] = static_cast<unsigned char>(c);
            colour[1] = colour[3] = static_cast<unsigned char>(c >> 8);
            if (blockSize == 16 && surface.GetPixelFormat() <= LU_PIXEL_FORMAT_DXT3)
                std::memset(block, 0xFF, 8); // explicit alpha: opaque
            else if (blockSize == 16)
                block[0] = block[1] = 255; // interpolated alpha: both ends opaque
        }
}

int LuTestMaxDifference(const LuSurface &a, const LuSurface &b, bool withAlpha)
{
    std::vector<unsigned char> pa, pb;
    // Equal sizes make pa and pb equally long for the loop below; a real difference lies between 0
    // and 255.
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() ||
        !LuImagePixelConverter::ToBGRA(a, pa) || !LuImagePixelConverter::ToBGRA(b, pb))
        return -1;
    int worst = 0;
    for (size_t i = 0; i < pa.size(); ++i) {
        if (!withAlpha && i % 4 == 3)
            continue;
        const int d = std::abs(static_cast<int>(pa[i]) - static_cast<int>(pb[i]));
        worst = d > worst ? d : worst;
    }
    return worst;
}

bool LuTestSameBytes(const LuSurface &a, const LuSurface &b)
{
    // Total sizes are compared before memcmp, so it reads no further than either buffer.
    return a.GetPixelFormat() == b.GetPixelFormat() && a.GetWidth() == b.GetWidth() &&
           a.GetHeight() == b.GetHeight() && a.GetTotalSize() == b.GetTotalSize() &&
           std::memcmp(a.GetBuffer(), b.GetBuffer(), a.GetTotalSize()) == 0;
}

bool LuTestSameBytes(const LuVolume &a, const LuVolume &b)
{
    return a.GetPixelFormat() == b.GetPixelFormat() && a.GetWidth() == b.GetWidth() &&
           a.GetHeight() == b.GetHeight() && a.GetDepth() == b.GetDepth() &&
           a.GetTotalSize() == b.GetTotalSize() &&
           std::memcmp(a.GetBuffer(), b.GetBuffer(), a.GetTotalSize()) == 0;
}
