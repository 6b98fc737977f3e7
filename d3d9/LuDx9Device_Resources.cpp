// Device: resource creation, render-target bindings and surface copies.
#include "LuDx9Buffer.h"
#include "LuDx9Device.h"
#include "LuDx9FormatTable.h"
#include "LuDx9Image.h"
#include "LuDx9Surface.h"
#include "LuDx9Texture.h"
#include "LuDx9VertexDeclaration.h"

#include <cstring>
#include <epoxy/gl.h>
#include <utility>

namespace {

// Checks the arguments of Direct3D 9 resource calls and carries them out on OpenGL. A creation
// call clears the caller's pointer, validates, makes the GL context current, constructs the object
// and passes it to Deliver, which hands it over or releases it. Binding a render target or depth
// surface stores it and sets dirty bits rather than issuing GL calls in place. The copies and
// fills work through framebuffers kept by the device, attaching a surface through AttachSurface
// just for the operation and detaching it afterwards. Where they alter GL scissor or colour mask
// state directly, they set the matching dirty bits.
constexpr uint32_t kMaxTextureSize = 16384;
constexpr uint32_t kMaxVolumeSize = 2048;
// A texture request with a usage bit outside this mask is refused by CheckTexture.
// LU_D3DUSAGE_DEPTHSTENCIL is not in it, so depth storage is made through
// CreateDepthStencilSurface.
constexpr uint32_t kTextureUsages = LU_D3DUSAGE_RENDERTARGET | LU_D3DUSAGE_DYNAMIC |
                                    LU_D3DUSAGE_AUTOGENMIPMAP | LU_D3DUSAGE_SOFTWAREPROCESSING |
                                    LU_D3DUSAGE_WRITEONLY;
// Both buffer calls refuse a usage bit outside this mask, so the texture-only bits such as
// LU_D3DUSAGE_RENDERTARGET fail there.
constexpr uint32_t kBufferUsages =
    LU_D3DUSAGE_WRITEONLY | LU_D3DUSAGE_DYNAMIC | LU_D3DUSAGE_SOFTWAREPROCESSING |
    LU_D3DUSAGE_DONOTCLIP | LU_D3DUSAGE_POINTS | LU_D3DUSAGE_RTPATCHES | LU_D3DUSAGE_NPATCHES;

bool ValidPool(LuD3DPool pool)
{
    // The unsigned cast turns a negative value into a very large one, so a single comparison
    // bounds both ends. It relies on LU_D3DPOOL_SCRATCH being the highest pool value.
    return uint32_t(pool) <= LU_D3DPOOL_SCRATCH;
}

// Shared checks of the three texture kinds. On success *levels is the number of levels to
// allocate and *usage the usage to keep; *result is D3D_OK or D3DOK_NOAUTOGEN.
LuHResult CheckTexture(LuD3DResourceType type, uint32_t width, uint32_t height, uint32_t depth,
                       uint32_t *levels, uint32_t *usage, LuD3DFormat format, LuD3DPool pool)
{
    // The lookup can yield null for a format it does not know. The test of info below has to stay
    // ahead of the flag tests in the same condition.
    const LuDx9FormatInfo *info = LuDx9FindFormat(format);
    const uint32_t kindFlag =
        type == LU_D3DRTYPE_VOLUMETEXTURE ? LU_DX9_FMT_VOLUME : LU_DX9_FMT_TEXTURE;
    const uint32_t maxSize = type == LU_D3DRTYPE_VOLUMETEXTURE ? kMaxVolumeSize : kMaxTextureSize;
    if (!info || !(info->flags & kindFlag) || !ValidPool(pool) || width == 0 || height == 0 ||
        depth == 0 || width > maxSize || height > maxSize || depth > maxSize ||
        (*usage & ~kTextureUsages)) {
        return LU_D3DERR_INVALIDCALL;
    }
    // Compressed formats store blocks of 4x4 texels, so both sides must be multiples of 4. Joining
    // the sides with OR tests them together: 6 | 8 is 14, whose low two bits are 2, so 6x8 is
    // refused, while 8 | 4 is 12 and 8x4 passes. Only the top level is tested, as smaller mip
    // levels naturally fall below 4.
    if ((info->flags & LU_DX9_FMT_COMPRESSED) && ((width | height) & 3)) {
        return LU_D3DERR_INVALIDCALL;
    }
    // Direct3D 9 does not allow a dynamic resource in the managed pool.
    if ((*usage & LU_D3DUSAGE_DYNAMIC) && pool == LU_D3DPOOL_MANAGED) {
        return LU_D3DERR_INVALIDCALL;
    }
    // A render target texture needs the default pool and a renderable format, and it cannot be a
    // volume.
    if (*usage & LU_D3DUSAGE_RENDERTARGET) {
        if (pool != LU_D3DPOOL_DEFAULT || !(info->flags & LU_DX9_FMT_RENDERTARGET) ||
            type == LU_D3DRTYPE_VOLUMETEXTURE) {
            return LU_D3DERR_INVALIDCALL;
        }
    }
    const uint32_t full = LuDx9FullMipCount(width, height, depth);
    LuHResult result = LU_D3D_OK;
    // Automatic mips accept a requested count of 0 or 1 only. For a renderable format either one
    // becomes the full chain, so a caller asking for 1 level still gets storage for all of them.
    if (*usage & LU_D3DUSAGE_AUTOGENMIPMAP) {
        if (*levels > 1 || pool == LU_D3DPOOL_SYSTEMMEM || pool == LU_D3DPOOL_SCRATCH ||
            type == LU_D3DRTYPE_VOLUMETEXTURE) {
            return LU_D3DERR_INVALIDCALL;
        }
        if (info->flags & LU_DX9_FMT_RENDERTARGET) {
            *levels = full;
        } else {
            // The format cannot generate mips: one level, and the caller is told so.
            *usage &= ~uint32_t(LU_D3DUSAGE_AUTOGENMIPMAP);
            *levels = 1;
            // This is a success code, so it passes the callers' LuFailed test, and they hand it to
            // Deliver as the value to return once the texture exists.
            result = LU_D3DOK_NOAUTOGEN;
        }
    } else if (*levels == 0) {
        *levels = full;
    } else if (*levels > full) {
        // A chain cannot be longer than the one that ends at the smallest level. Counts from 1 up
        // to full are kept as requested.
        return LU_D3DERR_INVALIDCALL;
    }
    // On every path that gets here *levels is at least 1, so the Create methods are not given the
    // 0 that stands for a full chain.
    return result;
}

// The end of every Create*: an object whose storage was made (ready) goes to *out and the call
// returns `success`; otherwise the object is released and the call returns `failure`.
template <class T>
LuHResult Deliver(T *created, bool ready, T **out, LuHResult success, LuHResult failure)
{
    // The creation step has already run by now, since its result is an argument of this call. On
    // failure, Release gives up the reference the new object started with, and *out keeps the null
    // that the caller stored in it.
    if (!ready) {
        created->Release();
        return failure;
    }
    *out = created;
    return success;
}

bool RectInside(const LuD3DRect &rect, uint32_t width, uint32_t height)
{
    // The order matters for the casts: left and top are not negative and right and bottom are
    // greater, so both are positive before they become unsigned. Right and bottom are exclusive
    // edges, so on a surface 64 wide right may be 64 but not 65. Empty and mirrored rectangles are
    // refused.
    return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
           uint32_t(rect.right) <= width && uint32_t(rect.bottom) <= height;
}

} // namespace

