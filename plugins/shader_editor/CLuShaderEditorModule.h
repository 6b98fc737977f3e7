// One open shader editor: a module per effect (its top node is the effect, so that every shader
// of the effect finds it), bound to the effect's frame. It passes the host's messages on to the
// frame through a table of its own.
#pragma once

#include "LuEditorModule.h"
#include "LuShaderEditorEditingState.h"

class CLuShaderEditor;
class QWidget;

class CLuShaderEditorModule final : public LuEditorModule
{
public:
    // Top node: the effect of node.
    CLuShaderEditorModule(LuEditorModuleHost *plugIn, LuNode *node);
    // Never deletes the frame: the frame goes with its MDI child.
    ~CLuShaderEditorModule() override;

    // What the frame is made from (the shader to show, the stored placements).
    void SetOpenState(const LuShaderEditorOpenState &record) { openState = record; }
    // Makes the frame for the open state; false when it could not be made (the kit then closes
    // what was made and drops the module).
    bool CreateEditorWindow(QWidget *parent, LuNode *node) override;
    // Shows the node's pass and page; the frame, or null without one.
    QWidget *Activate(LuNode *node);
    // The frame's table of the host's messages. Answers 1. The frame may close and release this
    // module on the way: nothing touches the module after the frame's handler returns.
    int MessageHandler(int message, intptr_t param1, intptr_t param2,
                       const LuPlugInID *sender) override;

    CLuShaderEditor *GetFrame() const;

private:
    LuShaderEditorOpenState openState;
};
