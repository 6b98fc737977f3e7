/*
 * Edits the node tree of an effect workspace and keeps the undo records, the broadcasts and the
 * active effect in step with it. Records nest: Open or OpenGroup yields a flag that the matching
 * Close needs, and what is added in between becomes a child. A move is built from the other edits:
 * CanDropNodes decides, DeleteNode detaches, InsertPastedNode renumbers and adds, and PutBack
 * restores the old place if the insertion is refused. The reorder works likewise through
 * PlaceAfterSibling. The object keeps just the tree pointer; the host and workspace are fetched
 * from the application when needed.
 */
#include "LuWorkspaceNodeEdits.h"

#include "CLuWorkspaceSelectionUndoOp.h"
#include "ILuApplication.h"
#include "LuBranchUndoOp.h"
#include "LuChangeActiveEffectUndoOp.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuPass.h"
#include "LuRenameNodeUndoOp.h"
#include "LuSampler.h"
#include "LuShader.h"
#include "LuShaderConstant.h"
#include "LuSnapshotUndoOp.h"
#include "LuTextureObject.h"
#include "LuUiServices.h"
#include "LuUtilWaitCursor.h"
#include "LuWorkspaceClipboard.h"
#include "LuWorkspaceTreeModel.h"
#include "TreeEditScope.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

ILuApplication *App()
{
    return getLuApp();
}

// Null both without a host and when the host has no workspace, so callers test the result before
// they touch the active effect.
LuEffectWorkspace *Workspace()
{
    ILuApplication *app = App();
    return app ? app->GetWorkspace() : nullptr;
}

void Modified()
{
    if (ILuApplication *app = App())
        app->SetModified(true);
}

// Opens a record as the innermost one; false when the host did not take it (then it must not
// be closed).
bool Open(LuUndoOp *op)
{
    // Without a host nobody would take the record, so it is freed here. Callers may therefore pass
    // a new record straight in and keep just the returned flag.
    ILuApplication *app = App();
    if (!app) {
        delete op;
        return false;
    }
    return app->AddUndoOp(op);
}

// Takes the result of Open or OpenGroup. Ending a record that was not opened would close an outer
// one instead and break the nesting.
void Close(bool opened)
{
    if (opened)
        if (ILuApplication *app = App())
            app->EndUndoOp();
}

// A finished record: a child of the open one.
void AddAndClose(LuUndoOp *op)
{
    Close(Open(op));
}

bool OpenGroup(const LuWChar *name)
{
    ILuApplication *app = App();
    return app && app->BeginUndoGroup(name);
}

// The list holds pointers that belong to the caller once the host has filled it. The IDs are
// deleted first and the list emptied afterwards, so that no freed pointer stays in it.
void ClearIDs(LuLinkedList<LuNodeID *> *ids)
{
    for (LuLinkedList<LuNodeID *>::iterator it = ids->Begin(); it != ids->End(); ++it)
        delete *it;
    ids->RemoveAll();
}

// A string without a buffer becomes the empty string. The result goes into std::u16string
// constructors and format arguments, where a null pointer would be undefined behaviour.
const LuWChar *Text(const LuString<LuWChar> &text)
{
    return text.GetBuffer() ? text.GetBuffer() : u"";
}

// "%s:%s ..." reasons carry the source's type and name.
void SetReason(LuString<LuWChar> *reason, const LuWChar *format, LuNode *source)
{
    reason->Format(format, Text(source->GetType()), Text(source->GetName()));
}

bool HasAPIConflict(LuNode *a, LuNode *b)
{
    // An empty API on either side fits anything; two non-empty names conflict when they differ.
    std::u16string apiA = Text(a->GetAPI());
    std::u16string apiB = Text(b->GetAPI());
    return !apiA.empty() && !apiB.empty() && apiA != apiB;
}

// The owner's rule maximum for the source (-1 unlimited, 0 not allowed or an API conflict) and
// how many children of the source's type it already holds.
void OwnerCounts(LuNode *owner, LuNode *source, int *maximum, int *count)
{
    *maximum = 0;
    // The zero set above means "not allowed" if the rule check writes no maximum.
    owner->IsValidOwner(Text(source->GetTypeChain()), Text(source->GetAPI()), maximum);
    *count = owner->GetChildListByType(Text(source->GetType())).GetCount();
}

bool PlacementAllowed(int maximum, int count, LuNode *source, LuNode *owner)
{
    // A full owner still accepts a node it already holds, since that node is part of the count.
    // With a maximum of 2 and a count of 2, a child of the owner passes and a node from elsewhere
    // is refused; with a count of 3 both are refused.
    return maximum == -1 ||
           (maximum > 0 && (count < maximum || (count == maximum && source->GetParent() == owner)));
}

// The reason of a refusal by the owner's child rules.
void SetOwnerReason(LuString<LuWChar> *reason, LuNode *source, LuNode *owner, int maximum)
{
    // A maximum of 1 or more means the type is accepted in principle, so a refusal can come just
    // from the count. With 0 the two API names decide between the other texts.
    if (maximum >= 1)
        SetReason(reason, u"%s:%s exceeds number of allowed children of this type", source);
    else if (HasAPIConflict(source, owner))
        SetReason(reason, u"%s:%s has a conflicting API", source);
    else
        SetReason(reason, u"%s:%s is not allowed as a child", source);
}

