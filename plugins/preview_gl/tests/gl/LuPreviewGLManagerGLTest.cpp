// The manager on Mesa: effects of several passes with render targets, a failing pass frame
// after frame, compiling with its messages, and the picture following node changes.
#include "Lu2DTexture.h"
#include "Lu2DTextureVariable.h"
#include "LuColorVariable.h"
#include "LuEffect.h"
#include "LuGLShader.h"
#include "LuModelData.h"
#include "LuOutputLineParser.h"
#include "LuPreviewGLExt.h"
#include "LuPreviewGLHandles.h"
#include "LuPreviewGLManager.h"
#include "LuPreviewGLTestFixture.h"
#include "LuRenderStateBlock.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuState.h"
#include "LuStreamMap.h"
#include "LuSurface.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuUnicode.h"

#include <cstring>

namespace {

// Compiles nowhere: a missing semicolon on line 3.
const char *const kBrokenFS = "void main(void)\n"
                              "{\n"
                              "   gl_FragColor = vec4(1.0)\n"
                              "}\n";

GLint AttribStackDepth(LuPreviewGLTestWindow *window)
{
    GLint depth = -1;
    window->GetWindowContext()->GL().glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
    return depth;
}

// A driver whose link log says it runs the program in software: its info logs gain a line.
const char kSoftwareLine[] = "warning: the program will run in software\n";
PFNGLGETOBJECTPARAMETERIVARBPROC g_getObjectParameter = nullptr;
PFNGLGETINFOLOGARBPROC g_getInfoLog = nullptr;

void APIENTRY SoftwareObjectParameter(GLhandleARB object, GLenum name, GLint *value)
{
    g_getObjectParameter(object, name, value);
    if (name == GL_OBJECT_INFO_LOG_LENGTH_ARB)
        *value = (*value > 0 ? *value - 1 : 0) + GLint(sizeof(kSoftwareLine));
}

void APIENTRY SoftwareInfoLog(GLhandleARB object, GLsizei capacity, GLsizei *length,
                              GLcharARB *text)
{
    GLsizei written = 0;
    g_getInfoLog(object, capacity, &written, text);
    const GLsizei line = GLsizei(sizeof(kSoftwareLine)) - 1;
    if (written + line < capacity) {
        std::memcpy(text + written, kSoftwareLine, sizeof(kSoftwareLine));
        written += line;
    }
    if (length)
        *length = written;
}

LuGLProc SoftwareDriverProcAddress(const char *name)
{
    LuGLProc real = LuPreviewGLTestProcAddress(name);
    if (std::strcmp(name, "glGetObjectParameterivARB") == 0) {
        g_getObjectParameter = reinterpret_cast<PFNGLGETOBJECTPARAMETERIVARBPROC>(real);
        return reinterpret_cast<LuGLProc>(&SoftwareObjectParameter);
    }
    if (std::strcmp(name, "glGetInfoLogARB") == 0) {
        g_getInfoLog = reinterpret_cast<PFNGLGETINFOLOGARBPROC>(real);
        return reinterpret_cast<LuGLProc>(&SoftwareInfoLog);
    }
    return real;
}

} // namespace

class LuPreviewGLManagerTest : public LuPreviewGLTest
{
protected:
    // Pass drawing the uniform "color" (a colour variable of the effect) over the view or
    // into a target.
    LuGLPass *ColorPass(LuEffect *effect, const char16_t *name, LuModelData *model,
                        LuStreamMap *map, const char *fragment = kLuColorFS)
    {
        LuGLPass *pass = AddPass(effect, name, kLuPassThroughVS, fragment);
        UseModel(pass, model, map);
        return pass;
    }
    LuGLPass *TexturedPass(LuEffect *effect, const char16_t *name, LuModelData *model,
                           LuStreamMap *map, LuNode *texture)
    {
        LuGLPass *pass = AddPass(effect, name, kLuTexturedVS, kLuTexturedFS);
        UseModel(pass, model, map);
        AddTextureObject(pass, u"baseMap", texture, 0);
        return pass;
    }
    void AddRenderState(LuPass *pass, uint32_t id, uint32_t value)
    {
        LuRenderStateBlock *block = pass->GetRenderStateBlock();
        if (!block) {
            block = new LuRenderStateBlock;
            ASSERT_TRUE(pass->AddRenderStateBlock(block));
        }
        ASSERT_TRUE(block->AddRenderState(new LuState(id, value, u"RENDER_STATE")));
        block->Update(LU_NODE_UPDATE_GENERAL, nullptr);
    }
};

