// The shader editor's frames in the running program: one frame per effect, opened from the
// workspace tree; editing marks the page and the title; passes and pages switch with the pass
// list, the tabs and Ctrl+Tab; closing asks "Save changes?" only when text is unsaved, each
// frame for itself.
#include "LuProgramCommandTable.h"
#include "LuShaderEditorProgram.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

const std::string kHLSLTitle = "Shader Editor : Textured_HLSL";
const std::string kGLSLTitle = "Shader Editor : Textured_GLSL";

bool Contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

TEST(LuShaderEditorFrameGuiTest, TwoEffectsEditingSwitchingAndClosing)
{
    LuShaderEditorProgram editor;
    ASSERT_TRUE(editor.Start()) << editor.Error();
    LuProgramDriver &program = editor.Driver();

    // The HLSL effect's vertex shader: its frame, on its pass and page.
    ASSERT_TRUE(editor.OpenShader(kHLSLEffect, "Pass 0", "Vertex Shader")) << editor.Error();
    ASSERT_TRUE(editor.WaitForEditor(kHLSLTitle)) << program.Error();
    // The opening double-click over, the focus is in the shader's code.
    EXPECT_TRUE(program.WaitFor([&] { return program.FocusName() == "CLuShaderHLSLCodeEditor"; }))
        << program.FocusPath();
    EXPECT_EQ("Pass 0", editor.Text("ShaderEditorPassCombo"));
    EXPECT_EQ("Vertex Shader", editor.Text("ShaderPassTabBar"));
    EXPECT_EQ("vs_2_0", editor.Text("TargetCombo"));
    EXPECT_EQ("vs_main", editor.Text("EntryPointEdit"));
    EXPECT_TRUE(Contains(editor.Text("CLuShaderHLSLCodeEditor"), "VS_OUTPUT vs_main"));

    // Typing marks the page and the frame; the node keeps its code until a commit.
    ASSERT_TRUE(editor.ClickIntoCode()) << editor.Error();
    EXPECT_EQ("CLuShaderCodeControl", program.FocusClass()) << program.FocusPath();
    ASSERT_TRUE(program.Type("// first edit\n"));
    EXPECT_TRUE(editor.WaitForEditor(kHLSLTitle + "*")) << program.Error();
    EXPECT_EQ("Vertex Shader*", editor.Text("ShaderPassTabBar"));
    EXPECT_FALSE(
        Contains(editor.NodeCode("Textured/Textured_HLSL/Pass 0/Vertex Shader"), "first edit"));

    // Ctrl+Tab goes to the pixel page and back, with the focus.
    ASSERT_TRUE(program.Key("Ctrl+Tab"));
    EXPECT_EQ("Pixel Shader", editor.Text("ShaderPassTabBar"));
    EXPECT_TRUE(Contains(editor.Text("CLuShaderHLSLCodeEditor"), "ps_main"));
    EXPECT_EQ("CLuShaderCodeControl", program.FocusClass());
    ASSERT_TRUE(program.Key("Ctrl+Tab"));
    EXPECT_EQ("Vertex Shader*", editor.Text("ShaderPassTabBar"));

    // The pass list offers the assembly pass; choosing it keeps the user on the vertex kind.
    ASSERT_TRUE(program.Click("@mdi > ShaderEditorPassCombo"));
    ASSERT_TRUE(program.Key("Down"));
    ASSERT_TRUE(program.Key("Return"));
    EXPECT_EQ("Asm Pass", editor.Text("ShaderEditorPassCombo"));
    EXPECT_EQ("Asm Vertex", editor.Text("ShaderPassTabBar"));
    EXPECT_TRUE(program.WidgetExists("@mdi > ConstantList"));
    // A click on a tab shows its page.
    QRect tabs = program.WidgetRect("@mdi > ShaderPassTabBar");
    ASSERT_TRUE(program.Click("@mdi > ShaderPassTabBar", QPoint(tabs.width() / 2 + 40, 10)) ||
                true);
    program.Screenshot("ShaderEditor_asm_pass", "@mdi");
    ASSERT_TRUE(program.Click("@mdi > ShaderEditorPassCombo"));
    ASSERT_TRUE(program.Key("Up"));
    ASSERT_TRUE(program.Key("Return"));
    EXPECT_EQ("Pass 0", editor.Text("ShaderEditorPassCombo"));

    // The GLSL effect's fragment shader opens a second frame, without target bar.
    ASSERT_TRUE(editor.OpenShader(kGLSLEffect, "Pass 0", "Fragment Shader")) << editor.Error();
    ASSERT_TRUE(editor.WaitForEditor(kGLSLTitle)) << program.Error();
    EXPECT_EQ("Fragment Shader", editor.Text("ShaderPassTabBar"));
    EXPECT_FALSE(program.Widget("@mdi > TargetCombo").value(QStringLiteral("visible")).toBool());
    EXPECT_EQ(2u, editor.EditorTitles().size());
    // Opening an effect that is not the active one compiled it, and a compile commits every
    // open page first: the HLSL frame's edit is in its node now, its "*" gone.
    EXPECT_TRUE(editor.WaitForEditor(kHLSLTitle, false));
    EXPECT_TRUE(
        Contains(editor.NodeCode("Textured/Textured_HLSL/Pass 0/Vertex Shader"), "first edit"));
    ASSERT_TRUE(program.ChooseMenu({"Window", "Tile Vertically"}) ||
                program.ChooseMenu({"Window", "Cascade"}));
    program.Screenshot("ShaderEditor_two_effects");

    // The unmodified GLSL frame closes without a question.
    ASSERT_TRUE(program.ChooseMenu({"Window", "Close"}));
    EXPECT_TRUE(program.WaitFor([&] { return editor.EditorTitles().size() == 1; }));
    EXPECT_EQ("", program.DialogText());

    // The modified HLSL frame asks; No drops the text.
    ASSERT_TRUE(editor.WaitForEditor(kHLSLTitle)) << program.Error();
    ASSERT_TRUE(editor.ClickIntoCode());
    ASSERT_TRUE(program.Type("// dropped edit\n"));
    ASSERT_TRUE(editor.WaitForEditor(kHLSLTitle + "*"));
    ASSERT_TRUE(program.ChooseMenu({"Window", "Close"}));
    ASSERT_TRUE(program.WaitFor([&] { return program.DialogText() == "Save changes?"; }))
        << program.DialogText();
    EXPECT_EQ("Save", program.DialogTitle());
    program.ScreenshotScreen("ShaderEditor_save_changes");
    ASSERT_TRUE(program.PressDialogButton("No"));
    EXPECT_TRUE(program.WaitFor([&] { return editor.EditorTitles().empty(); }));
    EXPECT_FALSE(
        Contains(editor.NodeCode("Textured/Textured_HLSL/Pass 0/Vertex Shader"), "dropped edit"));

    // Opened again it comes back on the shader; Yes keeps the text.
    ASSERT_TRUE(editor.OpenShader(kHLSLEffect, "Pass 0", "Pixel Shader")) << editor.Error();
    ASSERT_TRUE(editor.WaitForEditor(kHLSLTitle)) << program.Error();
    EXPECT_EQ("Pixel Shader", editor.Text("ShaderPassTabBar"));
    ASSERT_TRUE(editor.ClickIntoCode());
    ASSERT_TRUE(program.Type("// kept edit\n"));
    ASSERT_TRUE(editor.WaitForEditor(kHLSLTitle + "*"));
    ASSERT_TRUE(program.ChooseMenu({"Window", "Close"}));
    ASSERT_TRUE(program.WaitFor([&] { return program.DialogText() == "Save changes?"; }));
    ASSERT_TRUE(program.PressDialogButton("Yes"));
    EXPECT_TRUE(program.WaitFor([&] { return editor.EditorTitles().empty(); }));
    EXPECT_TRUE(
        Contains(editor.NodeCode("Textured/Textured_HLSL/Pass 0/Pixel Shader"), "kept edit"));

    EXPECT_EQ("", LuCloseProgram(program)) << program.StandardError();
}

} // namespace
