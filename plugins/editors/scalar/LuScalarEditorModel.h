// The scalar editor's edits of one LuFloatVariable, without a window: the value, the range and
// the clamp flag go straight into the variable; a change is announced with value changed (6)
// through the library's throttle with the plug-in's id; each burst of changes of one field is
// one undo operation; Cancel puts back the variable as it was when the editor opened.
#pragma once

#include "LuEditorSnapshot.h"
#include "LuFloatVariable.h"

class LuEditorModuleHost;
class LuEditorUndoRecorder;

class LuScalarEditorModel
{
public:
    // The fields of the dialog, by control id.
    enum Field { kValue = 7000, kMinimum = 2009, kMaximum = 2010, kClamp = 2012, kCancel = 2 };

    // owner and undo may be null (no announcements, no undo records).
    LuScalarEditorModel(LuFloatVariable *variable, LuEditorModuleHost *owner,
                        LuEditorUndoRecorder *undo);

    LuFloatVariable *GetVariable() const { return variable; }
    // Takes the snapshot that Cancel puts back.
    void Open();

    // Writes the three numbers of the edits (field: the one that changed): the value, then
    // the minimum and the maximum; a clamped value is raised to the minimum when the minimum is
    // above it, else lowered to the maximum when it exceeds it. True, and announced, when value,
    // minimum or maximum changed.
    bool Apply(float value, float minimum, float maximum, Field field);
    // The clamp box: on applies the range at once (Apply with the edits' numbers), off leaves the
    // value as it is. Announced either way.
    void SetClamped(bool clamped, float value, float minimum, float maximum);
    // A slider edit moved (message 2225): with the clamp on a changed range is applied;
    // otherwise a changed value. True when something changed.
    bool SliderMoved(float value, float minimum, float maximum);
    // Puts the snapshot back and announces it at once (never held back by the throttle).
    void Cancel();

private:
    void Announce(bool now);

    LuFloatVariable *variable;
    LuEditorModuleHost *owner;
    LuEditorUndoRecorder *undo;
    LuEditorSnapshot<LuFloatVariable> snapshot;
};
