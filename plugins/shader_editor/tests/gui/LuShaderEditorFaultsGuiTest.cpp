// Faults of the shader editor that a user met, each driven in the running program as it
// happened: frames that ask their own question, a frame whose effect is deleted, a target the
// list does not hold, a disassembly view that cannot show its page, and saving GLSL code to a
// file.
#include "LuProgramCommandTable.h"
#include "LuShaderEditorProgram.h"

#include <QJsonArray>
#include <QJsonObject>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

const std::string kHLSLTitle = "Shader Editor : Textured_HLSL";
const std::string kGLSLTitle = "Shader Editor : Textured_GLSL";

bool Contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

TEST(LuShaderEditorFaultsGuiTest, EachModifiedFrameAsksItsOwnQuestion)
{
    LuShaderEditorProgram editor;
    ASSERT_TRUE(editor.Start()) << editor.Error();
    LuProgramDriver &program = editor.Driver();
    ASSERT_TRUE(editor.OpenShader(kGLSLEffect, "Pass 0", "Vertex Shader")) << editor.Error();
    ASSERT_TRUE(editor.WaitForEditor(kGLSLTitle)) << program.Error();
    ASSERT_TRUE(editor.OpenShader(kHLSLEffect, "Pass 0", "Vertex Shader")) << editor.Error();
    ASSERT_TRUE(editor.WaitForEditor(kHLSLTitle)) << program.Error();
    ASSERT_TRUE(editor.ClickIntoCode());
    ASSERT_TRUE(program.Type("// hlsl edit\n"));
    ASSERT_TRUE(program.ChooseMenu({"Window", kGLSLTitle}));
    ASSERT_TRUE(editor.WaitForEditor(kGLSLTitle));
    ASSERT_TRUE(editor.ClickIntoCode());
    ASSERT_TRUE(program.Type("// glsl edit\n"));
    ASSERT_TRUE(editor.WaitForEditor(kGLSLTitle + "*"));
    ASSERT_TRUE(editor.WaitForEditor(kHLSLTitle + "*", false));

    // Closing both: each frame asks for its own text.
    ASSERT_TRUE(program.ChooseMenu({"Window", "Close All"}));
    int questions = 0;
    for (int i = 0; i < 2; ++i) {
        if (!program.WaitFor([&] { return program.DialogText() == "Save changes?"; }))
            break;
        ++questions;
        ASSERT_TRUE(program.PressDialogButton("No"));
    }
    EXPECT_EQ(2, questions);
    EXPECT_TRUE(program.WaitFor([&] { return editor.EditorTitles().empty(); }));
    EXPECT_EQ("", LuCloseProgram(program)) << program.StandardError();
}

TEST(LuShaderEditorFaultsGuiTest, AFrameWhoseEffectIsDeletedGoesAndTheEffectOpensAgain)
{
    LuShaderEditorProgram editor;
    ASSERT_TRUE(editor.Start()) << editor.Error();
    LuProgramDriver &program = editor.Driver();
    ASSERT_TRUE(editor.OpenShader(kGLSLEffect, "Pass 0", "Fragment Shader")) << editor.Error();
    ASSERT_TRUE(editor.WaitForEditor(kGLSLTitle)) << program.Error();

    // The effect is deleted from the tree: its frame closes by itself.
    ASSERT_TRUE(program.ClickItem(kShaderTree, kGLSLEffect));
    ASSERT_TRUE(program.Key("Del"));
    ASSERT_TRUE(program.WaitFor([&] { return !program.NodeExists("Textured/Textured_GLSL"); }));
    EXPECT_TRUE(program.WaitFor([&] { return editor.EditorTitles().empty(); }));

    // Undone, the effect is back and its editor opens again in a new frame.
    ASSERT_TRUE(program.Key("Ctrl+Z"));
    ASSERT_TRUE(program.WaitFor([&] { return program.NodeExists("Textured/Textured_GLSL"); }));
    ASSERT_TRUE(editor.OpenShader(kGLSLEffect, "Pass 0", "Vertex Shader")) << editor.Error();
    ASSERT_TRUE(editor.WaitForEditor(kGLSLTitle)) << program.Error();
    EXPECT_EQ("Vertex Shader", editor.Text("ShaderPassTabBar"));
    EXPECT_EQ(1u, editor.EditorTitles().size());
    EXPECT_EQ("", LuCloseProgram(program)) << program.StandardError();
}

