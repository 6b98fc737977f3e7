/*
 * Renames a node in either direction and reports which nodes refer to it on both sides of the
 * change. Undo and Redo call the same Apply with the two stored names swapped.
 */
#include "LuRenameNodeUndoOp.h"

#include "ILuApplication.h"
#include "LuNode.h"

namespace {

// The lists hold raw pointers, so each identity is deleted first and RemoveAll then drops the
// dangling entries.
void DeleteIDs(LuLinkedList<LuNodeID *> *ids)
{
    for (LuLinkedList<LuNodeID *>::iterator it = ids->Begin(); it != ids->End(); ++it)
        delete *it;
    ids->RemoveAll();
}

} // namespace

LuRenameNodeUndoOp::LuRenameNodeUndoOp(LuNode *node, const LuWChar *newNodeName)
    : LuRenameNodeUndoOp(node, newNodeName, u"Renaming a node")
{}

LuRenameNodeUndoOp::LuRenameNodeUndoOp(LuNode *node, const LuWChar *newNodeName,
                                       const LuWChar *opName)
    : LuUndoOp(opName)
    , newName(newNodeName)
{
    if (node) {
        nodeID = node->GetNodeID();
        oldName = node->GetName();
    }
}

void LuRenameNodeUndoOp::Undo()
{
    ShowExecuting(true);
    // For a rename from A to B, undo applies A with B as the previous name; redo applies B with A.
    Apply(oldName, newName);
    ShowReady();
}

void LuRenameNodeUndoOp::Redo()
{
    ShowExecuting(false);
    Apply(newName, oldName);
    ShowReady();
}

void LuRenameNodeUndoOp::Apply(const LuString<LuWChar> &to, const LuString<LuWChar> &from)
{
    ILuApplication *app = getLuApp();
    LuNode *node = Find(nodeID);
    if (!app || !node)
        return;
    LuLinkedList<LuNodeID *> before;
    LuLinkedList<LuNodeID *> after;
    // Has to run while the node still bears its previous name, or both lists would describe the
    // state after the rename.
    app->CollectReferencingNodes(node, &before);
    node->SetName(to.GetBuffer());
    app->Broadcast(LU_MSG_NODE_RENAMED, reinterpret_cast<intptr_t>(node),
                   reinterpret_cast<intptr_t>(&from), nullptr);
    LuNode *updated = node->GetParent() ? node->GetParent() : node;
    app->Broadcast(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(updated), 0, nullptr);
    app->CollectReferencingNodes(node, &after);
    app->BroadcastReferenceChanges(&before, &after);
    DeleteIDs(&before);
    DeleteIDs(&after);
}