TEST_F(LuPreviewGLManagerTest, APassDrawsIntoARenderTargetThatALaterPassShows)
{
    LuOpenGLEffect *effect = AddEffect(u"TwoPasses");
    Add(effect, new LuColorVariable(u"color", 0.0f, 0.0f, 1.0f, 1.0f));
    LuModelData *model = AddQuadModel(effect, u"Quad");
    LuStreamMap *map = AddStandardStreamMap(effect, u"Map");
    LuRenderableTexture *texture = AddRenderableTexture(effect, u"Target", 128, 128);
    LuGLPass *first = ColorPass(effect, u"Pass 0", model, map);
    AddRenderTarget(first, texture, true, 0xFF000000u);
    TexturedPass(effect, u"Pass 1", model, map, texture);
    ASSERT_NE(OpenWindow(effect), nullptr);
    EXPECT_EQ(window->GetManager()->GetStatusText(), u"") << LuTestText(Output());
    EXPECT_EQ(window->GetManager()->GetNumRenderableTextureResources(), 1u);
    const std::vector<uint32_t> frame = Frame();
    EXPECT_EQ(PixelAt(frame, 32, 32), 0xFF0000FFu) << LuHex(PixelAt(frame, 32, 32));
    EXPECT_EQ(PixelAt(frame, 2, 61), 0xFF0000FFu);
    EXPECT_TRUE(LUCheckAndClearGLError());
    EXPECT_EQ(AttribStackDepth(window), 0);
}

TEST_F(LuPreviewGLManagerTest, APassIntoATargetStartsFromTheDefaultStates)
{
    LuOpenGLEffect *effect = AddEffect(u"Defaults");
    Add(effect, new LuColorVariable(u"color", 1.0f, 1.0f, 1.0f, 1.0f));
    LuModelData *model = AddQuadModel(effect, u"Quad");
    LuStreamMap *map = AddStandardStreamMap(effect, u"Map");
    LuRenderableTexture *texture = AddRenderableTexture(effect, u"Target", 64, 64);
    // Pass 0 draws to the window writing red only; pass 1 draws white into the target; pass 2
    // shows the target with all channels.
    LuGLPass *masked = ColorPass(effect, u"Pass 0", model, map);
    AddRenderState(masked, 53, 1);
    LuGLPass *target = ColorPass(effect, u"Pass 1", model, map);
    AddRenderTarget(target, texture, true, 0xFF000000u);
    LuGLPass *show = TexturedPass(effect, u"Pass 2", model, map, texture);
    AddRenderState(show, 53, 15);
    // The quad lies where pass 0's did: without a depth test it is drawn over it.
    AddRenderState(show, 44, 0);
    ASSERT_NE(OpenWindow(effect), nullptr);
    const std::vector<uint32_t> frame = Frame();
    EXPECT_EQ(PixelAt(frame, 32, 32), 0xFFFFFFFFu) << LuHex(PixelAt(frame, 32, 32));
    EXPECT_EQ(AttribStackDepth(window), 0);
}

