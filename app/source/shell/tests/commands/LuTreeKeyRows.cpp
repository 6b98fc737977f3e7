// Rows of the workspace tree's own keys (LuProgramCommandTable.h), pressed with the focus in the
// tree inside the running program, where the main frame's shortcuts see every key first.
#include "LuShellRows.h"

namespace {

using namespace LuTextured;

// The pass row's path with the shader's name added, so the view shows this row only after kPassRow
// has been expanded.
const char kVertexRow[] = "Textured/Textured/Textured_HLSL/Pass 0/Vertex Shader";

// A row the view doesn't have counts as collapsed: LuTreeRow then returns an empty object, and its
// missing "expanded" value reads as false.
bool Expanded(LuProgramDriver &program, const std::string &path)
{
    return LuTreeRow(program, path)[QStringLiteral("expanded")].toBool();
}

// Expands the given rows in the order of the list, so a parent has to stand before its children.
bool ExpandTo(LuProgramDriver &program, const std::vector<std::string> &rows)
{
    // Ctrl+E works on the selected row, which is why the click comes first. The wait ends each
    // round only when the view reports the row expanded, so the next row can be clicked. The first
    // step that fails ends the whole walk with false.
    for (const std::string &row : rows)
        if (!program.ClickItem(kLuTreeView, row) || !program.Key("Ctrl+E") ||
            !program.WaitFor([&] { return Expanded(program, row); }))
            return false;
    return true;
}

// Leaves the vertex shader as the selected row, ready for a key that moves it. Only the pass is
// expanded here; the effect above it has to be expanded already.
bool SelectVertexShader(LuProgramDriver &program)
{
    return ExpandTo(program, {kPassRow}) && program.ClickItem(kLuTreeView, kVertexRow);
}

// The order of the pass's two shaders (siblings of one type) in the workspace.
bool VertexFirst(LuProgramDriver &program)
{
    // Compares the places of the two names in the text of the tree: with "Vertex Shader" at 400
    // and "Pixel Shader" at 700 the result is true, and after a move it is false. A name that
    // isn't found gives npos, the largest value, and so counts as standing last.
    std::string tree = program.WorkspaceTree();
    return tree.find("Vertex Shader") < tree.find("Pixel Shader");
}

// Both checks are needed. With the tree itself focused, the path matches but the class is the
// tree's own; a line edit elsewhere in the program matches by class but not by path.
bool LabelEditorOpen(LuProgramDriver &program)
{
    return LuContains(program.FocusPath(), "CLuWorkspaceEditorTreeCtrl") &&
           LuContains(program.FocusClass(), "LineEdit");
}

} // namespace

