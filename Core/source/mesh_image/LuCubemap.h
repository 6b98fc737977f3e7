// A cube map: six square faces, each a mip chain of surfaces. The surface of face f at level m
// is entry m x 6 + f.
#pragma once

#include "LuSurface.h"
#include "LuTexture.h"

class LU_CORE_API LuCubemap : public LuTexture
{
public:
    LuCubemap() = default;
    ~LuCubemap() override;

    // Deletes every face surface; the edge size and level count become 0, the format stays.
    void Destroy() override;

    // Builds six chains of edge x edge levels as Lu2DTexture::Create does (mipLevels 0: the
    // full chain). False for a negative edge, a count below 0 or above LU_MAX_MIP_LEVELS, or
    // when memory runs out; the cube map is then left empty.
    bool Create(LuPixelFormatType format, int edgeSize, int mipLevels);
    bool CopyFrom(const LuTexture &source) override;

    int GetNumMipmaps() const { return m_numMipmaps; }
    int GetEdgeSize() const { return m_edgeSize; }
    LuPixelFormatType GetPixelFormat() const override { return m_format; }
    LuTextureType GetTextureType() const override { return LU_TEXTURE_CUBEMAP; }

    // Face and level are the caller's to keep within range.
    LuSurface *GetFaceSurface(LuCubemapFaceType face, int level)
    {
        return m_faces[level * LU_NUM_CUBEMAP_FACES + face];
    }
    const LuSurface *GetFaceSurface(LuCubemapFaceType face, int level) const
    {
        return m_faces[level * LU_NUM_CUBEMAP_FACES + face];
    }

private:
    LuSurface **m_faces = nullptr;
    int m_numMipmaps = 0;
    LuPixelFormatType m_format = LU_PIXEL_FORMAT_DEFAULT;
    int m_edgeSize = 0;
};
