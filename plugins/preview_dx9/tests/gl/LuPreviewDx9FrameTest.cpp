// Frames of effects built in code, drawn by the viewer window on an EGL device and read back.
#include "Lu2DTexture.h"
#include "Lu2DTextureVariable.h"
#include "LuColorVariable.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuMessageType.h"
#include "LuPass.h"
#include "LuPreviewDx9Manager.h"
#include "LuPreviewDx9Texture.h"
#include "LuPreviewDx9Window.h"
#include "LuPreviewTestWorld.h"
#include "LuRenderStateBlock.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuShader.h"
#include "LuState.h"
#include "LuSurface.h"
#include "LuTextureObject.h"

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

// The overlays over a small quad on black: the statistics text (key S) in the top-left corner
// in the font colour, the triad (key A) in the bottom-left corner; a pass whose pixel shader
// does not compile shows the rendering-error text instead of the model.
TEST_F(LuPreviewFrameTest, OverlaysDrawTheirTextAndTriad)
{
    LuDirectXEffect *effect = world.AddEffect(u"Small");
    world.AddStreamMap(effect, u"Positions");
    world.AddQuadModel(effect, u"Quad", 0.2f);
    world.AddColor(effect, u"tint", 0.0f, 0.0f, 1.0f, 1.0f);
    LuPass *pass = world.AddPass(effect, u"Pass 0", kLuPreviewPassThroughVS, kLuPreviewTintPS);
    world.UseModel(pass, u"Quad", u"Positions");
    world.Bind();
    ASSERT_NE(nullptr, world.OpenWindow(effect));
    auto litIn = [](const LuPreviewFrame &frame, int x0, int y0, int x1, int y1) {
        int lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                lit += !LuPreviewColorNear(frame.At(x, y), 0xFF000000u, 40);
        return lit;
    };
    LuPreviewFrame plain = world.Frame();
    EXPECT_EQ(0, litIn(plain, 0, 0, 64, 20)) << "nothing in the corner before";
    world.window->OnKeyDown('S');
    EXPECT_TRUE(world.Manager()->AreStatisticsShown());
    LuPreviewFrame statistics = world.Frame();
    EXPECT_GT(litIn(statistics, 0, 0, 64, 20), 20) << "the statistics text";
    EXPECT_NE(std::u16string::npos,
              world.Manager()->GetStatisticsText().find(u"2 triangles and 4 vertices"))
        << LuTestText(world.Manager()->GetStatisticsText());
    world.window->OnKeyDown('S');
    world.window->OnKeyDown('A');
    LuPreviewFrame triad = world.Frame();
    EXPECT_GT(litIn(triad, 0, 30, 30, 64), 10) << "the triad's axes in the corner";

    LuShader *pixel = pass->GetActivePixelShader();
    ASSERT_NE(nullptr, pixel);
    pixel->SetCode(u"float4 main() : COLOR0 { return undefined; }");
    world.plugIn->MessageHandler(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(pixel), 0,
                                 nullptr);
    EXPECT_TRUE(world.Manager()->HasRenderingError());
    LuPreviewFrame error = world.Frame();
    EXPECT_GT(litIn(error, 0, 0, 64, 20), 20) << "the error text";
}

} // namespace

namespace {

const char kHalfTexturePS[] = R"(
sampler2D source : register(s0);
float4 main(float2 uv : TEXCOORD0) : COLOR0
{
    return tex2D(source, uv) * 0.5;
}
)";

const char kTwoTargetsPS[] = R"(
struct PS_OUTPUT { float4 first : COLOR0; float4 second : COLOR1; };
PS_OUTPUT main(float2 uv : TEXCOORD0)
{
    PS_OUTPUT output;
    output.first = float4(0, 1, 0, 1);
    output.second = float4(0, 0, 1, 1);
    return output;
}
)";

const char kSampledPS[] = R"(
sampler2D source : register(s0);
float4 main(float2 uv : TEXCOORD0) : COLOR0
{
    return tex2D(source, uv);
}
)";

const uint32_t kRed = 0xFFFF0000u;
const uint32_t kDarkRed = 0xFF800000u;
const uint32_t kBlack = 0xFF000000u;