// Each row is built as a chain: the steps that set the scene, the key under test, then the checks.
// The checks get the state recorded before the key, so a row can compare the selection or the tree
// with what it was.
LU_PROGRAM_COMMAND_ROWS(TreeKeyRows)
{
    std::vector<LuCommandRow> rows;
    rows.push_back(
        LuCommandRow("Return_InTree_TogglesTheRowsExpansion")
            .FocusTree(kEffectRow)
            .Keys("Return")
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                // The effect starts out expanded, so the first Return has to collapse it; the
                // second one, sent below, has to expand it again.
                EXPECT_TRUE(program.WaitFor([&] { return !Expanded(program, kEffectRow); }))
                    << "the view still shows the effect expanded";
                EXPECT_FALSE(program.NodeExists("") == false);
                ASSERT_TRUE(program.Key("Return"));
                EXPECT_TRUE(program.WaitFor([&] { return Expanded(program, kEffectRow); }));
            }));
    // The row doesn't name the sibling it expects. It asks for one selected row that isn't the
    // camera and whose path still contains the effect's, such as the one of lightDirection.
    rows.push_back(LuCommandRow("Down_InTree_SelectsTheNextSibling")
                       .FocusTree(kCameraRow)
                       .Keys("Down")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &before) {
                           std::vector<std::string> selected = program.SelectedItems(kLuTreeView);
                           // Has to stop the row when it fails, because the next lines read
                           // selected[0].
                           ASSERT_EQ(1u, selected.size());
                           EXPECT_NE(kCameraRow, selected[0]);
                           EXPECT_TRUE(LuContains(selected[0], kEffectRow));
                           // Going back up has to land on the camera again, which shows that Down
                           // went one sibling on and no further.
                           ASSERT_TRUE(program.Key("Up"));
                           EXPECT_EQ(before.selected, program.SelectedItems(kLuTreeView));
                       }));
    // With no sibling above the row, Up must neither clear the selection nor move it to the
    // parent.
    rows.push_back(LuCommandRow("Up_OnTheFirstChild_KeepsTheSelection")
                       .FocusTree(kEffectRow)
                       .Keys("Up")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &before) {
                           EXPECT_EQ(before.selected, program.SelectedItems(kLuTreeView));
                       }));
    // The vertex shader starts as the first of the two, so moving it down turns VertexFirst from
    // true to false, and undoing the move turns it back.
    rows.push_back(LuCommandRow("CtrlDown_InTree_MovesTheNodeUndoably")
                       .Prepare(SelectVertexShader)
                       .Keys("Ctrl+Down")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_TRUE(program.WaitFor([&] { return !VertexFirst(program); }))
                               << program.WorkspaceTree();
                           // Checked before Ctrl+Z, while the move is still the entry to be
                           // undone.
                           EXPECT_TRUE(program.WaitFor([&] {
                               return program.UndoName() == "Node Move Down Undo";
                           })) << program.UndoName();
                           ASSERT_TRUE(program.Key("Ctrl+Z"));
                           EXPECT_TRUE(program.WaitFor([&] { return VertexFirst(program); }));
                       }));
    // The second preparation step moves the selection from the vertex shader to the pixel shader.
    // Ctrl+Up then lifts the pixel shader over the vertex shader, so the final order is the same
    // as in the Ctrl+Down row, reached from the other side; only the undo name tells the two moves
    // apart.
    rows.push_back(LuCommandRow("CtrlUp_InTree_MovesTheNodeUndoably")
                       .Prepare(SelectVertexShader)
                       .Prepare([](LuProgramDriver &program) { return program.Key("Down"); })
                       .Keys("Ctrl+Up")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_TRUE(program.WaitFor([&] { return !VertexFirst(program); }))
                               << program.WorkspaceTree();
                           EXPECT_TRUE(program.WaitFor([&] {
                               return program.UndoName() == "Node Move Up Undo";
                           })) << program.UndoName();
                       }));
    rows.push_back(LuCommandRow("CtrlE_InTree_ExpandsTheSelectedRow")
                       .FocusTree(kGLEffectRow)
                       .Keys("Ctrl+E")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_TRUE(
                               program.WaitFor([&] { return Expanded(program, kGLEffectRow); }));
                       }));
    rows.push_back(LuCommandRow("CtrlM_InTree_OpensTheContextMenu")
                       .FocusTree(kCameraRow)
                       .Keys("Ctrl+M")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &before) {
                           // The key stands for the right button on the row: its release
                           // opens the menu, with no mouse button involved.
                           EXPECT_TRUE(program.WaitFor([&] {
                               return !program.Menus()[QStringLiteral("open")].toArray().isEmpty();
                           })) << "no context menu";
                           // Taken while the menu is open; the Esc that follows closes it.
                           program.ScreenshotScreen("Lumora_tree_context_menu");
                           ASSERT_TRUE(program.Key("Esc"));
                           EXPECT_EQ(before.selected, program.SelectedItems(kLuTreeView));
                       }));
    rows.push_back(LuCommandRow("U_InTree_UpdatesTheWorkspace")
                       .FocusTree(kCameraRow)
                       .Prepare([](LuProgramDriver &program) {
                           // The result of this call is dropped on purpose: the row judges the
                           // messages it reads after the key.
                           program.BroadcastMessages();
                           return true;
                       })
                       .Keys("U")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &before) {
                           std::vector<int> sent = program.BroadcastMessages();
                           // Other messages may be sent as well; the row only asks that this one
                           // is among them.
                           EXPECT_NE(std::find(sent.begin(), sent.end(), LU_MSG_NODE_UPDATED),
                                     sent.end());
                           // U sends the update message but must not edit the workspace.
                           LuExpectTreeUnchanged(program, before);
                       }));
    rows.push_back(LuCommandRow("F2_InTree_RenamesTheNode")
                       .FocusTree(kCameraRow)
                       .Keys("F2")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           // Typing before the editor is open would send the letters to the tree
                           // as keys of its own, so the row stops here if no editor appears.
                           ASSERT_TRUE(program.WaitFor([&] { return LabelEditorOpen(program); }))
                               << program.FocusPath();
                           // Selects the whole old name, so that "Eye" replaces it instead of
                           // being added to it.
                           ASSERT_TRUE(program.Key("Ctrl+A"));
                           ASSERT_TRUE(program.Type("Eye"));
                           ASSERT_TRUE(program.Key("Return"));
                           EXPECT_TRUE(program.WaitFor([&] {
                               return program.NodeExists("Textured/Textured_HLSL/Eye");
                           })) << program.WorkspaceTree();
                           // The old name has to be gone too, otherwise a copy of the node would
                           // pass as a rename.
                           EXPECT_FALSE(program.NodeExists(kCameraNode));
                       }));
    rows.push_back(LuCommandRow("F2_WithTwoRowsSelected_StartsNoLabelEdit")
                       .FocusTree(kCameraRow)
                       .Prepare([](LuProgramDriver &program) {
                           // The Ctrl+click adds the light to the camera already selected. The
                           // count is part of the preparation, so F2 is pressed only with two rows
                           // selected.
                           return program.ClickItem(kLuTreeView, kLightRow, 1, "Ctrl") &&
                                  program.SelectedItems(kLuTreeView).size() == 2;
                       })
                       .Keys("F2")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &before) {
                           EXPECT_FALSE(LabelEditorOpen(program)) << program.FocusPath();
                           // The focus has to be on the tree itself, not on an editor inside it.
                           EXPECT_EQ("CLuWorkspaceEditorTreeCtrl", program.FocusClass());
                           LuExpectTreeUnchanged(program, before);
                       }));
    rows.push_back(LuCommandRow("F3_InTree_MakesTheEffectActive")
                       .FocusTree(kGLEffectRow)
                       .Keys("F3")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           // Looks for the effect's name inside the attribute, so any text around
                           // the name doesn't matter.
                           EXPECT_TRUE(program.WaitFor([&] {
                               return LuContains(program.NodeAttribute("", "ACTIVE_EFFECT"),
                                                 "Textured_GLSL");
                           })) << program.NodeAttribute("", "ACTIVE_EFFECT");
                       }));
    return rows;
}
