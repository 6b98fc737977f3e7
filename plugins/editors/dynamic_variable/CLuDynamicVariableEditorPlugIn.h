// The dynamic variable editor library: one LuDynamicVariable per editor, in a docking pane.
#pragma once

#include "CLuDynamicVariableEditorWindow.h"
#include "LuDockPaneEditorPlugIn.h"
#include "LuEditorModuleOf.h"

class CLuDynamicVariableEditorModule
    : public LuEditorModuleOf<CLuDynamicVariableEditorWindow, LuDynamicVariable>
{
public:
    using LuEditorModuleOf::LuEditorModuleOf;
    // Node updated (1) for the variable rebuilds the grid; value changed (6) and renamed (5)
    // reload the values.
    int MessageHandler(int message, intptr_t param1, intptr_t param2,
                       const LuPlugInID *sender) override;
};

class CLuDynamicVariableEditorPlugIn : public LuDockPaneEditorPlugIn
{
public:
    // "Dynamic Variable Editor"; its broadcasts carry a null sender and come back to it.
    CLuDynamicVariableEditorPlugIn();
    ~CLuDynamicVariableEditorPlugIn() override;

protected:
    LuEditorModule *CreateModule(LuNode *node) override;
};
