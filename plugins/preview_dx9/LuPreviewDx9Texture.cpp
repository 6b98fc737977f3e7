/*
 * Builds the Direct3D textures behind two kinds of node: texture variables, whose image is copied
 * into a managed texture, and renderable textures, which get a render target and a depth surface.
 * Both Create forms drop the old objects, ask the window which uses the format allows, and stop
 * with a message if it allows none. For renderable textures the setters first turn the node's size
 * into one the device can take, using the two free dimension functions; Create allocates with that
 * stored size and writes it back to the node when it differs.
 */
#include "LuPreviewDx9Texture.h"

#include "ILuApplication.h"
#include "Lu2DTexture.h"
#include "Lu3DTexture.h"
#include "LuBuiltInPlugInIDs.h"
#include "LuCubemap.h"
#include "LuDx9Device.h"
#include "LuDx9Surface.h"
#include "LuDx9Texture.h"
#include "LuGfxCopy.h"
#include "LuGfxFormat.h"
#include "LuPath.h"
#include "LuPow2.h"
#include "LuPreviewDx9Log.h"
#include "LuPreviewDx9Window.h"
#include "LuRenderableTexture.h"
#include "LuTextureVariable.h"
#include "LuUtilWaitCursor.h"

namespace {

// Upper limit for each side of a renderable texture. It is a power of two, so a capped size still
// suits a mip map chain.
const int kMaxDimension = 2048;
const int kMaxPathChars = 2048;

// The name for messages; a null node or a name without a buffer gives an empty string, because
// building a string from a null pointer is undefined.
std::u16string Name(const LuNode *node)
{
    return node && node->GetName().GetBuffer() ? node->GetName().GetBuffer() : u"";
}

void Output(const std::vector<std::u16string> &lines)
{
    for (const std::u16string &line : lines)
        LuPreviewOutputText(line);
}

// 0 stands for no usable time: a null or empty path, or a file whose time cannot be read.
int64_t FileTime(const LuWChar *fullPath)
{
    int64_t seconds = 0;
    if (fullPath && fullPath[0] && LuPathGetModifiedTime(fullPath, seconds))
        return seconds;
    return 0;
}

} // namespace

// --- textures of texture variables ---

LuPreviewDx9TextureResource::LuPreviewDx9TextureResource(LuTextureVariable *variable)
    : m_variable(variable)
{}

LuPreviewDx9TextureResource::~LuPreviewDx9TextureResource()
{
    Release();
}

// Clearing the pointer makes a second call harmless, which matters because Create, its failure
// path and the destructor all call this.
void LuPreviewDx9TextureResource::Release()
{
    if (m_texture) {
        m_texture->Release();
        m_texture = nullptr;
    }
}

