// The six resource lists: every GL resource is made once per node (or node pair), shared by the
// passes that refer to it, and written into its node's handle so that drawing finds it at once.
#include "ILuApplication.h"
#include "LuBuiltInPlugInIDs.h"
#include "LuEffectWorkspace.h"
#include "LuGLPass.h"
#include "LuModelData.h"
#include "LuPreviewGLHandles.h"
#include "LuPreviewGLLog.h"
#include "LuPreviewGLManager.h"
#include "LuPreviewGLModel.h"
#include "LuPreviewGLShader.h"
#include "LuPreviewGLTexture.h"
#include "LuPreviewGLWindow.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuShader.h"
#include "LuStreamMap.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuTextureVariable.h"

#include <algorithm>

namespace {

// Matches on the raw address, and removing the entry destroys the resource its unique_ptr owns.
// The caller's pointer dangles afterwards, so anything needed from the resource, such as its
// handle, has to be read before this call.
template <class T> void Erase(std::vector<std::unique_ptr<T>> &list, const T *item)
{
    list.erase(
        std::remove_if(list.begin(), list.end(),
                       [item](const std::unique_ptr<T> &entry) { return entry.get() == item; }),
        list.end());
}

// A linear search that returns the first entry the predicate accepts, or nullptr. The list keeps
// ownership; the pointer is good until that entry is released.
template <class T, class Key> T *FindBy(const std::vector<std::unique_ptr<T>> &list, Key key)
{
    for (const auto &entry : list)
        if (key(entry.get()))
            return entry.get();
    return nullptr;
}

} // namespace

// --- lookups ---

LuPreviewGLTextureResource *LuPreviewGLManager::FindTextureResource(LuNode *variable) const
{
    if (!variable)
        return nullptr;
    return FindBy(m_textures, [variable](LuPreviewGLTextureResource *resource) {
        return resource->GetVariable() == variable;
    });
}

LuPreviewGLRenderableTextureResource *
LuPreviewGLManager::FindRenderableTextureResource(LuNode *texture) const
{
    if (!texture)
        return nullptr;
    return FindBy(m_renderableTextures, [texture](LuPreviewGLRenderableTextureResource *resource) {
        return resource->GetTexture() == texture;
    });
}

// Model and stream map together form the key, so one model drawn through two stream maps has two
// resources.
LuPreviewGLModelResource *LuPreviewGLManager::FindModelResource(LuModelData *model,
                                                                LuStreamMap *map) const
{
    return FindBy(m_models, [model, map](LuPreviewGLModelResource *resource) {
        return resource->GetModelData() == model && resource->GetStreamMap() == map;
    });
}

LuPreviewGLProgramResource *LuPreviewGLManager::FindProgramResource(LuPass *pass) const
{
    if (!pass)
        return nullptr;
    return FindBy(m_programs, [pass](LuPreviewGLProgramResource *resource) {
        // The cast brings the stored LuGLPass pointer to the base type, so that both sides of the
        // comparison are LuPass pointers.
        return static_cast<LuPass *>(resource->GetPass()) == pass;
    });
}

// Returns a snapshot of borrowed pointers. Adding or releasing entries in m_models does not
// disturb a loop over it, but a pointer in it dangles once its own resource is released.
std::vector<LuPreviewGLModelResource *>
LuPreviewGLManager::ModelResourcesOfModel(LuModelData *model) const
{
    std::vector<LuPreviewGLModelResource *> found;
    for (const auto &resource : m_models)
        if (resource->GetModelData() == model)
            found.push_back(resource.get());
    return found;
}

std::vector<LuPreviewGLModelResource *>
LuPreviewGLManager::ModelResourcesOfStreamMap(LuStreamMap *map) const
{
    std::vector<LuPreviewGLModelResource *> found;
    for (const auto &resource : m_models)
        if (resource->GetStreamMap() == map)
            found.push_back(resource.get());
    return found;
}

// --- shaders and programs ---

