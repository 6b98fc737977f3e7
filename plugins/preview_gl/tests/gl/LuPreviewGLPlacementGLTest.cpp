// The viewer window's placement per effect in the workspace's settings: written visible at save,
// hidden when the frame closes or shows another effect, applied when the effect is shown again,
// and a viewer hidden at save is not reopened while a workspace loads.
#include "LuPreviewGLTestFixture.h"
#include "LuWindowPlacementData.h"

namespace {

class LuPreviewGLPlacementTest : public LuPreviewGLTest
{
protected:
    // The effect's placement branch, when there is one.
    LuRegistryBranch *Branch(LuEffect *effect)
    {
        LuNode *node = registry.GetLocalPlugInBranch();
        for (const char16_t *name :
             {u"LuPreviewGLWindow", u"EffectPlacementRepository",
              static_cast<const char16_t *>(effect->GetNameChain().GetBuffer())})
            node = node ? node->GetFirstChildOfTypeNamed(u"LuRegistryBranch", name) : nullptr;
        return static_cast<LuRegistryBranch *>(node);
    }
    bool Stored(LuEffect *effect, LuWindowPlacementData *out)
    {
        LuRegistryBranch *branch = Branch(effect);
        return branch && registry.ReadWindowPlacement(branch, out);
    }
    static LuWindowPlacementData At(int x, int y, int width, int height)
    {
        LuWindowPlacementData placement;
        placement.x = x;
        placement.y = y;
        placement.width = width;
        placement.height = height;
        placement.minimizedX = placement.minimizedY = -1; // as a frame that was never minimised
        return placement;
    }
};

TEST_F(LuPreviewGLPlacementTest, SaveWritesVisibleAndClosingWritesHidden)
{
    LuEffect *effect = AddEffect(u"Effect");
    AddPass(effect, u"Pass", kLuPassThroughVS, kLuColorFS);
    ASSERT_NE(OpenWindow(effect), nullptr);
    window->placement = At(10, 20, 300, 200);

    host->Broadcast(LU_MSG_SAVE_STATE, 0, 0, nullptr);
    LuWindowPlacementData stored;
    ASSERT_TRUE(Stored(effect, &stored));
    EXPECT_EQ(stored.visible, 1);
    EXPECT_EQ(stored.x, 10);
    EXPECT_EQ(stored.width, 300);

    window->placement = At(30, 40, 320, 240);
    CloseWindow();
    EXPECT_EQ(plugIn->GetWindow(), nullptr);
    ASSERT_TRUE(Stored(effect, &stored));
    EXPECT_EQ(stored.visible, 0);
    EXPECT_EQ(stored.y, 40);
    EXPECT_EQ(stored.height, 240);
}

TEST_F(LuPreviewGLPlacementTest, ShowingAnotherEffectKeepsEachEffectsPlace)
{
    LuEffect *first = AddEffect(u"First");
    AddPass(first, u"Pass", kLuPassThroughVS, kLuColorFS);
    LuEffect *second = AddEffect(u"Second");
    AddPass(second, u"Pass", kLuPassThroughVS, kLuColorFS);
    ASSERT_NE(OpenWindow(first), nullptr);
    window->placement = At(1, 2, 100, 100);
    Send(LU_MSG_SHOW_EFFECT, second); // nothing stored for it yet: the frame stays
    LuWindowPlacementData stored;
    ASSERT_TRUE(Stored(first, &stored));
    EXPECT_EQ(stored.visible, 0);
    EXPECT_EQ(stored.x, 1);
    EXPECT_FALSE(Stored(second, &stored));

    window->placement = At(5, 6, 200, 150);
    const int placed = window->placementsSet;
    Send(LU_MSG_SHOW_EFFECT, first);
    EXPECT_EQ(window->placementsSet, placed + 1);
    EXPECT_EQ(window->placement.x, 1);
    EXPECT_EQ(window->placement.width, 100);
    ASSERT_TRUE(Stored(second, &stored));
    EXPECT_EQ(stored.x, 5);
}

TEST_F(LuPreviewGLPlacementTest, LoadingWorkspaceReopensOnlyViewersThatWereShowing)
{
    LuEffect *effect = AddEffect(u"Effect");
    AddPass(effect, u"Pass", kLuPassThroughVS, kLuColorFS);
    ASSERT_NE(OpenWindow(effect), nullptr);
    window->placement = At(7, 8, 90, 80);
    CloseWindow(); // stored hidden

    host->Broadcast(LU_MSG_WORKSPACE_LOADED, 0, 0, nullptr);
    plugIn->SetWindowFactory([] { return new LuPreviewGLTestWindow; });
    EXPECT_EQ(plugIn->CreateViewer(nullptr, effect), nullptr);
    EXPECT_EQ(plugIn->GetWindow(), nullptr);
    host->Broadcast(LU_MSG_WORKSPACE_OPENED, 0, 0, nullptr);

    // Outside a load the user's request opens it at its stored place.
    ASSERT_NE(OpenWindow(effect), nullptr);
    EXPECT_EQ(window->placement.x, 7);
    EXPECT_EQ(window->placement.height, 80);

    // A placement saved visible (the workspace was saved with the viewer showing) reopens
    // during a load.
    CloseWindow();
    LuWindowPlacementData stored;
    ASSERT_TRUE(Stored(effect, &stored));
    stored.visible = 1;
    Branch(effect)->DeleteAllChildren();
    ASSERT_TRUE(registry.WriteWindowPlacement(Branch(effect), &stored));
    host->Broadcast(LU_MSG_WORKSPACE_LOADED, 0, 0, nullptr);
    ASSERT_NE(OpenWindow(effect), nullptr);
    EXPECT_EQ(window->placement.x, 7);
}

} // namespace
