// A workspace with groups, Direct3D and OpenGL effects, passes and render-state blocks saved to a
// file through the host's XML manager, read back with validation against the workspace DTD, and
// compared node by node; a second save of the loaded tree writes the same file.
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuGLPass.h"
#include "LuPass.h"
#include "LuRenderStateBlock.h"
#include "LuState.h"
#include "LuTestStateManager.h"
#include "LuUnicode.h"
#include "LuWorkspaceXMLFixture.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

uint32_t Bits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// One line per node, indented by depth: class, name, API and the class's own values.
void Describe(LuNode *node, int depth, std::string *out)
{
    std::string line(static_cast<size_t>(depth) * 2, ' ');
    line += LuUtf16ToUtf8(node->GetType().GetBuffer()) + " '" +
            LuUtf16ToUtf8(node->GetName().GetBuffer()) + "' [" +
            LuUtf16ToUtf8(node->GetAPI().GetBuffer()) + "]";
    if (LuPass *pass = dynamic_cast<LuPass *>(node))
        line += " index " + std::to_string(pass->GetPassIndex()) +
                (pass->IsEnabled() ? " enabled" : " disabled");
    if (LuState *state = dynamic_cast<LuState *>(node))
        line += " " + LuUtf16ToUtf8(state->GetUsage().GetBuffer()) + " " +
                std::to_string(state->GetStateType()) + "=" + std::to_string(state->GetValue());
    if (LuEffect *effect = dynamic_cast<LuEffect *>(node))
        line += " camera '" + LuUtf16ToUtf8(effect->GetActiveCameraName().GetBuffer()) + "'";
    if (LuEffectWorkspace *workspace = dynamic_cast<LuEffectWorkspace *>(node))
        line += " active '" + LuUtf16ToUtf8(workspace->ActiveEffectName().GetBuffer()) + "'";
    *out += line + "\n";
    for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
        Describe(*it, depth + 1, out);
}

LuRenderStateBlock *Block(std::initializer_list<LuState *> states)
{
    LuRenderStateBlock *block = new LuRenderStateBlock;
    for (LuState *state : states)
        EXPECT_TRUE(block->AddChild(state));
    return block;
}

LuState *State(const char16_t *stateName, uint32_t id, uint32_t value,
               const char16_t *usage = u"RENDER_STATE")
{
    LuState *state = new LuState(id, value, usage);
    state->SetName(stateName);
    return state;
}

} // namespace

class LuEffectWorkspaceXMLTest : public LuWorkspaceXMLFixture
{
protected:
    void SetUp() override
    {
        LuWorkspaceXMLFixture::SetUp();
        // Direct3D render state 9 holds a float; the OpenGL one of that number an integer.
        states.types[{u"D3D", 2, 9}] = LU_STATE_VALUE_FLOAT;
        states.types[{u"OpenGL", 2, 9}] = LU_STATE_VALUE_INT;
    }

    LuTestStateManager states;
};

