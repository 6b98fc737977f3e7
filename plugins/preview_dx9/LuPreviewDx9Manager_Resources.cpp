// The manager's run-time resources: one per node (one per pair of model data and stream map for
// models), kept in its lists and in the nodes' handle slots, refreshed when files change and
// released when their nodes go.
#include "ILuApplication.h"
#include "ILuPreviewDx9View.h"
#include "Lu2DTexture.h"
#include "LuDx9Device.h"
#include "LuDx9Surface.h"
#include "LuDx9Texture.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuGfxCopy.h"
#include "LuGfxFormat.h"
#include "LuModelData.h"
#include "LuPass.h"
#include "LuPath.h"
#include "LuPreviewDx9Log.h"
#include "LuPreviewDx9Manager.h"
#include "LuPreviewDx9Model.h"
#include "LuPreviewDx9Shader.h"
#include "LuPreviewDx9Texture.h"
#include "LuPreviewDx9Window.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuShader.h"
#include "LuShaderConstant.h"
#include "LuStream.h"
#include "LuStreamChannel.h"
#include "LuStreamMap.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuTextureVariable.h"
#include "LuViewerCamera.h"
#include "LuViewerUsage.h"

#include <algorithm>

namespace {

// Size, in characters, of the path buffers in ReloadModels and ReloadTextures. It is passed along
// with each buffer, so the two must stay in step.
const int kMaxPathChars = 2048;

// Accepts null, because several callers log before they know that the node exists, and
// ReloadModels passes a stream map it has not checked.
std::u16string Name(const LuNode *node)
{
    return node && node->GetName().GetBuffer() ? node->GetName().GetBuffer() : u"";
}

} // namespace

// --- lookups ---

LuPreviewDx9TextureResource *LuPreviewDx9Manager::FindTextureResource(LuNode *node)
{
    // A null result means that the node has no resource yet. The Create methods rely on this to
    // keep one resource per node.
    return m_textures.Find(node);
}

LuPreviewDx9RenderableTextureResource *
LuPreviewDx9Manager::FindRenderableTextureResource(LuNode *node)
{
    return m_renderableTextures.Find(node);
}

LuPreviewDx9ModelResource *LuPreviewDx9Manager::FindModelResource(LuModelData *model,
                                                                  LuStreamMap *streamMap)
{
    // Models are looked up by the pair, because one model read through two stream maps needs two
    // sets of vertex data. Neither half identifies a resource alone.
    return m_models.Find(model, streamMap);
}

LuPreviewDx9VertexShader *LuPreviewDx9Manager::FindVertexShaderResource(LuShader *node)
{
    return m_vertexShaders.Find(node);
}

LuPreviewDx9PixelShader *LuPreviewDx9Manager::FindPixelShaderResource(LuShader *node)
{
    return m_pixelShaders.Find(node);
}

LuPreviewDx9StreamMapResource *LuPreviewDx9Manager::FindStreamMapResource(LuStreamMap *node)
{
    return m_streamMaps.Find(node);
}

// Returns a separate list of pointers, so the caller may erase from m_models while going through
// it, as ReleaseResourcesOfRemovedNode does. The pointers themselves stay valid until their
// resource is erased.
std::vector<LuPreviewDx9ModelResource *>
LuPreviewDx9Manager::FindModelResourcesOfModel(LuModelData *model)
{
    return m_models.Matching(
        [model](const LuPreviewDx9ModelResource &r) { return r.GetModelData() == model; });
}

// The counterpart for a stream map: one map may serve several models, so there can be several
// matches or none.
std::vector<LuPreviewDx9ModelResource *>
LuPreviewDx9Manager::FindModelResourcesOfStreamMap(LuStreamMap *map)
{
    return m_models.Matching(
        [map](const LuPreviewDx9ModelResource &r) { return r.GetStreamMap() == map; });
}

// --- creation ---

LuPreviewDx9TextureResource *LuPreviewDx9Manager::CreateTextureResource(LuTextureVariable *node)
{
    // An existing resource is returned as it is, without loading again; UpdateTextureResource
    // handles reloading.
    if (LuPreviewDx9TextureResource *found = FindTextureResource(node))
        return found;
    auto resource = std::make_unique<LuPreviewDx9TextureResource>(node);
    // Without a window the resource is still registered but not created on the device, so a
    // non-null result does not promise a usable texture.
    if (m_window)
        resource->Create(m_window);
    return m_textures.Add(std::move(resource), static_cast<LuNode *>(node));
}