// levels and usage are by-value parameters that CheckTexture rewrites in place. The constructor
// and Create must be given these adjusted copies: a request for 0 levels has become the full
// count, and an automatic mip bit the format cannot honour has been removed.
LuHResult LuDx9Device::CreateTexture(uint32_t width, uint32_t height, uint32_t levels,
                                     uint32_t usage, LuD3DFormat format, LuD3DPool pool,
                                     LuDx9Texture **texture, void **sharedHandle)
{
    if (!texture) {
        return LU_D3DERR_INVALIDCALL;
    }
    *texture = nullptr;
    // Sharing between devices is not offered, so a non-null handle pointer is an error. The output
    // is cleared before this test so that a failed call leaves null in it.
    if (sharedHandle) {
        return LU_D3DERR_INVALIDCALL;
    }
    LuHResult result =
        CheckTexture(LU_D3DRTYPE_TEXTURE, width, height, 1, &levels, &usage, format, pool);
    if (LuFailed(result)) {
        return result;
    }
    // GL calls need a current context, so this comes before the object is built. Parameter errors
    // are found first and are reported even if the context cannot be made current.
    if (!MakeTargetCurrent()) {
        return LU_D3DERR_DEVICELOST;
    }
    LuDx9Texture *created = new LuDx9Texture(this, pool, format, usage);
    // result is passed on rather than LU_D3D_OK, because it may be the success code that says no
    // mips will be generated.
    return Deliver(created, created->Create(width, height, levels), texture, result,
                   LU_D3DERR_OUTOFVIDEOMEMORY);
}

