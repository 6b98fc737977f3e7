#include "LuDDSLoader.h"

#include "LuDDSFlags.h"
#include "LuPath.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const int kHeaderSize = 124;
// The most slices a volume may have: each slice is an object of its own, so a file of tiny
// slices must not make the reader build millions of them.
const uint32_t kMaxVolumeDepth = 8192;
// Cube faces that the file does not hold are allocated without data; when it holds none at
// all, their size is bounded by this instead of by the file.
const long long kMaxUnbackedCubeBytes = 16LL << 20;

uint32_t ReadUInt32(const unsigned char *bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

} // namespace

// Sequential reader over an open file that knows how many bytes are left, so that sizes can be
// checked before anything is allocated. Closes the file on every path.
class LuDDSFileReader
{
public:
    // Opened through the path module like every other file the system reads: backslashes
    // and names whose case differs from the file's are accepted.
    explicit LuDDSFileReader(const LuWChar *path)
    {
        if (!path)
            return;
        m_file = LuPathOpenFile(std::u16string(path), "rb");
        if (!m_file)
            return;
        if (std::fseek(m_file, 0, SEEK_END) == 0) {
            const long size = std::ftell(m_file);
            if (size >= 0 && std::fseek(m_file, 0, SEEK_SET) == 0)
                m_remaining = size;
        }
    }
    ~LuDDSFileReader()
    {
        if (m_file)
            std::fclose(m_file);
    }
    LuDDSFileReader(const LuDDSFileReader &) = delete;
    LuDDSFileReader &operator=(const LuDDSFileReader &) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    long long Remaining() const { return m_remaining; }

    bool Read(void *target, long long count)
    {
        if (count < 0 || count > m_remaining)
            return false;
        if (count == 0)
            return true;
        if (std::fread(target, 1, static_cast<size_t>(count), m_file) != static_cast<size_t>(count))
            return false;
        m_remaining -= count;
        return true;
    }

    bool Skip(long long count)
    {
        if (count < 0 || count > m_remaining)
            return false;
        if (count == 0)
            return true;
        if (std::fseek(m_file, static_cast<long>(count), SEEK_CUR) != 0)
            return false;
        m_remaining -= count;
        return true;
    }

private:
    std::FILE *m_file = nullptr;
    long long m_remaining = 0;
};

