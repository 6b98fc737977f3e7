// Keeping the run-time resources in step with the workspace: the host's node messages are
// sorted by whether the node concerns the current effect and by its class, and exactly the
// affected resources are rebuilt or released.
#include "ILuApplication.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuGLPass.h"
#include "LuModelData.h"
#include "LuModelReference.h"
#include "LuPreviewGLHandles.h"
#include "LuPreviewGLLog.h"
#include "LuPreviewGLManager.h"
#include "LuPreviewGLModel.h"
#include "LuPreviewGLShader.h"
#include "LuPreviewGLTexture.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuSampler.h"
#include "LuShader.h"
#include "LuShaderConstant.h"
#include "LuState.h"
#include "LuStream.h"
#include "LuStreamChannel.h"
#include "LuStreamMap.h"
#include "LuStreamMapReference.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuUtilMessageBlock.h"
#include "LuVariable.h"
#include "LuViewerCamera.h"
#include "LuViewerUsage.h"

#include <algorithm>

namespace {

// Yields null for a null object, for an object without a texture reference and for an empty
// reference. A match against a non-null node therefore proves that GetTextureReference() is
// non-null, and the loops below rely on that when they call SetHandle on it unchecked.
LuNode *Referenced(LuTextureObject *object)
{
    LuTextureReference *reference = object ? object->GetTextureReference() : nullptr;
    return reference ? reference->GetReference() : nullptr;
}

} // namespace

// The gate for OnNodeChanged and for the relinking half of ReleaseShader; the decision itself
// rests with LuViewerNodeMatters and depends on the current effect.
bool LuPreviewGLManager::IsNodeRelevant(LuNode *node) const
{
    return LuViewerNodeMatters(m_effect, node);
}

// Finds the program through the pass handle, so the pass must have been linked before. A node that
// is not a GL pass gives a silent false, while a GL pass without a program is logged as well.
bool LuPreviewGLManager::RefreshPassConstants(LuNode *node)
{
    LuGLPass *pass = dynamic_cast<LuGLPass *>(node);
    if (!pass)
        return false;
    LuPreviewGLProgramResource *program = LuGLProgramOfHandle(pass->GetHandle());
    if (!program) {
        LU_GL_LOG(u"LuPreviewGLManager",
                  u"FAILED to obtain program object resource for pass (%s)\n",
                  pass->GetName().GetBuffer());
        return false;
    }
    program->RefreshConstants();
    return true;
}

