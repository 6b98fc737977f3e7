// What a user of two shader editors meets in the running program: going to a compile error's
// line brings up only the frame of the shader in error, the line's mark goes once the shader
// compiles again, the caret's column follows typing, and a tab's tip names the shader by its
// current chain after a rename in the tree.
#include "LuProgramCommandTable.h"
#include "LuShaderEditorProgram.h"

#include <QImage>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <regex>

namespace {

const std::string kHLSLTitle = "Shader Editor : Textured_HLSL";
const std::string kGLSLTitle = "Shader Editor : Textured_GLSL";
const char kPixelShader[] = "Textured/Textured_HLSL/Pass 0/Pixel Shader";
const char kBroken[] = "float4 broken() { return undefinedThing; }";

bool Contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// Pixels of the error line's mark (its yellow band) in the active frame's code control.
int MarkPixels(LuProgramDriver &program)
{
    const QImage picture = program.Grab("@mdi > CLuShaderHLSLCodeEditor");
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += picture.pixel(x, y) == qRgb(255, 230, 120);
    return count;
}

// The line of the first compile error the Output pane names for the HLSL pixel shader.
int ErrorLine(LuProgramDriver &program)
{
    std::smatch match;
    const std::string output = program.OutputText();
    if (!std::regex_search(output, match, std::regex("Pixel Shader/ +\\((\\d+)\\)")))
        return 0;
    return std::stoi(match[1]);
}

bool Inside(const QRect &outer, const QRect &inner)
{
    return outer.isValid() && inner.isValid() && outer.contains(inner.center());
}

QRect FrameRect(LuProgramDriver &program, const std::string &title)
{
    const QJsonArray r = program.MdiChild(title)[QStringLiteral("rect")].toArray();
    return r.size() == 4 ? QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()) : QRect();
}

// F5 in the frame titled so (brought to the front from the Window menu) until the Output pane
// names a compile error.
bool CompileWithError(LuShaderEditorProgram &editor, const std::string &title)
{
    LuProgramDriver &program = editor.Driver();
    return program.ChooseMenu({"Window", title}) && editor.WaitForEditor(title) &&
           editor.ClickIntoCode() && program.Key("F5") &&
           program.WaitFor([&] { return Contains(program.OutputText(), "COMPILE ERROR"); });
}

TEST(LuShaderEditorLinesAndNamesGuiTest, AnErrorLineBringsUpOnlyItsShadersFrame)
{
    LuShaderEditorProgram editor;
    ASSERT_TRUE(editor.Start()) << editor.Error();
    LuProgramDriver &program = editor.Driver();

    // The HLSL effect's editor first, an error typed into its pixel shader; then the GLSL
    // effect's editor (opening it compiles that effect, which clears the Output pane).
    ASSERT_TRUE(editor.OpenShader(kHLSLEffect, "Pass 0", "Pixel Shader")) << editor.Error();
    ASSERT_TRUE(editor.WaitForEditor(kHLSLTitle)) << program.Error();
    ASSERT_TRUE(editor.ClickIntoCode());
    ASSERT_TRUE(program.Type(std::string(kBroken) + "\n"));
    ASSERT_TRUE(editor.OpenShader(kGLSLEffect, "Pass 0", "Fragment Shader")) << editor.Error();
    ASSERT_TRUE(editor.WaitForEditor(kGLSLTitle)) << program.Error();

    // The HLSL shader compiled with F5 in its frame: the error is listed.
    ASSERT_TRUE(CompileWithError(editor, kHLSLTitle)) << program.OutputText();
    const int line = ErrorLine(program);
    ASSERT_GT(line, 1) << program.OutputText();
    EXPECT_EQ(0, MarkPixels(program));

    // The GLSL frame in front again, the caret in its code.
    ASSERT_TRUE(program.ChooseMenu({"Window", kGLSLTitle})) << program.Error();
    ASSERT_TRUE(editor.WaitForEditor(kGLSLTitle)) << program.Error();
    ASSERT_TRUE(editor.ClickIntoCode());

    // F4 goes to the error: the HLSL frame comes to the front with the caret on the line, and
    // the GLSL frame stays behind.
    ASSERT_TRUE(program.Key("F4"));
    EXPECT_TRUE(editor.WaitForEditor(kHLSLTitle)) << program.Error();
    program.Settle(200);
    EXPECT_TRUE(program.MdiChild(kHLSLTitle)[QStringLiteral("active")].toBool());
    EXPECT_EQ("Ln " + std::to_string(line) + ",Col 1", editor.Text("CaretPane"));
    EXPECT_TRUE(Inside(FrameRect(program, kHLSLTitle), program.WidgetRect("@focus")))
        << program.FocusPath();
    EXPECT_GT(MarkPixels(program), 100);
    program.Screenshot("ShaderEditor_goto_line_two_frames", "@mdi");

    // The next keys go into the HLSL shader: the GLSL frame stays unmodified.
    ASSERT_TRUE(program.Type("// here\n"));
    EXPECT_TRUE(editor.WaitForEditor(kHLSLTitle + "*")) << program.Error();
    EXPECT_FALSE(program.MdiChild(kGLSLTitle).isEmpty()) << "the GLSL frame took the keys";

    // The broken line (now below the comment, where the caret is) taken out with Ctrl+L and
    // the shader compiled again: the mark goes.
    ASSERT_TRUE(program.Key("Ctrl+L"));
    ASSERT_FALSE(Contains(editor.Text("CLuShaderHLSLCodeEditor"), "undefinedThing"));
    ASSERT_TRUE(program.Key("F5"));
    EXPECT_TRUE(program.WaitFor(
        [&] { return !Contains(editor.NodeCode(kPixelShader), "undefinedThing"); }));
    EXPECT_TRUE(program.WaitFor([&] { return MarkPixels(program) == 0; })) << MarkPixels(program);
    EXPECT_FALSE(Contains(program.OutputText(), "COMPILE ERROR")) << program.OutputText();
    program.Screenshot("ShaderEditor_mark_gone", "@mdi");
    EXPECT_EQ("", LuCloseProgram(program)) << program.StandardError();
}