// A pass holds one vertex and one pixel shader.
bool HasShaderConflict(LuNode *source, LuNode *owner)
{
    if (!source->IsKindOf(u"LuShader") || !owner || !owner->IsKindOf(u"LuPass"))
        return false;
    // The casts rely on the kind tests above. Vertex and pixel shaders are looked up separately,
    // so a pass with a vertex shader still has room for a pixel shader.
    LuPass *pass = static_cast<LuPass *>(owner);
    return static_cast<LuShader *>(source)->IsPixelShader() ? pass->GetPixelShader() != nullptr
                                                            : pass->GetVertexShader() != nullptr;
}

// The checks that refuse a drag before any rule is asked; false with the reason set.
bool BasicDropChecks(LuNode *source, LuNode *target, LuString<LuWChar> *reason)
{
    // The null tests come first because the later ones call methods on both nodes. The ancestor
    // test keeps a node from being moved into its own subtree, which would cut that subtree off in
    // a loop. When nothing is refused, reason is left as it was.
    if (!target)
        *reason = u"Invalid Drop Node";
    else if (!source)
        *reason = u"Invalid Drag Node";
    else if (source == target)
        *reason = u"Drag Node is the same as the Drop Node";
    else if (source->IsParentOf(target))
        *reason = u"Drag Node is an ancestor of the Drop Node";
    else if (source->IsKindOf(u"LuEffectWorkspace"))
        *reason = u"Cannot drag the Effect Workspace Node";
    else
        return true;
    return false;
}

int TypeOrder(LuNode *node)
{
    // Without a host each type gets order 0, so a node and its target count as equals.
    ILuApplication *app = App();
    return app ? app->GetNodeTypeOrder(Text(node->GetType())) : 0;
}

// Numbering for the containers of the target (the target itself or its nearest ancestor).
void NumberForContainers(LuNode *node, LuNode *target)
{
    // The new index is the present count, which puts the node last: with passes 0, 1 and 2 the new
    // one gets 3. This holds because the node has not been added yet and so is not counted.
    if (node->IsKindOf(u"LuPass"))
        if (LuNode *effect = target->GetNodeParent(u"LuEffect"))
            static_cast<LuPass *>(node)->SetPassIndex(
                static_cast<LuEffect *>(effect)->GetNumPasses());
    LuNode *owner = target->GetNodeParent(u"LuPass");
    if (!owner)
        return;
    LuPass *pass = static_cast<LuPass *>(owner);
    // Vertex textures are counted apart from the other textures, so each group has its own run of
    // stage indices.
    if (node->IsKindOf(u"LuTextureObject")) {
        LuTextureObject *object = static_cast<LuTextureObject *>(node);
        object->SetStageIndex(object->IsVertexTexture() ? pass->GetNumVertexTextureObjects()
                                                        : pass->GetNumTextureObjects());
    } else if (node->IsKindOf(u"LuLightObject")) {
        node->SetSlotIndex(pass->GetNumLightObjects());
    } else if (node->IsKindOf(u"LuMaterialObject")) {
        node->SetSlotIndex(pass->GetNumMaterialObjects());
    } else if (node->IsKindOf(u"LuRenderTarget")) {
        node->SetSlotIndex(pass->GetNumRenderTargets());
    }
}

// How many objects of the node's own kind the pass of the target holds.
int PassCountOfKind(LuNode *node, LuNode *target)
{
    // Gives 0 without a pass above the target, and also for a node of a kind that is not numbered.
    LuNode *owner = target->GetNodeParent(u"LuPass");
    if (!owner)
        return 0;
    LuPass *pass = static_cast<LuPass *>(owner);
    if (node->IsKindOf(u"LuTextureObject"))
        return static_cast<LuTextureObject *>(node)->IsVertexTexture()
                   ? pass->GetNumVertexTextureObjects()
                   : pass->GetNumTextureObjects();
    if (node->IsKindOf(u"LuLightObject"))
        return pass->GetNumLightObjects();
    if (node->IsKindOf(u"LuMaterialObject"))
        return pass->GetNumMaterialObjects();
    if (node->IsKindOf(u"LuRenderTarget"))
        return pass->GetNumRenderTargets();
    return 0;
}

// Numbering of a node placed beside the target; e and d are the type orders of the node and
// the target.
void NumberBeside(LuNode *node, LuNode *target, int e, int d)
{
    // The index follows the place that InsertPastedNode chooses. Beside a pass with index 1 the
    // node gets 2; if the target's type sorts before passes, the node goes to the front and gets
    // 0; if it sorts after them, the node gets the count. With equal orders but another kind of
    // target, the index given by NumberForContainers stays.
    if (node->IsKindOf(u"LuPass")) {
        LuPass *pass = static_cast<LuPass *>(node);
        if (target->IsKindOf(u"LuPass"))
            pass->SetPassIndex(static_cast<LuPass *>(target)->GetPassIndex() + 1);
        else if (d < e)
            pass->SetPassIndex(0);
        else if (e < d)
            if (LuNode *effect = target->GetNodeParent(u"LuEffect"))
                pass->SetPassIndex(static_cast<LuEffect *>(effect)->GetNumPasses());
        return;
    }
    if (node->IsKindOf(u"LuTextureObject")) {
        LuTextureObject *object = static_cast<LuTextureObject *>(node);
        if (target->IsKindOf(u"LuTextureObject")) {
            LuTextureObject *other = static_cast<LuTextureObject *>(target);
            // One more than the target's stage makes sense just within one group. Between a vertex
            // texture and another texture, the node goes to the end of its own group instead.
            if (other->IsVertexTexture() == object->IsVertexTexture())
                object->SetStageIndex(other->GetStageIndex() + 1);
            else
                object->SetStageIndex(PassCountOfKind(node, target));
        } else if (d < e) {
            object->SetStageIndex(0);
        } else if (e < d) {
            object->SetStageIndex(PassCountOfKind(node, target));
        }
        return;
    }
    const LuWChar *kinds[] = {u"LuLightObject", u"LuMaterialObject", u"LuRenderTarget"};
    for (const LuWChar *kind : kinds) {
        if (!node->IsKindOf(kind))
            continue;
        int index = 0;
        // GetSlotIndex can fail. The type orders then decide, as they do for a target of another
        // kind.
        if (target->IsKindOf(kind) && target->GetSlotIndex(&index))
            node->SetSlotIndex(index + 1);
        else if (d < e)
            node->SetSlotIndex(0);
        else if (e < d)
            node->SetSlotIndex(PassCountOfKind(node, target));
        return;
    }
}

