// One open shader editor: a module per effect (its top node is the effect, so that every shader
// of the effect finds it), bound to the effect's frame. It passes the host's messages on to the
// frame.
#pragma once

#include "LuModule.h"

class CLuShaderEditor;
class CLuShaderEditorPlugIn;
class QWidget;
struct LuShaderEditorOpenState;

class CLuShaderEditorModule final : public LuModule
{
public:
    // Top node: the effect of node.
    CLuShaderEditorModule(CLuShaderEditorPlugIn *owner, LuNode *node);
    // Never deletes the frame: the frame goes with its MDI child.
    ~CLuShaderEditorModule() override;

    // Makes the frame for the record; false (and no frame kept) when it could not be made.
    bool CreateEditorWindow(QWidget *parent, const LuShaderEditorOpenState &record);
    // Lets go of the frame first (so its destruction does not release this module), then
    // closes it.
    void CloseWindow() override;
    // Shows the node's pass and page; the frame, or null without one.
    QWidget *Activate(LuNode *node);
    // The frame's table of the host's messages. Answers 1. The frame may close and release this
    // module on the way: nothing touches the module after the frame's handler returns.
    int MessageHandler(int message, intptr_t param1, intptr_t param2,
                       const LuPlugInID *sender) override;
    // The frame is going (destroyed, or closing itself): the module is handed back to the
    // plug-in, which deletes it.
    void ReleaseFromFrame();

    CLuShaderEditor *GetFrame() const { return frame; }
    CLuShaderEditorPlugIn *GetOwner() const { return owner; }

private:
    CLuShaderEditorPlugIn *owner;
    CLuShaderEditor *frame = nullptr;
};