TEST(LuShaderEditorFaultsGuiTest, ATargetTheListDoesNotHoldStaysThroughCommits)
{
    LuShaderEditorProgram editor(std::vector<std::pair<std::string, std::string>>{
        {"TARGET=\"ps_2_0\"", "TARGET=\"ps_2_x\""}});
    ASSERT_TRUE(editor.Start()) << editor.Error();
    LuProgramDriver &program = editor.Driver();
    const std::string pixel = "Textured/Textured_HLSL/Pass 0/Pixel Shader";
    ASSERT_EQ("ps_2_x", program.NodeAttribute(pixel, "TARGET"));
    ASSERT_TRUE(editor.OpenShader(kHLSLEffect, "Pass 0", "Pixel Shader")) << editor.Error();
    ASSERT_TRUE(editor.WaitForEditor(kHLSLTitle)) << program.Error();
    // The list shows its first entry; the node keeps its own target.
    EXPECT_EQ("ps_1_1", editor.Text("TargetCombo"));
    ASSERT_TRUE(editor.ClickIntoCode());
    ASSERT_TRUE(program.Type("// edit\n"));
    // F5 commits every page before it compiles.
    ASSERT_TRUE(program.Key("F5"));
    ASSERT_TRUE(program.WaitFor([&] { return Contains(editor.NodeCode(pixel), "// edit"); }));
    EXPECT_EQ("ps_2_x", program.NodeAttribute(pixel, "TARGET"));
    EXPECT_EQ("ps_main", program.NodeAttribute(pixel, "ENTRY_POINT"));
    EXPECT_EQ("", LuCloseProgram(program)) << program.StandardError();
}

TEST(LuShaderEditorFaultsGuiTest, ADisassemblyViewThatCannotShowItsPageLeavesNoWindow)
{
    LuShaderEditorProgram editor;
    ASSERT_TRUE(editor.Start()) << editor.Error();
    LuProgramDriver &program = editor.Driver();
    ASSERT_TRUE(editor.OpenShader(kHLSLEffect, "Pass 0", "Pixel Shader")) << editor.Error();
    ASSERT_TRUE(editor.WaitForEditor(kHLSLTitle)) << program.Error();
    ASSERT_TRUE(editor.ClickIntoCode());
    ASSERT_TRUE(program.RightClick("@mdi > CLuShaderHLSLCodeEditor", QPoint(60, 20)));
    ASSERT_TRUE(program.WaitFor([&] { return program.WidgetExists("@popup"); }));
    ASSERT_TRUE(program.ChoosePopupItem({"Show Disassembly code"})) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return editor.EditorTitles().size() == 2; }));

    // The editor closes with its view shown: the effect's record says the view comes back.
    ASSERT_TRUE(program.ChooseMenu({"Window", kHLSLTitle}));
    ASSERT_TRUE(program.ChooseMenu({"Window", "Close"}));
    ASSERT_TRUE(program.WaitFor([&] { return editor.EditorTitles().empty(); }))
        << editor.EditorTitles().size();

    // Opened on an assembly shader, the view has nothing to show: only the editor is left.
    ASSERT_TRUE(editor.OpenShader(kHLSLEffect, "Asm Pass", "Asm Pixel")) << editor.Error();
    ASSERT_TRUE(editor.WaitForEditor(kHLSLTitle)) << program.Error();
    program.Settle(200);
    std::vector<std::string> titles = editor.EditorTitles();
    ASSERT_EQ(1u, titles.size()) << titles.back();
    EXPECT_EQ("Asm Pixel", editor.Text("ShaderPassTabBar"));
    EXPECT_EQ("", LuCloseProgram(program)) << program.StandardError();
}

TEST(LuShaderEditorFaultsGuiTest, GLSLCodeIsSavedAsAGlslFile)
{
    LuShaderEditorProgram editor;
    ASSERT_TRUE(editor.Start()) << editor.Error();
    LuProgramDriver &program = editor.Driver();
    ASSERT_TRUE(editor.OpenShader(kGLSLEffect, "Pass 0", "Fragment Shader")) << editor.Error();
    ASSERT_TRUE(editor.WaitForEditor(kGLSLTitle)) << program.Error();
    ASSERT_TRUE(editor.ClickIntoCode());
    ASSERT_TRUE(program.RightClick("@mdi > CLuShaderHLSLCodeEditor", QPoint(60, 20)));
    ASSERT_TRUE(program.WaitFor([&] { return program.WidgetExists("@popup"); }));
    ASSERT_TRUE(program.ChoosePopupItem({"Save..."})) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.WidgetExists("QFileDialog"); }));
    program.ScreenshotScreen("ShaderEditor_save_dialog");
    std::filesystem::path target = program.Folder() / "fragment";
    ASSERT_TRUE(program.Type(target.string() + "\n"));
    std::filesystem::path saved = target;
    saved += ".glsl";
    ASSERT_TRUE(program.WaitFor([&] { return std::filesystem::exists(saved); })) << saved.string();
    std::ifstream in(saved, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_TRUE(Contains(bytes.str(), "uniform sampler2D baseMap;")) << bytes.str();
    EXPECT_TRUE(Contains(bytes.str(), "gl_FragColor")) << bytes.str();
    EXPECT_EQ("", LuCloseProgram(program)) << program.StandardError();
}

} // namespace
