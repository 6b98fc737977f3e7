// The stream mapping editor library ("Stream Editor"): an LuStreamMap in a floating dialog. It
// keeps a placement per map, reopening on load the editors that were open at the last save.
#pragma once

#include "CLuStreamEditorWindow.h"
#include "LuEditorModuleOf.h"
#include "LuEditorPlugIn.h"

using CLuStreamEditorModule = LuEditorModuleOf<CLuStreamEditorWindow, LuStreamMap>;

class CLuStreamEditorPlugIn : public LuEditorPlugIn
{
public:
    CLuStreamEditorPlugIn();
    ~CLuStreamEditorPlugIn() override;

protected:
    LuEditorModule *CreateModule(LuNode *node) override;
    // Workspace loaded (33): reopen; save state (40): store the open editors' placements.
    void HandleOwnMessage(int message, intptr_t param1, intptr_t param2) override;
};
