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

// --- update of a node with its branch ---

LuUpdateNodeUndoOp::LuUpdateNodeUndoOp(LuNode *node)
    : LuUpdateNodeUndoOp(node, u"Node update")
{}

LuUpdateNodeUndoOp::LuUpdateNodeUndoOp(LuNode *node, const LuWChar *opName)
    : LuUndoOp(opName)
    , before(nullptr)
    , after(nullptr)
{
    RequestCommit();
    if (node) {
        nodeID = node->GetNodeID();
        before = Snapshot(node);
    }
}

LuUpdateNodeUndoOp::~LuUpdateNodeUndoOp()
{
    DeleteSnapshot(before);
    DeleteSnapshot(after);
}

void LuUpdateNodeUndoOp::Undo()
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

void LuUpdateNodeUndoOp::Redo()
{
    ShowExecuting(false);
    LuNode *node = after ? Find(nodeID) : nullptr;
    if (node)
        Restore(node, after);
    ShowReady();
}

void LuUpdateNodeUndoOp::Restore(LuNode *node, LuNode *source)
{
    ILuApplication *app = getLuApp();
    if (!app)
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
    : LuUndoOp(u"Node Value Change")
    , before(nullptr)
    , after(nullptr)
{
    if (node) {
        nodeID = node->GetNodeID();
        before = Snapshot(node);
    }
}

LuNodeValueChangeUndoOp::LuNodeValueChangeUndoOp(LuNode *node, const LuWChar *opName)
    : LuUndoOp(opName)
    , before(nullptr)
    , after(nullptr)
{
    RequestCommit();
    if (node) {
        nodeID = node->GetNodeID();
        before = Snapshot(node);
    }
}

LuNodeValueChangeUndoOp::~LuNodeValueChangeUndoOp()
{
    DeleteSnapshot(before);
    DeleteSnapshot(after);
}

void LuNodeValueChangeUndoOp::Undo()
{
    RequestCommit();
    ShowExecuting(true);
    LuNode *node = Find(nodeID);
    if (node && before) {
        if (!after)
            after = Snapshot(node);
        if (after)
            Restore(node, before);
    }
    ShowReady();
}

void LuNodeValueChangeUndoOp::Redo()
{
    ShowExecuting(false);
    LuNode *node = after ? Find(nodeID) : nullptr;
    if (node)
        Restore(node, after);
    ShowReady();
}

void LuNodeValueChangeUndoOp::Restore(LuNode *node, LuNode *source)
{
    source->CopyNode(node, false, false);
    node->UpdateAll(LU_NODE_UPDATE_GENERAL, node);
    BroadcastNode(LU_MSG_NODE_VALUE_CHANGED, node);
}
