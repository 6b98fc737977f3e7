// The scalar editor library: one LuFloatVariable per editor, in a docking pane.
#pragma once

#include "CLuScalarEditorWindow.h"
#include "LuDockPaneEditorPlugIn.h"
#include "LuEditorModuleOf.h"

using CLuScalarEditorModule = LuEditorModuleOf<CLuScalarEditorWindow, LuFloatVariable>;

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
