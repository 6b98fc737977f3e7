// One 3D image (a stack of depth slices) in one of the core's pixel formats.
#pragma once

#include "LuCoreAPI.h"
#include "LuPixelFormat.h"
#include "LuPixelMemory.h"

#include <cstdint>

class LU_CORE_API LuVolume
{
public:
    LuVolume() = default;
    virtual ~LuVolume();
    // Volumes are copied only explicitly, with CopyFrom; copies share the voxels until one is
    // written (the non-const accessors give a volume voxels of its own first).
    LuVolume(const LuVolume &) = delete;

    // Frees the voxel memory and clears the sizes, pitches and total size; the format, bytes per
    // voxel and DXT block fields keep their values.
    void Destroy();

    // Replaces the image by a new zero-filled one: rows of width x bytes-per-voxel bytes, slices
    // of pitch x height bytes. DXT formats hold, per slice, ceil(width / 4) x ceil(height / 4)
    // blocks (at least one each way) and have a pitch of 0. False, leaving an empty volume, for a
    // negative size, a format outside 0 to 47, more bytes than the int total size can express,
    // or when memory runs out.
    bool Create(LuPixelFormatType format, int width, int height, int depth);

    // Makes this volume a copy of source; the voxels stay shared until either one is written.
    void CopyFrom(const LuVolume &source);
    // Equal for volumes whose voxels are the same block, unwritten since; 0 without voxels.
    uint64_t GetContentIdentity() const { return m_memory.GetIdentity(); }

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetDepth() const { return m_depth; }
    int GetPitch() const { return m_pitch; }
    int GetSlicePitch() const { return m_slicePitch; }
    int GetBytesPerVoxel() const { return m_bytesPerVoxel; }
    int GetTotalSize() const { return m_totalSize; }
    LuPixelFormatType GetPixelFormat() const { return m_format; }
    int GetDXTBlockSize() const { return m_dxtBlockSize; }
    int GetDXTBlockWidth() const { return m_dxtBlockWidth; }
    int GetDXTBlockHeight() const { return m_dxtBlockHeight; }
    bool IsDXTFormat() const { return LuIsDXTPixelFormat(m_format); }

    unsigned char *GetBuffer() { return m_memory.Write(); }
    const unsigned char *GetBuffer() const { return m_memory.Read(); }

    // Addresses inside the buffer; the caller keeps the coordinates within the reported sizes.
    unsigned char *GetSlice(int z) { return GetBuffer() + Offset(0, 0, z); }
    const unsigned char *GetSlice(int z) const { return GetBuffer() + Offset(0, 0, z); }
    unsigned char *GetScanLine(int y, int z) { return GetBuffer() + Offset(0, y, z); }
    const unsigned char *GetScanLine(int y, int z) const { return GetBuffer() + Offset(0, y, z); }
    unsigned char *GetVoxel(int x, int y, int z) { return GetBuffer() + Offset(x, y, z); }
    const unsigned char *GetVoxel(int x, int y, int z) const
    {
        return GetBuffer() + Offset(x, y, z);
    }

private:
    // Every field, the voxels shared: what CopyFrom does.
    LuVolume &operator=(const LuVolume &) = default;

    long Offset(int x, int y, int z) const
    {
        return static_cast<long>(x) * m_bytesPerVoxel + static_cast<long>(y) * m_pitch +
               static_cast<long>(z) * m_slicePitch;
    }

    LuPixelFormatType m_format = LU_PIXEL_FORMAT_DEFAULT;
    int m_width = 0;
    int m_height = 0;
    int m_depth = 0;
    int m_bytesPerVoxel = 0;
    int m_pitch = 0;
    int m_slicePitch = 0;
    int m_totalSize = 0;
    int m_dxtBlockSize = 0;
    int m_dxtBlockWidth = 0;
    int m_dxtBlockHeight = 0;
    LuPixelMemory m_memory;
};
