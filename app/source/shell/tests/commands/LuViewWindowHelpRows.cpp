// Rows of the View, Window and Help menus and the view buttons of the tool bar
// (LuProgramCommandTable.h): panes hidden and shown with their content, the preview and the
// artist editor, editor windows closed and arranged, the focus cycle, preferences, the plug-in
// wizard and the About box.
#include "LuShellRows.h"

namespace {

using namespace LuTextured;

// Counts line feeds, so a last line without one isn't counted: "a\nb" gives 1.
int OutputLines(const std::string &text)
{
    return LuCount(text, "\n");
}

// The pane is hidden by the first toggle and shown again with its content by the second.
std::function<void(LuProgramDriver &, const LuCommandRowBefore &)>
ExpectPaneToggles(int pane, const std::vector<std::string> &menu, const std::string &tool)
{
    // Captures by value, because the parameters are gone by the time the row runs the returned
    // function. The row's own menu entry or tool button has already made the first toggle when
    // this starts; the function waits for its effect and makes the second toggle itself.
    return [pane, menu, tool](LuProgramDriver &program, const LuCommandRowBefore &before) {
        EXPECT_TRUE(program.WaitFor([&] { return !program.PaneVisible(pane); }))
            << "the pane is still visible";
        // An empty menu path means that the row works with the tool button. The second toggle thus
        // goes the same way as the first, and each row tests one way in both directions.
        ASSERT_TRUE(menu.empty() ? program.ClickToolButton(tool) : program.ChooseMenu(menu))
            << program.Error();
        EXPECT_TRUE(program.WaitFor([&] { return program.PaneVisible(pane); }))
            << "the pane did not come back";
        // 1000 is the pane with the workspace tree. Any other number takes the branch for the
        // Output pane, so a further pane would need a branch of its own here.
        if (pane == 1000) {
            // The tree is there again, with its rows.
            EXPECT_TRUE(program.WaitFor([&] { return !program.ViewRows(kLuTreeView).isEmpty(); }))
                << "the tree stays empty; " << program.Error();
            // The view having rows is one thing, the pane reporting them another; both are asked
            // for.
            EXPECT_GT(program.Pane(pane)[QStringLiteral("rows")].toInt(), 0);
            program.Screenshot("Lumora_workspace_pane_shown_again");
        } else {
            // The Output pane keeps what it had written.
            EXPECT_EQ(before.output, program.OutputText());
            // Without this, two empty texts would pass the comparison above. The text needs at
            // least three line feeds.
            EXPECT_GT(OutputLines(program.OutputText()), 2);
            program.Screenshot("Lumora_output_pane_shown_again");
        }
    };
}

// The test editor titles its window after the camera it edits.
const char kCameraTitle[] = "Camera: Camera";

// Return on a camera opens its editor, where on an effect it toggles the expansion. The wait at
// the end lets the next step rely on the window being there. The rows that use this also ask for
// the test editor.
bool OpenCameraEditor(LuProgramDriver &program)
{
    return program.ClickItem(kLuTreeView, kCameraRow) && program.Key("Return") &&
           program.WaitForMdiChild(kCameraTitle);
}

// The cameras of both effects in their editors (Ctrl+E expands the GLSL effect on the way).
bool OpenTwoEditors(LuProgramDriver &program)
{
    // Both cameras have the same name, so both windows have the same title. Waiting for a window
    // of that title would be satisfied by the first editor alone; comparing the whole list of
    // titles makes sure that the second one is open too.
    const std::vector<std::string> two = {kCameraTitle, kCameraTitle};
    return OpenCameraEditor(program) && program.ClickItem(kLuTreeView, kGLEffectRow) &&
           program.Key("Ctrl+E") &&
           program.ClickItem(kLuTreeView, "Textured/Textured/Textured_GLSL/Camera") &&
           program.Key("Return") &&
           program.WaitFor([&] { return program.MdiTitlesBesidePreviews() == two; });
}

// Closes the preview with its tool button: the MDI area is then empty.
bool ClosePreview(LuProgramDriver &program)
{
    // The first wait makes sure that there is a window to close. Without it, an area that is still
    // empty would satisfy the last check before the preview had even opened.
    return program.WaitFor([&] { return !program.MdiChildren().isEmpty(); }) &&
           program.ClickToolButton("Preview") &&
           program.WaitFor([&] { return program.MdiChildren().isEmpty(); });
}

// Reads the four numbers as x, y, width and height. QRect counts whole pixels, so windows that
// merely touch don't intersect: [0, 0, 400, 300] ends at column 399 and [400, 0, 400, 300] starts
// at column 400.
QRect ChildRect(const QJsonValue &child)
{
    QJsonArray rect = child[QStringLiteral("rect")].toArray();
    return QRect(rect[0].toInt(), rect[1].toInt(), rect[2].toInt(), rect[3].toInt());
}

// Counts over all open menus, submenus included if they are open, and gives 0 when none is. The
// whole text has to match, so a longer entry that contains the title isn't counted.
int MenuCount(LuProgramDriver &program, const std::string &text)
{
    int count = 0;
    for (const QJsonValue &menu : program.Menus()[QStringLiteral("open")].toArray())
        for (const QJsonValue &item : menu[QStringLiteral("items")].toArray())
            if (item[QStringLiteral("text")].toString().toStdString() == text)
                ++count;
    return count;
}

} // namespace

