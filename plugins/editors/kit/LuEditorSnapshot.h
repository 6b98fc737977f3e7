// The copy of its node that an editor with a Cancel button takes when its window opens and
// copies back on Cancel.
//
// The copy carries the node's identity, so it is kept out of the host's node database: taking
// it unregisters the private node first, and dropping it clears its identities before it is
// deleted, so that its destruction never unregisters the live node.
#pragma once

#include "LuNode.h"
#include "LuSnapshotUndoOp.h"

#include <new>

template <class T> class LuEditorSnapshot
{
public:
    LuEditorSnapshot() = default;
    ~LuEditorSnapshot() { Clear(); }
    LuEditorSnapshot(const LuEditorSnapshot &) = delete;
    LuEditorSnapshot &operator=(const LuEditorSnapshot &) = delete;

    // The node's own data (not its children) in a private node of class T. False for a null
    // node or when memory runs out; an earlier snapshot is dropped either way.
    bool Take(T *node)
    {
        Clear();
        if (!node)
            return false;
        copy = new (std::nothrow) T;
        if (!copy)
            return false;
        node->CopyNode(copy, true, true);
        return true;
    }
    // A clone of the node with its whole branch (LuNode::Clone), for nodes whose class has no
    // default constructor to build the private node from. T must be LuNode or a base of the
    // node's class.
    bool TakeClone(LuNode *node)
    {
        Clear();
        copy = node ? static_cast<T *>(node->Clone(true)) : nullptr;
        return copy != nullptr;
    }
    // Copies the snapshot's own data back into the node; false without one. The node keeps
    // the name it has now: a rename made meanwhile (in the tree, with its own undo step and its
    // own announcement) is not the editor's to take back silently.
    bool Restore(T *node) const
    {
        if (!copy || !node)
            return false;
        copy->SetName(node->GetName().GetBuffer());
        copy->CopyNode(node, false, true);
        return true;
    }
    // Copies a TakeClone snapshot back into the node with its branch: the node's children are
    // replaced by copies of the snapshot's (LuRestoreNodeBranch, which announces the change).
    // The node keeps its name, as with Restore. False without a snapshot.
    bool RestoreBranch(T *node) const
    {
        if (!copy || !node)
            return false;
        copy->SetName(node->GetName().GetBuffer());
        LuRestoreNodeBranch(node, copy);
        return true;
    }
    bool IsTaken() const { return copy != nullptr; }
    const T *Get() const { return copy; }
    void Clear()
    {
        if (!copy)
            return;
        copy->InvalidateNodeID(true);
        delete copy;
        copy = nullptr;
    }

private:
    T *copy = nullptr;
};
