// The state editor's rows of the program's table of commands (LuProgramCommandTable.h): its keys
// and menu items pressed in the running program on the Textured example.
#include "LuEditorProgramTest.h"
#include "LuProgramCommandTable.h"

namespace {

// Drives the state editor in the running program through its keys and menus and checks the effect
// on the effect's nodes, the focus and the windows. Each row names a test, puts the focus on the
// pass in the tree, runs its preparation steps, presses one key or picks one menu entry, and then
// checks the outcome. The steps return false as soon as one of their actions fails, and they wait
// for a visible result before going on, since the program handles input in its own time. The
// helpers build on each other: selecting a tree row leads to the open editor, and from there to a
// named state.
const char kPassRow[] = "Textured/Textured/Textured_HLSL/Pass 0";
const char kBlockRow[] = "Textured/Textured/Textured_HLSL/Pass 0/Render States";
const char kTextureRow[] = "Textured/Textured/Textured_HLSL/Pass 0/baseMap";
const char kList[] = "@mdi > CLuStateEditorListCtrl";
// These paths name nodes of the document and not rows of the tree view, so they have one leading
// "Textured" less than the row paths above.
const char kZEnable[] = "Textured/Textured_HLSL/Pass 0/Render States/D3DRS_ZENABLE";
const char kAlphaRef[] = "Textured/Textured_HLSL/Pass 0/Render States/D3DRS_ALPHAREF";

// The pass expanded in the tree and the row of one of its children selected.
LuCommandRow::Step SelectChild(const char *row)
{
    // The step runs later and keeps only the pointer, so the text passed in has to outlive it. The
    // callers pass constants of static storage.
    return [row](LuProgramDriver &program) {
        // The child row can be clicked only after Right has expanded the pass, and the && chain
        // keeps that order and stops at the first failure.
        return program.ClickItem(kLuTreeView, kPassRow) && program.Key("Right") &&
               program.ClickItem(kLuTreeView, row);
    };
}

// The render state editor opened from the tree with the first state (D3DRS_ZENABLE) current.
bool OpenRenderStates(LuProgramDriver &program)
{
    // The list must exist before Ctrl+Home is sent, or the key would go to the tree. The last wait
    // makes sure that the following key acts on D3DRS_ZENABLE.
    return SelectChild(kBlockRow)(program) && program.Key("Return") &&
           program.WaitFor([&] { return program.WidgetExists(kList); }) &&
           program.Key("Ctrl+Home") &&
           program.WaitFor([&] { return program.CurrentItem(kList) == "D3DRS_ZENABLE"; });
}

// Down until the named state is the current row.
bool GoToState(LuProgramDriver &program, const std::string &name)
{
    // Only moves down, so it has to start at or above the wanted row, as it does after
    // OpenRenderStates. The limit of 300 ends the search when the name is not in the list, and the
    // comparison after the loop then returns false.
    for (int step = 0; step < 300 && program.CurrentItem(kList) != name; ++step)
        program.Key("Down");
    return program.CurrentItem(kList) == name;
}

const char kRenderTitle[] = "Render State Editor: Textured_HLSL";
const char kTextureTitle[] = "Texture State Editor: Textured_HLSL";

} // namespace

