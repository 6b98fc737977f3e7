// How the preview follows the workspace: each changed, added or removed node updates exactly the
// resources that depend on it; compile requests; the viewer's keys.
#include "ILuApplication.h"
#include "ILuPreviewDx9View.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuModelData.h"
#include "LuModelReference.h"
#include "LuPass.h"
#include "LuPreviewDx9Log.h"
#include "LuPreviewDx9Manager.h"
#include "LuPreviewDx9Model.h"
#include "LuPreviewDx9Reports.h"
#include "LuPreviewDx9Shader.h"
#include "LuPreviewDx9Texture.h"
#include "LuPreviewDx9Window.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuShader.h"
#include "LuShaderConstant.h"
#include "LuState.h"
#include "LuStream.h"
#include "LuStreamChannel.h"
#include "LuStreamMap.h"
#include "LuStreamMapReference.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuTextureVariable.h"
#include "LuUtilMessageBlock.h"
#include "LuUtilWaitCursor.h"
#include "LuViewerCamera.h"
#include "LuViewerUsage.h"

#include <algorithm>

namespace {

// Sorts each incoming node by its kind and passes it to a helper that creates, rebuilds or
// releases the device resources behind it. Texture references, stream maps and shaders keep their
// resource as an integer handle, and passes keep a pointer to their model resource, so whoever
// replaces or releases a resource also has to reset those holders. Helpers work in that order:
// resource first, holders next, then ValidateEffect, with the repaint usually left to the calling
// handler. Compile requests take a separate path through CompileShaders and CompileEffect, which
// fill the same shader handles. The key commands at the end change flags and view modes, or
// rebuild everything.
std::u16string Name(const LuNode *node)
{
    return node && node->GetName().GetBuffer() ? node->GetName().GetBuffer() : u"";
}

// Compares the type name itself, so a node of a derived type does not match, unlike with IsKindOf.
// A null node matches nothing.
bool IsExactly(const LuNode *node, const char16_t *type)
{
    return node && node->GetType() == type;
}

// Gives null for a null node, for one without a parent and for one whose parent is not a pass, so
// callers need a single test.
LuPass *ParentPass(LuNode *node)
{
    LuNode *parent = node ? node->GetParent() : nullptr;
    return parent && parent->IsKindOf(u"LuPass") ? static_cast<LuPass *>(parent) : nullptr;
}

// The pass of a shader constant (its parent's parent).
LuPass *ConstantPass(LuNode *constant)
{
    // The constant's parent is its shader, and the pass is the parent of that. A constant without
    // a parent ends as null through ParentPass.
    return ParentPass(constant ? constant->GetParent() : nullptr);
}

} // namespace

// --- changed nodes ---

void LuPreviewDx9Manager::OnNodeChanged(LuNode *node, int message)
{
    // This test runs before the check that the effect uses the node, because shown state needs no
    // resource work, only a new frame.
    if (LuViewerIsShownState(m_effect, DefaultEffect(), node)) {
        if (Device())
            Repaint();
        return;
    }
    if (!m_effect || !IsNodeUsedByEffect(node) || !Device())
        return;
    if (IsPlainVariable(node)) {
        // Only an added variable can lengthen the predefined lists, so they are rebuilt for that
        // message alone. A plain change of value reaches neither this nor the validation below and
        // costs just a repaint.
        if (message == LU_MSG_NODE_ADDED && node->IsKindOf(u"LuVariable"))
            RebuildPredefinedVariableLists();
        if (message == LU_MSG_NODE_UPDATED || message == LU_MSG_NODE_ADDED ||
            message == LU_MSG_MODEL_ORIENTATION_CHANGED || message == LU_MSG_TEXTURE_ORIGIN_CHANGED)
            ValidateEffect();
        Repaint();
        return;
    }
    LuUtilMessageBlock block;
    if (node->IsKindOf(u"LuShaderConstant")) {
        if (LuPass *pass = ConstantPass(node))
            CollectPredefinedVariables(pass);
    } else if (IsExactly(node, u"LuRenderableTexture")) {
        // The exact type is tested before the broader texture kinds, so a renderable texture ends
        // here whatever else it derives from.
        UpdateRenderableTexture(static_cast<LuRenderableTexture *>(node), true);
    } else if (node->IsKindOf(u"LuTextureVariable")) {
        UpdateTextureVariable(static_cast<LuTextureVariable *>(node));
    } else if (node->IsKindOf(u"LuTextureReference")) {
        UpdateTextureReference(static_cast<LuTextureReference *>(node));
    } else if (node->IsKindOf(u"LuTextureObject")) {
        LuTextureReference *reference = static_cast<LuTextureObject *>(node)->GetTextureReference();
        // UpdateTextureReference logs and returns without validating when the reference has no
        // target. An object with nothing assigned therefore goes straight to the validation.
        if (reference && reference->GetReference())
            UpdateTextureReference(reference);
        else
            ValidateEffect();
    } else if (node->IsKindOf(u"LuStreamChannel")) {
        // Channels and streams have no resource of their own here. The vertex declaration belongs
        // to the whole stream map, so a change to either climbs to the map and updates that.
        LuStream *stream = static_cast<LuStreamChannel *>(node)->GetParentStream();
        LuStreamMap *map = stream ? stream->GetParentStreamMap() : nullptr;
        if (map)
            UpdateStreamMap(map);
        else
            LU_PREVIEW_LOG(u"Invalid parent node for stream channel node (%s)\n",
                           Name(node).c_str());
    } else if (node->IsKindOf(u"LuStream")) {
        if (LuStreamMap *map = static_cast<LuStream *>(node)->GetParentStreamMap())
            UpdateStreamMap(map);
        else
            LU_PREVIEW_LOG(u"Invalid parent node for stream node (%s)\n", Name(node).c_str());
    } else if (node->IsKindOf(u"LuStreamMap")) {
        UpdateStreamMap(static_cast<LuStreamMap *>(node));
    } else if (node->IsKindOf(u"LuStreamMapReference")) {
        UpdateStreamMapReference(node);
    } else if (node->IsKindOf(u"LuShader")) {
        LuShader *shader = static_cast<LuShader *>(node);
        // The handle holds a pointer to the common base of pixel and vertex shader resources, and
        // must be read back as that same type. CompileEffect stores it that way.
        auto *resource = reinterpret_cast<LuPreviewDx9ShaderResource *>(shader->GetHandle());
        // A change that left the code as it was compiled (constants added, renamed or brought
        // back by an undo) needs no new compile, which would drop them again.
        if (!resource || !resource->IsCompiledFromCurrentCode()) {
            if (shader->IsPixelShader())
                RecompilePixelShader(shader);
            else
                RecompileVertexShader(shader);
        }
        // The pass's predefined variables are collected even when the compile was skipped, since
        // the change may have been to the constants alone.
        if (LuPass *pass = ParentPass(shader))
            CollectPredefinedVariables(pass);
        ValidateEffect();
    } else if (node->IsKindOf(u"LuModelData")) {
        UpdateModelData(static_cast<LuModelData *>(node));
    } else if (node->IsKindOf(u"LuModelReference")) {
        UpdateModelReference(node);
    } else if (node->IsKindOf(u"LuRenderTarget")) {
        // A mere change of value on a render target or a pass leaves its resources as they are, so
        // both branches return before the rebuild and the repaint.
        if (message == LU_MSG_NODE_VALUE_CHANGED)
            return;
        UpdateRenderTarget(static_cast<LuRenderTarget *>(node));
    } else if (node->IsKindOf(u"LuPass")) {
        if (message == LU_MSG_NODE_VALUE_CHANGED)
            return;
        RebuildPass(static_cast<LuPass *>(node));
    } else {
        // Kinds not named above have no resource to update, and leave without a repaint.
        return;
    }
    Repaint();
}

