/*
 * Opens and closes the host's message block from inside an undo group; each marker makes opposite
 * calls on undo and redo, so a begin and end pair balances in both directions.
 */
#include "LuMessageBlockUndoOp.h"

#include "ILuApplication.h"

LuBeginMessageBlockUndoOp::LuBeginMessageBlockUndoOp()
    : LuUndoOp(u"Begin Message Block Undo Op")
{}

void LuBeginMessageBlockUndoOp::Undo()
{
    if (ILuApplication *app = getLuApp())
        app->EndMessageBlock();
}

void LuBeginMessageBlockUndoOp::Redo()
{
    if (ILuApplication *app = getLuApp())
        app->BeginMessageBlock();
}

LuEndMessageBlockUndoOp::LuEndMessageBlockUndoOp()
    : LuUndoOp(u"End Message Block Undo Op")
{}

void LuEndMessageBlockUndoOp::Undo()
{
    if (ILuApplication *app = getLuApp())
        app->BeginMessageBlock();
}

void LuEndMessageBlockUndoOp::Redo()
{
    if (ILuApplication *app = getLuApp())
        app->EndMessageBlock();
}