// Whether two siblings are of one numbered kind, so that a reorder exchanges their indices.
bool SameNumberedKind(LuNode *a, LuNode *b)
{
    // Two textures are decided here alone: one vertex texture and one other texture are not of one
    // kind, since exchanging their stages would mix two separate runs of indices.
    if (a->IsKindOf(u"LuTextureObject") && b->IsKindOf(u"LuTextureObject"))
        return static_cast<LuTextureObject *>(a)->IsVertexTexture() ==
               static_cast<LuTextureObject *>(b)->IsVertexTexture();
    const LuWChar *kinds[] = {u"LuPass", u"LuLightObject", u"LuMaterialObject", u"LuRenderTarget"};
    for (const LuWChar *kind : kinds)
        if (a->IsKindOf(kind) && b->IsKindOf(kind))
            return true;
    return false;
}

} // namespace

// The pointer is kept but not owned. It may be null for the edits that test it; those still change
// nodes and leave out the selection and the focus.
LuWorkspaceNodeEdits::LuWorkspaceNodeEdits(LuWorkspaceTreeModel *treeModel)
    : tree(treeModel)
{}

void LuWorkspaceNodeEdits::Broadcast(int message, LuNode *node, intptr_t param2) const
{
    ILuApplication *app = App();
    if (!app)
        return;
    // A window that takes the focus while the message goes round gives it back to the tree.
    bool focused = tree && (message == LU_MSG_NODE_UPDATED || message == LU_MSG_NODE_ADDED) &&
                   tree->ViewHasFocus();
    // The focus had to be read before this call, because handlers may move it. If the tree did not
    // have it then, it is not given to the tree now.
    app->Broadcast(message, reinterpret_cast<intptr_t>(node), param2, nullptr);
    if (focused && !tree->ViewHasFocus())
        tree->FocusView();
}

// --- the selection ---

LuNode *LuWorkspaceNodeEdits::GetSingleSelectedNode() const
{
    std::vector<LuNode *> nodes = SelectedNodes(false);
    return nodes.size() == 1 ? nodes.front() : nullptr;
}

std::vector<LuNode *> LuWorkspaceNodeEdits::SelectedNodes(bool topOnly) const
{
    // Without a tree the list stays empty, which GetSingleSelectedNode reports as null.
    std::vector<LuNode *> nodes;
    if (tree)
        tree->CollectItemsByState(&nodes, topOnly, nullptr, LU_TREE_SELECTED, LU_TREE_SELECTED);
    return nodes;
}

// --- deleting ---

void LuWorkspaceNodeEdits::TakeOutOfParent(LuNode *node, LuNode **next)
{
    // Does the part of a deletion that needs the node alive, and leaves the node itself to
    // FinishDeletion. The removal is announced and the referring nodes are collected while the
    // node is still in its parent; the referring nodes are told after it has left.
    ILuApplication *app = App();
    Broadcast(LU_MSG_NODE_REMOVING, node);
    LuLinkedList<LuNodeID *> referring;
    if (app)
        app->CollectReferencingNodes(node, &referring);
    LuNode *parent = node->GetParent();
    *next = nullptr;
    // The following sibling must be read before RemoveChild, as the node has no index in its
    // parent afterwards. It is what later tells an undo record where the node stood; it stays null
    // for a node without a parent.
    if (parent) {
        *next = parent->GetChild(parent->GetChildNodeIndex(node) + 1);
        parent->RemoveChild(node);
    }
    Broadcast(LU_MSG_NODE_REMOVED, node);
    if (parent)
        Broadcast(LU_MSG_NODE_UPDATED, parent);
    Modified();
    if (app)
        app->BroadcastNodesChanged(&referring);
    ClearIDs(&referring);
}

void LuWorkspaceNodeEdits::FinishDeletion(LuNode *node, LuNode *next, bool detachOnly)
{
    // The record is made while the node still exists and stays open during the deletion, so
    // records made by that deletion become its children. Without a host the record is dropped, but
    // the node is still detached or deleted.
    bool opened = Open(new LuDeleteNodeUndoOp(node, next));
    if (detachOnly)
        node->SetParent(nullptr);
    else
        delete node;
    Close(opened);
}