// The handles are written in every case. When the variable is not valid or its resource could not
// be made, the references pointing at it get 0 instead of keeping the former resource.
void LuPreviewDx9Manager::UpdateTextureVariable(LuTextureVariable *variable)
{
    LuPreviewDx9TextureResource *resource = nullptr;
    if (variable->IsNodeValid()) {
        resource = UpdateTextureResource(variable, true);
        if (!resource)
            LU_PREVIEW_LOG(u"FAILED to create DirectX 9.0 texture resource for texture %s of type "
                           u"%s\n",
                           Name(variable).c_str(), variable->GetType().GetBuffer());
    }
    for (LuTextureReference *reference : LuViewerTextureReferences(m_effect))
        if (reference->GetReference() == variable)
            reference->SetHandle(reinterpret_cast<intptr_t>(resource));
    ValidateEffect();
}

// A caller that passes false for validate gets the resource and the reference handles only, and
// must do the validation and the thumbnail layout itself, as UpdateRenderTarget does.
void LuPreviewDx9Manager::UpdateRenderableTexture(LuRenderableTexture *texture, bool validate)
{
    LuPreviewDx9RenderableTextureResource *resource =
        UpdateRenderableTextureResource(texture, false);
    if (!resource)
        LU_PREVIEW_LOG(u"FAILED to create or update a renderable texture resource for renderable "
                       u"texture (%s)\n",
                       Name(texture).c_str());
    for (LuTextureReference *reference : LuViewerTextureReferences(m_effect))
        if (reference->IsNodeValid() && reference->GetReference() == texture)
            reference->SetHandle(reinterpret_cast<intptr_t>(resource));
    if (!validate)
        return;
    ValidateEffect();
    if (m_viewMode == LU_PREVIEW_VIEW_THUMBNAILS)
        ComputeThumbnailLayout();
}

// The target decides which kind of resource is fetched: renderable textures have their own, other
// texture variables share the plain one. If a resource can't be had, the handle becomes 0 and the
// effect is validated. If the target is missing or no texture at all, the method stops and the
// handle stays as it was.
void LuPreviewDx9Manager::UpdateTextureReference(LuTextureReference *reference)
{
    LuNode *target = reference->GetReference();
    intptr_t handle = 0;
    if (!IsExactly(target, u"LuRenderableTexture")) {
        LuTextureVariable *variable = dynamic_cast<LuTextureVariable *>(target);
        if (!variable) {
            LU_PREVIEW_LOG(u"Texture reference (%s) doesn't contain a valid texture variable "
                           u"reference\n",
                           Name(reference).c_str());
            return;
        }
        LuPreviewDx9TextureResource *resource = UpdateTextureResource(variable, false);
        if (!resource)
            LU_PREVIEW_LOG(u"FAILED to retrieve texture resource for texture variable (%s) of type "
                           u"%s\n",
                           Name(variable).c_str(), variable->GetType().GetBuffer());
        handle = reinterpret_cast<intptr_t>(resource);
    } else {
        LuPreviewDx9RenderableTextureResource *resource =
            UpdateRenderableTextureResource(static_cast<LuRenderableTexture *>(target), false);
        if (!resource)
            LU_PREVIEW_LOG(u"FAILED to create or update a renderable texture resource for "
                           u"renderable texture (%s)\n",
                           Name(target).c_str());
        handle = reinterpret_cast<intptr_t>(resource);
    }
    reference->SetHandle(handle);
    ValidateEffect();
}

