/*
 * Turns the editor's inputs into changes of one LuDynamicVariable and tells the host about them. A
 * setter first returns early when there is no variable, then passes its change with a control id
 * through ApplyValue or ApplyShape, while the two flag setters record and write directly. Undo
 * recorder and owner are optional: without them edits still reach the variable, only unrecorded or
 * unannounced. Open must run before Cancel, because Cancel restores the snapshot that Open takes.
 */
#include "LuDynamicVariableEditorModel.h"

#include "LuEditorModuleHost.h"
#include "LuEditorUndoRecorder.h"
#include "LuMessageType.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Halves away from zero.
int Round(float value)
{
    return static_cast<int>(std::lround(value));
}

} // namespace

LuDynamicVariableEditorModel::LuDynamicVariableEditorModel(LuDynamicVariable *edited,
                                                           LuEditorModuleHost *plugIn,
                                                           LuEditorUndoRecorder *recorder)
    : variable(edited)
    , owner(plugIn)
    , undo(recorder)
    , cells(edited)
{}

void LuDynamicVariableEditorModel::Open()
{
    snapshot.Take(variable);
}

void LuDynamicVariableEditorModel::Announce(int message)
{
    if (owner && variable)
        owner->BroadcastThrottled(message, variable, false);
}

int LuDynamicVariableEditorModel::CellID(int row, int column) const
{
    // Counting at least one column keeps this in step with CellOf, which divides by the same
    // number. With 3 columns, row 1, column 2 gives 0x8000 + 1 x 3 + 2 = 0x8005. The id depends on
    // the current column count, so it must not be kept across a change of shape.
    const int columns = variable ? std::max(variable->GetNumColumns(), 1) : 1;
    return kFirstCell + row * columns + column;
}

bool LuDynamicVariableEditorModel::CellOf(int id, int *row, int *column) const
{
    if (!variable)
        return false;
    const int columns = std::max(variable->GetNumColumns(), 1);
    const int index = id - kFirstCell;
    // Rejects ids below the first cell and past the last one, leaving the outputs untouched. In a
    // 2 x 3 table the indexes 0 to 5 pass, and 5 becomes row 1, column 2.
    if (index < 0 || index >= variable->GetNumRows() * columns)
        return false;
    *row = index / columns;
    *column = index % columns;
    return true;
}

std::u16string LuDynamicVariableEditorModel::CellLabel(int row, int column) const
{
    return cells.GetCellLabel(row, column);
}

float LuDynamicVariableEditorModel::CellValue(int row, int column) const
{
    return cells.GetCellValue(row, column);
}

bool LuDynamicVariableEditorModel::SetCell(int row, int column, float value)
{
    if (!variable)
        return false;
    return ApplyValue(CellID(row, column), [&] { return cells.SetCellValue(row, column, value); });
}

bool LuDynamicVariableEditorModel::SetMinimum(float value)
{
    if (!variable)
        return false;
    return ApplyValue(kMinimum, [&] { return SetBound(true, value); });
}

bool LuDynamicVariableEditorModel::SetMaximum(float value)
{
    if (!variable)
        return false;
    return ApplyValue(kMaximum, [&] { return SetBound(false, value); });
}

// Reads both ends, changes one through a reference and writes both back, since the variable takes
// them only as a pair. Callers have already checked that there is a variable.
bool LuDynamicVariableEditorModel::SetBound(bool minimumSide, float value)
{
    switch (variable->GetDynamicVariableType()) {
    case LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT: {
        float minimum = 0.0f, maximum = 0.0f;
        variable->GetFloatMinMax(minimum, maximum);
        float &bound = minimumSide ? minimum : maximum;
        if (std::fabs(value - bound) <= LuVariableEditModel::kFloatTolerance)
            return false;
        bound = value;
        variable->SetFloatMinMax(minimum, maximum);
        return true;
    }
    case LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER: {
        int minimum = 0, maximum = 0;
        variable->GetIntegerMinMax(minimum, maximum);
        int &bound = minimumSide ? minimum : maximum;
        // Compares the rounded number, so 2.4 against a bound of 2 is no change, while 2.5 becomes
        // 3.
        if (Round(value) == bound)
            return false;
        bound = Round(value);
        variable->SetIntegerMinMax(minimum, maximum);
        return true;
    }
    default:
        return false;
    }
}

