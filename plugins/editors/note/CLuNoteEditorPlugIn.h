// The note editor library: the text of an LuStringVariable in a floating dialog.
#pragma once

#include "LuEditorModule.h"
#include "LuFloatingEditorPlugIn.h"

class CLuNoteEditorModule : public LuEditorModule
{
public:
    CLuNoteEditorModule(LuEditorModuleHost *owner, LuNode *node);
    bool CreateEditorWindow(QWidget *parent, LuNode *node) override;
};

class CLuNoteEditorPlugIn : public LuFloatingEditorPlugIn
{
public:
    // "Note Editor" for LuStringVariable, settings section "NoteEditor".
    CLuNoteEditorPlugIn();
    ~CLuNoteEditorPlugIn() override;

protected:
    LuEditorModule *CreateModule(LuNode *node) override;
};