TEST_F(LuPreviewGLManagerTest, APassThatFailsAfterTakingTheTargetLeavesTheWindowDrawable)
{
    LuOpenGLEffect *effect = AddEffect(u"Failing");
    Add(effect, new LuColorVariable(u"color", 0.0f, 1.0f, 0.0f, 1.0f));
    LuModelData *model = AddQuadModel(effect, u"Quad");
    LuStreamMap *map = AddStandardStreamMap(effect, u"Map");
    LuRenderableTexture *texture = AddRenderableTexture(effect, u"Target", 64, 64);
    // Pass 0 takes the pbuffer, then has no program to draw with.
    LuGLPass *broken = ColorPass(effect, u"Pass 0", model, map, kBrokenFS);
    AddRenderTarget(broken, texture, true, 0xFF000000u);
    ColorPass(effect, u"Pass 1", model, map);
    ASSERT_NE(OpenWindow(effect), nullptr);
    LuPreviewGLProgramResource *program = LuGLProgramOfHandle(broken->GetHandle());
    ASSERT_NE(program, nullptr);
    EXPECT_FALSE(program->IsLinked());
    for (int frame = 0; frame < 100; ++frame) {
        window->Paint();
        ASSERT_TRUE(LUCheckAndClearGLError()) << "frame " << frame << "\n" << LuTestText(Log());
        ASSERT_EQ(AttribStackDepth(window), 0) << "frame " << frame;
        ASSERT_EQ(LuPreviewGLGetCurrentContext(), window->GetWindowContext()) << frame;
    }
    EXPECT_EQ(window->surface.Pixel(32, 32), 0xFF00FF00u);
    EXPECT_EQ(window->surface.Swaps(), 100);
}

TEST_F(LuPreviewGLManagerTest, AFailedCompileNamesTheShaderAndLineAndTheValidationSaysSo)
{
    LuOpenGLEffect *effect = AddEffect(u"Broken");
    LuGLPass *pass = AddPass(effect, u"Pass 0", kLuPassThroughVS, kBrokenFS);
    UseModel(pass, AddQuadModel(effect, u"Quad"), AddStandardStreamMap(effect, u"Map"));
    ASSERT_NE(OpenWindow(effect), nullptr);
    const std::u16string name = u"API(OpenGL) /Group/Broken/Pass 0/Fragment Shader/ ";
    EXPECT_NE(Output().find(u"OpenGL Preview Window: Compiling fragment shader " + name +
                            u"... failure\n"),
              std::u16string::npos)
        << LuTestText(Output());
    // Mesa's "0:4(1): error: ..." is read for its line: the output window jumps there.
    const size_t error = Output().find(u"\tCOMPILE ERROR: " + name + u"(4): 0:4(");
    ASSERT_NE(error, std::u16string::npos) << LuTestText(Output());
    // The line as the program's output window reads it on a double-click.
    std::u16string line = Output().substr(error, Output().find(u'\n', error) - error);
    line.replace(0, 1, u"   ");
    LuOutputLineParser parser;
    ASSERT_TRUE(parser.Parse(line.c_str(), workspace)) << LuTestText(line);
    EXPECT_EQ(parser.GetRecord().node, pass->GetPixelShader());
    EXPECT_EQ(parser.GetRecord().line, 4);
    EXPECT_EQ(std::u16string(parser.GetRecord().passName), u"Pass 0");
    EXPECT_NE(window->GetManager()->GetStatusText().find(
                  u"Fragment program 'Fragment Shader' failed to compile in pass 'Pass 0'.  See "
                  u"Output window for details\n"),
              std::u16string::npos);
    // The compile request of the host compiles the same again: one failure line more.
    host->output.clear();
    Send(LU_MSG_COMPILE, pass->GetPixelShader());
    EXPECT_NE(Output().find(u"... failure\n"), std::u16string::npos);
    EXPECT_EQ(host->BroadcastsOf(LU_MSG_COMMIT_BEFORE_COMPILE).empty(), false);
    EXPECT_EQ(host->BroadcastsOf(LU_MSG_COMPILE_BEGIN).empty(), false);
    // Fixing the code and compiling makes the pass draw.
    pass->GetPixelShader()->SetCode(LuUtf8ToUtf16(kLuColorFS).c_str());
    Add(effect, new LuColorVariable(u"color", 1.0f, 0.0f, 0.0f, 1.0f));
    host->output.clear();
    Send(LU_MSG_COMPILE, pass->GetPixelShader());
    EXPECT_NE(Output().find(u"... success\n"), std::u16string::npos) << LuTestText(Output());
    EXPECT_NE(pass->GetHandle(), 0);
    EXPECT_EQ(Frame()[32 * 64 + 32], 0xFFFF0000u);
}

