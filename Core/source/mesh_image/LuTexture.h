// Abstract base of the three texture shapes (Lu2DTexture, LuCubemap, Lu3DTexture). A texture
// variable owns one; loaders fill it in place, viewers and savers read it.
#pragma once

#include "LuCoreAPI.h"
#include "LuPixelFormat.h"

#include <new>

// The most mip levels a texture accepts. A 32-bit size halves to 1 within 31 steps, so no real
// chain is longer; a larger count read from a file is refused rather than allocated.
constexpr int LU_MAX_MIP_LEVELS = 32;

// Length of the full mip chain of an image: how often the largest dimension can be halved
// (integer shift) before it reaches 0. 256 x 64 gives 9, an edge of 8 gives 4, 0 gives 0.
LU_CORE_API int LuGetFullMipChainLength(int width, int height, int depth);

// Halves a mip level's dimension, never below 1.
inline int LuNextMipSize(int size)
{
    return size > 1 ? size / 2 : 1;
}

class LU_CORE_API LuTexture
{
public:
    LuTexture() = default;
    virtual ~LuTexture();
    LuTexture(const LuTexture &) = delete;
    LuTexture &operator=(const LuTexture &) = delete;

    // Frees the image data; the pixel format stays.
    virtual void Destroy();
    // Makes this texture a copy of source, which must be of the same shape: format, sizes,
    // levels and pixels, the pixels shared until either texture is written (LuSurface). False,
    // leaving this texture empty, for another shape or when memory runs out.
    virtual bool CopyFrom(const LuTexture &source) = 0;
    virtual LuPixelFormatType GetPixelFormat() const = 0;
    virtual LuTextureType GetTextureType() const = 0;

protected:
    // A new array of count levels, each a copy (CopyFrom) of its level in from; null for no
    // levels. False, leaving null, when memory runs out.
    template <typename Level> static bool CopyLevels(const Level *from, int count, Level *&to)
    {
        to = nullptr;
        if (count <= 0)
            return true;
        to = new (std::nothrow) Level[count];
        if (!to)
            return false;
        for (int level = 0; level < count; ++level)
            to[level].CopyFrom(from[level]);
        return true;
    }

    // The argument check every shape's Create makes: false for a negative size, a level count
    // below 0 or above LU_MAX_MIP_LEVELS, or a format outside the table. A count of 0 becomes
    // the full chain of the size (depth 0 for flat shapes).
    static bool ResolveMipLevels(LuPixelFormatType format, int width, int height, int depth,
                                 int &mipLevels);
};
