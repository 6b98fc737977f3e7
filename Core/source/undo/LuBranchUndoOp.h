// Undo records for taking a branch out of the tree and putting one in: the deletion and the
// addition of a node with everything below it. Both keep the identities of the parent, the node
// and the sibling that followed it, and one detached copy of the branch; every re-insertion puts
// a fresh copy of it back under the same identities.
#pragma once

#include "LuUndoOp.h"

class LU_CORE_API LuDeleteNodeUndoOp : public LuUndoOp
{
public:
    // Made after the node was taken out of its parent (RemoveChild) and before it is deleted,
    // while its parent link is still set; nextSibling is the child that followed it (null when
    // it was the last). Asks the editors to commit first.
    LuDeleteNodeUndoOp(LuNode *node, LuNode *nextSibling);
    LuDeleteNodeUndoOp(LuNode *node, LuNode *nextSibling, const LuWChar *opName);
    ~LuDeleteNodeUndoOp() override;

protected:
    // Puts a copy of the branch back in front of the recorded sibling.
    void Undo() override;
    // Takes the branch out again and deletes it.
    void Redo() override;

    LuNodeID parentID;
    LuNodeID nodeID;
    LuNodeID nextSiblingID;
    LuNode *nodeCopy;
};

class LU_CORE_API LuAddNodeUndoOp : public LuUndoOp
{
public:
    // Made after the node was added; nextSibling is the child in front of which it was
    // inserted, null when it was appended. Asks the editors to commit first.
    LuAddNodeUndoOp(LuNode *node, LuNode *nextSibling);
    LuAddNodeUndoOp(LuNode *node, const LuWChar *opName, LuNode *nextSibling);
    ~LuAddNodeUndoOp() override;

protected:
    void Undo() override;
    void Redo() override;

    LuNodeID parentID;
    LuNodeID nodeID;
    LuNodeID nextSiblingID;
    LuNode *nodeCopy;
};
