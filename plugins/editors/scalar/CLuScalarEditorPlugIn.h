// The scalar editor library: one LuFloatVariable per editor, in a docking pane.
#pragma once

#include "LuDockPaneEditorPlugIn.h"
#include "LuEditorModule.h"

class CLuScalarEditorModule : public LuEditorModule
{
public:
    CLuScalarEditorModule(LuEditorModuleHost *owner, LuNode *node);
    bool CreateEditorWindow(QWidget *parent, LuNode *node) override;
};

class CLuScalarEditorPlugIn : public LuDockPaneEditorPlugIn
{
public:
    // "Scalar Editor" for LuFloatVariable; drops its own broadcasts, which carry its id.
    CLuScalarEditorPlugIn();
    ~CLuScalarEditorPlugIn() override;

protected:
    // Float variables only.
    LuEditorModule *CreateModule(LuNode *node) override;
};