// Two passes: pass 0 draws red into the renderable texture "Target", pass 1 draws that texture
// at half brightness on the screen.
class LuPreviewPassesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(world.SetUp(128, 128, &error)) << error;
        world.NewWorkspace();
        effect = world.AddEffect(u"Passes");
        world.AddStreamMap(effect, u"Positions");
        world.AddQuadModel(effect, u"Quad", 1.0f);
        world.AddColor(effect, u"tint", 1.0f, 0.0f, 0.0f, 1.0f);
    }
    void BuildTargetChain()
    {
        target = world.AddRenderableTexture(effect, u"Target", 32, 32);
        LuPass *first = world.AddPass(effect, u"Pass 0", kLuPreviewPassThroughVS, kLuPreviewTintPS);
        world.UseModel(first, u"Quad", u"Positions");
        world.AddRenderTarget(first, 0, target);
        LuPass *second = world.AddPass(effect, u"Pass 1", kLuPreviewPassThroughVS, kHalfTexturePS);
        world.UseModel(second, u"Quad", u"Positions");
        world.AddTextureObject(second, 0, u"source", u"Target");
    }
    // A pass that samples "Ramp", a 2 x 1 texture, black and white, stretched over the
    // viewport, through its texture object "source".
    LuTextureObject *SampledRamp()
    {
        Lu2DTextureVariable *texture = world.AddTexture(effect, u"Ramp", 2, 1, kBlack);
        reinterpret_cast<uint32_t *>(
            static_cast<Lu2DTexture *>(texture->GetTexture())->GetMipmap(0)->GetBuffer())[1] =
            0xFFFFFFFFu;
        LuPass *pass = world.AddPass(effect, u"Pass 0", kLuPreviewPassThroughVS, kSampledPS);
        world.UseModel(pass, u"Quad", u"Positions");
        return world.AddTextureObject(pass, 0, u"source", u"Ramp");
    }
    LuPreviewDx9Manager *Open()
    {
        world.Bind();
        if (!world.OpenWindow(effect))
            return nullptr;
        EXPECT_FALSE(world.Manager()->HasRenderingError())
            << LuTestText(world.Manager()->GetOverlayText());
        return world.Manager();
    }

    LuPreviewTestWorld world;
    LuDirectXEffect *effect = nullptr;
    LuRenderableTexture *target = nullptr;
};

// View mode 0: the second pass shows what the first drew into its target.
TEST_F(LuPreviewPassesTest, ARenderTargetFeedsALaterPass)
{
    BuildTargetChain();
    ASSERT_NE(nullptr, Open());
    LuPreviewFrame frame = world.Frame();
    EXPECT_EQ(0, frame.CountNot(kDarkRed)) << LuPreviewColorText(frame.At(64, 64));
}

// View mode 1 (key P): a cell per render target and per pass on the screen: the target's
// texture in the first, the second pass in the next.
TEST_F(LuPreviewPassesTest, PassArrayShowsEveryPassInACell)
{
    BuildTargetChain();
    LuPreviewDx9Manager *manager = Open();
    ASSERT_NE(nullptr, manager);
    world.window->OnKeyDown('P');
    EXPECT_EQ(LU_PREVIEW_VIEW_PASS_ARRAY, manager->GetViewMode());
    EXPECT_EQ(59, manager->GetPassArrayCellWidth()) << "two cells: (128 - 10) / 2";
    LuPreviewFrame frame = world.Frame();
    EXPECT_TRUE(LuPreviewColorNear(kRed, frame.At(32, 40))) << LuPreviewColorText(frame.At(32, 40));
    EXPECT_TRUE(LuPreviewColorNear(kDarkRed, frame.At(90, 40)))
        << LuPreviewColorText(frame.At(90, 40));
    EXPECT_TRUE(LuPreviewColorNear(kBlack, frame.At(64, 110)))
        << "below the one row of cells: " << LuPreviewColorText(frame.At(64, 110));
    world.window->OnKeyDown('P');
    EXPECT_EQ(LU_PREVIEW_VIEW_PASSES, manager->GetViewMode()) << "P twice: back to the passes";
}

// View mode 2 (key R): the passes, then a thumbnail of every renderable texture over them.
TEST_F(LuPreviewPassesTest, ThumbnailsShowTheRenderableTextures)
{
    BuildTargetChain();
    LuPreviewDx9Manager *manager = Open();
    ASSERT_NE(nullptr, manager);
    world.window->OnKeyDown('P');
    world.window->OnKeyDown('R');
    EXPECT_EQ(LU_PREVIEW_VIEW_THUMBNAILS, manager->GetViewMode()) << "R after P switches directly";
    EXPECT_EQ(118, manager->GetThumbnailCellWidth());
    LuPreviewFrame frame = world.Frame();
    EXPECT_TRUE(LuPreviewColorNear(kRed, frame.At(64, 64))) << LuPreviewColorText(frame.At(64, 64));
    EXPECT_TRUE(LuPreviewColorNear(kDarkRed, frame.At(124, 124)))
        << "the passes around the cell: " << LuPreviewColorText(frame.At(124, 124));
}

