#include "LuDDSTexture.h"

#include <climits>
#include <cstring>
#include <new>

int LuDDSLevelSize(int size, int level)
{
    if (level >= 31)
        return 1;
    const int halved = size >> level;
    return halved < 1 ? 1 : halved;
}

// ---- LuDDSTexture ----

LuDDSTexture::LuDDSTexture()
    : m_levelCount(0)
    , m_levels(nullptr)
    , m_pixelFormat(LU_DDS_PF_A8R8G8B8)
    , m_width(0)
    , m_height(0)
{}

LuDDSTexture::~LuDDSTexture()
{
    Destroy();
}

void LuDDSTexture::Destroy()
{
    delete[] m_levels;
    m_levels = nullptr;
    m_levelCount = 0;
    m_width = m_height = 0;
}

bool LuDDSTexture::Create(int format, int width, int height, int levels)
{
    Destroy();
    m_pixelFormat = format;
    if (levels <= 0 || width <= 0 || height <= 0)
        return false;
    m_levels = new (std::nothrow) LuDDSSurface[static_cast<size_t>(levels)];
    if (!m_levels)
        return false;
    m_levelCount = levels;
    m_width = width;
    m_height = height;
    for (int i = 0; i < levels; ++i) {
        if (!m_levels[i].Create(format, LuDDSLevelSize(width, i), LuDDSLevelSize(height, i))) {
            Destroy();
            return false;
        }
    }
    return true;
}

LuDDSSurface *LuDDSTexture::GetMipmap(int level)
{
    return level >= 0 && level < m_levelCount ? &m_levels[level] : nullptr;
}

const LuDDSSurface *LuDDSTexture::GetMipmap(int level) const
{
    return level >= 0 && level < m_levelCount ? &m_levels[level] : nullptr;
}

// ---- LuDDSCubemap ----

LuDDSCubemap::LuDDSCubemap()
    : m_faces(nullptr)
    , m_levelCount(0)
    , m_pixelFormat(LU_DDS_PF_A8R8G8B8)
    , m_width(0)
    , m_height(0)
{}

LuDDSCubemap::~LuDDSCubemap()
{
    Destroy();
}

void LuDDSCubemap::Destroy()
{
    delete[] m_faces;
    m_faces = nullptr;
    m_levelCount = 0;
    m_width = m_height = 0;
}

bool LuDDSCubemap::Create(int format, int width, int height, int levels)
{
    Destroy();
    m_pixelFormat = format;
    m_faces = new (std::nothrow) LuDDSTexture[6];
    if (!m_faces)
        return false;
    for (int face = 0; face < 6; ++face) {
        if (!m_faces[face].Create(format, width, height, levels)) {
            Destroy();
            return false;
        }
    }
    m_levelCount = levels;
    m_width = width;
    m_height = height;
    return true;
}

LuDDSTexture *LuDDSCubemap::GetFace(LU_DDS_CUBEMAP_FACE face)
{
    return m_faces && face >= 0 && face < 6 ? &m_faces[face] : nullptr;
}

const LuDDSTexture *LuDDSCubemap::GetFace(LU_DDS_CUBEMAP_FACE face) const
{
    return m_faces && face >= 0 && face < 6 ? &m_faces[face] : nullptr;
}

// ---- LuDDSVolume ----

LuDDSVolume::LuDDSVolume()
    : m_pixelFormat(LU_DDS_PF_A8R8G8B8)
    , m_width(0)
    , m_height(0)
    , m_depth(0)
    , m_sliceCount(0)
    , m_slices(nullptr)
    , m_volumeBuffer(nullptr)
{}

LuDDSVolume::~LuDDSVolume()
{
    Destroy();
}

void LuDDSVolume::Destroy()
{
    DestroyVolumeMemory();
    delete[] m_slices;
    m_slices = nullptr;
    m_sliceCount = 0;
    m_width = m_height = m_depth = 0;
}

