// The note editor library: the text of an LuStringVariable in a floating dialog.
#pragma once

#include "CLuNoteEditorDlg.h"
#include "LuEditorModuleOf.h"
#include "LuFloatingEditorPlugIn.h"

using CLuNoteEditorModule = LuEditorModuleOf<CLuNoteEditorDlg, LuStringVariable>;

class CLuNoteEditorPlugIn : public LuFloatingEditorPlugIn
{
public:
    // "Note Editor" for LuStringVariable, settings section "NoteEditor".
    CLuNoteEditorPlugIn();
    ~CLuNoteEditorPlugIn() override;

protected:
    LuEditorModule *CreateModule(LuNode *node) override;
};
