#include "LuImageFileReader.h"

#include "Lu2DTexture.h"
#include "Lu3DTexture.h"
#include "LuCubemap.h"
#include "LuDDSLoader.h"
#include "LuDevIL.h"
#include "LuFormat.h"
#include "LuPath.h"
#include "LuUnicode.h"

#include <IL/il.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One DevIL image name for the length of a decode.
class DevILImage
{
public:
    DevILImage()
    {
        ilGenImages(1, &m_name);
        ilBindImage(m_name);
    }
    ~DevILImage()
    {
        ilBindImage(0);
        ilDeleteImages(1, &m_name);
        LuDevILClearErrors();
    }
    DevILImage(const DevILImage &) = delete;
    DevILImage &operator=(const DevILImage &) = delete;

private:
    ILuint m_name = 0;
};

ILenum DevILType(LuImageFileFormatType format)
{
    switch (format) {
    case LU_IMAGE_FILE_BMP:
        return IL_BMP;
    case LU_IMAGE_FILE_JPG:
        return IL_JPG;
    case LU_IMAGE_FILE_PNG:
        return IL_PNG;
    case LU_IMAGE_FILE_TGA:
        return IL_TGA;
    default:
        return IL_TYPE_UNKNOWN;
    }
}

LuPixelFormatType CoreFormatOf(int ddsFormat)
{
    switch (ddsFormat) {
    case LU_DDS_PF_A8R8G8B8:
    case LU_DDS_PF_A8R8G8B8_ALT:
        return LU_PIXEL_FORMAT_A8R8G8B8;
    case LU_DDS_PF_L8:
        return LU_PIXEL_FORMAT_L8;
    case LU_DDS_PF_DXT1:
    case LU_DDS_PF_DXT2:
    case LU_DDS_PF_DXT3:
    case LU_DDS_PF_DXT4:
    case LU_DDS_PF_DXT5:
        return static_cast<LuPixelFormatType>(LU_PIXEL_FORMAT_DXT1 + (ddsFormat - LU_DDS_PF_DXT1));
    default:
        return LU_PIXEL_FORMAT_DEFAULT;
    }
}

// A DDS level into a core surface of the same format and size: rows for pixel formats,
// one block for block formats.
bool CopyDDSSurface(LuSurface &target, const LuDDSSurface &source)
{
    if (target.GetWidth() != source.GetWidth() || target.GetHeight() != source.GetHeight())
        return false;
    if (target.IsDXTFormat()) {
        if (target.GetTotalSize() != source.GetTotalSize())
            return false;
        std::memcpy(target.GetBuffer(), source.GetBuffer(), source.GetTotalSize());
        return true;
    }
    const int rowBytes = target.GetWidth() * target.GetBytesPerPixel();
    if (rowBytes > source.GetPitch())
        return false;
    for (int y = 0; y < target.GetHeight(); ++y)
        std::memcpy(target.GetScanLine(y), source.GetScanLine(y), rowBytes);
    return true;
}

bool CopyDDSVolume(LuVolume &target, const LuDDSVolume &source)
{
    if (target.GetDepth() != source.GetDepth())
        return false;
    for (int z = 0; z < target.GetDepth(); ++z) {
        const LuDDSSurface &slice = *source.GetSlice(z);
        if (slice.GetWidth() != target.GetWidth() || slice.GetHeight() != target.GetHeight())
            return false;
        if (target.IsDXTFormat()) {
            const int sliceBytes = target.GetTotalSize() / target.GetDepth();
            if (slice.GetTotalSize() != sliceBytes)
                return false;
            std::memcpy(target.GetBuffer() + static_cast<long>(z) * sliceBytes, slice.GetBuffer(),
                        sliceBytes);
            continue;
        }
        const int rowBytes = target.GetWidth() * target.GetBytesPerVoxel();
        for (int y = 0; y < target.GetHeight(); ++y)
            std::memcpy(target.GetScanLine(y, z), slice.GetScanLine(y), rowBytes);
    }
    return true;
}

// A file whose bytes live in memory, reachable by path while it exists (the DDS reader reads
// from a path).
class MemoryFile
{
public:
    MemoryFile(const unsigned char *data, size_t size)
    {
        m_fd = memfd_create("lu_image", 0);
        if (m_fd < 0)
            return;
        size_t written = 0;
        while (written < size) {
            const ssize_t n = write(m_fd, data + written, size - written);
            if (n <= 0)
                return;
            written += static_cast<size_t>(n);
        }
        m_path = LuUtf8ToUtf16("/proc/self/fd/" + std::to_string(m_fd));
    }
    ~MemoryFile()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;
    const std::u16string &Path() const { return m_path; }

private:
    int m_fd = -1;
    std::u16string m_path;
};

} // namespace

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
    m_error = length >= 0 ? text : u"the image file cannot be read";
}

