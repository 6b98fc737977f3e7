/*
 * Turns a Targa file held in memory into blue, green, red and alpha bytes, rows top first.
 * ReadLayout checks the header and works out where the colour map and the pixels start; Decode
 * relies on those checks when it computes offsets. Plain and run-length data then share two steps:
 * convert turns one stored pixel into four bytes, and place finds where it belongs in the image.
 * Data lengths are checked before the bytes are read, and a failure part-way leaves the image
 * partly filled, so it is only usable when Decode returns true.
 */
#include "LuTGADecoder.h"

#include <cstring>

namespace {

// Targa numbers are stored low byte first; building them from bytes works at any alignment and on
// any byte order.
uint32_t Le16(const unsigned char *p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}

// Returns false so that a caller can set the reason and leave in one statement.
bool Fail(std::u16string &error, const std::u16string &reason)
{
    error = reason;
    return false;
}

// One stored colour of `bytes` bytes (2: 5-5-5 with an attribute bit, 3: blue, green, red,
// 4: and alpha) into blue, green, red, alpha.
void ReadColour(const unsigned char *p, unsigned bytes, unsigned char *out)
{
    // Covers 15 and 16-bit colours alike, as both round up to 2 bytes. A 5-bit 16 (10000) widens
    // to 10000100, which is 132.
    if (bytes == 2) {
        const uint32_t v = Le16(p);
        out[0] = LuImageWiden(v & 31, 5);
        out[1] = LuImageWiden((v >> 5) & 31, 5);
        out[2] = LuImageWiden((v >> 10) & 31, 5);
        out[3] = 255;
        return;
    }
    out[0] = p[0], out[1] = p[1], out[2] = p[2];
    out[3] = bytes == 4 ? p[3] : 255;
}

} // namespace

// Fails in two ways: with error left empty when the header does not look like Targa, and with a
// reason once it does. Callers tell the two apart by error, so it is cleared first.
bool LuTGADecoder::ReadLayout(const unsigned char *data, size_t size, Layout &layout,
                              std::u16string &error)
{
    layout = Layout();
    error.clear();
    if (size < 18)
        return false;
    layout.mapType = data[1];
    layout.imageType = data[2];
    layout.mapFirst = Le16(data + 3);
    layout.mapLength = Le16(data + 5);
    layout.mapBits = data[7];
    layout.width = static_cast<int>(Le16(data + 12));
    layout.height = static_cast<int>(Le16(data + 14));
    layout.bits = data[16];
    const unsigned descriptor = data[17];
    layout.rightToLeft = (descriptor & 0x10) != 0;
    layout.topDown = (descriptor & 0x20) != 0;
    // Drops the run-length bit, so types 2 and 10 both give base 2.
    const unsigned base = layout.imageType & ~8u;
    // Without a signature, the header as a whole must make sense before anything is said.
    if (layout.mapType > 1 || base < 1 || base > 3 || (layout.imageType & ~11u) != 0 ||
        (descriptor & 0xC0) != 0)
        return false;
    const bool mapBitsKnown = layout.mapBits == 15 || layout.mapBits == 16 ||
                              layout.mapBits == 24 || layout.mapBits == 32;
    if (layout.mapType == 1 && !mapBitsKnown)
        return false;
    if (base == 1 && layout.bits != 8)
        return false;
    if (base == 2 && layout.bits != 15 && layout.bits != 16 && layout.bits != 24 &&
        layout.bits != 32)
        return false;
    if (base == 3 && layout.bits != 8 && layout.bits != 16)
        return false;
    if (layout.width == 0 || layout.height == 0)
        return false;
    // From here on the header has passed as Targa, so failures give a reason.
    if (base == 1 && layout.mapType != 1)
        return Fail(error, u"the Targa image is colour-mapped but holds no colour map");
    // The first header byte is the length of a field between the header and the colour map, which
    // is skipped.
    layout.mapStart = 18 + static_cast<size_t>(data[0]);
    // A map is stepped over even when the image does not use it. With no field before it, 256
    // entries of 24 bits take 768 bytes, so the pixels start at 18 + 768 = 786.
    layout.dataStart =
        layout.mapStart + (layout.mapType == 1
                               ? static_cast<size_t>(layout.mapLength) * ((layout.mapBits + 7) / 8)
                               : 0);
    // Keeps map reads inside the file and ensures that size - pos in Decode starts without
    // wrapping.
    if (layout.dataStart > size)
        return Fail(error, u"the Targa file ends inside its colour map");
    if (base == 1 && layout.mapLength == 0)
        return Fail(error, u"the Targa image is colour-mapped but holds no colour map");
    layout.grey = base == 3 && layout.bits == 8;
    layout.alpha = (base == 2 && layout.bits == 32) || (base == 1 && layout.mapBits == 32) ||
                   (base == 3 && layout.bits == 16);
    return true;
}