bool LuDynamicVariableEditorModel::ApplyValue(int id, const std::function<bool()> &change)
{
    // Without a recorder the change runs directly; either way its result decides whether anything
    // is announced.
    const bool changed = undo ? undo->Apply(variable, id, change) : change();
    if (changed)
        Announce(LU_MSG_NODE_VALUE_CHANGED);
    return changed;
}

void LuDynamicVariableEditorModel::SetClamped(bool clamped)
{
    if (!variable)
        return;
    // The recorder is called before the write, while the variable still has its old flag. There is
    // no comparison with the current flag, so setting the same state again is announced too.
    if (undo)
        undo->BeforeChange(variable, kClamp);
    variable->SetIsClamped(clamped);
    Announce(LU_MSG_NODE_VALUE_CHANGED);
}

void LuDynamicVariableEditorModel::SetNormalized(bool normalized)
{
    if (!variable)
        return;
    if (undo)
        undo->BeforeChange(variable, kNormalize);
    variable->SetIsNormalized(normalized);
    Announce(LU_MSG_NODE_VALUE_CHANGED);
}

bool LuDynamicVariableEditorModel::SetRows(int rows)
{
    if (!variable)
        return false;
    // Limiting comes before the comparison: asking for 9 rows in a table of 4 becomes 4 and ends
    // here, with no undo step or announcement.
    rows = std::clamp(rows, 1, 4);
    if (rows == variable->GetNumRows())
        return false;
    return ApplyShape(kRows, [&] { return variable->SetNumRows(rows); });
}

bool LuDynamicVariableEditorModel::SetColumns(int columns)
{
    if (!variable)
        return false;
    columns = std::clamp(columns, 1, 4);
    if (columns == variable->GetNumColumns())
        return false;
    return ApplyShape(kColumns, [&] { return variable->SetNumColumns(columns); });
}

// A new shape is an undo step of its own: it never merges with the value edits around it.
bool LuDynamicVariableEditorModel::ApplyShape(int id, const std::function<bool()> &change)
{
    if (undo) {
        undo->Break();
        // A refused change returns before the second Break and is not announced.
        if (!undo->Apply(variable, id, change))
            return false;
        undo->Break();
    } else if (!change()) {
        return false;
    }
    Announce(LU_MSG_NODE_UPDATED);
    return true;
}

void LuDynamicVariableEditorModel::Cancel()
{
    if (!variable || !snapshot.IsTaken())
        return;
    // The undo step comes before the restore, while the variable still holds the edited state.
    if (undo)
        undo->Step(variable, kCancel);
    snapshot.Restore(variable);
    // Goes out at once instead of through the throttle that the edits use.
    if (owner)
        owner->BroadcastNow(LU_MSG_NODE_VALUE_CHANGED, variable, false);
}

int LuDynamicVariableEditorModel::IconIndexOf(const LuDynamicVariable *v)
{
    if (!v || !v->IsFixedSize())
        return 9;
    const int rows = v->GetNumRows();
    const int columns = v->GetNumColumns();
    // Rows and columns count alike: 1 x 3 and 3 x 1 both give 13.
    if (std::min(rows, columns) == 1) {
        switch (std::max(rows, columns)) {
        case 1:
            return v->GetDynamicVariableType() == LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER
                       ? 18
                       : 11;
        case 2:
            return 12;
        case 3:
            return 13;
        case 4:
            return 14;
        default:
            return 9;
        }
    }
    // Squares follow on from 15, so 3 x 3 gives 15 + 3 - 2 = 16; a 2 x 3 table falls through to 9.
    if (rows == columns && rows >= 2 && rows <= 4)
        return 15 + rows - 2;
    return 9;
}

bool LuDynamicVariableEditorModel::IsVectorShape() const
{
    if (!variable)
        return false;
    const int rows = variable->GetNumRows();
    const int columns = variable->GetNumColumns();
    // A single 1 x 1 value is no vector here, and unlike the icon choice the test ignores whether
    // the size is fixed.
    return std::min(rows, columns) == 1 && std::max(rows, columns) >= 2 &&
           std::max(rows, columns) <= 4;
}