// Different sizes among the targets of one pass are only reported; the texture of this target is
// updated regardless.
void LuPreviewDx9Manager::UpdateRenderTarget(LuRenderTarget *target)
{
    LuRenderableTexture *texture = target->GetRenderableTexture();
    if (!texture) {
        ValidateEffect();
        return;
    }
    LuPass *pass = ParentPass(target);
    if (pass)
        for (auto it = pass->BeginRenderTargets(); it != pass->EndRenderTargets(); ++it) {
            // Empty slots and targets without a texture are skipped, and the target itself
            // compares equal. A 512x512 texture beside one of 256x256 and one of 512x256 gives two
            // reports, one for each sibling that differs in width or height.
            LuRenderableTexture *other = *it ? (*it)->GetRenderableTexture() : nullptr;
            if (other && (other->GetWidth() != texture->GetWidth() ||
                          other->GetHeight() != texture->GetHeight())) {
                LuPreviewOutput(u"DirectX Preview Window: ERROR: The dimensions of the multiple "
                                u"render targets in pass '%s' do not match - cannot setup MRT for "
                                u"this pass. \n",
                                Name(pass).c_str());
                LuPreviewOutputText(u"Will only use the main render target for rendering.\n");
            }
        }
    // Passing false keeps the validation and the layout from running twice, as both follow here.
    UpdateRenderableTexture(texture, false);
    ValidateEffect();
    if (m_viewMode == LU_PREVIEW_VIEW_THUMBNAILS)
        ComputeThumbnailLayout();
}

// Works from the declaration outwards: first the vertex declaration, then the model resources
// already built for this map, then the passes that use it. The model data is laid out by the
// streams of the map, so building it before the declaration is up to date would use the wrong
// order.
void LuPreviewDx9Manager::UpdateStreamMap(LuStreamMap *map)
{
    LuPreviewDx9StreamMapResource *declaration = FindStreamMapResource(map);
    if (!declaration) {
        declaration = UpdateStreamMapResource(map, false);
        if (!declaration)
            LU_PREVIEW_LOG(u"FAILED to create a new vertex declaration resource for stream map "
                           u"(%s)\n",
                           Name(map).c_str());
    }
    // Without a declaration this second update is skipped, but the models and passes below are
    // still gone through.
    if (declaration)
        UpdateStreamMapResource(map, true);
    // These resources stay the same objects and are only filled again, so passes already holding
    // one need no new pointer for that.
    std::vector<LuPreviewDx9ModelResource *> rebuilt = FindModelResourcesOfStreamMap(map);
    for (LuPreviewDx9ModelResource *resource : rebuilt)
        resource->Build(Device());
    for (LuPass *pass : LuViewerPasses(m_effect)) {
        LuModelData *model = pass->GetModel();
        if (pass->GetStreamMap() != map || !model)
            continue;
        // A resource rebuilt above is found again here, and a new one is made only for a model
        // that had none with this map. Two passes with the same model and map thus end with the
        // same resource.
        LuPreviewDx9ModelResource *resource = FindModelResource(model, map);
        if (!resource)
            resource = CreateModelResource(model, map, true);
        if (!resource)
            LU_PREVIEW_LOG(u"FAILED to generate new run-time model data resource for pass (%s) in "
                           u"effect (%s), using model data (%s) and stream map (%s)\n",
                           Name(pass).c_str(), Name(m_effect).c_str(), Name(model).c_str(),
                           Name(map).c_str());
        // A failed creation stores null, so the pass doesn't go on with an earlier resource.
        pass->SetModelResource(resource);
    }
    ValidateEffect();
}

// Goes over the resources first and the passes second. Existing resources of the model are rebuilt
// if still in use and released if not; after that each pass showing this model is given its
// resource, including passes that had none before.
void LuPreviewDx9Manager::UpdateModelData(LuModelData *model)
{
    for (LuPreviewDx9ModelResource *resource : FindModelResourcesOfModel(model)) {
        if (IsModelResourceInUse(resource)) {
            resource->Build(Device());
        } else {
            // The passes must let go of the resource before it is released, or they would be left
            // pointing at freed memory.
            for (LuPass *pass : LuViewerPasses(m_effect))
                if (pass->GetModelResource() == resource)
                    pass->SetModelResource(nullptr);
            ReleaseModelResource(resource);
        }
    }
    for (LuPass *pass : LuViewerPasses(m_effect)) {
        // A pass without a stream map has no vertex layout to build the model for, and is left
        // alone.
        LuStreamMap *map = pass->GetStreamMap();
        if (pass->GetModel() != model || !map)
            continue;
        LuPreviewDx9ModelResource *resource = CreateModelResource(model, map, true);
        if (!resource)
            LU_PREVIEW_LOG(u"FAILED to generate new run-time model data resource for pass (%s) in "
                           u"effect (%s), using model data (%s) and stream map (%s)\n",
                           Name(pass).c_str(), Name(m_effect).c_str(), Name(model).c_str(),
                           Name(map).c_str());
        pass->SetModelResource(resource);
    }
    ValidateEffect();
}

