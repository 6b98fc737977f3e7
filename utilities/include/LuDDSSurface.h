// One image level of a DDS file: a plain pixel buffer (32-bit colour or 8-bit luminance) or a
// buffer of S3TC blocks, with the conversion of either into 32-bit colour.
#pragma once

#include "LuUtilAPI.h"

// Pixel formats of the DDS reader. Decoded 32-bit pixels are stored blue, green, red, alpha.
enum LU_DDS_PIXEL_FORMAT {
    LU_DDS_PF_NONE = 0,
    LU_DDS_PF_A8R8G8B8 = 1,
    LU_DDS_PF_A8R8G8B8_ALT = 2, // handled exactly like 1; the reader never produces it
    LU_DDS_PF_DXT1 = 3,
    LU_DDS_PF_DXT2 = 4,
    LU_DDS_PF_DXT3 = 5,
    LU_DDS_PF_DXT4 = 6,
    LU_DDS_PF_DXT5 = 7,
    LU_DDS_PF_L8 = 8,
};

class LU_UTIL_API LuDDSSurface
{
public:
    LuDDSSurface();
    virtual ~LuDDSSurface();

    // Allocates a zero-filled buffer for the format and size. Sizes must be positive and the
    // buffer must fit in a signed 32-bit byte count. An unknown format gives an empty surface
    // and succeeds. On failure the surface is left empty and false is returned.
    bool Create(int format, int width, int height);
    void Destroy();

    unsigned char *GetBuffer() { return m_buffer; }
    const unsigned char *GetBuffer() const { return m_buffer; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetPitch() const { return m_pitch; }
    int GetBytesPerPixel() const { return m_bytesPerPixel; }
    int GetPixelFormat() const { return m_pixelFormat; }
    int GetBlockWidth() const { return m_blocksPerRow; }
    int GetBlockHeight() const { return m_blockRows; }
    int GetDXTBlockSize() const { return m_blockSize; }
    // Block formats: blocks per row x block rows x block size; otherwise pitch x height.
    int GetTotalSize() const;

    bool IsRGBAFormat() const { return IsRGBAFormat(m_pixelFormat); }
    bool IsDXTFormat() const { return IsDXTFormat(m_pixelFormat); }
    bool IsLuminanceFormat() const { return IsLuminanceFormat(m_pixelFormat); }
    static bool IsRGBAFormat(int format) { return format == 1 || format == 2; }
    static bool IsDXTFormat(int format) { return format >= 3 && format <= 7; }
    static bool IsLuminanceFormat(int format) { return format == 8; }

    // Unchecked addressing helpers; callers stay inside the surface.
    unsigned char *GetScanLine(int row) { return m_buffer + row * m_pitch; }
    const unsigned char *GetScanLine(int row) const { return m_buffer + row * m_pitch; }
    unsigned char *GetPixel(int x, int y) { return m_buffer + x * m_bytesPerPixel + y * m_pitch; }
    const unsigned char *GetPixel(int x, int y) const
    {
        return m_buffer + x * m_bytesPerPixel + y * m_pitch;
    }
    unsigned char *GetDXTBlock(int bx, int by)
    {
        return m_buffer + (bx + by * m_blocksPerRow) * m_blockSize;
    }
    const unsigned char *GetDXTBlock(int bx, int by) const
    {
        return m_buffer + (bx + by * m_blocksPerRow) * m_blockSize;
    }

    // Re-creates the destination as 32-bit colour of the same size and fills it: blocks are
    // decompressed, luminance is copied into all four bytes, 32-bit data is copied as it is.
    // False when the destination is null, is this surface, or cannot be allocated.
    bool ChangeFormatToRGBA(LuDDSSurface *destination) const;

    // Decodes one S3TC block of the given format into 16 pixels (4 rows of 4, blue, green,
    // red, alpha each). Exposed so that the decoder can be checked block by block.
    static void DecodeDXTBlock(int format, const unsigned char *block, unsigned char out[64]);

private:
    LuDDSSurface(const LuDDSSurface &) = delete;
    LuDDSSurface &operator=(const LuDDSSurface &) = delete;

    int m_pixelFormat;
    unsigned char *m_buffer;
    int m_width;
    int m_height;
    int m_pitch;
    int m_bytesPerPixel;
    int m_blocksPerRow;
    int m_blockRows;
    int m_blockSize;
};
