// The steps of one pass: its render targets or the back buffer, its camera matrices and
// predefined variables, states, shaders, textures and vertex declaration, its model; render
// targets shown on the screen; the cells of the multi-viewport modes; the camera frame drawn
// while dragging; and the statistics of the effect.
#include "LuDx9Buffer.h"
#include "LuDx9Device.h"
#include "LuDx9Surface.h"
#include "LuDx9Texture.h"
#include "LuEffect.h"
#include "LuMeshModel.h"
#include "LuMeshModelContainer.h"
#include "LuModelData.h"
#include "LuPass.h"
#include "LuPreviewDx9Layout.h"
#include "LuPreviewDx9Log.h"
#include "LuPreviewDx9Manager.h"
#include "LuPreviewDx9Model.h"
#include "LuPreviewDx9Shader.h"
#include "LuPreviewDx9Texture.h"
#include "LuPreviewDx9Window.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuShader.h"
#include "LuStreamMap.h"
#include "LuViewerCamera.h"

#include <algorithm>
#include <cstring>

namespace {

// The member order is fixed by kQuadFvf: Direct3D 9 expects the position first and the texture
// coordinates after it. The struct's size, five floats or 20 bytes, is also the stride given to
// SetStreamSource, so a new member needs a matching change in the format.
struct QuadVertex
{
    // The position is not transformed beforehand. It works as a clip-space position because
    // DrawRenderTargetPreview sets the world, view and projection matrices to identity before the
    // quad is drawn.
    float x, y, z, u, v;
};
// One texture coordinate set has two floats unless the format says otherwise, which is what u and
// v supply.
const uint32_t kQuadFvf = LU_D3DFVF_XYZ | LU_D3DFVF_TEX1;

// Gives an empty string for a null node or a name without a buffer, so the result can go straight
// into a %s of the log. The returned string is a temporary: its c_str() is valid until the end of
// the log statement and must not be kept.
std::u16string Name(const LuNode *node)
{
    return node && node->GetName().GetBuffer() ? node->GetName().GetBuffer() : u"";
}

// Example: stored 0xFF112233 has red 0x33, green 0x22 and blue 0x11. The first mask keeps
// 0xFF002200, the red byte moves up to 0x00330000 and the blue byte moves down to 0x11, which
// gives 0xFF332211.
LuD3DColor ClearColor(uint32_t stored)
{
    // Stored with red in the lowest byte: swapping the lowest and third bytes gives 0xAARRGGBB.
    return (stored & 0xFF00FF00u) | ((stored & 0xFFu) << 16) | ((stored >> 16) & 0xFFu);
}

// Adds to the two totals instead of setting them, so the caller must zero them first. The mesh and
// its children are summed by recursion, depth first.
void CountModel(LuMeshModel *model, int &vertices, int &triangles)
{
    if (!model)
        return;
    vertices += model->GetVertexArray()->GetNumVertices();
    int indices = model->GetNumIndices();
    switch (model->GetPrimitiveType()) {
    case LU_PRIMITIVE_TRIANGLE_LIST:
        // Integer division drops an incomplete last triangle: 8 indices count as 2 triangles.
        triangles += indices / 3;
        break;
    case LU_PRIMITIVE_TRIANGLE_STRIP:
    case LU_PRIMITIVE_TRIANGLE_FAN:
        // In a strip or fan each index after the second adds a triangle, so 5 indices give 3. The
        // lower bound of 0 keeps a mesh with no index or just one from reducing the total.
        triangles += std::max(0, indices - 2);
        break;
    // Other primitive types add to the vertex total but contribute no triangles.
    default:
        break;
    }
    // The children are visited whatever the parent's primitive type was, so a parent without
    // triangles does not hide theirs.
    for (auto it = model->BeginChildren(); it != model->EndChildren(); ++it)
        CountModel(*it, vertices, triangles);
}

} // namespace

// Clears what is bound at the moment, so the target, depth surface and viewport must be set first.
// A null list with a count of 0 clears the whole viewport, as DrawCameraFrame does; SetCellTarget
// passes one rectangle to leave the neighbouring cells alone.
bool LuPreviewDx9Manager::ClearBuffers(const LuD3DRect *rects, uint32_t count)
{
    LuDx9Device *device = Device();
    if (!device)
        return false;
    uint32_t flags = LU_D3DCLEAR_TARGET;
    if (m_clearDepth)
        flags |= LU_D3DCLEAR_ZBUFFER;
    // Direct3D 9 fails the whole Clear, colour included, if it names a stencil plane that the
    // bound depth surface does not have. The flag must therefore agree with the depth format in
    // use.
    if (m_clearStencil)
        flags |= LU_D3DCLEAR_STENCIL;
    return LuSucceeded(device->Clear(count, rects, flags, ClearColor(m_clearColor),
                                     m_depthClearValue, uint32_t(m_stencilClearValue)));
}

