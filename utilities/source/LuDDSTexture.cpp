/*
 * Builds mipmapped textures, cubemaps and volume textures as trees of arrays that end in
 * LuDDSSurface objects. Each Create empties the object and then makes its parts through
 * CreateParts; a refusal at any depth comes back up as false, and each container on the way
 * empties itself. Deleting an array runs its parts' destructors, so one Destroy frees the whole
 * tree below it. Lookups go through PartAt, which turns a bad index into null.
 */
#include "LuDDSTexture.h"

#include <climits>
#include <cstring>
#include <new>

namespace {

// Allocates `count` parts into `parts` and creates each with create(part, index). False when
// memory runs out or a part refuses; the caller then destroys what was made.
template <class Part, class CreatePart> bool CreateParts(Part *&parts, int count, CreatePart create)
{
    // The array is stored in the caller's member before any part is created, so the caller's
    // Destroy can free a half-built set.
    parts = new (std::nothrow) Part[static_cast<size_t>(count)];
    if (!parts)
        return false;
    for (int i = 0; i < count; ++i)
        if (!create(parts[i], i))
            return false;
    return true;
}

// The part at `index`, or null outside 0 .. count - 1 or before anything was made.
template <class Part> Part *PartAt(Part *parts, int count, int index)
{
    return parts && index >= 0 && index < count ? &parts[index] : nullptr;
}

} // namespace

int LuDDSLevelSize(int size, int level)
{
    // Shifting an int by 32 or more is undefined, and a shift by 31 already brings any positive
    // size to 0, which counts as 1.
    if (level >= 31)
        return 1;
    // Size 20 at level 3 gives 2; at level 5 the shift gives 0, which is raised to 1.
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
    // A surface accepts an unrecognised format without looking at its size, so bad sizes must be
    // caught here.
    if (levels <= 0 || width <= 0 || height <= 0)
        return false;
    m_levelCount = levels;
    m_width = width;
    m_height = height;
    // Each side is halved on its own: 8 by 2 gives 8x2, 4x1, 2x1, 1x1. The level count is not
    // capped, so further levels stay 1x1.
    if (!CreateParts(m_levels, levels, [&](LuDDSSurface &level, int i) {
            return level.Create(format, LuDDSLevelSize(width, i), LuDDSLevelSize(height, i));
        })) {
        // Frees the levels made so far and resets the count and sizes set above.
        Destroy();
        return false;
    }
    return true;
}

LuDDSSurface *LuDDSTexture::GetMipmap(int level)
{
    return PartAt(m_levels, m_levelCount, level);
}

const LuDDSSurface *LuDDSTexture::GetMipmap(int level) const
{
    return PartAt<const LuDDSSurface>(m_levels, m_levelCount, level);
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
    // All six faces share one size and level count. Bad values are not checked here; the first
    // face's Create refuses them.
    if (!CreateParts(m_faces, 6, [&](LuDDSTexture &face, int) {
            return face.Create(format, width, height, levels);
        })) {
        Destroy();
        return false;
    }
    m_levelCount = levels;
    m_width = width;
    m_height = height;
    return true;
}

LuDDSTexture *LuDDSCubemap::GetFace(LU_DDS_CUBEMAP_FACE face)
{
    // The 6 must match the number of faces allocated in Create. An enum value outside 0 .. 5 gives
    // null.
    return PartAt(m_faces, 6, face);
}

const LuDDSTexture *LuDDSCubemap::GetFace(LU_DDS_CUBEMAP_FACE face) const
{
    return PartAt<const LuDDSTexture>(m_faces, 6, face);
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
    // The joined copy is a separate allocation from the slices, so both have to be freed.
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
    m_sliceCount = depth;
    m_width = width;
    m_height = height;
    m_depth = depth;
    // Every slice has the full width and height; halving between levels is done by
    // LuDDSVolumeTexture.
    if (!CreateParts(m_slices, depth, [&](LuDDSSurface &slice, int) {
            return slice.Create(format, width, height);
        })) {
        Destroy();
        return false;
    }
    return true;
}

LuDDSSurface *LuDDSVolume::GetSlice(int index)
{
    return PartAt(m_slices, m_sliceCount, index);
}

const LuDDSSurface *LuDDSVolume::GetSlice(int index) const
{
    return PartAt<const LuDDSSurface>(m_slices, m_sliceCount, index);
}

bool LuDDSVolume::CreateVolumeMemory()
{
    // The joined buffer is a snapshot: later changes to a slice do not reach it until this is
    // called again.
    DestroyVolumeMemory();
    if (m_sliceCount <= 0)
        return false;
    // Create gives all slices the same format and size, so the first one speaks for all. With
    // 64-byte slices, slice 2 starts at byte 128.
    const long long sliceSize = m_slices[0].GetTotalSize();
    const long long total = sliceSize * m_sliceCount;
    // The total is 0 when an unrecognised format left the slices without buffers; returning here
    // keeps those null pointers out of memcpy.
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
    // Create on the destination would free the slices about to be read if both were the same
    // volume.
    if (!destination || destination == this)
        return false;
    // Gives the destination as many slices as this volume, so index i below is valid in both. Each
    // slice's conversion then creates its target surface anew.
    if (!destination->Create(LU_DDS_PF_A8R8G8B8, m_width, m_height, m_depth))
        return false;
    for (int i = 0; i < m_sliceCount; ++i) {
        if (!m_slices[i].ChangeFormatToRGBA(&destination->m_slices[i])) {
            // One failed slice empties the whole destination, so the caller never gets a mix of
            // converted and blank slices.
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
    m_levelCount = levels;
    m_width = width;
    m_height = height;
    m_depth = depth;
    // Depth shrinks along with the other sides: 16x16x4 at level 3 is 2x2x1, a volume with a
    // single slice.
    if (!CreateParts(m_levels, levels, [&](LuDDSVolume &level, int i) {
            return level.Create(format, LuDDSLevelSize(width, i), LuDDSLevelSize(height, i),
                                LuDDSLevelSize(depth, i));
        })) {
        Destroy();
        return false;
    }
    return true;
}

LuDDSVolume *LuDDSVolumeTexture::GetMipmap(int level)
{
    return PartAt(m_levels, m_levelCount, level);
}

const LuDDSVolume *LuDDSVolumeTexture::GetMipmap(int level) const
{
    return PartAt<const LuDDSVolume>(m_levels, m_levelCount, level);
}
