// The artist editor's rows of the program's table of commands (LuProgramCommandTable.h): its
// menu item and the keys pressed in its panels, in the running program on the Environment
// example whose pixel shader's constants bind the artist-editable tint and fresnelPower.
#include "LuEditorProgramTest.h"
#include "LuProgramCommandTable.h"

namespace {

// The rows wait for the pane by its number and then look widgets up under this path, so the 1001
// here must stay the same as the one given to PaneVisible.
const char kPane[] = "@pane:1001";
const char kField[] = "@pane:1001 > artistPanel_fresnelPower > QLineEdit";
// The node whose VALUE the rows read back. It is written with six decimals, so a typed 4.5 is
// expected as "4.500000".
const char kFresnel[] = "Environment/Reflection_HLSL/fresnelPower";

// Works only from a hidden pane, because the menu item is a toggle and would hide a pane already
// shown. If the menu choice fails, the wait is skipped and the row's preparation reports false.
bool ShowPane(LuProgramDriver &program)
{
    return program.ChooseMenu({"View", "Artist Editor"}) &&
           program.WaitFor([&] { return program.PaneVisible(1001); });
}

// The pane shown and the float's field focused with its text selected.
bool FocusField(LuProgramDriver &program)
{
    // With the old number selected, the next typed text replaces it instead of being inserted into
    // it.
    return ShowPane(program) && program.Click(kField) && program.Key("Ctrl+A");
}

LuCommandRow ArtistRow(const std::string &name)
{
    // The constants are written into the workspace file itself, so the folder must be prepared
    // before the program opens it.
    return LuCommandRow(name).Workspace("Environment.luw").PrepareFolder(LuBindArtistConstants);
}

} // namespace

LU_PROGRAM_COMMAND_ROWS(ArtistEditorRows)
{
    std::vector<LuCommandRow> rows;
    // The menu item is the command under test, so no ShowPane comes first: the second choice would
    // hide the pane again.
    rows.push_back(
        ArtistRow("ViewArtistEditor_ShowsAPanelPerArtistVariable")
            .Menu({"View", "Artist Editor"})
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                EXPECT_TRUE(program.WaitFor([&] { return program.PaneVisible(1001); }));
                EXPECT_TRUE(program.WidgetExists(std::string(kPane) + " > artistPanel_tint"));
                EXPECT_TRUE(
                    program.WidgetExists(std::string(kPane) + " > artistPanel_fresnelPower"));
            }));
    // Return moves the focus from the field to the pane's window and leaves the workspace
    // modified, which is why the save question needs its answer.
    rows.push_back(ArtistRow("Return_InAnArtistField_KeepsTheTypedValue")
                       .Prepare(FocusField)
                       .Prepare([](LuProgramDriver &program) { return program.Type("4.5"); })
                       .Keys("Return")
                       .AnswerSaveWith("No")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_EQ("CLuArtistEditorWnd", program.FocusClass());
                           EXPECT_EQ("4.500000", program.NodeAttribute(kFresnel, "VALUE"));
                           EXPECT_TRUE(program.State()[QStringLiteral("modified")].toBool());
                       }));
    rows.push_back(ArtistRow("Escape_InAnArtistField_LeavesThePaneOpen")
                       .Prepare(FocusField)
                       .Keys("Escape")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_TRUE(program.PaneVisible(1001));
                           EXPECT_EQ("3.000000", program.NodeAttribute(kFresnel, "VALUE"));
                       }));
    rows.push_back(ArtistRow("CtrlS_InAnArtistField_SavesTheWorkspace")
                       .Prepare(FocusField)
                       .Prepare([](LuProgramDriver &program) {
                           // Waiting for the modified flag first gives the later wait for its
                           // absence a meaning: without it, a workspace not yet changed would pass
                           // as saved.
                           return program.Type("2.5") && program.WaitFor([&] {
                               return program.State()[QStringLiteral("modified")].toBool();
                           });
                       })
                       .Keys("Ctrl+S")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_TRUE(program.WaitFor([&] {
                               return !program.State()[QStringLiteral("modified")].toBool();
                           }));
                           EXPECT_EQ("2.500000", program.NodeAttribute(kFresnel, "VALUE"));
                       }));
    rows.push_back(
        ArtistRow("Delete_OnAnArtistPanel_DeletesNothing")
            .Prepare(ShowPane)
            .Prepare([](LuProgramDriver &program) {
                // The point lies to the right of the panel's icon, where a click would collapse
                // the panel.
                return program.Click(std::string(kPane) + " > artistPanel_tint > artistNameButton",
                                     QPoint(40, 8));
            })
            .Keys("Delete")
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &before) {
                EXPECT_EQ(before.tree, program.WorkspaceTree());
                EXPECT_TRUE(program.WidgetExists(std::string(kPane) + " > artistPanel_tint"));
            }));
    return rows;
}