TEST_F(LuPreviewGLManagerTest, CompilingAShaderRelinksThePassesThatInheritIt)
{
    LuOpenGLEffect *effect = AddEffect(u"Inherit");
    Add(effect, new LuColorVariable(u"color", 0.0f, 1.0f, 0.0f, 1.0f));
    LuModelData *model = AddQuadModel(effect, u"Quad");
    LuStreamMap *map = AddStandardStreamMap(effect, u"Map");
    // Pass 0 owns the fragment shader and draws into a target nobody shows; pass 1 has a vertex
    // shader of its own and draws to the window with pass 0's fragment shader.
    LuGLPass *owner = ColorPass(effect, u"Pass 0", model, map);
    AddRenderTarget(owner, AddRenderableTexture(effect, u"Unseen", 16, 16), true, 0);
    LuGLPass *heir = AddPass(effect, u"Pass 1", kLuPassThroughVS, nullptr);
    UseModel(heir, model, map);
    ASSERT_EQ(heir->GetActivePixelShader(), owner->GetPixelShader());
    ASSERT_NE(OpenWindow(effect), nullptr);
    EXPECT_EQ(Frame()[32 * 64 + 32], 0xFF00FF00u);
    owner->GetPixelShader()->SetCode(
        u"void main(void) { gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0); }");
    host->output.clear();
    Send(LU_MSG_COMPILE, owner->GetPixelShader());
    EXPECT_EQ(Frame()[32 * 64 + 32], 0xFFFF00FFu) << "pass 1 still draws with the old code";
    // The shader was compiled once, by the pass that owns it.
    size_t compiles = 0;
    for (size_t at = Output().find(u"Compiling fragment shader"); at != std::u16string::npos;
         at = Output().find(u"Compiling fragment shader", at + 1))
        ++compiles;
    EXPECT_EQ(compiles, 1u) << LuTestText(Output());
}