// Sorts a change in three stages: a state that is shown needs a repaint and nothing else, a node
// that does not concern the effect is dropped, and the rest goes by class to one handler. The
// handlers bring the resources and handles up to date; the repaint is requested here, once, after
// they return.
void LuPreviewGLManager::OnNodeChanged(LuNode *node, int message)
{
    // Asked before the test for a current effect, and with the default effect too, so a shown
    // state is not lost to the relevance filter below.
    if (LuViewerIsShownState(m_effect, GetDefaultOpenGLEffect(), node)) {
        RequestRepaint();
        return;
    }
    if (!m_effect || !IsNodeRelevant(node))
        return;
    // What a value node costs depends on the message. A changed value leads straight to the
    // repaint, with no validation or list rebuild; a rename refreshes the constants of the passes;
    // an added variable rebuilds the predefined lists. The last two also validate the effect.
    if (IsShaderValueNode(node)) {
        if (message == LU_MSG_NODE_RENAMED) {
            // A renamed sampler or constant stays: the pass that holds it is not rebuilt under
            // the host, which still works with the node.
            LuNode *owner = node->IsKindOf(u"LuSampler") ? node->GetParent() : nullptr;
            for (LuPass *pass : LuViewerPasses(m_effect)) {
                LuGLPass *glPass = dynamic_cast<LuGLPass *>(pass);
                // The owner is set just for a sampler. For a renamed variable it is null, so no GL
                // pass is left out of the refresh.
                if (!glPass || glPass == owner)
                    continue;
                // The result is ignored on purpose of the loop: a pass without a program is logged
                // inside, and its predefined variables are still collected.
                RefreshPassConstants(glPass);
                CollectPredefinedVariables(glPass);
            }
        }
        if (message == LU_MSG_NODE_ADDED && node->IsKindOf(u"LuVariable"))
            RebuildPredefinedVariableLists();
        // Validated once the constants follow the change, so the status text tells what is.
        if (message != LU_MSG_NODE_VALUE_CHANGED)
            ValidateEffect();
        RequestRepaint();
        return;
    }
    // Held until the method returns, so it spans the handler calls below; the value nodes above
    // have already left without it.
    LuUtilMessageBlock block;
    if (node->IsKindOf(u"LuShaderConstant")) {
        // A constant whose parent is not a GL pass collects nothing but still ends in a repaint.
        if (LuGLPass *pass = dynamic_cast<LuGLPass *>(node->GetParent()))
            CollectPredefinedVariables(pass);
    } else if (node->IsKindOf(u"LuRenderableTexture")) {
        UpdateRenderableTextureForPasses(node, false);
    } else if (node->IsKindOf(u"LuTextureVariable")) {
        UpdateTextureVariable(node);
    } else if (node->IsKindOf(u"LuTextureReference")) {
        UpdateTextureReference(static_cast<LuTextureReference *>(node));
    } else if (node->IsKindOf(u"LuTextureObject")) {
        UpdateTextureObject(static_cast<LuTextureObject *>(node));
    } else if (node->IsKindOf(u"LuStreamChannel")) {
        // Model resources are looked up by stream map, not by stream or channel, so a change to a
        // channel climbs to the map and is handled as a change of the whole map.
        LuStream *stream = static_cast<LuStreamChannel *>(node)->GetParentStream();
        LuStreamMap *map = stream ? stream->GetParentStreamMap() : nullptr;
        if (map)
            UpdateStreamMap(map);
        else
            LU_GL_LOG(u"LuPreviewGLManager", u"Invalid parent node for stream channel node (%s)\n",
                      node->GetName().GetBuffer());
    } else if (node->IsKindOf(u"LuStream")) {
        LuStreamMap *map = static_cast<LuStream *>(node)->GetParentStreamMap();
        if (map)
            UpdateStreamMap(map);
        else
            LU_GL_LOG(u"LuPreviewGLManager", u"Invalid parent node for stream node (%s)\n",
                      node->GetName().GetBuffer());
    } else if (node->IsKindOf(u"LuStreamMap")) {
        UpdateStreamMap(static_cast<LuStreamMap *>(node));
    } else if (node->IsKindOf(u"LuStreamMapReference")) {
        UpdateStreamMapReference(node);
    } else if (node->IsKindOf(u"LuShader")) {
        UpdateShader(static_cast<LuShader *>(node));
    } else if (node->IsKindOf(u"LuModelData")) {
        UpdateModelData(static_cast<LuModelData *>(node));
    } else if (node->IsKindOf(u"LuModelReference")) {
        UpdateModelReference(node);
    } else if (node->IsKindOf(u"LuRenderTarget")) {
        // A value change of a render target leaves at once, without even a repaint. The pass
        // branch below differs: it skips UpdatePass for such a message but still reaches the
        // repaint.
        if (message == LU_MSG_NODE_VALUE_CHANGED)
            return;
        UpdateRenderTarget(static_cast<LuRenderTarget *>(node));
    } else if (node->IsKindOf(u"LuGLPass")) {
        if (message != LU_MSG_NODE_VALUE_CHANGED)
            UpdatePass(static_cast<LuGLPass *>(node));
    } else {
        // Classes not listed above hold nothing to rebuild here, so no repaint is requested for
        // them.
        return;
    }
    RequestRepaint();
}

// --- change handlers ---

void LuPreviewGLManager::UpdateTextureVariable(LuNode *variable)
{
    // The resource is brought up to date first, then its handle is written to every texture
    // reference in the effect's passes that names this variable. A failed update writes 0, so no
    // such reference keeps the handle of an earlier resource.
    LuPreviewGLTextureResource *resource = UpdateTextureResource(variable, true);
    for (LuPass *pass : LuViewerPasses(m_effect))
        for (LuTextureObject *object : LuViewerTextureObjects(pass))
            if (Referenced(object) == variable)
                object->GetTextureReference()->SetHandle(resource ? LuGLHandleOf(resource) : 0);
    ValidateEffect();
}

