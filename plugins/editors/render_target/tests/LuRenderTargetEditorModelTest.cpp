// The render target editor's edits: flags, the colour as it comes from the picker, the depth
// value held inside the depth buffer's range, throttled announcements and Cancel.
#include "LuRenderTargetEditorModel.h"

#include "LuEditorModuleHost.h"
#include "LuEditorPlugInIDs.h"
#include "LuEditorTestFixture.h"
#include "LuEditorUndoRecorder.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Runs the model on a real node with a hand-driven clock. The model is declared after the owner
// and the recorder, so it is destroyed before the objects it points to.
class LuRenderTargetEditorModelTest : public LuEditorTest
{
protected:
    void SetUp() override
    {
        LuEditorTest::SetUp();
        // Time moves only when a test changes now, and the second callback does nothing, so a
        // held-back announcement waits until the test calls Flush.
        owner.SetThrottleClock([this] { return now; }, [](uint32_t) {});
        target = nodes.textureTarget;
        target->EnableColorClear(true);
        target->EnableDepthClear(false);
        target->SetClearColor(0xFF102030u);
        target->SetDepthClearValue(1.0f);
        model = std::make_unique<LuRenderTargetEditorModel>(target, &owner, &undo);
        model->Open();
        // Drops what the setup itself sent, so the tests count from zero.
        ClearBroadcasts();
    }
    int Announcements() const { return CountBroadcasts(LU_MSG_NODE_VALUE_CHANGED, target); }

    uint32_t now = 1000;
    LuEditorModuleHost owner{LU_PLUGIN_ID_RENDER_TARGET_EDITOR, false};
    LuEditorUndoRecorder undo{u"RenderTarget Editor"};
    LuRenderTarget *target = nullptr;
    std::unique_ptr<LuRenderTargetEditorModel> model;
};

TEST_F(LuRenderTargetEditorModelTest, TheDepthValueStaysInsideTheDepthBuffersRange)
{
    struct Case
    {
        float typed, held;
    };
    // The order matters: 0 follows a value already held at 0 and takes the unchanged path, while
    // NaN follows 1, so its result of 0 proves a write.
    const Case cases[] = {{0.25f, 0.25f}, {1.5f, 1.0f},
                          {-0.5f, 0.0f},  {0.0f, 0.0f},
                          {1.0f, 1.0f},   {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case &test : cases) {
        SCOPED_TRACE(test.typed);
        now += 100;
        EXPECT_EQ(test.held, model->SetDepthClearValue(test.typed));
        EXPECT_EQ(test.held, target->GetDepthClearValue());
    }
    EXPECT_EQ(0.0f, LuRenderTargetEditorModel::kMinDepth);
    EXPECT_EQ(1.0f, LuRenderTargetEditorModel::kMaxDepth);
}

TEST_F(LuRenderTargetEditorModelTest, ColourChangesFromThePickerAreThrottled)
{
    model->SetClearColor(0xFF00FF00u);
    // Only 4 ms pass, so the second colour reaches the node at once but its announcement is held
    // back until Flush.
    now += 4;
    model->SetClearColor(0xFF0000FFu);
    EXPECT_EQ(0xFF0000FFu, target->GetClearColor());
    EXPECT_EQ(1, Announcements());
    now += 10;
    owner.GetThrottle().Flush();
    EXPECT_EQ(2, Announcements());
    EXPECT_EQ(1, host->GetNumUndoOps()); // one drag in the picker, one step
    host->Undo();
    // Undo goes back to the colour from SetUp, not to the green in between.
    EXPECT_EQ(0xFF102030u, target->GetClearColor());
}

TEST_F(LuRenderTargetEditorModelTest, TheHiddenColourTextIsSignedDecimal)
{
    // 0xFF000000 is 4278190080 unsigned, and subtracting 2^32 gives -16777216.
    EXPECT_EQ(u"-16777216", LuRenderTargetEditorModel::ColorText(0xFF000000u));
    EXPECT_EQ(u"8421504", LuRenderTargetEditorModel::ColorText(0x00808080u));
}

TEST_F(LuRenderTargetEditorModelTest, CancelRestoresFlagsColourAndDepth)
{
    model->EnableColorClear(false);
    model->EnableDepthClear(true);
    model->SetClearColor(0x12345678u);
    model->SetDepthClearValue(0.5f);
    ClearBroadcasts();
    model->Cancel();
    EXPECT_TRUE(target->IsColorClearEnabled());
    EXPECT_FALSE(target->IsDepthClearEnabled());
    EXPECT_EQ(0xFF102030u, target->GetClearColor());
    EXPECT_EQ(1.0f, target->GetDepthClearValue());
    // Cancel announces without the throttle, so its message counts without moving the clock.
    EXPECT_EQ(1, Announcements());
}

} // namespace
