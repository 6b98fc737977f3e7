// The dynamic variable editor's edits: cells by id, labels, the tolerance and rounding of cells
// and bounds, the shape limited to 1 to 4, the icons by shape, announcements, undo and Cancel.
#include "LuDynamicVariableEditorModel.h"

#include "LuEditorModuleHost.h"
#include "LuEditorPlugInIDs.h"
#include "LuEditorTestFixture.h"
#include "LuEditorUndoRecorder.h"

#include <gtest/gtest.h>

namespace {

// Holds one model over one variable at a time, on a clock that moves only when a test adds to now.
// Make sets up the pair; a test then edits through the model and checks the variable itself, its
// broadcasts and the undo operations.
class LuDynamicVariableEditorModelTest : public LuEditorTest
{
protected:
    void SetUp() override
    {
        LuEditorTest::SetUp();
        // The throttle reads now instead of real time, and the second callback does nothing, so no
        // timer runs here and a test sends a held announcement with Flush.
        owner.SetThrottleClock([this] { return now; }, [](uint32_t) {});
    }
    // A new variable of that type and shape in the effect, with its model opened.
    LuDynamicVariable *Make(LuDynamicVariable::DynamicVariableType type, int rows, int columns,
                            bool fixed = false)
    {
        auto *variable = new LuDynamicVariable;
        // Type and shape are set on the variable directly, before the model exists, so they are
        // not edits of the model.
        variable->SetDynamicVariableType(type);
        variable->SetNumRows(rows);
        variable->SetNumColumns(columns);
        variable->SetIsFixedSize(fixed);
        variable->SetName(u"table");
        EXPECT_TRUE(nodes.effect->AddChild(variable));
        // When a test calls Make again, the new model is built before the assignment destroys the
        // old one.
        model = std::make_unique<LuDynamicVariableEditorModel>(variable, &owner, &undo);
        model->Open();
        // Broadcasts from adding and opening are dropped, so Count starts at zero for the edits
        // that follow.
        ClearBroadcasts();
        return variable;
    }
    int Count(int message, LuNode *node) { return CountBroadcasts(message, node); }

