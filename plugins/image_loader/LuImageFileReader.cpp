/*
 * Turns image files, or their bytes in memory, into textures, and can also report what an image
 * holds without decoding it. Paths are read into a byte vector first, so the path versions of
 * ReadInfo and Load end in the same code as the memory versions. Loading describes the image,
 * checks the texture's kind and the data, then decodes: DDS data goes straight into the texture,
 * while the other formats pass through a four-byte-per-pixel raster that is copied into a 2D
 * texture. Failures return false with the reason in m_error, and m_warning is cleared before each
 * description so that it can carry the JPEG decoder's warning afterwards.
 */
#include "LuImageFileReader.h"

#include "Lu2DTexture.h"
#include "Lu3DTexture.h"
#include "LuBMPDecoder.h"
#include "LuCubemap.h"
#include "LuDDSImageDecoder.h"
#include "LuFormat.h"
#include "LuJPGDecoder.h"
#include "LuPNGDecoder.h"
#include "LuPath.h"
#include "LuTGADecoder.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

// Gives the texture class that Load accepts for a described type; any value other than cube map or
// volume yields a 2D texture.
std::unique_ptr<LuTexture> LuImageFileReader::NewTexture(LuTextureType type)
{
    switch (type) {
    case LU_TEXTURE_CUBEMAP:
        return std::make_unique<LuCubemap>();
    case LU_TEXTURE_VOLUME:
        return std::make_unique<Lu3DTexture>();
    default:
        return std::make_unique<Lu2DTexture>();
    }
}

void LuImageFileReader::Fail(const char16_t *format, ...)
{
    char16_t text[512];
    va_list args;
    va_start(args, format);
    const int length = LuFormatV(text, 512, format, args);
    va_end(args);
    // A negative length means formatting failed, so the buffer is not used and a fixed message
    // takes its place.
    m_error = length >= 0 ? text : u"the image file cannot be read";
}

bool LuImageFileReader::ReadFile(const char16_t *path, std::vector<unsigned char> &bytes)
{
    size_t fileSize = 0;
    return ReadFile(path, static_cast<size_t>(kMaxFileBytes), bytes, fileSize);
}

// Reads at most limit bytes but reports the full size in fileSize, so the caller can tell a
// partial read from a whole one. With a limit of 100, a 250-byte file gives 100 bytes and a
// fileSize of 250.
bool LuImageFileReader::ReadFile(const char16_t *path, size_t limit,
                                 std::vector<unsigned char> &bytes, size_t &fileSize)
{
    bytes.clear();
    fileSize = 0;
    m_warning.clear();
    if (!path || !*path) {
        Fail(u"no file name");
        return false;
    }
    FILE *file = LuPathOpenFile(path, "rb");
    if (!file) {
        Fail(u"the file cannot be opened");
        return false;
    }
    struct stat status = {};
    // The mode is looked at only once fstat has succeeded. Directories and pipes are turned away
    // because their st_size is no count of bytes to read.
    bool ok = fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
    if (!ok) {
        Fail(u"the name is not that of a regular file");
    } else if (status.st_size > kMaxFileBytes) {
        Fail(u"the file is larger than %lld bytes", kMaxFileBytes);
        ok = false;
    } else {
        fileSize = static_cast<size_t>(status.st_size);
        bytes.resize(fileSize < limit ? fileSize : limit);
        // A short read counts as failure. An empty file passes here, with 0 bytes wanted and 0
        // read, and is refused later by ReadInfo.
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (!ok)
            Fail(u"the file cannot be read");
    }
    std::fclose(file);
    return ok;
}

bool LuImageFileReader::ReadInfo(const char16_t *path, LuImageFileInfo &info)
{
    info = LuImageFileInfo();
    std::vector<unsigned char> bytes;
    size_t fileSize = 0;
    if (!ReadFile(path, kHeaderBytes, bytes, fileSize))
        return false;
    const bool described = ReadInfo(bytes.data(), bytes.size(), info);
    // The first answer stands if it came from the whole file, or if it succeeded without
    // m_describedPart being set. A failure on a partial read is not final.
    if (bytes.size() == fileSize || (described && !m_describedPart))
        return described;
    // The headers may run on past the first bytes (long metadata segments before a JPEG's
    // frame header, a Targa's colour map): the whole file decides.
    if (!ReadFile(path, static_cast<size_t>(kMaxFileBytes), bytes, fileSize))
        return false;
    return ReadInfo(bytes.data(), bytes.size(), info);
}

