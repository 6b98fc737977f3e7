// Undo for the value edits of an editor window: one undo operation per burst of changes to one
// field of the edited node, so that the whole drag of a slider or the typing of a number is
// undone with one Undo, while a change of another field, or of the same field after anything
// else happened, gets an operation of its own.
//
// The operation snapshots the node when it is recorded, before the first change of the burst
// (LuNodeValueChangeUndoOp for the node's own data, LuUpdateNodeUndoOp for editors that change
// its children too), and takes the state after the burst when it is first undone.
//
// A burst ends when the editor says so (Break: the focus left the field, Enter, Cancel) and with
// every message that did not come from the library's own broadcasts: an Undo restoring the node
// announces it, so the next change after an Undo is recorded anew rather than merged into an
// operation that now sits on the redo list.
#pragma once

#include "LuNodeID.h"
#include "LuString.h"

#include <functional>

class LuNode;
class LuUndoOp;

class LuEditorUndoRecorder
{
public:
    // opName: the name of the operations (shown while they are undone and redone).
    // withChildren: record the node's children too.
    explicit LuEditorUndoRecorder(const LuWChar *opName, bool withChildren = false);

    // Call right before the editor changes node. field identifies what is changed (a control
    // id); a change of the same field of the same node as the last one, with no Break in
    // between, belongs to the open burst and records nothing. A recorded change also marks the
    // workspace modified. Without a host or a node nothing is recorded.
    void BeforeChange(LuNode *node, int field);
    // For changes whose effect is known only once made (a number that the node may round or
    // take as it is): runs change, which answers whether the node changed, and records the
    // operation (made before the change, as BeforeChange does) only when it did.
    bool Apply(LuNode *node, int field, const std::function<bool()> &change);
    // A change that is a step of its own, whatever came before or comes after (Cancel, a new
    // shape, the identity): one operation of its own, the burst ended on both sides.
    void Step(LuNode *node, int field)
    {
        Break();
        BeforeChange(node, field);
        Break();
    }
    // The next change records a new operation.
    void Break() { open = false; }
    bool IsInBurst() const { return open; }

private:
    LuUndoOp *MakeOp(LuNode *node) const;
    void Opened(LuNode *node, int field);

    LuString<LuWChar> name;
    bool withChildren;
    bool open = false;
    LuNodeID lastNode;
    int lastField = 0;
};