// Two render targets of one pass get both outputs (checked by reading the targets back with
// LU_MSG_READ_BACK_RENDERABLE_TEXTURE); a second pass shows the second one.
TEST_F(LuPreviewPassesTest, MultipleRenderTargets)
{
    LuRenderableTexture *first = world.AddRenderableTexture(effect, u"First", 16, 16);
    LuRenderableTexture *second = world.AddRenderableTexture(effect, u"Second", 16, 16);
    LuPass *pass = world.AddPass(effect, u"Pass 0", kLuPreviewPassThroughVS, kTwoTargetsPS);
    world.UseModel(pass, u"Quad", u"Positions");
    world.AddRenderTarget(pass, 0, first);
    world.AddRenderTarget(pass, 1, second);
    LuPass *show = world.AddPass(effect, u"Pass 1", kLuPreviewPassThroughVS, kSampledPS);
    world.UseModel(show, u"Quad", u"Positions");
    world.AddTextureObject(show, 0, u"source", u"Second");
    ASSERT_NE(nullptr, Open());
    LuPreviewFrame frame = world.Frame();
    EXPECT_EQ(0, frame.CountNot(0xFF0000FFu)) << LuPreviewColorText(frame.At(64, 64));
    for (LuRenderableTexture *texture : {first, second}) {
        world.plugIn->MessageHandler(LU_MSG_READ_BACK_RENDERABLE_TEXTURE,
                                     reinterpret_cast<intptr_t>(texture), 0, nullptr);
        Lu2DTexture *image = static_cast<Lu2DTexture *>(texture->GetTexture());
        ASSERT_EQ(16, image->GetWidth());
        uint32_t pixel = reinterpret_cast<const uint32_t *>(image->GetMipmap(0)->GetBuffer())[0];
        EXPECT_TRUE(LuPreviewColorNear(texture == first ? 0xFF00FF00u : 0xFF0000FFu, pixel))
            << LuPreviewColorText(pixel);
    }
    // Targets of different sizes: the validation says so and asks for a reset.
    second->SetWidth(8);
    world.plugIn->MessageHandler(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(second), 0,
                                 nullptr);
    EXPECT_TRUE(world.Manager()->HasRenderingError());
    EXPECT_NE(std::u16string::npos,
              world.Manager()->GetOverlayText().find(
                  u"\tRender targets in pass Pass 0 don't have matching dimensions''\n"));
    EXPECT_EQ(3, world.Manager()->GetResetRequest());
}

// States by their ids: a pass's render state culls its clockwise quad; a texture object's
// legacy texture-stage state 16 (MAGFILTER) sets the sampler's filter.
TEST_F(LuPreviewPassesTest, StatesById)
{
    LuPass *pass = world.AddPass(effect, u"Pass 0", kLuPreviewPassThroughVS, kLuPreviewTintPS);
    world.UseModel(pass, u"Quad", u"Positions");
    ASSERT_NE(nullptr, Open());
    EXPECT_EQ(0, world.Frame().CountNot(kRed));
    LuRenderStateBlock *block = new LuRenderStateBlock;
    block->AddRenderState(new LuState(LU_D3DRS_CULLMODE, LU_D3DCULL_CW, u"RENDER_STATE"));
    ASSERT_TRUE(pass->AddRenderStateBlock(block));
    EXPECT_EQ(0, world.Frame().CountNot(kBlack)) << "the quad's front is culled";
    block->FindRenderState(LU_D3DRS_CULLMODE)->SetValue(LU_D3DCULL_CCW);
    EXPECT_EQ(0, world.Frame().CountNot(kRed));
}

TEST_F(LuPreviewPassesTest, LegacyStageStatesFilterTheSampler)
{
    LuTextureObject *object = SampledRamp();
    object->AddTextureStageState(new LuState(16, LU_D3DTEXF_POINT, u"TEXTURE_STATE"));
    ASSERT_NE(nullptr, Open());
    uint32_t point = world.Frame().At(60, 64);
    EXPECT_TRUE(LuPreviewColorNear(kBlack, point)) << LuPreviewColorText(point);
    object->FindTextureStageState(16)->SetValue(LU_D3DTEXF_LINEAR);
    uint32_t linear = world.Frame().At(60, 64);
    EXPECT_FALSE(LuPreviewColorNear(kBlack, linear, 40)) << LuPreviewColorText(linear);
    EXPECT_FALSE(LuPreviewColorNear(0xFFFFFFFFu, linear, 40)) << LuPreviewColorText(linear);
}