// The new model counts only if it is the one the pass itself reports and the pass has a stream map
// to lay it out by. Otherwise the pass is left without a model resource until a later change
// supplies what is lacking.
void LuPreviewDx9Manager::UpdateModelReference(LuNode *node)
{
    LuPass *pass = ParentPass(node);
    if (!pass) {
        LU_PREVIEW_LOG(u"Invalid parent relationship for model reference (%s)\n",
                       Name(node).c_str());
        return;
    }
    LuModelReference *reference = static_cast<LuModelReference *>(node);
    LuModelData *model = reference->GetReference();
    LuStreamMap *map = pass->GetStreamMap();
    if (model && model == pass->GetModel() && map) {
        LuPreviewDx9ModelResource *resource = CreateModelResource(model, map, true);
        if (!resource)
            LU_PREVIEW_LOG(u"FAILED to retrieve or create run-time model resource for model "
                           u"reference (%s) in pass (%s)\n",
                           Name(node).c_str(), Name(pass).c_str());
        pass->SetModelResource(resource);
        ValidateEffect();
    } else {
        pass->SetModelResource(nullptr);
    }
}

// The counterpart of UpdateModelReference for the other half of the pair: a model resource needs
// both a model and a stream map, and either reference may arrive first. Whichever comes second
// finds the other in place and creates the resource.
void LuPreviewDx9Manager::UpdateStreamMapReference(LuNode *node)
{
    LuPass *pass = ParentPass(node);
    if (!pass) {
        LU_PREVIEW_LOG(u"Invalid parent relationship for stream map reference (%s)\n",
                       Name(node).c_str());
        return;
    }
    LuStreamMap *map = static_cast<LuStreamMapReference *>(node)->GetReference();
    if (map && map == pass->GetStreamMap()) {
        // The declaration is updated before the model resource that is created for the same map.
        UpdateStreamMapResource(map, true);
        if (LuModelData *model = pass->GetModel()) {
            LuPreviewDx9ModelResource *resource = CreateModelResource(model, map, true);
            if (!resource)
                LU_PREVIEW_LOG(u"FAILED to retrieve or create run-time model resource for stream "
                               u"map reference (%s) in pass (%s)\n",
                               Name(node).c_str(), Name(pass).c_str());
            pass->SetModelResource(resource);
        }
        ValidateEffect();
    } else {
        pass->SetModelResource(nullptr);
    }
}

// Makes everything a pass needs, in order of dependence: shaders, vertex declaration, model,
// render targets, then textures. A failed shader is logged and the rest still goes on, so a pass
// with one broken part keeps its other resources.
void LuPreviewDx9Manager::RebuildPass(LuPass *pass)
{
    if (LuShader *pixel = pass->GetPixelShader())
        if (!UpdatePixelShaderResource(pixel, true))
            LU_PREVIEW_LOG(u"FAILED to create new pixel shader resource for pixel shader (%s)\n",
                           Name(pixel).c_str());
    if (LuShader *vertex = pass->GetVertexShader())
        if (!UpdateVertexShaderResource(vertex, true))
            LU_PREVIEW_LOG(u"FAILED to create or update vertex shader resource for vertex shader "
                           u"(%s)\n",
                           Name(vertex).c_str());
    // Cleared up front, so a pass that lacks a model or a stream map, or that belongs to the
    // default effect, ends with none and not with a leftover.
    pass->SetModelResource(nullptr);
    LuEffect *owner = dynamic_cast<LuEffect *>(pass->GetParent());
    // A pass of the default effect gets only its shaders here, unless that effect is the one being
    // shown. Then it is treated like the pass of any other effect.
    bool ofDefaultEffect = owner && owner == DefaultEffect() && owner != m_effect;
    if (!ofDefaultEffect) {
        LuStreamMap *map = pass->GetStreamMap();
        LuModelData *model = pass->GetModel();
        if (map && model) {
            // A zero handle means the map has no declaration yet, and it has to exist before the
            // model resource is created.
            if (!map->GetHandle())
                UpdateStreamMapResource(map, false);
            pass->SetModelResource(CreateModelResource(model, map, true));
        }
        for (auto it = pass->BeginRenderTargets(); it != pass->EndRenderTargets(); ++it)
            if (*it && (*it)->GetRenderableTexture())
                UpdateRenderableTextureResource((*it)->GetRenderableTexture(), false);
        for (LuTextureReference *reference : LuViewerTextureReferences(pass)) {
            // Starting from 0 covers the ways out of this loop that set nothing: a variable that
            // is not valid, and a target that is neither kind of texture.
            reference->SetHandle(0);
            LuNode *target = reference->GetReference();
            if (IsExactly(target, u"LuRenderableTexture")) {
                reference->SetHandle(reinterpret_cast<intptr_t>(UpdateRenderableTextureResource(
                    static_cast<LuRenderableTexture *>(target), false)));
            } else if (LuTextureVariable *variable = dynamic_cast<LuTextureVariable *>(target)) {
                if (!variable->IsNodeValid())
                    continue;
                LuPreviewDx9TextureResource *resource = UpdateTextureResource(variable, false);
                if (!resource)
                    LU_PREVIEW_LOG(u"FAILED to create DirectX 9.0 texture resource for texture %s "
                                   u"of type %s\n",
                                   Name(variable).c_str(), variable->GetType().GetBuffer());
                reference->SetHandle(reinterpret_cast<intptr_t>(resource));
            }
        }
    }
    UpdateVertexProcessing();
    ValidateEffect();
    CollectPredefinedVariables(pass);
    RecomputeLayout();
}