bool LuImageFileReader::ReadFile(const char16_t *path, std::vector<unsigned char> &bytes)
{
    bytes.clear();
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
    bool ok = fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
    if (!ok) {
        Fail(u"the name is not that of a regular file");
    } else if (status.st_size > kMaxFileBytes) {
        Fail(u"the file is larger than %lld bytes", kMaxFileBytes);
        ok = false;
    } else {
        bytes.resize(static_cast<size_t>(status.st_size));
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
    if (!ReadFile(path, bytes))
        return false;
    return ReadInfo(bytes.data(), bytes.size(), info);
}

bool LuImageFileReader::ReadInfo(const unsigned char *data, size_t size, LuImageFileInfo &info)
{
    m_error.clear();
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
    LuImageFileInfo info;
    if (!ReadInfo(bytes.data(), bytes.size(), info))
        return false;
    if (info.fileFormat == LU_IMAGE_FILE_DDS)
        return DecodeDDS(path, info, texture);
    return Load(bytes.data(), bytes.size(), texture);
}

bool LuImageFileReader::Load(const unsigned char *data, size_t size, LuTexture *texture)
{
    LuImageFileInfo info;
    if (!ReadInfo(data, size, info))
        return false;
    if (!texture || texture->GetTextureType() != info.textureType) {
        Fail(u"the file holds a %s, not the kind of texture asked for",
             info.textureType == LU_TEXTURE_CUBEMAP  ? u"cube map"
             : info.textureType == LU_TEXTURE_VOLUME ? u"volume texture"
                                                     : u"2D texture");
        return false;
    }
    if (!CheckData(data, size, info))
        return false;
    if (info.fileFormat == LU_IMAGE_FILE_DDS) {
        MemoryFile file(data, size);
        if (file.Path().empty()) {
            Fail(u"no memory for the file");
            return false;
        }
        return DecodeDDS(file.Path().c_str(), info, texture);
    }
    return DecodeWithDevIL(data, size, info, texture);
}

bool LuImageFileReader::DecodeWithDevIL(const unsigned char *data, size_t size,
                                        const LuImageFileInfo &info, LuTexture *texture)
{
    Lu2DTexture *target = static_cast<Lu2DTexture *>(texture);
    LuDevILPrepare();
    LuDevILClearErrors();
    DevILImage image;
    if (!ilLoadL(DevILType(info.fileFormat), data, static_cast<ILuint>(size))) {
        Fail(u"the image data cannot be decoded (decoder error %d)",
             static_cast<int>(ilGetError()));
        return false;
    }
    if (ilGetInteger(IL_IMAGE_WIDTH) != info.width ||
        ilGetInteger(IL_IMAGE_HEIGHT) != info.height) {
        Fail(u"the decoded image is %d x %d, not the %d x %d its header states",
             ilGetInteger(IL_IMAGE_WIDTH), ilGetInteger(IL_IMAGE_HEIGHT), info.width, info.height);
        return false;
    }
    // The decoder's conversion looks colour indices up without checking them against the
    // palette; an index past its end is refused here.
    if (ilGetInteger(IL_IMAGE_FORMAT) == IL_COLOUR_INDEX) {
        const ILubyte *indices = ilGetData();
        const int colours = ilGetInteger(IL_PALETTE_NUM_COLS);
        const long long count = static_cast<long long>(info.width) * info.height;
        if (!indices || ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL) != 1 || colours <= 0) {
            Fail(u"the image's colour palette cannot be read");
            return false;
        }
        for (long long i = 0; i < count; ++i) {
            if (indices[i] >= colours) {
                Fail(u"a pixel refers to colour %d of a palette of %d colours", indices[i],
                     colours);
                return false;
            }
        }
    }
    const bool luminance = info.pixelFormat == LU_PIXEL_FORMAT_L8;
    if (!ilConvertImage(luminance ? IL_LUMINANCE : IL_BGRA, IL_UNSIGNED_BYTE)) {
        Fail(u"the decoded image cannot be converted to %s",
             luminance ? u"8-bit luminance" : u"32-bit colour");
        return false;
    }
    const ILubyte *pixels = ilGetData();
    if (!pixels || ilGetInteger(IL_IMAGE_WIDTH) != info.width ||
        ilGetInteger(IL_IMAGE_HEIGHT) != info.height) {
        Fail(u"the decoded image has no pixels");
        return false;
    }
    if (!target->Create(info.pixelFormat, info.width, info.height, 1)) {
        Fail(u"no memory for a %d x %d image", info.width, info.height);
        return false;
    }
    LuSurface &surface = *target->GetMipmap(0);
    const size_t rowBytes = static_cast<size_t>(info.width) * (luminance ? 1 : 4);
    for (int y = 0; y < info.height; ++y) {
        unsigned char *row = surface.GetScanLine(y);
        std::memcpy(row, pixels + rowBytes * static_cast<size_t>(y), rowBytes);
        // Formats without alpha keep the unused byte at 255, as a decoder that adds alpha does.
        if (info.pixelFormat == LU_PIXEL_FORMAT_X8R8G8B8)
            for (int x = 0; x < info.width; ++x)
                row[4 * x + 3] = 255;
    }
    return true;
}