void LuPreviewDx9TextureResource::Create(LuPreviewDx9Window *window)
{
    // Both flags are cleared before the first return, so a Create that stops early does not leave
    // the answers of an earlier format behind.
    m_texture2D = false;
    m_vertexTexture = false;
    LuDx9Device *device = window ? window->GetDevice() : nullptr;
    if (!device)
        return;
    LuUtilWaitCursor wait;
    Release();
    LuTexture *image = m_variable ? m_variable->GetTexture() : nullptr;
    if (!image)
        return;
    std::u16string name = Name(m_variable);
    LuTextureType kind = image->GetTextureType();
    LuD3DFormat format = LuGfxToD3DFormat(image->GetPixelFormat());
    // Any kind other than volume and cubemap is checked as a plain texture here; the switch below
    // still creates an object only for the three kinds it lists.
    LuD3DResourceType type = kind == LU_TEXTURE_VOLUME    ? LU_D3DRTYPE_VOLUMETEXTURE
                             : kind == LU_TEXTURE_CUBEMAP ? LU_D3DRTYPE_CUBETEXTURE
                                                          : LU_D3DRTYPE_TEXTURE;
    m_texture2D = window->CheckDeviceFormat(0, type, format);
    m_vertexTexture = window->CheckDeviceFormat(LU_D3DUSAGE_QUERY_VERTEXTEXTURE, type, format);
    // One of the two uses is enough to go on, so a format that only vertex shaders can sample
    // still gets its texture. The flags record which use the device allows.
    if (!m_texture2D && !m_vertexTexture) {
        LuPreviewOutput(u"\n Failed to create texture %s: unsupported format.\n", name.c_str());
        return;
    }
    LuHResult hr = LU_D3D_OK;
    switch (kind) {
    case LU_TEXTURE_2D: {
        Lu2DTexture *data = static_cast<Lu2DTexture *>(image);
        LuDx9Texture *texture = nullptr;
        // The managed pool keeps a system-memory copy, so the texture survives a device reset
        // without being filled again. The level count comes from the image, so that its own mip
        // maps have levels to go into.
        hr = device->CreateTexture(uint32_t(data->GetWidth()), uint32_t(data->GetHeight()),
                                   uint32_t(data->GetNumMipmaps()), 0, format, LU_D3DPOOL_MANAGED,
                                   &texture);
        m_texture = texture;
        if (LuFailed(hr)) {
            LuPreviewOutput(
                u"DirectX Preview Window: FAILED to create texture surface for texture '%s'\n",
                name.c_str());
            return;
        }
        break;
    }
    case LU_TEXTURE_VOLUME: {
        Lu3DTexture *data = static_cast<Lu3DTexture *>(image);
        LuDx9VolumeTexture *texture = nullptr;
        hr = device->CreateVolumeTexture(
            uint32_t(data->GetWidth()), uint32_t(data->GetHeight()), uint32_t(data->GetDepth()),
            uint32_t(data->GetNumMipmaps()), 0, format, LU_D3DPOOL_MANAGED, &texture);
        m_texture = texture;
        if (LuFailed(hr)) {
            LuPreviewOutput(u"DirectX Preview Window: FAILED to create texture surface for volume "
                            u"texture '%s'\n",
                            name.c_str());
            return;
        }
        break;
    }
    case LU_TEXTURE_CUBEMAP: {
        LuCubemap *data = static_cast<LuCubemap *>(image);
        LuDx9CubeTexture *texture = nullptr;
        hr = device->CreateCubeTexture(uint32_t(data->GetEdgeSize()),
                                       uint32_t(data->GetNumMipmaps()), 0, format,
                                       LU_D3DPOOL_MANAGED, &texture);
        m_texture = texture;
        if (LuFailed(hr)) {
            LuPreviewOutput(u"DirectX Preview Window: FAILED to create texture surface for cubemap "
                            u"texture '%s'\n",
                            name.c_str());
            return;
        }
        break;
    }
    }
    // Catches a texture kind the switch has no case for, where hr is still LU_D3D_OK and nothing
    // was created.
    if (!m_texture) {
        LuPreviewOutput(u"DirectX Preview Window: FAILED to create run-time texture resource for "
                        u"texture '%s': failed to create a DirectX surface\n",
                        name.c_str());
        return;
    }
    // Direct3D counts texture rows from the top, so an image whose origin is bottom left is copied
    // with the flip flag set.
    bool flip = m_variable->GetOrigin() == LU_TEXTURE_ORIGIN_BOTTOM_LEFT;
    if (LuGfxSetD3DTexture(m_texture, image, flip)) {
        m_fileTime = 0;
        // The negation binds before the comparison, so this is true when the file name is not
        // empty. A texture without a file keeps time 0.
        if (!m_variable->GetFileName().GetLength() == 0) {
            // The zeroed buffer reads as an empty path if nothing is written to it, and FileTime
            // then returns 0.
            LuWChar path[kMaxPathChars] = {};
            m_variable->GetFullFileName(path, kMaxPathChars);
            m_fileTime = FileTime(path);
        }
    } else {
        // A texture whose pixels could not be copied is dropped, so m_texture is null after a
        // failed copy rather than pointing at undefined content.
        Release();
        LuPreviewOutput(u"DirectX Preview Window: FAILED to create run-time texture resource for "
                        u"texture '%s': cannot copy texture data\nfrom Lumora database into a "
                        u"DirectX surface\n",
                        name.c_str());
    }
}

