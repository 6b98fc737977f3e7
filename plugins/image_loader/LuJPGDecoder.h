// JPEG files through libjpeg with its default (accurate) settings, as common decoders read
// them: grey images as one channel, colour images as RGB, CMYK and YCCK images converted to RGB
// the way Adobe writes them (inverted ink: red = cyan x black / 255). Data that end early or
// cannot be decoded are refused rather than filled in.
#pragma once

#include "LuImageRaster.h"

#include <cstddef>
#include <string>

class LuJPGDecoder
{
public:
    static bool Decode(const unsigned char *data, size_t size, LuImageRaster &image,
                       std::u16string &error);
};
