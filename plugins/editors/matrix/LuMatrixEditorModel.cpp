/*
 * Applies edits directly to the variable. Every change keeps one order: the undo recorder is told
 * first, while the old values are still there, then the variable is written, then the change is
 * broadcast so that receivers read the new values. Open must precede Cancel, which does nothing
 * without a snapshot.
 */
#include "LuMatrixEditorModel.h"

#include "LuEditorModuleHost.h"
#include "LuEditorUndoRecorder.h"
#include "LuMessageType.h"

namespace {

const int kColumnBase[4] = {5000, 5016, 5024, 5032};

} // namespace

LuMatrixEditorModel::LuMatrixEditorModel(LuMatrixVariable *edited, LuEditorModuleHost *plugIn,
                                         LuEditorUndoRecorder *recorder)
    : variable(edited)
    , owner(plugIn)
    , undo(recorder)
{}

void LuMatrixEditorModel::Open()
{
    snapshot.Take(variable);
}

int LuMatrixEditorModel::ControlIDOfElement(int k)
{
    if (k < 0 || k > 15)
        return -1;
    return kColumnBase[k % 4] + 2 * (k / 4);
}

int LuMatrixEditorModel::ElementOfControlID(int id)
{
    // The column bases are unevenly spaced, so the id is searched for rather than computed back;
    // ids between the edits' ids match nothing.
    for (int k = 0; k < 16; ++k)
        if (ControlIDOfElement(k) == id)
            return k;
    return -1;
}

void LuMatrixEditorModel::Announce()
{
    if (owner && variable)
        owner->Broadcast(LU_MSG_NODE_VALUE_CHANGED, variable, false);
}

bool LuMatrixEditorModel::SetElement(int k, float value)
{
    if (!variable || k < 0 || k > 15 || variable->GetValue(k) == value)
        return false;
    if (undo)
        undo->BeforeChange(variable, k);
    variable->SetValue(k, value);
    Announce();
    return true;
}

void LuMatrixEditorModel::SetIdentity()
{
    if (!variable)
        return;
    if (undo)
        undo->Step(variable, kIdentityField);
    for (int k = 0; k < 16; ++k)
        variable->SetValue(k, k % 5 == 0 ? 1.0f : 0.0f);
    Announce();
}

void LuMatrixEditorModel::Cancel()
{
    if (!variable || !snapshot.IsTaken())
        return;
    // Cancelling is itself recorded as a step, before the snapshot overwrites the edited values.
    if (undo)
        undo->Step(variable, kCancelField);
    snapshot.Restore(variable);
    Announce();
}