// --- size rules of renderable textures ---

int LuPreviewMipMapDimension(int value, bool fullNonPow2, bool width, const std::u16string &name,
                             std::vector<std::u16string> *lines)
{
    // Sizes the device can mip map are returned unchanged and without messages. Otherwise the
    // value goes up, never down: 300 becomes 512. No cap is applied here, unlike in
    // LuPreviewRenderableDimension.
    if (fullNonPow2 || LuIsNumberPow2(value))
        return value;
    int rounded = LuGetCeilingPow2(value);
    if (lines) {
        lines->push_back(LuPreviewFormat(u"DirectX Preview Window: WARNING: User has requested to "
                                         u"automatically generate mip map chain for renderable "
                                         u"texture %s\n",
                                         name.c_str()));
        lines->push_back(LuPreviewFormat(width ? u"\tCurrent DirectX device does not support mip "
                                                 u"mapping for non-power-of-two textures and this "
                                                 u"texture's width is %d\n"
                                               : u"\tCurrent DirectX device does not support mip "
                                                 u"mapping for non-power-of-two textures and this "
                                                 u"texture's height is %d\n",
                                         value));
        if (!width)
            lines->push_back(LuPreviewFormat(
                u"\tTherefore the height of this texture was changed to new value: %d\n", rounded));
    }
    return rounded;
}

// Applies the rules in a fixed order: minimum, power of two, then cap. With mip maps and no full
// support, 700 becomes 1024, while 3000 becomes 4096 and is then capped to 2048; without mip maps
// 700 stays and 3000 is capped directly. A null lines gives the same result silently.
int LuPreviewRenderableDimension(int requested, bool mipMaps, bool fullNonPow2, bool width,
                                 const std::u16string &name, std::vector<std::u16string> *lines)
{
    // A texture side must be at least 1, so zero and negative requests become 1 without a warning.
    if (requested <= 0)
        return 1;
    int value = requested;
    if (mipMaps && !fullNonPow2 && !LuIsNumberPow2(requested)) {
        value = LuGetCeilingPow2(requested);
        if (lines) {
            lines->push_back(LuPreviewFormat(
                width ? u"DirectX Preview Window: WARNING: Renderable texture '%s' cannot be "
                        u"created with the requested width value of %d.\n"
                      : u"DirectX Preview Window: WARNING: Renderable texture '%s' cannot be "
                        u"created with the requested height value of %d.\n",
                name.c_str(), requested));
            lines->push_back(u"\tThe current DirectX device does not support mip mapping non-power-"
                             u"of two textures.\n");
            lines->push_back(LuPreviewFormat(
                width ? u"\tNOTE: Renderable texture %s width was changed to %d (power of two) to "
                        u"support mip map chain generation.\n"
                      : u"\tNOTE: Renderable texture %s height was changed to %d (power of two) to "
                        u"support mip map chain generation.\n",
                name.c_str(), value));
        }
    }
    // The cap comes after the rounding, because rounding can itself pass the limit: 2049 rounds to
    // 4096.
    if (value > kMaxDimension) {
        value = kMaxDimension;
        if (lines) {
            lines->push_back(LuPreviewFormat(u"DirectX Preview Window: Lumora can only support "
                                             u"creation of renderable textures with dimensions "
                                             u"smaller than %d in each direction.\n",
                                             kMaxDimension));
            lines->push_back(LuPreviewFormat(
                width ? u"\tThe renderable texture '%s' surface width is capped at %d\n"
                      : u"\tThe renderable texture '%s' surface height is capped at %d\n",
                name.c_str(), kMaxDimension));
        }
    }
    return value;
}

// --- renderable textures ---

LuPreviewDx9RenderableTextureResource::LuPreviewDx9RenderableTextureResource(
    LuDx9Device *device, LuRenderableTexture *node)
    : m_node(node)
{
    if (!node)
        return;
    // The sizes are set before the mip map switch because SetGenerateMipMaps rounds the stored
    // m_width and m_height. Both are at most 2048 by then, so rounding up cannot pass the cap.
    SetWidth(device, node->GetWidth());
    SetHeight(device, node->GetHeight());
    SetGenerateMipMaps(device, node->GenerateMipMaps());
    m_format = LuD3DFormat(node->GetFormat());
}

