// A volume texture: a mip chain of volumes, level 0 the largest.
#pragma once

#include "LuTexture.h"
#include "LuVolume.h"

class LU_CORE_API Lu3DTexture : public LuTexture
{
public:
    Lu3DTexture() = default;
    ~Lu3DTexture() override;

    // Frees every level; the level count, width, height and depth become 0, the format stays.
    void Destroy() override;

    // Builds the chain as Lu2DTexture::Create does, halving all three dimensions per level.
    bool Create(LuPixelFormatType format, int width, int height, int depth, int mipLevels);
    bool CopyFrom(const LuTexture &source) override;

    int GetNumMipmaps() const { return m_numMipmaps; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetDepth() const { return m_depth; }
    LuPixelFormatType GetPixelFormat() const override { return m_format; }
    LuTextureType GetTextureType() const override { return LU_TEXTURE_VOLUME; }

    // The level is the caller's to keep within 0 to GetNumMipmaps() - 1.
    LuVolume *GetMipmap(int level) { return &m_mipmaps[level]; }
    const LuVolume *GetMipmap(int level) const { return &m_mipmaps[level]; }

private:
    int m_numMipmaps = 0;
    LuVolume *m_mipmaps = nullptr;
    LuPixelFormatType m_format = LU_PIXEL_FORMAT_DEFAULT;
    int m_width = 0;
    int m_height = 0;
    int m_depth = 0;
};
