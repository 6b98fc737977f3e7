#include "LuSnapshotUndoOp.h"

#include "ILuApplication.h"
#include "LuChangeActiveEffectUndoOp.h"
#include "LuNode.h"

namespace {

// A detached copy of the node and its branch under the same identities; null when it cannot
// be made.
LuNode *Snapshot(LuNode *node)
{
    if (!node)
        return nullptr;
    LuNode *copy = node->Clone(false);
    if (copy)
        copy->SetParent(nullptr);
    return copy;
}

} // namespace

// --- shared steps ---

LuSnapshotUndoOp::LuSnapshotUndoOp(LuNode *node, const LuWChar *opName, bool commit)
    : LuUndoOp(opName)
    , before(nullptr)
    , after(nullptr)
{
    if (commit)
        RequestCommit();
    if (node) {
        nodeID = node->GetNodeID();
        before = Snapshot(node);
    }
}

LuSnapshotUndoOp::~LuSnapshotUndoOp()
{
    DeleteSnapshot(before);
    DeleteSnapshot(after);
}

void LuSnapshotUndoOp::Undo()
{
    RequestCommit();
    ShowExecuting(true);
    LuNode *node = Find(nodeID);
    if (node && before) {
        if (!after)
            after = Snapshot(node);
        // Without the state the edit produced, a redo would be impossible: change nothing.
        if (after)
            Restore(node, before);
    }
    ShowReady();
}

void LuSnapshotUndoOp::Redo()
{
    ShowExecuting(false);
    LuNode *node = after ? Find(nodeID) : nullptr;
    if (node)
        Restore(node, after);
    ShowReady();
}

// --- update of a node with its branch ---

LuUpdateNodeUndoOp::LuUpdateNodeUndoOp(LuNode *node)
    : LuUpdateNodeUndoOp(node, u"Node update")
{}

LuUpdateNodeUndoOp::LuUpdateNodeUndoOp(LuNode *node, const LuWChar *opName)
    : LuSnapshotUndoOp(node, opName, true)
{}

LuUpdateNodeUndoOp::~LuUpdateNodeUndoOp() = default;

void LuUpdateNodeUndoOp::Restore(LuNode *node, LuNode *source)
{
    LuRestoreNodeBranch(node, source);
}

void LuRestoreNodeBranch(LuNode *node, LuNode *source)
{
    ILuApplication *app = getLuApp();
    if (!app || !node || !source)
        return;
    while (node->GetNumChildren() > 0) {
        LuNode *child = *node->BeginChildren();
        app->Broadcast(LU_MSG_NODE_REMOVING, reinterpret_cast<intptr_t>(child), 0, nullptr);
        node->RemoveChild(child);
        // The children are replaced by copies: the active effect must not stay on one of the
        // nodes about to be deleted.
        LuUndoMoveActiveEffectOutOf(child);
        app->Broadcast(LU_MSG_NODE_REMOVED, reinterpret_cast<intptr_t>(child), 0, nullptr);
        delete child;
    }
    source->CopyBranch(node, false, false);
    for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
        app->RegisterNode(*it, true);
    node->UpdateAll(LU_NODE_UPDATE_GENERAL, node);
    app->Broadcast(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(node), 0, nullptr);
}

// --- change of a node's own data ---

LuNodeValueChangeUndoOp::LuNodeValueChangeUndoOp(LuNode *node)
    : LuSnapshotUndoOp(node, u"Node Value Change", false)
{}

LuNodeValueChangeUndoOp::LuNodeValueChangeUndoOp(LuNode *node, const LuWChar *opName)
    : LuSnapshotUndoOp(node, opName, true)
{}

LuNodeValueChangeUndoOp::~LuNodeValueChangeUndoOp() = default;

void LuNodeValueChangeUndoOp::Restore(LuNode *node, LuNode *source)
{
    source->CopyNode(node, false, false);
    node->UpdateAll(LU_NODE_UPDATE_GENERAL, node);
    BroadcastNode(LU_MSG_NODE_VALUE_CHANGED, node);
}