void LuWorkspaceNodeEdits::DeleteNode(LuNode *node, bool detachOnly)
{
    LuUtilWaitCursor wait;
    std::unique_ptr<LuWorkspaceTreeModel::UpdateGuard> guard;
    // The guard needs a tree, hence the pointer: it stays empty without one, and otherwise lasts
    // until the method returns.
    if (tree)
        guard = std::make_unique<LuWorkspaceTreeModel::UpdateGuard>(tree);
    Modified();
    if (!node)
        return;
    LuEffectWorkspace *workspace = Workspace();
    // Read before the node is taken out, so that the record below can name the effect that was
    // active at the start, whatever the removal messages lead to.
    LuEffect *oldActive = workspace ? workspace->GetActiveEffect() : nullptr;
    bool group = OpenGroup(u"Node Delete Undo");
    LuNode *next = nullptr;
    TakeOutOfParent(node, &next);
    bool isEffect = node->IsKindOf(u"LuEffect");
    // The node has left its parent by now, but its own subtree is intact, so the active effect can
    // still be found below it. An effect is affected when it is the active one itself; another
    // node, when the active effect lies under it.
    bool affected = oldActive && (isEffect ? node == oldActive : node->IsParentOf(oldActive));
    if (workspace && affected) {
        // The workspace picks the replacement, and the record then reads it back. This has to come
        // before FinishDeletion, which may delete the old active effect together with the node. It
        // also puts the change ahead of the deletion in the group, so an undo that runs backwards
        // has the node back before it makes the effect active.
        workspace->DeleteActiveEffectAndUpdate(node);
        Broadcast(LU_MSG_NODE_UPDATED, workspace);
        Modified();
        AddAndClose(new LuChangeActiveEffectUndoOp(oldActive, workspace->GetActiveEffect()));
    }
    // With detachOnly the node leaves here alive and without a parent, and the caller must add it
    // somewhere or delete it.
    FinishDeletion(node, next, detachOnly);
    Close(group);
}

void LuWorkspaceNodeEdits::DeleteNodes(const std::vector<LuNode *> &list, bool detachOnly)
{
    LuEffectWorkspace *workspace = Workspace();
    if (list.empty() || !list.front() || list.front() == workspace ||
        list.front()->IsKindOf(u"LuEffectWorkspace"))
        return;
    // A node below another node of the list goes with it: it is not deleted a second time.
    std::vector<LuNode *> nodes;
    // Deleting a listed child after its listed ancestor would touch freed memory. A list of an
    // effect, its pass and the effect again shrinks to the one effect: the pass is dropped as
    // lying below, the repeat because it is already in nodes. Null entries are dropped too.
    for (LuNode *node : list) {
        bool below = false;
        for (LuNode *other : list)
            if (other && node && other != node && other->IsParentOf(node))
                below = true;
        if (node && !below && std::find(nodes.begin(), nodes.end(), node) == nodes.end())
            nodes.push_back(node);
    }
    LuEffect *oldActive = workspace ? workspace->GetActiveEffect() : nullptr;
    LuEffect *newActive = nullptr;
    Modified();
    bool change = false;
    if (oldActive)
        for (LuNode *node : nodes)
            if (node && node->IsParentOf(oldActive)) {
                change = true;
                break;
            }
    if (change && workspace) {
        // Tells whether an effect will disappear with one of the listed nodes and so cannot become
        // the active one.
        auto removed = [&nodes](LuNode *effect) {
            for (LuNode *node : nodes)
                if (node && node->IsParentOf(effect))
                    return true;
            return false;
        };
        LuNode *first = nullptr;
        LuLinkedList<LuNode *> effects = workspace->GetDescendantListByType(u"LuEffect");
        // A surviving effect beside the old active one ends the search at once; otherwise the
        // first survivor found is kept. If A lies elsewhere and C beside the old one, A is noted
        // first and C then replaces it. With no survivor the new active effect is null.
        for (LuLinkedList<LuNode *>::iterator it = effects.Begin(); it != effects.End(); ++it) {
            LuNode *effect = *it;
            if (removed(effect))
                continue;
            if (effect->GetParent() == oldActive->GetParent()) {
                first = effect;
                break;
            }
            if (!first)
                first = effect;
        }
        newActive = static_cast<LuEffect *>(first);
    }
    bool group = OpenGroup(u"Node Delete Undo");
    if (change && workspace) {
        // The switch happens while the listed nodes are still in the tree and alive, so the
        // workspace does not keep an effect that is about to be freed, and the record gets a valid
        // old one.
        workspace->SetActiveEffect(newActive);
        Broadcast(LU_MSG_NODE_UPDATED, workspace);
        Modified();
        AddAndClose(new LuChangeActiveEffectUndoOp(oldActive, newActive));
    }
    for (LuNode *node : nodes) {
        if (!node)
            continue;
        // The following sibling is looked up anew for each node, after the earlier removals. When
        // B and C leave A, B, C, D, B is recorded in front of C and C in front of D; undone
        // backwards, C returns before D and then B before C, so each finds its neighbour.
        LuNode *next = nullptr;
        TakeOutOfParent(node, &next);
        FinishDeletion(node, next, detachOnly);
    }
    Close(group);
}

// --- renaming ---