namespace {

// Without a window both context helpers give nullptr, and resources are then constructed with null
// contexts.
LuPreviewGLContext *WindowContext(LuPreviewGLWindow *window)
{
    return window ? window->GetWindowContext() : nullptr;
}

LuPreviewGLContext *PBufferContext(LuPreviewGLWindow *window)
{
    return window ? window->GetPBufferContext() : nullptr;
}

} // namespace

// Looks the shader up in the given list and makes a resource on the first request. A found
// resource is returned untouched, neither recompiled nor given a new handle; ObtainShaderResource
// does both where needed.
LuPreviewGLShaderResource *LuPreviewGLManager::GetOrCreateShaderResource(
    std::vector<std::unique_ptr<LuPreviewGLShaderResource>> &list, LuShader *shader, bool fragment,
    bool *created)
{
    if (created)
        *created = false;
    if (!shader)
        return nullptr;
    for (const auto &resource : list)
        if (resource->GetShader() == shader)
            return resource.get();
    LuPreviewGLContext *window = WindowContext(m_window), *pbuffer = PBufferContext(m_window);
    // One branch is cast to the base class because a conditional expression cannot find a common
    // type for two unrelated derived pointers.
    std::unique_ptr<LuPreviewGLShaderResource> resource(
        fragment ? static_cast<LuPreviewGLShaderResource *>(
                       new LuPreviewGLFragmentResource(shader, window, pbuffer))
                 : new LuPreviewGLVertexResource(shader, window, pbuffer));
    // The result is not looked at here: a resource whose shader fails to compile is still stored,
    // and ObtainShaderResource learns of the failure through IsCompiled.
    resource->Compile(true);
    // The handle stays good after the move into the list and when the vector grows, because those
    // move the unique_ptr and not the object it points to.
    shader->SetHandle(LuGLHandleOf(resource.get()));
    if (created)
        *created = true;
    list.push_back(std::move(resource));
    // The local pointer is empty after the move, so the address has to come from the list.
    return list.back().get();
}

LuPreviewGLShaderResource *LuPreviewGLManager::GetOrCreateVertexResource(LuShader *shader,
                                                                         bool *created)
{
    return GetOrCreateShaderResource(m_vertexShaders, shader, false, created);
}

LuPreviewGLShaderResource *LuPreviewGLManager::GetOrCreateFragmentResource(LuShader *shader,
                                                                           bool *created)
{
    return GetOrCreateShaderResource(m_fragmentShaders, shader, true, created);
}

namespace {

// What the vertex and fragment variants of obtaining a shader resource share.
bool ObtainShaderResource(LuPass *pass, LuShader *shader, bool compile, bool *created,
                          LuShader *ownShader, LuPreviewGLShaderResource *resource,
                          bool justCreated, const char16_t *failure)
{
    if (created)
        *created = justCreated;
    if (!resource) {
        LU_GL_LOG(u"LuPreviewGLManager", failure, shader->GetName().GetBuffer());
        return false;
    }
    // Stands as the answer when nothing is compiled below. A resource made a moment ago was
    // compiled on creation, so it is not compiled twice; a shader that pass 2 inherits from pass 1
    // just reports its present state.
    bool result = resource->IsCompiled();
    // A shader a later pass only inherits is compiled by the pass that owns it, or by pass 0.
    if (compile && !justCreated && (shader == ownShader || pass->GetPassIndex() == 0))
        result = resource->Compile(true);
    // Written again even for a resource that already existed, since the lookup path leaves the
    // shader's handle alone. It is set whether or not the compile succeeded.
    shader->SetHandle(LuGLHandleOf(resource));
    return result;
}

} // namespace

// The return value says whether the shader is compiled, not merely whether a resource exists. The
// pass's own vertex shader goes along so that ObtainShaderResource can tell an owned shader from
// an inherited one.
bool LuPreviewGLManager::ObtainVertexResource(LuPass *pass, LuShader *shader, bool compile,
                                              bool *created)
{
    if (created)
        *created = false;
    if (!pass || !shader)
        return false;
    bool justCreated = false;
    LuPreviewGLShaderResource *resource = GetOrCreateVertexResource(shader, &justCreated);
    return ObtainShaderResource(
        pass, shader, compile, created, pass->GetVertexShader(), resource, justCreated,
        u"FAILED to obtain vertex shader resource for vertex shader (%s)\n");
}