    uint32_t now = 1000;
    LuEditorModuleHost owner{LU_PLUGIN_ID_DYNAMIC_VARIABLE_EDITOR, false};
    LuEditorUndoRecorder undo{u"Dynamic Variable Editor"};
    // Declared last so that it is destroyed first, while owner and undo, whose addresses it was
    // given, still exist.
    std::unique_ptr<LuDynamicVariableEditorModel> model;
};

TEST_F(LuDynamicVariableEditorModelTest, CellsAreNumberedRowByRowAndLabelledByShape)
{
    Make(LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 2, 3);
    // IDs are 0x8000 + row * columns + column: with three columns, cell (1, 0) has offset 3, and
    // offset 5 splits into row 1, column 2.
    EXPECT_EQ(0x8003, model->CellID(1, 0));
    int row = -1, column = -1;
    ASSERT_TRUE(model->CellOf(0x8005, &row, &column));
    EXPECT_EQ(1, row);
    EXPECT_EQ(2, column);
    // Six cells end at 0x8005, so the two rejected IDs are the neighbours just outside the range.
    EXPECT_FALSE(model->CellOf(0x8006, &row, &column));
    EXPECT_FALSE(model->CellOf(0x7FFF, &row, &column));
    EXPECT_EQ(u"[0,0]", model->CellLabel(0, 0));
    EXPECT_EQ(u"[1,2]", model->CellLabel(1, 2));
    Make(LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 1, 3);
    EXPECT_EQ(u"Z", model->CellLabel(0, 2));
    Make(LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 1, 1);
    EXPECT_EQ(u"Value", model->CellLabel(0, 0));
}

TEST_F(LuDynamicVariableEditorModelTest, CellsTakeNumbersByTheirType)
{
    LuDynamicVariable *floats = Make(LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 1, 2);
    EXPECT_FALSE(model->SetCell(0, 0, 0.000001f)); // within the tolerance: nothing
    EXPECT_EQ(0, Count(LU_MSG_NODE_VALUE_CHANGED, floats));
    EXPECT_EQ(0, host->GetNumUndoOps());
    EXPECT_TRUE(model->SetCell(0, 1, 0.5f));
    EXPECT_EQ(0.5f, floats->GetFloatData(0, 1));

    LuDynamicVariable *integers = Make(LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER, 1, 2);
    integers->SetIntegerMinMax(-10, 10);
    // Halves round away from zero: 2.5 gives 3 and, below, -2.5 gives -3, where truncation would
    // give 2 and -2.
    EXPECT_TRUE(model->SetCell(0, 0, 2.5f));
    EXPECT_EQ(3, integers->GetIntegerData(0, 0));
    now += 100;
    EXPECT_TRUE(model->SetCell(0, 1, -2.5f));
    EXPECT_EQ(-3, integers->GetIntegerData(0, 1));
    // -3.2 rounds to the -3 already stored, so the comparison that finds no change has to follow
    // the rounding.
    EXPECT_FALSE(model->SetCell(0, 1, -3.2f));

    LuDynamicVariable *booleans = Make(LuDynamicVariable::LU_DYNAMIC_VARIABLE_BOOLEAN, 2, 1);
    EXPECT_TRUE(model->SetCell(1, 0, 1.0f));
    EXPECT_NE(0, booleans->GetBooleanData(1, 0));
    EXPECT_FALSE(model->SetMinimum(5.0f)); // booleans have no range to edit
}

TEST_F(LuDynamicVariableEditorModelTest, BoundsKeepTheSmallerAsMinimum)
{
    LuDynamicVariable *floats = Make(LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 1, 1);
    floats->SetFloatMinMax(-1.0f, 1.0f);
    // A minimum of 2 above the maximum of 1 swaps the pair, giving 1 to 2; the old minimum of -1
    // is gone.
    EXPECT_TRUE(model->SetMinimum(2.0f));
    float minimum = 0.0f, maximum = 0.0f;
    floats->GetFloatMinMax(minimum, maximum);
    EXPECT_EQ(1.0f, minimum);
    EXPECT_EQ(2.0f, maximum);
    EXPECT_FALSE(model->SetMaximum(2.000001f));
}

TEST_F(LuDynamicVariableEditorModelTest, TheShapeIsLimitedToOneToFourAndAnnouncedAsAnUpdate)
{
    LuDynamicVariable *table = Make(LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 2, 2);
    EXPECT_TRUE(model->SetRows(7));
    EXPECT_EQ(4, table->GetNumRows());
    EXPECT_FALSE(model->SetRows(9)); // 4 already
    // Enough ticks pass for the next change to be announced at once, so two updates are counted
    // below without a Flush.
    now += 100;
    EXPECT_TRUE(model->SetColumns(0));
    EXPECT_EQ(1, table->GetNumColumns());
    // The refused SetRows(9) adds neither a broadcast nor an undo operation, hence two of each and
    // not three.
    EXPECT_EQ(2, Count(LU_MSG_NODE_UPDATED, table));
    EXPECT_EQ(2, host->GetNumUndoOps());
    host->Undo();
    EXPECT_EQ(2, table->GetNumColumns());
}

TEST_F(LuDynamicVariableEditorModelTest, TwoChangesWithinTenTicksSendOneAnnouncementThenTheLast)
{
    LuDynamicVariable *table = Make(LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 1, 2);
    model->SetCell(0, 0, 0.25f);
    // Tick 1005 is too soon after the first announcement at 1000, so the second one is held and
    // the count stays at 1.
    now += 5;
    model->SetCell(0, 1, 0.75f);
    EXPECT_EQ(1, Count(LU_MSG_NODE_VALUE_CHANGED, table));
    now += 10;
    owner.GetThrottle().Flush();
    EXPECT_EQ(2, Count(LU_MSG_NODE_VALUE_CHANGED, table));
    EXPECT_EQ(0.75f, table->GetFloatData(0, 1));
}

TEST_F(LuDynamicVariableEditorModelTest, CancelPutsBackTheShapeAndTheValues)
{
    LuDynamicVariable *table = Make(LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 1, 2);
    model->SetCell(0, 0, 0.5f);
    model->SetRows(3);
    model->SetClamped(true);
    // Drops what the three edits sent, so the single announcement counted at the end is Cancel's
    // own, however many edits it puts back.
    ClearBroadcasts();
    model->Cancel();
    EXPECT_EQ(1, table->GetNumRows());
    EXPECT_EQ(0.0f, table->GetFloatData(0, 0));
    EXPECT_FALSE(table->IsClamped());
    EXPECT_EQ(1, Count(LU_MSG_NODE_VALUE_CHANGED, table));
}

TEST_F(LuDynamicVariableEditorModelTest, IconsFollowTheShape)
{
    struct Case
    {
        LuDynamicVariable::DynamicVariableType type;
        int rows, columns;
        bool fixed;
        int icon;
    };
    // Fixed vectors give 10 plus their length whichever way they lie (1 x 3 gives 13, 4 x 1 gives
    // 14), and the fixed squares here 13 plus their side. A fixed 2 x 3 and a 2 x 2 that is not
    // fixed share 9, and among single values the integer differs.
    const Case cases[] = {
        {LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER, 1, 1, true, 18},
        {LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 1, 1, true, 11},
        {LuDynamicVariable::LU_DYNAMIC_VARIABLE_BOOLEAN, 1, 1, true, 11},
        {LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 2, 1, true, 12},
        {LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 1, 3, true, 13},
        {LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 4, 1, true, 14},
        {LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 3, 3, true, 16},
        {LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 4, 4, true, 17},
        {LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 2, 3, true, 9},
        {LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 2, 2, false, 9},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.icon);
        // A new variable for each case keeps one shape from carrying into the next; IconIndexOf is
        // called on the class, so neither a model nor an effect is needed.
        LuDynamicVariable variable;
        variable.SetDynamicVariableType(test.type);
        variable.SetNumRows(test.rows);
        variable.SetNumColumns(test.columns);
        variable.SetIsFixedSize(test.fixed);
        EXPECT_EQ(test.icon, LuDynamicVariableEditorModel::IconIndexOf(&variable));
    }
}

} // namespace
