// PNG files through libpng, with the conversions common decoders make: palettes, grey below 8
// bits and transparency chunks expanded, 16-bit channels cut to their top 8 bits, gamma and
// colour-space chunks not applied. Grey images without transparency come out as one channel.
#pragma once

#include "LuImageRaster.h"

#include <cstddef>
#include <string>

class LuPNGDecoder
{
public:
    // grey: the caller wants the one grey channel (in blue, green and red alike); the image
    // must then be grey without transparency.
    static bool Decode(const unsigned char *data, size_t size, bool grey, LuImageRaster &image,
                       std::u16string &error);
};
