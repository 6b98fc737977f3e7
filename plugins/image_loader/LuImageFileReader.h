// Front end of the texture loader: recognises an image file by its content (never by its
// extension), describes it, and decodes it into the core's image containers at the file's own
// size, pixel format and mip levels, rows top first. The decoders are chosen so that every file
// a common decoder reads loads with the same pixels and anything else is refused with the
// reason: our own readers for bmp, dib and tga (where common decoders' gaps and mistakes lie)
// and dds (every Direct3D 9 format), libpng for png and libjpeg for jpg. bmp, dib, png, jpg and
// tga images become 8-bit luminance (grey images) or 32-bit colour, with alpha when the file
// has it.
//
// Image files come from outside. Describing a file reads only its first bytes (the whole file
// only when its headers run past them); loading first checks
// every size the header states against the bytes the file holds (uncompressed rows must be
// there, compressed streams must be complete and large enough for the image they claim) and
// only then lets a decoder allocate. Every refusal leaves a message in GetError().
#pragma once

#include "LuPixelFormat.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class Lu2DTexture;
class LuTexture;
struct LuImageRaster;

enum LuImageFileFormatType {
    LU_IMAGE_FILE_UNKNOWN = 0,
    LU_IMAGE_FILE_BMP = 1, // also .dib
    LU_IMAGE_FILE_JPG = 2,
    LU_IMAGE_FILE_TGA = 3,
    LU_IMAGE_FILE_PNG = 4,
    LU_IMAGE_FILE_DDS = 5,
};

// What a file's header says about its image.
struct LuImageFileInfo
{
    LuImageFileFormatType fileFormat = LU_IMAGE_FILE_UNKNOWN;
    LuTextureType textureType = LU_TEXTURE_2D; // cube maps and volumes only come from dds
    int width = 0;
    int height = 0;
    int depth = 1;                                           // slices of a volume; 1 otherwise
    int mipLevels = 1;                                       // levels stored in the file
    LuPixelFormatType pixelFormat = LU_PIXEL_FORMAT_DEFAULT; // what Load produces
};

class LuImageFileReader
{
public:
    // An empty texture of the class Load takes for a file of the type (Lu2DTexture, LuCubemap,
    // Lu3DTexture).
    static std::unique_ptr<LuTexture> NewTexture(LuTextureType type);

    // Bounds on what is accepted at all, whatever the file claims.
    static constexpr long long kMaxFileBytes = 256LL << 20;
    static constexpr int kMaxSide = 16384;
    static constexpr long long kMaxPixels = 64LL << 20; // texels of the top level, all slices
    // What describing a file reads first: every header of a dds, bmp, png and tga file, and
    // those of nearly every jpg file, lie within it.
    static constexpr size_t kHeaderBytes = 64 << 10;

    // Describes a file from its header. False, with a message, when the file cannot be read
    // or is none of the six kinds.
    bool ReadInfo(const char16_t *path, LuImageFileInfo &info);
    // The whole file (at most kMaxFileBytes), for a load that describes and decodes it from
    // memory. False with a message.
    bool ReadFile(const char16_t *path, std::vector<unsigned char> &bytes);
    bool ReadInfo(const unsigned char *data, size_t size, LuImageFileInfo &info);

    // Decodes the file into the texture, which must be of the class of the file's kind
    // (Lu2DTexture, LuCubemap, Lu3DTexture). The texture is re-created with the file's size,
    // format and levels; on failure it may be left empty. False with a message.
    bool Load(const char16_t *path, LuTexture *texture);
    bool Load(const unsigned char *data, size_t size, LuTexture *texture);

    // Why the last call failed (empty after a success).
    const std::u16string &GetError() const { return m_error; }
    // What the last successful load read past (damaged data a common decoder reads with a
    // warning); empty when nothing.
    const std::u16string &GetWarning() const { return m_warning; }

private:
    // Up to `limit` bytes from the start of the file; fileSize receives its whole length.
    bool ReadFile(const char16_t *path, size_t limit, std::vector<unsigned char> &bytes,
                  size_t &fileSize);
    bool Describe(const unsigned char *data, size_t size, LuImageFileInfo &info);
    bool DescribeBMP(const unsigned char *data, size_t size, LuImageFileInfo &info);
    bool DescribeJPG(const unsigned char *data, size_t size, LuImageFileInfo &info);
    bool DescribePNG(const unsigned char *data, size_t size, LuImageFileInfo &info);
    bool DescribeTGA(const unsigned char *data, size_t size, LuImageFileInfo &info);
    bool DescribeDDS(const unsigned char *data, size_t size, LuImageFileInfo &info);
    // The checks of the image data against the file that come before decoding.
    bool CheckData(const unsigned char *data, size_t size, const LuImageFileInfo &info);
    bool CheckBMPData(const unsigned char *data, size_t size, const LuImageFileInfo &info);
    bool CheckJPGData(const unsigned char *data, size_t size, const LuImageFileInfo &info);
    bool CheckPNGData(const unsigned char *data, size_t size, const LuImageFileInfo &info);
    bool CheckTGAData(const unsigned char *data, size_t size, const LuImageFileInfo &info);
    bool CheckSides(long long width, long long height, long long depth);
    bool CopyToTexture(const LuImageRaster &image, const LuImageFileInfo &info,
                       Lu2DTexture *target);
    void Fail(const char16_t *format, ...);

    std::u16string m_error;
    std::u16string m_warning;
    // The last description stopped at the end of the bytes it was given before it had seen
    // everything it looks at: those of the whole file may describe it otherwise.
    bool m_describedPart = false;
};
