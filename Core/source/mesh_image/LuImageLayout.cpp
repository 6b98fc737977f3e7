/*
 * Turns a format and three dimensions into byte sizes, by whole 4 x 4 blocks for DXT formats and
 * by pixels for the others. Fields are filled in only after every check has passed, so a refused
 * layout stays all zero.
 */
#include "LuImageLayout.h"

#include <climits>
#include <cstdint>

bool LuComputeImageLayout(LuPixelFormatType format, int width, int height, int depth,
                          LuImageLayout *layout)
{
    *layout = LuImageLayout();
    if (!LuIsValidPixelFormat(format) || width < 0 || height < 0 || depth < 0)
        return false;

    const int64_t limit = INT_MAX;
    if (LuIsDXTPixelFormat(format)) {
        // A level smaller than a block, or not a multiple of 4, still needs whole blocks for its
        // edge pixels; a file's level of such a size then fits the buffer exactly.
        const int64_t blockSize = LuGetDXTBlockSize(format);
        // Adding 3 before dividing rounds up: a width of 5 gives 8 / 4 = 2 blocks. Width 0 gives
        // 0, which is raised to 1 below.
        int64_t blocksAcross = (static_cast<int64_t>(width) + 3) / 4;
        int64_t blocksDown = (static_cast<int64_t>(height) + 3) / 4;
        if (blocksAcross < 1)
            blocksAcross = 1;
        if (blocksDown < 1)
            blocksDown = 1;
        const int64_t slice = blocksAcross * blocksDown * blockSize;
        // Depth 0 passes with a total size of 0 while the slice size is still reported.
        if (slice > limit || (depth > 0 && slice * depth > limit))
            return false;
        layout->dxtBlockSize = static_cast<int>(blockSize);
        layout->dxtBlockWidth = static_cast<int>(blocksAcross);
        layout->dxtBlockHeight = static_cast<int>(blocksDown);
        layout->slicePitch = static_cast<int>(slice);
        layout->totalSize = static_cast<int>(slice * depth);
        return true;
    }

    const int64_t bytesPerPixel = LuGetPixelFormatBytesPerPixel(format);
    // Each product is checked before it is multiplied again, so both factors stay within the int
    // range and the 64-bit result cannot overflow.
    const int64_t pitch = bytesPerPixel * width;
    if (pitch > limit)
        return false;
    const int64_t slice = pitch * height;
    if (slice > limit)
        return false;
    const int64_t total = slice * depth;
    if (total > limit)
        return false;
    layout->bytesPerPixel = static_cast<int>(bytesPerPixel);
    layout->pitch = static_cast<int>(pitch);
    layout->slicePitch = static_cast<int>(slice);
    layout->totalSize = static_cast<int>(total);
    return true;
}
