// The assembly page and the disassembly view in the running program: assembling with F5, the
// instruction counts, linking a constant register to a variable from the list's menu, clearing
// it, undoing both, and the disassembly of an HLSL shader shown from the code's context menu.
#include "LuProgramCommandTable.h"
#include "LuShaderEditorProgram.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

const std::string kHLSLTitle = "Shader Editor : Textured_HLSL";
const char kList[] = "@mdi > ConstantList";
const char kAsmVertex[] = "Textured/Textured_HLSL/Asm Pass/Asm Vertex";

bool Contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// The text of a register's row (its "Constant" cell).
std::string Row(LuProgramDriver &program, int row)
{
    QJsonArray rows = program.ViewRows(kList);
    if (row >= rows.size())
        return std::string();
    return rows[row].toObject().value(QStringLiteral("text")).toString().toStdString();
}

// Clicks the "Name" cell of a register's row, as a user does to get the link menu.
bool ClickName(LuProgramDriver &program, int row)
{
    QJsonArray rows = program.ViewRows(kList);
    if (row >= rows.size())
        return false;
    QJsonArray r = rows[row].toObject().value(QStringLiteral("rect")).toArray();
    if (r.size() < 4)
        return false;
    // Column 0 is 100 pixels wide: the name cell begins right after it.
    return program.ClickAt(QPoint(r[0].toInt() + 130, r[1].toInt() + r[3].toInt() / 2));
}

TEST(LuShaderEditorAssemblyGuiTest, AssemblingLinkingClearingAndUndoing)
{
    LuShaderEditorProgram editor;
    ASSERT_TRUE(editor.Start()) << editor.Error();
    LuProgramDriver &program = editor.Driver();
    ASSERT_TRUE(editor.OpenShader(kHLSLEffect, "Asm Pass", "Asm Vertex")) << editor.Error();
    ASSERT_TRUE(editor.WaitForEditor(kHLSLTitle)) << program.Error();
    EXPECT_EQ("Asm Vertex", editor.Text("ShaderPassTabBar"));
    EXPECT_EQ("c0", Row(program, 0));
    // vs_1_1 counts m4x4 as four arithmetic slots.
    EXPECT_TRUE(Contains(editor.Text("InstructionCountPane"), "ALU(4) + Tex(0) = Total(4)"))
        << editor.Text("InstructionCountPane");

    // Assembled by the preview, the shader's target limits reach the count line.
    ASSERT_TRUE(editor.ClickIntoCode("CLuShaderASMCodeEditor")) << editor.Error();
    ASSERT_TRUE(program.Key("F5"));
    EXPECT_TRUE(program.WaitFor([&] {
        return Contains(editor.Text("InstructionCountPane"), "Max Op = 128");
    })) << editor.Text("InstructionCountPane");

    // Assembling: the shown shader, after its text is committed; an error names its line.
    ASSERT_TRUE(program.Type("bogus r0, r1\n"));
    EXPECT_EQ("Asm Vertex*", editor.Text("ShaderPassTabBar"));
    ASSERT_TRUE(program.Key("F5"));
    ASSERT_TRUE(program.WaitFor([&] { return Contains(program.OutputText(), "COMPILE ERROR"); }))
        << program.OutputText();
    EXPECT_TRUE(Contains(program.OutputText(), "/Textured/Textured_HLSL/Asm Pass/Asm Vertex/"))
        << program.OutputText();
    EXPECT_TRUE(Contains(editor.NodeCode(kAsmVertex), "bogus r0"));
    EXPECT_EQ("Asm Vertex", editor.Text("ShaderPassTabBar"));
    // Code that does not assemble has no limits.
    EXPECT_TRUE(program.WaitFor([&] {
        return Contains(editor.Text("InstructionCountPane"), "Max Op = 0");
    })) << editor.Text("InstructionCountPane");
    ASSERT_TRUE(program.Key("Ctrl+Home"));
    ASSERT_TRUE(program.Key("F4"));
    EXPECT_TRUE(program.WaitFor([&] { return editor.Text("CaretPane") == "Ln 4,Col 1"; }))
        << editor.Text("CaretPane");

    // Linking: the name cell's menu offers the pass's and the effect's variables by kind.
    ASSERT_TRUE(ClickName(program, 0)) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.WidgetExists("@popup"); }));
    program.ScreenshotScreen("ShaderEditor_link_menu");
    ASSERT_TRUE(program.ChoosePopupItem({"Matrix", "world"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return Contains(editor.NodeCode(kAsmVertex), "world"); }))
        << editor.NodeCode(kAsmVertex);
    EXPECT_TRUE(Contains(editor.NodeCode(kAsmVertex), "REGISTER=\"0\""));
    EXPECT_TRUE(program.WaitFor([&] { return program.UndoName() == "Link Constant"; }))
        << program.UndoName();
    program.Screenshot("ShaderEditor_constant_linked", "@mdi");

    // Undo takes the link back; the rows follow.
    ASSERT_TRUE(program.ClickItem(kList, "c1"));
    ASSERT_TRUE(program.Key("Ctrl+Z"));
    EXPECT_TRUE(program.WaitFor([&] { return !Contains(editor.NodeCode(kAsmVertex), "world"); }));
    EXPECT_TRUE(program.CanRedo());

    // Clearing: link a float at c1, then Clear on its row; undo brings it back.
    ASSERT_TRUE(ClickName(program, 1));
    ASSERT_TRUE(program.WaitFor([&] { return program.WidgetExists("@popup"); }));
    ASSERT_TRUE(program.ChoosePopupItem({"Float", "gloss"})) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return Contains(editor.NodeCode(kAsmVertex), "gloss"); }));
    ASSERT_TRUE(ClickName(program, 1));
    ASSERT_TRUE(program.WaitFor([&] { return program.WidgetExists("@popup"); }));
    ASSERT_TRUE(program.ChoosePopupItem({"Clear"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return !Contains(editor.NodeCode(kAsmVertex), "gloss"); }));
    EXPECT_TRUE(program.WaitFor([&] { return program.UndoName() == "Clear Constant"; }))
        << program.UndoName();
    ASSERT_TRUE(program.ChooseMenu({"Edit", "Undo"}));
    EXPECT_TRUE(program.WaitFor([&] { return Contains(editor.NodeCode(kAsmVertex), "gloss"); }));

    EXPECT_EQ("", LuCloseProgram(program)) << program.StandardError();
}