// Binds the back buffer and the manager's depth surface and opens the viewport to the full preview
// size. A failed step is logged and the next one is still tried, so the caller gets no sign of it;
// SetIntermediateTarget is the variant that stops and reports.
void LuPreviewDx9Manager::SetMainTarget()
{
    LuDx9Device *device = Device();
    if (!device || !m_backBuffer || !m_depthSurface)
        return;
    if (LuFailed(device->SetRenderTarget(0, m_backBuffer)))
        LU_PREVIEW_LOG(u"FAILED to set back buffer as the main render target\n");
    if (LuFailed(device->SetDepthStencilSurface(m_depthSurface)))
        LU_PREVIEW_LOG(u"FAILED to set depth buffer\n");
    // The current viewport is read so that its depth range, MinZ and MaxZ, carries over; position
    // and size are overwritten below.
    LuD3DViewport9 viewport = {};
    if (LuFailed(device->GetViewport(&viewport)))
        LU_PREVIEW_LOG(u"FAILED to get the main viewport in the main render loop\n");
    viewport.X = 0;
    viewport.Y = 0;
    viewport.Width = uint32_t(m_viewportWidth);
    viewport.Height = uint32_t(m_viewportHeight);
    // The viewport has to come after SetRenderTarget, because binding target 0 resets the viewport
    // to the size of that surface.
    if (LuFailed(device->SetViewport(&viewport)))
        LU_PREVIEW_LOG(u"FAILED to set the main viewport in the main render loop\n");
}

// Binds target, depth and viewport in the order the device needs and stops at the first failure.
// What was bound before the failure stays bound, so a caller that gets false cannot assume the
// former target is still in place.
bool LuPreviewDx9Manager::SetIntermediateTarget(LuDx9Surface *backBuffer, LuDx9Surface *depth,
                                                const LuD3DViewport9 &viewport)
{
    LuDx9Device *device = Device();
    if (!device)
        return false;
    if (LuFailed(device->SetRenderTarget(0, backBuffer))) {
        LU_PREVIEW_LOG(u"FAILED to set back buffer as the main render target\n");
        return false;
    }
    if (LuFailed(device->SetDepthStencilSurface(depth))) {
        LU_PREVIEW_LOG(u"FAILED to set depth buffer\n");
        return false;
    }
    if (LuFailed(device->SetViewport(&viewport))) {
        LU_PREVIEW_LOG(u"FAILED to set intermediate viewport\n");
        return false;
    }
    return true;
}

// Prepares one cell of a multi-viewport mode: the whole back buffer is bound, and the viewport
// confines drawing to the cell. The manager's own depth surface is shared between cells, which
// works because the clear is limited to the cell too.
bool LuPreviewDx9Manager::SetCellTarget(LuDx9Surface *backBuffer, const LuD3DViewport9 &viewport)
{
    if (!SetIntermediateTarget(backBuffer, m_depthSurface, viewport))
        return false;
    // A Direct3D rectangle holds two corners, not a size: a viewport at X 100 with Width 50 gives
    // a left edge of 100 and a right edge of 150.
    LuD3DRect rect = {int32_t(viewport.X), int32_t(viewport.Y),
                      int32_t(viewport.X + viewport.Width), int32_t(viewport.Y + viewport.Height)};
    if (!ClearBuffers(&rect, 1)) {
        LU_PREVIEW_LOG(u"FAILED to clear backbuffer\n");
        return false;
    }
    return true;
}

