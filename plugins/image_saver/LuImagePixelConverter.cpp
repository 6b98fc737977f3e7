/*
 * Turns pixels of the accepted formats into tightly packed blue, green, red, alpha bytes. The
 * surface and volume overloads only work out where an image starts and pass it to the raw-bytes
 * overload, which empties the output, checks its input with CanConvert and then either decodes DXT
 * block by block or walks the rows pixel by pixel. The 16-bit formats share the helpers at the
 * top. On false the output is empty.
 */
#include "LuImagePixelConverter.h"

#include "LuDDSSurface.h"
#include "LuSurface.h"
#include "LuVolume.h"

#include <cstring>

namespace {

// n-bit field of a 16-bit value scaled to 8 bits.
unsigned char Expand(unsigned value, int shift, int bits)
{
    // Multiplying before dividing keeps full scale exact: 31 of 5 bits gives 255, while 16 gives
    // 16 * 255 / 31 = 131, rounded down.
    const unsigned max = (1u << bits) - 1;
    return static_cast<unsigned char>(((value >> shift) & max) * 255 / max);
}

// Writes blue, green, red, alpha, taking blue from the lowest field: 0xF800 as R5G6B5 becomes 0,
// 0, 255, 255.
void From16Bit(unsigned v, LuPixelFormatType format, unsigned char *out)
{
    switch (format) {
    case LU_PIXEL_FORMAT_R5G6B5:
        out[0] = Expand(v, 0, 5), out[1] = Expand(v, 5, 6), out[2] = Expand(v, 11, 5);
        out[3] = 255;
        break;
    case LU_PIXEL_FORMAT_X1R5G5B5:
    case LU_PIXEL_FORMAT_A1R5G5B5:
        out[0] = Expand(v, 0, 5), out[1] = Expand(v, 5, 5), out[2] = Expand(v, 10, 5);
        // A single alpha bit expands to 0 or 255; the X format's top bit is ignored.
        out[3] = format == LU_PIXEL_FORMAT_A1R5G5B5 ? Expand(v, 15, 1) : 255;
        break;
    default: // A4R4G4B4, X4R4G4B4
        out[0] = Expand(v, 0, 4), out[1] = Expand(v, 4, 4), out[2] = Expand(v, 8, 4);
        out[3] = format == LU_PIXEL_FORMAT_A4R4G4B4 ? Expand(v, 12, 4) : 255;
        break;
    }
}

} // namespace

// Must agree with the switch in ToBGRA: a format accepted here without a case there falls into its
// default and is read as 16-bit colour.
bool LuImagePixelConverter::CanConvert(LuPixelFormatType format)
{
    switch (format) {
    case LU_PIXEL_FORMAT_R8G8B8:
    case LU_PIXEL_FORMAT_A8R8G8B8:
    case LU_PIXEL_FORMAT_X8R8G8B8:
    case LU_PIXEL_FORMAT_A8B8G8R8:
    case LU_PIXEL_FORMAT_X8B8G8R8:
    case LU_PIXEL_FORMAT_L8:
    case LU_PIXEL_FORMAT_A8L8:
    case LU_PIXEL_FORMAT_A8:
    case LU_PIXEL_FORMAT_R5G6B5:
    case LU_PIXEL_FORMAT_X1R5G5B5:
    case LU_PIXEL_FORMAT_A1R5G5B5:
    case LU_PIXEL_FORMAT_A4R4G4B4:
    case LU_PIXEL_FORMAT_X4R4G4B4:
        return true;
    default:
        return LuIsDXTPixelFormat(format);
    }
}

