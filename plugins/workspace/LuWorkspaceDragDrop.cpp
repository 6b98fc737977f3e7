/*
 * Turns a drop of nodes on the workspace tree into a link or a move. A drop first asks whether the
 * whole selection may be linked to, or placed at, the target; then each node in turn is tried as a
 * link, and is moved when no link comes about. A link adds a constant or sampler to a shader, or
 * makes a reference carry the dropped node's name. Shader changes record the old state before
 * touching the shader and announce the result afterwards. The selection before and after the drop
 * is recorded around these edits.
 */
#include "LuWorkspaceDragDrop.h"

#include "CLuWorkspaceSelectionUndoOp.h"
#include "ILuApplication.h"
#include "ILuPlugIn.h"
#include "LuBranchUndoOp.h"
#include "LuCamera.h"
#include "LuCameraReference.h"
#include "LuGLPass.h"
#include "LuGLShader.h"
#include "LuHLSLShader.h"
#include "LuLightObject.h"
#include "LuLightReference.h"
#include "LuMaterialObject.h"
#include "LuMaterialReference.h"
#include "LuMessageType.h"
#include "LuModelData.h"
#include "LuModelReference.h"
#include "LuPass.h"
#include "LuRenderTarget.h"
#include "LuSampler.h"
#include "LuShaderConstant.h"
#include "LuSnapshotUndoOp.h"
#include "LuStreamMap.h"
#include "LuStreamMapReference.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuWorkspaceNodeEdits.h"
#include "LuWorkspaceShaderParser.h"
#include "LuWorkspaceTreeModel.h"
#include "TreeEditScope.h"

#include <algorithm>

