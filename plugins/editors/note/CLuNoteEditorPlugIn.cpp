#include "CLuNoteEditorPlugIn.h"

#include "LuEditorPlugInIDs.h"

CLuNoteEditorPlugIn::CLuNoteEditorPlugIn()
    : LuFloatingEditorPlugIn(LU_PLUGIN_ID_NOTE_EDITOR, {u"LuStringVariable"}, u"Note Editor",
                             u"NoteEditor")
{}

CLuNoteEditorPlugIn::~CLuNoteEditorPlugIn() = default;

LuEditorModule *CLuNoteEditorPlugIn::CreateModule(LuNode *node)
{
    // The host offers the editor for string variables only; a node of another class would
    // leave the dialog without a note.
    return CLuNoteEditorModule::MakeFor(&host, node);
}
