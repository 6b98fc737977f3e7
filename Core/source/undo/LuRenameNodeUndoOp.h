// Undo record for renaming a node.
#pragma once

#include "LuUndoOp.h"

class LU_CORE_API LuRenameNodeUndoOp : public LuUndoOp
{
public:
    // Made before the node's name changes; newName is the name it is about to get.
    LuRenameNodeUndoOp(LuNode *node, const LuWChar *newName);
    LuRenameNodeUndoOp(LuNode *node, const LuWChar *newName, const LuWChar *opName);

protected:
    // Both directions broadcast the rename with, as second parameter, the address of the
    // LuString holding the name the node had before the step (an intptr_t, so the address
    // survives on 64-bit platforms), then the update of the parent and the reference changes.
    void Undo() override;
    void Redo() override;

private:
    void Apply(const LuString<LuWChar> &to, const LuString<LuWChar> &from);

    LuNodeID nodeID;
    LuString<LuWChar> oldName;
    LuString<LuWChar> newName;
};
