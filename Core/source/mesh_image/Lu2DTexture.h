// A 2D texture: a mip chain of surfaces, level 0 the largest.
#pragma once

#include "LuSurface.h"
#include "LuTexture.h"

class LU_CORE_API Lu2DTexture : public LuTexture
{
public:
    Lu2DTexture() = default;
    ~Lu2DTexture() override;

    // Frees every level; the level count, width and height become 0, the format stays.
    void Destroy() override;

    // Builds the chain: mipLevels 0 means the full chain (LuGetFullMipChainLength), any other
    // count is used as given, levels past 1 x 1 staying 1 x 1. Each level halves the size of the
    // one before, never below 1. False, leaving the texture empty, for a negative size, a count
    // below 0 or above LU_MAX_MIP_LEVELS, or when any level cannot be created.
    bool Create(LuPixelFormatType format, int width, int height, int mipLevels);
    bool CopyFrom(const LuTexture &source) override;

    int GetNumMipmaps() const { return m_numMipmaps; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    LuPixelFormatType GetPixelFormat() const override { return m_format; }
    LuTextureType GetTextureType() const override { return LU_TEXTURE_2D; }

    // The level is the caller's to keep within 0 to GetNumMipmaps() - 1.
    LuSurface *GetMipmap(int level) { return &m_mipmaps[level]; }
    const LuSurface *GetMipmap(int level) const { return &m_mipmaps[level]; }

private:
    int m_numMipmaps = 0;
    LuSurface *m_mipmaps = nullptr;
    LuPixelFormatType m_format = LU_PIXEL_FORMAT_DEFAULT;
    int m_width = 0;
    int m_height = 0;
};
