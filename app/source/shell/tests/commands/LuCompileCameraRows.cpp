// Rows of the compile keys and buttons and the camera buttons of the tool bar
// (LuProgramCommandTable.h). Without a viewer plug-in the compile commands run their sequence
// (the Output pane shown and cleared, the begin and end broadcasts) and the viewers' rows add
// what the compilers write.
#include "LuShellRows.h"

namespace {

using namespace LuTextured;

// Looks for one message number anywhere in the list. Neither position nor repeats matter, so a
// caller that needs an order has to check it itself.
bool Sent(const std::vector<int> &messages, int message)
{
    return std::find(messages.begin(), messages.end(), message) != messages.end();
}

// A Prepare step that reads the broadcasts and drops the result, so that ExpectCompileSequence is
// not satisfied by messages from before the command. It has nothing that can fail and so returns
// true.
bool ForgetMessages(LuProgramDriver &program)
{
    program.BroadcastMessages();
    return true;
}

// The shared check of the F6, F7 and tool button rows that compile. It asks that both the begin
// and the end broadcast came, in whatever order, that pane 1002 is visible and that compiling left
// the workspace tree alone.
void ExpectCompileSequence(LuProgramDriver &program, const LuCommandRowBefore &before)
{
    // Read once into a local list, so that both checks below look at the same set of messages even
    // if reading takes them away.
    std::vector<int> sent = program.BroadcastMessages();
    EXPECT_TRUE(Sent(sent, LU_MSG_COMPILE_BEGIN));
    EXPECT_TRUE(Sent(sent, LU_MSG_COMPILE_END));
    EXPECT_TRUE(program.PaneVisible(1002));
    LuExpectTreeUnchanged(program, before);
}

// Compiling a single shader with none selected must end in this text in the Output pane and in no
// change to the tree. The text is searched for within the output, so other lines around it do no
// harm.
void ExpectNoShaderMessage(LuProgramDriver &program, const LuCommandRowBefore &before)
{
    EXPECT_TRUE(LuContains(program.OutputText(), "Can't compile shader: no shader selected."))
        << program.OutputText();
    LuExpectTreeUnchanged(program, before);
}

// These texts serve three ends: each is the tool tip by which a button is clicked and found, a
// part of a row's name, and a member of the group in which exactly one button may be checked. A
// mode added here gets its own row and joins the count.
const char *const kCameraModes[] = {"Rotate Camera", "Move Camera", "Zoom Camera",
                                    "Mouse Input Mode", "Overloaded Camera Mode"};

// Finds the button by its exact tool tip and returns its checked state. A tip that no item carries
// gives false, the same answer as for an unchecked button.
bool ButtonChecked(LuProgramDriver &program, const std::string &tip)
{
    for (const QJsonValue &item : program.ToolBarItems())
        if (item[QStringLiteral("tip")].toString().toStdString() == tip)
            return item[QStringLiteral("checked")].toBool();
    return false;
}

} // namespace

