// What the decoders of bmp, tga, png and jpg files hand back: one image of 8-bit blue, green,
// red and alpha bytes per pixel, rows top first, and the helpers they share for channels of
// other widths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct LuImageRaster
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels; // width x height x 4 bytes: blue, green, red, alpha

    // Sizes the image (every pixel opaque black); false when memory runs out.
    bool Create(int w, int h);
    unsigned char *Pixel(int x, int y)
    {
        return pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
    }
};

// An n-bit channel value (n = 1 to 16) as 8 bits. Narrower channels repeat their bits
// downwards, so the largest value reads 255 (5-bit 31 is 255, not 248) as common decoders
// read it; wider ones keep their top 8 bits.
unsigned char LuImageWiden(uint32_t value, int bits);

// One channel of a packed pixel, described by its mask.
struct LuImageChannel
{
    uint32_t mask = 0;
    int shift = 0; // of the mask's lowest bit
    int bits = 0;  // set bits of the mask (0: the channel is absent)

    explicit LuImageChannel(uint32_t m = 0);
    // The channel of a packed value widened to 8 bits; absent reads `absent`.
    unsigned char Read(uint32_t packed, unsigned char absent = 0) const
    {
        return bits ? LuImageWiden((packed & mask) >> shift, bits) : absent;
    }
    // True when the mask's bits are one unbroken run of at most 16 bits (or none).
    bool IsUsable() const;
};

// printf-style UTF-16 message (the core's formatter: %s takes UTF-16 text, %hs 8-bit text).
std::u16string LuImageMessage(const char16_t *format, ...);
