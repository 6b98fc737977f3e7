// One 2D image in one of the core's pixel formats. Texture loaders fill it, viewers and savers
// read its memory directly; it never converts pixels. Copies (CopyFrom) share the pixels until
// one of them is written: the non-const accessors give a surface pixels of its own first.
#pragma once

#include "LuCoreAPI.h"
#include "LuPixelFormat.h"
#include "LuPixelMemory.h"

#include <cstdint>

class LU_CORE_API LuSurface
{
public:
    LuSurface() = default;
    virtual ~LuSurface();
    // Surfaces are copied only explicitly, with CopyFrom.
    LuSurface(const LuSurface &) = delete;

    // Frees the pixel memory and clears every field but the format.
    virtual void Destroy();

    // Replaces the image by a new zero-filled one. Uncompressed formats get rows of
    // width x bytes-per-pixel bytes without gaps. DXT formats get ceil(width / 4) x
    // ceil(height / 4) blocks (at least one each way) of 8 bytes (DXT1) or 16 bytes, and a pitch
    // and bytes per pixel of 0. Formats of 0 bits (DEFAULT, UYVY, YUY2) get an empty buffer and
    // succeed. False, leaving an empty surface, for a negative size, a format outside 0 to 47, a
    // buffer larger than the int total size can express, or when memory runs out.
    bool Create(LuPixelFormatType format, int width, int height);

    // Makes this surface a copy of source (format, sizes and pixels); the pixels stay shared
    // until either surface is written.
    void CopyFrom(const LuSurface &source);
    // Equal for surfaces whose pixels are the same block, unwritten since; 0 without pixels.
    uint64_t GetContentIdentity() const { return m_memory.GetIdentity(); }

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

    // The non-const accessors are for writing: a surface that shares its pixels gets its own
    // first. Readers use the const ones.
    unsigned char *GetBuffer() { return m_memory.Write(); }
    const unsigned char *GetBuffer() const { return m_memory.Read(); }

    // Addresses inside the buffer; the caller keeps the coordinates within the reported sizes.
    unsigned char *GetScanLine(int y) { return GetBuffer() + static_cast<long>(y) * m_pitch; }
    const unsigned char *GetScanLine(int y) const
    {
        return GetBuffer() + static_cast<long>(y) * m_pitch;
    }
    unsigned char *GetPixel(int x, int y) { return GetBuffer() + PixelOffset(x, y); }
    const unsigned char *GetPixel(int x, int y) const { return GetBuffer() + PixelOffset(x, y); }
    unsigned char *GetDXTBlock(int bx, int by) { return GetBuffer() + BlockOffset(bx, by); }
    const unsigned char *GetDXTBlock(int bx, int by) const
    {
        return GetBuffer() + BlockOffset(bx, by);
    }

private:
    // Every field, the pixels shared: what CopyFrom does.
    LuSurface &operator=(const LuSurface &) = default;

    long PixelOffset(int x, int y) const
    {
        return static_cast<long>(x) * m_bytesPerPixel + static_cast<long>(y) * m_pitch;
    }
    long BlockOffset(int bx, int by) const
    {
        return (static_cast<long>(bx) + static_cast<long>(by) * m_dxtBlockWidth) * m_dxtBlockSize;
    }

    LuPixelFormatType m_format = LU_PIXEL_FORMAT_DEFAULT;
    LuPixelMemory m_memory;
    int m_width = 0;
    int m_height = 0;
    int m_pitch = 0;
    int m_bytesPerPixel = 0;
    int m_dxtBlockSize = 0;
    int m_dxtBlockWidth = 0;
    int m_dxtBlockHeight = 0;
    int m_totalSize = 0;
};
