// Frames of effects built in code, drawn by the viewer window on an EGL device and read back.
#include "LuColorVariable.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuPass.h"
#include "LuPreviewDx9Manager.h"
#include "LuPreviewDx9Window.h"
#include "LuPreviewTestWorld.h"

#include <gtest/gtest.h>

namespace {

class LuPreviewFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(world.SetUp(64, 64, &error)) << error;
        world.NewWorkspace();
    }

    LuPreviewTestWorld world;
};

// A pass whose quad covers the viewport shows its pixel shader's colour everywhere.
TEST_F(LuPreviewFrameTest, OnePassFillsTheViewport)
{
    LuDirectXEffect *effect = world.AddEffect(u"Fill");
    ASSERT_NE(nullptr, effect);
    world.AddStreamMap(effect, u"Positions");
    world.AddQuadModel(effect, u"Quad", 1.0f);
    world.AddColor(effect, u"tint", 0.0f, 1.0f, 0.0f, 1.0f);
    LuPass *pass = world.AddPass(effect, u"Pass 0", kLuPreviewPassThroughVS, kLuPreviewTintPS);
    ASSERT_NE(nullptr, pass);
    world.UseModel(pass, u"Quad", u"Positions");
    world.Bind();
    ASSERT_NE(nullptr, world.OpenWindow(effect));
    EXPECT_FALSE(world.Manager()->HasRenderingError())
        << LuTestText(world.Manager()->GetOverlayText());
    LuPreviewFrame frame = world.Frame();
    ASSERT_EQ(64 * 64, int(frame.pixels.size()));
    EXPECT_EQ(0, frame.CountNot(0xFF00FF00u)) << LuPreviewColorText(frame.At(32, 32));
}

} // namespace

namespace {

// The textured example as a user opens it: the cube with its brick texture in the middle of the
// preview on the clear colour.
TEST(LuPreviewExampleTest, TexturedCubeRenders)
{
    LuPreviewTestWorld world;
    std::string error;
    ASSERT_TRUE(world.SetUp(128, 128, &error)) << error;
    ASSERT_TRUE(world.LoadPlugInModule("LuImageLoader.so", &error)) << error;
    ASSERT_TRUE(world.LoadPlugInModule("LuXLoader.so", &error)) << error;
    ASSERT_TRUE(world.LoadWorkspace(std::string(LU_TEST_BIN_DIR) + "/Examples/Textured.luw"));
    LuEffect *effect =
        dynamic_cast<LuEffect *>(world.workspace->GetDescendant(u"Textured_HLSL", false));
    ASSERT_NE(nullptr, effect);
    ASSERT_NE(nullptr, world.OpenWindow(effect));
    EXPECT_FALSE(world.Manager()->HasRenderingError())
        << LuTestText(world.Manager()->GetOverlayText());
    LuPreviewFrame frame = world.Frame();
    ASSERT_EQ(128 * 128, int(frame.pixels.size()));
    EXPECT_TRUE(LuPreviewColorNear(frame.At(0, 0), 0xFF000000u))
        << LuPreviewColorText(frame.At(0, 0));
    EXPECT_FALSE(LuPreviewColorNear(frame.At(64, 64), 0xFF000000u, 20))
        << LuPreviewColorText(frame.At(64, 64));
}

} // namespace