namespace {

enum ImageKind { kTexture, kCubeMap, kVolume };

struct ImageShape
{
    int width = 0;
    int height = 0;
    int depth = 1;
    int levels = 1;
};

// a x b for sizes (a, b >= 0), limited to a value far above any readable size so that the
// arithmetic on header fields cannot overflow.
long long CappedProduct(long long a, long long b)
{
    const long long limit = 1LL << 40;
    if (a != 0 && b > limit / a)
        return limit;
    return a * b < limit ? a * b : limit;
}

int BytesPerPixel(int format)
{
    return LuDDSSurface::IsRGBAFormat(format) ? 4 : 1;
}

// Bytes of one level: what the file must supply for it (rows of the header's pitch on the top
// level, or the header's linear size when smaller for block data) and what the surface holds.
// The larger of the two is counted, so that neither reading nor allocating can exceed the file.
long long LevelBytes(const LuDDSSurfaceHeader &header, int format, int width, int height,
                     bool topLevel)
{
    long long surfaceBytes, fileBytes;
    if (LuDDSSurface::IsDXTFormat(format)) {
        const long long blocks = CappedProduct((width + 3LL) / 4, (height + 3LL) / 4);
        surfaceBytes = CappedProduct(blocks, format == LU_DDS_PF_DXT1 ? 8 : 16);
        fileBytes = surfaceBytes;
        if (header.pitchOrLinearSize != 0 && header.pitchOrLinearSize < surfaceBytes)
            fileBytes = header.pitchOrLinearSize;
    } else {
        const long long pitch = static_cast<long long>(width) * BytesPerPixel(format);
        surfaceBytes = CappedProduct(pitch, height);
        const long long fileRow =
            topLevel && header.pitchOrLinearSize != 0 ? header.pitchOrLinearSize : pitch;
        fileBytes = CappedProduct(fileRow, height);
    }
    return surfaceBytes > fileBytes ? surfaceBytes : fileBytes;
}

// Checks the header's sizes and level count against the bytes left in the file before any
// allocation: every dimension must be 1 .. INT_MAX, and the data of every level that will be
// created (of every present face, of every slice) must fit in the rest of the file.
bool CheckShape(const LuDDSSurfaceHeader &header, int format, ImageKind kind, long long available,
                ImageShape &shape)
{
    if (header.width == 0 || header.height == 0 || header.width > INT_MAX ||
        header.height > INT_MAX)
        return false;
    shape.width = static_cast<int>(header.width);
    shape.height = static_cast<int>(header.height);
    if (kind == kVolume) {
        if (header.depth == 0 || header.depth > kMaxVolumeDepth)
            return false;
        shape.depth = static_cast<int>(header.depth);
    }
    // Each level halves the sides down to 1: a chain ends after log2 of the largest side + 1
    // levels, and a count beyond that is malformed.
    int largest = shape.width > shape.height ? shape.width : shape.height;
    if (shape.depth > largest)
        largest = shape.depth;
    int maxLevels = 1;
    while (largest > 1) {
        largest >>= 1;
        ++maxLevels;
    }
    shape.levels = 1;
    if (header.caps.caps1 & LU_DDSCAPS_MIPMAP) {
        if (header.mipMapCount > static_cast<uint32_t>(maxLevels))
            return false;
        // Writers that set the capability but leave the count at 0 mean a single level.
        shape.levels = header.mipMapCount == 0 ? 1 : static_cast<int>(header.mipMapCount);
    }

    int copies = 1;
    if (kind == kCubeMap) {
        copies = 0;
        for (uint32_t bit : LU_DDSCAPS2_CUBEMAP_FACES)
            copies += (header.caps.caps2 & bit) ? 1 : 0;
    }

    long long needed = 0;
    long long faceBytes = 0;
    for (int level = 0; level < shape.levels; ++level) {
        const int depth = kind == kVolume ? LuDDSLevelSize(shape.depth, level) : 1;
        const long long bytes = LevelBytes(header, format, LuDDSLevelSize(shape.width, level),
                                           LuDDSLevelSize(shape.height, level), level == 0);
        if (bytes > INT_MAX)
            return false;
        faceBytes += CappedProduct(bytes, depth);
        needed += CappedProduct(CappedProduct(bytes, depth), copies);
        if (needed > available)
            return false;
    }
    // Absent faces take as much as present ones (at most five times what the file holds);
    // a cube map without any face is limited on its own.
    if (kind == kCubeMap && copies == 0 && CappedProduct(faceBytes, 6) > kMaxUnbackedCubeBytes)
        return false;
    return true;
}

// Rewrites 32-bit pixels whose channel masks differ from the stored blue, green, red, alpha
// byte order. Each mask's bits are scaled to 8 bits; a missing colour mask gives 0 and a
// missing alpha mask 255. All-zero masks mean the bytes already stand in that order.
class LuDDSChannelMasks
{
public:
    explicit LuDDSChannelMasks(const CDDSPixelFormatHeader &pf)
    {
        const uint32_t masks[4] = {pf.blueMask, pf.greenMask, pf.redMask, pf.alphaMask};
        const uint32_t standard[4] = {0xFFu, 0xFF00u, 0xFF0000u, 0xFF000000u};
        bool allZero = true, isStandard = true;
        for (int i = 0; i < 4; ++i) {
            allZero = allZero && masks[i] == 0;
            isStandard = isStandard && masks[i] == standard[i];
            m_mask[i] = masks[i];
            m_shift[i] = 0;
            m_max[i] = 0;
            if (masks[i] != 0) {
                uint32_t m = masks[i];
                while (!(m & 1)) {
                    m >>= 1;
                    ++m_shift[i];
                }
                m_max[i] = m;
            }
        }
        m_identity = allZero || isStandard;
    }

    bool IsIdentity() const { return m_identity; }

    void Convert(unsigned char *pixel) const
    {
        const uint32_t value = ReadUInt32(pixel);
        for (int i = 0; i < 4; ++i) {
            if (m_mask[i] == 0) {
                pixel[i] = i == 3 ? 255 : 0;
                continue;
            }
            const uint64_t v = (value & m_mask[i]) >> m_shift[i];
            pixel[i] = static_cast<unsigned char>(v > m_max[i] ? 255 : v * 255 / m_max[i]);
        }
    }

private:
    uint32_t m_mask[4];
    int m_shift[4];
    uint64_t m_max[4];
    bool m_identity;
};

} // namespace

