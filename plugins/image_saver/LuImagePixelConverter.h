// Pixels of the core's formats as 32-bit colour (blue, green, red, alpha bytes): what the
// writers need for file formats that store only that, and for formats a DDS file does not keep.
#pragma once

#include "LuPixelFormat.h"

#include <vector>

class LuSurface;
class LuVolume;

class LuImagePixelConverter
{
public:
    // The formats that convert: the 8-bit-channel colour, luminance and alpha formats, the
    // 16-bit colour formats and DXT1 to DXT5 (decoded).
    static bool CanConvert(LuPixelFormatType format);
    // One image of width x height in format (rows pitch bytes apart; block rows for DXT) into
    // width x height x 4 bytes. Formats without alpha get 255. False for a format that does not
    // convert.
    static bool ToBGRA(const unsigned char *bytes, int width, int height, long pitch,
                       LuPixelFormatType format, std::vector<unsigned char> &out);
    static bool ToBGRA(const LuSurface &surface, std::vector<unsigned char> &out);
    // One slice of a volume.
    static bool ToBGRA(const LuVolume &volume, int slice, std::vector<unsigned char> &out);
};