TEST_F(LuPreviewGLManagerTest, ThePictureFollowsValuesRenamesEditsAndRemovals)
{
    LuOpenGLEffect *effect = AddEffect(u"Changes");
    LuColorVariable *color = Add(effect, new LuColorVariable(u"color", 1.0f, 0.0f, 0.0f, 1.0f));
    LuGLPass *pass = AddPass(effect, u"Pass 0", kLuPassThroughVS, kLuColorFS);
    UseModel(pass, AddQuadModel(effect, u"Quad"), AddStandardStreamMap(effect, u"Map"));
    ASSERT_NE(OpenWindow(effect), nullptr);
    EXPECT_EQ(Frame()[32 * 64 + 32], 0xFFFF0000u);
    LuPreviewGLManager *manager = window->GetManager();

    // A value: the next frame's uniform, no resource rebuilt.
    const intptr_t program = pass->GetHandle();
    color->SetValue(1, 1.0f);
    Send(LU_MSG_NODE_VALUE_CHANGED, color);
    EXPECT_EQ(Frame()[32 * 64 + 32], 0xFFFFFF00u);
    EXPECT_EQ(pass->GetHandle(), program);

    // A rename: the uniform "color" has no variable any more, then a new one takes the name.
    LuString<LuWChar> oldName = color->GetName();
    color->SetName(u"tint");
    host->Broadcast(LU_MSG_NODE_RENAMED, reinterpret_cast<intptr_t>(color),
                    reinterpret_cast<intptr_t>(&oldName), nullptr);
    EXPECT_NE(manager->GetStatusText().find(u"Missing shader constant parameter named 'color'"),
              std::u16string::npos)
        << LuTestText(manager->GetStatusText());
    LuColorVariable *blue = Add(effect, new LuColorVariable(u"color", 0.0f, 0.0f, 1.0f, 1.0f));
    Send(LU_MSG_NODE_ADDED, blue);
    Send(LU_MSG_NODE_RENAMED, blue);
    EXPECT_EQ(manager->GetStatusText(), u"") << LuTestText(manager->GetStatusText());
    EXPECT_EQ(Frame()[32 * 64 + 32], 0xFF0000FFu);

    // An edit of the shader's code: compiled once and relinked.
    host->output.clear();
    pass->GetPixelShader()->SetCode(
        u"void main(void) { gl_FragColor = vec4(0.0, 1.0, 1.0, 1.0); }");
    Send(LU_MSG_NODE_UPDATED, pass->GetPixelShader());
    size_t compiles = 0;
    for (size_t at = Output().find(u"Compiling fragment shader"); at != std::u16string::npos;
         at = Output().find(u"Compiling fragment shader", at + 1))
        ++compiles;
    EXPECT_EQ(compiles, 1u) << LuTestText(Output());
    EXPECT_EQ(Frame()[32 * 64 + 32], 0xFF00FFFFu);

    // Removing the pass: its resources go, the effect has nothing left to draw.
    Send(LU_MSG_NODE_REMOVING, pass);
    EXPECT_EQ(pass->GetHandle(), 0);
    EXPECT_EQ(manager->GetNumProgramResources(), 0u);
    EXPECT_EQ(manager->GetNumFragmentResources(), 0u);
    effect->RemoveChild(pass);
    Send(LU_MSG_NODE_REMOVED, pass);
    delete pass;
    EXPECT_NE(manager->GetStatusText().find(u"Effect contains no rendering passes\n"),
              std::u16string::npos);
    EXPECT_TRUE(LUCheckAndClearGLError());
}

// A state edited as the state editors edit one (added to its container with node added,
// changed with node updated, taken out with node removing and removed) asks for the next frame,
// which shows it; a state of an effect the viewer does not show asks for none.
TEST_F(LuPreviewGLManagerTest, AnEditedStateAsksForTheFrameThatShowsIt)
{
    LuOpenGLEffect *other = AddEffect(u"Other");
    auto *otherBlock = new LuRenderStateBlock;
    ASSERT_TRUE(
        AddPass(other, u"Pass 0", kLuPassThroughVS, kLuColorFS)->AddRenderStateBlock(otherBlock));
    LuOpenGLEffect *effect = AddEffect(u"States");
    // Black and white side by side, stretched over the view.
    Lu2DTextureVariable *ramp = AddTexture(effect, u"ramp", 2, 1, 0xFF000000u);
    reinterpret_cast<uint32_t *>(
        static_cast<Lu2DTexture *>(ramp->GetTexture())->GetMipmap(0)->GetBuffer())[1] = 0xFFFFFFFFu;
    LuGLPass *pass = AddPass(effect, u"Pass 0", kLuTexturedVS, kLuTexturedFS);
    UseModel(pass, AddQuadModel(effect, u"Quad"), AddStandardStreamMap(effect, u"Map"));
    LuTextureObject *object = AddTextureObject(pass, u"baseMap", ramp, 0);
    const uint32_t magFilter = 5, nearest = 0, linear = 1, colorMask = 53, redOnly = 1;
    ASSERT_TRUE(object->AddSamplerState(new LuState(magFilter, nearest, u"SAMPLER_STATE")));
    auto *block = new LuRenderStateBlock;
    ASSERT_TRUE(pass->AddRenderStateBlock(block));
    ASSERT_NE(OpenWindow(effect), nullptr);
    ASSERT_TRUE(LuNear(PixelAt(Frame(), 30, 32), 0xFF000000u)) << LuHex(PixelAt(Frame(), 30, 32));

    auto announce = [this](int message, LuNode *node) {
        const int before = window->repaints;
        Send(message, node);
        return window->repaints > before;
    };
    // The sampler's filter: the texel boundary blends.
    object->FindSamplerState(magFilter)->SetValue(linear);
    EXPECT_TRUE(announce(LU_MSG_NODE_UPDATED, object->FindSamplerState(magFilter)));
    const uint32_t blended = PixelAt(Frame(), 30, 32);
    EXPECT_GT(LuGreen(blended), 40) << LuHex(blended);
    EXPECT_LT(LuGreen(blended), 215) << LuHex(blended);
    // A render state added to the pass's block: only red is written.
    auto *mask = new LuState(colorMask, redOnly, u"RENDER_STATE");
    ASSERT_TRUE(block->AddRenderState(mask));
    EXPECT_TRUE(announce(LU_MSG_NODE_ADDED, mask));
    const uint32_t masked = PixelAt(Frame(), 30, 32);
    EXPECT_EQ(LuGreen(masked), 0) << LuHex(masked);
    EXPECT_GT(LuRed(masked), 40) << LuHex(masked);
    // "Clear" takes it out of the block again: every channel is written.
    EXPECT_TRUE(announce(LU_MSG_NODE_REMOVING, mask));
    block->RemoveChild(mask);
    EXPECT_TRUE(announce(LU_MSG_NODE_REMOVED, mask));
    delete mask;
    EXPECT_GT(LuGreen(PixelAt(Frame(), 30, 32)), 40) << LuHex(PixelAt(Frame(), 30, 32));
    // The same state in an effect the viewer does not show.
    auto *elsewhere = new LuState(colorMask, redOnly, u"RENDER_STATE");
    ASSERT_TRUE(otherBlock->AddRenderState(elsewhere));
    EXPECT_FALSE(announce(LU_MSG_NODE_ADDED, elsewhere));
}