// Handles a reference that now points to another texture. The class of the referenced node decides
// which kind of resource is updated, and the reference then takes its handle. An empty reference,
// or one to a node of another class, returns early with its handle unchanged and the effect not
// validated.
void LuPreviewGLManager::UpdateTextureReference(LuTextureReference *reference)
{
    LuNode *referenced = reference->GetReference();
    if (!referenced)
        return;
    LuPreviewGLTextureBase *resource = nullptr;
    if (referenced->IsKindOf(u"LuRenderableTexture")) {
        resource = UpdateRenderableTexture(referenced, false);
        if (!resource)
            LU_GL_LOG(u"LuPreviewGLManager",
                      u"FAILED to create or update a renderable texture resource for renderable "
                      u"texture (%s)\n",
                      referenced->GetName().GetBuffer());
    } else if (referenced->IsKindOf(u"LuTextureVariable")) {
        resource = UpdateTextureResource(referenced, true);
        if (!resource)
            LU_GL_LOG(u"LuPreviewGLManager",
                      u"FAILED to retrieve texture resource for texture variable (%s) of type "
                      u"%s\n",
                      referenced->GetName().GetBuffer(), referenced->GetType().GetBuffer());
    } else {
        LU_GL_LOG(u"LuPreviewGLManager",
                  u"Texture reference (%s) doesn't contain a valid texture variable reference\n",
                  reference->GetName().GetBuffer());
        return;
    }
    // Reached after a failed update too: the failure is logged above, and the old handle is still
    // replaced.
    reference->SetHandle(LuGLHandleOf(resource));
    ValidateEffect();
}

// With a referenced texture, validation is left to UpdateTextureReference; the object validates by
// itself when there is nothing to update.
void LuPreviewGLManager::UpdateTextureObject(LuTextureObject *object)
{
    if (Referenced(object))
        UpdateTextureReference(object->GetTextureReference());
    else
        ValidateEffect();
}

// One renderable texture can be sampled by several passes, so after the update its handle is
// handed to each matching reference that reports itself valid. This also runs after a failed
// update, which is logged but does not stop the loop.
void LuPreviewGLManager::UpdateRenderableTextureForPasses(LuNode *texture, bool force)
{
    LuPreviewGLRenderableTextureResource *resource = UpdateRenderableTexture(texture, force);
    if (!resource)
        LU_GL_LOG(u"LuPreviewGLManager",
                  u"FAILED to create or update a renderable texture resource for renderable "
                  u"texture (%s)\n",
                  texture->GetName().GetBuffer());
    for (LuPass *pass : LuViewerPasses(m_effect))
        for (LuTextureObject *object : LuViewerTextureObjects(pass))
            if (Referenced(object) == texture && object->GetTextureReference()->IsNodeValid())
                object->GetTextureReference()->SetHandle(LuGLHandleOf(resource));
    ValidateEffect();
}

// A target that draws into a texture is treated as a change of that texture, which also updates
// the references sampling it and validates. A target without a texture has no resource here and is
// just validated.
void LuPreviewGLManager::UpdateRenderTarget(LuRenderTarget *target)
{
    if (LuRenderableTexture *texture = target->GetRenderableTexture())
        UpdateRenderableTextureForPasses(texture, false);
    else
        ValidateEffect();
}

namespace {

// Reads all four arguments without a test, so callers must have made sure that the pass has both a
// model and a stream map.
void ReportModelFailure(LuPass *pass, LuEffect *effect, LuModelData *model, LuStreamMap *map)
{
    LU_GL_LOG(u"LuPreviewGLManager",
              u"FAILED to generate new run-time model data resource for pass (%s) in effect (%s), "
              u"using model data (%s) and stream map (%s)\n",
              pass->GetName().GetBuffer(), effect->GetName().GetBuffer(),
              model->GetName().GetBuffer(), map->GetName().GetBuffer());
}

} // namespace

// Works in two steps, because a model can have several resources, one for each stream map it is
// drawn with. Existing resources are rebuilt in place or, when the effect no longer draws them,
// released; then the passes using the model are attached to a resource, created if their pair of
// model and map has none yet.
void LuPreviewGLManager::UpdateModelData(LuModelData *model)
{
    for (LuPreviewGLModelResource *resource : ModelResourcesOfModel(model)) {
        if (IsModelResourceUsed(resource))
            resource->Build();
        else
            ReleaseModelResource(resource);
    }
    for (LuPass *pass : LuViewerPasses(m_effect)) {
        LuStreamMap *map = pass->GetStreamMap();
        if (pass->GetModel() != model || !map)
            continue;
        LuPreviewGLModelResource *resource = GetOrCreateModelResource(model, map, false);
        if (!resource)
            ReportModelFailure(pass, m_effect, model, map);
        // After a failure this stores null, and DrawPassModel then skips the pass instead of
        // drawing old geometry.
        pass->SetModelResource(resource);
    }
    ValidateEffect();
}

