// The viewer's contexts on Mesa: the entry points found through EGL, the extension flags, the
// off-screen pbuffer and its framebuffer, the overlay font, and a first frame.
#include "LuColorVariable.h"
#include "LuGfxUtilD3D.h"
#include "LuPreviewGLExt.h"
#include "LuPreviewGLFont.h"
#include "LuPreviewGLManager.h"
#include "LuPreviewGLTestFixture.h"

#include <cstring>

namespace {

// Texture uploads convert images on the graphics utility library's shared device: it lives for
// the whole test program.
class LuSharedDeviceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        LuGfxUtilD3DInitialize();
        LuGfxUtilInit();
    }
    void TearDown() override { LuGfxUtilUninitialize(); }
};

const ::testing::Environment *const g_sharedDevice =
    ::testing::AddGlobalTestEnvironment(new LuSharedDeviceEnvironment);

} // namespace

TEST_F(LuPreviewGLTest, BothContextsFindEveryEntryPointTheExtensionStringPromises)
{
    LuOpenGLEffect *effect = AddEffect(u"Empty");
    ASSERT_NE(OpenWindow(effect), nullptr);
    ASSERT_TRUE(window->IsGLInitialized());
    for (LuPreviewGLContext *context : {window->GetWindowContext(), window->GetPBufferContext()}) {
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(context->MakeCurrent());
        const LuGLEntryPoints &gl = context->GL();
        const char *list = reinterpret_cast<const char *>(gl.glGetString(GL_EXTENSIONS));
        ASSERT_NE(list, nullptr);
#define LU_EXPECT_LOADED(name, type) EXPECT_NE(gl.name, nullptr) << #name;
        LU_GL_SHADER_FUNCTIONS(LU_EXPECT_LOADED)
        LU_GL_FRAMEBUFFER_FUNCTIONS(LU_EXPECT_LOADED)
#undef LU_EXPECT_LOADED
        struct Flag
        {
            LuGLExtensionFlag flag;
            const char *name;
        };
        const Flag flags[] = {
            {LU_GL_EXT_SECONDARY_COLOR, "GL_EXT_secondary_color"},
            {LU_GL_EXT_BLEND_COLOR, "GL_EXT_blend_color"},
            {LU_GL_EXT_BLEND_MINMAX, "GL_EXT_blend_minmax"},
            {LU_GL_EXT_BLEND_SUBTRACT, "GL_EXT_blend_subtract"},
            {LU_GL_EXT_BLEND_FUNC_SEPARATE, "GL_EXT_blend_func_separate"},
            {LU_GL_ARB_VERTEX_BUFFER_OBJECT, "GL_ARB_vertex_buffer_object"},
            {LU_GL_SGIS_GENERATE_MIPMAP, "GL_SGIS_generate_mipmap"},
            {LU_GL_EXT_TEXTURE_FILTER_ANISOTROPIC, "GL_EXT_texture_filter_anisotropic"},
        };
        for (const Flag &flag : flags) {
            SCOPED_TRACE(flag.name);
            EXPECT_EQ(context->HasExtension(flag.flag), LuGLIsExtensionSupported(list, flag.name));
            // Mesa's compatibility profile lists every extension the viewer names.
            EXPECT_TRUE(context->HasExtension(flag.flag));
        }
        EXPECT_GE(context->GetMaxTextureImageUnits(), 8);
        EXPECT_GE(context->GetMaxTextureUnits(), 4);
        EXPECT_TRUE(LUCheckAndClearGLError());
    }
}

TEST_F(LuPreviewGLTest, ThePBufferIsAnOffScreenFramebufferOfTheWindowsContext)
{
    LuOpenGLEffect *effect = AddEffect(u"Empty");
    ASSERT_NE(OpenWindow(effect, 32, 32), nullptr);
    const LuPreviewGLPBuffer *pbuffer = window->GetPBuffer();
    ASSERT_NE(pbuffer, nullptr);
    EXPECT_EQ(pbuffer->width, 2048);
    EXPECT_EQ(pbuffer->height, 2048);
    LuPreviewGLContext *windowContext = window->GetWindowContext();
    LuPreviewGLContext *pbufferContext = window->GetPBufferContext();
    EXPECT_FALSE(windowContext->IsPBuffer());
    EXPECT_TRUE(pbufferContext->IsPBuffer());

    // Clear the window blue and the pbuffer red: each keeps its own picture.
    ASSERT_TRUE(windowContext->MakeCurrent());
    const LuGLEntryPoints &gl = windowContext->GL();
    gl.glClearColor(0, 0, 1, 1);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(pbufferContext->MakeCurrent());
    EXPECT_EQ(LuPreviewGLGetCurrentContext(), pbufferContext);
    GLint bound = 0;
    gl.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(GLuint(bound), pbuffer->framebuffer);
    gl.glClearColor(1, 0, 0, 1);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    unsigned char far[4] = {};
    gl.glReadPixels(2047, 2047, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, far);
    EXPECT_EQ(far[0], 255);
    EXPECT_EQ(far[2], 0);
    // The depth and stencil buffers exist: their sizes read back.
    GLint depth = 0, stencil = 0;
    gl.glGetIntegerv(GL_DEPTH_BITS, &depth);
    gl.glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_EQ(depth, 24);
    EXPECT_EQ(stencil, 8);
    ASSERT_TRUE(window->MakeWindowContextCurrent());
    EXPECT_EQ(LuPreviewGLGetCurrentContext(), windowContext);
    EXPECT_TRUE(LUCheckAndClearGLError());
    EXPECT_EQ(window->surface.Pixel(5, 5), 0xFF0000FFu);

    // A framebuffer someone else bound meanwhile is replaced when the window is made current.
    gl.glBindFramebuffer(GL_FRAMEBUFFER, pbuffer->framebuffer);
    ASSERT_TRUE(window->MakeWindowContextCurrent());
    gl.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(GLuint(bound), window->surface.DefaultFramebuffer());
}

