// The value editor's view of the variables: grid shapes and labels, ranges, and cell writes
// with the float tolerance and whole-number rounding.
#include "LuVariableEditModel.h"

#include "LuBooleanVariable.h"
#include "LuColorVariable.h"
#include "LuDynamicVariable.h"
#include "LuFloatVariable.h"
#include "LuIntegerVariable.h"
#include "LuMatrixVariable.h"
#include "LuTestHost.h"
#include "LuVectorVariable.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Adds nothing to the base fixture but a suite name of its own.
class LuVariableEditModelTest : public LuHostTest
{
};

// The model takes its grid from the kind of variable: single values are 1 by 1, a vector is one
// row of four, a matrix 4 by 4, and a dynamic table has whatever size it was given.
TEST_F(LuVariableEditModelTest, ShapesAndCellTypesOfTheVariables)
{
    LuBooleanVariable boolean(true);
    LuIntegerVariable integer(3);
    LuFloatVariable scalar(0.5f);
    LuVectorVariable vector(1.0f, 2.0f, 3.0f, 4.0f);
    LuMatrixVariable matrix;
    LuDynamicVariable table;
    // Unequal rows and columns, so that a swap of the two would show.
    table.SetNumRows(2);
    table.SetNumColumns(3);
    LuColorVariable color(1.0f, 0.0f, 0.0f, 1.0f);

    struct Case
    {
        // Points to one of the locals above, or is null. Null must give the same empty grid as a
        // colour, which has no cells to edit.
        LuNode *node;
        LuVariableEditCellType type;
        int rows;
        int columns;
    };
    const Case cases[] = {
        {&boolean, LU_VARIABLE_CELL_BOOLEAN, 1, 1}, {&integer, LU_VARIABLE_CELL_INTEGER, 1, 1},
        {&scalar, LU_VARIABLE_CELL_FLOAT, 1, 1},    {&vector, LU_VARIABLE_CELL_FLOAT, 1, 4},
        {&matrix, LU_VARIABLE_CELL_FLOAT, 4, 4},    {&table, LU_VARIABLE_CELL_FLOAT, 2, 3},
        {&color, LU_VARIABLE_CELL_NONE, 0, 0},      {nullptr, LU_VARIABLE_CELL_NONE, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.node ? LuTestText(c.node->GetType()) : std::string("null"));
        const LuVariableEditModel model(c.node);
        EXPECT_EQ(c.type, model.GetCellType());
        EXPECT_EQ(c.rows, model.GetRows());
        EXPECT_EQ(c.columns, model.GetColumns());
    }
    // The cell type follows the table's type setting, while the other variables have a fixed one.
    table.SetDynamicVariableType(LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER);
    EXPECT_EQ(LU_VARIABLE_CELL_INTEGER, LuVariableEditModel(&table).GetCellType());
    table.SetDynamicVariableType(LuDynamicVariable::LU_DYNAMIC_VARIABLE_BOOLEAN);
    EXPECT_EQ(LU_VARIABLE_CELL_BOOLEAN, LuVariableEditModel(&table).GetCellType());
}

