/*
 * Allocates the pixel buffer the decoders fill, brings channels of other widths to 8 bits using a
 * shift and bit count worked out from a mask, and formats messages.
 */
#include "LuImageRaster.h"

#include "LuFormat.h"

#include <cstdarg>
#include <new>

bool LuImageRaster::Create(int w, int h)
{
    width = w;
    height = h;
    try {
        pixels.assign(static_cast<size_t>(w) * h * 4, 0);
    } catch (const std::bad_alloc &) {
        pixels.clear();
        return false;
    }
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    return true;
}

unsigned char LuImageWiden(uint32_t value, int bits)
{
    if (bits <= 0)
        return 0;
    if (bits >= 8)
        return static_cast<unsigned char>(value >> (bits - 8));
    // Repeat the bits below themselves until 8 are filled: 5-bit abcde -> abcdeabc.
    uint32_t out = 0;
    int filled = 0;
    while (filled < 8) {
        out = (out << bits) | value;
        filled += bits;
    }
    // The repeats can overshoot 8 bits: 3-bit 5 fills nine, 101101101, and dropping the last gives
    // 182.
    return static_cast<unsigned char>(out >> (filled - 8));
}

LuImageChannel::LuImageChannel(uint32_t m)
    : mask(m)
{
    // A zero mask has no set bit for the next loop to stop at.
    if (!m)
        return;
    while (!((m >> shift) & 1))
        ++shift;
    for (uint32_t rest = m >> shift; rest & 1; rest >>= 1)
        ++bits;
}

bool LuImageChannel::IsUsable() const
{
    // Only the lowest run was counted, so 0xF0F has 4 bits but is not 15 when shifted, and is
    // refused.
    return mask == 0 || (bits <= 16 && (mask >> shift) == (1u << bits) - 1);
}

std::u16string LuImageMessage(const char16_t *format, ...)
{
    char16_t text[512];
    va_list args;
    va_start(args, format);
    const int length = LuFormatV(text, 512, format, args);
    va_end(args);
    return length >= 0 ? std::u16string(text) : std::u16string(u"the image file cannot be read");
}