LuPreviewDx9RenderableTextureResource *
LuPreviewDx9Manager::CreateRenderableTextureResource(LuRenderableTexture *node)
{
    // Looked up before the device is tested, so an existing resource is found even while there is
    // no device.
    if (LuPreviewDx9RenderableTextureResource *found = FindRenderableTextureResource(node))
        return found;
    LuDx9Device *device = Device();
    if (!node || !device)
        return nullptr;
    if (node->UseViewportDimensions()) {
        // A size given as a ratio is cut to whole pixels, and at least 1 is kept because a texture
        // cannot have a side of 0. A ratio of 0.5 on a width of 801 gives 400; 0.001 on 800 gives
        // 0.8, cut to 0 and raised to 1.
        node->SetWidth(std::max(1, int(node->GetWidthRatio() * m_viewportWidth)));
        node->SetHeight(std::max(1, int(node->GetHeightRatio() * m_viewportHeight)));
    }
    auto resource = std::make_unique<LuPreviewDx9RenderableTextureResource>(device, node);
    resource->Create(m_window);
    // The list takes ownership through the unique_ptr and hands back a plain pointer, which is
    // valid until the entry is erased or the list is cleared.
    return m_renderableTextures.Add(std::move(resource), static_cast<LuNode *>(node));
}

LuPreviewDx9ModelResource *
LuPreviewDx9Manager::CreateModelResource(LuModelData *model, LuStreamMap *streamMap, bool build)
{
    // The build flag matters for a new resource only. One that exists is returned untouched, even
    // if it was registered unbuilt.
    if (LuPreviewDx9ModelResource *found = FindModelResource(model, streamMap))
        return found;
    auto resource = std::make_unique<LuPreviewDx9ModelResource>(model, streamMap);
    if (build && Device())
        resource->Build(Device());
    return m_models.Add(std::move(resource), model, streamMap);
}

LuPreviewDx9VertexShader *LuPreviewDx9Manager::CreateVertexShaderResource(LuShader *node,
                                                                          bool onDevice)
{
    // Unlike the texture and model versions, this does not stop at an existing resource: with
    // onDevice set, the shader is created on the device again even when the resource was there
    // before.
    LuPreviewDx9VertexShader *resource = FindVertexShaderResource(node);
    if (!resource)
        resource = m_vertexShaders.Add(std::make_unique<LuPreviewDx9VertexShader>(node), node);
    if (onDevice && Device())
        CreateVertexShaderOnDevice(resource);
    return resource;
}

LuPreviewDx9PixelShader *LuPreviewDx9Manager::CreatePixelShaderResource(LuShader *node,
                                                                        bool onDevice)
{
    // Follows the vertex shader version: find or register first, then create on the device if
    // asked, for new and existing resources alike.
    LuPreviewDx9PixelShader *resource = FindPixelShaderResource(node);
    if (!resource)
        resource = m_pixelShaders.Add(std::make_unique<LuPreviewDx9PixelShader>(node), node);
    if (onDevice && Device())
        CreatePixelShaderOnDevice(resource);
    return resource;
}

LuPreviewDx9StreamMapResource *LuPreviewDx9Manager::CreateStreamMapResource(LuStreamMap *node,
                                                                            bool build)
{
    // As with models, build applies to a new resource. UpdateStreamMapResource passes false when
    // it is going to build the declaration itself.
    if (LuPreviewDx9StreamMapResource *found = FindStreamMapResource(node))
        return found;
    auto resource = std::make_unique<LuPreviewDx9StreamMapResource>(node);
    if (build && Device())
        resource->Build(Device());
    return m_streamMaps.Add(std::move(resource), node);
}

