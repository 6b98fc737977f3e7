/*
 * Allocates voxels for a computed layout and records format, sizes and pitches only once the
 * memory exists, so a failed Create leaves the sizes at 0 and the previous format in place.
 */
#include "LuVolume.h"

#include "LuImageLayout.h"

#include <new>

LuVolume::~LuVolume() = default;

void LuVolume::Destroy()
{
    m_memory.Reset();
    m_width = 0;
    m_height = 0;
    m_depth = 0;
    m_pitch = 0;
    m_slicePitch = 0;
    // With no buffer there are no bytes: a reader that trusts the total size must not copy.
    m_totalSize = 0;
}

bool LuVolume::Create(LuPixelFormatType format, int width, int height, int depth)
{
    // Lets go of the old voxels before asking for new ones, so this volume never holds both; a
    // failure below therefore loses the old image.
    Destroy();
    LuImageLayout layout;
    if (!LuComputeImageLayout(format, width, height, depth, &layout))
        return false;

    if (!m_memory.Allocate(layout.totalSize))
        return false;

    m_format = format;
    m_width = width;
    m_height = height;
    m_depth = depth;
    m_bytesPerVoxel = layout.bytesPerPixel;
    m_pitch = layout.pitch;
    m_slicePitch = layout.slicePitch;
    m_totalSize = layout.totalSize;
    m_dxtBlockSize = layout.dxtBlockSize;
    m_dxtBlockWidth = layout.dxtBlockWidth;
    m_dxtBlockHeight = layout.dxtBlockHeight;
    return true;
}

void LuVolume::CopyFrom(const LuVolume &source)
{
    if (&source != this)
        *this = source;
}