// Mirrors UpdateModelData with the map as the fixed half of the pair, except that existing
// resources are rebuilt without asking whether they are still drawn. The removal of a stream or
// channel ends here as well, since the map itself lives on.
void LuPreviewGLManager::UpdateStreamMap(LuStreamMap *map)
{
    for (LuPreviewGLModelResource *resource : ModelResourcesOfStreamMap(map))
        resource->Build();
    for (LuPass *pass : LuViewerPasses(m_effect)) {
        LuModelData *model = pass->GetModel();
        if (pass->GetStreamMap() != map || !model)
            continue;
        LuPreviewGLModelResource *resource = GetOrCreateModelResource(model, map, false);
        if (!resource)
            ReportModelFailure(pass, m_effect, model, map);
        pass->SetModelResource(resource);
    }
    ValidateEffect();
}

// Returns null, after logging, when the parent is not a pass; the callers then leave the models as
// they are. The text in what serves the log alone.
LuPass *LuPreviewGLManager::PassOfReference(LuNode *reference, const char16_t *what)
{
    LuPass *pass = dynamic_cast<LuPass *>(reference->GetParent());
    if (!pass)
        LU_GL_LOG(u"LuPreviewGLManager", u"Invalid parent relationship for %s (%s)\n", what,
                  reference->GetName().GetBuffer());
    return pass;
}

// Shared end of the two reference updates. The flag current says that the changed reference names
// the model or map the pass really uses. If it does not, or if either half of the pair is absent,
// the pass is detached and the effect is not validated; otherwise the pass gets the resource of
// its pair, or null after a logged failure.
void LuPreviewGLManager::AttachPassModel(LuPass *pass, LuNode *reference, bool current,
                                         const char16_t *what)
{
    LuModelData *model = pass->GetModel();
    LuStreamMap *map = pass->GetStreamMap();
    if (!current || !model || !map) {
        pass->SetModelResource(nullptr);
        return;
    }
    LuPreviewGLModelResource *resource = GetOrCreateModelResource(model, map, false);
    if (!resource)
        LU_GL_LOG(u"LuPreviewGLManager",
                  u"FAILED to retrieve or create run-time model resource for %s (%s) in pass "
                  u"(%s)\n",
                  what, reference->GetName().GetBuffer(), pass->GetName().GetBuffer());
    pass->SetModelResource(resource);
    ValidateEffect();
}

void LuPreviewGLManager::UpdateModelReference(LuNode *reference)
{
    if (LuPass *pass = PassOfReference(reference, u"model reference")) {
        LuModelData *model = static_cast<LuModelReference *>(reference)->GetReference();
        // An emptied reference gives false here even if the pass reports no model either, so two
        // nulls do not count as a match.
        AttachPassModel(pass, reference, model && model == pass->GetModel(), u"model reference");
    }
}

void LuPreviewGLManager::UpdateStreamMapReference(LuNode *reference)
{
    if (LuPass *pass = PassOfReference(reference, u"stream map reference")) {
        LuStreamMap *map = static_cast<LuStreamMapReference *>(reference)->GetReference();
        AttachPassModel(pass, reference, map && map == pass->GetStreamMap(),
                        u"stream map reference");
    }
}

