// When a resize resets the device: once at the end of a drag, at once for maximise and restore.
#include "LuPreviewDx9ResizeState.h"

#include <gtest/gtest.h>

namespace {

class LuPreviewResizeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LuPreviewResizeState::SetWasMaximized(false);
        state.SetBackBufferSize(350, 350);
    }
    void TearDown() override { LuPreviewResizeState::SetWasMaximized(false); }

    LuPreviewResizeState state;
};

TEST_F(LuPreviewResizeTest, ADragResetsOnceAtItsEnd)
{
    int resets = 0;
    for (int width = 351; width <= 400; ++width) {
        LuPreviewResizeState::ActionType action = state.OnSize(width, 350 + width % 7, false);
        EXPECT_EQ(LuPreviewResizeState::LU_RESIZE_WAIT, action) << width;
        resets += action == LuPreviewResizeState::LU_RESIZE_RESET;
        EXPECT_TRUE(state.IsResizePending());
    }
    EXPECT_EQ(350, state.BackBufferWidth()) << "the back buffer keeps its size during the drag";
    EXPECT_EQ(LuPreviewResizeState::LU_RESIZE_RESET, state.OnExitSizeMove(400, 351));
    ++resets;
    EXPECT_EQ(1, resets);
    EXPECT_FALSE(state.IsResizePending());
    EXPECT_EQ(400, state.BackBufferWidth());
    EXPECT_EQ(351, state.BackBufferHeight());
    // A move that does not change the size resets nothing.
    EXPECT_EQ(LuPreviewResizeState::LU_RESIZE_NONE, state.OnExitSizeMove(400, 351));
}

TEST_F(LuPreviewResizeTest, MaximiseAndRestoreResetAtOnce)
{
    EXPECT_EQ(LuPreviewResizeState::LU_RESIZE_RESET, state.OnSize(1000, 700, true));
    EXPECT_EQ(1000, state.BackBufferWidth());
    EXPECT_TRUE(LuPreviewResizeState::WasMaximized());
    EXPECT_FALSE(state.IsResizePending());
    // Restoring: not maximised any more, the shared flag says it was.
    EXPECT_EQ(LuPreviewResizeState::LU_RESIZE_RESET, state.OnSize(350, 350, false));
    EXPECT_EQ(350, state.BackBufferWidth());
    EXPECT_FALSE(LuPreviewResizeState::WasMaximized());
    // The next change is a drag again.
    EXPECT_EQ(LuPreviewResizeState::LU_RESIZE_WAIT, state.OnSize(360, 350, false));
}

TEST_F(LuPreviewResizeTest, ZeroAndUnchangedSizesDoNothing)
{
    const struct
    {
        int width, height;
        bool maximized;
    } cases[] = {{0, 300, false}, {300, 0, true}, {350, 350, false}, {350, 350, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width * 1000 + c.height);
        EXPECT_EQ(LuPreviewResizeState::LU_RESIZE_NONE,
                  state.OnSize(c.width, c.height, c.maximized));
        EXPECT_FALSE(state.IsResizePending());
    }
    // The end of a move with a zero size keeps the old size.
    state.OnSize(360, 350, false);
    EXPECT_EQ(LuPreviewResizeState::LU_RESIZE_NONE, state.OnExitSizeMove(0, 350));
    EXPECT_FALSE(state.IsResizePending());
    EXPECT_EQ(350, state.BackBufferWidth());
}

} // namespace
