// The HLSL and GLSL page in the running program: function tips while a call is typed, the
// member list after a ".", the target bar, Ctrl+L, compiling with F5 and going to an error's
// line with F4, and saving the code to a file from the context menu.
#include "LuProgramCommandTable.h"
#include "LuShaderEditorProgram.h"

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace {

const std::string kHLSLTitle = "Shader Editor : Textured_HLSL";
const char kTip[] = "CLuShaderEditorIntelliTip";

bool Contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

bool TipShown(LuProgramDriver &program)
{
    return program.Widget(kTip).value(QStringLiteral("visible")).toBool();
}

TEST(LuShaderEditorHLSLPageGuiTest, TipsCompletionCompileErrorsAndTheTargetBar)
{
    LuShaderEditorProgram editor;
    ASSERT_TRUE(editor.Start()) << editor.Error();
    LuProgramDriver &program = editor.Driver();
    ASSERT_TRUE(editor.OpenShader(kHLSLEffect, "Pass 0", "Pixel Shader")) << editor.Error();
    ASSERT_TRUE(editor.WaitForEditor(kHLSLTitle)) << program.Error();
    ASSERT_TRUE(editor.ClickIntoCode()) << editor.Error();

    // A call to an intrinsic shows its parameters, the one being typed in bold; ")" closes it.
    ASSERT_TRUE(program.Type("float4 sampled(float2 uv) { return tex2D("));
    ASSERT_TRUE(program.WaitFor([&] { return TipShown(program); })) << program.Error();
    EXPECT_EQ("tex2D(s, t)", program.WidgetText(kTip));
    ASSERT_TRUE(program.Type("baseMap, "));
    ASSERT_TRUE(program.Type("lerp("));
    EXPECT_EQ("lerp(a, b, s)", program.WidgetText(kTip));
    program.ScreenshotScreen("ShaderEditor_function_tip");
    ASSERT_TRUE(program.Type("uv, uv, 0.5)"));
    // Back in the outer call, on its second parameter.
    EXPECT_EQ("tex2D(s, t)", program.WidgetText(kTip));
    ASSERT_TRUE(program.Type(")"));
    EXPECT_TRUE(program.WaitFor([&] { return !TipShown(program); }));
    ASSERT_TRUE(program.Type("; }\n"));
    // A function of the shader shows its declared parameters.
    ASSERT_TRUE(program.Type("float4 again = sampled("));
    ASSERT_TRUE(program.WaitFor([&] { return TipShown(program); }));
    EXPECT_EQ("sampled(float2 uv)", program.WidgetText(kTip));
    ASSERT_TRUE(program.Key("Escape"));
    EXPECT_TRUE(program.WaitFor([&] { return !TipShown(program); })) << program.StandardError();
    // Ctrl+L takes the unfinished line away again.
    ASSERT_TRUE(program.Key("Ctrl+L"));
    EXPECT_FALSE(Contains(editor.Text("CLuShaderHLSLCodeEditor"), "again"));
    EXPECT_TRUE(Contains(editor.Text("CLuShaderHLSLCodeEditor"), "float4 sampled"));

    // A "." after a struct variable lists its members.
    ASSERT_TRUE(program.Key("Ctrl+Home"));
    ASSERT_TRUE(program.Key("Ctrl+End"));
    ASSERT_TRUE(program.Type("float4 members(PS_INPUT In) {  }"));
    ASSERT_TRUE(program.Key("Left"));
    ASSERT_TRUE(program.Key("Left"));
    ASSERT_TRUE(program.Type("return In."));
    ASSERT_TRUE(program.WaitFor([&] {
        return program.Widget("QListWidget").value(QStringLiteral("visible")).toBool();
    })) << QJsonDocument(program.Windows()).toJson().toStdString();
    program.ScreenshotScreen("ShaderEditor_member_list");
    ASSERT_TRUE(program.Key("Escape"));
    ASSERT_TRUE(program.Type("TexCoord.xyxy;"));
    ASSERT_TRUE(program.Key("Ctrl+End"));

    // An error: F5 compiles the shown shader (its text committed first), the Output pane names
    // the shader and the line, and F4 goes there.
    ASSERT_TRUE(program.Type("float4 broken() { return undefinedThing; }\n"));
    ASSERT_TRUE(program.Key("Ctrl+Home"));
    ASSERT_TRUE(program.Key("F5"));
    ASSERT_TRUE(program.WaitFor([&] { return Contains(program.OutputText(), "COMPILE ERROR"); }))
        << program.OutputText();
    std::string output = program.OutputText();
    EXPECT_TRUE(Contains(output, "/Textured/Textured_HLSL/Pass 0/Pixel Shader/")) << output;
    std::smatch match;
    ASSERT_TRUE(std::regex_search(output, match, std::regex("Pixel Shader/ +\\((\\d+)\\)")))
        << output;
    int line = std::stoi(match[1]);
    EXPECT_TRUE(
        Contains(editor.NodeCode("Textured/Textured_HLSL/Pass 0/Pixel Shader"), "undefinedThing"));
    EXPECT_EQ("Ln 1,Col 1", editor.Text("CaretPane"));
    ASSERT_TRUE(program.Key("F4"));
    EXPECT_TRUE(program.WaitFor([&] {
        return editor.Text("CaretPane") == "Ln " + std::to_string(line) + ",Col 1";
    })) << editor.Text("CaretPane");
    EXPECT_EQ("CLuShaderCodeControl", program.FocusClass()) << program.FocusPath();
    program.Screenshot("ShaderEditor_error_line", "@mdi");

    // The target bar: a software target warns in the Output pane and marks the page.
    ASSERT_TRUE(program.Click("@mdi > TargetCombo"));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(program.Key("Down"));
    ASSERT_TRUE(program.Key("Return"));
    EXPECT_EQ("ps_2_sw", editor.Text("TargetCombo"));
    EXPECT_TRUE(program.WaitFor([&] {
        return Contains(program.OutputText(), "WARNING: Selected pixel shader target requires "
                                              "you to switch to REF rasterizer to render.");
    })) << program.OutputText();
    EXPECT_EQ("Pixel Shader*", editor.Text("ShaderPassTabBar"));
    EXPECT_EQ("ps_2_sw",
              program.NodeAttribute("Textured/Textured_HLSL/Pass 0/Pixel Shader", "TARGET"));

    EXPECT_EQ("", LuCloseProgram(program)) << program.StandardError();
}

// Pixels of a picture that are mostly red, and those that are lit at all.
int RedPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QColor c = image.pixelColor(x, y);
            count += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    return count;
}

