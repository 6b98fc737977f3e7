// Textures and pass targets on Mesa: texture variables drawn the right way up with their sampler
// states, renderable textures at power-of-two sizes, a target that keeps its picture from frame
// to frame, and the green fill of a texture no pass draws.
#include "Lu2DTexture.h"
#include "Lu2DTextureVariable.h"
#include "LuColorVariable.h"
#include "LuPreviewGLExt.h"
#include "LuPreviewGLHandles.h"
#include "LuPreviewGLManager.h"
#include "LuPreviewGLTestFixture.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuState.h"
#include "LuSurface.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuUnicode.h"

#include <cstring>

namespace {

// Red, green, blue and white quarters: texel (x, y) counted from the image's top row.
void FillQuarters(Lu2DTextureVariable *texture)
{
    // An ASSERT needs a void function and leaves just this helper when it fails, so the calling
    // test would go on with an unfilled image.
    Lu2DTexture *image = texture->Get2DTexture();
    ASSERT_TRUE(image->Create(LU_PIXEL_FORMAT_A8R8G8B8, 2, 2, 1));
    // Texels are 0xAARRGGBB in row order: red and green form the top row, blue and white the
    // bottom row.
    const uint32_t texels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    LuSurface *level = image->GetMipmap(0);
    // Rows are copied one by one because the pitch of the surface may exceed the 8 bytes of two
    // texels. The source pointer steps in whole texels, so y = 1 starts at texels[2], the blue
    // one.
    for (int y = 0; y < 2; ++y)
        std::memcpy(level->GetBuffer() + y * level->GetPitch(), texels + y * 2, 8);
}

} // namespace

// Draws four differently coloured texels over the whole view once per origin, so a flip, a
// mirrored axis or blending between texels changes at least one of the four sampled pixels. The
// sampler states are then read back from the GL resource behind the texture object.
TEST_F(LuPreviewGLTest, ATextureIsDrawnTheRightWayUpForItsOriginWithItsSamplerStates)
{
    for (LuTextureOrigin origin : {LU_TEXTURE_ORIGIN_TOP_LEFT, LU_TEXTURE_ORIGIN_BOTTOM_LEFT}) {
        SCOPED_TRACE(origin == LU_TEXTURE_ORIGIN_TOP_LEFT ? "top left" : "bottom left");
        LuOpenGLEffect *effect = AddEffect(origin == 0 ? u"TopLeft" : u"BottomLeft");
        Lu2DTextureVariable *texture = AddTexture(effect, u"baseMap", 2, 2, 0);
        // Replaces the plain image from AddTexture with the four quarters before the window opens
        // or switches to this effect.
        FillQuarters(texture);
        texture->SetOrigin(origin);
        LuGLPass *pass = AddPass(effect, u"Pass 0", kLuTexturedVS, kLuTexturedFS);
        UseModel(pass, AddQuadModel(effect, u"Quad"), AddStandardStreamMap(effect, u"Map"));
        LuTextureObject *object = AddTextureObject(pass, u"baseMap", texture, 0);
        // Nearest filtering, clamped: each quarter of the view shows one texel.
        object->AddSamplerState(new LuState(4, 0, u"SAMPLER_STATE"));
        object->AddSamplerState(new LuState(5, 0, u"SAMPLER_STATE"));
        // State 1 with value 2 is what the check at the end reads back as GL_CLAMP_TO_EDGE on axis
        // 0, and state 4 with value 0 as GL_NEAREST.
        object->AddSamplerState(new LuState(1, 2, u"SAMPLER_STATE"));
        object->AddSamplerState(new LuState(2, 2, u"SAMPLER_STATE"));
        object->UpdateAll(LU_NODE_UPDATE_GENERAL, object);
        // One window shows both effects in turn, as the host switches the active effect.
        if (!window)
            ASSERT_NE(OpenWindow(effect), nullptr);
        else
            Send(LU_MSG_SHOW_EFFECT, effect);
        // An empty status text means the effect reported no errors, so a wrong pixel below points
        // to the texture and not to a failed pass.
        EXPECT_EQ(window->GetManager()->GetStatusText(), u"") << LuTestText(Output());
        const std::vector<uint32_t> frame = Frame();
        // The quad's texture coordinate (0, 0) is at the lower left; a top-left image shows its
        // first row at the top.
        const bool topLeft = origin == LU_TEXTURE_ORIGIN_TOP_LEFT;
        // PixelAt counts y from the top of the 64 x 64 view, and each texel covers 32 x 32 pixels.
        // (8, 8) lies in the upper left quarter: red for a top-left origin, blue for a bottom-left
        // one. Changing the origin swaps the rows and leaves the columns alone, so green trades
        // places with white.
        EXPECT_EQ(PixelAt(frame, 8, 8), topLeft ? 0xFFFF0000u : 0xFF0000FFu);
        EXPECT_EQ(PixelAt(frame, 56, 8), topLeft ? 0xFF00FF00u : 0xFFFFFFFFu);
        EXPECT_EQ(PixelAt(frame, 8, 56), topLeft ? 0xFF0000FFu : 0xFFFF0000u);
        EXPECT_EQ(PixelAt(frame, 56, 56), topLeft ? 0xFFFFFFFFu : 0xFF00FF00u);
        // The resource is reached through the handle of the object's texture reference, so the
        // filter and wrap checks look at the texture the pass was given.
        LuPreviewGLTextureBase *resource =
            LuGLTextureOfHandle(object->GetTextureReference()->GetHandle());
        ASSERT_NE(resource, nullptr);
        EXPECT_EQ(resource->GetMinFilter(), unsigned(GL_NEAREST));
        EXPECT_EQ(resource->GetWrap(0), unsigned(GL_CLAMP_TO_EDGE));
    }
}