// A single cell is called Value. The cells of a single row or column take the letters X, Y, Z, W
// by position, so row 3 of a 4 by 1 table is W. Other grids show row and column counted from 0.
TEST_F(LuVariableEditModelTest, LabelsFollowTheShape)
{
    struct Case
    {
        int rows;
        int columns;
        int row;
        int column;
        const char16_t *label;
    };
    const Case cases[] = {
        {1, 1, 0, 0, u"Value"}, {1, 3, 0, 0, u"X"},     {1, 3, 0, 2, u"Z"},     {4, 1, 3, 0, u"W"},
        {2, 3, 0, 0, u"[0,0]"}, {2, 3, 1, 2, u"[1,2]"}, {4, 4, 3, 1, u"[3,1]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << "x" << c.columns);
        LuDynamicVariable table;
        table.SetNumRows(c.rows);
        table.SetNumColumns(c.columns);
        EXPECT_EQ(LuTestText(std::u16string(c.label)),
                  LuTestText(LuVariableEditModel(&table).GetCellLabel(c.row, c.column)));
    }
    // The fixed vector follows the same rule as a one-row table.
    LuVectorVariable vector;
    EXPECT_EQ("W", LuTestText(LuVariableEditModel(&vector).GetCellLabel(0, 3)));
}

TEST_F(LuVariableEditModelTest, RangesOfTheVariables)
{
    // Each GetRange call overwrites these. Neighbouring checks expect different bounds, so values
    // left from the call before would not pass.
    float min = 0.0f;
    float max = 0.0f;
    bool clamp = false;
    LuFloatVariable scalar(0.5f, true, -2.0f, 8.0f);
    LuVariableEditModel(&scalar).GetRange(min, max, clamp);
    EXPECT_EQ(-2.0f, min);
    EXPECT_EQ(8.0f, max);
    EXPECT_TRUE(clamp);

    // The bounds are reported even though the clamp is off, and whole-number bounds arrive as
    // floats.
    LuIntegerVariable integer(3, false, 1, 9);
    LuVariableEditModel(&integer).GetRange(min, max, clamp);
    EXPECT_EQ(1.0f, min);
    EXPECT_EQ(9.0f, max);
    EXPECT_FALSE(clamp);

    // A matrix built without arguments reports -100 to 100, unclamped.
    LuMatrixVariable matrix;
    LuVariableEditModel(&matrix).GetRange(min, max, clamp);
    EXPECT_EQ(-100.0f, min);
    EXPECT_EQ(100.0f, max);
    EXPECT_FALSE(clamp);

    LuBooleanVariable boolean;
    LuVariableEditModel(&boolean).GetRange(min, max, clamp);
    EXPECT_EQ(0.0f, min);
    EXPECT_EQ(1.0f, max);

    LuDynamicVariable table;
    // A new table holds floats, so its float bounds are the ones reported.
    table.SetFloatMinMax(-5.0f, 5.0f);
    table.SetIsClamped(true);
    LuVariableEditModel(&table).GetRange(min, max, clamp);
    EXPECT_EQ(-5.0f, min);
    EXPECT_EQ(5.0f, max);
    EXPECT_TRUE(clamp);
}

// SetCellValue returns true only when the stored value changed. A difference within the tolerance,
// a cell outside the grid and NaN all give false.
TEST_F(LuVariableEditModelTest, CellWritesChangeOnlyWhatDiffers)
{
    LuFloatVariable scalar(0.5f);
    LuVariableEditModel scalarModel(&scalar);
    EXPECT_FALSE(scalarModel.SetCellValue(0, 0, 0.500001f)); // within the tolerance
    // The old number stays exactly as it was; the near-equal one is not stored.
    EXPECT_EQ(0.5f, scalar.GetValue());
    EXPECT_TRUE(scalarModel.SetCellValue(0, 0, 0.75f));
    EXPECT_EQ(0.75f, scalar.GetValue());
    EXPECT_FALSE(scalarModel.SetCellValue(0, 1, 9.0f)); // outside the grid
    EXPECT_FALSE(scalarModel.SetCellValue(0, 0, std::numeric_limits<float>::quiet_NaN()));

    LuIntegerVariable integer(0);
    LuVariableEditModel integerModel(&integer);
    // The three arrays run in parallel against one variable, so order matters. Halves round away
    // from zero: 2.5 is stored as 3 and -2.5 as -3. The second 2.4 rounds to the 2 already stored
    // and is no change, so the comparison has to follow the rounding.
    const float typed[] = {2.5f, -2.5f, 2.4f, 2.4f};
    const int stored[] = {3, -3, 2, 2};
    const bool changed[] = {true, true, true, false};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(typed[i]);
        EXPECT_EQ(changed[i], integerModel.SetCellValue(0, 0, typed[i]));
        EXPECT_EQ(stored[i], integer.GetValue());
    }

    LuVectorVariable vector(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_TRUE(LuVariableEditModel(&vector).SetCellValue(0, 2, -3.0f));
    EXPECT_EQ(-3.0f, vector.GetValue(2));
    EXPECT_EQ(-3.0f, LuVariableEditModel(&vector).GetCellValue(0, 2));

    LuMatrixVariable matrix;
    EXPECT_TRUE(LuVariableEditModel(&matrix).SetCellValue(2, 1, 7.0f));
    // Elements are numbered row by row: row 2, column 1 of four columns is 2 * 4 + 1 = 9.
    EXPECT_EQ(7.0f, matrix.GetValue(9));

    LuBooleanVariable boolean(false);
    LuVariableEditModel booleanModel(&boolean);
    // 0 stands for false, which the variable already holds, so nothing changes.
    EXPECT_FALSE(booleanModel.SetCellValue(0, 0, 0.0f));
    EXPECT_TRUE(booleanModel.SetCellValue(0, 0, 1.0f));
    EXPECT_TRUE(boolean.GetValue());
    EXPECT_EQ(1.0f, booleanModel.GetCellValue(0, 0));

    LuDynamicVariable table;
    table.SetNumRows(2);
    table.SetNumColumns(3);
    LuVariableEditModel tableModel(&table);
    EXPECT_TRUE(tableModel.SetCellValue(1, 0, 0.25f));
    EXPECT_EQ(0.25f, table.GetFloatData(1, 0));
    // The float tolerance holds for table cells as well.
    EXPECT_FALSE(tableModel.SetCellValue(1, 0, 0.250001f));
    // The same model stays in use across the type changes, so it has to look up the table's type
    // at each write and not keep the one it was built with.
    table.SetDynamicVariableType(LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER);
    table.SetIntegerMinMax(-10, 10);
    EXPECT_TRUE(tableModel.SetCellValue(1, 2, -2.5f));
    EXPECT_EQ(-3, table.GetIntegerData(1, 2));
    table.SetDynamicVariableType(LuDynamicVariable::LU_DYNAMIC_VARIABLE_BOOLEAN);
    EXPECT_TRUE(tableModel.SetCellValue(0, 1, 1.0f));
    EXPECT_EQ(1, table.GetBooleanData(0, 1));
    // The cell is already true and a boolean has no further value to take, so 5 is no change.
    EXPECT_FALSE(tableModel.SetCellValue(0, 1, 5.0f));
}

} // namespace