TEST_F(LuEffectWorkspaceXMLTest, RoundTripThroughTheXMLManager)
{
    LuEffectWorkspace workspace(u"Effect Workspace");
    LuEffectGroup *g1 = workspace.AddEffectGroup(u"Group 1");
    LuEffectGroup *g2 = workspace.AddEffectGroup(u"Group 2");
    ASSERT_TRUE(g1 && g2);

    LuDirectXEffect *dx = new LuDirectXEffect(u"Bump");
    ASSERT_TRUE(g1->AddEffect(dx));
    LuPass *first = new LuPass(u"Base", 0);
    LuPass *second = new LuPass(u"Glow", 1);
    ASSERT_TRUE(dx->AddPass(first));
    ASSERT_TRUE(dx->AddPass(second));
    second->Enable(false);
    ASSERT_TRUE(first->AddRenderStateBlock(
        Block({State(u"ZENABLE", 7, 1), State(u"FOGDENSITY", 9, Bits(0.5f)),
               State(u"ALPHAREF", 24, 0xFFFFFFFFu)})));

    LuOpenGLEffect *gl = new LuOpenGLEffect(u"Toon");
    ASSERT_TRUE(g2->AddEffect(gl));
    LuGLPass *glPass = new LuGLPass(u"Outline", 0);
    ASSERT_TRUE(gl->AddPass(glPass));
    ASSERT_TRUE(glPass->AddRenderStateBlock(Block({State(u"LINE_WIDTH", 9, 3)})));

    LuDirectXEffect *defaultDX = new LuDirectXEffect(u"Default DX");
    ASSERT_TRUE(workspace.AddDefaultEffect(defaultDX));
    ASSERT_TRUE(defaultDX->AddPass(new LuPass(u"Default Pass", 0)));
    LuOpenGLEffect *defaultGL = new LuOpenGLEffect(u"Default GL");
    ASSERT_TRUE(workspace.AddDefaultEffect(defaultGL));
    ASSERT_TRUE(defaultGL->AddPass(new LuGLPass(u"Default GL Pass", 0)));
    workspace.SetActiveEffect(dx);

    ASSERT_TRUE(Save(&workspace, "first.luw"));
    std::string firstFile = ReadSaved("first.luw");
    // The values in the file: the float state as a float, the OpenGL state of the same number
    // as an integer, the 32-bit value as the signed number.
    EXPECT_NE(firstFile.find("VALUE=\"0.500000\""), std::string::npos);
    EXPECT_NE(firstFile.find("VALUE=\"3\""), std::string::npos);
    EXPECT_NE(firstFile.find("VALUE=\"-1\""), std::string::npos);
    EXPECT_NE(firstFile.find("ACTIVE_EFFECT=\"Effect Workspace.Group 1.Bump\""), std::string::npos);

    std::unique_ptr<LuEffectWorkspace> loaded(Load("first.luw"));
    ASSERT_NE(loaded, nullptr);
    std::string actual = Outline(loaded.get(), Describe);
    EXPECT_EQ(actual, Outline(&workspace, Describe));

    // The caches of the loaded tree are current.
    EXPECT_EQ(loaded->GetNumEffectGroups(), 2);
    ASSERT_NE(loaded->GetDefaultEffect(u"D3D"), nullptr);
    EXPECT_EQ(LuUtf16ToUtf8(loaded->GetDefaultEffect(u"D3D")->GetName().GetBuffer()), "Default DX");
    ASSERT_NE(loaded->GetDefaultEffect(u"OpenGL"), nullptr);
    LuEffect *loadedDX = loaded->GetEffectGroup(u"Group 1")->GetEffect(u"Bump");
    ASSERT_NE(loadedDX, nullptr);
    EXPECT_EQ(loadedDX->GetNumPasses(), 2);
    EXPECT_EQ(loadedDX->GetNumEnabledPasses(), 1);
    LuRenderStateBlock *block = loadedDX->GetPass(0)->GetRenderStateBlock();
    ASSERT_NE(block, nullptr);
    ASSERT_NE(block->FindRenderState(9), nullptr);
    EXPECT_EQ(block->FindRenderState(9)->GetValue(), Bits(0.5f));

    // Saving the loaded tree writes the same file.
    ExpectSecondSaveMatches(loaded.get(), firstFile);
    EXPECT_TRUE(ui.GetMessageBoxes().empty());
}

TEST_F(LuEffectWorkspaceXMLTest, SubtreeOfAnotherAPIUnderAPassWithoutOneIsRefused)
{
    // The pass names no API and takes the effect's after loading: an OpenGL block under it
    // would make a Direct3D pass own an OpenGL block, a tree that saves a file it cannot read
    // back. A block of the effect's API (or of none) is taken.
    struct Case
    {
        const char *blockAPI;
        bool loads;
    };
    for (const Case &c : {Case{"OpenGL", false}, Case{"D3D", true}, Case{"", true}}) {
        SCOPED_TRACE(c.blockAPI);
        std::string text = std::string("<LUMORA><LuDirectXEffect NAME=\"E\" API=\"D3D\" "
                                       "ACTIVE_CAMERA=\"\"><LuPass NAME=\"P\" PASS_INDEX=\"0\" "
                                       "ENABLED=\"TRUE\"><LuRenderStateBlock NAME=\"R\" API=\"") +
                           c.blockAPI + "\"/></LuPass></LuDirectXEffect></LUMORA>";
        std::FILE *file = std::fopen(LuUtf16ToUtf8(File("mixed.luw")).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs(text.c_str(), file);
        std::fclose(file);

        LuXMLDocHandle doc = xml.CreateDocument();
        xml.SetValidateOnParse(doc, false);
        ASSERT_TRUE(xml.LoadFile(doc, File("mixed.luw").c_str()));
        LuDirectXEffect effect(u"E");
        host.SetBusy(true);
        EXPECT_EQ(effect.LoadXMLNode(doc, u"/LUMORA/LuDirectXEffect", u"Lumora 1.6"), c.loads);
        host.SetBusy(false);
        xml.ReleaseDocument(doc);
        EXPECT_EQ(effect.GetNumChildren(), c.loads ? 1 : 0);
    }
}