TEST_F(LuPreviewGLManagerTest, ReleasingAllResourcesLeavesNoHandleBehind)
{
    LuOpenGLEffect *effect = AddEffect(u"Handles");
    Lu2DTextureVariable *texture = AddTexture(effect, u"tex", 2, 2, 0xFF00FF00u);
    LuModelData *model = AddQuadModel(effect, u"Quad");
    LuStreamMap *map = AddStandardStreamMap(effect, u"Map");
    LuGLPass *pass = TexturedPass(effect, u"Pass 0", model, map, texture);
    LuTextureReference *reference = pass->GetTextureObject(0)->GetTextureReference();
    ASSERT_NE(OpenWindow(effect), nullptr);
    LuPreviewGLManager *manager = window->GetManager();
    ASSERT_NE(reference->GetHandle(), 0);
    ASSERT_NE(pass->GetModelResource(), nullptr);
    // Closing the editors releases every list; no node keeps the address of a released one.
    Send(LU_MSG_CLOSE_EDITORS);
    EXPECT_EQ(manager->GetCurrentEffect(), nullptr);
    EXPECT_EQ(manager->GetNumTextureResources(), 0u);
    EXPECT_EQ(manager->GetNumModelResources(), 0u);
    EXPECT_EQ(reference->GetHandle(), 0);
    EXPECT_EQ(pass->GetModelResource(), nullptr);
    EXPECT_EQ(pass->GetHandle(), 0);
    EXPECT_EQ(pass->GetPixelShader()->GetHandle(), 0);

    // Shown again, then set aside (mode 1 keeps textures and models), and U with no effect
    // releases what is left.
    Send(LU_MSG_SHOW_EFFECT, effect);
    EXPECT_EQ(manager->GetNumTextureResources(), 1u);
    Send(LU_MSG_SHOW_EFFECT, nullptr);
    EXPECT_EQ(manager->GetNumTextureResources(), 1u);
    EXPECT_EQ(manager->GetNumModelResources(), 1u);
    window->OnKeyDown('U');
    EXPECT_EQ(manager->GetNumTextureResources(), 0u);
    EXPECT_EQ(manager->GetNumModelResources(), 0u);
    EXPECT_EQ(reference->GetHandle(), 0);
    // An empty frame in the clear colour.
    EXPECT_EQ(Frame()[32 * 64 + 32], 0x00000000u);
}