bool LuWorkspaceNodeEdits::RenameNode(LuNode *node, LuString<LuWChar> newName)
{
    ILuApplication *app = App();
    if (!node)
        return false;
    LuNode *parent = node->GetParent();
    if (parent && (node->IsKindOf(u"LuVariable") || node->IsKindOf(u"LuTextureObject"))) {
        // Shaders name their constants and samplers in their code: a rename may need edits.
        std::vector<std::u16string> shaders;
        // Takes a constant or sampler, climbs to its shader and notes the shader's name chain
        // once, so a shader with several uses of the node appears in the text one time.
        auto note = [&shaders](LuNode *bound) {
            LuNode *shader = bound->GetNodeParent(u"LuShader");
            if (!shader)
                return;
            std::u16string chain = Text(shader->GetNameChain());
            if (std::find(shaders.begin(), shaders.end(), chain) == shaders.end())
                shaders.push_back(chain);
        };
        // The search starts at the renamed node's parent, so the warning lists shaders from that
        // subtree.
        LuLinkedList<LuNode *> constants = parent->GetDescendantListByType(u"LuShaderConstant");
        for (LuLinkedList<LuNode *>::iterator it = constants.Begin(); it != constants.End(); ++it)
            if (static_cast<LuShaderConstant *>(*it)->GetParameterNode() == node)
                note(*it);
        LuLinkedList<LuNode *> samplers = parent->GetDescendantListByType(u"LuSampler");
        for (LuLinkedList<LuNode *>::iterator it = samplers.Begin(); it != samplers.End(); ++it)
            if (static_cast<LuSampler *>(*it)->GetTextureObject() == node)
                note(*it);
        // This comes before the name is checked, so the text appears for a refused name as well.
        if (!shaders.empty()) {
            LuString<LuWChar> list;
            for (const std::u16string &shader : shaders)
                list.AppendFormat(u"\t%s\n", shader.c_str());
            LuString<LuWChar> text;
            text.Format(u"Renaming this node from \"%s\" to \"%s\"\nmay require changes in the "
                        u"following shaders that reference it: \n%s",
                        Text(node->GetName()), Text(newName), Text(list));
            if (tree && tree->TakeFirstRenameWarning())
                LuGetUiServices()->MessageBox(Text(text), u"Lumora", LU_MB_ICONINFORMATION);
            if (app)
                app->OutputText(u"Workspace: %s\n", Text(text));
        }
    }
    std::unique_ptr<LuWorkspaceTreeModel::UpdateGuard> guard;
    if (tree)
        guard = std::make_unique<LuWorkspaceTreeModel::UpdateGuard>(tree);
    // Nothing has been opened or changed yet, so this return needs no clean-up.
    if (!node->IsNodeNameValid(parent, Text(newName), nullptr))
        return false;
    // A copy of the old name is needed because its address travels with the rename message below;
    // it must outlive that broadcast, and SetName replaces the name in the node.
    LuString<LuWChar> oldName = node->GetName();
    bool opened = Open(new LuRenameNodeUndoOp(node, Text(newName)));
    // The referring nodes are collected twice, under the old name and under the new one, because a
    // rename can both end and begin references. The host compares the two lists, and both are
    // freed here afterwards.
    LuLinkedList<LuNodeID *> before;
    LuLinkedList<LuNodeID *> after;
    if (app)
        app->CollectReferencingNodes(node, &before);
    node->SetName(Text(newName));
    Broadcast(LU_MSG_NODE_RENAMED, node, reinterpret_cast<intptr_t>(&oldName));
    Broadcast(LU_MSG_NODE_UPDATED, parent ? parent : node);
    Modified();
    if (app) {
        app->CollectReferencingNodes(node, &after);
        app->BroadcastReferenceChanges(&before, &after);
    }
    ClearIDs(&before);
    ClearIDs(&after);
    Close(opened);
    return true;
}

// --- where a node may go ---

bool LuWorkspaceNodeEdits::CanDropNodes(LuNode *source, LuNode *target, LuString<LuWChar> *reason,
                                        bool *beside, bool ignoreNameConflicts)
{
    // Either output may be null. Local variables then take the results, so the code below can
    // write without testing again.
    LuString<LuWChar> ownReason;
    if (!reason)
        reason = &ownReason;
    bool ownBeside = false;
    if (!beside)
        beside = &ownBeside;
    reason->Empty();
    if (!BasicDropChecks(source, target, reason))
        return false;

    // Into the target.
    int maximum = 0;
    int count = 0;
    // The reason is written before the outcome is known, so it can hold text even when the method
    // returns true. Callers should read it just after a refusal.
    OwnerCounts(target, source, &maximum, &count);
    SetOwnerReason(reason, source, target, maximum);
    // Decides whose refusal is reported. A target with a maximum of 1 and one child knows the
    // type, so its "exceeds number" text is kept even if the parent refuses too; with a maximum of
    // 0 the parent's reason replaces it. A maximum of -1 also sets the flag, but such a target is
    // always allowed by count.
    bool firstReason = maximum < 1;
    if (PlacementAllowed(maximum, count, source, target)) {
        // Once the target accepts the type and the count, a name or shader conflict ends the
        // check; the place beside the target is not tried.
        if (!source->IsNodeNameValid(target, nullptr, nullptr) && !ignoreNameConflicts) {
            SetReason(reason, u"%s:%s name conflicts with another node", source);
            return false;
        }
        if (HasShaderConflict(source, target)) {
            SetReason(reason, u"%s:%s shader type conflicts with another node", source);
            return false;
        }
        *beside = false;
        return true;
    }

    // Beside the target, under its parent.
    if (LuNode *parent = target->GetParent()) {
        // The same rules as above, now asked of the parent. A shader conflict is reported in any
        // case, a name conflict just when the target's own reason was not worth keeping.
        int parentMaximum = 0;
        int parentCount = 0;
        OwnerCounts(parent, source, &parentMaximum, &parentCount);
        if (firstReason)
            SetOwnerReason(reason, source, parent, parentMaximum);
        if (PlacementAllowed(parentMaximum, parentCount, source, parent)) {
            if (!source->IsNodeNameValid(parent, nullptr, nullptr) && !ignoreNameConflicts) {
                if (firstReason)
                    SetReason(reason, u"%s:%s name conflicts with another node", source);
                return false;
            }
            if (HasShaderConflict(source, parent)) {
                SetReason(reason, u"%s:%s shader type conflicts with another node", source);
                return false;
            }
            *beside = true;
            return true;
        }
    }

    // Refused: the first checks once more, and a reason in every case.
    BasicDropChecks(source, target, reason);
    if (reason->GetLength() == 0)
        *reason = u"Unknown failure reason, but I'm sure it was really bad";
    return false;
}