LU_PROGRAM_COMMAND_ROWS(ViewWindowHelpRows)
{
    std::vector<LuCommandRow> rows;
    // The menu path is given twice: once for the row's own toggle, which hides the pane, and once
    // for the toggle that ExpectPaneToggles makes to bring it back.
    rows.push_back(LuCommandRow("ViewWorkspace_HidesAndShowsTheTreeWithItsRows")
                       .Menu({"View", "Workspace"})
                       .Expect(ExpectPaneToggles(1000, {"View", "Workspace"}, "")));
    // The empty menu path makes ExpectPaneToggles use the button named last.
    rows.push_back(LuCommandRow("ToolWorkspace_HidesAndShowsTheTreeWithItsRows")
                       .ToolButton("Workspace")
                       .Expect(ExpectPaneToggles(1000, {}, "Workspace")));
    rows.push_back(LuCommandRow("ViewOutput_HidesAndShowsTheOutputWithItsText")
                       .Menu({"View", "Output"})
                       .Expect(ExpectPaneToggles(1002, {"View", "Output"}, "")));
    rows.push_back(LuCommandRow("ToolOutput_HidesAndShowsTheOutputWithItsText")
                       .ToolButton("Output")
                       .Expect(ExpectPaneToggles(1002, {}, "Output")));
    // Here the focus is inside the pane that gets hidden, which must not keep the command from
    // working.
    rows.push_back(LuCommandRow("ViewWorkspace_InTree_HidesThePane")
                       .FocusTree(kCameraRow)
                       .Menu({"View", "Workspace"})
                       .Expect(ExpectPaneToggles(1000, {"View", "Workspace"}, "")));
    // Without a viewer plug-in for the effect's API, or without the artist editor's plug-in,
    // the status bar says why nothing is shown.
    for (const auto &view : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"ViewPreview", {"View", "Preview"}}, {"ToolPreview", {}}})
        rows.push_back(
            (view.second.empty()
                 ? LuCommandRow(view.first + "_WithoutAViewer_SaysWhy").ToolButton("Preview")
                 : LuCommandRow(view.first + "_WithoutAViewer_SaysWhy").Menu(view.second))
                .PrepareFolder(LuRemoveViewerPlugIns)
                .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                    // The text is read once, without waiting, so it has to be there as soon as the
                    // command is done.
                    std::string status =
                        program.State()[QStringLiteral("status")].toString().toStdString();
                    // The status bar owes an explanation only when no window is open. The
                    // comparison is case-sensitive: the text has to contain "preview" in small
                    // letters.
                    if (program.MdiChildren().isEmpty()) {
                        EXPECT_TRUE(LuContains(status, "preview")) << status;
                    }
                }));
    // Each pair holds the start of the row's name and its menu path; an empty path selects the
    // tool button instead, so one set of checks serves both ways to the command.
    for (const auto &view : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"ViewArtistEditor", {"View", "Artist Editor"}}, {"ToolArtistEditor", {}}})
        rows.push_back(
            (view.second.empty()
                 ? LuCommandRow(view.first + "_ShowsTheArtistEditorOrSaysWhy")
                       .ToolButton("Artist Editor")
                 : LuCommandRow(view.first + "_ShowsTheArtistEditorOrSaysWhy").Menu(view.second))
                .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                    std::string status =
                        program.State()[QStringLiteral("status")].toString().toStdString();
                    // Either outcome is accepted, since it depends on the plug-ins of the program
                    // under test: pane 1001 is shown, or the status bar names the artist editor.
                    EXPECT_TRUE(program.PaneVisible(1001) || LuContains(status, "Artist Editor"))
                        << status;
                }));

    // Window menu. With the preview closed no MDI window is left, and the window commands are
    // off.
    for (const char *item :
         {"Close", "Close All", "Cascade", "Tile Horizontally", "Tile Vertically"})
        rows.push_back(LuCommandRow(std::string("Window") + item + "_WithoutWindows_IsDisabled")
                           .Prepare(ClosePreview)
                           .Menu({"Window", item})
                           .MenuDisabled());
    rows.push_back(LuCommandRow("WindowClose_ClosesTheActiveEditor")
                       .WithTestEditor()
                       .Prepare(OpenCameraEditor)
                       .Menu({"Window", "Close"})
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           // Preview windows are left out of this list, so it becomes empty once
                           // the camera's editor is closed, whether or not a preview is still
                           // open.
                           EXPECT_TRUE(program.WaitFor(
                               [&] { return program.MdiTitlesBesidePreviews().empty(); }));
                           // Only the active window went: the preview is still there.
                           QJsonArray left = program.MdiChildren();
                           // Has to stop the row when it fails, because the next check reads
                           // left[0].
                           ASSERT_EQ(1, left.size());
                           EXPECT_TRUE(LuIsPreviewTitle(
                               left[0][QStringLiteral("title")].toString().toStdString()));
                       }));
    rows.push_back(LuCommandRow("WindowCloseAll_ClosesEveryWindow")
                       .WithTestEditor()
                       .Prepare(OpenTwoEditors)
                       .Menu({"Window", "Close All"})
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           // Asks for all the MDI windows, not only the editors: unlike Close,
                           // this command has to take the preview with it.
                           EXPECT_TRUE(
                               program.WaitFor([&] { return program.MdiChildren().isEmpty(); }));
                       }));
    // The lambda below captures item by value because it runs long after the loop. That copies
    // only the pointer, which stays valid since it points to a string literal.
    for (const char *item : {"Cascade", "Tile Horizontally", "Tile Vertically"})
        rows.push_back(
            LuCommandRow(std::string("Window") + item + "_ArrangesTheWindows")
                .WithTestEditor()
                .Prepare(OpenTwoEditors)
                .Menu({"Window", item})
                .Expect([item](LuProgramDriver &program, const LuCommandRowBefore &) {
                    // The two editors and the preview, when one shows the effect.
                    QJsonArray children = program.MdiChildren();
                    // With fewer than two windows the loop over pairs would have nothing to
                    // compare.
                    ASSERT_GE(children.size(), 2);
                    // Made a std::string first, since == between two char pointers would compare
                    // addresses and not the text.
                    const bool cascade = std::string(item) == "Cascade";
                    for (int i = 0; i < children.size(); ++i) {
                        QRect a = ChildRect(children[i]);
                        // Each big enough to show its window (not only its title).
                        EXPECT_GT(a.height(), 100) << i;
                        // Starts after i, so each pair is compared once and no window with itself:
                        // three windows give the pairs 0-1, 0-2 and 1-2.
                        for (int j = i + 1; j < children.size(); ++j) {
                            QRect b = ChildRect(children[j]);
                            // Cascaded windows overlap, offset; tiles do not.
                            if (cascade)
                                EXPECT_TRUE(a.topLeft() != b.topLeft() && a.intersects(b))
                                    << i << ", " << j;
                            else
                                EXPECT_FALSE(a.intersects(b))
                                    << "tiles " << i << " and " << j << " overlap";
                        }
                    }
                    program.Screenshot(std::string("Lumora_window_") + item);
                }));
    // One editor only, on purpose: the checks want each title once, and the editors of both
    // cameras would share one title and be counted twice.
    rows.push_back(
        LuCommandRow("WindowMenu_ListsEachWindowOnce")
            .WithTestEditor()
            .Prepare(OpenCameraEditor)
            .Menu({"Window"})
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                EXPECT_TRUE(program.WaitFor(
                    [&] { return !program.Menus()[QStringLiteral("open")].toArray().isEmpty(); }));
                program.ScreenshotScreen("Lumora_window_menu");
                // An entry for the workspace pane may be in the menu or not, but it must not be
                // there twice.
                EXPECT_LE(MenuCount(program, "Workspace"), 1);
                EXPECT_EQ(1, MenuCount(program, kCameraTitle));
                // Takes the titles from the open windows themselves, so the preview is checked as
                // well without its title being written here.
                for (const QJsonValue &child : program.MdiChildren())
                    EXPECT_EQ(1,
                              MenuCount(program,
                                        child[QStringLiteral("title")].toString().toStdString()));
                // Closes the menu, so that the row doesn't leave it open.
                program.Key("Esc");
            }));
    // A window titled with '&' (its effect's name) reads so in the Window menu.
    rows.push_back(LuCommandRow("WindowMenu_ShowsAnAmpersandInAWindowsTitle")
                       .PrepareFolder([](const std::filesystem::path &folder) {
                           // The workspace is stored as XML, where '&' is written as "&amp;", so
                           // the program reads the name as R&D. Every occurrence is replaced,
                           // which keeps references to the effect in step with its new name. The
                           // constants with Textured_HLSL in their paths don't fit this workspace.
                           LuReplaceInExample(folder, "Textured.luw", "Textured_HLSL", "R&amp;D");
                       })
                       .Menu({"Window"})
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           // Qt takes a single '&' in a menu text as the mark of the shortcut
                           // letter and doesn't show it, so a title passed on as it is would read
                           // "RD". The count of 1 asks for the full title with its ampersand.
                           EXPECT_TRUE(program.WaitFor([&] {
                               return MenuCount(program, "DirectX 9.0 Preview: R&D effect") == 1;
                           })) << program.WorkspaceTree();
                           program.ScreenshotScreen("Lumora_window_menu_ampersand");
                           program.Key("Esc");
                       }));
    rows.push_back(LuCommandRow("WindowMenuEntry_ActivatesThatEditor")
                       .WithTestEditor()
                       .Prepare(OpenTwoEditors)
                       .Menu({"Window", kCameraTitle})
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           // Both editors are titled alike; one of them is active and has the
                           // focus.
                           EXPECT_EQ("LuProgramTestEditorText", program.FocusName())
                               << program.FocusPath();
                       }));
    rows.push_back(LuCommandRow("AltEnd_CyclesTheFocusThroughTheWindows")
                       .WithTestEditor()
                       .Prepare(OpenCameraEditor)
                       .Prepare([](LuProgramDriver &program) {
                           // Opening the editor can take the focus away from the tree. The click
                           // puts it back, so the cycle starts from a known place.
                           return program.ClickItem(kLuTreeView, kCameraRow);
                       })
                       .Keys("Alt+End")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &before) {
                           // Asks only that the focus has moved, not which window gets it.
                           EXPECT_NE(before.focusPath, program.FocusPath());
                       }));

    // Edit > Preferences, Help.
    rows.push_back(
        LuCommandRow("EditPreferences_OpensTheSheetAndCancelCloses")
            .Menu({"Edit", "Preferences..."})
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                // Stops the row if the sheet doesn't open; the later steps all work on the modal
                // dialog.
                ASSERT_TRUE(program.WaitForDialog("Lumora Preferences")) << program.Error();
                program.Screenshot("Lumora_preferences", "@modal");
                ASSERT_TRUE(program.PressDialogButton("Cancel"));
                // An empty list shows that Cancel has closed the sheet and that no other window
                // was left behind.
                EXPECT_TRUE(program.WaitFor([&] { return program.Windows().isEmpty(); }));
            }));
    // Goes through the sheet twice: the first time it flips the box and confirms with OK, the
    // second time it reads the box again. The row doesn't depend on the box's first state, because
    // it compares with the state it found.
    rows.push_back(
        LuCommandRow("EditPreferences_WorkspaceEditorPageOK_SavesItsBoxes")
            .Menu({"Edit", "Preferences..."})
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                const char box[] = "@modal > QCheckBox{Show file paths}";
                ASSERT_TRUE(program.WaitForDialog("Lumora Preferences")) << program.Error();
                ASSERT_TRUE(program.ClickTab("@modal > QTabBar", "Workspace Editor"))
                    << program.Error();
                // An empty object means that no such box was found. Without the check below, a
                // missing box would read as unchecked.
                QJsonObject shown = program.Widget(box);
                ASSERT_FALSE(shown.isEmpty()) << program.Error();
                bool was = shown[QStringLiteral("checked")].toBool();
                // Clicks near the left edge, where the box itself is drawn. A check box reacts
                // only on its mark and text, so the middle of a wide one could miss.
                ASSERT_TRUE(program.Click(box, QPoint(8, 8)));
                EXPECT_NE(was, program.Widget(box)[QStringLiteral("checked")].toBool());
                program.Screenshot("Lumora_preferences_workspace_editor", "@modal");
                ASSERT_TRUE(program.PressDialogButton("OK"));
                // The sheet has to be gone before it is opened again, otherwise the next wait
                // could find the old one and read its boxes.
                ASSERT_TRUE(program.WaitFor([&] { return program.Windows().isEmpty(); }));
                // Opened again, the sheet shows that page with the box as it was left.
                ASSERT_TRUE(program.ChooseMenu({"Edit", "Preferences..."})) << program.Error();
                ASSERT_TRUE(program.WaitForDialog("Lumora Preferences"));
                EXPECT_EQ("Workspace Editor", program.WidgetText("@modal > QTabBar"));
                // If the box was off at first, the click turned it on, and it has to be on here as
                // well; a value that wasn't saved would be back to off.
                EXPECT_NE(was, program.Widget(box)[QStringLiteral("checked")].toBool())
                    << "the box was not saved";
                // Leaves by Cancel, so this second visit saves nothing.
                program.PressDialogButton("Cancel");
            }));
    rows.push_back(LuCommandRow("HelpPlugInWizard_OpensTheWizardAndCancelCloses")
                       .Menu({"Help", "PlugIn Wizard..."})
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           // The dialog has to be open before the picture is taken and Cancel is
                           // pressed, both of which need a modal dialog.
                           ASSERT_TRUE(program.WaitForDialog("PlugIn Wizard")) << program.Error();
                           program.Screenshot("Lumora_plugin_wizard", "@modal");
                           ASSERT_TRUE(program.PressDialogButton("Cancel"));
                           EXPECT_TRUE(
                               program.WaitFor([&] { return program.Windows().isEmpty(); }));
                       }));
    rows.push_back(
        LuCommandRow("HelpAbout_ShowsTheNameAndVersion")
            .Menu({"Help", "About Lumora..."})
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                // The wait itself checks the version, since it looks for a dialog by "1.6"; this
                // text has to change along with the program's version. The name is checked
                // separately in the dialog's text.
                ASSERT_TRUE(program.WaitForDialog("1.6")) << program.Error();
                EXPECT_TRUE(LuContains(program.DialogText(), "Lumora")) << program.DialogText();
                program.Screenshot("Lumora_about", "@modal");
                ASSERT_TRUE(program.PressDialogButton("OK"));
                EXPECT_TRUE(program.WaitFor([&] { return program.Windows().isEmpty(); }));
            }));
    return rows;
}
