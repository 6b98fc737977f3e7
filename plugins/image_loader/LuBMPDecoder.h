// Our own reader of Windows and OS/2 bitmaps (bmp, dib): every header size (12, 16 to 64, 40,
// 52, 56, 108, 124 bytes), 1, 2, 4 and 8-bit palette images (3-byte palette entries in OS/2
// 1.x files), 16 and 32-bit images with or without channel masks (alpha where a mask names
// it), 24-bit images, and 4 and 8-bit run-length coding. Channels narrower than 8 bits are
// widened by repeating their bits. Pixel data start where the file header says, whatever
// palette or masks come before them. Embedded JPEG or PNG data, OS/2 Huffman and 24-bit
// run-length coding, and 64-bit pixels are refused with the reason.
#pragma once

#include "LuImageRaster.h"

#include <cstddef>
#include <string>

class LuBMPDecoder
{
public:
    // The layout a header describes, as far as the loader needs it before decoding.
    struct Layout
    {
        uint32_t headerSize = 0;
        uint32_t dataOffset = 0;
        int width = 0;
        int height = 0; // always positive
        bool topDown = false;
        uint32_t bitCount = 0;
        uint32_t compression = 0; // 0 plain, 1 RLE8, 2 RLE4, 3 masks, 6 masks with alpha
        uint32_t masks[4] = {};   // red, green, blue, alpha (16 and 32-bit pixels)
        uint32_t paletteStart = 0;
        uint32_t paletteEntryBytes = 4;
        uint32_t paletteColours = 0;
        bool alpha = false; // pixels carry alpha (a mask names it, or run-length skips)
    };

    // Reads and checks the headers. False with the reason when they cannot be read.
    static bool ReadLayout(const unsigned char *data, size_t size, Layout &layout,
                           std::u16string &error);
    // Decodes the whole image. False with the reason.
    static bool Decode(const unsigned char *data, size_t size, LuImageRaster &image,
                       std::u16string &error);
};
