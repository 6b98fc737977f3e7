// Rows of the Edit menu and its keys (LuProgramCommandTable.h): undo and redo, cut, copy, paste
// and delete by menu and key, with the focus in the workspace tree, the Output pane and an
// editor window; Commit Changes and Preferences.
#include "LuShellRows.h"

namespace {

using namespace LuTextured;

// The path by which the editor's text widget is clicked and read. Its last part is also the name
// that ExpectEditorText compares with the focused widget, so the two have to change together.
const char kEditorText[] = "@mdi > LuProgramTestEditorText";
// The clipboard format that marks a copied node, as opposed to plain text. ExpectNodeOnClipboard
// looks for exactly this string.
const char kNodeClipboard[] = "application/x-lumora-LuClipboardNode";

// The camera is gone, and one undo brings it back.
void ExpectCameraGoneUndoably(LuProgramDriver &program, const LuCommandRowBefore &before)
{
    // The node may vanish some time after the key or menu command, so the check polls instead of
    // looking once.
    EXPECT_TRUE(program.WaitFor([&] { return !program.NodeExists(kCameraNode); }))
        << program.WorkspaceTree();
    EXPECT_TRUE(program.CanUndo());
    // The step must carry the name of a selection edit, which shows that the delete or cut itself
    // is the step on top of the undo stack.
    EXPECT_TRUE(program.WaitFor([&] { return program.UndoName() == kLuSelectionUndo; }))
        << program.UndoName();
    // If the key cannot be sent, the comparison below would say nothing about undo, so the helper
    // stops here.
    ASSERT_TRUE(program.Key("Ctrl+Z"));
    // Comparing the whole tree text also catches a camera that comes back in another place. After
    // this the workspace is as it was before the row, and a check that follows may again expect an
    // unchanged tree.
    EXPECT_TRUE(program.WaitFor([&] { return program.WorkspaceTree() == before.tree; }))
        << program.WorkspaceTree();
}

// Checks the format only, not the content of the node. The tree must equal the one from before the
// command, so after a cut this can only follow a check that has undone it.
void ExpectNodeOnClipboard(LuProgramDriver &program, const LuCommandRowBefore &before)
{
    std::vector<std::string> formats = program.ClipboardFormats();
    EXPECT_NE(std::find(formats.begin(), formats.end(), kNodeClipboard), formats.end());
    LuExpectTreeUnchanged(program, before);
}

// Copying the camera, then pasting it onto its effect, adds a second camera.
bool CopyCameraAndSelectEffect(LuProgramDriver &program)
{
    // Needs the camera selected in the tree. The copy comes first, because the click moves the
    // selection to the effect, which is then the target of the paste.
    return program.Key("Ctrl+C") && program.ClickItem(kLuTreeView, kEffectRow);
}

// Counts the type marks in the tree text instead of looking for a node by name, since the pasted
// camera's name is not fixed here. With two cameras before the paste, for example, three are
// expected.
void ExpectSecondCamera(LuProgramDriver &program, const LuCommandRowBefore &before)
{
    EXPECT_TRUE(program.WaitFor([&] {
        return LuCount(program.WorkspaceTree(), "(LuCamera)") ==
               LuCount(before.tree, "(LuCamera)") + 1;
    })) << program.WorkspaceTree();
    // The paste has to be a step that can be undone, like the cut and the delete.
    EXPECT_TRUE(program.CanUndo());
}

// The Output pane is cleared (its own Clear command, which Delete is).
void ExpectOutputCleared(LuProgramDriver &program, const LuCommandRowBefore &before)
{
    // An output that was empty from the start would pass the next check without any clearing, so
    // the row requires some text beforehand.
    EXPECT_FALSE(before.output.empty());
    // Spaces and line ends are let through: an output of just "\r\n" counts as cleared, while a
    // single letter fails.
    EXPECT_EQ(std::string::npos, program.OutputText().find_first_not_of(" \r\n"))
        << program.OutputText();
    LuExpectTreeUnchanged(program, before);
}

// The Output pane's copy takes the caret line when nothing is selected; its text stays, and
// nothing can be cut from it or pasted into it.
void ExpectOutputLineCopied(LuProgramDriver &program, const LuCommandRowBefore &before)
{
    // Which line the caret is on depends on how far the pane has scrolled: any whole line of
    // the output will do.
    std::string copied = program.ClipboardText();
    // Copying a line may bring its line end along. It is taken off first, so "text\r\n" becomes
    // "text" and the search for an inner line break below does not trip over it.
    while (!copied.empty() && (copied.back() == '\n' || copied.back() == '\r'))
        copied.pop_back();
    // Both texts are put between line breaks so that only a whole line matches, the first and the
    // last included. In an output of "one" and "two", the copied "two" is found as "\ntwo\n",
    // while "tw" is not.
    EXPECT_TRUE(!copied.empty() && copied.find('\n') == std::string::npos &&
                LuContains("\n" + before.output + "\n", "\n" + copied + "\n"))
        << "clipboard: " << program.ClipboardText() << "\noutput: " << program.OutputText() << "\n"
        << program.StandardError();
    // This makes the helper fit for Ctrl+X as well: in the read-only pane a cut has to copy the
    // line and leave the text as it is.
    EXPECT_EQ(before.output, program.OutputText());
    LuExpectTreeUnchanged(program, before);
}

// The caret on the first line, which holds text.
bool CaretToOutputStart(LuProgramDriver &program)
{
    return program.Key("Ctrl+Home");
}

// Puts real text on the clipboard before Ctrl+V is tried. With an empty clipboard the output would
// stay the same even if the pane accepted a paste. The chain stops at the first step that fails,
// and the row then gets false.
bool PutTextOnClipboard(LuProgramDriver &program)
{
    // Copied from the editor window, then the Output pane gets the focus back.
    return program.Click(kEditorText) && program.Key("Ctrl+A") && program.Key("Ctrl+C") &&
           program.Click("@output", QPoint(40, 8));
}

// Compares with the output recorded before the command, down to the last character.
void ExpectOutputUnchanged(LuProgramDriver &program, const LuCommandRowBefore &before)
{
    EXPECT_EQ(before.output, program.OutputText());
    LuExpectTreeUnchanged(program, before);
}

// Selects in whatever widget has the focus, so the row must have put the focus into the editor
// with FocusMdiChild first.
bool SelectEditorText(LuProgramDriver &program)
{
    return program.Key("Ctrl+A");
}

// Fixes the caret, because the expected text of the Delete row depends on which character comes
// next.
bool CaretToEditorStart(LuProgramDriver &program)
{
    return program.Key("Ctrl+Home");
}

// Returns a check for one expected text. The closure keeps its own copy of the string, because it
// runs long after this function and its argument are gone.
std::function<void(LuProgramDriver &, const LuCommandRowBefore &)>
ExpectEditorText(const std::string &text)
{
    return [text](LuProgramDriver &program, const LuCommandRowBefore &before) {
        EXPECT_EQ(text, program.WidgetText(kEditorText));
        // The focus must still be in the editor: a command that went to the tree or moved the
        // focus there would be caught here, and by the tree comparison that follows.
        EXPECT_EQ("LuProgramTestEditorText", program.FocusName()) << program.FocusPath();
        LuExpectTreeUnchanged(program, before);
    };
}

// Prepares a redo: the camera is deleted and the deletion is undone, so at the end the node is
// there and one step waits to be redone. Each wait lets one step finish before the next begins;
// otherwise Ctrl+Z could arrive before there is anything to undo.
bool DeleteCamera(LuProgramDriver &program)
{
    return program.Key("Del") &&
           program.WaitFor([&] { return !program.NodeExists(kCameraNode); }) &&
           program.Key("Ctrl+Z") &&
           program.WaitFor([&] { return program.NodeExists(kCameraNode); });
}

// The check after a redo prepared by DeleteCamera. The single redo step has been used up, so
// nothing may be left to redo, while the deletion can be undone once more.
void ExpectCameraDeletedAgain(LuProgramDriver &program, const LuCommandRowBefore &)
{
    EXPECT_TRUE(program.WaitFor([&] { return !program.NodeExists(kCameraNode); }));
    EXPECT_FALSE(program.CanRedo());
    EXPECT_TRUE(program.CanUndo());
}

// Shared by the disabled menu entry and by the key, which has no disabled state to look at: for
// the key the unchanged tree is the evidence.
void ExpectNothingToUndo(LuProgramDriver &program, const LuCommandRowBefore &before)
{
    EXPECT_FALSE(program.CanUndo());
    LuExpectTreeUnchanged(program, before);
}

} // namespace