bool LuImageFileReader::ReadInfo(const unsigned char *data, size_t size, LuImageFileInfo &info)
{
    m_error.clear();
    m_warning.clear();
    if (!data || size == 0) {
        info = LuImageFileInfo();
        Fail(u"the file is empty");
        return false;
    }
    return Describe(data, size, info);
}

bool LuImageFileReader::Load(const char16_t *path, LuTexture *texture)
{
    std::vector<unsigned char> bytes;
    if (!ReadFile(path, bytes))
        return false;
    return Load(bytes.data(), bytes.size(), texture);
}

bool LuImageFileReader::Load(const unsigned char *data, size_t size, LuTexture *texture)
{
    LuImageFileInfo info;
    if (!ReadInfo(data, size, info))
        return false;
    // This check must come before the cast to Lu2DTexture below, which has no check of its own.
    if (!texture || texture->GetTextureType() != info.textureType) {
        Fail(u"the file holds a %s, not the kind of texture asked for",
             info.textureType == LU_TEXTURE_CUBEMAP  ? u"cube map"
             : info.textureType == LU_TEXTURE_VOLUME ? u"volume texture"
                                                     : u"2D texture");
        return false;
    }
    if (!CheckData(data, size, info))
        return false;
    if (info.fileFormat == LU_IMAGE_FILE_DDS)
        return LuDDSImageDecoder::Decode(data, size, texture, m_error);

    LuImageRaster image;
    bool decoded = false;
    switch (info.fileFormat) {
    case LU_IMAGE_FILE_BMP:
        decoded = LuBMPDecoder::Decode(data, size, image, m_error);
        break;
    case LU_IMAGE_FILE_TGA:
        decoded = LuTGADecoder::Decode(data, size, image, m_error);
        break;
    case LU_IMAGE_FILE_PNG:
        decoded = LuPNGDecoder::Decode(data, size, info.pixelFormat == LU_PIXEL_FORMAT_L8, image,
                                       m_error);
        break;
    default:
        decoded = LuJPGDecoder::Decode(data, size, image, m_error, m_warning);
        break;
    }
    if (!decoded)
        return false;
    // CopyToTexture walks the raster using the sizes in info, so a smaller raster would be read
    // past its end.
    if (image.width != info.width || image.height != info.height) {
        Fail(u"the decoded image is %d x %d, not the %d x %d its header states", image.width,
             image.height, info.width, info.height);
        return false;
    }
    return CopyToTexture(image, info, static_cast<Lu2DTexture *>(texture));
}

// Expects four bytes per pixel in the raster, and a target format that is either L8 or four bytes
// per pixel in the same channel order.
bool LuImageFileReader::CopyToTexture(const LuImageRaster &image, const LuImageFileInfo &info,
                                      Lu2DTexture *target)
{
    if (!target->Create(info.pixelFormat, info.width, info.height, 1)) {
        Fail(u"no memory for a %d x %d image", info.width, info.height);
        return false;
    }
    LuSurface &surface = *target->GetMipmap(0);
    const bool grey = info.pixelFormat == LU_PIXEL_FORMAT_L8;
    // Formats without alpha keep the unused byte at 255, as a decoder that adds alpha does.
    const bool opaque = info.pixelFormat == LU_PIXEL_FORMAT_X8R8G8B8;
    const size_t rowBytes = static_cast<size_t>(info.width) * 4;
    for (int y = 0; y < info.height; ++y) {
        const unsigned char *in = image.pixels.data() + rowBytes * static_cast<size_t>(y);
        // The row address is asked for each time, so the surface's pitch may differ from rowBytes.
        unsigned char *row = surface.GetScanLine(y);
        if (grey) {
            for (int x = 0; x < info.width; ++x)
                row[x] = in[4 * x];
            continue;
        }
        std::memcpy(row, in, rowBytes);
        if (opaque)
            for (int x = 0; x < info.width; ++x)
                row[4 * x + 3] = 255;
    }
    return true;
}