// --- removed nodes ---

void LuPreviewDx9Manager::OnNodeAddedOrRemoved(LuNode *node)
{
    // Texture and model resources outlive an effect change (they are found again by node), so
    // they go with their node even when nothing is shown: a reload would read freed nodes.
    if (!m_effect) {
        ReleaseResourcesOfRemovedNode(node);
        return;
    }
    if (node->IsKindOf(u"LuEffect") || node->IsKindOf(u"LuEffectGroup")) {
        // Textures and models inside an effect or a group go with it, and each is handled as if
        // removed by itself. They are copied into a vector first, so the walk does not depend on
        // the descendant lists while resources are being released.
        std::vector<LuNode *> inner;
        LuLinkedList<LuNode *> textures = node->GetDescendantListByType(u"LuTextureVariable");
        for (auto it = textures.Begin(); it != textures.End(); ++it)
            inner.push_back(*it);
        LuLinkedList<LuNode *> models = node->GetDescendantListByType(u"LuModelData");
        for (auto it = models.Begin(); it != models.End(); ++it)
            inner.push_back(*it);
        for (LuNode *child : inner) {
            OnNodeAddedOrRemoved(child);
            // Should handling a child leave no effect shown, the loop stops and the test below
            // releases what belongs to the whole node.
            if (!m_effect)
                break;
        }
    }
    if (!m_effect) {
        ReleaseResourcesOfRemovedNode(node);
        return;
    }
    // The shown effect lies inside the removed group, so the preview has to drop it before the
    // resources of the group are released. This comes ahead of the device test, so it happens
    // without a device too.
    if (node->IsKindOf(u"LuEffectGroup") && node->IsParentOf(m_effect)) {
        Cleanup(1);
        ReleaseResourcesOfRemovedNode(node);
        return;
    }
    if (!Device())
        return;
    LuUtilMessageBlock block;
    if (node->IsKindOf(u"LuEffect")) {
        // Losing the shown effect empties the preview. For another effect directly under the
        // workspace the preview is cleaned up and set again to the effect it was showing, whose
        // pointer is kept aside because the cleanup comes in between. An effect anywhere else
        // changes nothing here.
        if (node == m_effect) {
            Cleanup(1);
            ReleaseResourcesOfRemovedNode(node);
        } else if (Workspace() && node->GetParent() == Workspace()) {
            LuEffect *effect = m_effect;
            Cleanup(1);
            SetEffect(effect);
        }
        return;
    }
    if (IsPlainVariable(node)) {
        // The two lists hold plain node pointers, so a removed variable found in either must be
        // gone from them before they are read again. A variable in neither needs no rebuild.
        if (std::find(m_effectVariables.begin(), m_effectVariables.end(), node) !=
                m_effectVariables.end() ||
            std::find(m_passVariables.begin(), m_passVariables.end(), node) !=
                m_passVariables.end())
            RebuildPredefinedVariableLists();
        ValidateEffect();
    } else if (node->IsKindOf(u"LuShaderConstant")) {
        if (static_cast<LuShaderConstant *>(node)->GetParameterNode())
            if (LuPass *pass = ConstantPass(node))
                CollectPredefinedVariables(pass);
    } else if (node->IsKindOf(u"LuShader")) {
        // Each kind of shader has its own release call, and the vertex processing is worked out
        // again afterwards because the set of shaders has changed.
        LuShader *shader = static_cast<LuShader *>(node);
        if (shader->IsPixelShader())
            ReleasePixelShaderResource(shader);
        else
            ReleaseVertexShaderResource(shader);
        UpdateVertexProcessing();
        if (LuPass *pass = ParentPass(shader)) {
            CollectPredefinedVariables(pass);
            ValidateEffect();
        }
    } else if (IsExactly(node, u"LuRenderableTexture")) {
        ReleaseRenderableTextureResource(node);
        // The references outlive the texture, so their handles are set to 0 and no longer lead to
        // the released resource.
        for (LuTextureReference *reference : LuViewerTextureReferences(m_effect))
            if (reference->GetReference() == node)
                reference->SetHandle(0);
        ValidateEffect();
        if (m_viewMode == LU_PREVIEW_VIEW_THUMBNAILS)
            ComputeThumbnailLayout();
    } else if (node->IsKindOf(u"LuStreamChannel") || node->IsKindOf(u"LuStream")) {
        // Only a part of the map has gone and the map itself remains, so it is updated and not
        // released. The parent stream is looked up from the node, which still knows its parent at
        // this point.
        LuStream *stream = node->IsKindOf(u"LuStream")
                               ? static_cast<LuStream *>(node)
                               : static_cast<LuStreamChannel *>(node)->GetParentStream();
        if (LuStreamMap *map = stream ? stream->GetParentStreamMap() : nullptr)
            UpdateStreamMap(map);
    } else if (node->IsKindOf(u"LuStreamMapReference")) {
        RemoveStreamMapReference(node);
    } else if (node->IsKindOf(u"LuStreamMap")) {
        LuStreamMap *map = static_cast<LuStreamMap *>(node);
        // With the map gone, the model resources laid out for it have no use either. Each is taken
        // from the passes that hold it and then released, and the handle of the map is cleared
        // last.
        ReleaseStreamMapResource(map);
        for (LuPreviewDx9ModelResource *resource : FindModelResourcesOfStreamMap(map)) {
            for (LuPass *pass : LuViewerPasses(m_effect))
                if (pass->GetModelResource() == resource)
                    pass->SetModelResource(nullptr);
            ReleaseModelResource(resource);
        }
        map->SetHandle(0);
        ValidateEffect();
    } else if (node->IsKindOf(u"LuTextureVariable")) {
        ReleaseTextureResource(node);
        for (LuTextureReference *reference : LuViewerTextureReferences(m_effect))
            if (reference->GetReference() == node)
                reference->SetHandle(0);
        ValidateEffect();
    } else if (node->IsKindOf(u"LuTextureObject")) {
        if (LuTextureReference *reference =
                static_cast<LuTextureObject *>(node)->GetTextureReference())
            RemoveTextureReference(reference);
        // RemoveTextureReference may return early without validating, and an object may have no
        // reference at all, so the validation is repeated here.
        ValidateEffect();
    } else if (node->IsKindOf(u"LuTextureReference")) {
        RemoveTextureReference(static_cast<LuTextureReference *>(node));
    } else if (node->IsKindOf(u"LuPass")) {
        RemovePass(static_cast<LuPass *>(node));
        UpdateVertexProcessing();
    } else if (node->IsKindOf(u"LuModelData")) {
        // Same order as for a stream map: passes first, then the resource, once for every stream
        // map the model was built with.
        for (LuPreviewDx9ModelResource *resource :
             FindModelResourcesOfModel(static_cast<LuModelData *>(node))) {
            for (LuPass *pass : LuViewerPasses(m_effect))
                if (pass->GetModelResource() == resource)
                    pass->SetModelResource(nullptr);
            ReleaseModelResource(resource);
        }
        ValidateEffect();
    } else if (node->IsKindOf(u"LuModelReference")) {
        RemoveModelReference(node);
    } else if (node->IsKindOf(u"LuRenderStateBlock")) {
        // The next frame is drawn without the removed states.
        ApplyDefaultRenderStates(nullptr);
    } else if (node->IsKindOf(u"LuState")) {
        // The device keeps a state until another value is set, so removing the node alone would
        // leave its effect on later frames. The usage decides which group of defaults puts it
        // back; a state with another usage changes nothing on the device.
        LuState *state = static_cast<LuState *>(node);
        if (state->GetUsage() == u"RENDER_STATE")
            ApplyDefaultRenderStates(state);
        else if (state->GetUsage() == u"TEXTURE_STATE")
            ApplyDefaultTextureStageStates(state);
        else if (state->GetUsage() == u"SAMPLER_STATE")
            ApplyDefaultSamplerStates(state);
    } else {
        return;
    }
    Repaint();
}