// Brings everything a pass draws with up to date, in order of dependence: shaders before the
// program that links them, then the model, the target texture and the sampled textures. Validation
// and the collecting of predefined variables follow, so that they see the finished pass.
void LuPreviewGLManager::UpdatePass(LuGLPass *pass)
{
    bool vertexCreated = false, fragmentCreated = false;
    LuShader *pixel = pass->GetActivePixelShader();
    LuShader *vertex = pass->GetActiveVertexShader();
    if (pixel)
        ObtainFragmentResource(pass, pixel, false, &fragmentCreated);
    if (vertex)
        ObtainVertexResource(pass, vertex, false, &vertexCreated);
    // A program needs both shaders. The second argument is true if either shader resource was
    // newly created: with a new vertex resource and an existing fragment one it is true, with two
    // existing ones false.
    if (pixel && vertex)
        ObtainProgram(pass, vertexCreated || fragmentCreated, nullptr);
    // Cleared first, so a pass that has lost its model or its stream map does not go on drawing
    // the old resource.
    pass->SetModelResource(nullptr);
    if (pass->GetModel() && pass->GetStreamMap())
        pass->SetModelResource(
            GetOrCreateModelResource(pass->GetModel(), pass->GetStreamMap(), false));
    // The texture the pass draws into is refreshed as well, since no texture object of this pass
    // need refer to it.
    if (LuRenderTarget *target = pass->GetRenderTarget(0))
        if (LuRenderableTexture *texture = target->GetRenderableTexture())
            UpdateRenderableTexture(texture, false);
    for (LuTextureObject *object : LuViewerTextureObjects(pass)) {
        LuNode *referenced = Referenced(object);
        if (!referenced)
            continue;
        LuTextureReference *reference = object->GetTextureReference();
        // Zeroed before the class is tested, so a reference to a node of neither texture class
        // ends with 0 and not with an old handle. References that name nothing were skipped above
        // and keep what they had.
        reference->SetHandle(0);
        if (referenced->IsKindOf(u"LuRenderableTexture"))
            reference->SetHandle(LuGLHandleOf(UpdateRenderableTexture(referenced, false)));
        else if (referenced->IsKindOf(u"LuTextureVariable"))
            reference->SetHandle(LuGLHandleOf(UpdateTextureResource(referenced, false)));
    }
    ValidateEffect();
    CollectPredefinedVariables(pass);
    UpdateSoftwareRenderingMode(false);
    // In these two view modes the size has to follow a change of the passes; ReleasePass ends with
    // the same step.
    if (m_viewMode == 1 || m_viewMode == 2)
        ComputePassViewportSize();
}

// The shader's own resource is renewed through the pass that contains it, and then the passes
// using the shader are relinked. The order matters: linking first would join the programs to the
// old resource. Without an enclosing pass the first step is skipped, but the relinking still runs.
void LuPreviewGLManager::UpdateShader(LuShader *shader)
{
    LuPass *owner = static_cast<LuPass *>(shader->GetNodeParent(u"LuPass"));
    if (owner) {
        if (shader->IsPixelShader())
            ObtainFragmentResource(owner, shader, true, nullptr);
        else
            ObtainVertexResource(owner, shader, true, nullptr);
    }
    RelinkPassesUsing(shader, nullptr);
    UpdateSoftwareRenderingMode(false);
    ValidateEffect();
}

// --- removals ---