namespace {

ILuApplication *App()
{
    return getLuApp();
}

// A null name buffer becomes an empty string, so callers can compare the result or pass it on
// without testing for null.
const LuWChar *NameOf(LuNode *node)
{
    const LuWChar *name = node->GetName().GetBuffer();
    return name ? name : u"";
}

// Tells every window about the node, giving the focus back to the tree when a window took it.
void Announce(LuWorkspaceTreeModel *tree, int message, LuNode *node)
{
    // Without an application there is nobody to tell, and the modified flag is not set either.
    ILuApplication *app = App();
    if (!app)
        return;
    app->SetModified(true);
    // The focus is read before the broadcast because a window handling the message may take it. A
    // true value also implies that tree is not null, which the test after the broadcast relies on.
    bool focused = tree && tree->ViewHasFocus();
    app->Broadcast(message, reinterpret_cast<intptr_t>(node), 0, nullptr);
    if (focused && !tree->ViewHasFocus())
        tree->FocusView();
}

// Adds a closed update record of node (its branch as it is now) to the undo history.
void RecordUpdate(LuNode *node)
{
    // The record captures the node as it stands, so callers must call this before they change it;
    // afterwards the record would hold the new state and undo would have nothing to go back to.
    // EndUndoOp is paired only with an AddUndoOp that returned true.
    ILuApplication *app = App();
    if (app && node && app->AddUndoOp(new LuUpdateNodeUndoOp(node)))
        app->EndUndoOp();
}

// Asks the editor plug-ins to commit their changes. The link steps call it before they parse the
// shader's code or add a declaration to it, so that they work on the current text.
void CommitEditors()
{
    if (ILuApplication *app = App())
        app->BroadcastToType(LU_PLUGIN_TYPE_EDITOR, LU_MSG_COMMIT_CHANGES, 0, 0, nullptr);
}

// Whether the shader's code already declares name at top level (HLSL and GLSL only).
bool CodeDeclares(LuShader *shader, const LuWChar *name)
{
    int language = LuWorkspaceShaderParser::LU_SHADER_LANGUAGE_NONE;
    // For any other language the result is false without the code being looked at, so that false
    // does not mean the name is undeclared. Both callers check for HLSL or GLSL first.
    if (shader->IsKindOf(u"LuHLSLShader"))
        language = LuWorkspaceShaderParser::LU_SHADER_LANGUAGE_HLSL;
    else if (shader->IsKindOf(u"LuGLShader"))
        language = LuWorkspaceShaderParser::LU_SHADER_LANGUAGE_GLSL;
    else
        return false;
    LuWorkspaceShaderParser parser;
    parser.SetShaderLanguage(language);
    return parser.IsTopLevelDeclaration(shader, name);
}

// The node whose update record covers what a binding changes in the shader: a GLSL shader keeps
// its constants and samplers in its pass, so the pass's branch holds both them and the code.
LuNode *RecordOwner(LuShader *shader)
{
    if (shader->IsKindOf(u"LuGLShader") && shader->GetParent() &&
        shader->GetParent()->IsKindOf(u"LuGLPass"))
        return shader->GetParent();
    // Other shaders hold their own constants and samplers, and a GLSL shader outside a LuGLPass
    // has no pass to record.
    return shader;
}

// Case 1: a variable becomes a constant of the shader. Nothing more when the shader has one of
// that name already; the declaration is written only when the code has none.
void LinkVariableToShader(LuWorkspaceTreeModel *tree, LuNode *variable, LuShader *shader)
{
    const LuWChar *name = NameOf(variable);
    // High-level shaders keep -1 here; a register is worked out only in the branch for the other
    // shaders.
    int registerIndex = -1;
    bool declare = false;
    if (shader->IsHighLevel()) {
        CommitEditors();
        bool hlsl = shader->IsKindOf(u"LuHLSLShader");
        bool glsl = shader->IsKindOf(u"LuGLShader");
        if (hlsl || glsl) {
            if (CodeDeclares(shader, name)) {
                // A GLSL constant is looked up in the pass, not in the shader. With no LuGLPass as
                // parent, the variable is left unbound.
                if (glsl) {
                    LuNode *parent = shader->GetParent();
                    if (!parent || !parent->IsKindOf(u"LuGLPass") ||
                        static_cast<LuGLPass *>(parent)->GetConstant(name))
                        return;
                } else if (shader->GetConstant(name)) {
                    return;
                }
            } else {
                // Only HLSL and GLSL shaders get here, which is what makes the later cast to
                // LuHLShader valid.
                declare = true;
            }
        } else if (shader->GetConstant(name)) {
            return;
        }
    } else {
        if (shader->GetConstant(name))
            return;
        // The first register after every register the existing constants occupy.
        registerIndex = 0;
        // With constants at register 0 taking 4 elements and at register 6 taking 1, the index
        // goes 0, 4, 7, and the new constant gets 7. The gap at 4 and 5 is not filled, and a
        // shader with no constants starts at 0.
        for (auto it = shader->BeginConstants(); it != shader->EndConstants(); ++it)
            registerIndex =
                std::max(registerIndex, (*it)->GetRegister() + (*it)->GetElementCount());
    }
    LuShaderConstant *constant = new LuShaderConstant(variable, registerIndex);
    // Must come before AddConstant, so that the record holds the shader, or its pass, without the
    // new constant and declaration.
    RecordUpdate(RecordOwner(shader));
    // A refused constant still belongs to this function, so it is deleted here, and neither
    // declaration nor message follows.
    if (!shader->AddConstant(constant)) {
        delete constant;
        return;
    }
    if (declare)
        static_cast<LuHLShader *>(shader)->AddParameterDeclaration(constant->GetParameterNode(),
                                                                   constant->GetRegister());
    // The messages go out once the constant and its declaration are both in place, so listeners
    // see the finished shader.
    Announce(tree, LU_MSG_NODE_ADDED, constant);
    Announce(tree, LU_MSG_NODE_UPDATED, shader);
}

// Case 2: a texture object that refers to a texture becomes a sampler of the shader. The
// sampler and the declaration are recorded as the constant of case 1 is, so that undo takes
// both back.
bool LinkTextureObjectToShader(LuWorkspaceTreeModel *tree, LuTextureObject *object,
                               LuHLShader *shader)
{
    // A texture object whose reference is missing or resolves to nothing cannot become a sampler.
    // False leaves the drop unlinked, and DropNodesOnTarget then goes on to move the node.
    LuTextureReference *reference = object->GetTextureReference();
    if (!reference || !reference->GetReference())
        return false;
    CommitEditors();
    const LuWChar *name = NameOf(object);
    bool declare = true;
    if (shader->IsKindOf(u"LuHLSLShader") || shader->IsKindOf(u"LuGLShader")) {
        if (CodeDeclares(shader, name)) {
            declare = false;
            // A sampler that is already there counts as linked, so the texture object is not moved
            // instead.
            if (shader->GetSampler(name))
                return true;
        }
    } else {
        // In other high-level languages the code is neither searched nor extended; only the
        // sampler is added.
        declare = false;
        if (shader->GetSampler(name))
            return true;
    }
    LuSampler *sampler = new LuSampler(name, -1);
    RecordUpdate(RecordOwner(shader));
    if (!shader->AddSampler(sampler)) {
        delete sampler;
        return false;
    }
    // The register is read from the sampler after it has been added, not taken from the -1 it was
    // built with.
    if (declare)
        shader->AddParameterDeclaration(object, sampler->GetRegister());
    Announce(tree, LU_MSG_NODE_ADDED, sampler);
    Announce(tree, LU_MSG_NODE_UPDATED, shader);
    return true;
}

// Binds an owner's reference by name: the existing reference is renamed, or the new one added.
bool RenameOrAdd(LuWorkspaceTreeModel *tree, LuNode *owner, LuNode *existing, LuNode *source,
                 LuNode *(*make)(LuNode *source))
{
    // Renaming the existing reference keeps the owner from gaining a second one. make runs only
    // when there is none, so no node is built in vain; being a plain function pointer, it gets the
    // source as an argument instead of a capture.
    if (existing)
        return LuWorkspaceNodeEdits(tree).RenameNode(existing, NameOf(source));
    return tree->AddChildWithUndo(owner, make(source));
}

bool Rename(LuWorkspaceTreeModel *tree, LuNode *reference, LuNode *source)
{
    return LuWorkspaceNodeEdits(tree).RenameNode(reference, NameOf(source));
}

} // namespace