// Collects the rows of the Edit commands. Many commands are tried by key and by menu with the same
// check, so that both ways must have the same effect in the same place of focus.
LU_PROGRAM_COMMAND_ROWS(EditCommandRows)
{
    // Makes the three delete rows, one for each place of focus, for one way of giving the command.
    // Called once with a key and once with a menu path, it yields six rows whose names differ by
    // the prefix.
    auto deleteRows = [](const std::string &how, const std::vector<std::string> &menu,
                         const std::string &keys) {
        std::vector<LuCommandRow> rows;
        // An empty menu path means that the key is used. The caller thus fills in exactly one of
        // the two and leaves the other empty.
        auto act = [&](LuCommandRow row) { return menu.empty() ? row.Keys(keys) : row.Menu(menu); };
        rows.push_back(act(LuCommandRow(how + "_InTree_DeletesTheNodeUndoably"))
                           .FocusTree(kCameraRow)
                           .Expect(ExpectCameraGoneUndoably));
        rows.push_back(act(LuCommandRow(how + "_InOutput_ClearsTheOutput"))
                           .FocusOutput()
                           .Expect(ExpectOutputCleared));
        // The editor holds "camera notes". With the caret at the start, Delete removes the "c" and
        // leaves "amera notes"; the tree must stay whole, although the same command deletes nodes
        // there.
        rows.push_back(act(LuCommandRow(how + "_InEditor_DeletesTheNextCharacter"))
                           .FocusMdiChild(kCameraRow)
                           .Prepare(CaretToEditorStart)
                           .Expect(ExpectEditorText("amera notes")));
        return rows;
    };
    std::vector<LuCommandRow> rows;
    // An empty list as the menu path selects the key.
    for (auto &row : deleteRows("Del", {}, "Del"))
        rows.push_back(row);
    for (auto &row : deleteRows("EditDelete", {"Edit", "Delete"}, ""))
        rows.push_back(row);

    // Copy, cut and paste in the tree: by key, by the second key and by menu.
    for (const auto &copy : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"Ctrl+C", {}}, {"Ctrl+Ins", {}}, {"", {"Edit", "Copy"}}})
        rows.push_back((copy.first.empty()
                            ? LuCommandRow("EditCopy_InTree_CopiesTheNode").Menu(copy.second)
                            : LuCommandRow(copy.first + "_InTree_CopiesTheNode").Keys(copy.first))
                           .FocusTree(kCameraRow)
                           .Expect(ExpectNodeOnClipboard));
    // The order of the two checks matters. The first undoes the cut, which restores the tree that
    // the second compares with; the clipboard must still hold the node after that undo.
    rows.push_back(LuCommandRow("CtrlX_InTree_CutsTheNodeUndoably")
                       .FocusTree(kCameraRow)
                       .Keys("Ctrl+X")
                       .Expect(ExpectCameraGoneUndoably)
                       .Expect(ExpectNodeOnClipboard));
    rows.push_back(LuCommandRow("EditCut_InTree_CutsTheNodeUndoably")
                       .FocusTree(kCameraRow)
                       .Menu({"Edit", "Cut"})
                       .Expect(ExpectCameraGoneUndoably));
    // An empty first member stands for the menu way, as in the copy rows above. In each row the
    // camera is copied by Ctrl+C first, so only the way of pasting differs.
    for (const auto &paste : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"Ctrl+V", {}}, {"Shift+Ins", {}}, {"", {"Edit", "Paste"}}})
        rows.push_back((paste.first.empty()
                            ? LuCommandRow("EditPaste_InTree_PastesTheNode").Menu(paste.second)
                            : LuCommandRow(paste.first + "_InTree_PastesTheNode").Keys(paste.first))
                           .FocusTree(kCameraRow)
                           .Prepare(CopyCameraAndSelectEffect)
                           .Expect(ExpectSecondCamera));

    // The same commands in the Output pane (read-only) and in an editor window.
    rows.push_back(LuCommandRow("CtrlC_InOutput_CopiesTheCaretLine")
                       .FocusOutput()
                       .Prepare(CaretToOutputStart)
                       .Keys("Ctrl+C")
                       .Expect(ExpectOutputLineCopied));
    // The caret is set to the start before the menu opens, so the copy without a selection has a
    // line to take.
    rows.push_back(LuCommandRow("EditCopy_InOutput_CopiesTheCaretLine")
                       .FocusOutput()
                       .Prepare(CaretToOutputStart)
                       .Menu({"Edit", "Copy"})
                       .Expect(ExpectOutputLineCopied));
    // Uses the check of the copy rows unchanged, since that one already demands that the output
    // keeps its text.
    rows.push_back(LuCommandRow("CtrlX_InOutput_CopiesAndKeepsTheText")
                       .FocusOutput()
                       .Prepare(CaretToOutputStart)
                       .Keys("Ctrl+X")
                       .Expect(ExpectOutputLineCopied));
    // The row starts in the editor window because PutTextOnClipboard copies from there. Its last
    // click moves the focus to the Output pane, where Ctrl+V then arrives.
    rows.push_back(LuCommandRow("CtrlV_InOutput_ChangesNothing")
                       .FocusMdiChild(kCameraRow)
                       .Prepare(PutTextOnClipboard)
                       .Keys("Ctrl+V")
                       .Expect(ExpectOutputUnchanged));
    // All of the text is selected first, so the clipboard must hold exactly the editor's content,
    // with no line end added.
    rows.push_back(LuCommandRow("CtrlC_InEditor_CopiesTheSelection")
                       .FocusMdiChild(kCameraRow)
                       .Prepare(SelectEditorText)
                       .Keys("Ctrl+C")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_EQ("camera notes", program.ClipboardText());
                       }));
    // Two checks for the two halves of a cut: the editor is empty, and the removed text is on the
    // clipboard.
    rows.push_back(LuCommandRow("EditCut_InEditor_CutsTheSelection")
                       .FocusMdiChild(kCameraRow)
                       .Prepare(SelectEditorText)
                       .Menu({"Edit", "Cut"})
                       .Expect(ExpectEditorText(""))
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_EQ("camera notes", program.ClipboardText());
                       }));
    // The two preparations run in the order written: select all, then copy and go to the end.
    // Ctrl+End drops the selection, so the paste appends and the text appears twice. Were it still
    // selected, the paste would replace it with itself and "camera notes" would look untouched.
    rows.push_back(LuCommandRow("CtrlV_InEditor_PastesText")
                       .FocusMdiChild(kCameraRow)
                       .Prepare(SelectEditorText)
                       .Prepare([](LuProgramDriver &program) {
                           return program.Key("Ctrl+C") && program.Key("Ctrl+End");
                       })
                       .Keys("Ctrl+V")
                       .Expect(ExpectEditorText("camera notescamera notes")));

    // Undo and redo.
    rows.push_back(LuCommandRow("EditUndo_WithNothingToUndo_IsDisabled")
                       .Menu({"Edit", "Undo"})
                       .MenuDisabled()
                       .Expect(ExpectNothingToUndo));
    // The key cannot be greyed out like the menu entry, so it is really pressed here and must do
    // nothing.
    rows.push_back(LuCommandRow("CtrlZ_WithNothingToUndo_ChangesNothing")
                       .FocusTree(kCameraRow)
                       .Keys("Ctrl+Z")
                       .Expect(ExpectNothingToUndo));
    rows.push_back(LuCommandRow("EditRedo_WithNothingToRedo_IsDisabled")
                       .Menu({"Edit", "Redo"})
                       .MenuDisabled());
    // The deletion is awaited before the menu opens, because Undo is enabled only once there is a
    // step to undo.
    rows.push_back(LuCommandRow("EditUndo_UndoesTheDelete")
                       .FocusTree(kCameraRow)
                       .Prepare([](LuProgramDriver &program) {
                           return program.Key("Del") &&
                                  program.WaitFor([&] { return !program.NodeExists(kCameraNode); });
                       })
                       .Menu({"Edit", "Undo"})
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_TRUE(
                               program.WaitFor([&] { return program.NodeExists(kCameraNode); }));
                           // The undone deletion must now be on offer for redo, which the two redo
                           // rows below rely on.
                           EXPECT_TRUE(program.CanRedo());
                       }));
    // DeleteCamera leaves the camera in place with its deletion undone, so the key has exactly one
    // step to redo.
    rows.push_back(LuCommandRow("CtrlY_RedoesTheDelete")
                       .FocusTree(kCameraRow)
                       .Prepare(DeleteCamera)
                       .Keys("Ctrl+Y")
                       .Expect(ExpectCameraDeletedAgain));
    rows.push_back(LuCommandRow("EditRedo_RedoesTheDelete")
                       .FocusTree(kCameraRow)
                       .Prepare(DeleteCamera)
                       .Menu({"Edit", "Redo"})
                       .Expect(ExpectCameraDeletedAgain));
    // Edit / Undo belongs to the workspace even while an editor window has the focus. The deleted
    // light is the step to undo, and its return shows that the command did not stop at the
    // editor's own text.
    rows.push_back(LuCommandRow("EditUndo_InEditor_UndoesTheWorkspace")
                       .FocusMdiChild(kCameraRow)
                       .Prepare([](LuProgramDriver &program) {
                           // A workspace edit, then back into the editor window.
                           return program.ClickItem(kLuTreeView, kLightRow) && program.Key("Del") &&
                                  program.Click(kEditorText);
                       })
                       .Menu({"Edit", "Undo"})
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_TRUE(
                               program.WaitFor([&] { return program.NodeExists(kLightNode); }));
                       }));

    // Commit Changes tells the editors to write their edits into the nodes.
    rows.push_back(LuCommandRow("EditCommitChanges_TellsTheEditors")
                       .Prepare([](LuProgramDriver &program) {
                           // Drops the broadcasts received so far, so that a commit message found
                           // later comes from the menu command.
                           program.BroadcastMessages();
                           return true;
                       })
                       .Menu({"Edit", "Commit Changes"})
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &before) {
                           // Only the presence of the commit message counts; other broadcasts may
                           // surround it. With no pending edits in the editors the tree has to
                           // stay the same.
                           std::vector<int> sent = program.BroadcastMessages();
                           EXPECT_NE(std::find(sent.begin(), sent.end(), LU_MSG_COMMIT_CHANGES),
                                     sent.end());
                           LuExpectTreeUnchanged(program, before);
                       }));
    return rows;
}