// Compiles the shader and creates it on the device, or refuses it with a warning. The outcome is
// not returned: it shows in the resource, in the output text and in the message sent at the end.
// The callers make sure that a resource exists.
void LuPreviewDx9Manager::CreateVertexShaderOnDevice(LuPreviewDx9VertexShader *shader)
{
    LuShader *node = shader->GetShaderNode();
    // A target marked as software cannot run on a hardware (HAL) device, so compiling is not
    // attempted there. On the reference rasterizer the same shader takes the other branch.
    if (shader->IsSoftwareTarget() && m_window && m_window->GetDeviceType() == LU_D3DDEVTYPE_HAL) {
        LuPreviewOutput(u"DirectX Preview window: WARNING: Vertex shader '%s' cannot be created on "
                        u"hardware rendering device. You must first switch to REF rasterizer.\n",
                        Name(node).c_str());
        // Released so that the resource does not go on offering a shader built from earlier code
        // after the new one was refused.
        shader->Release();
    } else if (!shader->Create(Device(), true) && !shader->CompileFailed() && m_window &&
               m_window->GetD3D()) {
        // Only code the device refused says anything about the hardware; a compile error has
        // its report already.
        uint32_t version = m_window->GetCaps().VertexShaderVersion;
        // The capability word holds the major version in its second byte and the minor one in the
        // lowest. For 0xFFFE0300 the shift and mask give 3 and 0, printed as 3.0; the upper half
        // is masked away.
        LuPreviewOutput(u"DirectX Preview window: The maximum vertex shader target that your "
                        u"hardware supports is %d.%d\n",
                        int((version >> 8) & 0xFF), int(version & 0xFF));
    }
    // Sent after success, failure and refusal alike, so a listener waiting for the end of the
    // compilation is not left waiting. The node's address travels as an integer.
    if (ILuApplication *app = getLuApp())
        app->Broadcast(LU_MSG_COMPILE_END, reinterpret_cast<intptr_t>(node), 0, nullptr);
}

// Takes the same three ways as the vertex shader version: refused on hardware, created, or
// rejected by the device with a note on the supported version.
void LuPreviewDx9Manager::CreatePixelShaderOnDevice(LuPreviewDx9PixelShader *shader)
{
    LuShader *node = shader->GetShaderNode();
    if (shader->IsSoftwareTarget() && m_window && m_window->GetDeviceType() == LU_D3DDEVTYPE_HAL) {
        LuPreviewOutput(u"DirectX Preview window: WARNING: Pixel shader '%s' cannot be created on "
                        u"hardware rendering device. You must first switch to REF rasterizer.\n",
                        Name(node).c_str());
        shader->Release();
    } else if (!shader->Create(Device(), true) && !shader->CompileFailed() && m_window &&
               m_window->GetD3D()) {
        // Only code the device refused says anything about the hardware; a compile error has
        // its report already.
        uint32_t version = m_window->GetCaps().PixelShaderVersion;
        // Pixel shader versions are packed in the same way, so 0xFFFF0200 is printed as 2.0.
        LuPreviewOutput(u"DirectX Preview window: The maximum pixel shader target that your "
                        u"hardware supports is %d.%d\n",
                        int((version >> 8) & 0xFF), int(version & 0xFF));
    }
    if (ILuApplication *app = getLuApp())
        app->Broadcast(LU_MSG_COMPILE_END, reinterpret_cast<intptr_t>(node), 0, nullptr);
}

// --- updates ---

LuPreviewDx9TextureResource *LuPreviewDx9Manager::UpdateTextureResource(LuTextureVariable *node,
                                                                        bool recreate)
{
    if (!node || !node->IsNodeValid())
        return nullptr;
    // Asked before CreateTextureResource, which has already loaded a new resource by the time it
    // returns. Without this flag a new texture would be loaded twice when recreate is set.
    bool existed = FindTextureResource(node) != nullptr;
    LuPreviewDx9TextureResource *resource = CreateTextureResource(node);
    if (!resource) {
        LU_PREVIEW_LOG(u"FAILED to create DirectX 9.0 texture resource for texture %s of type %s\n",
                       Name(node).c_str(), node->GetType().GetBuffer());
        return nullptr;
    }
    if (recreate && existed && m_window)
        resource->Create(m_window);
    return resource;
}

