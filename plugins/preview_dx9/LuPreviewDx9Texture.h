// Run-time texture resources of the viewer: a managed Direct3D texture (2D, volume or cube)
// filled from a texture variable's image, and a renderable texture: a render-target texture of
// the node's size and format with a depth buffer of its own.
#pragma once

#include "LuD3DTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class LuDx9BaseTexture;
class LuDx9Device;
class LuDx9Surface;
class LuDx9Texture;
class LuPreviewDx9Window;
class LuRenderableTexture;
class LuTextureVariable;

class LuPreviewDx9TextureResource
{
public:
    explicit LuPreviewDx9TextureResource(LuTextureVariable *variable);
    ~LuPreviewDx9TextureResource();

    // Builds the texture from the variable's image on the window's device (see the .cpp).
    void Create(LuPreviewDx9Window *window);
    void Release();

    LuTextureVariable *GetVariable() const { return m_variable; }
    LuDx9BaseTexture *GetTexture() const { return m_texture; }
    int64_t GetFileTime() const { return m_fileTime; }
    bool IsSupportedAsTexture() const { return m_texture2D; }
    bool IsSupportedAsVertexTexture() const { return m_vertexTexture; }

private:
    LuPreviewDx9TextureResource(const LuPreviewDx9TextureResource &) = delete;
    LuPreviewDx9TextureResource &operator=(const LuPreviewDx9TextureResource &) = delete;

    LuTextureVariable *m_variable; // not owned
    LuDx9BaseTexture *m_texture = nullptr;
    int64_t m_fileTime = 0;
    bool m_texture2D = false;
    bool m_vertexTexture = false;
};

// One dimension of a renderable texture by the size rules: a value of 0 or less becomes 1; with
// mip maps on a device without full non-power-of-two support a value that is no power of two
// becomes the next one; above 2048 it is capped at 2048. lines receives the output lines the
// change writes (name: the node's name; width: which dimension).
int LuPreviewRenderableDimension(int requested, bool mipMaps, bool fullNonPow2, bool width,
                                 const std::u16string &name, std::vector<std::u16string> *lines);
// What turning mip-map generation on does to one dimension: the next power of two, with the
// warning lines, on a device without full non-power-of-two support.
int LuPreviewMipMapDimension(int value, bool fullNonPow2, bool width, const std::u16string &name,
                             std::vector<std::u16string> *lines);

class LuPreviewDx9RenderableTextureResource
{
public:
    // Sizes itself from the node by SetWidth, SetHeight and SetGenerateMipMaps in this order.
    LuPreviewDx9RenderableTextureResource(LuDx9Device *device, LuRenderableTexture *node);
    ~LuPreviewDx9RenderableTextureResource();

    void SetWidth(LuDx9Device *device, int width);
    void SetHeight(LuDx9Device *device, int height);
    void SetGenerateMipMaps(LuDx9Device *device, bool generate);
    void SetFormat(LuD3DFormat format) { m_format = format; }
    // Builds the render-target texture and its depth buffer (see the .cpp).
    void Create(LuPreviewDx9Window *window);
    void Release();
    // The texture's depth surface, made (D16, the texture's size) when it has none yet; null
    // when the device cannot make one.
    LuDx9Surface *EnsureDepthSurface(LuDx9Device *device);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    LuD3DFormat GetFormat() const { return m_format; }
    bool GetGenerateMipMaps() const { return m_mipMaps; }
    LuRenderableTexture *GetNode() const { return m_node; }
    LuDx9Texture *GetTexture() const { return m_texture; }
    LuDx9Surface *GetDepthSurface() const { return m_depth; }
    bool IsSupportedAsTexture() const { return m_asTexture; }
    bool IsSupportedAsVertexTexture() const { return m_asVertexTexture; }
    bool IsSupportedAsRenderTarget() const { return m_asRenderTarget; }

    // Whether the device's texture caps allow any size with mip maps (no conditional support).
    static bool HasFullNonPow2Support(LuDx9Device *device);

private:
    LuPreviewDx9RenderableTextureResource(const LuPreviewDx9RenderableTextureResource &) = delete;
    LuPreviewDx9RenderableTextureResource &
    operator=(const LuPreviewDx9RenderableTextureResource &) = delete;
    void SetDimension(LuDx9Device *device, int value, bool width);

    int m_width = 0;
    int m_height = 0;
    LuD3DFormat m_format = LU_D3DFMT_UNKNOWN;
    bool m_mipMaps = false;
    LuRenderableTexture *m_node; // not owned
    LuDx9Texture *m_texture = nullptr;
    LuDx9Surface *m_depth = nullptr;
    bool m_asTexture = false;
    bool m_asVertexTexture = false;
    bool m_asRenderTarget = false;
};