// The edge serves as both width and height in the shared check, so one size limit and one block
// alignment rule cover all the faces.
LuHResult LuDx9Device::CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage,
                                         LuD3DFormat format, LuD3DPool pool,
                                         LuDx9CubeTexture **texture, void **sharedHandle)
{
    if (!texture) {
        return LU_D3DERR_INVALIDCALL;
    }
    *texture = nullptr;
    if (sharedHandle) {
        return LU_D3DERR_INVALIDCALL;
    }
    LuHResult result =
        CheckTexture(LU_D3DRTYPE_CUBETEXTURE, edge, edge, 1, &levels, &usage, format, pool);
    if (LuFailed(result)) {
        return result;
    }
    if (!MakeTargetCurrent()) {
        return LU_D3DERR_DEVICELOST;
    }
    LuDx9CubeTexture *created = new LuDx9CubeTexture(this, pool, format, usage);
    return Deliver(created, created->Create(edge, levels), texture, result,
                   LU_D3DERR_OUTOFVIDEOMEMORY);
}

// Depth takes part in the size limit and in the mip count here. The volume type also makes
// CheckTexture use the smaller limit of 2048 for each side and refuse render target and automatic
// mip usage.
LuHResult LuDx9Device::CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth,
                                           uint32_t levels, uint32_t usage, LuD3DFormat format,
                                           LuD3DPool pool, LuDx9VolumeTexture **texture,
                                           void **sharedHandle)
{
    if (!texture) {
        return LU_D3DERR_INVALIDCALL;
    }
    *texture = nullptr;
    if (sharedHandle) {
        return LU_D3DERR_INVALIDCALL;
    }
    LuHResult result = CheckTexture(LU_D3DRTYPE_VOLUMETEXTURE, width, height, depth, &levels,
                                    &usage, format, pool);
    if (LuFailed(result)) {
        return result;
    }
    if (!MakeTargetCurrent()) {
        return LU_D3DERR_DEVICELOST;
    }
    LuDx9VolumeTexture *created = new LuDx9VolumeTexture(this, pool, format, usage);
    return Deliver(created, created->Create(width, height, depth, levels), texture, result,
                   LU_D3DERR_OUTOFVIDEOMEMORY);
}

LuHResult LuDx9Device::CreateRenderTarget(uint32_t width, uint32_t height, LuD3DFormat format,
                                          LuD3DMultisampleType multiSample, uint32_t quality,
                                          int32_t lockable, LuDx9Surface **surface,
                                          void **sharedHandle)
{
    if (!surface) {
        return LU_D3DERR_INVALIDCALL;
    }
    *surface = nullptr;
    const LuDx9FormatInfo *info = LuDx9FindFormat(format);
    // Only single-sampled targets are made, so any multisample type or quality other than none and
    // 0 is refused instead of being lowered without notice.
    if (sharedHandle || !info || !(info->flags & LU_DX9_FMT_RENDERTARGET) || width == 0 ||
        height == 0 || width > kMaxTextureSize || height > kMaxTextureSize ||
        multiSample != LU_D3DMULTISAMPLE_NONE || quality != 0) {
        return LU_D3DERR_INVALIDCALL;
    }
    const LuD3DSurfaceDesc desc = {format,
                                   LU_D3DRTYPE_SURFACE,
                                   LU_D3DUSAGE_RENDERTARGET,
                                   LU_D3DPOOL_DEFAULT,
                                   LU_D3DMULTISAMPLE_NONE,
                                   0,
                                   width,
                                   height};
    if (!MakeTargetCurrent()) {
        return LU_D3DERR_DEVICELOST;
    }
    // The integer flag becomes a bool here, so any non-zero value asks for a lockable surface.
    LuDx9Surface *created = new LuDx9Surface(this, desc, lockable != 0);
    return Deliver(created, created->CreateStorage(), surface, LU_D3D_OK,
                   LU_D3DERR_OUTOFVIDEOMEMORY);
}