LuPreviewDx9RenderableTextureResource *
LuPreviewDx9Manager::UpdateRenderableTextureResource(LuRenderableTexture *node, bool force)
{
    if (!node || !node->IsNodeValid())
        return nullptr;
    // Ratio sizes are worked out again at each update, so a resized preview shows up as a
    // difference in the comparison below and leads to a new texture.
    if (node->UseViewportDimensions()) {
        node->SetWidth(int(node->GetWidthRatio() * m_viewportWidth));
        node->SetHeight(int(node->GetHeightRatio() * m_viewportHeight));
    }
    bool existed = FindRenderableTextureResource(node) != nullptr;
    LuPreviewDx9RenderableTextureResource *resource = CreateRenderableTextureResource(node);
    if (!resource) {
        LU_PREVIEW_LOG(u"FAILED to retrieve or create renderable texture resource for renderable "
                       u"texture node (%s)\n",
                       Name(node).c_str());
        return nullptr;
    }
    // The device texture is made again when size, format or mipmap setting no longer match the
    // node, or when force is set for a resource that existed before. A resource created a moment
    // ago is not forced a second time.
    if (resource->GetWidth() != node->GetWidth() || resource->GetHeight() != node->GetHeight() ||
        uint32_t(resource->GetFormat()) != node->GetFormat() ||
        resource->GetGenerateMipMaps() != node->GenerateMipMaps() || (force && existed)) {
        // The new settings go into the resource first, because Create afterwards builds the
        // texture from them.
        resource->SetWidth(Device(), node->GetWidth());
        resource->SetHeight(Device(), node->GetHeight());
        resource->SetFormat(LuD3DFormat(node->GetFormat()));
        resource->SetGenerateMipMaps(Device(), node->GenerateMipMaps());
        resource->Create(m_window);
    }
    if (!resource->GetTexture())
        LU_PREVIEW_LOG(u"FAILED to create renderable texture surface for node (%s)\n",
                       Name(node).c_str());
    // The handle is set even if the texture could not be made. SetPassRenderTargets therefore
    // tests the handle and the texture separately.
    node->SetHandle(reinterpret_cast<intptr_t>(resource));
    return resource;
}

LuPreviewDx9StreamMapResource *LuPreviewDx9Manager::UpdateStreamMapResource(LuStreamMap *node,
                                                                            bool rebuild)
{
    if (!node)
        return nullptr;
    bool existed = FindStreamMapResource(node) != nullptr;
    // When a rebuild is wanted, building is put off to the step below, so a new resource is not
    // built twice.
    LuPreviewDx9StreamMapResource *resource = CreateStreamMapResource(node, !rebuild);
    if (!resource) {
        LU_PREVIEW_LOG(u"FAILED to create a new vertex declaration resource for stream map (%s)\n",
                       Name(node).c_str());
        return nullptr;
    }
    if (!existed)
        node->SetHandle(reinterpret_cast<intptr_t>(resource));
    if (rebuild && Device()) {
        resource->Build(Device());
        // After a rebuild the handle is written just when there is a declaration. A failed rebuild
        // leaves the handle as it was, which is why SetupPass also checks the declaration behind
        // it.
        if (resource->GetDeclaration())
            node->SetHandle(reinterpret_cast<intptr_t>(resource));
    }
    return resource;
}

bool LuPreviewDx9Manager::UpdateVertexShaderResource(LuShader *node, bool recreate)
{
    bool existed = FindVertexShaderResource(node) != nullptr;
    // The third case, recreate with an existing resource, is the one left to the call below. The
    // two conditions are exact opposites, so the shader is built in one of the two places and not
    // in both.
    LuPreviewDx9VertexShader *resource = CreateVertexShaderResource(node, !recreate || !existed);
    if (!resource) {
        LU_PREVIEW_LOG(u"FAILED to create or update vertex shader resource for vertex shader "
                       u"(%s)\n",
                       Name(node).c_str());
        return false;
    }
    if (recreate && existed)
        CreateVertexShaderOnDevice(resource);
    // Cast to the base class before the pointer becomes an integer, because SetupPass reads it
    // back as that base. Storing the derived pointer directly would break if the base part did not
    // start at the same address.
    node->SetHandle(
        reinterpret_cast<intptr_t>(static_cast<LuPreviewDx9ShaderResource *>(resource)));
    return true;
}

// Returns whether a resource exists, not whether its shader compiled: a pixel shader with errors
// still gives true and sets the handle. The vertex shader version does the same.
bool LuPreviewDx9Manager::UpdatePixelShaderResource(LuShader *node, bool recreate)
{
    bool existed = FindPixelShaderResource(node) != nullptr;
    LuPreviewDx9PixelShader *resource = CreatePixelShaderResource(node, !recreate || !existed);
    if (!resource) {
        LU_PREVIEW_LOG(u"FAILED to create new pixel shader resource for pixel shader (%s)\n",
                       Name(node).c_str());
        return false;
    }
    if (recreate && existed)
        CreatePixelShaderOnDevice(resource);
    node->SetHandle(
        reinterpret_cast<intptr_t>(static_cast<LuPreviewDx9ShaderResource *>(resource)));
    return true;
}

