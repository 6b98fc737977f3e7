// JPEG files through libjpeg with its default (accurate) settings, as common decoders read
// them: grey images as one channel, colour images as RGB, CMYK and YCCK images converted to RGB
// the way Adobe writes them (inverted ink: red = cyan x black / 255). Damaged data that libjpeg
// reads with a warning (junk before a marker, a short Adobe segment, corrupt entropy-coded data)
// are read as libjpeg reads them, and the warning is handed back; data that end early or that
// libjpeg cannot decode are refused rather than filled in.
#pragma once

#include "LuImageRaster.h"

#include <cstddef>
#include <string>

class LuJPGDecoder
{
public:
    // warning receives libjpeg's first warning (with how many more there were), or nothing.
    static bool Decode(const unsigned char *data, size_t size, LuImageRaster &image,
                       std::u16string &error, std::u16string &warning);
};