// The discard flag is accepted but has no effect on the surface that is made.
LuHResult LuDx9Device::CreateDepthStencilSurface(uint32_t width, uint32_t height,
                                                 LuD3DFormat format,
                                                 LuD3DMultisampleType multiSample, uint32_t quality,
                                                 int32_t /*discard*/, LuDx9Surface **surface,
                                                 void **sharedHandle)
{
    if (!surface) {
        return LU_D3DERR_INVALIDCALL;
    }
    *surface = nullptr;
    const LuDx9FormatInfo *info = LuDx9FindFormat(format);
    // The size and multisample limits are those of CreateRenderTarget, but the format must carry
    // the depth flag.
    if (sharedHandle || !info || !(info->flags & LU_DX9_FMT_DEPTH) || width == 0 || height == 0 ||
        width > kMaxTextureSize || height > kMaxTextureSize ||
        multiSample != LU_D3DMULTISAMPLE_NONE || quality != 0) {
        return LU_D3DERR_INVALIDCALL;
    }
    const LuD3DSurfaceDesc desc = {format,
                                   LU_D3DRTYPE_SURFACE,
                                   LU_D3DUSAGE_DEPTHSTENCIL,
                                   LU_D3DPOOL_DEFAULT,
                                   LU_D3DMULTISAMPLE_NONE,
                                   0,
                                   width,
                                   height};
    // Only the two lockable depth formats can be locked, as in Direct3D.
    const bool lockable = format == LU_D3DFMT_D16_LOCKABLE || format == LU_D3DFMT_D32F_LOCKABLE;
    if (!MakeTargetCurrent()) {
        return LU_D3DERR_DEVICELOST;
    }
    LuDx9Surface *created = new LuDx9Surface(this, desc, lockable);
    return Deliver(created, created->CreateStorage(), surface, LU_D3D_OK,
                   LU_D3DERR_OUTOFVIDEOMEMORY);
}

LuHResult LuDx9Device::CreateOffscreenPlainSurface(uint32_t width, uint32_t height,
                                                   LuD3DFormat format, LuD3DPool pool,
                                                   LuDx9Surface **surface, void **sharedHandle)
{
    if (!surface) {
        return LU_D3DERR_INVALIDCALL;
    }
    *surface = nullptr;
    const LuDx9FormatInfo *info = LuDx9FindFormat(format);
    // The format has to be usable for textures, not necessarily for rendering, so compressed
    // formats are accepted if both sides are multiples of 4. The managed pool is refused, which
    // leaves default, system memory and scratch.
    if (sharedHandle || !info || !(info->flags & LU_DX9_FMT_TEXTURE) || width == 0 || height == 0 ||
        width > kMaxTextureSize || height > kMaxTextureSize || pool == LU_D3DPOOL_MANAGED ||
        !ValidPool(pool) || ((info->flags & LU_DX9_FMT_COMPRESSED) && ((width | height) & 3))) {
        return LU_D3DERR_INVALIDCALL;
    }
    const LuD3DSurfaceDesc desc = {
        format, LU_D3DRTYPE_SURFACE, 0, pool, LU_D3DMULTISAMPLE_NONE, 0, width, height};
    if (!MakeTargetCurrent()) {
        return LU_D3DERR_DEVICELOST;
    }
    // Plain surfaces are lockable in whichever pool they were requested.
    LuDx9Surface *created = new LuDx9Surface(this, desc, true);
    return Deliver(created, created->CreateStorage(), surface, LU_D3D_OK,
                   LU_D3DERR_OUTOFVIDEOMEMORY);
}

LuHResult LuDx9Device::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf,
                                          LuD3DPool pool, LuDx9VertexBuffer **buffer,
                                          void **sharedHandle)
{
    if (!buffer) {
        return LU_D3DERR_INVALIDCALL;
    }
    *buffer = nullptr;
    // Unlike textures, buffers cannot be placed in the scratch pool.
    if (sharedHandle || length == 0 || (usage & ~kBufferUsages) || !ValidPool(pool) ||
        pool == LU_D3DPOOL_SCRATCH) {
        return LU_D3DERR_INVALIDCALL;
    }
    // An fvf of 0 means the buffer states no vertex layout, and the check is skipped. Otherwise
    // the code must decode and the buffer must hold at least one vertex: a float position plus a
    // diffuse colour takes 12 + 4 = 16 bytes, so a length of 15 fails. The decoded elements serve
    // this check alone and are then dropped.
    if (fvf) {
        std::vector<LuD3DVertexElement9> elements;
        uint32_t stride = 0;
        if (!LuDx9FvfToElements(fvf, elements, &stride) || length < stride) {
            return LU_D3DERR_INVALIDCALL;
        }
    }
    if (!MakeTargetCurrent()) {
        return LU_D3DERR_DEVICELOST;
    }
    LuDx9VertexBuffer *created = new LuDx9VertexBuffer(this, pool, usage, length, fvf);
    // A failed buffer reports plain memory exhaustion, whereas failed textures and surfaces report
    // video memory exhaustion.
    return Deliver(created, created->Create(), buffer, LU_D3D_OK, LU_E_OUTOFMEMORY);
}