TEST_F(LuPreviewGLTest, TheOverlayFontDrawsAGlyphFromItsDisplayList)
{
    LuOpenGLEffect *effect = AddEffect(u"Empty");
    ASSERT_NE(OpenWindow(effect, 32, 32), nullptr);
    const GLuint base = window->GetFontListBase();
    ASSERT_NE(base, 0u);
    const LuGLEntryPoints &gl = window->GetWindowContext()->GL();
    for (GLuint c : {0u, 65u, 254u})
        EXPECT_TRUE(gl.glIsList(base + c)) << c;
    // 'I' at the lower left: its middle column is lit, the corner beside it is not.
    gl.glClearColor(0, 0, 0, 1);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    gl.glUseProgramObjectARB(0);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    gl.glOrtho(0, 32, 32, 0, -1, 1);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    gl.glColor3f(1, 1, 1);
    gl.glRasterPos2i(0, 20);
    const GLushort text[1] = {u'I'};
    gl.glListBase(base);
    gl.glCallLists(1, GL_UNSIGNED_SHORT, text);
    EXPECT_TRUE(LUCheckAndClearGLError());
    // The glyph's bottom row lies just above the raster position (row 20 from the top).
    EXPECT_EQ(window->surface.Pixel(4, 19), 0xFFFFFFFFu); // the stem
    EXPECT_EQ(window->surface.Pixel(0, 12), 0xFF000000u); // beside the stem, mid height
    EXPECT_EQ(window->surface.Pixel(4, 21), 0xFF000000u); // below the glyph
}

TEST_F(LuPreviewGLTest, AOneColourPassFillsTheView)
{
    LuOpenGLEffect *effect = AddEffect(u"Flat");
    LuColorVariable *color = Add(effect, new LuColorVariable(u"color", 1.0f, 0.5f, 0.0f, 1.0f));
    ASSERT_NE(color, nullptr);
    LuGLPass *pass = AddPass(effect, u"Pass 0", kLuPassThroughVS, kLuColorFS);
    UseModel(pass, AddQuadModel(effect, u"Quad"), AddStandardStreamMap(effect, u"Map"));
    ASSERT_NE(OpenWindow(effect), nullptr);
    EXPECT_NE(pass->GetHandle(), 0);
    EXPECT_EQ(window->GetManager()->GetStatusText(), u"") << LuTestText(Output());
    const std::vector<uint32_t> frame = Frame();
    EXPECT_TRUE(LuNear(PixelAt(frame, 32, 32), 0xFFFF7F00u)) << LuHex(PixelAt(frame, 32, 32));
    EXPECT_TRUE(LuNear(PixelAt(frame, 1, 62), 0xFFFF7F00u)) << LuHex(PixelAt(frame, 1, 62));
    EXPECT_EQ(window->surface.Swaps(), 1);
}

TEST_F(LuPreviewGLTest, AViewComposedByItsAlphaShowsAnOpaquePicture)
{
    // The quad's colour has alpha 0.25; the clear colour's alpha is 0.
    LuOpenGLEffect *effect = AddEffect(u"Translucent");
    Add(effect, new LuColorVariable(u"color", 0.0f, 0.5f, 1.0f, 0.25f));
    LuGLPass *pass = AddPass(effect, u"Pass 0", kLuPassThroughVS, kLuColorFS);
    UseModel(pass, AddQuadModel(effect, u"Quad"), AddStandardStreamMap(effect, u"Map"));
    ASSERT_NE(OpenWindow(effect), nullptr);
    std::vector<uint32_t> frame = Frame();
    EXPECT_EQ(PixelAt(frame, 32, 32) >> 24, 0x40u) << LuHex(PixelAt(frame, 32, 32));

    // A Qt view: the colours stay, the alpha becomes opaque everywhere.
    window->composedWithAlpha = true;
    frame = Frame();
    EXPECT_TRUE(LuNear(PixelAt(frame, 32, 32), 0xFF007FFFu)) << LuHex(PixelAt(frame, 32, 32));

    // An effect without passes shows the clear colour, opaque black.
    ASSERT_NE(OpenWindow(AddEffect(u"Empty")), nullptr);
    window->composedWithAlpha = true;
    frame = Frame();
    EXPECT_EQ(PixelAt(frame, 0, 0), 0xFF000000u) << LuHex(PixelAt(frame, 0, 0));
    EXPECT_EQ(PixelAt(frame, 63, 63), 0xFF000000u) << LuHex(PixelAt(frame, 63, 63));
    for (uint32_t pixel : frame) // the status text ("no rendering passes") included
        ASSERT_EQ(pixel >> 24, 0xFFu) << LuHex(pixel);
}
