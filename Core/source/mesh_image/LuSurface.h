// One 2D image in one of the core's pixel formats. Texture loaders fill it, viewers and savers
// read its memory directly; it never converts pixels.
#pragma once

#include "LuCoreAPI.h"
#include "LuPixelFormat.h"

class LU_CORE_API LuSurface
{
public:
    LuSurface() = default;
    virtual ~LuSurface();
    // A surface owns its pixel memory; it is filled in place and never copied.
    LuSurface(const LuSurface &) = delete;
    LuSurface &operator=(const LuSurface &) = delete;

    // Frees the pixel memory and clears every field but the format.
    virtual void Destroy();

    // Replaces the image by a new zero-filled one. Uncompressed formats get rows of
    // width x bytes-per-pixel bytes without gaps. DXT formats get ceil(width / 4) x
    // ceil(height / 4) blocks (at least one each way) of 8 bytes (DXT1) or 16 bytes, and a pitch
    // and bytes per pixel of 0. Formats of 0 bits (DEFAULT, UYVY, YUY2) get an empty buffer and
    // succeed. False, leaving an empty surface, for a negative size, a format outside 0 to 47, a
    // buffer larger than the int total size can express, or when memory runs out.
    bool Create(LuPixelFormatType format, int width, int height);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetPitch() const { return m_pitch; }
    int GetBytesPerPixel() const { return m_bytesPerPixel; }
    LuPixelFormatType GetPixelFormat() const { return m_format; }
    int GetTotalSize() const { return m_totalSize; }
    int GetDXTBlockSize() const { return m_dxtBlockSize; }
    int GetDXTBlockWidth() const { return m_dxtBlockWidth; }
    int GetDXTBlockHeight() const { return m_dxtBlockHeight; }
    bool IsDXTFormat() const { return LuIsDXTPixelFormat(m_format); }

    unsigned char *GetBuffer() { return m_buffer; }
    const unsigned char *GetBuffer() const { return m_buffer; }

    // Addresses inside the buffer; the caller keeps the coordinates within the reported sizes.
    unsigned char *GetScanLine(int y) { return m_buffer + static_cast<long>(y) * m_pitch; }
    const unsigned char *GetScanLine(int y) const
    {
        return m_buffer + static_cast<long>(y) * m_pitch;
    }
    unsigned char *GetPixel(int x, int y)
    {
        return m_buffer + static_cast<long>(x) * m_bytesPerPixel + static_cast<long>(y) * m_pitch;
    }
    const unsigned char *GetPixel(int x, int y) const
    {
        return m_buffer + static_cast<long>(x) * m_bytesPerPixel + static_cast<long>(y) * m_pitch;
    }
    unsigned char *GetDXTBlock(int bx, int by)
    {
        return m_buffer +
               (static_cast<long>(bx) + static_cast<long>(by) * m_dxtBlockWidth) * m_dxtBlockSize;
    }
    const unsigned char *GetDXTBlock(int bx, int by) const
    {
        return m_buffer +
               (static_cast<long>(bx) + static_cast<long>(by) * m_dxtBlockWidth) * m_dxtBlockSize;
    }

private:
    LuPixelFormatType m_format = LU_PIXEL_FORMAT_DEFAULT;
    unsigned char *m_buffer = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_pitch = 0;
    int m_bytesPerPixel = 0;
    int m_dxtBlockSize = 0;
    int m_dxtBlockWidth = 0;
    int m_dxtBlockHeight = 0;
    int m_totalSize = 0;
};