bool LuDDSVolume::Create(int format, int width, int height, int depth)
{
    Destroy();
    m_pixelFormat = format;
    if (depth <= 0 || width <= 0 || height <= 0)
        return false;
    m_slices = new (std::nothrow) LuDDSSurface[static_cast<size_t>(depth)];
    if (!m_slices)
        return false;
    m_sliceCount = depth;
    m_width = width;
    m_height = height;
    m_depth = depth;
    for (int i = 0; i < depth; ++i) {
        if (!m_slices[i].Create(format, width, height)) {
            Destroy();
            return false;
        }
    }
    return true;
}

LuDDSSurface *LuDDSVolume::GetSlice(int index)
{
    return index >= 0 && index < m_sliceCount ? &m_slices[index] : nullptr;
}

const LuDDSSurface *LuDDSVolume::GetSlice(int index) const
{
    return index >= 0 && index < m_sliceCount ? &m_slices[index] : nullptr;
}

bool LuDDSVolume::CreateVolumeMemory()
{
    DestroyVolumeMemory();
    if (m_sliceCount <= 0)
        return false;
    const long long sliceSize = m_slices[0].GetTotalSize();
    const long long total = sliceSize * m_sliceCount;
    if (total <= 0 || total > INT_MAX)
        return false;
    m_volumeBuffer = new (std::nothrow) unsigned char[static_cast<size_t>(total)];
    if (!m_volumeBuffer)
        return false;
    for (int i = 0; i < m_sliceCount; ++i)
        std::memcpy(m_volumeBuffer + i * sliceSize, m_slices[i].GetBuffer(),
                    static_cast<size_t>(sliceSize));
    return true;
}

void LuDDSVolume::DestroyVolumeMemory()
{
    delete[] m_volumeBuffer;
    m_volumeBuffer = nullptr;
}

bool LuDDSVolume::ChangeFormatToRGBA(LuDDSVolume *destination) const
{
    if (!destination || destination == this)
        return false;
    if (!destination->Create(LU_DDS_PF_A8R8G8B8, m_width, m_height, m_depth))
        return false;
    for (int i = 0; i < m_sliceCount; ++i) {
        if (!m_slices[i].ChangeFormatToRGBA(&destination->m_slices[i])) {
            destination->Destroy();
            return false;
        }
    }
    return true;
}

// ---- LuDDSVolumeTexture ----

LuDDSVolumeTexture::LuDDSVolumeTexture()
    : m_levelCount(0)
    , m_levels(nullptr)
    , m_pixelFormat(LU_DDS_PF_A8R8G8B8)
    , m_width(0)
    , m_height(0)
    , m_depth(0)
{}

LuDDSVolumeTexture::~LuDDSVolumeTexture()
{
    Destroy();
}

void LuDDSVolumeTexture::Destroy()
{
    delete[] m_levels;
    m_levels = nullptr;
    m_levelCount = 0;
    m_width = m_height = m_depth = 0;
}

bool LuDDSVolumeTexture::Create(int format, int width, int height, int depth, int levels)
{
    Destroy();
    m_pixelFormat = format;
    if (levels <= 0 || width <= 0 || height <= 0 || depth <= 0)
        return false;
    m_levels = new (std::nothrow) LuDDSVolume[static_cast<size_t>(levels)];
    if (!m_levels)
        return false;
    m_levelCount = levels;
    m_width = width;
    m_height = height;
    m_depth = depth;
    for (int i = 0; i < levels; ++i) {
        if (!m_levels[i].Create(format, LuDDSLevelSize(width, i), LuDDSLevelSize(height, i),
                                LuDDSLevelSize(depth, i))) {
            Destroy();
            return false;
        }
    }
    return true;
}

LuDDSVolume *LuDDSVolumeTexture::GetMipmap(int level)
{
    return level >= 0 && level < m_levelCount ? &m_levels[level] : nullptr;
}

const LuDDSVolume *LuDDSVolumeTexture::GetMipmap(int level) const
{
    return level >= 0 && level < m_levelCount ? &m_levels[level] : nullptr;
}
