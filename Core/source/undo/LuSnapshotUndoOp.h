// Undo records that restore a node from snapshots: the general update of a node with its branch
// (the record of the node editors, viewers and generators) and the change of a node's own data.
// The snapshot before the change is taken at construction, the one after it at the first undo;
// later undos and redos reuse both unchanged.
#pragma once

#include "LuUndoOp.h"

// What both records share: the node's identity, the two snapshots and the undo/redo steps;
// a record says only how a snapshot is put back.
class LU_CORE_API LuSnapshotUndoOp : public LuUndoOp
{
public:
    ~LuSnapshotUndoOp() override;

protected:
    // Takes the before snapshot; commit asks the editors to commit first.
    LuSnapshotUndoOp(LuNode *node, const LuWChar *opName, bool commit);

    // Puts the before snapshot back, taking the after snapshot first at the first undo.
    void Undo() override;
    // Puts the after snapshot back (nothing before the first undo).
    void Redo() override;
    virtual void Restore(LuNode *node, LuNode *source) = 0;

private:
    LuNodeID nodeID;
    LuNode *before;
    LuNode *after;
};

class LU_CORE_API LuUpdateNodeUndoOp : public LuSnapshotUndoOp
{
public:
    // Made before anything in the node or its branch changes. Asks the editors to commit first.
    explicit LuUpdateNodeUndoOp(LuNode *node);
    LuUpdateNodeUndoOp(LuNode *node, const LuWChar *opName);
    ~LuUpdateNodeUndoOp() override;

protected:
    // Replaces the node's data and children by the snapshot.
    void Restore(LuNode *node, LuNode *source) override;
};

// Replaces the node's data and children by those of source (a detached copy of the node with
// its branch, under the identities the branch had): the node's children are announced as
// removed and deleted, copies of source's are registered, and the node is updated and
// announced as updated. What an undo of LuUpdateNodeUndoOp does; editors that take a node back
// to a snapshot of their own use it too.
LU_CORE_API void LuRestoreNodeBranch(LuNode *node, LuNode *source);

class LU_CORE_API LuNodeValueChangeUndoOp : public LuSnapshotUndoOp
{
public:
    // Made before the node's own data (not its children) changes. Only the constructor with a
    // name asks the editors to commit first.
    explicit LuNodeValueChangeUndoOp(LuNode *node);
    LuNodeValueChangeUndoOp(LuNode *node, const LuWChar *opName);
    ~LuNodeValueChangeUndoOp() override;

protected:
    // Replaces the node's own data by the snapshot.
    void Restore(LuNode *node, LuNode *source) override;
};