bool LuPreviewGLManager::ObtainFragmentResource(LuPass *pass, LuShader *shader, bool compile,
                                                bool *created)
{
    if (created)
        *created = false;
    if (!pass || !shader)
        return false;
    bool justCreated = false;
    LuPreviewGLShaderResource *resource = GetOrCreateFragmentResource(shader, &justCreated);
    return ObtainShaderResource(pass, shader, compile, created, pass->GetPixelShader(), resource,
                                justCreated,
                                u"FAILED to obtain pixel shader resource for pixel shader (%s)\n");
}

LuPreviewGLProgramResource *LuPreviewGLManager::GetOrCreateProgram(LuPass *pass, bool *created)
{
    if (created)
        *created = false;
    // The cast also turns a null pass into nullptr, so this one test covers both a missing pass
    // and a pass of another kind.
    LuGLPass *glPass = dynamic_cast<LuGLPass *>(pass);
    if (!glPass)
        return nullptr;
    if (LuPreviewGLProgramResource *found = FindProgramResource(pass))
        return found;
    std::unique_ptr<LuPreviewGLProgramResource> resource(
        new LuPreviewGLProgramResource(pass, WindowContext(m_window), PBufferContext(m_window)));
    if (created)
        *created = true;
    // Starts as false so that the pass is not marked as using software rendering unless Link
    // reports it.
    bool software = false;
    resource->Link(true, &software);
    glPass->SetUsesSoftwareRendering(software);
    if (ILuApplication *app = getLuApp())
        app->Broadcast(LU_MSG_COMPILE_END, reinterpret_cast<intptr_t>(pass), 0,
                       &LU_PLUGIN_ID_PREVIEW_GL);
    glPass->SetHandle(LuGLHandleOf(resource.get()));
    m_programs.push_back(std::move(resource));
    return m_programs.back().get();
}

// Returns true as soon as a program resource exists; the result of linking is not part of the
// answer. With relink set, an existing program is linked again.
bool LuPreviewGLManager::ObtainProgram(LuPass *pass, bool relink, bool *created)
{
    if (created)
        *created = false;
    if (!pass)
        return false;
    bool justCreated = false;
    LuPreviewGLProgramResource *resource = GetOrCreateProgram(pass, &justCreated);
    if (created)
        *created = justCreated;
    // With a non-null pass this is reached when the pass is not a LuGLPass.
    if (!resource) {
        LU_GL_LOG(u"LuPreviewGLManager", u"FAILED to obtain shader resource for pass (%s)\n",
                  pass->GetName().GetBuffer());
        return false;
    }
    LuGLPass *glPass = resource->GetPass();
    // A program made by the call above has been linked already, so relinking is limited to one
    // that was there before. The software flag and the compile-end message are then brought up to
    // date just as on creation.
    if (relink && !justCreated) {
        bool software = false;
        resource->Link(true, &software);
        glPass->SetUsesSoftwareRendering(software);
        if (ILuApplication *app = getLuApp())
            app->Broadcast(LU_MSG_COMPILE_END, reinterpret_cast<intptr_t>(pass), 0,
                           &LU_PLUGIN_ID_PREVIEW_GL);
    }
    glPass->SetHandle(LuGLHandleOf(resource));
    return true;
}

// --- textures ---