bool LuWorkspaceNodeEdits::CanDropNodeList(const std::vector<LuNode *> *nodes, LuNode *target,
                                           LuString<LuWChar> *reason, bool ignoreNameConflicts)
{
    LuString<LuWChar> ownReason;
    if (!reason)
        reason = &ownReason;
    if (!nodes || !target) {
        *reason = u"Invalid Drag and Drop nodes";
        return false;
    }
    // Each node is judged by itself against the tree as it stands, and one may fit into the target
    // while another fits beside it. An empty list passes; a null entry is refused by the first
    // checks.
    for (LuNode *node : *nodes) {
        bool beside = false;
        if (!CanDropNodes(node, target, reason, &beside, ignoreNameConflicts))
            return false;
    }
    // Clears the text that CanDropNodes may leave behind on success.
    reason->Empty();
    return true;
}

// --- inserting ---

void LuWorkspaceNodeEdits::ActivateInsertedEffect(LuNode *node, LuNode *owner)
{
    LuEffectWorkspace *workspace = Workspace();
    // The node may be an effect or hold one as a child; the first such child is taken.
    LuNode *effect = node->IsKindOf(u"LuEffect") ? node : node->GetFirstChildOfType(u"LuEffect");
    if (workspace && !workspace->GetActiveEffect() && effect) {
        // Runs when nothing was active, hence the null old effect in the record. The record is
        // opened before the change and closed after its messages. The workspace is updated here,
        // and the owner just in the other case.
        bool opened =
            Open(new LuChangeActiveEffectUndoOp(nullptr, static_cast<LuEffect *>(effect)));
        workspace->SetActiveEffect(static_cast<LuEffect *>(effect));
        Broadcast(LU_MSG_NODE_UPDATED, workspace);
        Modified();
        Close(opened);
        return;
    }
    Broadcast(LU_MSG_NODE_UPDATED, owner);
    Modified();
}

bool LuWorkspaceNodeEdits::InsertPastedNode(LuNode *target, bool ignoreNameConflicts, LuNode *node)
{
    LuUtilWaitCursor wait;
    std::unique_ptr<LuWorkspaceTreeModel::UpdateGuard> guard;
    if (tree)
        guard = std::make_unique<LuWorkspaceTreeModel::UpdateGuard>(tree);
    if (!target || !node)
        return false;
    // Gives an index at the end of the containers. If the node lands beside the target instead,
    // NumberBeside may replace it. The index stays changed when the insertion fails.
    NumberForContainers(node, target);

    const LuWChar *chain = Text(node->GetTypeChain());
    const LuWChar *api = Text(node->GetAPI());
    if (target->IsValidOwner(chain, api, nullptr) &&
        (ignoreNameConflicts || node->IsNodeNameValid(target, Text(node->GetName()), chain))) {
        // A refusal here is final: the place beside the target is not tried, and the node remains
        // with the caller.
        if (!target->AddChild(node, nullptr))
            return false;
        node->UpdateAll(LU_NODE_UPDATE_GENERAL, node);
        Modified();
        Broadcast(LU_MSG_NODE_ADDED, node);
        Modified();
        AddAndClose(new LuAddNodeUndoOp(node, nullptr));
        ActivateInsertedEffect(node, target);
        return true;
    }

    LuNode *parent = target->GetParent();
    if (!parent || !parent->IsValidOwner(chain, api, nullptr) ||
        (!ignoreNameConflicts && !node->IsNodeNameValid(parent, Text(node->GetName()), chain)))
        return false;
    // The type orders choose the place among the siblings. With node order 3 and target order 1
    // the node goes in front of the first child; with 1 and 3, before stays null and no sibling is
    // named to follow it.
    int e = TypeOrder(node);
    int d = TypeOrder(target);
    LuNode *before = nullptr;
    if (d < e) {
        before = parent->GetChild(0);
    } else if (e == d) {
        // For equal orders the node goes in front of the next sibling of the target's type, which
        // makes it follow the target within that type. Siblings of other types in between are
        // passed over.
        const std::u16string targetType = Text(target->GetType());
        for (int i = parent->GetChildNodeIndex(target) + 1; i < parent->GetNumChildren(); ++i) {
            LuNode *sibling = parent->GetChild(i);
            if (targetType == Text(sibling->GetType())) {
                before = sibling;
                break;
            }
        }
    }
    // Must run before AddChild, because the counts it uses as new indices would otherwise include
    // the node.
    NumberBeside(node, target, e, d);
    if (!parent->AddChild(node, before))
        return false;
    Modified();
    AddAndClose(new LuAddNodeUndoOp(node, before));
    Broadcast(LU_MSG_NODE_ADDED, node);
    Modified();
    ActivateInsertedEffect(node, parent);
    return true;
}

// --- moving ---