LuHResult LuDx9Device::CreateIndexBuffer(uint32_t length, uint32_t usage, LuD3DFormat format,
                                         LuD3DPool pool, LuDx9IndexBuffer **buffer,
                                         void **sharedHandle)
{
    if (!buffer) {
        return LU_D3DERR_INVALIDCALL;
    }
    *buffer = nullptr;
    // The format gives the size of an index, so just the 16-bit and 32-bit index formats are
    // accepted.
    if (sharedHandle || length == 0 || (usage & ~kBufferUsages) || !ValidPool(pool) ||
        pool == LU_D3DPOOL_SCRATCH ||
        (format != LU_D3DFMT_INDEX16 && format != LU_D3DFMT_INDEX32)) {
        return LU_D3DERR_INVALIDCALL;
    }
    if (!MakeTargetCurrent()) {
        return LU_D3DERR_DEVICELOST;
    }
    LuDx9IndexBuffer *created = new LuDx9IndexBuffer(this, pool, usage, length, format);
    return Deliver(created, created->Create(), buffer, LU_D3D_OK, LU_E_OUTOFMEMORY);
}

LuHResult LuDx9Device::CreateVertexDeclaration(const LuD3DVertexElement9 *elements,
                                               LuDx9VertexDeclaration **declaration)
{
    if (!declaration) {
        return LU_D3DERR_INVALIDCALL;
    }
    *declaration = nullptr;
    if (!elements) {
        return LU_D3DERR_INVALIDCALL;
    }
    if (!MakeTargetCurrent()) {
        return LU_D3DERR_DEVICELOST;
    }
    LuDx9VertexDeclaration *created = new LuDx9VertexDeclaration(this);
    // The failure code here is an invalid call, because Create is what judges the element list;
    // nothing checks its contents beforehand.
    return Deliver(created, created->Create(elements), declaration, LU_D3D_OK,
                   LU_D3DERR_INVALIDCALL);
}

// ---- targets --------------------------------------------------------------------------------

void LuDx9Device::AttachSurface(uint32_t framebuffer, uint32_t attachment, LuDx9Surface *surface)
{
    // Texture name 0 detaches whatever is at this attachment point. Passing a null surface is how
    // the copy methods clean up, and a surface whose image has no GL texture is treated the same
    // way.
    if (!surface || !surface->Image()->HasGL()) {
        glNamedFramebufferTexture(framebuffer, attachment, 0, 0);
        return;
    }
    LuDx9Image *image = surface->Image();
    // A cube needs the layer call, with the face as the layer. The plain call would attach all six
    // faces at once as a layered attachment.
    if (image->Kind() == LU_DX9_IMAGE_CUBE) {
        glNamedFramebufferTextureLayer(framebuffer, attachment, image->GLName(),
                                       GLint(surface->Level()), GLint(surface->Face()));
    } else {
        glNamedFramebufferTexture(framebuffer, attachment, image->GLName(),
                                  GLint(surface->Level()));
    }
}

LuHResult LuDx9Device::GetBackBuffer(uint32_t swapChain, uint32_t index, LuD3DBackBufferType type,
                                     LuDx9Surface **surface)
{
    if (!surface) {
        return LU_D3DERR_INVALIDCALL;
    }
    *surface = nullptr;
    // There is one swap chain with one back buffer, so only index 0 is valid for either.
    if (swapChain != 0 || index != 0 || type != LU_D3DBACKBUFFER_TYPE_MONO || !m_backBuffer) {
        return LU_D3DERR_INVALIDCALL;
    }
    *surface = LuDx9AddRefed(m_backBuffer);
    return LU_D3D_OK;
}

