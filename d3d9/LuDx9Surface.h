// A 2D image: a level (or cube face level) of a texture, or a standalone render target,
// depth-stencil surface, offscreen plain surface or back buffer.
#pragma once

#include "LuDx9Resource.h"

#include <memory>

class LuDx9BaseTexture;
class LuDx9Image;

class LU_DX9_API LuDx9Surface final : public LuDx9Resource
{
public:
    // A surface of a texture lives as long as its texture: its references are the texture's.
    uint32_t AddRef() override;
    uint32_t Release() override;

    LuHResult GetDesc(LuD3DSurfaceDesc *desc);
    // Locks the whole surface (rect null) or a rectangle; compressed formats need a rectangle
    // on 4x4 block boundaries. Locking is refused where Direct3D refuses it: default-pool
    // textures without DYNAMIC usage, render targets not created lockable, depth surfaces.
    LuHResult LockRect(LuD3DLockedRect *locked, const LuD3DRect *rect, uint32_t flags);
    LuHResult UnlockRect();
    // The texture this surface belongs to, or null for a standalone surface (adds a reference).
    LuDx9BaseTexture *GetContainerTexture();

private:
    friend class LuDx9Device;
    friend class LuDx9BaseTexture;
    friend class LuDx9Texture;
    friend class LuDx9CubeTexture;

    // Standalone surface with its own storage.
    LuDx9Surface(LuDx9Device *device, const LuD3DSurfaceDesc &desc, bool lockable);
    // Surface of a texture.
    LuDx9Surface(LuDx9BaseTexture *container, LuDx9Image *image, const LuD3DSurfaceDesc &desc,
                 uint32_t face, uint32_t level, bool lockable);
    ~LuDx9Surface() override;
    void ReleaseGL() override;
    void AbandonGL() override;
    void RestoreGL() override;
    bool CreateStorage();
    // Makes the context of the device this surface (or its texture) belongs to current.
    bool MakeOwnerCurrent() const;

    LuDx9Image *Image() const { return m_image; }
    LuDx9BaseTexture *Container() const { return m_container; }
    uint32_t Face() const { return m_face; }
    uint32_t Level() const { return m_level; }
    const LuD3DSurfaceDesc &Desc() const { return m_desc; }
    // Where Direct3D's rows (counted from the top) lie in GL, for surfaces stored either way
    // up (see LuDx9Image::SetBottomUpRows): the GL row of the lowest GL row of the span of
    // `rows` rows from `top`, and the GL coordinates of a rectangle's top and bottom edges
    // (top above bottom in GL for a bottom-up surface). For rectangles within the rows that
    // lie bottom-up: colour surfaces lie all one way, a depth surface is copied whole.
    int32_t GLRow(int32_t top, int32_t rows) const;
    void GLEdges(const LuD3DRect &rect, int32_t &top, int32_t &bottom) const;
    bool IsRenderTarget() const { return (m_desc.Usage & LU_D3DUSAGE_RENDERTARGET) != 0; }
    bool IsDepthStencil() const { return (m_desc.Usage & LU_D3DUSAGE_DEPTHSTENCIL) != 0; }
    // Called when the contents changed (drawn into, copied into, written through a lock):
    // textures that generate their mips regenerate them before they are next sampled.
    void MarkChanged();

    LuDx9BaseTexture *m_container = nullptr;
    LuDx9Image *m_image = nullptr;
    std::unique_ptr<LuDx9Image> m_ownImage;
    LuD3DSurfaceDesc m_desc;
    uint32_t m_face = 0;
    uint32_t m_level = 0;
    bool m_lockable = false;
    bool m_locked = false;
    uint32_t m_lockFlags = 0;
};
