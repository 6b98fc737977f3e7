// What a module asks of its editor window. Every editor's window class implements it: a Qt
// dialog in the program, a plain recorder in tests. The module calls these only while the
// window still belongs to it (DetachModule ends that).
//
// A window call may destroy the window and, when it was the user's or the node's doing (not the
// module's CloseWindow), release the module as well (LuEditorPlugIn::ReleaseModule deletes it):
// callers return at once after a call that can close the editor.
#pragma once

class LuNode;
class QWidget;

class ILuEditorWindow
{
public:
    virtual ~ILuEditorWindow() = default;

    // The window the host sees and OpenEditor returns; null when none could be made.
    virtual QWidget *GetWindowHandle() = 0;
    // The module lets go of the window: from now on the window must not call the module, and
    // its destruction must not release it.
    virtual void DetachModule() = 0;
    // Closes the editor the variant's way (a pane is closed, a dialog destroyed). The window is
    // gone for the kit once this returns, even when its memory is freed later.
    virtual void CloseEditor() = 0;
    // Brings the editor forward (a pane is shown, a dialog takes the focus).
    virtual void Activate() = 0;

    // The module's message table, each with the message's node (never null): node updated (1)
    // and value changed (6), node removed (3), node renamed (5). Each editor decides whether the
    // node concerns it.
    virtual void Refresh(LuNode *node) = 0;
    virtual void OnNodeRemoved(LuNode *node) = 0;
    virtual void OnNodeRenamed(LuNode *node) = 0;
    // Save state (40): the editor stores what it keeps per node. Nothing by default.
    virtual void OnSaveState() {}
    // Stores where the window stands (the floating editors' placement); false when the window
    // keeps no placement, which is the default.
    virtual bool SavePlacement() { return false; }
    // Any message that did not come from this library's own broadcasts (another editor, the
    // viewers, undo): ends the editor's undo burst (LuEditorUndoRecorder). Nothing by default.
    virtual void OnForeignMessage(int message) { (void)message; }
};