TEST_F(LuPreviewGLManagerTest, TextureAndModelResourcesAreSharedAndSurviveAChangeOfEffect)
{
    LuOpenGLEffect *first = AddEffect(u"First");
    Lu2DTextureVariable *texture = AddTexture(group, u"shared", 2, 2, 0xFF00FF00u);
    LuModelData *model = AddQuadModel(group, u"Quad");
    LuStreamMap *map = AddStandardStreamMap(group, u"Map");
    TexturedPass(first, u"Pass 0", model, map, texture);
    TexturedPass(first, u"Pass 1", model, map, texture);
    ASSERT_NE(OpenWindow(first), nullptr);
    LuPreviewGLManager *manager = window->GetManager();
    EXPECT_EQ(manager->GetNumTextureResources(), 1u);
    EXPECT_EQ(manager->GetNumModelResources(), 1u);
    EXPECT_EQ(manager->GetNumProgramResources(), 2u);
    LuPreviewGLTextureResource *resource = manager->FindTextureResource(texture);
    LuOpenGLEffect *second = AddEffect(u"Second");
    TexturedPass(second, u"Pass 0", model, map, texture);
    Send(LU_MSG_SHOW_EFFECT, second);
    EXPECT_EQ(manager->GetCurrentEffect(), second);
    EXPECT_EQ(manager->FindTextureResource(texture), resource);
    EXPECT_EQ(manager->GetNumModelResources(), 1u);
    EXPECT_EQ(manager->GetNumProgramResources(), 1u);
    EXPECT_EQ(Frame()[32 * 64 + 32], 0xFF00FF00u);
    EXPECT_EQ(window->title, u"OpenGL Preview: Second effect");
}

TEST_F(LuPreviewGLManagerTest, AProgramTheDriverRunsInSoftwareIsDrawnOnlyOnRequest)
{
    procAddress = &SoftwareDriverProcAddress;
    LuOpenGLEffect *effect = AddEffect(u"Slow");
    LuColorVariable *color = Add(effect, new LuColorVariable(u"color", 1.0f, 0.0f, 0.0f, 1.0f));
    ColorPass(effect, u"Pass 0", AddQuadModel(effect, u"Quad"),
              AddStandardStreamMap(effect, u"Map"));
    ASSERT_NE(OpenWindow(effect), nullptr);
    EXPECT_NE(Output().find(u"software"), std::u16string::npos) << LuTestText(Output());
    EXPECT_NE(Output().find(u"This effect will be rendered using software rasterizer"),
              std::u16string::npos)
        << LuTestText(Output());

    // Nothing is drawn until the space bar asks for one frame, which is then kept.
    EXPECT_NE(Frame()[32 * 64 + 32], 0xFFFF0000u);
    window->OnKeyDown(' ');
    EXPECT_EQ(Frame()[32 * 64 + 32], 0xFFFF0000u);
    EXPECT_NE(Output().find(u"Drawing current effect using software rasterizer"),
              std::u16string::npos);
    EXPECT_NE(Output().find(u"Done. Press space bar to update rendering again.\n"),
              std::u16string::npos);
    const float blue[4] = {0, 0, 1, 1};
    color->SetValues(blue);
    Send(LU_MSG_NODE_VALUE_CHANGED, color);
    EXPECT_EQ(Frame()[32 * 64 + 32], 0xFFFF0000u) << "drawn again without the space bar";
    window->OnKeyDown(' ');
    EXPECT_EQ(Frame()[32 * 64 + 32], 0xFF0000FFu);
    EXPECT_EQ(Frame()[32 * 64 + 32], 0xFF0000FFu);
}