// Drives a texture resource directly, with no pass involved, to pin down how it answers values and
// units it cannot use: an unknown state value falls back and still succeeds, while an impossible
// unit fails.
TEST_F(LuPreviewGLTest, SamplerStatesRefuseWhatTheyDoNotKnowAndUnitsOutsideTheContext)
{
    LuOpenGLEffect *effect = AddEffect(u"Sampler");
    Lu2DTextureVariable *texture = AddTexture(effect, u"baseMap", 4, 4, 0xFF808080u);
    ASSERT_NE(OpenWindow(effect), nullptr);
    LuPreviewGLTextureResource *resource =
        window->GetManager()->GetOrCreateTextureResource(texture, false);
    ASSERT_NE(resource, nullptr);
    ASSERT_TRUE(resource->IsValid());
    // OpenGL filter and wrap parameters go to the texture bound to the active unit, so the bind
    // must come before the sampler states.
    ASSERT_TRUE(resource->Bind(7));
    // Value 2 is not a known minify filter: the call still returns true, logs a warning and leaves
    // trilinear filtering in place.
    EXPECT_TRUE(resource->ApplySamplerState(4, 2));
    EXPECT_NE(Log().find(u"WARNING: Unknown GL Texture Minify State\n"), std::u16string::npos);
    EXPECT_EQ(resource->GetMinFilter(), unsigned(GL_LINEAR_MIPMAP_LINEAR));
    EXPECT_TRUE(resource->ApplySamplerState(5, 3));
    EXPECT_NE(Log().find(u"WARNING: Unknown GL Texture Magnify State\n"), std::u16string::npos);
    EXPECT_EQ(resource->GetMagFilter(), unsigned(GL_LINEAR));
    // An unknown wrap value also returns true, and the axis reads back as GL_REPEAT.
    EXPECT_TRUE(resource->ApplySamplerState(1, 9));
    EXPECT_EQ(resource->GetWrap(0), unsigned(GL_REPEAT));
    // Units are numbered from 0, so the count itself is the first one out of range. With 16 units,
    // Bind(16) must fail and name 16 in the log.
    const int units = window->GetWindowContext()->GetMaxTextureImageUnits();
    EXPECT_FALSE(resource->Bind(units));
    EXPECT_NE(Log().find(u"Trying to bind to a non-supported texture unit (" +
                         LuUtf8ToUtf16(std::to_string(units)) + u")\n"),
              std::u16string::npos);
    // Releasing gives up the GL texture and resets the name, so the resource can't be taken for a
    // live one afterwards.
    resource->Release();
    EXPECT_FALSE(resource->IsValid());
    EXPECT_EQ(resource->GetName(), LU_GL_NO_TEXTURE);
}