void LuPreviewGLManager::OnNodeAddedOrRemoved(LuNode *node)
{
    // The null test on the node comes before any use of it, and without a current effect there are
    // no resources to keep in step, so both cases leave at once.
    if (!m_effect || !node)
        return;
    LuUtilMessageBlock block;
    // An effect or group takes its contents with it. Texture variables and model data inside are
    // passed through this same method one by one, so they reach ReleaseTextureVariable and
    // ReleaseModelData before the container itself is dealt with.
    if (node->IsKindOf(u"LuEffect") || node->IsKindOf(u"LuEffectGroup")) {
        for (const char16_t *type : {u"LuTextureVariable", u"LuModelData"}) {
            LuLinkedList<LuNode *> inside = node->GetDescendantListByType(type);
            for (auto it = inside.Begin(); it != inside.End(); ++it)
                OnNodeAddedOrRemoved(*it);
        }
        // Tested again after the recursive calls, because the branches below work with the current
        // effect.
        if (!m_effect)
            return;
    }
    if (node->IsKindOf(u"LuEffectGroup")) {
        // A group matters beyond its textures and models just when the current effect lies inside
        // it. Either way the method ends here without asking for a repaint.
        if (node->IsParentOf(m_effect))
            Cleanup(1);
        return;
    }
    if (node->IsKindOf(u"LuEffect")) {
        if (node == m_effect) {
            Cleanup(1);
        } else {
            ILuApplication *app = getLuApp();
            LuNode *workspace = app ? app->GetWorkspace() : nullptr;
            // This applies to an effect directly below the workspace. One that sits in a group and
            // is not the current effect needs nothing more than the release of its contents above.
            if (workspace && node->GetParent() == workspace) {
                // The default effect, whose passes the current one may inherit from.
                LuEffect *effect = m_effect;
                // The pointer is held in a local across the cleanup so that SetEffect can be given
                // the same effect again and set it up without the removed one.
                Cleanup(1);
                SetEffect(effect);
            }
        }
        return;
    }
    if (IsShaderValueNode(node)) {
        // The kind is tested before the cast because samplers also count as value nodes. The lists
        // are rebuilt just for a predefined variable; any other value node goes straight to
        // validation.
        if (node->IsKindOf(u"LuVariable") &&
            static_cast<LuVariable *>(node)->IsPredefinedVariable())
            RebuildPredefinedVariableLists();
        ValidateEffect();
        RequestRepaint();
        return;
    }
    if (node->IsKindOf(u"LuShaderConstant")) {
        // A constant that was not bound to a parameter node leaves the collected variables as they
        // are.
        if (static_cast<LuShaderConstant *>(node)->GetParameterNode())
            if (LuGLPass *pass = dynamic_cast<LuGLPass *>(node->GetParent()))
                CollectPredefinedVariables(pass);
    } else if (node->IsKindOf(u"LuShader")) {
        ReleaseShader(static_cast<LuShader *>(node));
    } else if (node->IsKindOf(u"LuRenderableTexture")) {
        ReleaseRenderableTexture(node);
    } else if (node->IsKindOf(u"LuStreamChannel") || node->IsKindOf(u"LuStream")) {
        LuStream *stream = node->IsKindOf(u"LuStream")
                               ? static_cast<LuStream *>(node)
                               : static_cast<LuStreamChannel *>(node)->GetParentStream();
        // Losing a stream or channel changes the layout of a map that remains, so the map's
        // resources are rebuilt, not released.
        if (LuStreamMap *map = stream ? stream->GetParentStreamMap() : nullptr)
            UpdateStreamMap(map);
    } else if (node->IsKindOf(u"LuStreamMapReference")) {
        ReleaseStreamMapReference(node);
    } else if (node->IsKindOf(u"LuStreamMap")) {
        ReleaseStreamMap(static_cast<LuStreamMap *>(node));
    } else if (node->IsKindOf(u"LuTextureVariable")) {
        ReleaseTextureVariable(node);
    } else if (node->IsKindOf(u"LuTextureObject")) {
        ReleaseTextureObject(static_cast<LuTextureObject *>(node));
    } else if (node->IsKindOf(u"LuTextureReference")) {
        ReleaseTextureReference(static_cast<LuTextureReference *>(node));
    } else if (node->IsKindOf(u"LuGLPass")) {
        ReleasePass(static_cast<LuGLPass *>(node));
    } else if (node->IsKindOf(u"LuModelData")) {
        ReleaseModelData(static_cast<LuModelData *>(node));
    } else if (node->IsKindOf(u"LuModelReference")) {
        ReleaseModelReference(node);
    } else if (node->IsKindOf(u"LuRenderStateBlock")) {
        // The next frame is drawn without the removed states.
        ApplyDefaultRenderingStates(nullptr);
    } else if (node->IsKindOf(u"LuState")) {
        LuState *state = static_cast<LuState *>(node);
        // The usage text picks which defaults are restored for this one state; a state with
        // another usage just causes the repaint.
        const std::u16string usage = LuStdString(state->GetUsage());
        if (usage == u"RENDER_STATE")
            ApplyDefaultRenderingStates(state);
        else if (usage == u"SAMPLER_STATE")
            ApplyDefaultSamplerStates(state);
    } else {
        return;
    }
    RequestRepaint();
}

// Detaches the passes first and releases afterwards, so no pass of the effect is left pointing to
// a released resource. Passes can share one: if two passes draw the same model with this map, both
// are detached but the resource enters the list once and is released once.
void LuPreviewGLManager::ReleaseStreamMap(LuStreamMap *map)
{
    std::vector<LuPreviewGLModelResource *> released;
    for (LuPass *pass : LuViewerPasses(m_effect)) {
        if (pass->GetStreamMap() != map)
            continue;
        auto *resource = static_cast<LuPreviewGLModelResource *>(pass->GetModelResource());
        pass->SetModelResource(nullptr);
        if (resource && std::find(released.begin(), released.end(), resource) == released.end())
            released.push_back(resource);
    }
    for (LuPreviewGLModelResource *resource : released)
        ReleaseModelResource(resource);
    ValidateEffect();
}