// Registers the resource without building it, then compiles once, so new and existing shaders take
// the same path. A failed compilation still leaves the handle pointing to the resource.
void LuPreviewDx9Manager::RecompileVertexShader(LuShader *node)
{
    LuPreviewDx9VertexShader *resource = CreateVertexShaderResource(node, false);
    if (!resource) {
        LU_PREVIEW_LOG(u"FAILED to create or update vertex shader resource for vertex shader "
                       u"(%s)\n",
                       Name(node).c_str());
        return;
    }
    CreateVertexShaderOnDevice(resource);
    node->SetHandle(
        reinterpret_cast<intptr_t>(static_cast<LuPreviewDx9ShaderResource *>(resource)));
    // Comes last, when the resource reflects the new code. UpdateVertexShaderResource leaves this
    // step out.
    UpdateVertexProcessing();
}

void LuPreviewDx9Manager::RecompilePixelShader(LuShader *node)
{
    // Passing false keeps this call from compiling, which the explicit call below does once.
    LuPreviewDx9PixelShader *resource = CreatePixelShaderResource(node, false);
    if (!resource) {
        LU_PREVIEW_LOG(u"FAILED to create new pixel shader resource for pixel shader (%s)\n",
                       Name(node).c_str());
        return;
    }
    CreatePixelShaderOnDevice(resource);
    node->SetHandle(
        reinterpret_cast<intptr_t>(static_cast<LuPreviewDx9ShaderResource *>(resource)));
    UpdateVertexProcessing();
}

// --- release ---

void LuPreviewDx9Manager::ClearReferenceHandles(const void *resource)
{
    // A null resource would give the handle value 0, which stands for no resource, so there is
    // nothing to look for.
    if (!resource)
        return;
    // The address is compared as a number and is not followed.
    intptr_t handle = reinterpret_cast<intptr_t>(resource);
    std::vector<LuTextureReference *> references = LuViewerTextureReferences(m_effect);
    LuEffect *defaultEffect = DefaultEffect();
    // The default effect can share textures with the current one. It is skipped when both are the
    // same effect, since its references are in the list already.
    if (defaultEffect && defaultEffect != m_effect)
        for (LuTextureReference *reference : LuViewerTextureReferences(defaultEffect))
            references.push_back(reference);
    for (LuTextureReference *reference : references)
        if (reference->GetHandle() == handle)
            reference->SetHandle(0);
}

void LuPreviewDx9Manager::ReleaseTextureResource(LuNode *node)
{
    // The handles must be cleared before the erase: the lookup needs the entry, and afterwards the
    // references would hold the address of a freed resource.
    ClearReferenceHandles(FindTextureResource(node));
    m_textures.EraseKey(node);
}

void LuPreviewDx9Manager::ReleaseRenderableTextureResource(LuNode *node)
{
    ClearReferenceHandles(FindRenderableTextureResource(node));
    m_renderableTextures.EraseKey(node);
    // A renderable texture carries a handle of its own besides those in its references. The node
    // comes in as a plain LuNode, so its type is checked before the cast.
    if (LuViewerIsRenderableTexture(node))
        static_cast<LuRenderableTexture *>(node)->SetHandle(0);
}

void LuPreviewDx9Manager::ReleaseModelResource(LuPreviewDx9ModelResource *resource)
{
    // Passes that still point to this resource are not looked for here. The caller has to clear
    // them first, as ReleaseResourcesOfRemovedNode does.
    m_models.Erase(resource);
}

void LuPreviewDx9Manager::ReleaseVertexShaderResource(LuShader *node)
{
    // The node is touched only if an entry was erased, so a node without a resource keeps its
    // handle unchanged.
    if (m_vertexShaders.EraseKey(node))
        node->SetHandle(0);
}

void LuPreviewDx9Manager::ReleasePixelShaderResource(LuShader *node)
{
    if (m_pixelShaders.EraseKey(node))
        node->SetHandle(0);
}

void LuPreviewDx9Manager::ReleaseStreamMapResource(LuStreamMap *node)
{
    if (m_streamMaps.EraseKey(node))
        node->SetHandle(0);
}