LuPreviewGLTextureResource *LuPreviewGLManager::GetOrCreateTextureResource(LuNode *variable,
                                                                           bool deferLoad)
{
    if (!variable)
        return nullptr;
    // An existing resource comes back as it is: deferLoad matters for a new one only.
    if (LuPreviewGLTextureResource *found = FindTextureResource(variable))
        return found;
    // The nothrow form yields nullptr when memory runs out, which is what makes the test below
    // meaningful.
    std::unique_ptr<LuPreviewGLTextureResource> resource(new (std::nothrow)
                                                             LuPreviewGLTextureResource(variable));
    if (!resource) {
        // The file name is read through LuTextureVariable, so a node of another type is logged
        // with an empty name.
        LuTextureVariable *texture = dynamic_cast<LuTextureVariable *>(variable);
        LU_GL_LOG(u"LuPreviewGLManager",
                  u"FAILED to create new run-time texture resource for texture node named (%s) "
                  u"of type (%s)\n",
                  texture ? texture->GetFileName().GetBuffer() : u"",
                  variable->GetType().GetBuffer());
        return nullptr;
    }
    // A caller that defers takes on the duty of calling Load itself, as UpdateTextureResource
    // does.
    if (!deferLoad)
        resource->Load();
    // No handle is written for a texture here; CreatePassTextures puts it into the texture
    // reference that uses it.
    m_textures.push_back(std::move(resource));
    return m_textures.back().get();
}

LuPreviewGLTextureResource *LuPreviewGLManager::UpdateTextureResource(LuNode *variable, bool reload)
{
    if (!variable || !variable->IsNodeValid())
        return nullptr;
    // Passing reload as deferLoad keeps a new texture from loading twice. With reload true,
    // creation skips the load and the call below does it; with reload false, a new texture loads
    // on creation and an existing one is left as it is.
    LuPreviewGLTextureResource *resource = GetOrCreateTextureResource(variable, reload);
    if (!resource) {
        LU_GL_LOG(u"LuPreviewGLManager",
                  u"FAILED to create GL texture resource for texture %s of type %s\n",
                  variable->GetName().GetBuffer(), variable->GetType().GetBuffer());
        return nullptr;
    }
    if (reload)
        resource->Load();
    return resource;
}

namespace {

// Applies to textures that follow the viewport; others keep their own size. The product is cut to
// a whole number and held to at least 1: a ratio of 0.5 on a width of 801 gives 400, while 0.25 on
// a width of 3 gives 0 and so becomes 1. A viewport of size 0 also ends at 1.
void SizeFromViewport(LuRenderableTexture *texture, int viewportWidth, int viewportHeight)
{
    if (!texture->UseViewportDimensions())
        return;
    const int width = static_cast<int>(texture->GetWidthRatio() * viewportWidth);
    const int height = static_cast<int>(texture->GetHeightRatio() * viewportHeight);
    texture->SetWidth(width > 0 ? width : 1);
    texture->SetHeight(height > 0 ? height : 1);
}

} // namespace

LuPreviewGLRenderableTextureResource *
LuPreviewGLManager::GetOrCreateRenderableTextureResource(LuNode *node)
{
    // Null and nodes of other types both end here with nullptr.
    LuRenderableTexture *texture = dynamic_cast<LuRenderableTexture *>(node);
    if (!texture)
        return nullptr;
    // A found resource is returned without resizing. Following a changed viewport or changed node
    // values is the work of UpdateRenderableTexture.
    if (LuPreviewGLRenderableTextureResource *found = FindRenderableTextureResource(texture))
        return found;
    // The node gets its size first, so that the resource and its surface are made from a node that
    // already fits the viewport.
    SizeFromViewport(texture, m_viewportWidth, m_viewportHeight);
    std::unique_ptr<LuPreviewGLRenderableTextureResource> resource(
        new LuPreviewGLRenderableTextureResource(texture));
    resource->CreateSurface();
    m_renderableTextures.push_back(std::move(resource));
    return m_renderableTextures.back().get();
}

