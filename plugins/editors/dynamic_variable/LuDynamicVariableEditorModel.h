// The dynamic variable editor's edits of one LuDynamicVariable, without a window: cells, range,
// clamp and normalise flags and the table's shape go straight into the variable; a change is
// announced through the library's throttle with a null sender (node updated for a new shape,
// value changed otherwise); each burst of changes of one field is one undo operation; Cancel
// puts back the variable as it was when the editor opened.
#pragma once

#include "LuDynamicVariable.h"
#include "LuEditorSnapshot.h"
#include "LuVariableEditModel.h"

#include <functional>
#include <string>

class LuEditorModuleHost;
class LuEditorUndoRecorder;

class LuDynamicVariableEditorModel
{
public:
    // Control ids: the first cell (cells run row by row from it), the range edits, the boxes,
    // the shape edits.
    enum {
        kFirstCell = 0x8000,
        kRows = 7010,
        kColumns = 7011,
        kClamp = 7012,
        kMinimum = 7013,
        kMaximum = 7014,
        kNormalize = 7015,
        kCancel = 2
    };

    LuDynamicVariableEditorModel(LuDynamicVariable *variable, LuEditorModuleHost *owner,
                                 LuEditorUndoRecorder *undo);

    LuDynamicVariable *GetVariable() const { return variable; }
    void Open();

    // The cell's control id (0x8000 + row x columns + column) and back; false for an id that is
    // no cell of the current shape.
    int CellID(int row, int column) const;
    bool CellOf(int id, int *row, int *column) const;
    // "Value", "X" ... "W", "[%d]" or "[%d,%d]" (LuVariableEditModel).
    std::u16string CellLabel(int row, int column) const;
    float CellValue(int row, int column) const;

    // A cell's number: floats when they differ by more than 0.00001, integers rounded (halves
    // away from zero) when that differs, booleans when the state differs. True, and announced,
    // when the variable changed.
    bool SetCell(int row, int column, float value);
    // The range's bounds: floats beyond the tolerance, integers rounded; booleans nothing. The
    // variable keeps the smaller as its minimum.
    bool SetMinimum(float value);
    bool SetMaximum(float value);
    void SetClamped(bool clamped);
    void SetNormalized(bool normalized);
    // The table's shape, limited to 1 to 4; nothing for the number it has. True when it
    // changed (announced as node updated; the editor rebuilds its grid at once).
    bool SetRows(int rows);
    bool SetColumns(int columns);
    void Cancel();

    // The host icon of the variable's pane: fixed vectors by length (1: 18 for integers,
    // 11 otherwise; 2: 12; 3: 13; 4: 14; longer: 9), fixed squares 2 to 4 (15 to 17), any other 9.
    static int IconIndexOf(const LuDynamicVariable *variable);
    // Whether the shape is a vector of 2 to 4 (for "Normalize").
    bool IsVectorShape() const;

private:
    void Announce(int message);
    // Moves one end of the float or integer range; false when it already stands there.
    bool SetBound(bool minimumSide, float value);
    // Runs a value change through the undo recorder (when there is one) and announces it.
    bool ApplyValue(int id, const std::function<bool()> &change);
    // The same for a change of shape, which is announced as an update of the node.
    bool ApplyShape(int id, const std::function<bool()> &change);

    LuDynamicVariable *variable;
    LuEditorModuleHost *owner;
    LuEditorUndoRecorder *undo;
    LuVariableEditModel cells;
    LuEditorSnapshot<LuDynamicVariable> snapshot;
};
