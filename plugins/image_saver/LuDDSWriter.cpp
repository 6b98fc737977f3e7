/*
 * Builds a DDS file image in memory, then hands the finished bytes to the path helper. Encode
 * first settles whether the pixels go out unchanged or as 32-bit colour, and that one decision
 * steers both the header and the data behind it, so the two have to stay in step. The texture's
 * kind then sets the order in which surfaces or slices are appended. Nothing reaches the disk
 * before the encoding has succeeded.
 */
#include "LuDDSWriter.h"

#include "Lu2DTexture.h"
#include "Lu3DTexture.h"
#include "LuCubemap.h"
#include "LuDDSFlags.h"
#include "LuImagePixelConverter.h"
#include "LuPath.h"

#include <algorithm>

namespace {

// Shifts the value out byte by byte, so the file is little-endian on any host: 124 becomes 7C 00
// 00 00. It overwrites in place, and bytes must already reach at + 4.
void Put32(std::vector<unsigned char> &bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// Appends one image (a surface, or one slice) as the file stores it.
bool AppendImage(std::vector<unsigned char> &bytes, const unsigned char *data, int width,
                 int height, long pitch, long size, LuPixelFormatType format, bool asIs)
{
    if (asIs) {
        bytes.insert(bytes.end(), data, data + size);
        return true;
    }
    std::vector<unsigned char> bgra;
    // Converted rows come out tightly packed at four bytes a pixel, which matches the width * 4
    // pitch Encode puts in the header.
    if (!LuImagePixelConverter::ToBGRA(data, width, height, pitch, format, bgra))
        return false;
    bytes.insert(bytes.end(), bgra.begin(), bgra.end());
    return true;
}

bool AppendSurface(std::vector<unsigned char> &bytes, const LuSurface &s, bool asIs)
{
    return AppendImage(bytes, s.GetBuffer(), s.GetWidth(), s.GetHeight(), s.GetPitch(),
                       s.GetTotalSize(), s.GetPixelFormat(), asIs);
}

bool AppendVolume(std::vector<unsigned char> &bytes, const LuVolume &v, bool asIs)
{
    // Slices of a level are equal in size and follow each other: a 64-byte level of depth 4 has
    // them at 0, 16, 32 and 48. The depth is the level's own, not the texture's.
    const long sliceBytes = v.GetTotalSize() / v.GetDepth();
    for (int z = 0; z < v.GetDepth(); ++z)
        if (!AppendImage(bytes, v.GetBuffer() + sliceBytes * z, v.GetWidth(), v.GetHeight(),
                         v.GetPitch(), sliceBytes, v.GetPixelFormat(), asIs))
            return false;
    return true;
}

} // namespace

// X8R8G8B8 is left out though its pixels are as large as A8R8G8B8: its fourth byte is no alpha,
// and conversion sets it to 255.
bool LuDDSWriter::StoresAsIs(LuPixelFormatType format)
{
    return format == LU_PIXEL_FORMAT_A8R8G8B8 || format == LU_PIXEL_FORMAT_L8 ||
           LuIsDXTPixelFormat(format);
}

bool LuDDSWriter::Encode(const LuTexture &texture, int levels, std::vector<unsigned char> &bytes)
{
    m_error.clear();
    bytes.clear();
    const LuPixelFormatType format = texture.GetPixelFormat();
    const bool asIs = StoresAsIs(format);
    if (!asIs && !LuImagePixelConverter::CanConvert(format)) {
        m_error = u"a DDS file cannot store the texture's pixel format";
        return false;
    }
    const LuPixelFormatType stored = asIs ? format : LU_PIXEL_FORMAT_A8R8G8B8;

    int width = 0, height = 0, depth = 1, available = 0;
    const Lu2DTexture *flat = nullptr;
    const LuCubemap *cube = nullptr;
    const Lu3DTexture *volume = nullptr;
    switch (texture.GetTextureType()) {
    case LU_TEXTURE_2D:
        flat = static_cast<const Lu2DTexture *>(&texture);
        width = flat->GetWidth(), height = flat->GetHeight(), available = flat->GetNumMipmaps();
        break;
    case LU_TEXTURE_CUBEMAP:
        cube = static_cast<const LuCubemap *>(&texture);
        width = height = cube->GetEdgeSize(), available = cube->GetNumMipmaps();
        break;
    default:
        volume = static_cast<const Lu3DTexture *>(&texture);
        width = volume->GetWidth(), height = volume->GetHeight(), depth = volume->GetDepth();
        available = volume->GetNumMipmaps();
        break;
    }
    if (width <= 0 || height <= 0 || depth <= 0 || available <= 0) {
        m_error = u"the texture has no image";
        return false;
    }
    // A request for 0 levels gives 1, a request for 20 of 9 gives 9.
    levels = std::max(1, std::min(levels, available));

    // The header: 4-byte magic and 124 bytes, little-endian.
    bytes.assign(128, 0);
    bytes[0] = 'D', bytes[1] = 'D', bytes[2] = 'S', bytes[3] = ' ';
    const bool dxt = LuIsDXTPixelFormat(stored);
    uint32_t flags = LU_DDSD_CAPS | LU_DDSD_HEIGHT | LU_DDSD_WIDTH | LU_DDSD_PIXELFORMAT;
    flags |= dxt ? LU_DDSD_LINEARSIZE : LU_DDSD_PITCH;
    if (levels > 1)
        flags |= LU_DDSD_MIPMAPCOUNT;
    if (volume)
        flags |= LU_DDSD_DEPTH;
    const int bytesPerPixel = stored == LU_PIXEL_FORMAT_L8 ? 1 : 4;
    // For DXT the byte count of the top level, with partial blocks rounded up: 13 x 7 in DXT1 is 4
    // x 2 blocks of 8 bytes, 64. Otherwise the bytes of one row: 13 pixels of 32 bits give 52.
    const uint32_t pitchOrLinear =
        dxt ? static_cast<uint32_t>(std::max(1, (width + 3) / 4) * std::max(1, (height + 3) / 4) *
                                    LuGetDXTBlockSize(stored))
            : static_cast<uint32_t>(width * bytesPerPixel);
    Put32(bytes, 4, 124);
    Put32(bytes, 8, flags);
    Put32(bytes, 12, static_cast<uint32_t>(height));
    Put32(bytes, 16, static_cast<uint32_t>(width));
    Put32(bytes, 20, pitchOrLinear);
    Put32(bytes, 24, volume ? static_cast<uint32_t>(depth) : 0);
    Put32(bytes, 28, levels > 1 ? static_cast<uint32_t>(levels) : 0);
    // Pixel format at 76.
    Put32(bytes, 76, 32);
    if (dxt) {
        Put32(bytes, 80, LU_DDPF_FOURCC);
        // The letters land in reading order because Put32 writes the low byte first. The digit
        // relies on DXT1 to DXT5 being consecutive enumerators: DXT5 is 4 past DXT1, so '1' + 4
        // gives '5'.
        const uint32_t code = 'D' | 'X' << 8 | 'T' << 16 |
                              static_cast<uint32_t>('1' + (stored - LU_PIXEL_FORMAT_DXT1)) << 24;
        Put32(bytes, 84, code);
    } else if (stored == LU_PIXEL_FORMAT_L8) {
        Put32(bytes, 80, LU_DDPF_LUMINANCE);
        Put32(bytes, 88, 8);
        Put32(bytes, 92, 0xFF);
    } else {
        Put32(bytes, 80, LU_DDPF_RGB | LU_DDPF_ALPHAPIXELS);
        Put32(bytes, 88, 32);
        // The masks apply to the little-endian pixel value, so the lowest one, blue, is the first
        // byte in the file, as the converter delivers it.
        Put32(bytes, 92, 0x00FF0000);
        Put32(bytes, 96, 0x0000FF00);
        Put32(bytes, 100, 0x000000FF);
        Put32(bytes, 104, 0xFF000000);
    }
    uint32_t caps1 = LU_DDSCAPS_TEXTURE, caps2 = 0;
    if (levels > 1)
        caps1 |= LU_DDSCAPS_COMPLEX | LU_DDSCAPS_MIPMAP;
    if (cube)
        caps1 |= LU_DDSCAPS_COMPLEX, caps2 = LU_DDSCAPS2_CUBEMAP | LU_DDSCAPS2_CUBEMAP_ALLFACES;
    if (volume)
        caps1 |= LU_DDSCAPS_COMPLEX, caps2 = LU_DDSCAPS2_VOLUME;
    Put32(bytes, 108, caps1);
    Put32(bytes, 112, caps2);

    bool ok = true;
    if (flat) {
        for (int level = 0; ok && level < levels; ++level)
            ok = AppendSurface(bytes, *flat->GetMipmap(level), asIs);
    } else if (cube) {
        // The file holds no offsets, so a reader finds each image by this order alone: a face's
        // whole mip chain is finished before the next face begins.
        for (int face = 0; ok && face < LU_NUM_CUBEMAP_FACES; ++face)
            for (int level = 0; ok && level < levels; ++level)
                ok = AppendSurface(
                    bytes, *cube->GetFaceSurface(static_cast<LuCubemapFaceType>(face), level),
                    asIs);
    } else {
        for (int level = 0; ok && level < levels; ++level)
            ok = AppendVolume(bytes, *volume->GetMipmap(level), asIs);
    }
    // A failure part way leaves earlier levels in the buffer; they are dropped so that no caller
    // sees a truncated file.
    if (!ok) {
        bytes.clear();
        m_error = u"the texture's pixels cannot be converted";
    }
    return ok;
}

bool LuDDSWriter::Write(const char16_t *path, const LuTexture &texture, int levels)
{
    std::vector<unsigned char> bytes;
    if (!Encode(texture, levels, bytes))
        return false;
    return LuImageWriteFileReplacing(path, bytes, m_error);
}

bool LuImageWriteFileReplacing(const char16_t *path, const std::vector<unsigned char> &bytes,
                               std::u16string &error)
{
    if (!path || !*path) {
        error = u"no file name";
        return false;
    }
    if (!LuPathWriteFileReplacing(path, bytes.data(), bytes.size())) {
        error = u"the file cannot be written";
        return false;
    }
    return true;
}
