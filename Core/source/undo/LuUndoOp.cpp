/*
 * Runs a tree of operations backwards for undo and forwards for redo, and gives concrete records
 * their access to the host. Children are run through ExecuteUndo and ExecuteRedo themselves, so
 * nested groups follow the same order at each depth. The helpers fetch the host on each call and
 * do nothing without one.
 */
#include "LuUndoOp.h"

#include "ILuApplication.h"
#include "ILuPlugIn.h"
#include "LuNode.h"

#include <vector>

LuUndoOp::LuUndoOp(const LuWChar *opName)
    : undone(false)
    , name(opName)
{}

LuUndoOp::~LuUndoOp()
{
    RemoveAllChildren();
}

void LuUndoOp::ExecuteUndo()
{
    ShowExecuting(true);
    UndoChildren();
    Undo();
    ShowReady();
    // Set last, so IsUndone still gives the former state while the children and Undo run.
    undone = true;
}

void LuUndoOp::ExecuteRedo()
{
    ShowExecuting(false);
    Redo();
    RedoChildren();
    ShowReady();
    undone = false;
}

void LuUndoOp::AddChild(LuUndoOp *op)
{
    if (op)
        children.PushBack(op);
}

void LuUndoOp::RemoveChild(LuUndoOp *op)
{
    if (!op)
        return;
    // The count decides the deletion: an op listed twice is deleted once, and one that is not a
    // child here is left alone.
    if (children.Remove(op) > 0)
        delete op;
}

void LuUndoOp::RemoveAllChildren()
{
    while (!children.IsEmpty()) {
        LuUndoOp *child = *children.Begin();
        // Taken off the list before it is deleted, so the list holds no dangling pointer while the
        // child's destructor runs.
        children.Erase(children.Begin());
        delete child;
    }
}

void LuUndoOp::Undo()
{}

void LuUndoOp::Redo()
{}

void LuUndoOp::UndoChildren()
{
    // The list walks forward only; collect the children and run them back to front.
    std::vector<LuUndoOp *> ops;
    ops.reserve(static_cast<size_t>(children.GetCount()));
    for (iterator it = children.Begin(); it != children.End(); ++it)
        ops.push_back(*it);
    // Children A, B, C are undone as C, B, A, so each one meets the state it left behind.
    for (auto it = ops.rbegin(); it != ops.rend(); ++it)
        (*it)->ExecuteUndo();
}

void LuUndoOp::RedoChildren()
{
    for (iterator it = children.Begin(); it != children.End(); ++it)
        (*it)->ExecuteRedo();
}

void LuUndoOp::ShowExecuting(bool undo) const
{
    ILuApplication *app = getLuApp();
    if (!app)
        return;
    LuString<LuWChar> text(undo ? u"Executing undo: " : u"Executing redo: ");
    text += name;
    text += u"...";
    app->SetStatusText(text.GetBuffer());
}

void LuUndoOp::ShowReady()
{
    if (ILuApplication *app = getLuApp())
        app->SetStatusText(u"Ready");
}

void LuUndoOp::RequestCommit()
{
    if (ILuApplication *app = getLuApp())
        app->BroadcastToType(LU_PLUGIN_TYPE_EDITOR, LU_MSG_COMMIT_CHANGES, 0, 0, nullptr);
}

LuNode *LuUndoOp::Find(const LuNodeID &id)
{
    ILuApplication *app = getLuApp();
    if (!app || id.IsNull())
        return nullptr;
    return app->FindNode(&id);
}

void LuUndoOp::BroadcastNode(int message, LuNode *node, intptr_t param2)
{
    if (ILuApplication *app = getLuApp())
        app->Broadcast(message, reinterpret_cast<intptr_t>(node), param2, nullptr);
}

void LuUndoOp::DeleteSnapshot(LuNode *snapshot)
{
    if (!snapshot)
        return;
    snapshot->InvalidateNodeID(true);
    delete snapshot;
}