TEST(LuShaderEditorAssemblyGuiTest, TheDisassemblyOfAnHLSLShader)
{
    LuShaderEditorProgram editor;
    ASSERT_TRUE(editor.Start()) << editor.Error();
    LuProgramDriver &program = editor.Driver();
    ASSERT_TRUE(editor.OpenShader(kHLSLEffect, "Pass 0", "Pixel Shader")) << editor.Error();
    ASSERT_TRUE(editor.WaitForEditor(kHLSLTitle)) << program.Error();
    ASSERT_TRUE(editor.ClickIntoCode()) << editor.Error();
    ASSERT_TRUE(program.Key("F5"));
    ASSERT_TRUE(program.WaitFor([&] {
        return program.OutputText().empty() || !Contains(program.OutputText(), "Loading");
    }));

    // The code's context menu shows the view.
    ASSERT_TRUE(program.RightClick("@mdi > CLuShaderHLSLCodeEditor", QPoint(60, 20)));
    ASSERT_TRUE(program.WaitFor([&] { return program.WidgetExists("@popup"); }));
    ASSERT_TRUE(program.ChoosePopupItem({"Show Disassembly code"})) << program.Error();
    const std::string title = "Textured/Textured_HLSL/Pass 0/Pixel Shader - Disassembly Code";
    ASSERT_TRUE(editor.WaitForEditor(title, false)) << program.Error();
    EXPECT_TRUE(Contains(program.WidgetText("CLuShaderDisassemblerCodeEditor"), "ps_2_0"))
        << program.WidgetText("CLuShaderDisassemblerCodeEditor");
    ASSERT_TRUE(program.ChooseMenu({"Window", "Tile Vertically"}));
    program.Screenshot("ShaderEditor_disassembly");

    // Renaming the effect retitles both windows.
    ASSERT_TRUE(program.ClickItem(kShaderTree, kHLSLEffect));
    ASSERT_TRUE(program.Key("F2"));
    ASSERT_TRUE(program.Key("Ctrl+A"));
    ASSERT_TRUE(program.Type("Renamed\n"));
    EXPECT_TRUE(editor.WaitForEditor("Shader Editor : Renamed", false)) << program.Error();
    EXPECT_TRUE(editor.WaitForEditor("Renamed - Disassmebler", false));

    // An assembly page has no disassembly: the view closes at its next refresh.
    ASSERT_TRUE(program.ChooseMenu({"Window", "Shader Editor : Renamed"}));
    ASSERT_TRUE(editor.WaitForEditor("Shader Editor : Renamed"));
    ASSERT_TRUE(program.Click("@mdi > ShaderEditorPassCombo"));
    ASSERT_TRUE(program.Key("Down"));
    ASSERT_TRUE(program.Key("Return"));
    EXPECT_EQ("Asm Pass", editor.Text("ShaderEditorPassCombo"));
    EXPECT_TRUE(program.WaitFor([&] { return editor.EditorTitles().size() == 1; }))
        << editor.EditorTitles().size();

    EXPECT_EQ("", LuCloseProgram(program)) << program.StandardError();
}

} // namespace