int LuDDSLoader::GetPixelFormat(const LuDDSSurfaceHeader &header)
{
    const CDDSPixelFormatHeader &pf = header.pixelFormat;
    if (pf.flags & LU_DDPF_RGB)
        return pf.rgbBitCount == 32 && (pf.flags & LU_DDPF_ALPHAPIXELS) ? LU_DDS_PF_A8R8G8B8
                                                                        : LU_DDS_PF_NONE;
    if (!(pf.flags & LU_DDPF_FOURCC))
        return (pf.flags & LU_DDPF_LUMINANCE) && pf.rgbBitCount == 8 ? LU_DDS_PF_L8
                                                                     : LU_DDS_PF_NONE;
    const uint32_t dxt = 'D' | 'X' << 8 | 'T' << 16;
    if ((pf.fourCC & 0xFFFFFF) != dxt)
        return LU_DDS_PF_NONE;
    switch (pf.fourCC >> 24) {
    case '1':
        return LU_DDS_PF_DXT1;
    case '2':
        return LU_DDS_PF_DXT2;
    case '3':
        return LU_DDS_PF_DXT3;
    case '4':
        return LU_DDS_PF_DXT4;
    case '5':
        return LU_DDS_PF_DXT5;
    default:
        return LU_DDS_PF_NONE;
    }
}

bool LuDDSLoader::ReadSurfaceHeader(LuDDSFileReader &file, LuDDSSurfaceHeader &header)
{
    unsigned char magic[4];
    if (!file.Read(magic, 4) || std::memcmp(magic, "DDS", 3) != 0)
        return false;
    unsigned char bytes[kHeaderSize];
    if (!file.Read(bytes, kHeaderSize))
        return false;
    uint32_t fields[kHeaderSize / 4];
    for (int i = 0; i < kHeaderSize / 4; ++i)
        fields[i] = ReadUInt32(bytes + 4 * i);
    header.size = fields[0];
    header.flags = fields[1];
    header.height = fields[2];
    header.width = fields[3];
    header.pitchOrLinearSize = fields[4];
    header.depth = fields[5];
    header.mipMapCount = fields[6];
    for (int i = 0; i < 11; ++i)
        header.reserved1[i] = fields[7 + i];
    CDDSPixelFormatHeader &pf = header.pixelFormat;
    pf.size = fields[18];
    pf.flags = fields[19];
    pf.fourCC = fields[20];
    pf.rgbBitCount = fields[21];
    pf.redMask = fields[22];
    pf.greenMask = fields[23];
    pf.blueMask = fields[24];
    pf.alphaMask = fields[25];
    header.caps.caps1 = fields[26];
    header.caps.caps2 = fields[27];
    header.caps.reserved[0] = fields[28];
    header.caps.reserved[1] = fields[29];
    header.reserved2 = fields[30];
    return true;
}

bool LuDDSLoader::ReadSurface(LuDDSFileReader &file, const LuDDSSurfaceHeader &header,
                              LuDDSSurface &surface, bool topLevel)
{
    if (surface.IsRGBAFormat())
        return ReadRGBASurface(file, header, surface, topLevel);
    if (surface.IsDXTFormat())
        return ReadDXTSurface(file, header, surface);
    if (surface.IsLuminanceFormat())
        return ReadLuminanceSurface(file, header, surface, topLevel);
    return true;
}

// Rows of uncompressed data. The header's pitch describes the top level's rows; the levels
// below are stored at their own pitch.
static bool ReadRows(LuDDSFileReader &file, const LuDDSSurfaceHeader &header, LuDDSSurface &surface,
                     bool topLevel)
{
    const long long pitch = surface.GetPitch();
    const long long fileRow =
        topLevel && header.pitchOrLinearSize != 0 ? header.pitchOrLinearSize : pitch;
    const long long readLength = fileRow < pitch ? fileRow : pitch;
    for (int row = 0; row < surface.GetHeight(); ++row) {
        if (!file.Read(surface.GetScanLine(row), readLength))
            return false;
        if (fileRow > pitch && !file.Skip(fileRow - pitch))
            return false;
    }
    return true;
}

bool LuDDSLoader::ReadRGBASurface(LuDDSFileReader &file, const LuDDSSurfaceHeader &header,
                                  LuDDSSurface &surface, bool topLevel)
{
    if (!ReadRows(file, header, surface, topLevel))
        return false;
    const LuDDSChannelMasks masks(header.pixelFormat);
    if (!masks.IsIdentity()) {
        for (int y = 0; y < surface.GetHeight(); ++y)
            for (int x = 0; x < surface.GetWidth(); ++x)
                masks.Convert(surface.GetPixel(x, y));
    }
    return true;
}

bool LuDDSLoader::ReadLuminanceSurface(LuDDSFileReader &file, const LuDDSSurfaceHeader &header,
                                       LuDDSSurface &surface, bool topLevel)
{
    return ReadRows(file, header, surface, topLevel);
}

bool LuDDSLoader::ReadDXTSurface(LuDDSFileReader &file, const LuDDSSurfaceHeader &header,
                                 LuDDSSurface &surface)
{
    long long size = surface.GetTotalSize();
    if (header.pitchOrLinearSize != 0 && header.pitchOrLinearSize < size)
        size = header.pitchOrLinearSize;
    return file.Read(surface.GetBuffer(), size);
}

