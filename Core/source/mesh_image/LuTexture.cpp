/*
 * Checks the arguments for creating a texture and turns a requested level count of 0 into the full
 * mip chain, whose length is the bit length of the largest dimension.
 */
#include "LuTexture.h"

LuTexture::~LuTexture() = default;

void LuTexture::Destroy()
{}

bool LuTexture::ResolveMipLevels(LuPixelFormatType format, int width, int height, int depth,
                                 int &mipLevels)
{
    if (width < 0 || height < 0 || depth < 0 || mipLevels < 0 || mipLevels > LU_MAX_MIP_LEVELS ||
        !LuIsValidPixelFormat(format))
        return false;
    if (mipLevels == 0)
        mipLevels = LuGetFullMipChainLength(width, height, depth);
    return true;
}

int LuGetFullMipChainLength(int width, int height, int depth)
{
    int largest = width;
    if (height > largest)
        largest = height;
    if (depth > largest)
        largest = depth;
    int levels = 0;
    // Size 5 runs through 5, 2 and 1 before reaching 0, giving 3 levels.
    for (unsigned int size = largest > 0 ? static_cast<unsigned int>(largest) : 0; size != 0;
         size >>= 1)
        ++levels;
    return levels;
}