LuHResult LuDx9Device::SetRenderTarget(uint32_t index, LuDx9Surface *surface)
{
    // Slot 0 must always hold a target, while the other slots may be emptied by passing null.
    if (index >= LU_DX9_MAX_RENDER_TARGETS || (index == 0 && !surface)) {
        return LU_D3DERR_INVALIDCALL;
    }
    if (surface &&
        (!surface->IsRenderTarget() || !OwnsSurface(surface) || !surface->Image()->HasGL())) {
        return LU_D3DERR_INVALIDCALL;
    }
    LuDx9Assign(m_renderTargets[index], surface);
    m_dirty |= DIRTY_FRAMEBUFFER | DIRTY_COLORMASK;
    // This and the framebuffer dirty bit record that the attachments no longer match the bound
    // surfaces; leaving them out would let drawing go on into the old target.
    m_attachmentsCurrent = false;
    // The surface can be read without a null test because a null one for index 0 was refused at
    // the top. Binding a 640x480 surface gives a viewport of 0, 0, 640, 480 with depth 0 to 1,
    // replacing what the application had set, so a custom viewport must be set after the target.
    if (index == 0) {
        // A new first target resets the viewport and scissor rectangle to its size.
        m_viewport = {0, 0, surface->Desc().Width, surface->Desc().Height, 0.0f, 1.0f};
        m_scissor = {0, 0, int32_t(surface->Desc().Width), int32_t(surface->Desc().Height)};
        m_dirty |= DIRTY_VIEWPORT | DIRTY_SCISSOR;
        ++m_constantSerial;
    }
    return LU_D3D_OK;
}

LuHResult LuDx9Device::GetRenderTarget(uint32_t index, LuDx9Surface **surface)
{
    if (!surface) {
        return LU_D3DERR_INVALIDCALL;
    }
    *surface = nullptr;
    if (index >= LU_DX9_MAX_RENDER_TARGETS) {
        return LU_D3DERR_INVALIDCALL;
    }
    // An empty slot is reported as not found, which callers can tell apart from an index out of
    // range.
    if (!m_renderTargets[index]) {
        return LU_D3DERR_NOTFOUND;
    }
    *surface = LuDx9AddRefed(m_renderTargets[index]);
    return LU_D3D_OK;
}

LuHResult LuDx9Device::SetDepthStencilSurface(LuDx9Surface *surface)
{
    // Null is accepted here and leaves the device without a depth buffer.
    if (surface && (!surface->IsDepthStencil() || !OwnsSurface(surface))) {
        return LU_D3DERR_INVALIDCALL;
    }
    LuDx9Assign(m_depthStencil, surface);
    // Depth, stencil and raster state are marked along with the framebuffer so that they are
    // applied again for the new surface, or for having none.
    m_dirty |= DIRTY_FRAMEBUFFER | DIRTY_DEPTH | DIRTY_STENCIL | DIRTY_RASTER;
    m_attachmentsCurrent = false;
    return LU_D3D_OK;
}

LuHResult LuDx9Device::GetDepthStencilSurface(LuDx9Surface **surface)
{
    if (!surface) {
        return LU_D3DERR_INVALIDCALL;
    }
    *surface = LuDx9AddRefed(m_depthStencil);
    return m_depthStencil ? LU_D3D_OK : LU_D3DERR_NOTFOUND;
}

// ---- copies ---------------------------------------------------------------------------------

LuHResult LuDx9Device::GetRenderTargetData(LuDx9Surface *renderTarget, LuDx9Surface *destination)
{
    // The read-back neither converts nor scales, so format, width and height must match exactly.
    // That match is also what lets the copy below move one whole slice in a single step.
    if (!renderTarget || !destination || !OwnsSurface(renderTarget) || !OwnsSurface(destination) ||
        !renderTarget->IsRenderTarget() || !renderTarget->Image()->HasGL() ||
        destination->Desc().Pool != LU_D3DPOOL_SYSTEMMEM ||
        renderTarget->Desc().Format != destination->Desc().Format ||
        renderTarget->Desc().Width != destination->Desc().Width ||
        renderTarget->Desc().Height != destination->Desc().Height) {
        return LU_D3DERR_INVALIDCALL;
    }
    // A lost device is an error here, while StretchRect and ColorFill return success: this caller
    // expects pixels it can read.
    if (!MakeTargetCurrent() || m_lost || m_needsReset) {
        return LU_D3DERR_DEVICELOST;
    }
    LuDx9Image *source = renderTarget->Image();
    const uint32_t face = renderTarget->Face();
    const uint32_t level = renderTarget->Level();
    LuDx9Image *target = destination->Image();
    // Both system memory pointers are fetched and tested before the download, so running out of
    // memory leaves the destination untouched.
    uint8_t *to = target->Shadow(destination->Face(), destination->Level());
    const uint8_t *from = source->Shadow(face, level);
    if (!to || !from) {
        return LU_E_OUTOFMEMORY;
    }
    // Download brings the GL contents into the source's shadow memory, which from already points
    // to. It must therefore run after Shadow and before the copy.
    source->Download(face, level);
    std::memcpy(to, from, source->SlicePitch(level));
    // The source's shadow was needed just for the transfer. Dropping it has to wait until memcpy
    // has finished reading from it.
    source->DropShadow(face, level);
    return LU_D3D_OK;
}