LuPreviewGLRenderableTextureResource *LuPreviewGLManager::UpdateRenderableTexture(LuNode *node,
                                                                                  bool force)
{
    LuRenderableTexture *texture = dynamic_cast<LuRenderableTexture *>(node);
    if (!texture || !texture->IsNodeValid())
        return nullptr;
    // Has to precede the comparison with DiffersFrom, which would otherwise be made against a node
    // still holding the size of an earlier viewport.
    SizeFromViewport(texture, m_viewportWidth, m_viewportHeight);
    LuPreviewGLRenderableTextureResource *resource = GetOrCreateRenderableTextureResource(texture);
    if (!resource) {
        LU_GL_LOG(u"LuPreviewGLManager",
                  u"FAILED to retrieve or create renderable texture resource for renderable "
                  u"texture node (%s)\n",
                  texture->GetName().GetBuffer());
        return nullptr;
    }
    if (force || resource->DiffersFrom(texture)) {
        // The resource takes over the node's values before the surface is made again, so that the
        // new surface goes with the new values.
        resource->TakeValuesOf(texture);
        resource->CreateSurface();
    }
    // Checked for new, remade and unchanged surfaces alike. A resource that fails stays in the
    // list, so a later call finds it again instead of making another.
    if (!resource->IsValid()) {
        LU_GL_LOG(u"LuPreviewGLManager",
                  u"FAILED to create renderable texture surface for node (%s)\n",
                  texture->GetName().GetBuffer());
        return nullptr;
    }
    texture->SetHandle(LuGLHandleOf(resource));
    return resource;
}

// --- models ---

LuPreviewGLModelResource *
LuPreviewGLManager::GetOrCreateModelResource(LuModelData *model, LuStreamMap *map, bool deferBuild)
{
    if (!model || !map)
        return nullptr;
    if (LuPreviewGLModelResource *found = FindModelResource(model, map))
        return found;
    std::unique_ptr<LuPreviewGLModelResource> resource(new LuPreviewGLModelResource(model, map));
    // A caller that defers must call Build itself. A resource found above is returned without
    // being rebuilt, whatever the flag says.
    if (!deferBuild)
        resource->Build();
    m_models.push_back(std::move(resource));
    return m_models.back().get();
}

// --- releases ---

void LuPreviewGLManager::ForgetHandlesTo(const std::unordered_set<intptr_t> &resources)
{
    // The values are compared as plain integers and not followed as pointers, so this may run
    // after the resources have been destroyed, which is how the release methods use it.
    if (resources.empty())
        return;
    ILuApplication *app = getLuApp();
    LuNode *root = app ? app->GetWorkspace() : nullptr;
    if (!root)
        return;
    // Zero marks an empty slot and is never stale.
    auto stale = [&resources](intptr_t handle) {
        return handle != 0 && resources.count(handle) != 0;
    };
    // One walk over the workspace clears every slot that still names a released resource, so
    // that no node keeps a handle to something that is gone.
    std::vector<LuNode *> pending = {root};
    // An explicit stack replaces recursion, so a deep workspace does not use up the call stack.
    // The last child is visited first, but the order does not matter because each node is treated
    // on its own.
    while (!pending.empty()) {
        LuNode *node = pending.back();
        pending.pop_back();
        for (auto it = node->BeginChildren(); it != node->EndChildren(); ++it)
            if (*it)
                pending.push_back(*it);
        // References are checked as well as the textures themselves, because CreatePassTextures
        // writes the same renderable texture handle into both.
        if (LuTextureReference *reference = dynamic_cast<LuTextureReference *>(node)) {
            if (stale(reference->GetHandle()))
                reference->SetHandle(0);
        } else if (LuRenderableTexture *texture = dynamic_cast<LuRenderableTexture *>(node)) {
            if (stale(texture->GetHandle()))
                texture->SetHandle(0);
        } else if (LuShader *shader = dynamic_cast<LuShader *>(node)) {
            if (stale(shader->GetHandle()))
                shader->SetHandle(0);
        } else if (LuPass *pass = dynamic_cast<LuPass *>(node)) {
            // A pass can hold two slots: the model resource, kept as a pointer and therefore cast
            // for the comparison, and the program handle, which is reached through LuGLPass. Both
            // are examined for the same pass.
            if (stale(reinterpret_cast<intptr_t>(pass->GetModelResource())))
                pass->SetModelResource(nullptr);
            if (LuGLPass *glPass = dynamic_cast<LuGLPass *>(pass))
                if (stale(glPass->GetHandle()))
                    glPass->SetHandle(0);
        }
    }
}

