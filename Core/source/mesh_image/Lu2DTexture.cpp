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