LuPreviewDx9RenderableTextureResource::~LuPreviewDx9RenderableTextureResource()
{
    Release();
}

// A missing device or a failed caps query counts as no support, so callers fall back to
// power-of-two sizes. Otherwise the answer is yes when the conditional non-power-of-two flag is
// clear.
bool LuPreviewDx9RenderableTextureResource::HasFullNonPow2Support(LuDx9Device *device)
{
    LuD3DCaps9 caps = {};
    if (!device || LuFailed(device->GetDeviceCaps(&caps))) {
        LU_PREVIEW_LOG(u"DirectX Preview Window: FAILED to retrieve D3D device caps\n");
        return false;
    }
    return (caps.TextureCaps & LU_D3DPTEXTURECAPS_NONPOW2CONDITIONAL) == 0;
}

void LuPreviewDx9RenderableTextureResource::SetDimension(LuDx9Device *device, int value, bool width)
{
    std::vector<std::u16string> lines;
    // The device is queried last and only if its answer can change the result: without mip maps,
    // for a size of zero or less, or for a power of two, the support does not matter.
    bool full = !m_mipMaps || value <= 0 || LuIsNumberPow2(value) || HasFullNonPow2Support(device);
    int stored = LuPreviewRenderableDimension(value, m_mipMaps, full, width, Name(m_node), &lines);
    Output(lines);
    (width ? m_width : m_height) = stored;
    // Announces the node when the stored size is not the node's own, for instance 512 stored for a
    // node width of 300. The node itself is not changed here; Create does that. A request of zero
    // or less is left out, as its stored 1 is only a placeholder.
    if (value > 0 && m_node && stored != (width ? m_node->GetWidth() : m_node->GetHeight()))
        if (ILuApplication *app = getLuApp())
            app->Broadcast(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(m_node), 0,
                           &LU_PLUGIN_ID_PREVIEW_DX9);
}

void LuPreviewDx9RenderableTextureResource::SetWidth(LuDx9Device *device, int width)
{
    SetDimension(device, width, true);
}

void LuPreviewDx9RenderableTextureResource::SetHeight(LuDx9Device *device, int height)
{
    SetDimension(device, height, false);
}

void LuPreviewDx9RenderableTextureResource::SetGenerateMipMaps(LuDx9Device *device, bool generate)
{
    // Switching mip maps off returns early and keeps the current size, so a width rounded from 300
    // to 512 stays 512 until SetWidth is called again.
    m_mipMaps = generate;
    if (!generate)
        return;
    // If both sides are already powers of two, the device need not be asked; the same answer then
    // serves both dimensions.
    bool full =
        (LuIsNumberPow2(m_width) && LuIsNumberPow2(m_height)) || HasFullNonPow2Support(device);
    std::vector<std::u16string> lines;
    // The rounded sizes change only this object. The node learns of them in Create, which compares
    // and writes them back.
    m_width = LuPreviewMipMapDimension(m_width, full, true, Name(m_node), &lines);
    m_height = LuPreviewMipMapDimension(m_height, full, false, Name(m_node), &lines);
    Output(lines);
}

void LuPreviewDx9RenderableTextureResource::Release()
{
    if (m_texture) {
        if (LuFailed(LuHResult(m_texture->Release())))
            LU_PREVIEW_LOG(u"Failed to release renderable texture surface (%s)\n",
                           Name(m_node).c_str());
        m_texture = nullptr;
    }
    // The depth surface goes together with the texture, since it was made for that texture's size.
    // Both must be released before a device reset, which fails while default-pool resources exist.
    if (m_depth) {
        m_depth->Release();
        m_depth = nullptr;
    }
}

