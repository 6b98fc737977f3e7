// The value editor's view of a variable, apart from its window: every editable variable is a
// grid of cells (a boolean, integer or float 1 x 1, a vector 1 x 4, a matrix 4 x 4, a dynamic
// variable its rows x columns) with a label per cell, the range and clamp its cells show, and
// the reading and writing of one cell.
#pragma once

#include <string>

class LuNode;

enum LuVariableEditCellType {
    LU_VARIABLE_CELL_NONE,    // not a variable the editor takes
    LU_VARIABLE_CELL_FLOAT,   // a number
    LU_VARIABLE_CELL_INTEGER, // a whole number
    LU_VARIABLE_CELL_BOOLEAN, // a check box
};

class LuVariableEditModel
{
public:
    // Matrices have no range of their own; their cells' sliders run over this one.
    static constexpr float kMatrixSliderMin = -100.0f;
    static constexpr float kMatrixSliderMax = 100.0f;
    // Float cells take a number only when it differs by more than this.
    static constexpr float kFloatTolerance = 0.00001f;

    // Takes LuBooleanVariable, LuIntegerVariable, LuFloatVariable, LuVectorVariable,
    // LuMatrixVariable and LuDynamicVariable; anything else (null too) has no cells.
    explicit LuVariableEditModel(LuNode *variable);

    LuNode *GetVariable() const { return m_variable; }
    LuVariableEditCellType GetCellType() const;
    // The grid's size now (a dynamic variable can change shape); 0 x 0 without cells.
    int GetRows() const;
    int GetColumns() const;

    // "Value" for a single cell; "X", "Y", "Z", "W" along a vector of 2 to 4; "[%d]" along a
    // longer one; "[%d,%d]" (row, column) otherwise.
    std::u16string GetCellLabel(int row, int column) const;

    // The range the cells' sliders run over and whether the variable clamps to it. Booleans
    // have 0 to 1, matrices the fixed slider range without clamp.
    void GetRange(float &min, float &max, bool &clamp) const;

    // A cell's value as a number (booleans 0 or 1); 0 outside the grid.
    float GetCellValue(int row, int column) const;
    // Writes a cell: floats when they differ by more than the tolerance, integers rounded to
    // the nearest whole number (halves away from zero) when that differs, booleans as
    // value != 0 when that differs. True when the variable changed.
    bool SetCellValue(int row, int column, float value);

private:
    bool InGrid(int row, int column) const;

    LuNode *m_variable;
};