void LuPreviewDx9Manager::ReleaseAllTextureResources()
{
    // Handles in texture references are left alone. CleanupAllResources clears them separately
    // when its mode is not 0.
    m_textures.Clear();
}

void LuPreviewDx9Manager::ReleaseAllRenderableTextureResources(bool resetHandles)
{
    // With resetHandles false the nodes keep their old handle values, and the caller has to clear
    // or replace them before they are read again.
    m_renderableTextures.Clear();
    if (!resetHandles)
        return;
    for (LuPass *pass : LuViewerPasses(m_effect)) {
        for (auto it = pass->BeginRenderTargets(); it != pass->EndRenderTargets(); ++it)
            if (*it)
                (*it)->SetHandle(0);
        // A texture object leads to its reference and from there to the node it names. Both
        // handles are cleared when that node is a renderable texture; references to ordinary
        // textures keep theirs, because m_textures is not emptied here.
        auto clear = [](LuTextureObject *object) {
            LuTextureReference *reference = object ? object->GetTextureReference() : nullptr;
            LuNode *target = reference ? reference->GetReference() : nullptr;
            if (LuViewerIsRenderableTexture(target)) {
                reference->SetHandle(0);
                static_cast<LuRenderableTexture *>(target)->SetHandle(0);
            }
        };
        for (LuTextureObject *object : LuViewerTextureObjects(pass))
            clear(object);
    }
}

void LuPreviewDx9Manager::ReleaseAllModelResources()
{
    m_models.Clear();
    // No pass may keep a model resource that is gone.
    for (LuPass *pass : LuViewerPasses(m_effect))
        pass->SetModelResource(nullptr);
    // The default effect has passes of its own that may hold model resources. If it is also the
    // current effect, the second round repeats the first without effect.
    for (LuPass *pass : LuViewerPasses(DefaultEffect()))
        pass->SetModelResource(nullptr);
}

void LuPreviewDx9Manager::ReleaseAllVertexShaderResources()
{
    // The resources lead to their nodes, so the handles have to be reset while the list is still
    // filled.
    for (auto &r : m_vertexShaders)
        if (r->GetShaderNode())
            r->GetShaderNode()->SetHandle(0);
    m_vertexShaders.Clear();
}

void LuPreviewDx9Manager::ReleaseAllPixelShaderResources()
{
    // The same order as for vertex shaders: first the handles, then the list.
    for (auto &r : m_pixelShaders)
        if (r->GetShaderNode())
            r->GetShaderNode()->SetHandle(0);
    m_pixelShaders.Clear();
}

void LuPreviewDx9Manager::ReleaseAllStreamMapResources()
{
    // A declaration handle is read by SetupPass and DrawPassModel, so it too is reset before its
    // resource goes.
    for (auto &r : m_streamMaps)
        if (r->GetStreamMap())
            r->GetStreamMap()->SetHandle(0);
    m_streamMaps.Clear();
}

// Mode 0 releases the resources and keeps the effect. Mode 1 keeps textures and models but clears
// the reference handles and forgets the effect. Any other mode releases everything and forgets the
// effect as well.
void LuPreviewDx9Manager::CleanupAllResources(int mode)
{
    LU_PREVIEW_LOG(u"C l e a n i n g   a l l   rendering manager resources...\n");
    ReleaseOverlayBuffers();
    ReleaseQuadBuffers();
    m_renderableTextures.Clear();
    // The handles that named a shader or declaration are cleared with it: a later frame must
    // never find a freed resource through a node.
    ReleaseAllVertexShaderResources();
    ReleaseAllPixelShaderResources();
    ReleaseAllStreamMapResources();
    m_effectVariables.clear();
    m_passVariables.clear();
    // Textures and models live on in mode 1 and can be found again through their nodes, which
    // spares reading their files again.
    if (mode != 1) {
        ReleaseAllTextureResources();
        ReleaseAllModelResources();
    }
    if (mode == 0)
        return;
    auto clearReferences = [](LuEffect *effect) {
        for (LuTextureReference *reference : LuViewerTextureReferences(effect))
            reference->SetHandle(0);
    };
    clearReferences(m_effect);
    LuEffect *defaultEffect = DefaultEffect();
    if (defaultEffect && defaultEffect != m_effect)
        clearReferences(defaultEffect);
    // Done last, because releasing the models and clearing the references both walk through this
    // effect.
    m_effect = nullptr;
}