bool LuDDSLoader::ReadTexture(LuDDSFileReader &file, const LuDDSSurfaceHeader &header,
                              LuDDSTexture &texture)
{
    for (int level = 0; level < texture.GetNumMipmaps(); ++level)
        if (!ReadSurface(file, header, *texture.GetMipmap(level), level == 0))
            return false;
    return true;
}

bool LuDDSLoader::ReadVolume(LuDDSFileReader &file, const LuDDSSurfaceHeader &header,
                             LuDDSVolume &volume, bool topLevel)
{
    for (int slice = 0; slice < volume.GetDepth(); ++slice)
        if (!ReadSurface(file, header, *volume.GetSlice(slice), topLevel))
            return false;
    return true;
}

// Creates an empty image of the given size; null when memory runs out or the size is refused.
template <class Image, class... Size>
static std::unique_ptr<Image> NewImage(int format, Size... size)
{
    std::unique_ptr<Image> image(new (std::nothrow) Image);
    if (image && !image->Create(format, size...))
        image.reset();
    return image;
}

bool LuDDSLoader::ReadImageHeader(LuDDSFileReader &file, LuDDSSurfaceHeader &header, int &format)
{
    if (!file.IsOpen() || !ReadSurfaceHeader(file, header))
        return false;
    format = GetPixelFormat(header);
    return format != LU_DDS_PF_NONE;
}

bool LuDDSLoader::LoadTexture(const LuWChar *path, LuDDSTexture **out)
{
    if (!out)
        return false;
    *out = nullptr;
    LuDDSFileReader file(path);
    LuDDSSurfaceHeader header;
    int format;
    ImageShape shape;
    if (!ReadImageHeader(file, header, format) || !(header.caps.caps1 & LU_DDSCAPS_TEXTURE) ||
        !CheckShape(header, format, kTexture, file.Remaining(), shape))
        return false;
    std::unique_ptr<LuDDSTexture> texture =
        NewImage<LuDDSTexture>(format, shape.width, shape.height, shape.levels);
    if (!texture || !ReadTexture(file, header, *texture))
        return false;
    *out = texture.release();
    return true;
}

bool LuDDSLoader::ReadCubeMap(LuDDSFileReader &file, const LuDDSSurfaceHeader &header, int format,
                              LuDDSCubemap **out)
{
    ImageShape shape;
    if (!CheckShape(header, format, kCubeMap, file.Remaining(), shape))
        return false;
    std::unique_ptr<LuDDSCubemap> cube =
        NewImage<LuDDSCubemap>(format, shape.width, shape.height, shape.levels);
    if (!cube)
        return false;
    // Faces the file does not hold stay allocated and zero-filled.
    for (int face = 0; face < 6; ++face) {
        if (!(header.caps.caps2 & LU_DDSCAPS2_CUBEMAP_FACES[face]))
            continue;
        if (!ReadTexture(file, header, *cube->GetFace(static_cast<LU_DDS_CUBEMAP_FACE>(face))))
            return false;
    }
    *out = cube.release();
    return true;
}

bool LuDDSLoader::LoadCubemap(const LuWChar *path, LuDDSCubemap **out)
{
    if (!out)
        return false;
    *out = nullptr;
    LuDDSFileReader file(path);
    LuDDSSurfaceHeader header;
    int format;
    if (!ReadImageHeader(file, header, format) || !(header.caps.caps2 & LU_DDSCAPS2_CUBEMAP))
        return false;
    return ReadCubeMap(file, header, format, out);
}

bool LuDDSLoader::ReadVolumeTexture(LuDDSFileReader &file, const LuDDSSurfaceHeader &header,
                                    int format, LuDDSVolumeTexture **out)
{
    ImageShape shape;
    if (!CheckShape(header, format, kVolume, file.Remaining(), shape))
        return false;
    std::unique_ptr<LuDDSVolumeTexture> volume =
        NewImage<LuDDSVolumeTexture>(format, shape.width, shape.height, shape.depth, shape.levels);
    if (!volume)
        return false;
    for (int level = 0; level < volume->GetNumMipmaps(); ++level)
        if (!ReadVolume(file, header, *volume->GetMipmap(level), level == 0))
            return false;
    *out = volume.release();
    return true;
}

bool LuDDSLoader::LoadVolumeTexture(const LuWChar *path, LuDDSVolumeTexture **out)
{
    if (!out)
        return false;
    *out = nullptr;
    LuDDSFileReader file(path);
    LuDDSSurfaceHeader header;
    int format;
    if (!ReadImageHeader(file, header, format) || !(header.caps.caps2 & LU_DDSCAPS2_VOLUME))
        return false;
    return ReadVolumeTexture(file, header, format, out);
}