bool LuImageFileReader::DecodeDDS(const char16_t *path, const LuImageFileInfo &info,
                                  LuTexture *texture)
{
    if (!texture || texture->GetTextureType() != info.textureType) {
        Fail(u"the file holds another kind of texture than the one asked for");
        return false;
    }
    LuDDSLoader loader;
    const char16_t *cutShort = u"the DDS file is cut short or its sizes do not match its data";
    if (info.textureType == LU_TEXTURE_2D) {
        LuDDSTexture *raw = nullptr;
        if (!loader.LoadTexture(path, &raw)) {
            Fail(cutShort);
            return false;
        }
        std::unique_ptr<LuDDSTexture> dds(raw);
        Lu2DTexture *target = static_cast<Lu2DTexture *>(texture);
        if (!target->Create(CoreFormatOf(dds->GetPixelFormat()), dds->GetWidth(), dds->GetHeight(),
                            dds->GetNumMipmaps())) {
            Fail(u"no memory for the texture");
            return false;
        }
        for (int level = 0; level < dds->GetNumMipmaps(); ++level)
            if (!CopyDDSSurface(*target->GetMipmap(level), *dds->GetMipmap(level))) {
                Fail(u"a DDS level does not match its texture");
                return false;
            }
        return true;
    }
    if (info.textureType == LU_TEXTURE_CUBEMAP) {
        LuDDSCubemap *raw = nullptr;
        if (!loader.LoadCubemap(path, &raw)) {
            Fail(cutShort);
            return false;
        }
        std::unique_ptr<LuDDSCubemap> dds(raw);
        LuCubemap *target = static_cast<LuCubemap *>(texture);
        if (!target->Create(CoreFormatOf(dds->GetPixelFormat()), dds->GetWidth(),
                            dds->GetNumMipmaps())) {
            Fail(u"no memory for the cube map");
            return false;
        }
        for (int face = 0; face < LU_NUM_CUBEMAP_FACES; ++face) {
            const LuDDSTexture *source = dds->GetFace(static_cast<LU_DDS_CUBEMAP_FACE>(face));
            for (int level = 0; level < dds->GetNumMipmaps(); ++level)
                if (!CopyDDSSurface(
                        *target->GetFaceSurface(static_cast<LuCubemapFaceType>(face), level),
                        *source->GetMipmap(level))) {
                    Fail(u"a DDS cube face does not match its cube map");
                    return false;
                }
        }
        return true;
    }
    LuDDSVolumeTexture *raw = nullptr;
    if (!loader.LoadVolumeTexture(path, &raw)) {
        Fail(cutShort);
        return false;
    }
    std::unique_ptr<LuDDSVolumeTexture> dds(raw);
    Lu3DTexture *target = static_cast<Lu3DTexture *>(texture);
    if (!target->Create(CoreFormatOf(dds->GetPixelFormat()), dds->GetWidth(), dds->GetHeight(),
                        dds->GetDepth(), dds->GetNumMipmaps())) {
        Fail(u"no memory for the volume texture");
        return false;
    }
    for (int level = 0; level < dds->GetNumMipmaps(); ++level)
        if (!CopyDDSVolume(*target->GetMipmap(level), *dds->GetMipmap(level))) {
            Fail(u"a DDS volume level does not match its texture");
            return false;
        }
    return true;
}