// Returns whether the drop was dealt with as a link; on false the caller moves the node. The cases
// are separate tests run in order, not alternatives, so a node of several kinds can pass through
// more than one, and the later one sets the result.
bool LinkDroppedNode(LuWorkspaceTreeModel *tree, LuNode *node, LuNode *target)
{
    if (!tree || !LuWorkspaceTreeModel::CanLinkNodes(node, target))
        return false;
    LuWorkspaceTreeModel::UpdateGuard guard(tree);
    bool linked = false;

    // 1: variables become shader constants.
    static const char16_t *const variables[] = {
        u"LuBooleanVariable", u"LuIntegerVariable", u"LuFloatVariable", u"LuVectorVariable",
        u"LuMatrixVariable",  u"LuDynamicVariable", u"LuColorVariable"};
    bool isVariable = std::any_of(std::begin(variables), std::end(variables),
                                  [node](const char16_t *type) { return node->IsKindOf(type); });
    if (isVariable && target->IsKindOf(u"LuShader")) {
        LinkVariableToShader(tree, node, static_cast<LuShader *>(target));
        // Set even when the shader already had the constant and nothing was added, so that the
        // variable is not moved as well.
        linked = true;
    }
    // 2: texture objects become samplers of high-level shaders.
    if (node->IsKindOf(u"LuTextureObject") && target->IsKindOf(u"LuHLShader"))
        linked = LinkTextureObjectToShader(tree, static_cast<LuTextureObject *>(node),
                                           static_cast<LuHLShader *>(target));
    // 3 and 9: textures (a renderable texture is one as well) are referenced by texture objects.
    bool texture = node->IsKindOf(u"LuTextureVariable");
    bool renderable = node->IsKindOf(u"LuRenderableTexture");
    auto textureOnObject = [&]() {
        if (target->IsKindOf(u"LuTextureObject")) {
            LuTextureObject *object = static_cast<LuTextureObject *>(target);
            return RenameOrAdd(
                tree, object, object->GetTextureReference(), node,
                [](LuNode *source) -> LuNode * { return new LuTextureReference(NameOf(source)); });
        }
        // Both callers admit only a texture object or a texture reference, so here the target is
        // the reference itself.
        return Rename(tree, target, node);
    };
    if (texture &&
        (target->IsKindOf(u"LuTextureObject") || target->IsKindOf(u"LuTextureReference")))
        linked = textureOnObject();
    // 4: models are referenced by passes.
    if (node->IsKindOf(u"LuModelData")) {
        if (target->IsKindOf(u"LuPass")) {
            LuPass *pass = static_cast<LuPass *>(target);
            linked = RenameOrAdd(
                tree, pass, pass->GetModelReference(), node,
                [](LuNode *source) -> LuNode * { return new LuModelReference(NameOf(source)); });
        } else if (target->IsKindOf(u"LuModelReference")) {
            linked = Rename(tree, target, node);
        }
    }
    // 5: stream maps.
    if (node->IsKindOf(u"LuStreamMap")) {
        if (target->IsKindOf(u"LuPass")) {
            LuPass *pass = static_cast<LuPass *>(target);
            linked = RenameOrAdd(
                tree, pass, pass->GetStreamMapReference(), node, [](LuNode *source) -> LuNode * {
                    // This reference is built from the stream map itself, where the other cases
                    // pass only a name.
                    return new LuStreamMapReference(static_cast<LuStreamMap *>(source));
                });
        } else if (target->IsKindOf(u"LuStreamMapReference")) {
            linked = Rename(tree, target, node);
        }
    }
    // 6: cameras.
    if (node->IsKindOf(u"LuCamera")) {
        if (target->IsKindOf(u"LuPass")) {
            LuPass *pass = static_cast<LuPass *>(target);
            linked = RenameOrAdd(
                tree, pass, pass->GetCameraReference(), node,
                [](LuNode *source) -> LuNode * { return new LuCameraReference(NameOf(source)); });
        } else if (target->IsKindOf(u"LuCameraReference")) {
            linked = Rename(tree, target, node);
        }
    }
    // 7: lights.
    if (node->IsKindOf(u"LuLightVariable")) {
        if (target->IsKindOf(u"LuLightObject")) {
            LuLightObject *object = static_cast<LuLightObject *>(target);
            linked = RenameOrAdd(
                tree, object, object->LightReference(), node,
                [](LuNode *source) -> LuNode * { return new LuLightReference(NameOf(source)); });
        } else if (target->IsKindOf(u"LuLightReference")) {
            linked = Rename(tree, target, node);
        }
    }
    // 8: materials.
    if (node->IsKindOf(u"LuMaterialVariable")) {
        if (target->IsKindOf(u"LuMaterialObject")) {
            LuMaterialObject *object = static_cast<LuMaterialObject *>(target);
            linked = RenameOrAdd(
                tree, object, object->MaterialReference(), node,
                [](LuNode *source) -> LuNode * { return new LuMaterialReference(NameOf(source)); });
        } else if (target->IsKindOf(u"LuMaterialReference")) {
            linked = Rename(tree, target, node);
        }
    }
    // 9: renderable textures; once bound by case 3, the rename finds nothing more to do.
    if (renderable) {
        if (target->IsKindOf(u"LuTextureObject") || target->IsKindOf(u"LuTextureReference")) {
            // The reference is fetched again because case 3 may just have created it.
            LuNode *reference = target->IsKindOf(u"LuTextureObject")
                                    ? static_cast<LuTextureObject *>(target)->GetTextureReference()
                                    : target;
            const LuWChar *bound = reference ? reference->GetName().GetBuffer() : nullptr;
            // The LuString makes this a comparison of text, not of two pointers. If case 3 has
            // bound the object to "RT1" and the node is "RT1", the names match and textureOnObject
            // is not run a second time; with no reference or another name it is tried again.
            linked = (bound && LuString<LuWChar>(bound) == NameOf(node)) || textureOnObject();
        } else if (target->IsKindOf(u"LuRenderTarget")) {
            linked = Rename(tree, target, node);
        }
    }
    return linked;
}