void LuPreviewGLManager::ReleaseTextureResources()
{
    std::unordered_set<intptr_t> released;
    // The handles are gathered while the resources still exist; once the list is cleared there is
    // nothing left to take them from.
    for (const auto &resource : m_textures)
        released.insert(LuGLHandleOf(resource.get()));
    m_textures.clear();
    ForgetHandlesTo(released);
}

void LuPreviewGLManager::ReleaseRenderableTextureResources(bool)
{
    // Whether or not the caller clears the handles it knows, none is left naming a resource
    // that is gone.
    std::unordered_set<intptr_t> released;
    for (const auto &resource : m_renderableTextures)
        released.insert(LuGLHandleOf(resource.get()));
    m_renderableTextures.clear();
    ForgetHandlesTo(released);
}

void LuPreviewGLManager::ReleaseModelResources()
{
    // The whole list costs one walk over the workspace, where releasing models singly through
    // ReleaseModelResource costs one walk for each.
    ForgetHandlesTo(LuGLTakeHandles(m_models));
}

void LuPreviewGLManager::ReleaseVertexResources()
{
    ForgetHandlesTo(LuGLTakeHandles(m_vertexShaders));
}

void LuPreviewGLManager::ReleaseFragmentResources()
{
    ForgetHandlesTo(LuGLTakeHandles(m_fragmentShaders));
}

void LuPreviewGLManager::ReleaseProgramResources()
{
    ForgetHandlesTo(LuGLTakeHandles(m_programs));
}

void LuPreviewGLManager::ReleaseTextureResourceOf(LuNode *variable)
{
    // A null or unknown node gives a null lookup, which the callee ignores, so releasing something
    // twice by its node does nothing the second time.
    ReleaseTextureResource(FindTextureResource(variable));
}

void LuPreviewGLManager::ReleaseTextureResource(LuPreviewGLTextureResource *resource)
{
    if (!resource)
        return;
    // Taken before Erase destroys the resource; the workspace walk then needs just the number.
    const intptr_t handle = LuGLHandleOf(resource);
    Erase(m_textures, resource);
    ForgetHandlesTo({handle});
}

void LuPreviewGLManager::ReleaseRenderableTextureResourceOf(LuNode *texture)
{
    ReleaseRenderableTextureResource(FindRenderableTextureResource(texture));
}

void LuPreviewGLManager::ReleaseRenderableTextureResource(
    LuPreviewGLRenderableTextureResource *resource)
{
    if (!resource)
        return;
    // The owning node is cleared directly because the walk below does nothing when there is no
    // application or workspace. It must happen before Erase, as the node is reached through the
    // resource.
    if (LuRenderableTexture *texture = resource->GetTexture())
        texture->SetHandle(0);
    const intptr_t handle = LuGLHandleOf(resource);
    Erase(m_renderableTextures, resource);
    ForgetHandlesTo({handle});
}

void LuPreviewGLManager::ReleaseModelResource(LuPreviewGLModelResource *resource)
{
    if (!resource)
        return;
    const intptr_t handle = reinterpret_cast<intptr_t>(resource);
    Erase(m_models, resource);
    ForgetHandlesTo({handle});
}

void LuPreviewGLManager::ReleaseShaderResourceOf(
    std::vector<std::unique_ptr<LuPreviewGLShaderResource>> &list, LuShader *shader)
{
    for (const auto &resource : list)
        if (resource->GetShader() == shader) {
            shader->SetHandle(0);
            const intptr_t handle = LuGLHandleOf(resource.get());
            // This changes the vector the loop is running over and ends the life of the entry
            // behind the loop variable. The handle is therefore saved first, and the method
            // returns without taking another step of the loop.
            Erase(list, resource.get());
            ForgetHandlesTo({handle});
            return;
        }
}

void LuPreviewGLManager::ReleaseVertexResourceOf(LuShader *shader)
{
    ReleaseShaderResourceOf(m_vertexShaders, shader);
}

void LuPreviewGLManager::ReleaseFragmentResourceOf(LuShader *shader)
{
    ReleaseShaderResourceOf(m_fragmentShaders, shader);
}

