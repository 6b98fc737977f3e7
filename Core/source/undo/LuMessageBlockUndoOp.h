// Markers that keep the notifications of an undone or redone group inside one message block.
// An editor that changes a batch of nodes inside a message block puts a begin marker first and
// an end marker last into its open undo group: children are undone last first and redone in
// order, so on undo the end marker opens the block and the begin marker closes it, on redo the
// begin marker opens it and the end marker closes it. Neither shows a status text of its own.
#pragma once

#include "LuUndoOp.h"

class LU_CORE_API LuBeginMessageBlockUndoOp : public LuUndoOp
{
public:
    LuBeginMessageBlockUndoOp();

protected:
    // Ends the host's message block.
    void Undo() override;
    // Begins it.
    void Redo() override;
};

class LU_CORE_API LuEndMessageBlockUndoOp : public LuUndoOp
{
public:
    LuEndMessageBlockUndoOp();

protected:
    // Begins the host's message block.
    void Undo() override;
    // Ends it.
    void Redo() override;
};