bool LuTGADecoder::Decode(const unsigned char *data, size_t size, LuImageRaster &image,
                          std::u16string &error)
{
    Layout layout;
    // An empty error means the header was not recognised, and only then is the general reason
    // filled in.
    if (!ReadLayout(data, size, layout, error))
        return error.empty() ? Fail(error, u"the file is not a Targa image") : false;
    if (!image.Create(layout.width, layout.height))
        return Fail(error,
                    LuImageMessage(u"no memory for a %d x %d image", layout.width, layout.height));
    const unsigned base = layout.imageType & ~8u;
    const bool runLength = (layout.imageType & 8) != 0;
    const unsigned pixelBytes = (layout.bits + 7) / 8;
    const unsigned mapBytes = (layout.mapBits + 7) / 8;
    // Sides reach 65535, so the product can exceed 32 bits.
    const long long pixels = static_cast<long long>(layout.width) * layout.height;

    // Stored pixel i (in file order) goes to its place by the image's corner order.
    auto place = [&](long long i) {
        // In a 4 x 3 image stored right to left and bottom up, pixel 1 starts as (1, 0) and ends
        // at (2, 2).
        int x = static_cast<int>(i % layout.width);
        int y = static_cast<int>(i / layout.width);
        if (layout.rightToLeft)
            x = layout.width - 1 - x;
        if (!layout.topDown)
            y = layout.height - 1 - y;
        return image.Pixel(x, y);
    };
    auto convert = [&](const unsigned char *p, unsigned char *out) -> bool {
        if (base == 1) {
            const unsigned index = p[0];
            // The first test must come before the unsigned subtraction, which would wrap for a
            // smaller index. A map of 4 entries starting at 16 accepts 16 to 19.
            if (index < layout.mapFirst || index - layout.mapFirst >= layout.mapLength)
                return Fail(error, LuImageMessage(u"a pixel refers to colour %u, outside the "
                                                  u"colour map's entries %u to %u",
                                                  index, layout.mapFirst,
                                                  layout.mapFirst + layout.mapLength - 1));
            ReadColour(data + layout.mapStart +
                           static_cast<size_t>(index - layout.mapFirst) * mapBytes,
                       mapBytes, out);
        } else if (base == 3) {
            out[0] = out[1] = out[2] = p[0];
            out[3] = layout.bits == 16 ? p[1] : 255;
        } else {
            ReadColour(p, pixelBytes, out);
        }
        return true;
    };

    size_t pos = layout.dataStart;
    const char16_t *cutShort = u"the Targa image is cut short: its data end after %lld of %lld "
                               u"pixels";
    if (!runLength) {
        // One check up front covers the whole image, so the loop needs none of its own; bytes left
        // after the last pixel are ignored.
        if (static_cast<unsigned long long>(size - pos) <
            static_cast<unsigned long long>(pixels) * pixelBytes)
            return Fail(error,
                        LuImageMessage(cutShort, static_cast<long long>((size - pos) / pixelBytes),
                                       pixels));
        for (long long i = 0; i < pixels; ++i, pos += pixelBytes)
            if (!convert(data + pos, place(i)))
                return false;
        return true;
    }
    // Packets: a header byte, then one pixel repeated (a run) or up to 128 pixels (raw). A
    // packet may run on into the next row; pixels past the last one are ignored.
    long long i = 0;
    while (i < pixels) {
        if (pos >= size)
            return Fail(error, LuImageMessage(cutShort, i, pixels));
        const unsigned header = data[pos++];
        // The low 7 bits hold the count less one: 0x83 is a run of 4 pixels and 0x03 is 4 raw
        // pixels.
        const long long count = (header & 0x7F) + 1;
        const bool run = (header & 0x80) != 0;
        const size_t bytes = run ? pixelBytes : static_cast<size_t>(count) * pixelBytes;
        // A packet must be complete even if the image needs only part of it.
        if (size - pos < bytes)
            return Fail(error, LuImageMessage(cutShort, i, pixels));
        unsigned char colour[4];
        // A run's colour is converted once and then copied to each of its pixels.
        if (run && !convert(data + pos, colour))
            return false;
        for (long long k = 0; k < count && i < pixels; ++k, ++i) {
            unsigned char *out = place(i);
            if (run)
                std::memcpy(out, colour, 4);
            else if (!convert(data + pos + k * pixelBytes, out))
                return false;
        }
        // Moves past the whole packet; pos stays within size because of the length check above.
        pos += bytes;
    }
    return true;
}
