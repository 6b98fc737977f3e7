/*
 * Checks the texts shown in the editor's titles and tabs, and the list of passes that an editor
 * offers. The title and tab functions work on plain strings and limit their length, while the
 * disassembly title and the pass list are derived from the node tree of the test workspace.
 * LuListEditorPasses is told which node was added or changed and which one is being removed. It
 * rebuilds the list if that node can matter, and its result says whether it did.
 */
#include "LuShaderEditorText.h"

#include "LuShaderEditorPassList.h"
#include "LuShaderEditorTestFixture.h"

#include <string>

namespace {

struct TitleCase
{
    std::u16string title;
    bool modified;
    std::u16string expected;
};

TEST(LuShaderEditorTextTest, TitlesCarryOneStarWhileModified)
{
    // A star already present is not doubled, and an empty title stays empty even while modified.
    // The cut to 1024 characters is made before the star is added, so a modified title of 1500
    // letters ends up 1025 long.
    const TitleCase cases[] = {
        {u"Shader Editor : Shiny", true, u"Shader Editor : Shiny*"},
        {u"Shader Editor : Shiny*", true, u"Shader Editor : Shiny*"},
        {u"Shader Editor : Shiny*", false, u"Shader Editor : Shiny"},
        {u"Shader Editor : Shiny", false, u"Shader Editor : Shiny"},
        {u"", true, u""},
        {u"*", false, u""},
        {std::u16string(1500, u'a'), false, std::u16string(1024, u'a')},
        {std::u16string(1500, u'a'), true, std::u16string(1024, u'a') + u"*"},
    };
    for (const TitleCase &c : cases) {
        SCOPED_TRACE(c.title.size());
        EXPECT_EQ(c.expected, LuTitleWithModified(c.title, c.modified));
    }
    EXPECT_EQ(u"Shader Editor : Shiny", LuShaderEditorTitle(u"Shiny"));
    EXPECT_EQ(u"ps*", LuTabItemText(u"ps", true));
    // Tab texts have their own limit of 255 characters, so 300 letters lose 45.
    EXPECT_EQ(std::u16string(255, u'n'), LuTabItemText(std::u16string(300, u'n'), false));
    EXPECT_EQ(u"Shiny - Disassembler", LuDisassemblyOpenTitle(u"Shiny"));
    EXPECT_EQ(u"Shiny - Disassmebler", LuDisassemblyRenamedTitle(u"Shiny"));
}

class LuShaderEditorPassListTest : public LuShaderEditorTestFixture
{
};

TEST_F(LuShaderEditorPassListTest, DisassemblyTitlesNameTheShadersPlace)
{
    // The path runs from the group down to the shader and leaves out the workspace.
    EXPECT_EQ(u"Group/Shiny/Pass 1/ps - Disassembly Code",
              LuDisassemblyShaderTitle(ws.pixelShader));
    // An effect placed directly under the workspace has no group, so the title has to start with
    // the effect and carry no leading slash.
    LuDirectXEffect *loose = new LuDirectXEffect(u"Loose");
    ASSERT_TRUE(ws.workspace->AddChild(loose));
    LuPass *pass = new LuPass(u"P", 0);
    ASSERT_TRUE(loose->AddChild(pass));
    LuHLSLShader *shader = new LuHLSLShader(u"v", false);
    ASSERT_TRUE(pass->AddVertexShader(shader));
    EXPECT_EQ(u"Loose/P/v - Disassembly Code", LuDisassemblyShaderTitle(shader));
    EXPECT_EQ(u"", LuDisassemblyShaderTitle(nullptr));
}

TEST_F(LuShaderEditorPassListTest, OnlyPassesWithShadersAreListed)
{
    std::vector<LuPass *> passes;
    // "Pass 2" and "Pass 3" hold no shader.
    ASSERT_TRUE(LuListEditorPasses(ws.effect, ws.effect, nullptr, passes));
    EXPECT_EQ(std::vector<LuPass *>{ws.pass}, passes);

    // While the pixel shader is removed the pass still has its vertex shader.
    ASSERT_TRUE(LuListEditorPasses(ws.effect, nullptr, ws.pixelShader, passes));
    EXPECT_EQ(std::vector<LuPass *>{ws.pass}, passes);
    // The removed pass itself is not listed.
    ASSERT_TRUE(LuListEditorPasses(ws.effect, nullptr, ws.pass, passes));
    EXPECT_TRUE(passes.empty());

    // Changes that cannot touch the list leave it alone.
    passes = {ws.pass, ws.pass};
    EXPECT_FALSE(LuListEditorPasses(ws.effect, nullptr, nullptr, passes));
    EXPECT_FALSE(LuListEditorPasses(ws.effect, nullptr, ws.plainFloat, passes));
    EXPECT_FALSE(LuListEditorPasses(ws.effect, ws.matrix, nullptr, passes));
    EXPECT_EQ(2u, passes.size());

    // A GL pass is a pass too.
    ASSERT_TRUE(LuListEditorPasses(ws.glEffect, nullptr, ws.glShader, passes));
    EXPECT_TRUE(passes.empty());
    ASSERT_TRUE(LuListEditorPasses(ws.glEffect, ws.glEffect, nullptr, passes));
    EXPECT_EQ(std::vector<LuPass *>{ws.glPass}, passes);
}

} // namespace