void LuPreviewDx9Manager::ReleaseResourcesOfRemovedNode(LuNode *node)
{
    // LuViewerReleaseMedia gets one callback for each kind of media, and the callbacks do the
    // releasing through this manager, so lists and handles are updated together.
    LuViewerReleaseMedia(
        node, [this](LuNode *texture) { ReleaseTextureResource(texture); },
        [this](LuNode *texture) { ReleaseRenderableTextureResource(texture); },
        [this](LuModelData *model) {
            // A model can have one resource for each stream map. Each is first taken out of the
            // passes that hold it and then erased; the other order would leave a pass with a
            // dangling pointer.
            for (LuPreviewDx9ModelResource *r : FindModelResourcesOfModel(model)) {
                for (LuPass *pass : LuViewerPasses(m_effect))
                    if (pass->GetModelResource() == r)
                        pass->SetModelResource(nullptr);
                ReleaseModelResource(r);
            }
        });
}

// --- files that changed on disk ---

void LuPreviewDx9Manager::ReloadModels()
{
    // Compares each model file's modification time with the one kept in its resource and rebuilds
    // just those that are newer.
    if (!m_effect || !Device())
        return;
    for (auto &resource : m_models) {
        LuModelData *model = resource->GetModelData();
        if (!model)
            continue;
        // The buffer starts zeroed for each model, so an empty first character afterwards means
        // that the model has no file path.
        LuWChar path[kMaxPathChars] = {};
        model->GetFullFileName(path, kMaxPathChars);
        int64_t seconds = 0;
        if (!path[0] || !LuPathGetModifiedTime(path, seconds)) {
            LU_PREVIEW_LOG(u"ERROR accessing file statistics for geometry object defined by the "
                           u"model file %s and stream map %s\n",
                           Name(model).c_str(), Name(resource->GetStreamMap()).c_str());
            continue;
        }
        // The file has to be strictly newer: with a stored time of 1000, a file at 1000 is left
        // alone and one at 1001 is reloaded. Replacing a file by an older one is not noticed.
        if (seconds > resource->GetFileTime()) {
            // The order matters: the old device data goes first, the model is then read from disk,
            // and Build works from what was read.
            resource->Release();
            model->LoadModel();
            resource->Build(Device());
        }
    }
    // Requested even if no file had changed.
    Repaint();
}

void LuPreviewDx9Manager::ReloadTextures()
{
    if (!m_effect || !Device())
        return;
    for (auto &resource : m_textures) {
        LuTextureVariable *variable = resource->GetVariable();
        // A texture variable without a file name has nothing on disk to compare, so it is passed
        // over without an error line.
        if (!variable || variable->GetFileName().GetLength() == 0)
            continue;
        LuWChar path[kMaxPathChars] = {};
        variable->GetFullFileName(path, kMaxPathChars);
        int64_t seconds = 0;
        if (!LuPathGetModifiedTime(path, seconds)) {
            LU_PREVIEW_LOG(u"ERROR accessing file statistics for texture file %s\n", path);
            continue;
        }
        if (seconds > resource->GetFileTime()) {
            resource->Release();
            // If the file cannot be loaded, the resource stays released rather than showing the
            // old picture.
            if (variable->LoadTexture())
                resource->Create(m_window);
        }
    }
    Repaint();
}

// --- reading a renderable texture back (LU_MSG_READ_BACK_RENDERABLE_TEXTURE) ---