// Texture resources are shared by all references to the same target, so the resource is released
// only when no further use is found, while the handle of this reference is cleared either way.
// Without a target or a resource there is nothing to undo, and the method returns before the
// validation.
void LuPreviewDx9Manager::RemoveTextureReference(LuTextureReference *reference)
{
    LuNode *target = reference->GetReference();
    if (!target)
        return;
    bool used = LuViewerTextureStillUsed(m_effect, reference, target);
    bool renderable = IsExactly(target, u"LuRenderableTexture");
    bool exists = renderable ? FindRenderableTextureResource(target) != nullptr
                             : FindTextureResource(target) != nullptr;
    if (!exists)
        return;
    if (!used) {
        if (renderable)
            ReleaseRenderableTextureResource(target);
        else
            ReleaseTextureResource(target);
    }
    reference->SetHandle(0);
    ValidateEffect();
}

// Needs the pass to still hold its model resource, since that is how the pair of model and map is
// recognised. The resource and the declaration are then judged separately, because they can be
// shared by different passes.
void LuPreviewDx9Manager::RemoveStreamMapReference(LuNode *node)
{
    LuStreamMap *map = static_cast<LuStreamMapReference *>(node)->GetReference();
    LuPass *pass = ParentPass(node);
    if (!map || !pass || !pass->GetModelResource())
        return;
    LuPreviewDx9ModelResource *resource =
        static_cast<LuPreviewDx9ModelResource *>(pass->GetModelResource());
    if (resource->GetStreamMap() != map) {
        LU_PREVIEW_LOG(u"DirectX Preview Window: ERROR: Mismatching stream maps during pass "
                       u"deletion\n");
        return;
    }
    pass->SetModelResource(nullptr);
    bool held = false, mapUsed = false;
    // Two passes with the same map but different models show the difference: removing the
    // reference of the first finds held false and mapUsed true, so its model resource is released
    // and the declaration stays for the second.
    for (LuPass *other : LuViewerPasses(m_effect)) {
        if (other == pass)
            continue;
        held = held || other->GetModelResource() == resource;
        mapUsed = mapUsed || other->GetStreamMap() == map;
    }
    if (!held)
        ReleaseModelResource(resource);
    if (!mapUsed)
        ReleaseStreamMapResource(map);
    ValidateEffect();
}