namespace {

// Whether a pass of the effects, other than skip, uses the resource (or, with map, the map).
bool UsedElsewhere(const std::vector<LuPass *> &passes, LuPass *skip, void *resource,
                   LuStreamMap *map)
{
    // Two separate questions in one loop: a null resource or a null map switches its own test off.
    // The callers here ask one question at a time.
    for (LuPass *pass : passes) {
        if (pass == skip)
            continue;
        if (resource && pass->GetModelResource() == resource)
            return true;
        if (map && pass->GetStreamMap() == map)
            return true;
    }
    return false;
}

} // namespace

void LuPreviewGLManager::ReleaseStreamMapReference(LuNode *reference)
{
    LuStreamMap *map = static_cast<LuStreamMapReference *>(reference)->GetReference();
    LuPass *pass = dynamic_cast<LuPass *>(reference->GetParent());
    auto *resource =
        pass ? static_cast<LuPreviewGLModelResource *>(pass->GetModelResource()) : nullptr;
    // A null pass gives a null resource, so this test also covers the use of the pass below. The
    // pass is left alone if its resource was built from a different map than the one the removed
    // reference names.
    if (!map || !resource || resource->GetStreamMap() != map)
        return;
    pass->SetModelResource(nullptr);
    // Passes of the default effect count as users too. If it is also the current effect its passes
    // are listed twice, which does not alter a yes-or-no answer.
    std::vector<LuPass *> passes = LuViewerPasses(m_effect);
    for (LuPass *other : LuViewerPasses(GetDefaultOpenGLEffect()))
        passes.push_back(other);
    if (!UsedElsewhere(passes, pass, resource, nullptr))
        ReleaseModelResource(resource);
    // Asked apart from the resource, because the map can outlive it: if another pass draws a
    // second model with this map, the resource of the first model is released but the map keeps
    // its handle.
    if (!UsedElsewhere(passes, pass, nullptr, map))
        map->SetHandle(0);
    ValidateEffect();
}

void LuPreviewGLManager::ReleaseModelData(LuModelData *model)
{
    // The list is taken before any pass is detached. The model itself is going, so its resources
    // are released without asking who uses them; with none there is nothing to undo and no
    // validation.
    std::vector<LuPreviewGLModelResource *> resources = ModelResourcesOfModel(model);
    if (resources.empty())
        return;
    for (LuPass *pass : LuViewerPasses(m_effect))
        if (pass->GetModel() == model)
            pass->SetModelResource(nullptr);
    for (LuPreviewGLModelResource *resource : resources)
        ReleaseModelResource(resource);
    ValidateEffect();
}

void LuPreviewGLManager::ReleaseModelReference(LuNode *reference)
{
    LuModelData *model = static_cast<LuModelReference *>(reference)->GetReference();
    LuPass *pass = dynamic_cast<LuPass *>(reference->GetParent());
    auto *resource =
        pass ? static_cast<LuPreviewGLModelResource *>(pass->GetModelResource()) : nullptr;
    // Models are matched by file name, not by node, so two model nodes that name the same file
    // count as the same model here. A null pass leaves through the null resource.
    if (!model || !resource || !resource->GetModelData() ||
        LuStdString(resource->GetModelData()->GetFileName()) != LuStdString(model->GetFileName()))
        return;
    pass->SetModelResource(nullptr);
    // Another pass of the effect may draw with the same resource; then just this pass is detached
    // and the resource stays.
    if (!UsedElsewhere(LuViewerPasses(m_effect), pass, resource, nullptr))
        ReleaseModelResource(resource);
    ValidateEffect();
}

// The resource goes first, then the handles that named it are set to 0, and validation comes last
// so that it does not meet the old handles.
void LuPreviewGLManager::ReleaseTextureVariable(LuNode *variable)
{
    ReleaseTextureResourceOf(variable);
    for (LuPass *pass : LuViewerPasses(m_effect))
        for (LuTextureObject *object : LuViewerTextureObjects(pass))
            if (Referenced(object) == variable)
                object->GetTextureReference()->SetHandle(0);
    ValidateEffect();
}

