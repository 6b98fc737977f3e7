/*
 * Turns the rows of a locked back buffer into an RGB32 image, one pixel at a time.
 * LuPreviewSnapshotImage takes the pixel size from the format, rejects input it cannot read, then
 * has Pixel decode each pixel. A new format needs a case in both switches: the size decides
 * whether it is read at all, Pixel how its bits become colour.
 */
#include "LuPreviewDx9Snapshot.h"

#include <cstring>

namespace {

// Direct3D format numbers of the back buffers.
const int kA8R8G8B8 = 21;
const int kX8R8G8B8 = 22;
const int kR5G6B5 = 23;
const int kX1R5G5B5 = 24;
const int kA1R5G5B5 = 25;
const int kA2R10G10B10 = 35;

// A channel of bits bits at shift, scaled to 0 to 255 with rounding (the largest value becomes
// 255, as a display shows it).
uint32_t Channel(uint32_t value, int shift, int bits)
{
    const uint32_t max = (1u << bits) - 1u;
    const uint32_t c = (value >> shift) & max;
    // Adding half of max rounds to the nearest value: a 5-bit 16 gives (4080 + 15) / 31 = 132, and
    // 31 gives 255.
    return (c * 255u + max / 2u) / max;
}

QRgb Pixel(int format, const uint8_t *at)
{
    uint32_t value = 0;
    switch (format) {
    case kA8R8G8B8:
    case kX8R8G8B8:
        // memcpy reads the pixel without requiring an aligned address.
        std::memcpy(&value, at, 4);
        return qRgb(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
    case kR5G6B5: {
        uint16_t v = 0;
        std::memcpy(&v, at, 2);
        return qRgb(int(Channel(v, 11, 5)), int(Channel(v, 5, 6)), int(Channel(v, 0, 5)));
    }
    case kX1R5G5B5:
    case kA1R5G5B5: {
        uint16_t v = 0;
        std::memcpy(&v, at, 2);
        // Bit 15, unused or alpha, is dropped; qRgb makes the pixel opaque.
        return qRgb(int(Channel(v, 10, 5)), int(Channel(v, 5, 5)), int(Channel(v, 0, 5)));
    }
    case kA2R10G10B10:
        std::memcpy(&value, at, 4);
        return qRgb(int(Channel(value, 20, 10)), int(Channel(value, 10, 10)),
                    int(Channel(value, 0, 10)));
    default:
        return 0;
    }
}

} // namespace

int LuPreviewSnapshotPixelSize(int format)
{
    switch (format) {
    case kA8R8G8B8:
    case kX8R8G8B8:
    case kA2R10G10B10:
        return 4;
    case kR5G6B5:
    case kX1R5G5B5:
    case kA1R5G5B5:
        return 2;
    default:
        return 0;
    }
}

QImage LuPreviewSnapshotImage(int format, const void *bits, int pitch, int width, int height)
{
    const int size = LuPreviewSnapshotPixelSize(format);
    if (size == 0 || !bits || width <= 0 || height <= 0 || pitch < width * size)
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    for (int y = 0; y < height; ++y) {
        // Rows advance by pitch, since a row may end in padding; the size_t product avoids int
        // overflow.
        const uint8_t *row = static_cast<const uint8_t *>(bits) + size_t(y) * size_t(pitch);
        QRgb *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = Pixel(format, row + size_t(x) * size_t(size));
    }
    return image;
}
