// One open editor: the module binds the edited node (its top node) to its window and passes the
// host's messages to the window. Each editor library derives its module and says only how its
// window is made (CreateEditorWindow); the table of messages is shared.
#pragma once

#include "LuModule.h"

class ILuEditorWindow;
class LuEditorModuleHost;
class QWidget;

class LuEditorModule : public LuModule
{
public:
    // Window null, top node the node; neither is owned.
    LuEditorModule(LuEditorModuleHost *owner, LuNode *node);
    // Never deletes the window: a window object goes with its window.
    ~LuEditorModule() override;

    // Makes the editor window for node under parent and keeps it (SetWindow). False when no
    // working window came up; the window object made on the way, if any, must be kept with
    // SetWindow all the same, so that the plug-in closes it through CloseWindow and no window
    // is left behind.
    virtual bool CreateEditorWindow(QWidget *parent, LuNode *node) = 0;

    // Lets go of the window first (so that its destruction does not release this module), then
    // closes it, and forgets it.
    void CloseWindow() override;
    // The shared table: node updated (1) and value changed (6) refresh, node removed (3) and
    // renamed (5) go to the window's handlers, save state (40) to OnSaveState; a node message
    // whose node is null does nothing and answers 0. Every message that did not come from the
    // library's own broadcasts is also reported to the window (OnForeignMessage) first.
    // Answers 1. The window may close and release this module on the way: nothing touches the
    // module after the window's handler returns.
    int MessageHandler(int message, intptr_t param1, intptr_t param2,
                       const LuPlugInID *sender) override;

    LuEditorModuleHost *GetOwner() const { return owner; }
    ILuEditorWindow *GetWindow() const { return window; }
    void SetWindow(ILuEditorWindow *editorWindow) { window = editorWindow; }
    // Forgets the window without closing it (the window is being destroyed).
    void ClearWindow() { window = nullptr; }

private:
    LuEditorModuleHost *owner;
    ILuEditorWindow *window = nullptr;
};
