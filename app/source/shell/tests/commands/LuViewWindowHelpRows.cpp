// Rows of the View, Window and Help menus and the view buttons of the tool bar
// (LuProgramCommandTable.h): panes hidden and shown with their content, the preview and the
// artist editor, editor windows closed and arranged, the focus cycle, preferences, the plug-in
// wizard and the About box.
#include "LuShellRows.h"

namespace {

using namespace LuTextured;

int OutputLines(const std::string &text)
{
    return LuCount(text, "\n");
}

// The pane is hidden by the first toggle and shown again with its content by the second.
std::function<void(LuProgramDriver &, const LuCommandRowBefore &)>
ExpectPaneToggles(int pane, const std::vector<std::string> &menu, const std::string &tool)
{
    return [pane, menu, tool](LuProgramDriver &program, const LuCommandRowBefore &before) {
        EXPECT_TRUE(program.WaitFor([&] { return !program.PaneVisible(pane); }))
            << "the pane is still visible";
        ASSERT_TRUE(menu.empty() ? program.ClickToolButton(tool) : program.ChooseMenu(menu))
            << program.Error();
        EXPECT_TRUE(program.WaitFor([&] { return program.PaneVisible(pane); }))
            << "the pane did not come back";
        if (pane == 1000) {
            // The tree is there again, with its rows.
            EXPECT_TRUE(program.WaitFor([&] { return !program.ViewRows(kLuTreeView).isEmpty(); }))
                << "the tree stays empty; " << program.Error();
            EXPECT_GT(program.Pane(pane)[QStringLiteral("rows")].toInt(), 0);
            program.Screenshot("Lumora_workspace_pane_shown_again");
        } else {
            // The Output pane keeps what it had written.
            EXPECT_EQ(before.output, program.OutputText());
            EXPECT_GT(OutputLines(program.OutputText()), 2);
            program.Screenshot("Lumora_output_pane_shown_again");
        }
    };
}

bool OpenCameraEditor(LuProgramDriver &program)
{
    return program.ClickItem(kLuTreeView, kCameraRow) && program.Key("Return") &&
           program.WaitFor([&] { return program.MdiChildren().size() == 1; });
}

bool OpenTwoEditors(LuProgramDriver &program)
{
    return OpenCameraEditor(program) && program.ClickItem(kLuTreeView, kGLEffectRow) &&
           program.Key("Ctrl+E") &&
           program.ClickItem(kLuTreeView, "Textured/Textured/Textured_GLSL/Camera") &&
           program.Key("Return") &&
           program.WaitFor([&] { return program.MdiChildren().size() == 2; });
}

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
    rows.push_back(LuCommandRow("ViewWorkspace_HidesAndShowsTheTreeWithItsRows")
                       .Menu({"View", "Workspace"})
                       .Expect(ExpectPaneToggles(1000, {"View", "Workspace"}, "")));
    rows.push_back(LuCommandRow("ToolWorkspace_HidesAndShowsTheTreeWithItsRows")
                       .ToolButton("Workspace")
                       .Expect(ExpectPaneToggles(1000, {}, "Workspace")));
    rows.push_back(LuCommandRow("ViewOutput_HidesAndShowsTheOutputWithItsText")
                       .Menu({"View", "Output"})
                       .Expect(ExpectPaneToggles(1002, {"View", "Output"}, "")));
    rows.push_back(LuCommandRow("ToolOutput_HidesAndShowsTheOutputWithItsText")
                       .ToolButton("Output")
                       .Expect(ExpectPaneToggles(1002, {}, "Output")));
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
                    std::string status =
                        program.State()[QStringLiteral("status")].toString().toStdString();
                    if (program.MdiChildren().isEmpty()) {
                        EXPECT_TRUE(LuContains(status, "preview")) << status;
                    }
                }));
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
                    EXPECT_TRUE(program.PaneVisible(1001) || LuContains(status, "Artist Editor"))
                        << status;
                }));

    // Window menu: its rows count the editors they open, without the preview beside them.
    for (const char *item :
         {"Close", "Close All", "Cascade", "Tile Horizontally", "Tile Vertically"})
        rows.push_back(LuCommandRow(std::string("Window") + item + "_WithoutEditors_IsDisabled")
                           .PrepareFolder(LuRemoveViewerPlugIns)
                           .Menu({"Window", item})
                           .MenuDisabled());
    rows.push_back(LuCommandRow("WindowClose_ClosesTheActiveEditor")
                       .WithTestEditor()
                       .PrepareFolder(LuRemoveViewerPlugIns)
                       .Prepare(OpenCameraEditor)
                       .Menu({"Window", "Close"})
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_TRUE(
                               program.WaitFor([&] { return program.MdiChildren().isEmpty(); }));
                       }));
    rows.push_back(LuCommandRow("WindowCloseAll_ClosesEveryEditor")
                       .WithTestEditor()
                       .PrepareFolder(LuRemoveViewerPlugIns)
                       .Prepare(OpenTwoEditors)
                       .Menu({"Window", "Close All"})
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_TRUE(
                               program.WaitFor([&] { return program.MdiChildren().isEmpty(); }));
                       }));
    for (const char *item : {"Cascade", "Tile Horizontally", "Tile Vertically"})
        rows.push_back(LuCommandRow(std::string("Window") + item + "_ArrangesTheEditors")
                           .WithTestEditor()
                           .PrepareFolder(LuRemoveViewerPlugIns)
                           .Prepare(OpenTwoEditors)
                           .Menu({"Window", item})
                           .Expect([item](LuProgramDriver &program, const LuCommandRowBefore &) {
                               QJsonArray children = program.MdiChildren();
                               ASSERT_EQ(2, children.size());
                               QRect a = QRect(children[0][QStringLiteral("rect")][0].toInt(),
                                               children[0][QStringLiteral("rect")][1].toInt(),
                                               children[0][QStringLiteral("rect")][2].toInt(),
                                               children[0][QStringLiteral("rect")][3].toInt());
                               QRect b = QRect(children[1][QStringLiteral("rect")][0].toInt(),
                                               children[1][QStringLiteral("rect")][1].toInt(),
                                               children[1][QStringLiteral("rect")][2].toInt(),
                                               children[1][QStringLiteral("rect")][3].toInt());
                               // Cascaded windows overlap, offset, each big enough to show its
                               // editor (not only its title bar).
                               if (std::string(item) == "Cascade") {
                                   EXPECT_TRUE(a.topLeft() != b.topLeft() && a.intersects(b));
                                   EXPECT_GT(a.height(), 100);
                                   EXPECT_GT(b.height(), 100);
                               } else
                                   EXPECT_FALSE(a.intersects(b)) << "tiles overlap";
                               program.Screenshot(std::string("Lumora_window_") + item);
                           }));
    rows.push_back(LuCommandRow("WindowMenu_ListsEachWindowOnce")
                       .WithTestEditor()
                       .PrepareFolder(LuRemoveViewerPlugIns)
                       .Prepare(OpenCameraEditor)
                       .Menu({"Window"})
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_TRUE(program.WaitFor([&] {
                               return !program.Menus()[QStringLiteral("open")].toArray().isEmpty();
                           }));
                           program.ScreenshotScreen("Lumora_window_menu");
                           EXPECT_LE(MenuCount(program, "Workspace"), 1);
                           EXPECT_EQ(1, MenuCount(program, "Camera: Camera"));
                           program.Key("Esc");
                       }));
    rows.push_back(LuCommandRow("WindowMenuEntry_ActivatesThatEditor")
                       .WithTestEditor()
                       .PrepareFolder(LuRemoveViewerPlugIns)
                       .Prepare(OpenTwoEditors)
                       .Menu({"Window", "Camera: Camera"})
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           // Both editors are titled alike; one of them is active and has the
                           // focus.
                           EXPECT_EQ("LuProgramTestEditorText", program.FocusName())
                               << program.FocusPath();
                       }));
    rows.push_back(LuCommandRow("AltEnd_CyclesTheFocusThroughTheWindows")
                       .WithTestEditor()
                       .PrepareFolder(LuRemoveViewerPlugIns)
                       .Prepare(OpenCameraEditor)
                       .Prepare([](LuProgramDriver &program) {
                           return program.ClickItem(kLuTreeView, kCameraRow);
                       })
                       .Keys("Alt+End")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &before) {
                           EXPECT_NE(before.focusPath, program.FocusPath());
                       }));

    // Edit > Preferences, Help.
    rows.push_back(
        LuCommandRow("EditPreferences_OpensTheSheetAndCancelCloses")
            .Menu({"Edit", "Preferences..."})
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                ASSERT_TRUE(program.WaitForDialog("Lumora Preferences")) << program.Error();
                program.Screenshot("Lumora_preferences", "@modal");
                ASSERT_TRUE(program.PressDialogButton("Cancel"));
                EXPECT_TRUE(program.WaitFor([&] { return program.Windows().isEmpty(); }));
            }));
    rows.push_back(
        LuCommandRow("EditPreferences_WorkspaceEditorPageOK_SavesItsBoxes")
            .Menu({"Edit", "Preferences..."})
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                const char box[] = "@modal > QCheckBox{Show file paths}";
                ASSERT_TRUE(program.WaitForDialog("Lumora Preferences")) << program.Error();
                ASSERT_TRUE(program.ClickTab("@modal > QTabBar", "Workspace Editor"))
                    << program.Error();
                QJsonObject shown = program.Widget(box);
                ASSERT_FALSE(shown.isEmpty()) << program.Error();
                bool was = shown[QStringLiteral("checked")].toBool();
                ASSERT_TRUE(program.Click(box, QPoint(8, 8)));
                EXPECT_NE(was, program.Widget(box)[QStringLiteral("checked")].toBool());
                program.Screenshot("Lumora_preferences_workspace_editor", "@modal");
                ASSERT_TRUE(program.PressDialogButton("OK"));
                ASSERT_TRUE(program.WaitFor([&] { return program.Windows().isEmpty(); }));
                // Opened again, the sheet shows that page with the box as it was left.
                ASSERT_TRUE(program.ChooseMenu({"Edit", "Preferences..."})) << program.Error();
                ASSERT_TRUE(program.WaitForDialog("Lumora Preferences"));
                EXPECT_EQ("Workspace Editor", program.WidgetText("@modal > QTabBar"));
                EXPECT_NE(was, program.Widget(box)[QStringLiteral("checked")].toBool())
                    << "the box was not saved";
                program.PressDialogButton("Cancel");
            }));
    rows.push_back(LuCommandRow("HelpPlugInWizard_OpensTheWizardAndCancelCloses")
                       .Menu({"Help", "PlugIn Wizard..."})
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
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
                ASSERT_TRUE(program.WaitForDialog("1.6")) << program.Error();
                EXPECT_TRUE(LuContains(program.DialogText(), "Lumora")) << program.DialogText();
                program.Screenshot("Lumora_about", "@modal");
                ASSERT_TRUE(program.PressDialogButton("OK"));
                EXPECT_TRUE(program.WaitFor([&] { return program.Windows().isEmpty(); }));
            }));
    return rows;
}