void LuPreviewGLManager::ReleaseTextureReference(LuTextureReference *reference)
{
    LuNode *referenced = reference->GetReference();
    if (!referenced)
        return;
    const bool renderable = referenced->IsKindOf(u"LuRenderableTexture");
    // Each kind of texture is looked up in its own store. Without a resource there is nothing to
    // release, and the reference is left untouched.
    if (renderable ? !FindRenderableTextureResource(referenced) : !FindTextureResource(referenced))
        return;
    // The resource is shared by the references to one texture, so it is released when the effect
    // has no further use for it. The handle of this reference is cleared in both cases.
    if (!LuViewerTextureStillUsed(m_effect, reference, referenced)) {
        if (renderable)
            ReleaseRenderableTextureResourceOf(referenced);
        else
            ReleaseTextureResourceOf(referenced);
    }
    reference->SetHandle(0);
    ValidateEffect();
}

void LuPreviewGLManager::ReleaseTextureObject(LuTextureObject *object)
{
    if (LuTextureReference *reference = object->GetTextureReference())
        ReleaseTextureReference(reference);
    // Needed even after the call above, which returns without validating when the reference is
    // empty or its texture has no resource.
    ValidateEffect();
}

// Same order as ReleaseTextureVariable, but with references that do not report themselves valid
// left alone, as in UpdateRenderableTextureForPasses.
void LuPreviewGLManager::ReleaseRenderableTexture(LuNode *texture)
{
    ReleaseRenderableTextureResourceOf(texture);
    for (LuPass *pass : LuViewerPasses(m_effect))
        for (LuTextureObject *object : LuViewerTextureObjects(pass))
            if (Referenced(object) == texture && object->GetTextureReference()->IsNodeValid())
                object->GetTextureReference()->SetHandle(0);
    ValidateEffect();
}

void LuPreviewGLManager::ReleaseShader(LuShader *shader)
{
    // Both releases are tried without asking for the kind of shader, and before the relevance
    // test, so a shader of another effect gives up its resources as well.
    ReleaseFragmentResourceOf(shader);
    ReleaseVertexResourceOf(shader);
    // Only a shader the current effect can draw with changes its programs.
    if (!IsNodeRelevant(shader))
        return;
    for (LuPass *pass : LuViewerPasses(m_effect)) {
        // Run for the passes of the effect without checking which of them used the shader, with
        // the flag set that UpdatePass sets for a new shader resource.
        ObtainProgram(pass, true, nullptr);
        if (LuGLPass *glPass = dynamic_cast<LuGLPass *>(pass))
            CollectPredefinedVariables(glPass);
    }
    ValidateEffect();
    UpdateSoftwareRenderingMode(false);
}

// Takes a pass apart in the reverse direction of UpdatePass: shaders and program first, then
// textures, model and stream map through the same release methods that serve a single removed
// reference. Those check for other users, so resources shared with remaining passes of the effect
// survive.
void LuPreviewGLManager::ReleasePass(LuGLPass *pass)
{
    if (LuShader *shader = pass->GetVertexShader())
        ReleaseVertexResourceOf(shader);
    if (LuShader *shader = pass->GetPixelShader())
        ReleaseFragmentResourceOf(shader);
    ReleaseProgramResourceOf(pass);
    // The handle led to the program just released; with 0 a later lookup through the pass does not
    // start from the old value.
    pass->SetHandle(0);
    LuEffect *defaultEffect = GetDefaultOpenGLEffect();
    // The references are kept in one case: the pass lies in a default effect that is not the
    // current one. They are released if there is no default effect, if it is the current effect,
    // or if the pass lies outside it.
    if (!defaultEffect || defaultEffect == m_effect || !defaultEffect->IsParentOf(pass)) {
        for (LuTextureObject *object : LuViewerTextureObjects(pass))
            if (LuTextureReference *reference = object->GetTextureReference())
                ReleaseTextureReference(reference);
        if (LuModelReference *reference = pass->GetModelReference())
            ReleaseModelReference(reference);
        if (LuStreamMapReference *reference = pass->GetStreamMapReference())
            ReleaseStreamMapReference(reference);
    }
    ValidateEffect();
    RebuildPredefinedVariableLists();
    UpdateSoftwareRenderingMode(false);
    if (m_viewMode == 1 || m_viewMode == 2)
        ComputePassViewportSize();
}