// An empty drag or a missing target is accepted without a check. Linking is asked before placing,
// so a selection that can be linked is accepted whatever the placement rules say; reason is passed
// on only to the placement check.
bool CanAcceptNodeDrop(LuWorkspaceTreeModel *tree, const std::vector<LuNode *> &dragged,
                       LuNode *target, LuString<LuWChar> *reason)
{
    if (dragged.empty() || !target)
        return true;
    if (LuWorkspaceTreeModel::CanLinkSelection(dragged, target))
        return true;
    return LuWorkspaceNodeEdits(tree).CanDropNodeList(&dragged, target, reason, false);
}

void DropNodesOnTarget(LuWorkspaceTreeModel *tree, const std::vector<LuNode *> &dragged,
                       LuNode *target)
{
    if (!tree || dragged.empty())
        return;
    LuWorkspaceNodeEdits edits(tree);
    LuString<LuWChar> reason;
    bool link = target && LuWorkspaceTreeModel::CanLinkSelection(dragged, target);
    // The whole selection is checked before any undo record is opened, so a refused drop changes
    // nothing and leaves no record.
    if (!link && !edits.CanDropNodeList(&dragged, target, &reason, false))
        return;
    ILuApplication *app = App();
    // This record stays open until the end of the function, so the records added by the edits in
    // between fall inside it. outer remembers whether it was opened and therefore has to be
    // closed.
    bool outer = app && app->AddUndoOp(new CLuWorkspaceSelectionUndoOp(tree, &dragged, true));
    std::vector<LuNode *> placed;
    LuNode *current = target;
    {
        TreeEditScope scope(tree);
        for (LuNode *node : dragged) {
            bool beside = false;
            // Cleared for each node, so that an error message does not repeat the reason given for
            // an earlier one.
            reason = LuString<LuWChar>();
            // Each node is checked again because current may have changed since the check of the
            // whole selection.
            if (edits.CanDropNodes(node, current, &reason, &beside, false) ||
                LuWorkspaceTreeModel::CanLinkNodes(node, current)) {
                if (!LinkDroppedNode(tree, node, current)) {
                    edits.MoveNodeByDrag(node, current);
                    // The next node is dropped on the one just moved: with A, B and C dropped on
                    // T, A goes to T, B to A and C to B. After a link, current stays as it was.
                    current = node;
                }
                // After a link current is the target, after a move it is the moved node. Two
                // variables linked to one shader therefore list that shader once.
                if (std::find(placed.begin(), placed.end(), current) == placed.end())
                    placed.push_back(current);
            } else if (app) {
                app->OutputText(u"Workspace Editor Drag and Drop Error:\n\t%s\n",
                                reason.GetBuffer() ? reason.GetBuffer() : u"");
            }
        }
    }
    if (!placed.empty()) {
        // The list is captured by value because the callback may run after this function has
        // returned. The old selection is cleared first, then the first placed item is selected,
        // and last the selected state is set on the whole list.
        tree->RunWhenSettled([tree, placed] {
            tree->SetItemStateRecursive(nullptr, nullptr, 0, LU_TREE_SELECTED);
            if (LuWorkspaceTreeItem *first = tree->FindTreeItem(placed.front()))
                tree->SelectTreeItem(first, true);
            tree->SetNodeListItemState(placed, LU_TREE_SELECTED, LU_TREE_SELECTED, false);
        });
    }
    // Added after the edits, when placed is complete, and closed before the outer record, so the
    // two are ended in reverse order of opening.
    if (app && app->AddUndoOp(new CLuWorkspaceSelectionUndoOp(tree, &placed, false)))
        app->EndUndoOp();
    if (outer)
        app->EndUndoOp();
}