void LuPreviewDx9Manager::RemoveModelReference(LuNode *node)
{
    LuModelData *model = static_cast<LuModelReference *>(node)->GetReference();
    LuPass *pass = ParentPass(node);
    if (!model || !pass || !pass->GetModelResource())
        return;
    LuPreviewDx9ModelResource *resource =
        static_cast<LuPreviewDx9ModelResource *>(pass->GetModelResource());
    LuModelData *held = resource->GetModelData();
    // Models are compared by file name, not by node, so two model nodes loaded from one file count
    // as the same here. If the pass holds a resource from another file, that resource is left
    // alone.
    if (!held || held->GetFileName() != model->GetFileName())
        return;
    pass->SetModelResource(nullptr);
    // With three passes on one resource, removing the model reference of the first two only clears
    // their pointers; the third removal finds no other holder and releases it.
    bool shared = false;
    for (LuPass *other : LuViewerPasses(m_effect))
        if (other != pass && other->GetModelResource() == resource)
            shared = true;
    if (!shared)
        ReleaseModelResource(resource);
    ValidateEffect();
}

void LuPreviewDx9Manager::RemovePass(LuPass *pass)
{
    if (LuShader *vertex = pass->GetVertexShader())
        ReleaseVertexShaderResource(vertex);
    if (LuShader *pixel = pass->GetPixelShader())
        ReleasePixelShaderResource(pixel);
    LuEffect *owner = dynamic_cast<LuEffect *>(pass->GetParent());
    // Mirrors RebuildPass: a pass of the default effect was given shaders only, so there is
    // nothing more to take back.
    bool ofDefaultEffect = owner && owner == DefaultEffect() && owner != m_effect;
    if (!ofDefaultEffect) {
        // Works through the same helpers as removing the references one by one, so resources
        // shared with the remaining passes survive.
        for (LuTextureReference *reference : LuViewerTextureReferences(pass))
            RemoveTextureReference(reference);
        if (LuNode *model = pass->GetModelReference())
            RemoveModelReference(model);
        if (LuNode *map = pass->GetStreamMapReference())
            RemoveStreamMapReference(map);
    }
    ValidateEffect();
    RebuildPredefinedVariableLists();
    RecomputeLayout();
}

// --- other messages ---

void LuPreviewDx9Manager::OnSemanticChanged()
{
    if (!m_effect)
        return;
    RebuildPredefinedVariableLists();
    Repaint();
}

void LuPreviewDx9Manager::OnMessageBlockEnd()
{
    if (Device())
        ValidateEffect();
}

void LuPreviewDx9Manager::OnWorkspaceReset()
{
    // Only the marks in the menu change here; the device itself is not switched.
    m_menu.Check(LU_PREVIEW_CMD_HAL, true);
    m_menu.Check(LU_PREVIEW_CMD_REF, false);
}

void LuPreviewDx9Manager::ShowEffect(LuNode *effect)
{
    SetEffect(effect);
    Repaint();
}

void LuPreviewDx9Manager::SetCameraMode(int mode)
{
    m_cameraMode = mode;
}

void LuPreviewDx9Manager::ReadBack(LuNode *texture)
{
    // The cast is unchecked, so the caller must pass a renderable texture.
    CopyRenderableTexture(static_cast<LuRenderableTexture *>(texture));
}

void LuPreviewDx9Manager::OnWindowsTiled()
{
    // Tiling changes the window size without a drag of its border, so it is treated like the end
    // of one.
    if (m_window)
        m_window->OnExitSizeMove();
}

// --- compiling ---

void LuPreviewDx9Manager::CompileShaders(LuNode *node)
{
    // Shaders are compiled with the device of the preview window, so a closed window is explained
    // to the user in the output. An open window that has no device yet returns silently.
    if (!m_window || !m_window->GetView()) {
        LuPreviewOutputText(u"DirectX Preview window: Cannot compile any DirectX shaders when the "
                            u"Dx9 preview window isn't opened. Please open the Dx9 preview window "
                            u"to compile DirectX shaders\n");
        return;
    }
    if (!Device())
        return;
    LuUtilMessageBlock block;
    if (ILuApplication *app = getLuApp()) {
        // Both messages go out before a shader is touched, the commit first, so a listener that
        // answers it by writing pending edits into the nodes is in time for this compile.
        app->Broadcast(LU_MSG_COMMIT_BEFORE_COMPILE, reinterpret_cast<intptr_t>(m_effect), 0,
                       nullptr);
        app->Broadcast(LU_MSG_COMPILE_BEGIN, 0, 0, nullptr);
    }
    // The lists are emptied only when every pass of the shown effect is about to be compiled,
    // because CompileEffect collects them again pass by pass. For a single shader or another
    // effect they must stay.
    if (!node || node == m_effect) {
        m_effectVariables.clear();
        m_passVariables.clear();
    }
    // No node means everything: the default effect first, then each effect of each group that is
    // written for D3D. Effects of another API are passed over.
    if (!node) {
        if (LuEffect *defaultEffect = DefaultEffect())
            CompileEffect(defaultEffect);
        if (LuEffectWorkspace *workspace = Workspace())
            for (auto g = workspace->BeginEffectGroups(); g != workspace->EndEffectGroups(); ++g)
                for (auto e = (*g)->BeginEffects(); e != (*g)->EndEffects(); ++e)
                    if ((*e)->GetAPI() == u"D3D")
                        CompileEffect(*e);
        Repaint();
        return;
    }
    // What is left is either a D3D shader, which goes on below, or something else. Of the rest
    // only a D3D effect is compiled, and the view then takes the focus so its keys work at once.
    if (!node->IsKindOf(u"LuShader") || node->GetAPI() != u"D3D") {
        if (node->IsKindOf(u"LuEffect") && node->GetAPI() == u"D3D") {
            CompileEffect(static_cast<LuEffect *>(node));
            Repaint();
            m_window->GetView()->SetViewFocus();
        }
        UpdateVertexProcessing();
        return;
    }
    LuShader *shader = static_cast<LuShader *>(node);
    if (shader->IsPixelShader())
        UpdatePixelShaderResource(shader, true);
    else
        UpdateVertexShaderResource(shader, true);
    // A shader of an effect that isn't shown is compiled too, but adds nothing to the predefined
    // variables of the shown one.
    if (m_effect && m_effect->IsParentOf(shader))
        if (LuPass *pass = ParentPass(shader))
            CollectPredefinedVariables(pass);
    ValidateEffect();
    Repaint();
}