LuHResult LuDx9Device::StretchRect(LuDx9Surface *source, const LuD3DRect *sourceRect,
                                   LuDx9Surface *destination, const LuD3DRect *destRect,
                                   LuD3DTextureFilterType filter)
{
    if (!source || !destination || !OwnsSurface(source) || !OwnsSurface(destination) ||
        !source->Image()->HasGL() || !destination->Image()->HasGL() ||
        source->Desc().Pool != LU_D3DPOOL_DEFAULT ||
        destination->Desc().Pool != LU_D3DPOOL_DEFAULT || source == destination) {
        return LU_D3DERR_INVALIDCALL;
    }
    if (filter != LU_D3DTEXF_NONE && filter != LU_D3DTEXF_POINT && filter != LU_D3DTEXF_LINEAR) {
        return LU_D3DERR_INVALIDCALL;
    }
    const LuD3DSurfaceDesc &sd = source->Desc();
    const LuD3DSurfaceDesc &dd = destination->Desc();
    const LuD3DRect sourceWhole = {0, 0, int32_t(sd.Width), int32_t(sd.Height)};
    const LuD3DRect destWhole = {0, 0, int32_t(dd.Width), int32_t(dd.Height)};
    // The references bind either to the caller's rectangles or to the local whole-surface ones, so
    // the rest of the method needs no null tests.
    const LuD3DRect &sr = sourceRect ? *sourceRect : sourceWhole;
    const LuD3DRect &dr = destRect ? *destRect : destWhole;
    if (!RectInside(sr, sd.Width, sd.Height) || !RectInside(dr, dd.Width, dd.Height)) {
        return LU_D3DERR_INVALIDCALL;
    }
    const uint32_t sourceFlags = source->Image()->Format().flags;
    const uint32_t destFlags = destination->Image()->Format().flags;
    GLbitfield mask = GL_COLOR_BUFFER_BIT;
    uint32_t attachment = GL_COLOR_ATTACHMENT0;
    // The source's format decides the path. Because the formats must be equal, the destination is
    // then a depth surface too. A rectangle is refused even when it covers the whole surface, so
    // callers must pass null.
    if (sourceFlags & LU_DX9_FMT_DEPTH) {
        // Depth copies: whole surfaces of the same format, no filtering.
        if (sd.Format != dd.Format || sourceRect || destRect || sd.Width != dd.Width ||
            sd.Height != dd.Height || filter == LU_D3DTEXF_LINEAR) {
            return LU_D3DERR_INVALIDCALL;
        }
        mask = GL_DEPTH_BUFFER_BIT;
        attachment = GL_DEPTH_ATTACHMENT;
        // The combined attachment point is needed to reach both parts; with the depth point alone
        // the stencil values would not be copied.
        if (sourceFlags & LU_DX9_FMT_STENCIL) {
            mask |= GL_STENCIL_BUFFER_BIT;
            attachment = GL_DEPTH_STENCIL_ATTACHMENT;
        }
    } else if (!(sourceFlags & LU_DX9_FMT_RENDERTARGET) || !(destFlags & LU_DX9_FMT_RENDERTARGET)) {
        return LU_D3DERR_INVALIDCALL;
    }
    // This comes after the argument checks, so a bad call still fails while the device is lost.
    if (!MakeTargetCurrent() || m_lost || m_needsReset) {
        // Nothing to copy: default-pool contents are lost with the device.
        return LU_D3D_OK;
    }
    AttachSurface(m_readFramebuffer.Get(), attachment, source);
    AttachSurface(m_copyFramebuffer.Get(), attachment, destination);
    // The scissor test clips blits as well, so one left on from drawing would cut the copy short.
    // The dirty bit gets the device's own scissor state applied again later.
    glDisable(GL_SCISSOR_TEST);
    m_dirty |= DIRTY_SCISSOR;
    // Each rectangle's edges as its surface lies in GL: a copy between surfaces stored the
    // other way up turns the rows over; one between surfaces lying alike keeps their order.
    // A depth copy is of whole surfaces: the destination takes the source's rows as they lie.
    int32_t sTop = sr.top, sBottom = sr.bottom, dTop = dr.top, dBottom = dr.bottom;
    // The edges keep their plain order for depth, and the destination's row order flag is set to
    // the source's instead. The rows are copied unturned, so without this the destination could be
    // read upside down.
    if (sourceFlags & LU_DX9_FMT_DEPTH) {
        destination->Image()->SetBottomUpRows(source->Image()->BottomUpRows());
    } else {
        source->GLEdges(sr, sTop, sBottom);
        destination->GLEdges(dr, dTop, dBottom);
    }
    // When both ranges run downwards, swapping both keeps the same mapping with rising
    // coordinates: 100 to 0 onto 50 to 0 becomes 0 to 100 onto 0 to 50. If only one runs downwards
    // it must stay so, since that is what makes the blit turn the rows over.
    if (sTop > sBottom && dTop > dBottom) {
        std::swap(sTop, sBottom);
        std::swap(dTop, dBottom);
    }
    // The none and point filters both map to GL_NEAREST. GL allows nothing else for depth and
    // stencil blits, which the earlier refusal of linear filtering on depth ensures.
    glBlitNamedFramebuffer(m_readFramebuffer.Get(), m_copyFramebuffer.Get(), sr.left, sTop,
                           sr.right, sBottom, dr.left, dTop, dr.right, dBottom, mask,
                           filter == LU_D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
    // The framebuffers are reused by later calls, perhaps with a different attachment point. A
    // depth image left attached here would still be there during the next colour copy and could
    // make the framebuffer incomplete.
    AttachSurface(m_readFramebuffer.Get(), attachment, nullptr);
    AttachSurface(m_copyFramebuffer.Get(), attachment, nullptr);
    destination->MarkChanged();
    return LU_D3D_OK;
}

LuHResult LuDx9Device::ColorFill(LuDx9Surface *surface, const LuD3DRect *rect, LuD3DColor color)
{
    // A fill is a GL clear through a colour attachment, so the surface needs a GL image and a
    // renderable format as well as the default pool.
    if (!surface || !OwnsSurface(surface) || surface->Desc().Pool != LU_D3DPOOL_DEFAULT ||
        !surface->Image()->HasGL() ||
        !(surface->Image()->Format().flags & LU_DX9_FMT_RENDERTARGET)) {
        return LU_D3DERR_INVALIDCALL;
    }
    if (rect && !RectInside(*rect, surface->Desc().Width, surface->Desc().Height)) {
        return LU_D3DERR_INVALIDCALL;
    }
    if (!MakeTargetCurrent() || m_lost || m_needsReset) {
        return LU_D3D_OK;
    }
    AttachSurface(m_copyFramebuffer.Get(), GL_COLOR_ATTACHMENT0, surface);
    // The clear is limited by the scissor test, which is how a partial fill is done. glScissor
    // wants the lowest GL row and a height, so GLRow converts the top row and height according to
    // how the surface is stored. For a full fill the test must be off, or an old rectangle would
    // limit it.
    if (rect) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(rect->left, surface->GLRow(rect->top, rect->bottom - rect->top),
                  rect->right - rect->left, rect->bottom - rect->top);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    // Clears obey the colour mask, so channels switched off for drawing would otherwise keep their
    // old values. Opening buffer 0 is enough because the clear below addresses draw buffer 0
    // alone.
    glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The colour is packed as ARGB, with alpha in the top byte, while GL takes red first. For
    // example, 0xFF8000FF gives red 128 / 255, about 0.502, green 0, blue 1 and alpha 1.
    const GLfloat rgba[4] = {float((color >> 16) & 0xFF) / 255.0f,
                             float((color >> 8) & 0xFF) / 255.0f, float(color & 0xFF) / 255.0f,
                             float((color >> 24) & 0xFF) / 255.0f};
    glClearNamedFramebufferfv(m_copyFramebuffer.Get(), GL_COLOR, 0, rgba);
    AttachSurface(m_copyFramebuffer.Get(), GL_COLOR_ATTACHMENT0, nullptr);
    // Both states were changed directly in GL above, so they are marked to be set again before
    // they are next relied on.
    m_dirty |= DIRTY_SCISSOR | DIRTY_COLORMASK;
    surface->MarkChanged();
    return LU_D3D_OK;
}
