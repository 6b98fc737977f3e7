// The matrix editor library: one LuMatrixVariable per editor, in a docking pane.
#pragma once

#include "CLuMatrixEditorWindow.h"
#include "LuDockPaneEditorPlugIn.h"
#include "LuEditorModuleOf.h"

class CLuMatrixEditorModule : public LuEditorModuleOf<CLuMatrixEditorWindow, LuMatrixVariable>
{
public:
    using LuEditorModuleOf::LuEditorModuleOf;
    // Lets go of the window and asks it to close as a close request to a dialog does, which
    // runs its Cancel: the matrix returns to its state when the editor opened.
    void CloseWindow() override;
};

class CLuMatrixEditorPlugIn : public LuDockPaneEditorPlugIn
{
public:
    // "Matrix Editor" for LuMatrixVariable; its broadcasts carry a null sender and come back
    // to its own modules.
    CLuMatrixEditorPlugIn();
    ~CLuMatrixEditorPlugIn() override;

protected:
    LuEditorModule *CreateModule(LuNode *node) override;
};