bool LuWorkspaceNodeEdits::PutBack(LuNode *node, LuNode *parent, LuNode *next)
{
    // The remembered sibling may have left this parent in the meantime; it can then no longer mark
    // the place, and the node goes back without it.
    if (parent && next && next->GetParent() != parent)
        next = nullptr;
    if (!parent || !parent->AddChild(node, next)) {
        // The old place refuses it too: the deletion already recorded keeps it for undo.
        if (ILuApplication *app = App())
            app->OutputText(u"Workspace: %s could not be put back and was deleted.\n",
                            Text(node->GetNameChain()));
        // After a false result the caller's pointer is dead and must not be used again.
        delete node;
        return false;
    }
    AddAndClose(new LuAddNodeUndoOp(node, next));
    Broadcast(LU_MSG_NODE_ADDED, node);
    Broadcast(LU_MSG_NODE_UPDATED, parent);
    Modified();
    return true;
}

void LuWorkspaceNodeEdits::MoveNodeByDrag(LuNode *node, LuNode *target)
{
    // These tests and the drop check come before the group is opened, so returning early leaves no
    // group open.
    if (!node || !target || node == target || node->IsParentOf(target) ||
        node->IsKindOf(u"LuEffectWorkspace"))
        return;
    LuString<LuWChar> reason;
    bool beside = false;
    if (!CanDropNodes(node, target, &reason, &beside, false))
        return;
    bool group = OpenGroup(u"Node Drag and Drop Undo");
    LuEffectWorkspace *workspace = Workspace();
    LuString<LuWChar> activeName;
    // An active effect inside the node loses its role when the node is taken out. It is remembered
    // by name here and looked up below the node after the move.
    bool remember =
        workspace && workspace->GetActiveEffect() && node->IsParentOf(workspace->GetActiveEffect());
    if (remember)
        activeName = workspace->GetActiveEffect()->GetName();
    bool alive = true;
    {
        TreeEditScope scope(tree);
        // The old place has to be read now, because DeleteNode clears the parent. PutBack needs
        // both values if the insertion is refused.
        LuNode *oldParent = node->GetParent();
        LuNode *oldNext =
            oldParent ? oldParent->GetChild(oldParent->GetChildNodeIndex(node) + 1) : nullptr;
        DeleteNode(node, true);
        // At this point the node belongs to no parent, so either the insertion or PutBack must
        // take it. If both fail it has been deleted, and alive keeps the code below from using it.
        if (!InsertPastedNode(target, false, node))
            alive = PutBack(node, oldParent, oldNext);
    }
    Modified();
    if (tree && alive)
        tree->SelectTreeItem(tree->FindTreeItem(node), true);
    workspace = Workspace();
    if (remember && workspace && alive) {
        LuNode *found = node->GetDescendant(Text(activeName), u"LuEffect", false);
        // The insertion may already have made this effect active when there was no other, in which
        // case no second change is recorded.
        if (found && found != workspace->GetActiveEffect()) {
            bool opened = Open(new LuChangeActiveEffectUndoOp(workspace->GetActiveEffect(),
                                                              static_cast<LuEffect *>(found)));
            workspace->SetActiveEffect(static_cast<LuEffect *>(found));
            Broadcast(LU_MSG_NODE_UPDATED, workspace);
            Modified();
            Close(opened);
        }
    }
    Close(group);
    if (tree)
        tree->FocusView();
}

void LuWorkspaceNodeEdits::PlaceAfterSibling(LuNode *node, LuNode *anchor)
{
    LuNode *parent = node->GetParent();
    if (!parent || anchor->GetParent() != parent)
        return;
    // Indices are exchanged just when both nodes are of one kind and both report an index. With
    // the node at 0 and the anchor at 1, the anchor becomes 0 here and the node 1 further down, so
    // the numbers keep following the order of the siblings.
    int nodeIndex = 0;
    int anchorIndex = 0;
    bool exchange = SameNumberedKind(node, anchor) && node->GetSlotIndex(&nodeIndex) &&
                    anchor->GetSlotIndex(&anchorIndex);
    if (exchange) {
        // The record is made before SetSlotIndex, while the anchor still has its old index.
        AddAndClose(new LuNodeValueChangeUndoOp(anchor));
        anchor->SetSlotIndex(nodeIndex);
        Broadcast(LU_MSG_NODE_VALUE_CHANGED, anchor);
    }
    // Taking the node out moves the active effect away from inside it; it comes back below.
    LuEffectWorkspace *workspace = Workspace();
    // Kept just when the effect lies inside the node; null afterwards means there is nothing to
    // restore.
    LuEffect *active = workspace ? workspace->GetActiveEffect() : nullptr;
    if (active && !node->IsParentOf(active))
        active = nullptr;
    // The node's present neighbour, needed in case the new place is refused.
    LuNode *oldNext = parent->GetChild(parent->GetChildNodeIndex(node) + 1);
    DeleteNode(node, true);
    // Set between removal and insertion, so the deletion is recorded while the node has its old
    // index and the addition when it has the new one.
    if (exchange)
        node->SetSlotIndex(anchorIndex);
    // Looked up after the removal, when the node itself can no longer be the answer. Moving A
    // after B in A, B, C leaves B, C; the child after B is C, and the result is B, A, C.
    LuNode *next = parent->GetChild(parent->GetChildNodeIndex(anchor) + 1);
    if (parent->AddChild(node, next)) {
        Modified();
        AddAndClose(new LuAddNodeUndoOp(node, next));
        Broadcast(LU_MSG_NODE_ADDED, node);
        Broadcast(LU_MSG_NODE_UPDATED, parent);
        Modified();
    } else {
        if (exchange)
            node->SetSlotIndex(nodeIndex);
        // On failure the node has been deleted along with an active effect inside it, so the
        // restoring code below must be skipped.
        if (!PutBack(node, parent, oldNext))
            return;
    }
    workspace = Workspace();
    // The pointer is still good because the node was detached and not deleted, so no search by
    // name is needed.
    if (active && workspace && workspace->GetActiveEffect() != active) {
        bool opened = Open(new LuChangeActiveEffectUndoOp(workspace->GetActiveEffect(), active));
        workspace->SetActiveEffect(active);
        Broadcast(LU_MSG_NODE_UPDATED, workspace);
        Modified();
        Close(opened);
    }
}

