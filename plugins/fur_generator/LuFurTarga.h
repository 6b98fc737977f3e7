// The fur generator's Targa files: uncompressed images of 8 (grey), 24 or 32 bits per pixel,
// written with the eight attribute bits and the origin at the lower left, so that row 0 of the
// pixels is the image's bottom row. Problems are reported on standard output.
#pragma once

#include <cstdint>
#include <memory>

// An image to write; the record does not own the pixels. Pixels lie row after row from row 0,
// each row left to right, with 1, 3 or 4 bytes in the order red, green, blue, alpha.
struct LuFurTargaImage
{
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t bitsPerPixel = 0;
    const uint8_t *pixels = nullptr;
};

// The whole file: the 18-byte header (no identification field, no colour map, type 3 for 8 bits
// and 2 otherwise, descriptor 8) and the pixels with red and blue exchanged for 24 and 32 bits.
// False for a depth other than 8, 24 or 32, missing pixels, or when memory runs out.
bool LuFurTargaFile(const LuFurTargaImage &image, std::unique_ptr<uint8_t[]> *bytes, size_t *size);

// Writes the image to path (UTF-8) through a temporary file beside it, so a failed write leaves
// no half file and keeps an older one. False, with the reason on standard output, for a null
// record or path (no message), an unsupported depth, no memory for the copy, a file that cannot
// be opened (or put in place), a header or pixels that cannot be written; whatever was opened or
// allocated is released on every path.
bool WriteTarga(const LuFurTargaImage *image, const char *path);
