// The note editor's edits of one LuStringVariable, without a window: the field's whole text
// goes into the variable on every change; a change is announced with value changed (6) through
// the library's throttle with a null sender; each burst of typing is one undo operation; Cancel
// puts back the text the note had when the editor opened.
#pragma once

#include "LuEditorSnapshot.h"
#include "LuStringVariable.h"

#include <string>

class LuEditorModuleHost;
class LuEditorUndoRecorder;

class LuNoteEditorModel
{
public:
    enum { kTextField = 7006, kCancelField = 2 };

    LuNoteEditorModel(LuStringVariable *note, LuEditorModuleHost *owner,
                      LuEditorUndoRecorder *undo);

    LuStringVariable *GetNote() const { return note; }
    void Open();
    // The note's text, lines ended by "\n" as the field has them (the note keeps "\r\n",
    // the form the workspace's text blocks are read into).
    std::u16string GetText() const;
    // Writes the field's text (lines ended by "\n") in the note's form; true, and announced,
    // when it differs from the note's (compared case-sensitively).
    bool Commit(const std::u16string &text);
    // Puts the snapshot back and announces it at once.
    void Cancel();

private:
    LuStringVariable *note;
    LuEditorModuleHost *owner;
    LuEditorUndoRecorder *undo;
    LuEditorSnapshot<LuStringVariable> snapshot;
};
