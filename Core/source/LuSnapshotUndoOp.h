// Undo records that restore a node from snapshots: the general update of a node with its branch
// (the record of the node editors, viewers and generators) and the change of a node's own data.
// The snapshot before the change is taken at construction, the one after it at the first undo;
// later undos and redos reuse both unchanged.
#pragma once

#include "LuUndoOp.h"

class LU_CORE_API LuUpdateNodeUndoOp : public LuUndoOp
{
public:
    // Made before anything in the node or its branch changes. Asks the editors to commit first.
    explicit LuUpdateNodeUndoOp(LuNode *node);
    LuUpdateNodeUndoOp(LuNode *node, const LuWChar *opName);
    ~LuUpdateNodeUndoOp() override;

protected:
    // Replaces the node's data and children by the before snapshot.
    void Undo() override;
    // Replaces them by the after snapshot (nothing before the first undo).
    void Redo() override;

private:
    void Restore(LuNode *node, LuNode *source);

    LuNodeID nodeID;
    LuNode *before;
    LuNode *after;
};

class LU_CORE_API LuNodeValueChangeUndoOp : public LuUndoOp
{
public:
    // Made before the node's own data (not its children) changes. Only the constructor with a
    // name asks the editors to commit first.
    explicit LuNodeValueChangeUndoOp(LuNode *node);
    LuNodeValueChangeUndoOp(LuNode *node, const LuWChar *opName);
    ~LuNodeValueChangeUndoOp() override;

protected:
    void Undo() override;
    void Redo() override;

private:
    void Restore(LuNode *node, LuNode *source);

    LuNodeID nodeID;
    LuNode *before;
    LuNode *after;
};
