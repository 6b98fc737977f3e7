// The images a DDS file holds: a 2D texture with its mip chain, a cube map of six such
// textures, and a volume texture whose levels are volumes of slices.
#pragma once

#include "LuDDSSurface.h"

enum LU_DDS_CUBEMAP_FACE {
    LU_DDS_CUBEMAP_POSITIVE_X = 0,
    LU_DDS_CUBEMAP_NEGATIVE_X = 1,
    LU_DDS_CUBEMAP_POSITIVE_Y = 2,
    LU_DDS_CUBEMAP_NEGATIVE_Y = 3,
    LU_DDS_CUBEMAP_POSITIVE_Z = 4,
    LU_DDS_CUBEMAP_NEGATIVE_Z = 5,
};

// Size of mip level `level` of a dimension: halved per level, never below 1.
LU_UTIL_API int LuDDSLevelSize(int size, int level);

class LU_UTIL_API LuDDSTexture
{
public:
    LuDDSTexture();
    virtual ~LuDDSTexture();

    // Creates `levels` zero-filled levels, each half the size of the one before (minimum 1).
    // On failure everything is released and false is returned.
    bool Create(int format, int width, int height, int levels);
    void Destroy();

    // Null when level is outside 0 .. GetNumMipmaps() - 1.
    LuDDSSurface *GetMipmap(int level);
    const LuDDSSurface *GetMipmap(int level) const;
    int GetNumMipmaps() const { return m_levelCount; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetPixelFormat() const { return m_pixelFormat; }

private:
    LuDDSTexture(const LuDDSTexture &) = delete;
    LuDDSTexture &operator=(const LuDDSTexture &) = delete;

    int m_levelCount;
    LuDDSSurface *m_levels;
    int m_pixelFormat;
    int m_width;
    int m_height;
};

class LU_UTIL_API LuDDSCubemap
{
public:
    LuDDSCubemap();
    virtual ~LuDDSCubemap();

    // Creates six faces, each a texture of the given format, size and level count.
    bool Create(int format, int width, int height, int levels);
    void Destroy();

    // Null for a face outside 0 .. 5 or before Create.
    LuDDSTexture *GetFace(LU_DDS_CUBEMAP_FACE face);
    const LuDDSTexture *GetFace(LU_DDS_CUBEMAP_FACE face) const;
    int GetNumMipmaps() const { return m_levelCount; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetPixelFormat() const { return m_pixelFormat; }

private:
    LuDDSCubemap(const LuDDSCubemap &) = delete;
    LuDDSCubemap &operator=(const LuDDSCubemap &) = delete;

    LuDDSTexture *m_faces;
    int m_levelCount;
    int m_pixelFormat;
    int m_width;
    int m_height;
};

class LU_UTIL_API LuDDSVolume
{
public:
    LuDDSVolume();
    virtual ~LuDDSVolume();

    // Creates `depth` zero-filled slices of the format and size.
    bool Create(int format, int width, int height, int depth);
    void Destroy();

    // Null when index is outside 0 .. GetDepth() - 1.
    LuDDSSurface *GetSlice(int index);
    const LuDDSSurface *GetSlice(int index) const;
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetDepth() const { return m_depth; }
    int GetPixelFormat() const { return m_pixelFormat; }
    bool IsRGBAFormat() const { return LuDDSSurface::IsRGBAFormat(m_pixelFormat); }
    bool IsDXTFormat() const { return LuDDSSurface::IsDXTFormat(m_pixelFormat); }
    bool IsLuminanceFormat() const { return LuDDSSurface::IsLuminanceFormat(m_pixelFormat); }

    // Copies all slices, one after another, into one contiguous buffer (released by
    // DestroyVolumeMemory, Destroy, Create or destruction).
    bool CreateVolumeMemory();
    void DestroyVolumeMemory();
    unsigned char *GetVolumeBuffer() { return m_volumeBuffer; }
    const unsigned char *GetVolumeBuffer() const { return m_volumeBuffer; }

    // Re-creates the destination as 32-bit colour with the same size and depth and converts
    // slice by slice (see LuDDSSurface::ChangeFormatToRGBA).
    bool ChangeFormatToRGBA(LuDDSVolume *destination) const;

private:
    LuDDSVolume(const LuDDSVolume &) = delete;
    LuDDSVolume &operator=(const LuDDSVolume &) = delete;

    int m_pixelFormat;
    int m_width;
    int m_height;
    int m_depth;
    int m_sliceCount;
    LuDDSSurface *m_slices;
    unsigned char *m_volumeBuffer;
};

class LU_UTIL_API LuDDSVolumeTexture
{
public:
    LuDDSVolumeTexture();
    virtual ~LuDDSVolumeTexture();

    // Creates `levels` volumes, halving width, height and depth per level (minimum 1).
    bool Create(int format, int width, int height, int depth, int levels);
    void Destroy();

    LuDDSVolume *GetMipmap(int level);
    const LuDDSVolume *GetMipmap(int level) const;
    int GetNumMipmaps() const { return m_levelCount; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetDepth() const { return m_depth; }
    int GetPixelFormat() const { return m_pixelFormat; }

private:
    LuDDSVolumeTexture(const LuDDSVolumeTexture &) = delete;
    LuDDSVolumeTexture &operator=(const LuDDSVolumeTexture &) = delete;

    int m_levelCount;
    LuDDSVolume *m_levels;
    int m_pixelFormat;
    int m_width;
    int m_height;
    int m_depth;
};