// Supplies the depth surface when Create could not make one, as Create keeps the texture in that
// case. An existing surface is returned as it is; without a device or texture nothing is created.
// After a failure the pointer stays null, so the next call tries again.
LuDx9Surface *LuPreviewDx9RenderableTextureResource::EnsureDepthSurface(LuDx9Device *device)
{
    if (m_depth || !device || !m_texture)
        return m_depth;
    // Direct3D 9 needs a depth surface at least as large as the render target and with the same
    // multisampling, hence the texture's dimensions and no multisampling.
    if (LuFailed(device->CreateDepthStencilSurface(uint32_t(m_width), uint32_t(m_height),
                                                   LU_D3DFMT_D16, LU_D3DMULTISAMPLE_NONE, 0, 0,
                                                   &m_depth)))
        m_depth = nullptr;
    return m_depth;
}

void LuPreviewDx9RenderableTextureResource::Create(LuPreviewDx9Window *window)
{
    // Runs before the device check, so after a call without a device this object holds neither
    // texture nor depth surface.
    Release();
    m_asTexture = m_asVertexTexture = m_asRenderTarget = false;
    LuDx9Device *device = window ? window->GetDevice() : nullptr;
    if (!device)
        return;
    std::u16string name = Name(m_node);
    m_asTexture = window->CheckDeviceFormat(0, LU_D3DRTYPE_TEXTURE, m_format);
    m_asVertexTexture =
        window->CheckDeviceFormat(LU_D3DUSAGE_QUERY_VERTEXTEXTURE, LU_D3DRTYPE_TEXTURE, m_format);
    m_asRenderTarget =
        window->CheckDeviceFormat(LU_D3DUSAGE_RENDERTARGET, LU_D3DRTYPE_TEXTURE, m_format);
    // The three answers are recorded separately, and creation is refused only when all of them are
    // negative.
    if (!m_asTexture && !m_asVertexTexture && !m_asRenderTarget) {
        LuPreviewOutput(u"\n Failed to create renderable texture %s: unsupported format.\n",
                        name.c_str());
        return;
    }
    LuPreviewOutput(u"Creating Renderable Texture (%s) of dimensions (%d, %d)... ", name.c_str(),
                    m_width, m_height);
    // With mip maps, a level count of 0 asks for the whole chain and the driver fills the lower
    // levels from the rendered top one; otherwise there is a single level. Render targets cannot
    // live in the managed pool, so the default pool is used and the content is lost on a device
    // reset.
    uint32_t usage = LU_D3DUSAGE_RENDERTARGET | (m_mipMaps ? LU_D3DUSAGE_AUTOGENMIPMAP : 0u);
    if (LuFailed(device->CreateTexture(uint32_t(m_width), uint32_t(m_height), m_mipMaps ? 0 : 1,
                                       usage, m_format, LU_D3DPOOL_DEFAULT, &m_texture))) {
        m_texture = nullptr;
        LuPreviewOutput(u"\n Failed to create renderable texture %s: insufficient video memory or "
                        u"invalid texture parameters combination.\n",
                        name.c_str());
        return;
    }
    // A failure here does not end the function: the texture stays usable and EnsureDepthSurface
    // can try again later.
    if (LuFailed(device->CreateDepthStencilSurface(uint32_t(m_width), uint32_t(m_height),
                                                   LU_D3DFMT_D16, LU_D3DMULTISAMPLE_NONE, 0, 0,
                                                   &m_depth))) {
        m_depth = nullptr;
        LuPreviewOutput(u"\n Failed to create depth buffer associated with renderable texture %s: "
                        u"insufficient video memory or invalid texture parameters combination.\n",
                        name.c_str());
    }
    LuPreviewOutputText(u"success.\n");
    // Writes an adjusted size back, so that the node shows what was allocated: a width of 300
    // rounded to 512 becomes 512 in the node. The broadcast follows both setters, so receivers see
    // the final width and height, and it is sent only on a difference, which keeps an unchanged
    // node quiet.
    if (m_node && (m_width != m_node->GetWidth() || m_height != m_node->GetHeight())) {
        m_node->SetWidth(m_width);
        m_node->SetHeight(m_height);
        if (ILuApplication *app = getLuApp())
            app->Broadcast(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(m_node), 0,
                           &LU_PLUGIN_ID_PREVIEW_DX9);
    }
}
