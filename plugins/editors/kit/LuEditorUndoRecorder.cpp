#include "LuEditorUndoRecorder.h"

#include "ILuApplication.h"
#include "LuNode.h"
#include "LuSnapshotUndoOp.h"

LuEditorUndoRecorder::LuEditorUndoRecorder(const LuWChar *opName, bool children)
    : name(opName ? opName : u"")
    , withChildren(children)
{}

void LuEditorUndoRecorder::BeforeChange(LuNode *node, int field)
{
    ILuApplication *app = getLuApp();
    if (!app || !node)
        return;
    if (open && field == lastField && node->GetNodeID() == lastNode)
        return;
    // Made before anything changes. Its making asks the editors to commit, which reaches this
    // editor as a message of others and ends the burst: the burst is opened only afterwards.
    LuUndoOp *op =
        withChildren ? static_cast<LuUndoOp *>(new LuUpdateNodeUndoOp(node, name.GetBuffer()))
                     : static_cast<LuUndoOp *>(new LuNodeValueChangeUndoOp(node, name.GetBuffer()));
    if (app->AddUndoOp(op))
        app->EndUndoOp();
    open = true;
    lastField = field;
    lastNode = node->GetNodeID();
}