TEST(LuShaderEditorLinesAndNamesGuiTest, TheCaretsColumnFollowsTyping)
{
    LuShaderEditorProgram editor;
    ASSERT_TRUE(editor.Start()) << editor.Error();
    LuProgramDriver &program = editor.Driver();
    ASSERT_TRUE(editor.OpenShader(kHLSLEffect, "Pass 0", "Pixel Shader")) << editor.Error();
    ASSERT_TRUE(editor.WaitForEditor(kHLSLTitle)) << program.Error();
    ASSERT_TRUE(editor.ClickIntoCode());
    ASSERT_TRUE(program.Key("Return"));
    const std::string before = editor.Text("CaretPane");
    const std::string row = before.substr(0, before.find(','));
    ASSERT_EQ(row + ",Col 1", before);
    // A line of 46 characters typed: the pane reads column 47 at its end.
    ASSERT_TRUE(program.Type("float4 columns = float4(0.25, 0.5, 0.75, 1.0);"));
    EXPECT_TRUE(program.WaitFor([&] { return editor.Text("CaretPane") == row + ",Col 47"; }))
        << editor.Text("CaretPane");
    ASSERT_TRUE(program.Key("BackSpace"));
    EXPECT_TRUE(program.WaitFor([&] { return editor.Text("CaretPane") == row + ",Col 46"; }))
        << editor.Text("CaretPane");
    program.Screenshot("ShaderEditor_caret_column", "@mdi");
    EXPECT_EQ("", LuCloseProgram(program)) << program.StandardError();
}

// The tool tip shown while the mouse rests on the shader's tab ("" when none comes).
std::string TabTip(LuProgramDriver &program)
{
    const QRect bar = program.WidgetRect("@mdi > ShaderPassTabBar");
    if (!bar.isValid())
        return "";
    // The first tab's middle; a move away and back makes the rest a new one.
    program.Input().MoveTo(bar.x() + 30, bar.bottom() + 80);
    program.Settle(100);
    program.Input().MoveTo(bar.x() + 30, bar.y() + bar.height() / 2);
    program.Settle();
    std::string tip;
    program.WaitFor(
        [&] {
            const QJsonObject label = program.Widget("QTipLabel");
            tip = label[QStringLiteral("visible")].toBool()
                      ? label[QStringLiteral("text")].toString().toStdString()
                      : "";
            return !tip.empty();
        },
        5);
    return tip;
}

TEST(LuShaderEditorLinesAndNamesGuiTest, ATabsTipFollowsARenameInTheTree)
{
    LuShaderEditorProgram editor;
    ASSERT_TRUE(editor.Start()) << editor.Error();
    LuProgramDriver &program = editor.Driver();
    ASSERT_TRUE(editor.OpenShader(kHLSLEffect, "Pass 0", "Vertex Shader")) << editor.Error();
    ASSERT_TRUE(editor.WaitForEditor(kHLSLTitle)) << program.Error();
    EXPECT_EQ("Full Node Name: Textured.Textured.Textured_HLSL.Pass 0.Vertex Shader",
              TabTip(program));

    // The effect renamed in the tree (F2), then its pass: the tip names the new chain.
    for (const auto &rename :
         {std::make_pair(std::string(kHLSLEffect), "Lit_HLSL"),
          std::make_pair(std::string("Textured/Textured/Lit_HLSL/Pass 0"), "Main Pass")}) {
        ASSERT_TRUE(program.ClickItem(kShaderTree, rename.first)) << program.Error();
        ASSERT_TRUE(program.Key("F2"));
        ASSERT_TRUE(program.Key("Ctrl+a"));
        ASSERT_TRUE(program.Type(rename.second));
        ASSERT_TRUE(program.Key("Return"));
    }
    ASSERT_TRUE(program.WaitFor([&] { return program.NodeExists("Textured/Lit_HLSL/Main Pass"); }))
        << program.WorkspaceTree();
    ASSERT_TRUE(editor.WaitForEditor("Shader Editor : Lit_HLSL", false)) << program.Error();
    ASSERT_TRUE(program.ChooseMenu({"Window", "Shader Editor : Lit_HLSL"})) << program.Error();
    EXPECT_EQ("Full Node Name: Textured.Textured.Lit_HLSL.Main Pass.Vertex Shader",
              TabTip(program));
    program.ScreenshotScreen("ShaderEditor_tab_tip_after_rename");
    EXPECT_EQ("", LuCloseProgram(program)) << program.StandardError();
}

} // namespace