void LuPreviewDx9Manager::CopyRenderableTexture(LuRenderableTexture *node)
{
    // The pixels travel from the render target to a system memory texture and from there into the
    // node's own image. An absent device, image or resource ends the call silently; later failures
    // are logged, apart from an unsuitable image type.
    LuDx9Device *device = Device();
    LuTexture *data = node ? node->GetTexture() : nullptr;
    LuPreviewDx9RenderableTextureResource *resource =
        node ? FindRenderableTextureResource(node) : nullptr;
    if (!device || !data || !resource)
        return;
    std::u16string name = Name(node);
    // Every line names its texture.
    if (uint32_t(resource->GetFormat()) != node->GetFormat()) {
        LU_PREVIEW_LOG(u"Not matching renderable texture format during contents copy for texture "
                       u"'%s'\n",
                       name.c_str());
        return;
    }
    if (!resource->GetTexture()) {
        LU_PREVIEW_LOG(u"No associated renderable texture surface created for texture '%s'\n",
                       name.c_str());
        return;
    }
    LuDx9Surface *source = nullptr;
    if (LuFailed(resource->GetTexture()->GetSurfaceLevel(0, &source)) || !source) {
        LU_PREVIEW_LOG(
            u"Failed to retrieve a renderable texture surface created for texture '%s'\n",
            name.c_str());
        return;
    }
    // Just a two-dimensional image can take the pixels. For another kind the source surface still
    // has to be released before leaving.
    Lu2DTexture *image = dynamic_cast<Lu2DTexture *>(data);
    if (!image) {
        source->Release();
        return;
    }
    // The old contents are gone from here on, so a later failure leaves the image without its
    // former pixels.
    image->Destroy();
    if (!image->Create(LuGfxFromD3DFormat(LuD3DFormat(node->GetFormat())), node->GetWidth(),
                       node->GetHeight(), 1)) {
        LU_PREVIEW_LOG(u"Error creating run-time database texture representation for renderable "
                       u"texture '%s'\n",
                       name.c_str());
        source->Release();
        return;
    }
    // The processor cannot read a default-pool render target directly. GetRenderTargetData copies
    // it into system memory and requires a destination of the same size and format, so both are
    // taken from the resource.
    LuDx9Texture *temporary = nullptr;
    if (LuFailed(device->CreateTexture(uint32_t(resource->GetWidth()),
                                       uint32_t(resource->GetHeight()), 1, 0, resource->GetFormat(),
                                       LU_D3DPOOL_SYSTEMMEM, &temporary)) ||
        !temporary) {
        LU_PREVIEW_LOG(u"Failed while creating temporary texture surface for copying renderable "
                       u"texture '%s' contents\n",
                       name.c_str());
        source->Release();
        return;
    }
    // The chain below stops at the first failing step and falls through to the shared release. Its
    // last step passes true for a bottom-left origin, because Direct3D stores the top row first.
    LuDx9Surface *destination = nullptr;
    if (LuFailed(temporary->GetSurfaceLevel(0, &destination)) || !destination) {
        LU_PREVIEW_LOG(u"Failed while retrieving surface from temporary texture surface during "
                       u"copying contents of a renderable texture '%s' contents\n",
                       name.c_str());
    } else if (LuFailed(device->GetRenderTargetData(source, destination))) {
        LU_PREVIEW_LOG(u"ERROR retrieving the contents of render target during copying contents "
                       u"of a renderable texture '%s' contents\n",
                       name.c_str());
    } else if (!LuGfxSetLuSurface(image->GetMipmap(0), destination,
                                  node->GetOrigin() == LU_TEXTURE_ORIGIN_BOTTOM_LEFT)) {
        LU_PREVIEW_LOG(u"Error copying contents of D3D renderable surface into the renderable "
                       u"texture '%s'\n",
                       name.c_str());
    }
    // The destination is null if its retrieval failed, while the temporary texture and the source
    // surface are known to exist at this point.
    if (destination)
        destination->Release();
    temporary->Release();
    source->Release();
}

// --- what concerns the effect ---

bool LuPreviewDx9Manager::IsPlainVariable(LuNode *node)
{
    // Type names are compared exactly, so a class derived from one of these is not recognised
    // unless it is listed. Texture variables are absent: they have device resources of their own
    // to update.
    static const char16_t *const types[] = {
        u"LuStringVariable", u"LuSampler",         u"LuColorVariable",
        u"LuFloatVariable",  u"LuIntegerVariable", u"LuBooleanVariable",
        u"LuVectorVariable", u"LuMatrixVariable",  u"LuDynamicVariable"};
    if (!node)
        return false;
    for (const char16_t *type : types)
        if (node->GetType() == type)
            return true;
    return false;
}

bool LuPreviewDx9Manager::IsModelResourceInUse(LuPreviewDx9ModelResource *resource)
{
    // Both halves of the pair must match: a resource whose model is drawn through another stream
    // map does not count as in use.
    return resource &&
           LuViewerDrawsModel(m_effect, resource->GetStreamMap(), resource->GetModelData());
}

bool LuPreviewDx9Manager::IsNodeUsedByEffect(LuNode *node)
{
    return LuViewerNodeMatters(m_effect, node);
}
