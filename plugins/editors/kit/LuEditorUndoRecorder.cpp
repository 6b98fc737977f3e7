#include "LuEditorUndoRecorder.h"

#include "ILuApplication.h"
#include "LuNode.h"
#include "LuSnapshotUndoOp.h"

LuEditorUndoRecorder::LuEditorUndoRecorder(const LuWChar *opName, bool children)
    : name(opName ? opName : u"")
    , withChildren(children)
{}

LuUndoOp *LuEditorUndoRecorder::MakeOp(LuNode *node) const
{
    // Made before anything changes. Its making asks the editors to commit, which reaches this
    // editor as a message of others and ends the burst: the burst is opened only afterwards.
    if (withChildren)
        return new LuUpdateNodeUndoOp(node, name.GetBuffer());
    return new LuNodeValueChangeUndoOp(node, name.GetBuffer());
}

void LuEditorUndoRecorder::Opened(LuNode *node, int field)
{
    open = true;
    lastField = field;
    lastNode = node->GetNodeID();
}

void LuEditorUndoRecorder::BeforeChange(LuNode *node, int field)
{
    ILuApplication *app = getLuApp();
    if (!app || !node)
        return;
    if (open && field == lastField && node->GetNodeID() == lastNode)
        return;
    if (app->AddUndoOp(MakeOp(node)))
        app->EndUndoOp();
    // The change is the workspace's: closing it without saving must ask first.
    app->SetModified(true);
    Opened(node, field);
}

bool LuEditorUndoRecorder::Apply(LuNode *node, int field, const std::function<bool()> &change)
{
    ILuApplication *app = getLuApp();
    if (!app || !node || (open && field == lastField && node->GetNodeID() == lastNode))
        return change && change();
    LuUndoOp *op = MakeOp(node);
    if (!change || !change()) {
        delete op;
        return false;
    }
    if (app->AddUndoOp(op))
        app->EndUndoOp();
    app->SetModified(true);
    Opened(node, field);
    return true;
}
