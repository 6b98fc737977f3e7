// The header of each file kind, and the checks of its image data against the file's length.
#include "LuBMPDecoder.h"
#include "LuDDSImageDecoder.h"
#include "LuImageFileReader.h"
#include "LuTGADecoder.h"
#include "LuTexture.h"

#include <cstring>
#include <string>
#include <zlib.h>

namespace {

uint32_t Le16(const unsigned char *p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}
uint32_t Be16(const unsigned char *p)
{
    return static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]);
}
uint32_t Be32(const unsigned char *p)
{
    return Be16(p) << 16 | Be16(p + 2);
}

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Deflate cannot shrink data by more than about 1032 to 1; a stream smaller than the image it
// claims divided by that is cut short or lies about the size.
const long long kDeflateMaxRatio = 1032;
// A JPEG scan spends at least a few bits on every 8 x 8 block of every component; more than
// this many pixels per byte of scan data is no real file.
const long long kJpegMaxPixelsPerByte = 1024;
// The same bound for run-length coded bitmaps, whose runs and skips could otherwise claim any
// size in a handful of bytes.
const long long kRunLengthMaxPixelsPerByte = 1024;

// The CRC-32 every PNG chunk ends with (over its type and data).
uint32_t PngCrc(const unsigned char *bytes, size_t count)
{
    return static_cast<uint32_t>(crc32_z(crc32(0L, Z_NULL, 0), bytes, count));
}

} // namespace

bool LuImageFileReader::CheckSides(long long width, long long height, long long depth)
{
    if (width <= 0 || height <= 0 || depth <= 0) {
        Fail(u"the image has no pixels (%lld x %lld)", width, height);
        return false;
    }
    if (width > kMaxSide || height > kMaxSide || depth > kMaxSide ||
        width * height * depth > kMaxPixels) {
        Fail(u"the image is too large (%lld x %lld x %lld; at most %d on a side and %lld "
             u"pixels)",
             width, height, depth, kMaxSide, kMaxPixels);
        return false;
    }
    return true;
}

bool LuImageFileReader::Describe(const unsigned char *data, size_t size, LuImageFileInfo &info)
{
    info = LuImageFileInfo();
    m_describedPart = false;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return DescribeBMP(data, size, info);
    // A JPEG file starts with its start-of-image marker; what follows may be junk before the
    // next marker, which libjpeg passes over. (No Targa header starts so: 0xD8 is no colour-map
    // type.)
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8)
        return DescribeJPG(data, size, info);
    if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0)
        return DescribePNG(data, size, info);
    if (size >= 3 && std::memcmp(data, "DDS", 3) == 0)
        return DescribeDDS(data, size, info);
    // Targa has no signature: its header must make sense as a whole. A header that does but
    // states an impossible size keeps that message.
    m_error.clear();
    if (DescribeTGA(data, size, info))
        return true;
    info = LuImageFileInfo();
    if (m_error.empty())
        Fail(u"the file is not a bmp, dib, jpg, png, tga or dds image");
    return false;
}

// --- BMP ---------------------------------------------------------------------------------

bool LuImageFileReader::DescribeBMP(const unsigned char *data, size_t size, LuImageFileInfo &info)
{
    LuBMPDecoder::Layout layout;
    if (!LuBMPDecoder::ReadLayout(data, size, layout, m_error) ||
        !CheckSides(layout.width, layout.height, 1))
        return false;
    info.fileFormat = LU_IMAGE_FILE_BMP;
    info.width = layout.width;
    info.height = layout.height;
    info.pixelFormat = layout.alpha ? LU_PIXEL_FORMAT_A8R8G8B8 : LU_PIXEL_FORMAT_X8R8G8B8;
    return true;
}

// Walks a run-length coded bitmap (RLE8 or RLE4) to its end-of-bitmap code.
static bool WalkBitmapRLE(const unsigned char *data, size_t size, size_t pos, bool fourBit)
{
    while (pos + 2 <= size) {
        const unsigned count = data[pos], code = data[pos + 1];
        pos += 2;
        if (count != 0)
            continue; // a run: one value repeated
        if (code == 1)
            return true; // end of bitmap
        if (code == 0)
            continue; // end of line
        if (code == 2) {
            pos += 2; // delta
            continue;
        }
        // An absolute run of `code` pixels, padded to a 16-bit boundary.
        size_t bytes = fourBit ? (code + 1) / 2 : code;
        pos += (bytes + 1) & ~static_cast<size_t>(1);
    }
    return false;
}

