// The shader editor's rows of the program's table of commands (LuProgramCommandTable.h): each
// key and menu item with the focus in a shader page, pressed as a user presses it, with the
// effect it must have. Keys the main frame binds for the workspace (Del, Ctrl+Z) act on the text
// while a code control has the focus, never on the workspace.
#include "LuProgramCommandTable.h"
#include "LuShaderEditorProgram.h"

#include <QJsonArray>
#include <QJsonObject>
#include <regex>

namespace {

const std::string kHLSLTitle = "Shader Editor : Textured_HLSL";
const char kCode[] = "CLuShaderHLSLCodeEditor";
// Node paths end in effect, pass and shader, the same names by which InCode opens the page.
const char kVertexNode[] = "Textured/Textured_HLSL/Pass 0/Vertex Shader";
const char kAsmNode[] = "Textured/Textured_HLSL/Asm Pass/Asm Vertex";
const char kList[] = "@mdi > ConstantList";

bool Contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// The shader's editor open from the tree, the focus in its code at the end, then typed text.
LuCommandRow::Step InCode(const std::string &pass, const std::string &shader,
                          const std::string &typed = std::string(),
                          const std::string &control = kCode)
{
    // Captures by copy, because the step runs later, when the arguments of InCode are gone.
    return [=](LuProgramDriver &program) {
        // The order matters: the window must be there before the click, and the click must give
        // the code the focus before anything is typed. The first failure ends the chain and fails
        // the step.
        return LuOpenShaderEditor(program, kHLSLEffect, pass, shader) &&
               LuWaitForShaderEditor(program, kHLSLTitle) &&
               LuClickIntoShaderCode(program, control) && (typed.empty() || program.Type(typed));
    };
}

// Key presses that bring the program into the state a row needs; the key under test goes to the
// row's own Keys(). They are pressed in order up to the first that fails.
LuCommandRow::Step Keys(std::vector<std::string> keys)
{
    return [=](LuProgramDriver &program) {
        for (const std::string &key : keys)
            if (!program.Key(key))
                return false;
        return true;
    };
}

// Binds matrix "world" to c0 of the assembly vertex shader through the list's menu.
bool LinkWorld(LuProgramDriver &program)
{
    // Row 0 of the list is register c0.
    QJsonArray rows = program.ViewRows(kList);
    if (rows.isEmpty())
        return false;
    // The rectangle holds the left edge at 0, the top at 1 and the height at 3. The click lands
    // 130 pixels from the left, in the name cell, and halfway down the row.
    QJsonArray r = rows[0].toObject().value(QStringLiteral("rect")).toArray();
    if (r.size() < 4 ||
        !program.ClickAt(QPoint(r[0].toInt() + 130, r[1].toInt() + r[3].toInt() / 2)))
        return false;
    // The menu opens some time after the click, so its items are chosen once the popup exists.
    // Waiting for "world" in the node's XML makes sure the link is in place before the row's
    // command tries to undo it.
    return program.WaitFor([&] { return program.WidgetExists("@popup"); }) &&
           program.ChoosePopupItem({"Matrix", "world"}) &&
           program.WaitFor([&] { return Contains(program.NodeXml(kAsmNode), "world"); });
}

// Starts a row with the folder preparation they all share, so each finds the effect and shaders
// that InCode opens.
LuCommandRow Row(const std::string &name)
{
    return LuCommandRow(name).PrepareFolder(
        [](const std::filesystem::path &folder) { LuPrepareShaderEditorFolder(folder); });
}

// For commands that must leave the workspace alone: the tree has to equal the one recorded before
// the command, and the focus has to be in a code control still. A key that reached the workspace
// instead of the text would show up in one of the two.
void ExpectTreeAndFocus(LuProgramDriver &program, const LuCommandRowBefore &before)
{
    EXPECT_EQ(before.tree, program.WorkspaceTree());
    EXPECT_EQ("CLuShaderCodeControl", program.FocusClass()) << program.FocusPath();
}

} // namespace

