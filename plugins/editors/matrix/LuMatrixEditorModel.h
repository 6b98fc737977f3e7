// The matrix editor's edits of one LuMatrixVariable, without a window: each of the 16 elements
// goes straight into the variable and is announced with value changed (6) at once and with a
// null sender (the editor's own modules see it too); the identity button sets all 16 with one
// announcement; Cancel puts back the variable as it was when the editor opened. Each burst of
// changes of one element is one undo operation.
#pragma once

#include "LuEditorSnapshot.h"
#include "LuMatrixVariable.h"

class LuEditorModuleHost;
class LuEditorUndoRecorder;

class LuMatrixEditorModel
{
public:
    // Undo fields besides the elements 0 to 15.
    enum { kIdentityField = 5008, kCancelField = 2 };

    LuMatrixEditorModel(LuMatrixVariable *variable, LuEditorModuleHost *owner,
                        LuEditorUndoRecorder *undo);

    LuMatrixVariable *GetVariable() const { return variable; }
    void Open();

    // Element k (0 to 15) becomes value; false, with nothing sent, when it already is.
    bool SetElement(int k, float value);
    // 1 on the diagonal (elements 0, 5, 10, 15), 0 elsewhere; one announcement.
    void SetIdentity();
    // Puts the snapshot back and announces it.
    void Cancel();

    // The control id of the edit showing element k (row r = k / 4, column c = k % 4): 5000,
    // 5016, 5024 or 5032 for the columns, plus 2r; -1 outside 0 to 15.
    static int ControlIDOfElement(int k);
    // The element an edit's id shows; -1 for other ids.
    static int ElementOfControlID(int id);

private:
    void Announce();

    LuMatrixVariable *variable;
    LuEditorModuleHost *owner;
    LuEditorUndoRecorder *undo;
    LuEditorSnapshot<LuMatrixVariable> snapshot;
};
