/*
 * Presents a variable node of several possible classes as a grid of cells that are read and
 * written as floats. The class is found by dynamic_cast on each call, so nothing about the
 * variable is cached. GetCellType decides whether there is a grid at all, GetRows and GetColumns
 * give its size, and InGrid uses them to guard GetCellValue and SetCellValue. SetCellValue
 * compares before it writes, so its answer tells a caller whether a new value was passed to the
 * variable.
 */
#include "LuVariableEditModel.h"

#include "LuBooleanVariable.h"
#include "LuDynamicVariable.h"
#include "LuFloatVariable.h"
#include "LuIntegerVariable.h"
#include "LuMatrixVariable.h"
#include "LuVectorVariable.h"

#include <cmath>
#include <limits>

namespace {

// Halves go away from zero, 2.5 to 3 and -2.5 to -3. The limits are tested in double before the
// cast, so 1e10 gives 2147483647 instead of an undefined conversion. A NaN would pass both tests,
// so callers must exclude it first.
int RoundHalfAway(float value)
{
    const double rounded = std::round(static_cast<double>(value));
    if (rounded >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (rounded <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

bool FloatDiffers(float a, float b)
{
    // The tolerance is absolute, whatever the size of the numbers, and a difference exactly equal
    // to it counts as no change.
    return std::fabs(a - b) > LuVariableEditModel::kFloatTolerance;
}

std::u16string Number(int value)
{
    const std::string narrow = std::to_string(value);
    return std::u16string(narrow.begin(), narrow.end());
}

} // namespace

// Later calls read through this pointer, so the variable must stay alive as long as the model is
// used.
LuVariableEditModel::LuVariableEditModel(LuNode *variable)
    : m_variable(variable)
{}

LuVariableEditCellType LuVariableEditModel::GetCellType() const
{
    // A dynamic_cast of a null pointer gives null, so a model without a variable falls through to
    // LU_VARIABLE_CELL_NONE and has an empty grid.
    if (dynamic_cast<LuBooleanVariable *>(m_variable))
        return LU_VARIABLE_CELL_BOOLEAN;
    if (dynamic_cast<LuIntegerVariable *>(m_variable))
        return LU_VARIABLE_CELL_INTEGER;
    if (dynamic_cast<LuFloatVariable *>(m_variable) ||
        dynamic_cast<LuVectorVariable *>(m_variable) ||
        dynamic_cast<LuMatrixVariable *>(m_variable))
        return LU_VARIABLE_CELL_FLOAT;
    if (auto *dynamic = dynamic_cast<LuDynamicVariable *>(m_variable)) {
        // A dynamic variable carries its element type at run time; a type not listed here leaves
        // the switch and has no cells.
        switch (dynamic->GetDynamicVariableType()) {
        case LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT:
            return LU_VARIABLE_CELL_FLOAT;
        case LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER:
            return LU_VARIABLE_CELL_INTEGER;
        case LuDynamicVariable::LU_DYNAMIC_VARIABLE_BOOLEAN:
            return LU_VARIABLE_CELL_BOOLEAN;
        }
    }
    return LU_VARIABLE_CELL_NONE;
}

int LuVariableEditModel::GetRows() const
{
    // Classes without cells must answer 0 here, since the last return would otherwise give them
    // one row and make InGrid accept a cell.
    if (GetCellType() == LU_VARIABLE_CELL_NONE)
        return 0;
    if (dynamic_cast<LuMatrixVariable *>(m_variable))
        return 4;
    if (auto *dynamic = dynamic_cast<LuDynamicVariable *>(m_variable))
        return dynamic->GetNumRows();
    return 1;
}

int LuVariableEditModel::GetColumns() const
{
    if (GetCellType() == LU_VARIABLE_CELL_NONE)
        return 0;
    // A vector is one row of four columns, so its component index is the column; GetCellValue and
    // SetCellValue rely on this.
    if (dynamic_cast<LuMatrixVariable *>(m_variable) ||
        dynamic_cast<LuVectorVariable *>(m_variable))
        return 4;
    if (auto *dynamic = dynamic_cast<LuDynamicVariable *>(m_variable))
        return dynamic->GetNumColumns();
    return 1;
}

bool LuVariableEditModel::InGrid(int row, int column) const
{
    return row >= 0 && column >= 0 && row < GetRows() && column < GetColumns();
}

std::u16string LuVariableEditModel::GetCellLabel(int row, int column) const
{
    const int rows = GetRows();
    const int columns = GetColumns();
    if (rows == 1 && columns == 1)
        return u"Value";
    if (rows == 1 || columns == 1) {
        // A single row is counted by column and a single column by row. In a 1 x 4 grid column 2
        // is "Z", in a 6 x 1 grid row 5 is "[5]", and in a 4 x 4 grid cell 1, 2 is "[1,2]".
        const int index = rows == 1 ? column : row;
        const int length = rows == 1 ? columns : rows;
        if (length <= 4) {
            static const char16_t *const axes[] = {u"X", u"Y", u"Z", u"W"};
            // The position is not checked against the grid in this method, so the index is tested
            // here to stay inside the four names.
            return index >= 0 && index < 4 ? axes[index] : u"";
        }
        return u"[" + Number(index) + u"]";
    }
    return u"[" + Number(row) + u"," + Number(column) + u"]";
}

void LuVariableEditModel::GetRange(float &min, float &max, bool &clamp) const
{
    // These defaults remain for a boolean variable and for classes without a range of their own.
    min = 0.0f;
    max = 1.0f;
    clamp = false;
    if (auto *f = dynamic_cast<LuFloatVariable *>(m_variable)) {
        min = f->GetMin();
        max = f->GetMax();
        clamp = f->IsClamped();
    } else if (auto *i = dynamic_cast<LuIntegerVariable *>(m_variable)) {
        min = static_cast<float>(i->GetMin());
        max = static_cast<float>(i->GetMax());
        clamp = i->IsClamped();
    } else if (auto *v = dynamic_cast<LuVectorVariable *>(m_variable)) {
        min = v->GetMin();
        max = v->GetMax();
        clamp = v->IsClamped();
    } else if (dynamic_cast<LuMatrixVariable *>(m_variable)) {
        // The matrix gets a fixed range for display, and clamp stays false, so values outside it
        // are not declared invalid.
        min = kMatrixSliderMin;
        max = kMatrixSliderMax;
    } else if (auto *d = dynamic_cast<LuDynamicVariable *>(m_variable)) {
        clamp = d->IsClamped();
        if (d->GetDynamicVariableType() == LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT) {
            d->GetFloatMinMax(min, max);
        } else if (d->GetDynamicVariableType() == LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER) {
            int lo = 0;
            int hi = 0;
            d->GetIntegerMinMax(lo, hi);
            min = static_cast<float>(lo);
            max = static_cast<float>(hi);
        } else {
            // Booleans have no range to keep to, so the flag read above is dropped and 0 to 1
            // stays.
            clamp = false;
        }
    }
}

float LuVariableEditModel::GetCellValue(int row, int column) const
{
    // A cell outside the grid reads as 0, which looks the same as a stored zero; callers that must
    // tell them apart check the grid size.
    if (!InGrid(row, column))
        return 0.0f;
    if (auto *b = dynamic_cast<LuBooleanVariable *>(m_variable))
        return b->GetValue() ? 1.0f : 0.0f;
    if (auto *i = dynamic_cast<LuIntegerVariable *>(m_variable))
        return static_cast<float>(i->GetValue());
    if (auto *f = dynamic_cast<LuFloatVariable *>(m_variable))
        return f->GetValue();
    if (auto *v = dynamic_cast<LuVectorVariable *>(m_variable))
        return v->GetValue(column);
    if (auto *m = dynamic_cast<LuMatrixVariable *>(m_variable))
        return m->GetValue(row, column);
    if (auto *d = dynamic_cast<LuDynamicVariable *>(m_variable)) {
        switch (d->GetDynamicVariableType()) {
        case LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT:
            return d->GetFloatData(row, column);
        case LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER:
            return static_cast<float>(d->GetIntegerData(row, column));
        case LuDynamicVariable::LU_DYNAMIC_VARIABLE_BOOLEAN:
            return d->GetBooleanData(row, column) != 0 ? 1.0f : 0.0f;
        }
    }
    return 0.0f;
}

bool LuVariableEditModel::SetCellValue(int row, int column, float value)
{
    // False covers both a refused input and an unchanged value. The finite test also protects
    // RoundHalfAway below. The limits from GetRange are not applied in this method.
    if (!InGrid(row, column) || !std::isfinite(value))
        return false;
    if (auto *b = dynamic_cast<LuBooleanVariable *>(m_variable)) {
        const bool flag = value != 0.0f;
        if (flag == b->GetValue())
            return false;
        b->SetValue(flag);
        return true;
    }
    if (auto *i = dynamic_cast<LuIntegerVariable *>(m_variable)) {
        // Rounding comes before the comparison, so typing 2.4 over a stored 2 counts as no change.
        const int whole = RoundHalfAway(value);
        if (whole == i->GetValue())
            return false;
        i->SetValue(whole);
        return true;
    }
    if (auto *f = dynamic_cast<LuFloatVariable *>(m_variable)) {
        // Differences within the tolerance are not written, so a value that comes back slightly
        // altered by its text form does not count as an edit.
        if (!FloatDiffers(value, f->GetValue()))
            return false;
        f->SetValue(value);
        return true;
    }
    if (auto *v = dynamic_cast<LuVectorVariable *>(m_variable)) {
        if (!FloatDiffers(value, v->GetValue(column)))
            return false;
        v->SetValue(column, value);
        return true;
    }
    if (auto *m = dynamic_cast<LuMatrixVariable *>(m_variable)) {
        if (!FloatDiffers(value, m->GetValue(row, column)))
            return false;
        m->SetValue(row, column, value);
        return true;
    }
    if (auto *d = dynamic_cast<LuDynamicVariable *>(m_variable)) {
        switch (d->GetDynamicVariableType()) {
        case LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT:
            if (!FloatDiffers(value, d->GetFloatData(row, column)))
                return false;
            d->SetFloatData(row, column, value);
            return true;
        case LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER: {
            const int whole = RoundHalfAway(value);
            if (whole == d->GetIntegerData(row, column))
                return false;
            d->SetIntegerData(row, column, whole);
            return true;
        }
        case LuDynamicVariable::LU_DYNAMIC_VARIABLE_BOOLEAN: {
            const int flag = value != 0.0f ? 1 : 0;
            // The stored number is reduced to 0 or 1 first, so a stored 5 already counts as true
            // and is not rewritten as 1.
            if (flag == (d->GetBooleanData(row, column) != 0 ? 1 : 0))
                return false;
            d->SetBooleanData(row, column, flag);
            return true;
        }
        }
    }
    return false;
}
