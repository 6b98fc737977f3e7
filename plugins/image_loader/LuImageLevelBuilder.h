// What the texture loader does between decoding a file and creating the device texture: scaling
// the image to power-of-two sides when the user asked for it, and completing the mip chain. Plain
// CPU work on the core's containers, no device involved.
#pragma once

#include "LuPixelFormat.h"

class LuTexture;

class LuImageLevelBuilder
{
public:
    // Formats in which every byte is one 8-bit channel: the ones the filters can average.
    static bool CanFilter(LuPixelFormatType format);
    static bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }
    // The smallest power of two that is at least n (1 for n <= 1).
    static int NextPowerOfTwo(int n);

    // Re-creates target (of source's class) from source. Sides are kept, or rounded up to the
    // next power of two when powerOfTwo is set (the image is scaled, not bordered); levels are
    // the full chain of the result's size, or 1. While the size is kept the levels the source
    // holds are copied as they are; every other level is filtered from the one above it (a
    // 2 x 2 (x 2) box; scaling is linear). Block-compressed and other formats that cannot be
    // filtered keep their size and at most the levels the source holds. False when the classes
    // differ or memory runs out.
    static bool Build(const LuTexture &source, LuTexture &target, bool powerOfTwo, bool fullChain);
};