// A state edited as the state editors edit one (added to its container with node added,
// changed with node updated, taken out with node removing and removed) asks for the next frame,
// which shows it; a state of an effect the viewer does not show asks for none.
TEST_F(LuPreviewPassesTest, AnEditedStateAsksForTheFrameThatShowsIt)
{
    LuTextureObject *object = SampledRamp();
    LuPass *pass = static_cast<LuPass *>(object->GetParent());
    object->AddSamplerState(new LuState(LU_D3DSAMP_MAGFILTER, LU_D3DTEXF_POINT, u"SAMPLER_STATE"));
    auto *block = new LuRenderStateBlock;
    ASSERT_TRUE(pass->AddRenderStateBlock(block));
    LuDirectXEffect *other = world.AddEffect(u"Other");
    LuPass *otherPass = world.AddPass(other, u"Pass 0", kLuPreviewPassThroughVS, kSampledPS);
    auto *otherBlock = new LuRenderStateBlock;
    ASSERT_TRUE(otherPass->AddRenderStateBlock(otherBlock));
    ASSERT_NE(nullptr, Open());
    ASSERT_TRUE(LuPreviewColorNear(kBlack, world.Frame().At(60, 64)));

    auto announce = [this](int message, LuNode *node) {
        int before = world.view.invalidations;
        world.plugIn->MessageHandler(message, reinterpret_cast<intptr_t>(node), 0, nullptr);
        return world.view.invalidations > before;
    };
    // The sampler's filter, changed: the texel boundary blends.
    object->FindSamplerState(LU_D3DSAMP_MAGFILTER)->SetValue(LU_D3DTEXF_LINEAR);
    EXPECT_TRUE(announce(LU_MSG_NODE_UPDATED, object->FindSamplerState(LU_D3DSAMP_MAGFILTER)));
    uint32_t linear = world.Frame().At(60, 64);
    EXPECT_FALSE(LuPreviewColorNear(kBlack, linear, 40)) << LuPreviewColorText(linear);
    // A render state added to the pass's block: the quad's front face is culled.
    auto *cull = new LuState(LU_D3DRS_CULLMODE, LU_D3DCULL_CW, u"RENDER_STATE");
    ASSERT_TRUE(block->AddRenderState(cull));
    EXPECT_TRUE(announce(LU_MSG_NODE_ADDED, cull));
    EXPECT_EQ(0, world.Frame().CountNot(kBlack)) << "the quad's front is culled";
    // "Clear" takes it out of the block again: the quad is back.
    EXPECT_TRUE(announce(LU_MSG_NODE_REMOVING, cull));
    block->RemoveChild(cull);
    EXPECT_TRUE(announce(LU_MSG_NODE_REMOVED, cull));
    delete cull;
    EXPECT_GT(world.Frame().CountNot(kBlack), 1000);
    // The same state in an effect the viewer does not show changes nothing it draws.
    auto *elsewhere = new LuState(LU_D3DRS_CULLMODE, LU_D3DCULL_CCW, u"RENDER_STATE");
    ASSERT_TRUE(otherBlock->AddRenderState(elsewhere));
    EXPECT_FALSE(announce(LU_MSG_NODE_ADDED, elsewhere));
}

// A lost context (the window system made a new one): the next paint resets the device and
// restores what lived in it, the one after draws the same picture again.
TEST_F(LuPreviewPassesTest, LostDeviceIsRecovered)
{
    BuildTargetChain();
    ASSERT_NE(nullptr, Open());
    EXPECT_EQ(0, world.Frame().CountNot(kDarkRed));
    std::string error;
    ASSERT_TRUE(world.view.target.ReplaceContext(&error)) << error;
    world.window->Render(); // the reset
    LuPreviewFrame frame = world.Frame();
    EXPECT_EQ(0, frame.CountNot(kDarkRed)) << LuPreviewColorText(frame.At(64, 64));
    EXPECT_NE(nullptr, world.Manager()->FindRenderableTextureResource(target)->GetTexture());
}

} // namespace
