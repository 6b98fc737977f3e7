// Size arithmetic shared by LuSurface and LuVolume (internal to the core library).
#pragma once

#include "LuPixelFormat.h"

// Byte layout of one image of width x height x depth in a format. All products are computed in
// 64 bits and checked against the int sizes the containers report.
struct LuImageLayout
{
    int bytesPerPixel = 0;
    int pitch = 0;      // bytes per row; 0 for DXT formats
    int slicePitch = 0; // bytes per depth slice (for DXT: all blocks of one slice)
    int totalSize = 0;
    int dxtBlockSize = 0;
    int dxtBlockWidth = 0;  // blocks across: ceil(width / 4), at least 1
    int dxtBlockHeight = 0; // blocks down: ceil(height / 4), at least 1
};

// False for negative sizes, formats outside 0 to 47, and layouts whose total size exceeds
// the largest int.
bool LuComputeImageLayout(LuPixelFormatType format, int width, int height, int depth,
                          LuImageLayout *layout);