// Builds the list of rows and returns it; the lambdas and helper functions given to a row run
// later, when the row is carried out. Anything they need from this function must therefore be
// captured by value.
LU_PROGRAM_COMMAND_ROWS(CompileCameraRows)
{
    std::vector<LuCommandRow> rows;
    // Two keys times two places of focus make four rows, from F5_InTree to F8_InOutput, all with
    // the same expected message.
    for (const char *key : {"F5", "F8"}) {
        rows.push_back(LuCommandRow(std::string(key) + "_InTree_SaysNoShaderIsSelected")
                           .FocusTree(kPassRow)
                           .Keys(key)
                           .Expect(ExpectNoShaderMessage));
        rows.push_back(LuCommandRow(std::string(key) + "_InOutput_SaysNoShaderIsSelected")
                           .FocusOutput()
                           .Keys(key)
                           .Expect(ExpectNoShaderMessage));
    }
    rows.push_back(LuCommandRow("ToolCompileActiveShader_SaysNoShaderIsSelected")
                       .ToolButton("Compile Active Shader")
                       .Expect(ExpectNoShaderMessage));
    // The old broadcasts are dropped before the key is pressed, so the begin and end messages
    // found afterwards belong to F6.
    rows.push_back(LuCommandRow("F6_InTree_CompilesTheActiveEffect")
                       .FocusTree(kPassRow)
                       .Prepare(ForgetMessages)
                       .Keys("F6")
                       .Expect(ExpectCompileSequence));
    rows.push_back(LuCommandRow("ToolCompileActiveEffect_CompilesTheActiveEffect")
                       .Prepare(ForgetMessages)
                       .ToolButton("Compile Active Effect")
                       .Expect(ExpectCompileSequence));
    // The new workspace has no effect that could be active. The title is awaited before F6 is
    // pressed, since a key sent too early could still reach the workspace with the effect.
    rows.push_back(LuCommandRow("F6_WithoutAnActiveEffect_SaysSo")
                       .Prepare([](LuProgramDriver &program) {
                           return program.Key("Ctrl+N") && program.WaitFor([&] {
                               return program.Title() == "Korvan Lumora 1.6";
                           });
                       })
                       .Keys("F6")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_TRUE(LuContains(program.OutputText(),
                                                  "Can't compile shaders in the active effect: no "
                                                  "active effect selected."))
                               << program.OutputText();
                       }));
    rows.push_back(LuCommandRow("F7_InOutput_CompilesAllShaders")
                       .FocusOutput()
                       .Prepare(ForgetMessages)
                       .Keys("F7")
                       .Expect(ExpectCompileSequence));
    rows.push_back(LuCommandRow("ToolCompileAllShaders_CompilesAllShaders")
                       .Prepare(ForgetMessages)
                       .ToolButton("Compile All Shaders")
                       .Expect(ExpectCompileSequence));
    rows.push_back(LuCommandRow("F4_WithoutCompileMessages_ChangesNothing")
                       .FocusTree(kPassRow)
                       .Keys("F4")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &before) {
                           // Output, focus and tree are each compared with the state recorded
                           // before the key, because a jump to a message could show itself in the
                           // focus alone.
                           EXPECT_EQ(before.output, program.OutputText());
                           EXPECT_EQ(before.focusPath, program.FocusPath());
                           LuExpectTreeUnchanged(program, before);
                       }));

    // The camera modes: one button checked at a time; Home keeps the mode.
    for (const char *tip : kCameraModes)
        rows.push_back(LuCommandRow(std::string("Tool") + tip + "_ChecksThatMode")
                           .Prepare([](LuProgramDriver &program) {
                               // From another mode, so that the click is a change.
                               return program.ClickToolButton("Zoom Camera") &&
                                      program.ClickToolButton("Mouse Input Mode");
                           })
                           .ToolButton(tip)
                           .Expect([tip](LuProgramDriver &program, const LuCommandRowBefore &) {
                               // The tip is captured by value because the loop has moved on when
                               // this runs. The pointer stays good, as it points to a string
                               // literal.
                               EXPECT_TRUE(
                                   program.WaitFor([&] { return ButtonChecked(program, tip); }));
                               // Each checked button adds 1 and each other one 0. Together with
                               // the check above, a sum of 1 means that the clicked mode is
                               // checked and the four others are not; a sum of 2 would mean that
                               // the previous mode stayed on.
                               int checked = 0;
                               for (const char *mode : kCameraModes)
                                   checked += ButtonChecked(program, mode);
                               EXPECT_EQ(1, checked);
                               program.Screenshot(std::string("Lumora_toolbar_") + tip, "ToolBar");
                           }));
    rows.push_back(LuCommandRow("ToolCameraHome_KeepsTheMode")
                       .ToolButton("Camera Home")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &before) {
                           // The row clicks no mode beforehand, so this is the mode that must
                           // already be on when the row starts. Camera Home is an action and must
                           // not become a checked button itself.
                           EXPECT_TRUE(ButtonChecked(program, "Overloaded Camera Mode"));
                           EXPECT_FALSE(ButtonChecked(program, "Camera Home"));
                           LuExpectTreeUnchanged(program, before);
                       }));
    return rows;
}
