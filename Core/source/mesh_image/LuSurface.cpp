/*
 * Obtains a memory layout for the requested format and size, allocates zero-filled pixels for it
 * and only then records the dimensions, so a failed Create leaves every size at 0.
 */
#include "LuSurface.h"

#include "LuImageLayout.h"

#include <new>

LuSurface::~LuSurface() = default;

void LuSurface::Destroy()
{
    m_memory.Reset();
    m_width = 0;
    m_height = 0;
    m_pitch = 0;
    m_bytesPerPixel = 0;
    m_dxtBlockSize = 0;
    m_dxtBlockWidth = 0;
    m_dxtBlockHeight = 0;
    m_totalSize = 0;
}

bool LuSurface::Create(LuPixelFormatType format, int width, int height)
{
    Destroy();
    LuImageLayout layout;
    if (!LuComputeImageLayout(format, width, height, 1, &layout))
        return false;
    // Set before the allocation: when memory runs out the surface is empty but already reports the
    // new format.
    m_format = format;

    if (!m_memory.Allocate(layout.totalSize))
        return false;

    m_width = width;
    m_height = height;
    m_pitch = layout.pitch;
    m_bytesPerPixel = layout.bytesPerPixel;
    m_dxtBlockSize = layout.dxtBlockSize;
    m_dxtBlockWidth = layout.dxtBlockWidth;
    m_dxtBlockHeight = layout.dxtBlockHeight;
    m_totalSize = layout.totalSize;
    return true;
}

void LuSurface::CopyFrom(const LuSurface &source)
{
    if (&source != this)
        *this = source;
}
