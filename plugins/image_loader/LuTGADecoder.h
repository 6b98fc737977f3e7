// Our own reader of Truevision Targa files: colour-mapped (8-bit indices into 15, 16, 24 or
// 32-bit colour maps, which may start at any index), true-colour (15, 16, 24 and 32 bits) and
// grey (8 bits, and 16 bits of grey and alpha) images, plain or run-length coded, stored in
// any of the four corner orders. 15 and 16-bit colours are widened by repeating their bits;
// their attribute bit is not read as alpha, as common decoders do not read it; the fourth
// byte of 32-bit colours is alpha.
#pragma once

#include "LuImageRaster.h"

#include <cstddef>
#include <string>

class LuTGADecoder
{
public:
    struct Layout
    {
        unsigned imageType = 0; // 1 to 3, plus 8 when run-length coded
        unsigned mapType = 0;
        unsigned mapFirst = 0;
        unsigned mapLength = 0;
        unsigned mapBits = 0;
        int width = 0;
        int height = 0;
        unsigned bits = 0;
        bool rightToLeft = false;
        bool topDown = false;
        size_t mapStart = 0;  // offset of the colour map
        size_t dataStart = 0; // offset of the pixels
        bool grey = false;    // one channel of grey (8-bit grey images)
        bool alpha = false;   // 32-bit colours and 16-bit grey carry alpha
    };

    // Reads the header; false, with the reason when it looks like a Targa header at all (no
    // reason when it does not: Targa files have no signature).
    static bool ReadLayout(const unsigned char *data, size_t size, Layout &layout,
                           std::u16string &error);
    static bool Decode(const unsigned char *data, size_t size, LuImageRaster &image,
                       std::u16string &error);
};
