#include "LuBranchUndoOp.h"

#include "ILuApplication.h"
#include "LuChangeActiveEffectUndoOp.h"
#include "LuNode.h"

namespace {

// Fills the identities and the detached copy; a node without a parent leaves the identities
// zero, so that the operation does nothing when it runs.
LuNode *Record(LuNode *node, LuNode *nextSibling, LuNodeID *parentID, LuNodeID *nodeID,
               LuNodeID *nextSiblingID)
{
    if (!node)
        return nullptr;
    *nodeID = node->GetNodeID();
    if (LuNode *parent = node->GetParent()) {
        *parentID = parent->GetNodeID();
        if (nextSibling)
            *nextSiblingID = nextSibling->GetNodeID();
    }
    LuNode *copy = node->Clone(false);
    if (copy)
        copy->SetParent(nullptr);
    return copy;
}

bool IsChildOf(LuNode *parent, LuNode *node)
{
    for (LuNode::iterator it = parent->BeginChildren(); it != parent->EndChildren(); ++it)
        if (*it == node)
            return true;
    return false;
}

// Re-inserting a recorded branch: undo of a deletion, redo of an addition.
void Reinsert(const LuNodeID &parentID, const LuNodeID &nextSiblingID, LuNode *nodeCopy)
{
    ILuApplication *app = getLuApp();
    LuNode *parent = app && !parentID.IsNull() ? app->FindNode(&parentID) : nullptr;
    if (!parent || !nodeCopy)
        return;
    LuNode *nextSibling = nextSiblingID.IsNull() ? nullptr : app->FindNode(&nextSiblingID);
    // A recorded sibling that now lives elsewhere would make the parent refuse the copy; the
    // branch goes to the end instead of being lost.
    if (nextSibling && !IsChildOf(parent, nextSibling))
        nextSibling = nullptr;

    LuNode *copy = nodeCopy->Clone(false);
    if (!copy)
        return;
    copy->SetParent(nullptr);
    // Registered before it is added: the parent's notice may start a generator below the copy,
    // which finds its data by identity.
    app->RegisterNode(copy, true);
    if (!parent->AddChild(copy, nextSibling)) {
        // Only the copy's own entries go (a live node that carries one of its identities keeps
        // its entry); clearing the identities then keeps its destructor away from the rest.
        app->UnregisterNode(copy, true);
        copy->InvalidateNodeID(true);
        delete copy;
        return;
    }
    app->Broadcast(LU_MSG_NODE_ADDED, reinterpret_cast<intptr_t>(copy), 0, nullptr);
    app->Broadcast(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(parent), 0, nullptr);
}

// Removing a recorded branch: redo of a deletion, undo of an addition.
void Remove(const LuNodeID &parentID, const LuNodeID &nodeID)
{
    ILuApplication *app = getLuApp();
    if (!app || parentID.IsNull() || nodeID.IsNull())
        return;
    LuNode *parent = app->FindNode(&parentID);
    LuNode *node = app->FindNode(&nodeID);
    // A node that is no longer the parent's child is left alone: deleting it would leave its
    // real parent holding a deleted child.
    if (!parent || !node || !IsChildOf(parent, node))
        return;

    LuLinkedList<LuNodeID *> referring;
    app->CollectReferencingNodes(node, &referring);
    app->Broadcast(LU_MSG_NODE_REMOVING, reinterpret_cast<intptr_t>(node), 0, nullptr);
    parent->RemoveChild(node);
    // Out of the tree but not yet deleted: the workspace's choice of a replacement can no
    // longer fall on an effect of this branch.
    LuUndoMoveActiveEffectOutOf(node);
    app->Broadcast(LU_MSG_NODE_REMOVED, reinterpret_cast<intptr_t>(node), 0, nullptr);
    delete node;
    app->BroadcastNodesChanged(&referring);
    for (LuLinkedList<LuNodeID *>::iterator it = referring.Begin(); it != referring.End(); ++it)
        delete *it;
    referring.RemoveAll();
}

} // namespace

// --- deletion ---

LuDeleteNodeUndoOp::LuDeleteNodeUndoOp(LuNode *node, LuNode *nextSibling)
    : LuDeleteNodeUndoOp(node, nextSibling, u"Node deletion")
{}

LuDeleteNodeUndoOp::LuDeleteNodeUndoOp(LuNode *node, LuNode *nextSibling, const LuWChar *opName)
    : LuUndoOp(opName)
    , nodeCopy(nullptr)
{
    RequestCommit();
    nodeCopy = Record(node, nextSibling, &parentID, &nodeID, &nextSiblingID);
}

LuDeleteNodeUndoOp::~LuDeleteNodeUndoOp()
{
    DeleteSnapshot(nodeCopy);
}

void LuDeleteNodeUndoOp::Undo()
{
    RequestCommit();
    ShowExecuting(true);
    Reinsert(parentID, nextSiblingID, nodeCopy);
    ShowReady();
}

void LuDeleteNodeUndoOp::Redo()
{
    ShowExecuting(false);
    Remove(parentID, nodeID);
    ShowReady();
}

// --- addition ---

LuAddNodeUndoOp::LuAddNodeUndoOp(LuNode *node, LuNode *nextSibling)
    : LuAddNodeUndoOp(node, u"Node addition", nextSibling)
{}

LuAddNodeUndoOp::LuAddNodeUndoOp(LuNode *node, const LuWChar *opName, LuNode *nextSibling)
    : LuUndoOp(opName)
    , nodeCopy(nullptr)
{
    RequestCommit();
    nodeCopy = Record(node, nextSibling, &parentID, &nodeID, &nextSiblingID);
}

LuAddNodeUndoOp::~LuAddNodeUndoOp()
{
    DeleteSnapshot(nodeCopy);
}

void LuAddNodeUndoOp::Undo()
{
    ShowExecuting(true);
    Remove(parentID, nodeID);
    ShowReady();
}

void LuAddNodeUndoOp::Redo()
{
    RequestCommit();
    ShowExecuting(false);
    Reinsert(parentID, nextSiblingID, nodeCopy);
    ShowReady();
}