bool LuImagePixelConverter::ToBGRA(const unsigned char *bytes, int width, int height, long pitch,
                                   LuPixelFormatType format, std::vector<unsigned char> &out)
{
    out.clear();
    if (!bytes || width <= 0 || height <= 0 || !CanConvert(format))
        return false;
    out.assign(static_cast<size_t>(width) * height * 4, 0);
    if (LuIsDXTPixelFormat(format)) {
        // Needs both enumerations to list DXT1 to DXT5 in the same order.
        const int ddsFormat = LU_DDS_PF_DXT1 + (format - LU_PIXEL_FORMAT_DXT1);
        const int blockSize = LuGetDXTBlockSize(format);
        const int blocksPerRow = (width + 3) / 4;
        for (int by = 0; by < (height + 3) / 4; ++by) {
            for (int bx = 0; bx < blocksPerRow; ++bx) {
                unsigned char texels[64];
                LuDDSSurface::DecodeDXTBlock(
                    ddsFormat, bytes + (static_cast<long>(by) * blocksPerRow + bx) * blockSize,
                    texels);
                // Texel k sits at column k % 4, row k / 4 of its block. Edge blocks reach past the
                // image: at width 13 the fourth block covers x 12 to 15, and only 12 is kept.
                for (int k = 0; k < 16; ++k) {
                    const int x = bx * 4 + k % 4, y = by * 4 + k / 4;
                    if (x < width && y < height)
                        std::memcpy(&out[(static_cast<size_t>(y) * width + x) * 4], texels + 4 * k,
                                    4);
                }
            }
        }
        return true;
    }
    for (int y = 0; y < height; ++y) {
        // Source rows may carry padding, so they advance by pitch; output rows have none.
        const unsigned char *row = bytes + y * pitch;
        unsigned char *o = &out[static_cast<size_t>(y) * width * 4];
        for (int x = 0; x < width; ++x, o += 4) {
            switch (format) {
            case LU_PIXEL_FORMAT_A8R8G8B8:
                std::memcpy(o, row + 4 * x, 4);
                break;
            case LU_PIXEL_FORMAT_X8R8G8B8:
                std::memcpy(o, row + 4 * x, 3), o[3] = 255;
                break;
            case LU_PIXEL_FORMAT_R8G8B8:
                std::memcpy(o, row + 3 * x, 3), o[3] = 255;
                break;
            case LU_PIXEL_FORMAT_A8B8G8R8:
            case LU_PIXEL_FORMAT_X8B8G8R8: {
                // Red comes first in memory here, so red and blue change places.
                const unsigned char *p = row + 4 * x;
                o[0] = p[2], o[1] = p[1], o[2] = p[0];
                o[3] = format == LU_PIXEL_FORMAT_A8B8G8R8 ? p[3] : 255;
                break;
            }
            case LU_PIXEL_FORMAT_L8:
                o[0] = o[1] = o[2] = row[x], o[3] = 255;
                break;
            case LU_PIXEL_FORMAT_A8L8:
                o[0] = o[1] = o[2] = row[2 * x], o[3] = row[2 * x + 1];
                break;
            case LU_PIXEL_FORMAT_A8:
                o[0] = o[1] = o[2] = 0, o[3] = row[x];
                break;
            default:
                // The low byte comes first, whatever the host's byte order.
                From16Bit(row[2 * x] | row[2 * x + 1] << 8, format, o);
                break;
            }
        }
    }
    return true;
}

bool LuImagePixelConverter::ToBGRA(const LuSurface &surface, std::vector<unsigned char> &out)
{
    return ToBGRA(surface.GetBuffer(), surface.GetWidth(), surface.GetHeight(), surface.GetPitch(),
                  surface.GetPixelFormat(), out);
}

bool LuImagePixelConverter::ToBGRA(const LuVolume &volume, int slice,
                                   std::vector<unsigned char> &out)
{
    // Also guards the division below: with a depth of 0 every slice number is out of range.
    if (slice < 0 || slice >= volume.GetDepth()) {
        out.clear();
        return false;
    }
    const long sliceBytes = volume.GetTotalSize() / volume.GetDepth();
    return ToBGRA(volume.GetBuffer() + sliceBytes * slice, volume.GetWidth(), volume.GetHeight(),
                  volume.GetPitch(), volume.GetPixelFormat(), out);
}
