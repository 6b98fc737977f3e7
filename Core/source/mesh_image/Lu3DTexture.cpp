/*
 * Builds, copies and frees a mip chain of volumes held in one array. Create and CopyFrom start
 * with Destroy, so a failure leaves no levels behind. The level count and sizes describe the array
 * and are reset together with it.
 */
#include "Lu3DTexture.h"

#include <new>

Lu3DTexture::~Lu3DTexture()
{
    Destroy();
}

void Lu3DTexture::Destroy()
{
    delete[] m_mipmaps;
    m_mipmaps = nullptr;
    m_numMipmaps = 0;
    m_width = 0;
    m_height = 0;
    m_depth = 0;
}

bool Lu3DTexture::Create(LuPixelFormatType format, int width, int height, int depth, int mipLevels)
{
    Destroy();
    if (!ResolveMipLevels(format, width, height, depth, mipLevels))
        return false;

    m_format = format;
    m_mipmaps = new (std::nothrow) LuVolume[mipLevels];
    if (!m_mipmaps)
        return false;
    m_numMipmaps = mipLevels;
    m_width = width;
    m_height = height;
    m_depth = depth;

    // For 8 x 4 x 2 the full chain is 8 x 4 x 2, 4 x 2 x 1, 2 x 1 x 1, 1 x 1 x 1.
    int w = width;
    int h = height;
    int d = depth;
    for (int level = 0; level < mipLevels; ++level) {
        if (!m_mipmaps[level].Create(format, w, h, d)) {
            Destroy();
            return false;
        }
        w = LuNextMipSize(w);
        h = LuNextMipSize(h);
        d = LuNextMipSize(d);
    }
    return true;
}

bool Lu3DTexture::CopyFrom(const LuTexture &source)
{
    if (&source == this)
        return true;
    Destroy();
    // The type check makes the downcast below valid; a source of another type leaves this texture
    // empty.
    if (source.GetTextureType() != LU_TEXTURE_VOLUME)
        return false;
    const Lu3DTexture &other = static_cast<const Lu3DTexture &>(source);
    m_format = other.m_format;
    if (!CopyLevels(other.m_mipmaps, other.m_numMipmaps, m_mipmaps))
        return false;
    m_numMipmaps = other.m_numMipmaps;
    m_width = other.m_width;
    m_height = other.m_height;
    m_depth = other.m_depth;
    return true;
}