bool LuImageFileReader::CheckBMPData(const unsigned char *data, size_t size,
                                     const LuImageFileInfo &info)
{
    LuBMPDecoder::Layout layout;
    if (!LuBMPDecoder::ReadLayout(data, size, layout, m_error))
        return false;
    const size_t available = size - layout.dataOffset;
    if (layout.compression == 1 || layout.compression == 2) {
        // Runs and skips could claim any size in a few bytes; real images spend far more.
        if (static_cast<long long>(info.width) * info.height >
            static_cast<long long>(available) * kRunLengthMaxPixelsPerByte) {
            Fail(u"the bitmap's run-length data (%lld bytes) are far too short for %d x %d pixels",
                 static_cast<long long>(available), info.width, info.height);
            return false;
        }
        if (!WalkBitmapRLE(data, size, layout.dataOffset, layout.compression == 2)) {
            Fail(u"the bitmap's run-length data end before the end-of-bitmap code");
            return false;
        }
        return true;
    }
    // The stated image size is not looked at: writers get it wrong, the rows are what counts
    // (the last one may lack its padding).
    const long long rowBytes = (static_cast<long long>(info.width) * layout.bitCount + 31) / 32 * 4;
    const long long needed = rowBytes * (info.height - 1) +
                             (static_cast<long long>(info.width) * layout.bitCount + 7) / 8;
    if (static_cast<long long>(available) < needed) {
        Fail(u"the bitmap is cut short: %d rows need %lld bytes, the file holds %lld", info.height,
             needed, static_cast<long long>(available));
        return false;
    }
    return true;
}

// --- JPEG --------------------------------------------------------------------------------

// The next marker from pos on, as libjpeg finds it: bytes that are no marker (junk a writer
// left between segments, stuffed 0xFF 0x00 pairs) are passed over, as are 0xFF fill bytes.
// Returns the index of the marker's code (the byte after its 0xFF), or size when none follows.
static size_t NextJpegMarker(const unsigned char *data, size_t size, size_t pos)
{
    for (;;) {
        while (pos < size && data[pos] != 0xFF)
            ++pos;
        while (pos < size && data[pos] == 0xFF)
            ++pos;
        if (pos >= size)
            return size;
        if (data[pos] != 0x00)
            return pos;
        ++pos;
    }
}

bool LuImageFileReader::DescribeJPG(const unsigned char *data, size_t size, LuImageFileInfo &info)
{
    size_t pos = 2;
    for (;;) {
        pos = NextJpegMarker(data, size, pos);
        if (pos >= size)
            break;
        const unsigned marker = data[pos++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue; // markers without a segment
        if (pos + 2 > size)
            break;
        const size_t length = Be16(data + pos);
        if (length < 2 || pos + length > size)
            break;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 8)
                break;
            const long long height = Be16(data + pos + 3);
            const long long width = Be16(data + pos + 5);
            const unsigned components = data[pos + 7];
            if (components != 1 && components != 3 && components != 4) {
                Fail(u"the JPEG image has %u colour components, which is not read", components);
                return false;
            }
            if (!CheckSides(width, height, 1))
                return false;
            info.fileFormat = LU_IMAGE_FILE_JPG;
            info.width = static_cast<int>(width);
            info.height = static_cast<int>(height);
            info.pixelFormat = components == 1 ? LU_PIXEL_FORMAT_L8 : LU_PIXEL_FORMAT_X8R8G8B8;
            return true;
        }
        if (marker == 0xDA || marker == 0xD9)
            break; // image data before any frame header
        pos += length;
    }
    Fail(u"the JPEG file ends or breaks off before its frame header");
    return false;
}