// Goes through the passes in order and compiles the pixel and the vertex shader of each. A failure
// is logged and keeps the former handle, and the loop carries on, so one broken shader doesn't
// hold up the others.
void LuPreviewDx9Manager::CompileEffect(LuEffect *effect)
{
    if (!effect)
        return;
    LuUtilWaitCursor wait;
    LuUtilMessageBlock block;
    for (LuPass *pass : LuViewerPasses(effect)) {
        LuShader *pixel = pass->GetActivePixelShader();
        // The active shader of a pass need not be its own. If pass 2 runs with the shader of pass
        // 1, it is compiled when the loop is at pass 1 and skipped at pass 2. In pass 0 it is
        // compiled in any case, since no earlier pass could have done it.
        if (pixel && (pixel == pass->GetPixelShader() || pass->GetPassIndex() == 0)) {
            LuPreviewDx9PixelShader *resource = CreatePixelShaderResource(pixel, false);
            if (!resource) {
                LU_PREVIEW_LOG(u"FAILED to create new pixel shader resource for pixel shader "
                               u"(%s)\n",
                               Name(pixel).c_str());
            } else {
                CreatePixelShaderOnDevice(resource);
                // The pointer is turned into the common base before it becomes an integer.
                // OnNodeChanged reads it back as that base, and a cast through an integer can't
                // adjust the address by itself.
                pixel->SetHandle(reinterpret_cast<intptr_t>(
                    static_cast<LuPreviewDx9ShaderResource *>(resource)));
            }
        }
        LuShader *vertex = pass->GetActiveVertexShader();
        if (vertex && (vertex == pass->GetVertexShader() || pass->GetPassIndex() == 0)) {
            LuPreviewDx9VertexShader *resource = CreateVertexShaderResource(vertex, false);
            if (!resource) {
                LU_PREVIEW_LOG(u"FAILED to create or update vertex shader resource for vertex "
                               u"shader (%s)\n",
                               Name(vertex).c_str());
            } else {
                CreateVertexShaderOnDevice(resource);
                vertex->SetHandle(reinterpret_cast<intptr_t>(
                    static_cast<LuPreviewDx9ShaderResource *>(resource)));
            }
        }
        if (effect == m_effect)
            CollectPredefinedVariables(pass);
        // Sent once for every pass, with the pass as its argument, while the begin message is sent
        // once for the whole request.
        if (ILuApplication *app = getLuApp())
            app->Broadcast(LU_MSG_COMPILE_END, reinterpret_cast<intptr_t>(pass), 0, nullptr);
    }
    ValidateEffect();
}

// --- keys ---

void LuPreviewDx9Manager::OnKeyDown(int key)
{
    if (!Device())
        return;
    // The manager hands itself over, and the dispatcher calls back into its commands.
    LuPreviewDispatchKey(*this, key);
}

void LuPreviewDx9Manager::RequestFrame()
{
    // Only a flag is set, so nothing is drawn during the call.
    m_frameRequested = true;
}

void LuPreviewDx9Manager::ShowHelp()
{
    for (const std::u16string &line : LuPreviewHelpLines())
        LuPreviewOutputText(line);
}

void LuPreviewDx9Manager::RequestSnapshot()
{
    m_snapshotRequested = true;
}

void LuPreviewDx9Manager::TogglePassArray()
{
    // A second press returns to the plain passes. Coming from the thumbnails, the first press goes
    // directly to the pass array, whose layout is computed on entry.
    if (m_viewMode == LU_PREVIEW_VIEW_PASS_ARRAY) {
        m_viewMode = LU_PREVIEW_VIEW_PASSES;
        return;
    }
    m_viewMode = LU_PREVIEW_VIEW_PASS_ARRAY;
    ComputePassArrayLayout();
}

void LuPreviewDx9Manager::ToggleThumbnails()
{
    // Works like TogglePassArray, with the thumbnail layout computed on entry. While this mode is
    // on, changes to renderable textures and render targets compute it again.
    if (m_viewMode == LU_PREVIEW_VIEW_THUMBNAILS) {
        m_viewMode = LU_PREVIEW_VIEW_PASSES;
        return;
    }
    m_viewMode = LU_PREVIEW_VIEW_THUMBNAILS;
    ComputeThumbnailLayout();
}

void LuPreviewDx9Manager::ToggleStatistics()
{
    m_showStatistics = !m_showStatistics;
}

void LuPreviewDx9Manager::RebuildAll()
{
    // The effect is kept aside across the cleanup and put back before its resources are made anew.
    // With no effect shown, only the cleanup takes place.
    LuEffect *effect = m_effect;
    CleanupAllResources(2);
    m_effect = effect;
    if (effect)
        UpdateAllResources(effect);
}
