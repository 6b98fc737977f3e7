/*
 * Holds the texture base's empty defaults and the level count of a full mip chain.
 */
#include "LuTexture.h"

LuTexture::~LuTexture() = default;

void LuTexture::Destroy()
{}

int LuGetFullMipChainLength(int width, int height, int depth)
{
    int largest = width;
    if (height > largest)
        largest = height;
    if (depth > largest)
        largest = depth;
    // Counts the halvings until nothing is left: 256 x 64 x 1 gives 9 levels, and sizes of zero or
    // less give 0.
    int levels = 0;
    for (unsigned int size = largest > 0 ? static_cast<unsigned int>(largest) : 0; size != 0;
         size >>= 1)
        ++levels;
    return levels;
}