bool LuImageFileReader::CheckJPGData(const unsigned char *data, size_t size,
                                     const LuImageFileInfo &info)
{
    // Segments up to the first scan, then scan data (where 0xFF is always followed by 0x00 or
    // a restart or scan marker) up to the end-of-image marker.
    size_t pos = 2, scanBytes = 0;
    bool inScan = false;
    while (pos < size) {
        if (inScan) {
            if (data[pos] != 0xFF || pos + 1 >= size) {
                ++pos;
                ++scanBytes;
                continue;
            }
            const unsigned next = data[pos + 1];
            if (next == 0xD9) {
                if (static_cast<long long>(info.width) * info.height >
                    static_cast<long long>(scanBytes + 1) * kJpegMaxPixelsPerByte) {
                    Fail(u"the JPEG scan data (%llu bytes) are far too short for %d x %d pixels",
                         static_cast<unsigned long long>(scanBytes), info.width, info.height);
                    return false;
                }
                return true;
            }
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7) || next == 0xFF) {
                pos += next == 0xFF ? 1 : 2;
                scanBytes += 2;
                continue;
            }
            inScan = false; // another segment (tables, a further progressive scan)
            continue;
        }
        pos = NextJpegMarker(data, size, pos);
        if (pos >= size)
            break;
        const unsigned marker = data[pos++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;
        if (marker == 0xD9)
            break;
        if (pos + 2 > size)
            break;
        const size_t length = Be16(data + pos);
        if (length < 2 || pos + length > size)
            break;
        pos += length;
        if (marker == 0xDA)
            inScan = true;
    }
    Fail(u"the JPEG file is cut short: its image data do not end with an end-of-image marker");
    return false;
}

// --- PNG ---------------------------------------------------------------------------------

bool LuImageFileReader::DescribePNG(const unsigned char *data, size_t size, LuImageFileInfo &info)
{
    if (size < 33 || Be32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        Fail(u"the PNG file does not start with its image header");
        return false;
    }
    const long long width = Be32(data + 16);
    const long long height = Be32(data + 20);
    const unsigned depth = data[24], colour = data[25];
    const bool valid =
        (colour == 0 && (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)) ||
        (colour == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8)) ||
        ((colour == 2 || colour == 4 || colour == 6) && (depth == 8 || depth == 16));
    if (!valid || data[26] != 0 || data[27] != 0 || data[28] > 1) {
        Fail(u"the PNG header is invalid (colour type %u, bit depth %u)", colour, depth);
        return false;
    }
    if (!CheckSides(width, height, 1))
        return false;
    // A palette image has alpha when a transparency chunk precedes the image data.
    bool transparency = false, imageData = false;
    for (size_t pos = 8; pos + 12 <= size;) {
        if (std::memcmp(data + pos + 4, "IDAT", 4) == 0) {
            imageData = true;
            break;
        }
        const size_t length = Be32(data + pos);
        if (length > size - pos - 12)
            break;
        if (std::memcmp(data + pos + 4, "tRNS", 4) == 0)
            transparency = true;
        pos += 12 + length;
    }
    // Chunks that run past the bytes given may hide a transparency chunk.
    m_describedPart = !imageData;
    info.fileFormat = LU_IMAGE_FILE_PNG;
    info.width = static_cast<int>(width);
    info.height = static_cast<int>(height);
    if (colour == 0 && !transparency)
        info.pixelFormat = LU_PIXEL_FORMAT_L8;
    else if (colour == 4 || colour == 6 || transparency)
        info.pixelFormat = LU_PIXEL_FORMAT_A8R8G8B8;
    else
        info.pixelFormat = LU_PIXEL_FORMAT_X8R8G8B8;
    return true;
}

bool LuImageFileReader::CheckPNGData(const unsigned char *data, size_t size,
                                     const LuImageFileInfo &info)
{
    const unsigned depth = data[24], colour = data[25];
    const unsigned channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
    const long long rowBytes = (static_cast<long long>(info.width) * channels * depth + 7) / 8 + 1;
    const long long rawBytes = rowBytes * info.height;
    long long compressed = 0;
    for (size_t pos = 8; pos + 12 <= size;) {
        const size_t length = Be32(data + pos);
        if (length > size - pos - 12)
            break;
        // A damaged chunk is refused here rather than handed to the decoder.
        if (PngCrc(data + pos + 4, length + 4) != Be32(data + pos + 8 + length)) {
            std::string type(reinterpret_cast<const char *>(data + pos + 4), 4);
            for (char &c : type)
                c = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? c : '?';
            Fail(u"the PNG file is damaged: chunk '%hs' fails its checksum", type.c_str());
            return false;
        }
        if (std::memcmp(data + pos + 4, "IDAT", 4) == 0)
            compressed += static_cast<long long>(length);
        if (std::memcmp(data + pos + 4, "IEND", 4) == 0) {
            if (compressed * kDeflateMaxRatio < rawBytes) {
                Fail(u"the PNG image data (%lld bytes) cannot hold %d x %d pixels", compressed,
                     info.width, info.height);
                return false;
            }
            return true;
        }
        pos += 12 + length;
    }
    Fail(u"the PNG file is cut short: a chunk runs past the end or the end chunk is missing");
    return false;
}