bool LuWorkspaceNodeEdits::MoveCaretNode(bool up)
{
    if (!tree || tree->GetViewMode() == LU_VIEW_ART ||
        tree->CountItemsWithState(nullptr, LU_TREE_SELECTED, LU_TREE_SELECTED) != 1)
        return false;
    LuWorkspaceTreeItem *caret = tree->GetCaretItem();
    if (!caret || !caret->parent)
        return false;
    // The first row has no place above it and the last none below it; both end here with nothing
    // changed.
    int row = caret->Row();
    int otherRow = up ? row - 1 : row + 1;
    auto &siblings = caret->parent->children;
    if (otherRow < 0 || otherRow >= static_cast<int>(siblings.size()))
        return false;
    LuNode *caretNode = tree->GetNodeFromItem(caret);
    LuNode *otherNode = tree->GetNodeFromItem(siblings[static_cast<size_t>(otherRow)].get());
    // Items that are siblings show nodes of one parent; anything else is not a reorder.
    if (!caretNode || !otherNode || !caretNode->GetParent() ||
        caretNode->GetParent() != otherNode->GetParent())
        return false;
    bool group = OpenGroup(up ? u"Node Move Up Undo" : u"Node Move Down Undo");
    {
        // Moving up is done by placing the previous node after the caret node: for A, B with the
        // caret on B, A is taken out and added after B. Moving down takes out the caret node
        // itself. One method thus serves both directions.
        TreeEditScope scope(tree);
        if (up)
            PlaceAfterSibling(otherNode, caretNode);
        else
            PlaceAfterSibling(caretNode, otherNode);
    }
    Close(group);
    tree->SelectTreeItem(tree->FindTreeItem(caretNode), true);
    return true;
}

// --- cut and delete ---

void LuWorkspaceNodeEdits::CutSelectedNodes()
{
    RemoveSelection(true);
}

void LuWorkspaceNodeEdits::DeleteSelectedNodes()
{
    RemoveSelection(false);
}

void LuWorkspaceNodeEdits::RemoveSelection(bool cut)
{
    if (!tree || tree->GetViewMode() == LU_VIEW_ART)
        return;
    // Just the top nodes are taken, since a selected child is copied and deleted with its selected
    // ancestor.
    std::vector<LuNode *> nodes = SelectedNodes(true);
    if (nodes.empty() || nodes.front()->IsKindOf(u"LuEffectWorkspace"))
        return;
    // The copy has to be made while the nodes still exist.
    if (cut)
        LuWorkspaceClipboard(tree).CopySelectionToClipboard(&nodes);

    // What is selected afterwards: the sibling after the last node, else the one before the
    // first, else the first node's parent, else the root.
    LuWorkspaceTreeItem *after = nullptr;
    // Gives the item a number of rows away under the same parent, or null when the item is
    // missing, has no parent or the row is out of range.
    auto sibling = [](LuWorkspaceTreeItem *item, int step) -> LuWorkspaceTreeItem * {
        if (!item || !item->parent)
            return nullptr;
        int row = item->Row() + step;
        auto &siblings = item->parent->children;
        return row >= 0 && row < static_cast<int>(siblings.size())
                   ? siblings[static_cast<size_t>(row)].get()
                   : nullptr;
    };
    // The list is in tree order, so neither the item after the last node nor the one before the
    // first is itself being removed. With C and D selected in A, B, C, D, nothing follows D and B
    // is chosen. With A and C selected in A, B, C, both tests fail and the parent is used.
    after = sibling(tree->FindTreeItem(nodes.back()), 1);
    if (!after)
        after = sibling(tree->FindTreeItem(nodes.front()), -1);
    if (!after)
        after = tree->FindTreeItem(nodes.front()->GetParent());
    if (!after)
        after = tree->Root();
    std::vector<LuNode *> newSelection;
    if (after) {
        // The selection moves off the doomed items before they go. An item that shows no node is
        // selected too, but leaves newSelection empty.
        tree->SelectTreeItem(after, true);
        if (LuNode *node = tree->GetNodeFromItem(after))
            newSelection.push_back(node);
    }
    // The outermost record, holding the old selection; the deletion group and the record of the
    // new selection become its children, which makes the whole command one undo entry.
    bool opened = Open(new CLuWorkspaceSelectionUndoOp(tree, &nodes, true));
    {
        TreeEditScope scope(tree);
        // The nodes in this list are freed here, so the code below works with newSelection alone.
        DeleteNodes(nodes, false);
        AddAndClose(new CLuWorkspaceSelectionUndoOp(tree, &newSelection, false));
    }
    // The item is looked up again through its node, because the messages of the deletion may have
    // changed the tree's items.
    if (!newSelection.empty())
        tree->SelectTreeItem(tree->FindTreeItem(newSelection.front()), true);
    Close(opened);
    tree->FocusView();
}