// The pixel shader rewritten in its editor and compiled with F5 is what the Direct3D preview
// draws next: the bricks cube turns red.
TEST(LuShaderEditorHLSLPageGuiTest, TheShaderCompiledWithF5IsWhatThePreviewDraws)
{
    const char kView[] = "DirectX 9.0 Preview Window";
    LuShaderEditorProgram editor;
    ASSERT_TRUE(editor.Start()) << editor.Error();
    LuProgramDriver &program = editor.Driver();
    QImage bricks;
    ASSERT_TRUE(program.WaitFor([&] {
        bricks = program.Grab(kView);
        return !bricks.isNull() && bricks.pixelColor(bricks.rect().center()).red() > 60;
    })) << "the preview shows no cube";
    ASSERT_EQ(0, RedPixels(bricks));

    ASSERT_TRUE(editor.OpenShader(kHLSLEffect, "Pass 0", "Pixel Shader")) << editor.Error();
    ASSERT_TRUE(editor.WaitForEditor(kHLSLTitle)) << program.Error();
    ASSERT_TRUE(editor.ClickIntoCode()) << editor.Error();
    ASSERT_TRUE(program.Key("Ctrl+A"));
    ASSERT_TRUE(program.Type("float4 ps_main() : COLOR0 { return float4(1, 0, 0, 1); }\n"));
    ASSERT_TRUE(program.Key("F5"));
    EXPECT_TRUE(program.WaitFor([&] {
        return Contains(program.OutputText(), "Pass 0/Pixel Shader/ ...success");
    })) << program.OutputText();
    QImage red;
    EXPECT_TRUE(program.WaitFor([&] {
        red = program.Grab(kView);
        return RedPixels(red) > red.width() * red.height() / 10;
    })) << RedPixels(red)
        << " red pixels";
    // Only the cube turned red: the background stays dark.
    EXPECT_EQ(0u, red.pixel(2, red.height() - 3) & 0xffffffu);
    program.Screenshot("ShaderEditor_compiled_into_the_preview");
    EXPECT_EQ("", LuCloseProgram(program, "No")) << program.StandardError();
}

} // namespace