// Checks the surface size twice for each case: first as the resource computes it, then as OpenGL
// reports it for the allocated texture. Each side is rounded up to a power of two by itself, with
// 1 as the least and 2048 as the greatest value.
TEST_F(LuPreviewGLTest, RenderableTexturesGetPowerOfTwoSurfacesOfAtMost2048)
{
    // The effect has no pass; the window is opened for its GL context, in which the surfaces are
    // created.
    LuOpenGLEffect *effect = AddEffect(u"Targets");
    ASSERT_NE(OpenWindow(effect), nullptr);
    struct Case
    {
        int width, height;
        // The expected size after rounding and capping.
        int actualWidth, actualHeight;
        bool capped;
    };
    // 300 x 200 becomes 512 x 256, and 513 goes up to 1024. A height of 4096 is cut to 2048 with a
    // message, while exactly 2048 fits and stays silent. Zero and negative sizes become 1.
    const Case cases[] = {
        {300, 200, 512, 256, false}, {2048, 4096, 2048, 2048, true},  {0, -5, 1, 1, false},
        {1, 1, 1, 1, false},         {2048, 2048, 2048, 2048, false}, {513, 64, 1024, 64, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // Without this, the cap message of the second case would still be found in the cases after
        // it.
        host->output.clear();
        // The resource is given the texture's address, so the texture is declared first: locals
        // are destroyed in reverse order, and the resource goes before it.
        LuRenderableTexture texture(u"Target", c.width, c.height, 21, false, false);
        LuPreviewGLRenderableTextureResource resource(&texture);
        // The requested size is kept as it was given, even 0, beside the rounded one.
        EXPECT_EQ(resource.GetRequestedWidth(), c.width);
        EXPECT_EQ(resource.GetWidth(), c.actualWidth);
        EXPECT_EQ(resource.GetHeight(), c.actualHeight);
        EXPECT_EQ(Output().find(u"capped at 2048") != std::u16string::npos, c.capped);
        EXPECT_EQ(Output().find(u"surface height is capped at 2048 for texture 'Target'") !=
                      std::u16string::npos,
                  c.capped);
        // No case asks for a width above 2048, so a width message would be wrong in each of them.
        EXPECT_EQ(Output().find(u"surface width is capped"), std::u16string::npos);
        resource.CreateSurface();
        ASSERT_TRUE(resource.IsValid());
        const LuGLEntryPoints &gl = window->GetWindowContext()->GL();
        // The query reads whichever texture is bound to GL_TEXTURE_2D, so it relies on
        // CreateSurface leaving the new one bound. Starting from 0 makes a failed query show up as
        // a wrong size.
        GLint width = 0, height = 0;
        gl.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        gl.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        EXPECT_EQ(width, c.actualWidth);
        EXPECT_EQ(height, c.actualHeight);
    }
}

// A 300 x 200 target lives in a 512 x 256 surface. Half of it is redrawn each frame and the other
// half must survive untouched, which shows whether the kept picture is carried over texel for
// texel or rescaled between the two sizes.
TEST_F(LuPreviewGLTest, ATargetWithoutClearKeepsItsPictureAtItsSizeFromFrameToFrame)
{
    LuOpenGLEffect *effect = AddEffect(u"Keep");
    Add(effect, new LuColorVariable(u"color", 1, 0, 0, 1));
    LuRenderableTexture *texture = AddRenderableTexture(effect, u"Target", 300, 200);
    // The pass draws only the right half of the 300 x 200 target.
    const char *rightHalf = "uniform vec4 color;\n"
                            "void main(void)\n"
                            "{\n"
                            "   if (gl_FragCoord.x < 150.0) discard;\n"
                            "   gl_FragColor = color;\n"
                            "}\n";
    LuGLPass *pass = AddPass(effect, u"Pass 0", kLuPassThroughVS, rightHalf);
    UseModel(pass, AddQuadModel(effect, u"Quad"), AddStandardStreamMap(effect, u"Map"));
    // Clearing to opaque black is on for the first frame, which gives the left half a known colour
    // before clearing is turned off.
    LuRenderTarget *target = AddRenderTarget(pass, texture, true, 0xFF000000u);
    ASSERT_NE(OpenWindow(effect), nullptr);
    Frame();
    // From now on the target is not cleared: every frame starts from what the last one left.
    target->EnableColorClear(false);
    // Several frames let a small shift per frame add up until it can be seen.
    for (int frame = 0; frame < 6; ++frame)
        Frame();
    LuPreviewGLRenderableTextureResource *resource =
        window->GetManager()->FindRenderableTextureResource(texture);
    ASSERT_NE(resource, nullptr) << LuTestText(Output()) << LuTestText(Log());
    // The buffer size and the row stride below depend on this width, so the test stops here if it
    // differs.
    ASSERT_EQ(resource->GetWidth(), 512);
    // GL calls act on the current context, so the window's own must be current before the texels
    // are read.
    ASSERT_TRUE(window->MakeWindowContextCurrent());
    // ReadPixels is given no size, so the buffer must hold the whole 512 x 256 surface and not
    // just the 300 x 200 part in use.
    std::vector<uint32_t> texels(512 * 256);
    resource->ReadPixels(texels.data());
    // Rows are 512 texels apart, the surface width. Alpha is masked off, so just the colour is
    // compared.
    auto texel = [&texels](int x, int y) { return texels[size_t(y) * 512 + x] & 0xFFFFFFu; };
    // Squeezing the 512 columns into 300 would move the red edge from 150 to about 88, and this
    // texel would turn red.
    EXPECT_EQ(texel(100, 100), 0x000000u) << "the red half spread into the left half";
    EXPECT_EQ(texel(10, 10), 0x000000u);
    EXPECT_EQ(texel(200, 100), 0xFF0000u);
    // The last texel of the requested area: the pass reaches its full 300 x 200.
    EXPECT_EQ(texel(299, 199), 0xFF0000u);
    EXPECT_TRUE(LUCheckAndClearGLError());
}

// The single pass samples a renderable texture that no render target writes. Validation must warn
// about it, fill it with green and then put the window's context and framebuffer back.
TEST_F(LuPreviewGLTest, ATextureNoEarlierPassDrawsIsFilledGreenAndTheWindowIsTheTargetAgain)
{
    LuOpenGLEffect *effect = AddEffect(u"Green");
    LuRenderableTexture *texture = AddRenderableTexture(effect, u"baseMap", 64, 64);
    LuGLPass *pass = AddPass(effect, u"Pass 0", kLuTexturedVS, kLuTexturedFS);
    UseModel(pass, AddQuadModel(effect, u"Quad"), AddStandardStreamMap(effect, u"Map"));
    AddTextureObject(pass, u"baseMap", texture, 0);
    ASSERT_NE(OpenWindow(effect), nullptr);
    EXPECT_NE(Output().find(u"WARNING: Potentially invalid renderable texture contents: "
                            u"renderable texture 'baseMap' used by texture object 'baseMap'\nin "
                            u"pass 'Pass 0' does not get initialized by previous passes in the "
                            u"effect\n"),
              std::u16string::npos)
        << LuTestText(Output());
    // The validation drew into the pbuffer: the window's framebuffer is the target again.
    EXPECT_EQ(LuPreviewGLGetCurrentContext(), window->GetWindowContext());
    // The expected framebuffer name comes from the window's surface and is not assumed to be 0.
    GLint bound = 0;
    window->GetWindowContext()->GL().glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(GLuint(bound), window->surface.DefaultFramebuffer());
    const std::vector<uint32_t> frame = Frame();
    // Opaque green in the middle of the view shows that the fill reached the texture the pass
    // samples.
    EXPECT_EQ(PixelAt(frame, 32, 32), 0xFF00FF00u) << LuHex(PixelAt(frame, 32, 32));
}
