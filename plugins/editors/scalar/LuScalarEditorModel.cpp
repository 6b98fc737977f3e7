/*
 * Carries the scalar dialog's edits into one LuFloatVariable and tells listeners about them. Apply
 * is the core: SetClamped and SliderMoved feed the dialog's three numbers into it, and it records
 * undo, writes, clamps and announces. Open must run before Cancel can do anything, because Cancel
 * relies on the snapshot taken there.
 */
#include "LuScalarEditorModel.h"

#include "LuEditorModuleHost.h"
#include "LuEditorUndoRecorder.h"
#include "LuMessageType.h"

LuScalarEditorModel::LuScalarEditorModel(LuFloatVariable *edited, LuEditorModuleHost *plugIn,
                                         LuEditorUndoRecorder *recorder)
    : variable(edited)
    , owner(plugIn)
    , undo(recorder)
{}

void LuScalarEditorModel::Open()
{
    snapshot.Take(variable);
}

void LuScalarEditorModel::Announce(bool now)
{
    if (!owner || !variable)
        return;
    if (now)
        owner->BroadcastNow(LU_MSG_NODE_VALUE_CHANGED, variable, true);
    else
        owner->BroadcastThrottled(LU_MSG_NODE_VALUE_CHANGED, variable, true);
}

bool LuScalarEditorModel::Apply(float value, float minimum, float maximum, Field field)
{
    if (!variable)
        return false;
    const float oldValue = variable->GetValue();
    const float oldMinimum = variable->GetMin();
    const float oldMaximum = variable->GetMax();
    // Nothing typed differs: no undo record, no announcement.
    if (value == oldValue && minimum == oldMinimum && maximum == oldMaximum)
        return false;
    if (undo)
        undo->BeforeChange(variable, field);
    variable->SetValue(value);
    // Read back, since the variable's own clamp may already have altered the number.
    float result = variable->GetValue();
    variable->SetMin(minimum);
    variable->SetMax(maximum);
    // With 0.5 and a new range of 0 to 0.25, result exceeds the maximum and becomes 0.25.
    if (variable->IsClamped()) {
        if (variable->GetMin() > result)
            result = variable->GetMin();
        else if (result > variable->GetMax())
            result = variable->GetMax();
        if (result != variable->GetValue())
            variable->SetValue(result);
    }
    // Compares again after clamping: with the value at 1 in a clamped range of 0 to 1, typing 4
    // ends at 1, so nothing is announced.
    if (variable->GetValue() == oldValue && variable->GetMin() == oldMinimum &&
        variable->GetMax() == oldMaximum)
        return false;
    Announce(false);
    return true;
}

void LuScalarEditorModel::SetClamped(bool clamped, float value, float minimum, float maximum)
{
    if (!variable)
        return;
    if (undo)
        undo->BeforeChange(variable, kClamp);
    // Set before Apply, whose clamping step tests this flag.
    variable->SetIsClamped(clamped);
    if (clamped)
        Apply(value, minimum, maximum, kClamp);
    // Apply stays silent when the numbers match, yet the flag may have changed.
    Announce(false);
}

bool LuScalarEditorModel::SliderMoved(float value, float minimum, float maximum)
{
    if (!variable)
        return false;
    // If both limits differ, the edit is recorded under kMinimum.
    if (variable->IsClamped() && (minimum != variable->GetMin() || maximum != variable->GetMax()))
        return Apply(value, minimum, maximum, minimum != variable->GetMin() ? kMinimum : kMaximum);
    if (value != variable->GetValue())
        return Apply(value, minimum, maximum, kValue);
    return false;
}

void LuScalarEditorModel::Cancel()
{
    if (!variable || !snapshot.IsTaken())
        return;
    if (undo)
        undo->Step(variable, kCancel);
    snapshot.Restore(variable);
    Announce(true);
}