void LuPreviewGLManager::ReleaseProgramResourceOf(LuPass *pass)
{
    LuPreviewGLProgramResource *resource = FindProgramResource(pass);
    if (!resource)
        return;
    const intptr_t handle = LuGLHandleOf(resource);
    Erase(m_programs, resource);
    ForgetHandlesTo({handle});
}

// --- per-pass creation ---

void LuPreviewGLManager::CreatePassShaders(LuPass *pass)
{
    // The pass must not be null here. The active shaders are used, which may be inherited from
    // another pass, and both are compiled before the program is linked because linking works on
    // compiled shaders. A shader that fails does not stop the program from being obtained.
    LuShader *pixel = pass->GetActivePixelShader();
    if (pixel && pixel->IsPixelShader())
        ObtainFragmentResource(pass, pixel, true, nullptr);
    LuShader *vertex = pass->GetActiveVertexShader();
    if (vertex && vertex->IsVertexShader())
        ObtainVertexResource(pass, vertex, true, nullptr);
    ObtainProgram(pass, true, nullptr);
}

bool LuPreviewGLManager::CreatePassRenderTarget(LuPass *pass)
{
    // Looks at render target 0 alone. A pass without a target, or whose target has no renderable
    // texture, needs nothing made and counts as success.
    LuRenderTarget *target = pass->GetRenderTarget(0);
    LuRenderableTexture *texture = target ? target->GetRenderableTexture() : nullptr;
    if (!texture)
        return true;
    LuPreviewGLRenderableTextureResource *resource = GetOrCreateRenderableTextureResource(texture);
    if (!resource) {
        LU_GL_LOG(u"LuPreviewGLManager",
                  u"FAILED to create renderable texture resource object for render target node "
                  u"(%s)\n",
                  target->GetName().GetBuffer());
        texture->SetHandle(0);
        return false;
    }
    // GetOrCreateRenderableTextureResource leaves the node's handle alone, so it is written here
    // for new and existing resources alike.
    texture->SetHandle(LuGLHandleOf(resource));
    return true;
}

bool LuPreviewGLManager::CreatePassTextures(LuPass *pass)
{
    for (auto it = pass->BeginTextureObjects(); it != pass->EndTextureObjects(); ++it) {
        LuTextureReference *reference = *it ? (*it)->GetTextureReference() : nullptr;
        // Missing or invalid references are passed over and do not make the pass fail.
        if (!reference || !reference->IsNodeValid())
            continue;
        // Cleared first, so that a failure further down leaves the reference empty instead of
        // holding an earlier handle.
        reference->SetHandle(0);
        LuNode *referenced = reference->GetReference();
        // The kind test is what permits the static_cast below.
        if (referenced && referenced->IsKindOf(u"LuRenderableTexture")) {
            LuPreviewGLRenderableTextureResource *resource =
                GetOrCreateRenderableTextureResource(referenced);
            if (!resource) {
                LU_GL_LOG(u"LuPreviewGLManager",
                          u"OpenGL Preview Window: FAILED to create renderable texture run-time "
                          u"resource for texture '%s'",
                          referenced->GetName().GetBuffer());
                return false;
            }
            static_cast<LuRenderableTexture *>(referenced)->SetHandle(LuGLHandleOf(resource));
            reference->SetHandle(LuGLHandleOf(resource));
        } else if (referenced && referenced->IsKindOf(u"LuTextureVariable")) {
            // Passing false loads a new texture at once; one shared with an earlier pass is reused
            // without loading again.
            LuPreviewGLTextureResource *resource = GetOrCreateTextureResource(referenced, false);
            if (!resource) {
                LU_GL_LOG(u"LuPreviewGLManager",
                          u"OpenGL Preview Window: FAILED to create texture resource object (%s) "
                          u"used by texture reference (%s) in pass (%s)\n",
                          referenced->GetName().GetBuffer(), reference->GetName().GetBuffer(),
                          pass->GetName().GetBuffer());
                return false;
            }
            reference->SetHandle(LuGLHandleOf(resource));
        } else {
            // A reference that names no node, or a node of another kind, ends the method:
            // references handled before it keep their handles, and those after it are not visited.
            return false;
        }
    }
    return true;
}