// --- TGA ---------------------------------------------------------------------------------

bool LuImageFileReader::DescribeTGA(const unsigned char *data, size_t size, LuImageFileInfo &info)
{
    LuTGADecoder::Layout layout;
    if (!LuTGADecoder::ReadLayout(data, size, layout, m_error) ||
        !CheckSides(layout.width, layout.height, 1))
        return false;
    info.fileFormat = LU_IMAGE_FILE_TGA;
    info.width = layout.width;
    info.height = layout.height;
    if (layout.grey)
        info.pixelFormat = LU_PIXEL_FORMAT_L8;
    else
        info.pixelFormat = layout.alpha ? LU_PIXEL_FORMAT_A8R8G8B8 : LU_PIXEL_FORMAT_X8R8G8B8;
    return true;
}

bool LuImageFileReader::CheckTGAData(const unsigned char *data, size_t size,
                                     const LuImageFileInfo &info)
{
    const unsigned idLength = data[0], mapType = data[1], type = data[2];
    const long long mapLength = Le16(data + 5);
    const unsigned mapBits = data[7], bits = data[16];
    const long long offset = 18 + idLength + (mapType ? mapLength * ((mapBits + 7) / 8) : 0);
    const long long pixelBytes = (bits + 7) / 8;
    const long long pixels = static_cast<long long>(info.width) * info.height;
    if (offset > static_cast<long long>(size)) {
        Fail(u"the Targa file ends inside its colour map");
        return false;
    }
    if (!(type & 8)) {
        if (static_cast<long long>(size) - offset < pixels * pixelBytes) {
            Fail(u"the Targa image is cut short: %lld pixels need %lld bytes, the file holds %lld",
                 pixels, pixels * pixelBytes, static_cast<long long>(size) - offset);
            return false;
        }
        return true;
    }
    // Run-length packets: a header byte, then one pixel (a run) or up to 128 pixels (raw).
    long long covered = 0;
    size_t pos = static_cast<size_t>(offset);
    while (covered < pixels) {
        if (pos >= size) {
            Fail(u"the Targa image is cut short: its packets end after %lld of %lld pixels",
                 covered, pixels);
            return false;
        }
        const unsigned header = data[pos++];
        const long long count = (header & 0x7F) + 1;
        const long long bytes = header & 0x80 ? pixelBytes : count * pixelBytes;
        if (static_cast<long long>(size - pos) < bytes) {
            Fail(u"the Targa image is cut short: its packets end after %lld of %lld pixels",
                 covered, pixels);
            return false;
        }
        pos += static_cast<size_t>(bytes);
        covered += count;
    }
    return true;
}

// --- DDS ---------------------------------------------------------------------------------

bool LuImageFileReader::DescribeDDS(const unsigned char *data, size_t size, LuImageFileInfo &info)
{
    LuDDSImageDecoder::Layout layout;
    if (!LuDDSImageDecoder::ReadLayout(data, size, layout, m_error) ||
        !CheckSides(layout.width, layout.height,
                    layout.type == LU_TEXTURE_CUBEMAP ? 6 : layout.depth))
        return false;
    info.fileFormat = LU_IMAGE_FILE_DDS;
    info.textureType = layout.type;
    info.width = layout.width;
    info.height = layout.height;
    info.depth = layout.depth;
    info.mipLevels = layout.levels;
    info.pixelFormat = layout.output;
    return true;
}

bool LuImageFileReader::CheckData(const unsigned char *data, size_t size,
                                  const LuImageFileInfo &info)
{
    switch (info.fileFormat) {
    case LU_IMAGE_FILE_BMP:
        return CheckBMPData(data, size, info);
    case LU_IMAGE_FILE_JPG:
        return CheckJPGData(data, size, info);
    case LU_IMAGE_FILE_PNG:
        return CheckPNGData(data, size, info);
    case LU_IMAGE_FILE_TGA:
        return CheckTGAData(data, size, info);
    default: {
        LuDDSImageDecoder::Layout layout;
        return LuDDSImageDecoder::ReadLayout(data, size, layout, m_error) &&
               LuDDSImageDecoder::CheckSize(size, layout, m_error);
    }
    }
}
