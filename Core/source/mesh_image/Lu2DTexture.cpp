/*
 * Builds, copies and frees a mip chain of surfaces held in one array. Create and CopyFrom both
 * empty the texture first, so their failure paths leave it without levels. Destroy also resets the
 * counts, which makes a repeated call harmless.
 */
#include "Lu2DTexture.h"

#include <new>

Lu2DTexture::~Lu2DTexture()
{
    Destroy();
}

void Lu2DTexture::Destroy()
{
    delete[] m_mipmaps;
    m_mipmaps = nullptr;
    m_numMipmaps = 0;
    m_width = 0;
    m_height = 0;
}

bool Lu2DTexture::Create(LuPixelFormatType format, int width, int height, int mipLevels)
{
    Destroy();
    if (!ResolveMipLevels(format, width, height, 0, mipLevels))
        return false;

    m_format = format;
    m_mipmaps = new (std::nothrow) LuSurface[mipLevels];
    if (!m_mipmaps)
        return false;
    m_numMipmaps = mipLevels;
    m_width = width;
    m_height = height;

    // For 8 x 2 the full chain is 8 x 2, 4 x 1, 2 x 1, 1 x 1.
    int w = width;
    int h = height;
    for (int level = 0; level < mipLevels; ++level) {
        if (!m_mipmaps[level].Create(format, w, h)) {
            Destroy();
            return false;
        }
        w = LuNextMipSize(w);
        h = LuNextMipSize(h);
    }
    return true;
}

bool Lu2DTexture::CopyFrom(const LuTexture &source)
{
    // Must come before Destroy, which would otherwise free the very levels to be copied.
    if (&source == this)
        return true;
    Destroy();
    if (source.GetTextureType() != LU_TEXTURE_2D)
        return false;
    const Lu2DTexture &other = static_cast<const Lu2DTexture &>(source);
    m_format = other.m_format;
    if (!CopyLevels(other.m_mipmaps, other.m_numMipmaps, m_mipmaps))
        return false;
    m_numMipmaps = other.m_numMipmaps;
    m_width = other.m_width;
    m_height = other.m_height;
    return true;
}