// Works in two ways: a pass without render targets draws to the back buffer, and any other pass
// draws to its renderable textures, with the first usable one deciding clear settings and
// viewport. On false the pass must not be drawn, since the device may hold a part of the new
// bindings.
bool LuPreviewDx9Manager::SetPassRenderTargets(LuPass *pass)
{
    LuDx9Device *device = Device();
    if (!device)
        return false;
    if (pass->GetNumRenderTargets() == 0) {
        // The back buffer goes first: binding a first target resets the viewport to its size,
        // and a viewport larger than a texture target still bound would be refused.
        bool ok = true;
        // In this branch a failure is remembered in ok, and the remaining steps still run, so the
        // device gets as close to the main target as it can before false is returned.
        if (LuFailed(device->SetRenderTarget(0, m_backBuffer))) {
            LU_PREVIEW_LOG(u"FAILED to set back buffer as the main render target\n");
            ok = false;
        }
        // A previous pass may have written to several targets. Their slots are emptied here, or
        // this pass would go on writing to those textures next to the back buffer.
        for (int index = 1; index < RenderTargetLimit(); ++index)
            device->SetRenderTarget(uint32_t(index), nullptr);
        if (LuFailed(device->SetDepthStencilSurface(m_depthSurface))) {
            LU_PREVIEW_LOG(u"FAILED to set depth buffer\n");
            ok = false;
        }
        LuD3DViewport9 viewport = {0,    0,   uint32_t(m_viewportWidth), uint32_t(m_viewportHeight),
                                   0.0f, 1.0f};
        if (LuFailed(device->SetViewport(&viewport))) {
            LU_PREVIEW_LOG(u"FAILED to set the main viewport in the main render loop\n");
            ok = false;
        }
        return ok;
    }
    int limit = RenderTargetLimit();
    LuRenderTarget *first = nullptr;
    LuPreviewDx9RenderableTextureResource *firstResource = nullptr;
    int index = 0;
    // The index advances for skipped entries as well, so a target's place in the list is its slot
    // on the device. With targets A, one without a texture, and B, A goes to slot 0 and B to slot
    // 2.
    for (auto it = pass->BeginRenderTargets(); it != pass->EndRenderTargets(); ++it, ++index) {
        LuRenderTarget *target = *it;
        LuRenderableTexture *texture = target ? target->GetRenderableTexture() : nullptr;
        if (!texture || index >= limit)
            continue;
        // The handle slot holds the resource pointer that UpdateRenderableTextureResource stored
        // as an integer, so the cast must name the same type. A zero handle means that no resource
        // has been made for the node, and the pass is refused.
        auto *resource =
            reinterpret_cast<LuPreviewDx9RenderableTextureResource *>(texture->GetHandle());
        if (!resource)
            return false;
        if (!resource->IsSupportedAsRenderTarget())
            return false;
        if (!resource->GetTexture()) {
            LU_PREVIEW_LOG(u"FAILED to generate a valid renderable surface resource for renderable "
                           u"texture object (%s)\n",
                           Name(texture).c_str());
            return false;
        }
        // The first target with a texture stands for the pass: its flags and colours drive the
        // clear below, and its size becomes the viewport.
        if (!first) {
            first = target;
            firstResource = resource;
        }
        // GetSurfaceLevel adds a reference that must be given back on each path. The device keeps
        // its own reference to a bound target, so releasing right after SetRenderTarget does not
        // unbind it.
        LuDx9Surface *surface = nullptr;
        if (LuFailed(resource->GetTexture()->GetSurfaceLevel(0, &surface))) {
            LU_PREVIEW_LOG(u"FAILED to retrieve renderable texture surface level 0 for renderable "
                           u"texture (%s)\n",
                           Name(texture).c_str());
            return false;
        }
        if (!surface)
            return false;
        if (LuFailed(device->SetRenderTarget(uint32_t(index), surface))) {
            LU_PREVIEW_LOG(u"FAILED to set renderable texture (%s) as render target #%d for pass "
                           u"output\n",
                           Name(texture).c_str(), index);
            surface->Release();
            return false;
        }
        surface->Release();
        // A device has one depth surface for all its targets, so it is chosen once, by the target
        // in slot 0.
        if (index == 0) {
            // A target without a depth surface of its own gets one: the back buffer's depth
            // surface has another size and must never be bound to it.
            LuDx9Surface *depth = resource->GetDepthSurface();
            if (!depth)
                depth = resource->EnsureDepthSurface(device);
            if (LuFailed(device->SetDepthStencilSurface(depth))) {
                LU_PREVIEW_LOG(u"FAILED to set depth surface for renderable texture (%s)\n",
                               Name(texture).c_str());
                return false;
            }
        }
    }
    // Reached when no entry within the device's limit had a texture. Nothing was bound then, and
    // going on would draw into whatever target was left from before.
    if (!first) {
        LU_PREVIEW_LOG(u"DirectX Preview Window: ERROR retrieving first render target during pass "
                       u"setup\n");
        return false;
    }
    if (first->IsColorClearEnabled() || first->IsDepthClearEnabled()) {
        // The depth flag is set just when a depth surface exists, because a Clear that names a
        // missing depth buffer fails as a whole and would lose the colour clear too.
        uint32_t flags =
            (first->IsColorClearEnabled() ? LU_D3DCLEAR_TARGET : 0u) |
            (first->IsDepthClearEnabled() && firstResource->GetDepthSurface() ? LU_D3DCLEAR_ZBUFFER
                                                                              : 0u);
        uint32_t c = first->GetClearColor();
        // The same byte order as in ClearColor, taken apart by channel: a stored 0xFF112233 passes
        // alpha 0xFF, red 0x33, green 0x22 and blue 0x11.
        LuD3DColor color = LuD3DColorArgb(c >> 24, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        LuD3DRect rect = {0, 0, firstResource->GetWidth(), firstResource->GetHeight()};
        // The flags can be 0 here, when colour clearing is off and depth clearing is on but there
        // is no depth surface. The call is then skipped and is not treated as a failure.
        if (flags &&
            LuFailed(device->Clear(1, &rect, flags, color, first->GetDepthClearValue(), 0))) {
            LU_PREVIEW_LOG(u"FAILED to clear surfaces for renderable texture (%s)\n",
                           Name(first->GetRenderableTexture()).c_str());
            return false;
        }
    }
    // The viewport covers the texture, not the preview window, so a pass that renders to a 256 x
    // 256 texture draws to all of it whatever the window's size.
    LuD3DViewport9 viewport = {
        0,    0,   uint32_t(firstResource->GetWidth()), uint32_t(firstResource->GetHeight()),
        0.0f, 1.0f};
    return LuSucceeded(device->SetViewport(&viewport));
}

// Puts the device into the state the pass needs, without drawing anything; DrawPassModel is to
// follow when this returns true. A pass without a model resource is refused before any device
// state changes.
bool LuPreviewDx9Manager::SetupPass(LuPass *pass)
{
    LuDx9Device *device = Device();
    if (!device || !pass || !pass->GetModelResource())
        return false;
    if (!SetPassRenderTargets(pass))
        return false;
    // View and projection of this pass are computed before the predefined variables are refreshed,
    // and those come before the shaders are applied. Another order would let a shader run with the
    // camera of the pass before it.
    ComputeViewMatrix(pass);
    ComputeProjection(pass);
    UpdateMatrixVariables(pass);
    UpdatePassVariables(pass);
    ApplyPassRenderStates(pass);
    if (LuShader *pixel = pass->GetActivePixelShader()) {
        // The shader handles are stored as pointers to the common base LuPreviewDx9ShaderResource,
        // so they must be read back as that type and not as the pixel or vertex class.
        auto *resource = reinterpret_cast<LuPreviewDx9ShaderResource *>(pixel->GetHandle());
        if (!resource) {
            LU_PREVIEW_LOG(u"FAILED to locate pixel shader run-time resource for pixel shader %s\n",
                           Name(pixel).c_str());
            return false;
        }
        if (!resource->Apply(device))
            return false;
        BindPassTextures(pass, resource);
    }
    LuShader *vertex = pass->GetActiveVertexShader();
    // A pass without a vertex shader counts as set up: its targets have been bound and cleared and
    // its states applied. DrawPassModel then finds no vertex shader and draws no model.
    if (!vertex)
        return true;
    auto *resource = reinterpret_cast<LuPreviewDx9ShaderResource *>(vertex->GetHandle());
    if (!resource) {
        LU_PREVIEW_LOG(u"FAILED to locate vertex shader run-time resource for vertex shader %s\n",
                       Name(vertex).c_str());
        return false;
    }
    // A missing stream map is not an error at this point, but DrawPassModel needs one and skips
    // the model without it. A map that is present must have a declaration, or the device would
    // read the vertices in the layout of an earlier pass.
    if (LuStreamMap *map = pass->GetStreamMap()) {
        auto *declaration = reinterpret_cast<LuPreviewDx9StreamMapResource *>(map->GetHandle());
        if (!declaration) {
            LU_PREVIEW_LOG(u"Stream map (%s) doesn't have a valid vertex declaration handle\n",
                           Name(map).c_str());
            return false;
        }
        if (!declaration->GetDeclaration())
            return false;
        if (LuFailed(device->SetVertexDeclaration(declaration->GetDeclaration()))) {
            LU_PREVIEW_LOG(u"FAILED to set vertex declaration for pass (%s) and stream map (%s)\n",
                           Name(pass).c_str(), Name(map).c_str());
            return false;
        }
    }
    if (!resource->Apply(device))
        return false;
    BindPassTextures(pass, resource);
    return true;
}

// Draws with whatever SetupPass left on the device, so it must follow a successful SetupPass of
// the same pass. If the shader, the stream map or the model resource is absent it does nothing and
// reports nothing.
void LuPreviewDx9Manager::DrawPassModel(LuPass *pass)
{
    LuShader *vertex = pass->GetActiveVertexShader();
    LuStreamMap *map = pass->GetStreamMap();
    auto *model = static_cast<LuPreviewDx9ModelResource *>(pass->GetModelResource());
    if (vertex && vertex->GetHandle() && map && map->GetHandle() && model)
        model->Draw(Device());
}

// Draws the pass into its textures, then unbinds the extra slots and copies the targets marked for
// the screen to the back buffer. SetupPass has already refused a null device, so the pointer taken
// here can be used below without another check.
bool LuPreviewDx9Manager::RenderPassWithTargets(LuPass *pass, const LuD3DViewport9 &mainViewport)
{
    LuDx9Device *device = Device();
    if (!SetupPass(pass))
        return false;
    DrawPassModel(pass);
    int limit = RenderTargetLimit();
    int index = 0;
    for (auto it = pass->BeginRenderTargets(); it != pass->EndRenderTargets(); ++it, ++index) {
        LuRenderTarget *target = *it;
        if (!target || !target->GetRenderableTexture() || index >= limit)
            continue;
        // Direct3D 9 does not accept null for slot 0, so just the higher slots are emptied. Slot 0
        // is taken over by the back buffer when a target is shown; otherwise the texture stays
        // bound there until the next target is set.
        if (index > 0 && LuFailed(device->SetRenderTarget(uint32_t(index), nullptr)))
            LU_PREVIEW_LOG(u"FAILED to set render target #%d for pass '%s' to NULL.\n", index,
                           Name(pass).c_str());
        if (target->IsRenderToScreen()) {
            // The texture has to leave slot 0 before the quad samples it, since a texture cannot
            // be read while it is being rendered to. If several targets are marked for the screen,
            // each fills the same viewport and the last one remains visible.
            if (!SetIntermediateTarget(m_backBuffer, m_depthSurface, mainViewport))
                return false;
            DrawRenderTargetPreview(target);
            DrawTargetIcon(mainViewport);
        }
    }
    return true;
}

// Shows a target's texture as a quad that fills the current viewport, so the caller must have
// bound the destination and set the viewport first. Missing pieces end the call with a log line
// and leave the viewport as it was.
void LuPreviewDx9Manager::DrawRenderTargetPreview(LuRenderTarget *target)
{
    LuDx9Device *device = Device();
    if (!device || !target)
        return;
    LuD3DMatrix identity = {};
    for (int i = 0; i < 4; ++i)
        identity.m[i][i] = 1.0f;
    // These matrices take effect because DrawPreviewQuad switches to fixed-function drawing. They
    // are not restored afterwards.
    device->SetTransform(LU_D3DTS_PROJECTION, &identity);
    device->SetTransform(LU_D3DTS_VIEW, &identity);
    device->SetTransform(LU_D3DTS_WORLD, &identity);
    LuNode *pass = target->GetParent();
    if (!pass || !pass->IsKindOf(u"LuPass")) {
        LU_PREVIEW_LOG(u"INVALID pass parent for render target %s\n", Name(target).c_str());
        return;
    }
    LuRenderableTexture *texture = target->GetRenderableTexture();
    if (!texture) {
        LU_PREVIEW_LOG(u"FAILED to retrieve renderable texture for render target %s from pass %s "
                       u"during pass preview.\n",
                       Name(target).c_str(), Name(pass).c_str());
        return;
    }
    auto *resource =
        reinterpret_cast<LuPreviewDx9RenderableTextureResource *>(texture->GetHandle());
    if (!resource) {
        LU_PREVIEW_LOG(u"FAILED to retrieve renderable texture resource for render target #%d "
                       u"from pass %s during pass preview.\n",
                       target->GetIndex(), Name(pass).c_str());
        return;
    }
    // A format the device cannot sample is skipped without a log line, unlike the missing texture
    // that is tested next.
    if (!resource->IsSupportedAsTexture())
        return;
    if (!resource->GetTexture()) {
        LU_PREVIEW_LOG(u"FAILED to retrieve renderable texture surface for render target #%d from "
                       u"pass %s during pass preview.\n",
                       target->GetIndex(), Name(pass).c_str());
        return;
    }
    if (LuFailed(device->SetTexture(0, resource->GetTexture())))
        LU_PREVIEW_LOG(u"FAILED to set renderable texture surface for render target #%d from pass "
                       u"%s during pass preview.\n",
                       target->GetIndex(), Name(pass).c_str());
    DrawPreviewQuad();
    // Unbound again so that a later pass can render to this texture without it still being set as
    // a source.
    device->SetTexture(0, nullptr);
}

// Creates its two buffers on first use and keeps them in m_quadVertices and m_quadIndices for
// later calls; CleanupAllResources has them released. The states set here are not restored, so
// whatever is drawn next must set its own shaders, culling, blending and stencil state.
void LuPreviewDx9Manager::DrawPreviewQuad()
{
    LuDx9Device *device = Device();
    if (!device)
        return;
    if (!m_quadVertices) {
        // The corners run clockwise from the top left. Texture rows start at the top while y
        // points up, so the corner (-1, 1) gets the coordinates (0, 0) and (1, -1) gets (1, 1).
        const QuadVertex vertices[4] = {
            {-1, 1, 0, 0, 0}, {1, 1, 0, 1, 0}, {1, -1, 0, 1, 1}, {-1, -1, 0, 0, 1}};
        // The managed pool keeps a system copy, so the buffer survives a device reset without
        // being filled again.
        if (LuFailed(device->CreateVertexBuffer(sizeof(vertices), 0, kQuadFvf, LU_D3DPOOL_MANAGED,
                                                &m_quadVertices))) {
            m_quadVertices = nullptr;
            LuPreviewOutputText(u"DirectX Preview Window: Failed during creation of a vertex "
                                u"buffer for preview quad\n");
            return;
        }
        void *data = nullptr;
        if (LuSucceeded(m_quadVertices->Lock(0, 0, &data, 0)) && data) {
            std::memcpy(data, vertices, sizeof(vertices));
            m_quadVertices->Unlock();
        }
    }
    if (!m_quadIndices) {
        // Two triangles share the diagonal from the top left corner, 0, to the bottom right one,
        // 2.
        const uint16_t indices[6] = {0, 1, 2, 2, 3, 0};
        void *data = nullptr;
        if (LuFailed(device->CreateIndexBuffer(sizeof(indices), 0, LU_D3DFMT_INDEX16,
                                               LU_D3DPOOL_MANAGED, &m_quadIndices)))
            m_quadIndices = nullptr;
        else if (LuFailed(m_quadIndices->Lock(0, 0, &data, 0)) || !data) {
            // An index buffer that could not be filled is dropped at once, so the next call starts
            // again instead of drawing with undefined indices.
            m_quadIndices->Release();
            m_quadIndices = nullptr;
        } else {
            std::memcpy(data, indices, sizeof(indices));
            m_quadIndices->Unlock();
        }
        if (!m_quadIndices)
            return;
    }
    // Without shaders the device falls back to its fixed pipeline, which uses the identity
    // matrices and the texture stage states below. The pass's own shaders would treat the quad as
    // its model.
    if (LuFailed(device->SetVertexShader(nullptr)))
        LU_PREVIEW_LOG(u"FAILED to reset the vertex shader to NULL while drawing pass preview "
                       u"quad\n");
    if (LuFailed(device->SetPixelShader(nullptr)))
        LU_PREVIEW_LOG(u"FAILED to reset the pixel shader to NULL while drawing pass preview "
                       u"quad\n");
    // Setting a vertex format also replaces the pass's vertex declaration, and the stream replaces
    // its model's vertices.
    if (LuFailed(device->SetFVF(kQuadFvf)) ||
        LuFailed(device->SetStreamSource(0, m_quadVertices, 0, sizeof(QuadVertex))))
        LU_PREVIEW_LOG(u"FAILED to set the FVF and stream while drawing pass preview quad\n");
    if (LuFailed(device->SetIndices(m_quadIndices)))
        LU_PREVIEW_LOG(u"FAILED to set the index buffer while drawing pass preview quad\n");
    device->SetRenderState(LU_D3DRS_ZENABLE, 0);
    device->SetRenderState(LU_D3DRS_ALPHABLENDENABLE, 0);
    device->SetRenderState(LU_D3DRS_LIGHTING, 0);
    device->SetRenderState(LU_D3DRS_CULLMODE, LU_D3DCULL_NONE);
    device->SetRenderState(LU_D3DRS_STENCILENABLE, 0);
    // The first argument of stage 0 is the texture by default, so selecting it passes the texel
    // through without blending in a vertex colour, which these vertices do not have.
    device->SetTextureStageState(0, LU_D3DTSS_COLOROP, LU_D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, LU_D3DTSS_ALPHAOP, LU_D3DTOP_SELECTARG1);
    device->DrawIndexedPrimitive(LU_D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2);
}

// Copies the icon straight into the back buffer. StretchRect ignores viewport and bound target, so
// the position has to be computed from the viewport: one at X 320, Y 0 puts the icon at 320 to 336
// across and 0 to 16 down.
void LuPreviewDx9Manager::DrawTargetIcon(const LuD3DViewport9 &viewport)
{
    LuDx9Device *device = Device();
    if (!device)
        return;
    device->SetRenderState(LU_D3DRS_ZENABLE, 0);
    if (m_targetIcon && m_backBuffer) {
        LuD3DRect rect = {int32_t(viewport.X), int32_t(viewport.Y), int32_t(viewport.X) + 16,
                          int32_t(viewport.Y) + 16};
        if (LuFailed(
                device->StretchRect(m_targetIcon, nullptr, m_backBuffer, &rect, LU_D3DTEXF_NONE)))
            LU_PREVIEW_LOG(u"ERROR: failed to blit the render target icon to the pass output "
                           u"viewport\n");
    }
    // Switches depth testing on again, which DrawPreviewQuad had switched off.
    device->SetRenderState(LU_D3DRS_ZENABLE, 1);
}

// Sizes the cells so that each output of the enabled passes gets one. The size is zeroed first, so
// without an effect or an enabled pass it stays 0 x 0 instead of keeping that of an earlier
// effect.
void LuPreviewDx9Manager::ComputePassArrayLayout()
{
    m_passArrayCellWidth = m_passArrayCellHeight = 0;
    if (!m_effect || m_effect->GetNumEnabledPasses() == 0)
        return;
    int n = 0;
    for (LuPass *pass : LuViewerPasses(m_effect))
        if (pass->IsEnabled())
            n += std::max(1, pass->GetNumRenderTargets());
    int columns = LuPreviewGridColumns(n);
    LuPreviewCellSize size = LuPreviewGridCellSize(n, int(m_viewportWidth), int(m_viewportHeight));
    m_passArrayCellWidth = size.width;
    m_passArrayCellHeight = size.height;
    // The first number includes disabled passes, while the last one is the number of cells, so the
    // two can differ even without multiple targets.
    LU_PREVIEW_LOG(u"DirectX Preview Window: %d passes with viewport (%d x %d) with main viewport "
                   u"(%d x %d) with %d columns and %d rows and %d total viewports (including MRT "
                   u"viewports)\n",
                   m_effect->GetNumPasses(), size.width, size.height, int(m_viewportWidth),
                   int(m_viewportHeight), columns, columns, n);
}

// Turns the caller's place in the grid into a viewport. Row and column belong to the caller, who
// keeps them from one cell to the next; passArray chooses between the cell size of the pass array
// and that of the thumbnails.
LuD3DViewport9 LuPreviewDx9Manager::NextCell(const LuD3DViewport9 &mainViewport, int &row,
                                             int &column, bool passArray)
{
    LuPreviewCellSize size;
    size.width = passArray ? m_passArrayCellWidth : m_thumbnailCellWidth;
    size.height = passArray ? m_passArrayCellHeight : m_thumbnailCellHeight;
    LuPreviewCell cell =
        LuPreviewNextCell(int(mainViewport.Width), int(mainViewport.Height), size, row, column);
    // Starting from a copy keeps the depth range of the main viewport; the cell replaces position
    // and size.
    LuD3DViewport9 viewport = mainViewport;
    viewport.X = uint32_t(cell.x);
    viewport.Y = uint32_t(cell.y);
    viewport.Width = uint32_t(cell.width);
    viewport.Height = uint32_t(cell.height);
    return viewport;
}

// Gathers the textures that enabled passes render to, in the order they are first met. If targets
// is given, it receives the target through which each texture was found, so two lists that start
// empty stay parallel by index.
void LuPreviewDx9Manager::CollectRenderableTextures(LuEffect *effect,
                                                    std::vector<LuRenderableTexture *> &textures,
                                                    std::vector<LuRenderTarget *> *targets)
{
    for (LuPass *pass : LuViewerPasses(effect)) {
        if (pass->IsDisabled())
            continue;
        for (auto it = pass->BeginRenderTargets(); it != pass->EndRenderTargets(); ++it) {
            LuRenderTarget *target = *it;
            // A null target ends the whole collection, not just this pass; what was gathered so
            // far stays in the lists.
            if (!target) {
                LU_PREVIEW_LOG(u"FAILED to retrieve render target from pass during pass "
                               u"preview.\n");
                return;
            }
            LuRenderableTexture *texture = target->GetRenderableTexture();
            // Entries already in the list when the method is called count as duplicates too, so a
            // texture shared by several passes appears once.
            if (!texture || std::find(textures.begin(), textures.end(), texture) != textures.end())
                continue;
            textures.push_back(texture);
            if (targets)
                targets->push_back(target);
        }
    }
}

// A light frame with the triad and the bounding box but no passes, for use while the camera moves.
// It takes view and projection from the first pass and draws to the main target.
void LuPreviewDx9Manager::DrawCameraFrame()
{
    LuDx9Device *device = Device();
    if (!device || !m_effect)
        return;
    SetMainTarget();
    LuPass *first = m_effect->GetPass(0);
    ComputeViewMatrix(first);
    ComputeProjection(first);
    LuD3DMatrix identity = {};
    for (int i = 0; i < 4; ++i)
        identity.m[i][i] = 1.0f;
    device->SetTransform(LU_D3DTS_WORLD, &identity);
    // EndScene may be called just after a BeginScene that succeeded, so a failure has to leave
    // here.
    if (LuFailed(device->BeginScene())) {
        LU_PREVIEW_LOG(u"FAILED to successfully begin rendering in DirectX 9.0 main rendering "
                       u"loop\n");
        return;
    }
    if (!ClearBuffers(nullptr, 0))
        LU_PREVIEW_LOG(u"FAILED to successfully clear back buffer in DirectX 9.0 rendering loop\n");
    DrawTriad();
    EndFontDrawing();
    DrawBoundingBox();
    if (LuFailed(device->EndScene()))
        LU_PREVIEW_LOG(u"FAILED to end rendering in the DirectX 9.0 main rendering loop\n");
}

// Does nothing while a frame is already requested, since that frame will show the new camera
// anyway.
void LuPreviewDx9Manager::DrawCameraFrameIfIdle()
{
    if (!m_frameRequested)
        DrawCameraFrame();
}

// Fills a texture with opaque green, 0xFF00FF00, to mark it as faulty, then puts the main target
// and the former viewport back.
void LuPreviewDx9Manager::FillErrorRenderableTexture(LuRenderableTexture *texture)
{
    LuDx9Device *device = Device();
    if (!device || !texture)
        return;
    // Saved before the texture is bound, because binding target 0 overwrites the viewport.
    LuD3DViewport9 saved = {};
    if (LuFailed(device->GetViewport(&saved)))
        LU_PREVIEW_LOG(u"FAILED to retrieve main viewport when trying to draw error renderable "
                       u"texture (%s)\n",
                       Name(texture).c_str());
    LuPreviewDx9RenderableTextureResource *resource = FindRenderableTextureResource(texture);
    // When the node has no resource yet, this call creates one and leaves the texture unfilled.
    if (!resource) {
        UpdateRenderableTextureResource(texture, false);
        return;
    }
    if (!resource->GetTexture()) {
        LU_PREVIEW_LOG(u"FAILED to generate a valid renderable surface resource for renderable "
                       u"texture object (%s)\n",
                       Name(texture).c_str());
        return;
    }
    LuDx9Surface *surface = nullptr;
    if (LuFailed(resource->GetTexture()->GetSurfaceLevel(0, &surface)) || !surface) {
        LU_PREVIEW_LOG(u"FAILED to retrieve renderable texture surface level 0 for renderable "
                       u"texture (%s)\n",
                       Name(texture).c_str());
        return;
    }
    bool ok = LuSucceeded(device->SetRenderTarget(0, surface));
    // Released before the result is tested, so both outcomes give back the reference from
    // GetSurfaceLevel.
    surface->Release();
    if (!ok) {
        LU_PREVIEW_LOG(u"FAILED to set renderable texture (%s) as render target for pass output\n",
                       Name(texture).c_str());
        return;
    }
    LuDx9Surface *depth = resource->GetDepthSurface() ? resource->GetDepthSurface()
                                                      : resource->EnsureDepthSurface(device);
    if (LuFailed(device->SetDepthStencilSurface(depth))) {
        LU_PREVIEW_LOG(u"FAILED to set depth surface for renderable texture (%s)\n",
                       Name(texture).c_str());
        return;
    }
    LuD3DViewport9 viewport = {
        0,          0,         uint32_t(resource->GetWidth()), uint32_t(resource->GetHeight()),
        saved.MinZ, saved.MaxZ};
    if (LuFailed(device->SetViewport(&viewport))) {
        LU_PREVIEW_LOG(u"FAILED to set main viewport rendering error renderable texture (%s)\n",
                       Name(texture).c_str());
        return;
    }
    LuD3DRect rect = {0, 0, resource->GetWidth(), resource->GetHeight()};
    if (LuFailed(device->Clear(1, &rect, LU_D3DCLEAR_TARGET | (depth ? LU_D3DCLEAR_ZBUFFER : 0u),
                               0xFF00FF00u, 0.0f, 0))) {
        LU_PREVIEW_LOG(u"FAILED to clear surfaces for renderable texture (%s)\n",
                       Name(texture).c_str());
        return;
    }
    // Back to the main target, so the frame goes on where it was.
    SetMainTarget();
    // SetMainTarget opens the viewport to the full preview, so the saved one, which may be a
    // single cell, has to be restored after it.
    device->SetViewport(&saved);
}

// Totals what the enabled passes draw: a model used by two of them counts twice. Without an effect
// or passes it returns before the reset, and the earlier totals stay.
void LuPreviewDx9Manager::ComputeStatistics()
{
    if (!m_effect || m_effect->GetNumPasses() == 0)
        return;
    m_vertexCount = 0;
    m_triangleCount = 0;
    for (LuPass *pass : LuViewerPasses(m_effect)) {
        if (!pass->IsEnabled())
            continue;
        LuModelData *model = pass->GetModel();
        LuMeshModelContainer *container = model ? model->GetMeshContainer() : nullptr;
        if (!container)
            continue;
        for (auto it = container->BeginModel(); it != container->EndModel(); ++it)
            CountModel(*it, m_vertexCount, m_triangleCount);
    }
}
