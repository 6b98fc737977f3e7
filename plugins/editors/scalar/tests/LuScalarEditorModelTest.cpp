// The scalar editor's edits: what reaches the variable for each change of value, range and
// clamp, the throttled announcements with the plug-in's id, undo, and Cancel.
#include "LuScalarEditorModel.h"

#include "LuEditorModuleHost.h"
#include "LuEditorPlugInIDs.h"
#include "LuEditorTestFixture.h"
#include "LuEditorUndoRecorder.h"

#include <gtest/gtest.h>

namespace {

class LuScalarEditorModelTest : public LuEditorTest
{
protected:
    void SetUp() override
    {
        LuEditorTest::SetUp();
        owner.SetThrottleClock([this] { return now; }, [](uint32_t) {});
        variable = nodes.plainFloat;
        variable->SetIsClamped(false);
        variable->SetMinMax(0.0f, 1.0f);
        variable->SetValue(0.5f);
        model = std::make_unique<LuScalarEditorModel>(variable, &owner, &undo);
        model->Open();
        ClearBroadcasts();
    }
    int Announcements() const { return CountBroadcasts(LU_MSG_NODE_VALUE_CHANGED, variable); }

    uint32_t now = 1000;
    LuEditorModuleHost owner{LU_PLUGIN_ID_SCALAR_EDITOR, true};
    LuEditorUndoRecorder undo{u"Scalar Editor"};
    LuFloatVariable *variable = nullptr;
    std::unique_ptr<LuScalarEditorModel> model;
};

TEST_F(LuScalarEditorModelTest, EachEditWritesTheVariableAndClampsIntoTheRange)
{
    struct Case
    {
        const char *what;
        bool clamped;
        float value, minimum, maximum;           // what the three edits hold
        LuScalarEditorModel::Field field;        // the one that changed
        float expectValue, expectMin, expectMax; // what the variable holds afterwards
    };
    const Case cases[] = {
        {"typed value, no clamp", false, 4.0f, 0.0f, 1.0f, LuScalarEditorModel::kValue, 4.0f, 0.0f,
         1.0f},
        {"typed value above the range", true, 4.0f, 0.0f, 1.0f, LuScalarEditorModel::kValue, 1.0f,
         0.0f, 1.0f},
        {"typed value below the range", true, -3.0f, 0.0f, 1.0f, LuScalarEditorModel::kValue, 0.0f,
         0.0f, 1.0f},
        {"maximum lowered below the value", true, 0.5f, 0.0f, 0.25f, LuScalarEditorModel::kMaximum,
         0.25f, 0.0f, 0.25f},
        {"minimum raised above the value", true, 0.5f, 0.75f, 1.0f, LuScalarEditorModel::kMinimum,
         0.75f, 0.75f, 1.0f},
        // An inverted range: the editor raises the value to the minimum, and the variable's own
        // clamp, which tests the maximum once the value is not below the minimum, has the last
        // word.
        {"minimum above the maximum, value below both", true, 0.5f, 0.8f, 0.6f,
         LuScalarEditorModel::kMinimum, 0.6f, 0.8f, 0.6f},
        {"range widened without clamp", false, 0.5f, -5.0f, 5.0f, LuScalarEditorModel::kMinimum,
         0.5f, -5.0f, 5.0f},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        variable->SetIsClamped(test.clamped);
        variable->SetMinMax(0.0f, 1.0f);
        variable->SetValue(0.5f);
        now += 100;
        EXPECT_TRUE(model->Apply(test.value, test.minimum, test.maximum, test.field));
        EXPECT_EQ(test.expectValue, variable->GetValue());
        EXPECT_EQ(test.expectMin, variable->GetMin());
        EXPECT_EQ(test.expectMax, variable->GetMax());
    }
}

TEST_F(LuScalarEditorModelTest, NumbersThatChangeNothingAnnounceNothing)
{
    EXPECT_FALSE(model->Apply(0.5f, 0.0f, 1.0f, LuScalarEditorModel::kValue));
    EXPECT_FALSE(model->SliderMoved(0.5f, 0.0f, 1.0f));
    EXPECT_EQ(0, Announcements());
    EXPECT_EQ(0, host->GetNumUndoOps());
}

TEST_F(LuScalarEditorModelTest, SwitchingTheClampOnAppliesItOffLeavesTheValue)
{
    variable->SetValue(3.0f);
    model->SetClamped(true, 3.0f, 0.0f, 1.0f);
    EXPECT_TRUE(variable->IsClamped());
    EXPECT_EQ(1.0f, variable->GetValue());
    now += 100;
    model->SetClamped(false, 1.0f, 0.0f, 1.0f);
    EXPECT_FALSE(variable->IsClamped());
    EXPECT_EQ(1.0f, variable->GetValue());
    EXPECT_EQ(2, Announcements());
}

// A fast drag: one announcement at once, the rest held back, and the final value announced
// when the throttle's timer fires; every value reached the variable on the way.
TEST_F(LuScalarEditorModelTest, ADragAnnouncesAtMostOncePer10TicksAndAlwaysItsLastValue)
{
    for (int step = 1; step <= 5; ++step) {
        now += 2;
        model->Apply(0.1f * static_cast<float>(step), 0.0f, 1.0f, LuScalarEditorModel::kValue);
        EXPECT_FLOAT_EQ(0.1f * static_cast<float>(step), variable->GetValue());
    }
    EXPECT_EQ(1, Announcements());
    now += 11;
    owner.GetThrottle().Flush();
    ASSERT_EQ(2, Announcements());
    EXPECT_EQ(LU_PLUGIN_ID_SCALAR_EDITOR, *host->broadcasts.back().sender);
    // One undo operation for the whole drag.
    EXPECT_EQ(1, host->GetNumUndoOps());
    host->Undo();
    EXPECT_EQ(0.5f, variable->GetValue());
}

TEST_F(LuScalarEditorModelTest, CancelRestoresTheOpeningStateAndAnnouncesItAtOnce)
{
    model->Apply(0.7f, 0.0f, 1.0f, LuScalarEditorModel::kValue);
    model->Apply(0.7f, -1.0f, 1.0f, LuScalarEditorModel::kMinimum);
    model->SetClamped(true, 0.7f, -1.0f, 1.0f);
    ClearBroadcasts();
    // Within 10 ticks of the last announcement: the restore goes out all the same.
    model->Cancel();
    EXPECT_EQ(0.5f, variable->GetValue());
    EXPECT_EQ(0.0f, variable->GetMin());
    EXPECT_FALSE(variable->IsClamped());
    EXPECT_EQ(1, Announcements());
    EXPECT_EQ(0, owner.GetThrottle().GetNumPending());
}

TEST_F(LuScalarEditorModelTest, SliderReportsApplyAChangedRangeOnlyWhenClamped)
{
    variable->SetIsClamped(true);
    EXPECT_TRUE(model->SliderMoved(0.5f, 0.0f, 0.3f));
    EXPECT_EQ(0.3f, variable->GetValue());
    variable->SetIsClamped(false);
    now += 100;
    EXPECT_TRUE(model->SliderMoved(0.2f, 0.0f, 0.3f));
    EXPECT_EQ(0.2f, variable->GetValue());
}

} // namespace