LU_PROGRAM_COMMAND_ROWS(ShaderEditorRows)
{
    std::vector<LuCommandRow> rows;
    rows.push_back(Row("ShaderEditor_CtrlTab_SwitchesToTheOtherPage")
                       .Prepare(InCode("Pass 0", "Vertex Shader"))
                       .Keys("Ctrl+Tab")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &before) {
                           // The page opened was the vertex shader's, so the tab bar must now name
                           // the other shader of the pass.
                           EXPECT_EQ("Pixel Shader",
                                     LuShaderEditorText(program, "ShaderPassTabBar"));
                           ExpectTreeAndFocus(program, before);
                       }));
    rows.push_back(Row("ShaderEditor_CtrlL_DeletesTheCaretsLine")
                       .Prepare(InCode("Pass 0", "Vertex Shader", "\n// doomed line"))
                       .Keys("Ctrl+L")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &before) {
                           // The caret stands at the end of the typed line, so that is the line to
                           // go. Finding "vs_main" afterwards shows that the shader's own code was
                           // not deleted with it.
                           EXPECT_FALSE(Contains(LuShaderEditorText(program, kCode), "doomed"));
                           EXPECT_TRUE(Contains(LuShaderEditorText(program, kCode), "vs_main"));
                           ExpectTreeAndFocus(program, before);
                       }));
    // Three steps left from the end of "abcdef" put the caret between c and d, so Del removes the
    // d and leaves "abcef". The node check shows that the key did not delete the shader selected
    // in the workspace.
    rows.push_back(Row("ShaderEditor_Del_DeletesACharacterNotTheShader")
                       .Prepare(InCode("Pass 0", "Vertex Shader", "\nabcdef"))
                       .Prepare(Keys({"Left", "Left", "Left"}))
                       .Keys("Del")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &before) {
                           EXPECT_TRUE(Contains(LuShaderEditorText(program, kCode), "abcef"));
                           EXPECT_TRUE(program.NodeExists(kVertexNode));
                           ExpectTreeAndFocus(program, before);
                       }));
    // The typed text is taken back in the code control, while the tree comparison guards against
    // an undo in the workspace.
    rows.push_back(Row("ShaderEditor_CtrlZ_TakesBackTyping")
                       .Prepare(InCode("Pass 0", "Vertex Shader", "\nxyz"))
                       .Keys("Ctrl+Z")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &before) {
                           EXPECT_FALSE(Contains(LuShaderEditorText(program, kCode), "xyz"));
                           ExpectTreeAndFocus(program, before);
                       }));
    rows.push_back(Row("ShaderEditor_F5_CompilesTheShaderInTheEditor")
                       .Prepare(InCode("Pass 0", "Vertex Shader", "\n// compiled"))
                       .Keys("F5")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &before) {
                           // Committed first, then compiled by the Direct3D preview.
                           EXPECT_TRUE(Contains(program.NodeXml(kVertexNode), "// compiled"));
                           // A page with uncommitted text carries a "*" after its name; the plain
                           // name shows that the commit has cleared it.
                           EXPECT_EQ("Vertex Shader",
                                     LuShaderEditorText(program, "ShaderPassTabBar"));
                           // The limit reaches the pane after the compilation, so the text is
                           // waited for, not read at once.
                           EXPECT_TRUE(program.WaitFor([&] {
                               return Contains(LuShaderEditorText(program, "InstructionCountPane"),
                                               "Max Op = 256");
                           }));
                           ExpectTreeAndFocus(program, before);
                       }));
    // The typed function returns an undeclared name, so F5 reports an error. Ctrl+Home then takes
    // the caret to the first line, away from the error, so that F4 has to move it.
    rows.push_back(Row("ShaderEditor_F4_GoesToTheLineOfTheError")
                       .Prepare(InCode("Pass 0", "Pixel Shader", "\nfloat4 f() { return bad; }"))
                       .Prepare(Keys({"F5", "Ctrl+Home"}))
                       .Keys("F4")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &before) {
                           std::string output = program.OutputText();
                           std::smatch line;
                           // Takes the line number from the message itself, so the row does not
                           // depend on the length of the shader's code: "Pixel Shader/ (12)" gives
                           // 12 and the caret text "Ln 12,Col 1". Without a match there is no
                           // number to use, so the check ends here and prints the output.
                           ASSERT_TRUE(std::regex_search(output, line,
                                                         std::regex("Pixel Shader/ +\\((\\d+)\\)")))
                               << output;
                           std::string caret = "Ln " + line[1].str() + ",Col 1";
                           EXPECT_TRUE(program.WaitFor([&] {
                               return LuShaderEditorText(program, "CaretPane") == caret;
                           })) << LuShaderEditorText(program, "CaretPane");
                           ExpectTreeAndFocus(program, before);
                       }));
    rows.push_back(Row("ShaderEditor_CtrlS_CommitsThePagesAndSaves")
                       .Prepare(InCode("Pass 0", "Vertex Shader", "\n// saved"))
                       .Keys("Ctrl+S")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           // The typed line has to be in the workspace's node and not just in the
                           // editor, the window must stay open, and the program must no longer
                           // count as modified.
                           EXPECT_TRUE(Contains(program.NodeXml(kVertexNode), "// saved"));
                           EXPECT_TRUE(LuWaitForShaderEditor(program, kHLSLTitle));
                           EXPECT_FALSE(program.State()[QStringLiteral("modified")].toBool());
                       }));
    rows.push_back(
        Row("ShaderEditor_WindowClose_AsksToSaveChanges")
            .Prepare(InCode("Pass 0", "Vertex Shader", "\n// unsaved"))
            .Menu({"Window", "Close"})
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                // The dialog has to be up before its title is read and its button pressed.
                // Answering "No" must still close the editor, but without the typed line reaching
                // the node.
                ASSERT_TRUE(
                    program.WaitFor([&] { return program.DialogText() == "Save changes?"; }));
                EXPECT_EQ("Save", program.DialogTitle());
                ASSERT_TRUE(program.PressDialogButton("No"));
                EXPECT_TRUE(program.WaitFor([&] { return LuShaderEditorTitles(program).empty(); }));
                EXPECT_FALSE(Contains(program.NodeXml(kVertexNode), "// unsaved"));
            }));
    // Nothing is typed into the code here, so the link made by LinkWorld is the latest change for
    // Edit, Undo to take back.
    rows.push_back(Row("ShaderEditor_EditUndo_TakesBackALink")
                       .Prepare(InCode("Asm Pass", "Asm Vertex", "", "CLuShaderASMCodeEditor"))
                       .Prepare(LinkWorld)
                       .Menu({"Edit", "Undo"})
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_TRUE(program.WaitFor(
                               [&] { return !Contains(program.NodeXml(kAsmNode), "world"); }));
                           // A redo being on offer shows that the link went by way of the undo
                           // history.
                           EXPECT_TRUE(program.CanRedo());
                       }));
    // The click on c1 moves the focus from the code to the constant list. There Ctrl+Z must undo
    // the change in the workspace, whereas in a code control it takes back typing.
    rows.push_back(
        Row("ShaderEditor_CtrlZ_InTheConstantList_TakesBackALink")
            .Prepare(InCode("Asm Pass", "Asm Vertex", "", "CLuShaderASMCodeEditor"))
            .Prepare(LinkWorld)
            .Prepare([](LuProgramDriver &program) { return program.ClickItem(kList, "c1"); })
            .Keys("Ctrl+Z")
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                EXPECT_TRUE(
                    program.WaitFor([&] { return !Contains(program.NodeXml(kAsmNode), "world"); }));
            }));
    return rows;
}
