#include "CLuNoteEditorPlugIn.h"

#include "CLuNoteEditorDlg.h"
#include "LuEditorPlugInIDs.h"

CLuNoteEditorModule::CLuNoteEditorModule(LuEditorModuleHost *plugIn, LuNode *node)
    : LuEditorModule(plugIn, node)
{}

bool CLuNoteEditorModule::CreateEditorWindow(QWidget *parent, LuNode *node)
{
    auto *editor = new CLuNoteEditorDlg(this, dynamic_cast<LuStringVariable *>(node), parent);
    SetWindow(editor);
    return editor->Create();
}

CLuNoteEditorPlugIn::CLuNoteEditorPlugIn()
    : LuFloatingEditorPlugIn(LU_PLUGIN_ID_NOTE_EDITOR, {u"LuStringVariable"}, u"Note Editor",
                             u"NoteEditor")
{}

CLuNoteEditorPlugIn::~CLuNoteEditorPlugIn() = default;

LuEditorModule *CLuNoteEditorPlugIn::CreateModule(LuNode *node)
{
    // The host offers the editor for string variables only; a node of another class would
    // leave the dialog without a note.
    if (!dynamic_cast<LuStringVariable *>(node))
        return nullptr;
    return new CLuNoteEditorModule(&host, node);
}
