// Reader of DirectDraw Surface files: 32-bit colour with alpha, 8-bit luminance and the S3TC
// block formats DXT1 to DXT5, as 2D textures, cube maps and volume textures.
//
// DDS files come from outside: every size in the header is checked against the file's length
// before anything is allocated, level counts against the sides (log2 of the largest + 1) and
// volume depths against a fixed bound, and a file that ends early fails cleanly. Paths go
// through the path module (backslashes, names of another case).
#pragma once

#include "LuDDSTexture.h"

#include <cstdint>

struct CDDSPixelFormatHeader
{
    uint32_t size;
    uint32_t flags;
    uint32_t fourCC;
    uint32_t rgbBitCount;
    uint32_t redMask;
    uint32_t greenMask;
    uint32_t blueMask;
    uint32_t alphaMask;
};

struct LuDDSSurfaceCaps
{
    uint32_t caps1;
    uint32_t caps2;
    uint32_t reserved[2];
};

// The 124-byte header that follows the 4-byte magic, decoded from little-endian bytes.
struct LuDDSSurfaceHeader
{
    uint32_t size;
    uint32_t flags;
    uint32_t height;
    uint32_t width;
    uint32_t pitchOrLinearSize;
    uint32_t depth;
    uint32_t mipMapCount;
    uint32_t reserved1[11];
    CDDSPixelFormatHeader pixelFormat;
    LuDDSSurfaceCaps caps;
    uint32_t reserved2;
};

class LuDDSFileReader;

class LU_UTIL_API LuDDSLoader
{
public:
    LuDDSLoader() = default;
    virtual ~LuDDSLoader() = default;

    // Each sets *out to null first and, on success, to a new object owned by the caller
    // (release it with delete). False when the file cannot be opened or read, the magic or the
    // required capability is missing, the pixel format is not readable, a size or count is out
    // of range or larger than the file can hold, or the image data end early. A cube map reads
    // the faces its header marks present; the others stay allocated and zero.
    bool LoadTexture(const LuWChar *path, LuDDSTexture **out);
    bool LoadCubemap(const LuWChar *path, LuDDSCubemap **out);
    bool LoadVolumeTexture(const LuWChar *path, LuDDSVolumeTexture **out);

    // The pixel format a header describes (LU_DDS_PF_NONE when not readable).
    static int GetPixelFormat(const LuDDSSurfaceHeader &header);

private:
    bool ReadSurfaceHeader(LuDDSFileReader &file, LuDDSSurfaceHeader &header);
    // Reads the header of an open file and finds its pixel format; false when the file did not
    // open, the header is unreadable or the format is not one this reader reads.
    bool ReadImageHeader(LuDDSFileReader &file, LuDDSSurfaceHeader &header, int &format);
    bool ReadSurface(LuDDSFileReader &file, const LuDDSSurfaceHeader &header, LuDDSSurface &surface,
                     bool topLevel);
    bool ReadRGBASurface(LuDDSFileReader &file, const LuDDSSurfaceHeader &header,
                         LuDDSSurface &surface, bool topLevel);
    bool ReadDXTSurface(LuDDSFileReader &file, const LuDDSSurfaceHeader &header,
                        LuDDSSurface &surface);
    bool ReadLuminanceSurface(LuDDSFileReader &file, const LuDDSSurfaceHeader &header,
                              LuDDSSurface &surface, bool topLevel);
    bool ReadTexture(LuDDSFileReader &file, const LuDDSSurfaceHeader &header,
                     LuDDSTexture &texture);
    bool ReadVolume(LuDDSFileReader &file, const LuDDSSurfaceHeader &header, LuDDSVolume &volume,
                    bool topLevel);
    bool ReadCubeMap(LuDDSFileReader &file, const LuDDSSurfaceHeader &header, int format,
                     LuDDSCubemap **out);
    bool ReadVolumeTexture(LuDDSFileReader &file, const LuDDSSurfaceHeader &header, int format,
                           LuDDSVolumeTexture **out);
};