LU_PROGRAM_COMMAND_ROWS(StateEditorRows)
{
    std::vector<LuCommandRow> rows;
    rows.push_back(
        LuCommandRow("Return_OnARenderStateBlock_OpensTheRenderStateEditor")
            .FocusTree(kPassRow)
            .Prepare(SelectChild(kBlockRow))
            .Keys("Return")
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                EXPECT_TRUE(program.WaitForMdiChild(kRenderTitle)) << program.Error();
                // Opening the window is not enough: the list has to take the focus so that the
                // next keys reach it.
                EXPECT_NE(program.FocusPath().find("CLuStateEditorListCtrl"), std::string::npos)
                    << program.FocusPath();
            }));
    rows.push_back(LuCommandRow("Return_OnATextureObject_OpensTheTextureStateEditor")
                       .FocusTree(kPassRow)
                       .Prepare(SelectChild(kTextureRow))
                       .Keys("Return")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_TRUE(program.WaitForMdiChild(kTextureTitle)) << program.Error();
                           EXPECT_EQ(1, program.ViewRows("@mdi > StateEditorThumbnails").size());
                       }));
    rows.push_back(LuCommandRow("Delete_InTheStateList_ClearsTheCurrentState")
                       .FocusTree(kPassRow)
                       .Prepare(OpenRenderStates)
                       .Keys("Delete")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_TRUE(
                               program.WaitFor([&] { return !program.NodeExists(kZEnable); }));
                           // The technique must survive, which shows that Delete acted on the
                           // state in the list and not on a node higher up in the tree.
                           EXPECT_TRUE(program.NodeExists("Textured/Textured_HLSL"));
                       }));
    rows.push_back(LuCommandRow("CtrlZ_InTheStateList_UndoesAClear")
                       .FocusTree(kPassRow)
                       .Prepare(OpenRenderStates)
                       .Prepare([](LuProgramDriver &program) {
                           // Waiting for the undo name ensures that the clear has been recorded
                           // before Ctrl+Z is pressed; otherwise the key could come too early or
                           // undo something else.
                           return program.Key("Delete") &&
                                  program.WaitFor([&] { return !program.NodeExists(kZEnable); }) &&
                                  program.WaitFor(
                                      [&] { return program.UndoName() == "Clear State"; });
                       })
                       .Keys("Ctrl+Z")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_TRUE(program.WaitFor(
                               [&] { return program.NodeAttribute(kZEnable, "VALUE") == "1"; }));
                       }));
    rows.push_back(LuCommandRow("EditUndo_AfterAValueFromTheMenu_RestoresTheValue")
                       .FocusTree(kPassRow)
                       .Prepare(OpenRenderStates)
                       .Prepare([](LuProgramDriver &program) {
                           // The value has to reach "2" first. If Undo ran before the change
                           // arrived, the check for "1" would pass on the old value.
                           return program.Key("Return") &&
                                  program.WaitFor([&] { return LuMenuOpen(program); }) &&
                                  program.ChoosePopupItem({"D3DZB_USEW"}) && program.WaitFor([&] {
                                      return program.NodeAttribute(kZEnable, "VALUE") == "2";
                                  });
                       })
                       .Menu({"Edit", "Undo"})
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_TRUE(program.WaitFor(
                               [&] { return program.NodeAttribute(kZEnable, "VALUE") == "1"; }));
                       }));
    rows.push_back(
        LuCommandRow("F2_InTheStateList_OpensTheFieldOfANumber")
            .FocusTree(kPassRow)
            .Prepare(OpenRenderStates)
            .Prepare([](LuProgramDriver &program) { return GoToState(program, "D3DRS_ALPHAREF"); })
            .Keys("F2")
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                // A fatal check, because without the field the typed digits and Return would go to
                // whichever widget has the focus.
                ASSERT_TRUE(
                    program.WaitFor([&] { return program.FocusClass() == "CLuStateEditCtrl"; }));
                program.Type("64");
                program.Key("Return");
                EXPECT_TRUE(program.WaitFor(
                    [&] { return program.NodeAttribute(kAlphaRef, "VALUE") == "64"; }));
            }));
    rows.push_back(LuCommandRow("Escape_InTheValueField_ChangesNothing")
                       .FocusTree(kPassRow)
                       .Prepare(OpenRenderStates)
                       .Prepare([](LuProgramDriver &program) {
                           // The digits are typed before Escape so that there is an edit to
                           // discard; leaving an untouched field would prove nothing.
                           return GoToState(program, "D3DRS_ALPHAREF") && program.Key("F2") &&
                                  program.WaitFor(
                                      [&] { return program.FocusClass() == "CLuStateEditCtrl"; }) &&
                                  program.Type("64");
                       })
                       .Keys("Escape")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           // The field has to be gone before the node is looked at, since a wrong
                           // commit would happen while it closes.
                           EXPECT_TRUE(program.WaitFor(
                               [&] { return !program.WidgetExists("CLuStateEditCtrl"); }));
                           // The example starts without this state, so a cancelled edit must not
                           // create its node.
                           EXPECT_FALSE(program.NodeExists(kAlphaRef));
                       }));
    rows.push_back(LuCommandRow("Return_InTheStateList_OpensTheValueMenu")
                       .FocusTree(kPassRow)
                       .Prepare(OpenRenderStates)
                       .Keys("Return")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           ASSERT_TRUE(program.WaitFor([&] { return LuMenuOpen(program); }));
                           // Closes the menu without a choice, which must leave D3DRS_ZENABLE at
                           // its starting value of 1.
                           program.Key("Escape");
                           EXPECT_TRUE(program.WaitFor([&] { return !LuMenuOpen(program); }));
                           EXPECT_EQ("1", program.NodeAttribute(kZEnable, "VALUE"));
                       }));
    rows.push_back(
        LuCommandRow("Space_OnABooleanState_OpensItsMenu")
            .FocusTree(kPassRow)
            .Prepare(OpenRenderStates)
            .Prepare([](LuProgramDriver &program) { return GoToState(program, "D3DRS_LIGHTING"); })
            .Keys("space")
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                ASSERT_TRUE(program.WaitFor([&] { return LuMenuOpen(program); }));
                ASSERT_TRUE(program.ChoosePopupItem({"FALSE"}));
                // Choosing FALSE stores the number 0, and the node shows it as the text "0" and
                // not as the name.
                EXPECT_TRUE(program.WaitFor([&] {
                    return program.NodeAttribute(
                               "Textured/Textured_HLSL/Pass 0/Render States/D3DRS_LIGHTING",
                               "VALUE") == "0";
                }));
            }));
    rows.push_back(LuCommandRow("WindowMenuEntry_BringsTheStateEditorBack")
                       .FocusTree(kPassRow)
                       .Prepare(OpenRenderStates)
                       .Prepare([](LuProgramDriver &program) {
                           // Clicking the tree takes the focus away from the list; without this
                           // the check below would hold before the menu entry is used.
                           return program.ClickItem(kLuTreeView, kPassRow);
                       })
                       .Menu({"Window", kRenderTitle})
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           // The focus path is read again on each try, because the window may be
                           // activated some time after the menu closes.
                           EXPECT_TRUE(program.WaitFor([&] {
                               return program.FocusPath().find("CLuStateEditorListCtrl") !=
                                      std::string::npos;
                           })) << program.FocusPath();
                       }));
    rows.push_back(LuCommandRow("WindowClose_ClosesTheStateEditor")
                       .FocusTree(kPassRow)
                       .Prepare(OpenRenderStates)
                       .Menu({"Window", "Close"})
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           // An empty result means that no child window with this title is left;
                           // the wait allows for a close that finishes after the menu command.
                           EXPECT_TRUE(program.WaitFor(
                               [&] { return program.MdiChild(kRenderTitle).isEmpty(); }));
                       }));
    return rows;
}
