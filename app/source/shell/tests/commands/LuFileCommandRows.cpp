// Rows of the File menu, its keys and its tool-bar buttons (LuProgramCommandTable.h): new,
// open (also of files that cannot be read), recent workspaces, save, save as, import, export
// and exit.
#include "LuShellRows.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace LuTextured;

// The whole title of a workspace without a file. It is compared for equality, so a title that
// still has a file name behind it does not match.
const char kBareTitle[] = "Korvan Lumora 1.6";
const char kOutputPane[] = "pane_1002";

// Reads the bytes as they are, without any conversion of line ends. A file that cannot be opened
// gives an empty string and no error, so callers that poll a file just being written simply try
// again.
std::string ReadFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A new empty workspace with the standard panes: the tree, and the Output pane.
void ExpectNewWorkspace(LuProgramDriver &program, const LuCommandRowBefore &)
{
    // The title is awaited first, as the sign that the new workspace is in place. The checks after
    // it look only once and would be too early without this wait.
    EXPECT_TRUE(program.WaitFor([&] { return program.Title() == kBareTitle; })) << program.Title();
    // One line for the root and nothing below it: no node of the previous workspace may be left
    // over.
    EXPECT_EQ("Effect Workspace (LuEffectWorkspace)\n", program.WorkspaceTree());
    EXPECT_TRUE(program.PaneVisible(1000));
    EXPECT_TRUE(program.PaneVisible(1002)) << "no Output pane after New";
    EXPECT_TRUE(program.Ask("output")[QStringLiteral("exists")].toBool());
    // Making a workspace is not an edit, and the steps of the old one must not be undoable in the
    // new one.
    EXPECT_FALSE(program.CanUndo());
    program.Screenshot("Lumora_file_new");
}

// The open dialog chose Environment.luw.
bool ChooseEnvironment(LuProgramDriver &program)
{
    // Needs the file dialog that the row's command has brought up, and gives it the full path, so
    // the folder the dialog starts in does not matter.
    return program.AnswerFileDialog((program.ExamplesFolder() / "Environment.luw").string());
}

// The common end of opening by menu, by key and by tool button: it answers the dialog and then
// checks that the new file has taken the place of the old one.
void ExpectEnvironmentOpen(LuProgramDriver &program, const LuCommandRowBefore &)
{
    ASSERT_TRUE(ChooseEnvironment(program)) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return LuContains(program.Title(), "Environment.luw"); }))
        << program.Title();
    // This name belongs to the workspace that was open before. Its absence shows that the old
    // content was replaced and not merged with the new.
    EXPECT_FALSE(LuContains(program.WorkspaceTree(), "Textured_HLSL"));
    EXPECT_EQ("Ready", program.State()[QStringLiteral("status")].toString().toStdString());
}

// Files that cannot be opened as workspaces, made in the copied Examples folder.
void MakeBadFiles(const fs::path &folder)
{
    fs::path examples = folder / "Examples";
    std::string text = ReadFile(examples / "Textured.luw");
    // Keeps the first third, so the file begins like a real workspace and breaks off in the
    // middle: of 3000 bytes, for example, 1000 are left. The reader gets well into it before it
    // fails.
    std::ofstream(examples / "Truncated.luw", std::ios::binary) << text.substr(0, text.size() / 3);
    std::string garbage;
    // A fixed formula in place of random numbers, so each run tests the same bytes. The mask keeps
    // the low eight bits: i = 0 gives 13, i = 1 gives 7932 and thus 252.
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 7919 + 13) & 0xff);
    std::ofstream(examples / "Garbage.luw", std::ios::binary) << garbage;
    fs::create_directory(examples / "Folder.luw");
}

// A failed open: the message box, then a clean new workspace that can be saved.
std::function<void(LuProgramDriver &, const LuCommandRowBefore &)>
ExpectFailedOpen(const std::string &file)
{
    // The file name is copied into the closure, which runs after this function has returned. The
    // same name answers the file dialog, finds the message box and names the screenshot.
    return [file](LuProgramDriver &program, const LuCommandRowBefore &) {
        ASSERT_TRUE(program.AnswerFileDialog((program.ExamplesFolder() / file).string()))
            << program.Error();
        ASSERT_TRUE(program.WaitForDialog(file)) << program.Error();
        // The name is cut at its first dot, so "Truncated.luw" gives
        // "Lumora_open_failed_Truncated". The picture is taken before OK, while the box is still
        // there.
        program.Screenshot("Lumora_open_failed_" + file.substr(0, file.find('.')), "@modal");
        ASSERT_TRUE(program.PressDialogButton("OK")) << program.Error();
        // Every further message box is answered too; none may remain.
        for (int i = 0; i < 3 && !program.DialogText().empty(); ++i)
            program.PressDialogButton("OK");
        // The loop above presses OK three times at most, so a box that keeps coming back ends in a
        // failure here and not in an endless loop.
        EXPECT_EQ("", program.DialogText());
        EXPECT_EQ(kBareTitle, program.Title());
        EXPECT_EQ("Ready", program.State()[QStringLiteral("status")].toString().toStdString());
        // An empty tree alone would not be enough: there has to be a workspace object behind it,
        // or the commands that follow would have nothing to work on.
        EXPECT_TRUE(program.State()[QStringLiteral("hasWorkspace")].toBool());
        EXPECT_EQ("Effect Workspace (LuEffectWorkspace)\n", program.WorkspaceTree());
        // Save asks for a name, as for any new workspace.
        ASSERT_TRUE(program.Key("Ctrl+S"));
        // The dialog proves two things: Save is enabled, and the workspace has not kept the name
        // of the file that failed to open, which Save would otherwise overwrite without asking.
        EXPECT_TRUE(program.WaitFor([&] { return program.WidgetExists("QFileDialog"); }))
            << "Save did nothing";
        // Closes the file dialog again, so that the row does not end with a modal window open.
        program.Key("Esc");
    };
}

// Leaves the camera deleted and the workspace modified, which is what the save and exit rows need.
// It clicks the camera's row itself, so it does not depend on the selection it finds.
bool DeleteCamera(LuProgramDriver &program)
{
    return program.ClickItem(kLuTreeView, kCameraRow) && program.Key("Del") &&
           program.WaitFor([&] { return !program.NodeExists(kCameraNode); });
}

// The workspace file was written without the deleted camera, and the program knows it is
// saved.
void ExpectSavedWithoutCamera(LuProgramDriver &program, const LuCommandRowBefore &)
{
    // The example has a camera in each of its two effects.
    fs::path file = program.ExamplesFolder() / "Textured.luw";
    // The file is read anew at every poll, since saving may still be going on. Of the two cameras
    // one must be left. The search text begins with "<" and ends with a space, so a closing tag is
    // not counted. The modified flag is part of the same condition, because it may change later
    // than the file.
    EXPECT_TRUE(program.WaitFor([&] {
        return LuCount(ReadFile(file), "<LuCamera ") == 1 &&
               !program.State()[QStringLiteral("modified")].toBool();
    })) << "the file still holds the camera";
    // One camera less must not mean that the rest was lost: the effect's name still has to be in
    // the file.
    EXPECT_TRUE(LuContains(ReadFile(file), "Textured_HLSL"));
}

// Answers the Save As dialog with a new name and follows the save through: first the file appears,
// then the title takes the new name, and only then is the content read.
void ExpectSavedAs(LuProgramDriver &program, const LuCommandRowBefore &)
{
    fs::path file = program.ExamplesFolder() / "Copy.luw";
    ASSERT_TRUE(program.AnswerFileDialog(file.string())) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return fs::exists(file); }));
    EXPECT_TRUE(program.WaitFor([&] { return LuContains(program.Title(), "Copy.luw"); }))
        << program.Title();
    EXPECT_TRUE(LuContains(ReadFile(file), "Textured_HLSL"));
}

} // namespace

// Collects the rows of the File commands. Where a command opens a dialog, the Expect step answers
// it, because the dialog is there only after the menu entry, key or button has been used.
LU_PROGRAM_COMMAND_ROWS(FileCommandRows)
{
    std::vector<LuCommandRow> rows;
    rows.push_back(LuCommandRow("FileNew_MakesAnEmptyWorkspaceWithItsPanes")
                       .Menu({"File", "New"})
                       .Expect(ExpectNewWorkspace));
    rows.push_back(LuCommandRow("CtrlN_InTree_MakesAnEmptyWorkspaceWithItsPanes")
                       .FocusTree(kCameraRow)
                       .Keys("Ctrl+N")
                       .Expect(ExpectNewWorkspace));
    // The deletion makes the workspace modified, so New has to ask. After Cancel it is still
    // modified, which is why the row also names an answer for a save question that comes later.
    rows.push_back(LuCommandRow("FileNew_AfterAnEdit_AsksToSave")
                       .FocusTree(kCameraRow)
                       .Prepare(DeleteCamera)
                       .Menu({"File", "New"})
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           ASSERT_TRUE(program.WaitForDialog("Save Current Workspace?"))
                               << program.Error();
                           program.Screenshot("Lumora_save_question", "@modal");
                           ASSERT_TRUE(program.PressDialogButton("Cancel"));
                           // Cancel keeps the workspace as it was.
                           EXPECT_TRUE(LuContains(program.Title(), "Textured.luw"));
                           EXPECT_FALSE(program.NodeExists(kCameraNode));
                       })
                       .AnswerSaveWith("No"));
    // The same menu entry hides and then shows the pane, and each state is awaited before the next
    // step. Without the wait for the hidden pane, the last check could be met by the pane that was
    // never hidden.
    rows.push_back(LuCommandRow("FileNew_ThenViewOutput_HidesAndShowsTheOutput")
                       .Menu({"File", "New"})
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           ASSERT_TRUE(program.WaitFor([&] { return program.PaneVisible(1002); }));
                           ASSERT_TRUE(program.ChooseMenu({"View", "Output"})) << program.Error();
                           EXPECT_TRUE(program.WaitFor([&] { return !program.PaneVisible(1002); }));
                           ASSERT_TRUE(program.ChooseMenu({"View", "Output"})) << program.Error();
                           EXPECT_TRUE(program.WaitFor([&] { return program.PaneVisible(1002); }));
                       }));

    // The second member chooses the way: empty means the menu, "tool" the tool bar button, and
    // anything else is the key to press.
    for (const auto &open : std::vector<std::pair<std::string, std::string>>{
             {"FileOpen", ""}, {"CtrlO", "Ctrl+O"}, {"ToolOpen", "tool"}}) {
        LuCommandRow row(open.first + "_OpensTheChosenWorkspace");
        if (open.second.empty())
            row.Menu({"File", "Open..."});
        else if (open.second == "tool")
            row.ToolButton("Open");
        else
            row.Keys(open.second).FocusTree(kCameraRow);
        rows.push_back(row.Expect(ExpectEnvironmentOpen));
    }
    // The dialog must first be seen to open, or Escape would go to the main window and the row
    // would pass without having cancelled anything.
    rows.push_back(
        LuCommandRow("FileOpen_Cancelled_KeepsTheWorkspace")
            .Menu({"File", "Open..."})
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &before) {
                ASSERT_TRUE(program.WaitFor([&] { return program.WidgetExists("QFileDialog"); }));
                ASSERT_TRUE(program.Key("Esc"));
                // Title and tree are compared only once the dialog is gone, when the cancelled
                // command has run to its end.
                EXPECT_TRUE(program.WaitFor([&] { return !program.WidgetExists("QFileDialog"); }));
                EXPECT_EQ(before.title, program.Title());
                LuExpectTreeUnchanged(program, before);
            }));
    // One file that starts well and one that never looks like a workspace; both must end in the
    // same state. The bad files are made in the folder by PrepareFolder, so they are there before
    // the dialog is answered.
    for (const char *bad : {"Truncated.luw", "Garbage.luw"})
        rows.push_back(LuCommandRow(std::string("FileOpen_") + bad + "_LeavesACleanNewWorkspace")
                           .PrepareFolder(MakeBadFiles)
                           .Menu({"File", "Open..."})
                           .Expect(ExpectFailedOpen(bad)));

    rows.push_back(LuCommandRow("FileRecent_ReopensTheWorkspace")
                       .Prepare([](LuProgramDriver &program) {
                           // Another workspace first, so that the recent entry is a change.
                           return program.Key("Ctrl+N") &&
                                  program.WaitFor([&] { return program.Title() == kBareTitle; });
                       })
                       .Menu({"File", "Recent Workspaces", "*/Textured.luw"})
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_TRUE(program.WaitFor([&] {
                               return LuContains(program.Title(), "Textured.luw");
                           })) << program.Title();
                           // The title could change without the content, so a node of the reopened
                           // workspace is looked for as well.
                           EXPECT_TRUE(program.NodeExists(kCameraNode));
                       }));

    // A recent workspace named with '&' reads so in the menu (not as a mnemonic's mark).
    rows.push_back(
        LuCommandRow("FileRecent_ShowsAnAmpersandInAFileName")
            .Workspace("R&D.luw")
            .PrepareFolder([](const fs::path &folder) {
                fs::copy_file(folder / "Examples" / "Textured.luw",
                              folder / "Examples" / "R&D.luw");
            })
            .Menu({"File", "Recent Workspaces"})
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                bool found = false;
                std::string texts;
                EXPECT_TRUE(program.WaitFor([&] {
                    // Emptied at every poll, so that a failure prints the entries of the last look
                    // only and not those of all the polls together.
                    texts.clear();
                    for (const QJsonValue &menu : program.Menus()[QStringLiteral("open")].toArray())
                        for (const QJsonValue &item : menu[QStringLiteral("items")].toArray()) {
                            const std::string text =
                                item[QStringLiteral("text")].toString().toStdString();
                            texts += text + "\n";
                            // Only the end of the entry is compared, since a number or a folder
                            // may stand before it. "/R&D.luw" has 8 characters; the size test
                            // comes first because size() - 8 would wrap around for a shorter text.
                            // A doubled "&&" in the entry would not match.
                            found = found || (text.size() >= 8 &&
                                              text.compare(text.size() - 8, 8, "/R&D.luw") == 0);
                        }
                    return found;
                })) << texts;
                program.ScreenshotScreen("Lumora_recent_ampersand");
                // Two menus are open, File and its submenu, and one Escape is sent for each.
                program.Key("Esc");
                program.Key("Esc");
            }));

    // The second member chooses menu, tool bar or key as in the open rows. Each row deletes the
    // camera first, because saving an unchanged workspace would leave a file that proves nothing.
    for (const auto &save : std::vector<std::pair<std::string, std::string>>{
             {"FileSave", ""}, {"CtrlS", "Ctrl+S"}, {"ToolSave", "tool"}}) {
        LuCommandRow row(save.first + "_WritesTheWorkspace");
        row.FocusTree(kCameraRow).Prepare(DeleteCamera);
        if (save.second.empty())
            row.Menu({"File", "Save"});
        else if (save.second == "tool")
            row.ToolButton("Save");
        else
            row.Keys(save.second);
        rows.push_back(row.Expect(ExpectSavedWithoutCamera));
    }
    // The workspace is not edited here: Save As has to write the file and change the title even
    // when there is nothing new to save.
    rows.push_back(LuCommandRow("FileSaveAs_WritesANewFileAndRenamesTheWorkspace")
                       .Menu({"File", "Save As..."})
                       .Expect(ExpectSavedAs));
    rows.push_back(LuCommandRow("CtrlShiftS_InTree_WritesANewFile")
                       .FocusTree(kCameraRow)
                       .Keys("Ctrl+Shift+S")
                       .Expect(ExpectSavedAs));

    // Export and import through the package plug-ins.
    rows.push_back(
        LuCommandRow("FileExport_PackageExporter_WritesAZipAndImportReadsIt")
            .Menu({"File", "Export", "Package Exporter"})
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                fs::path zip = program.Folder() / "Textured.zip";
                ASSERT_TRUE(program.AnswerFileDialog(zip.string())) << program.Error();
                ASSERT_TRUE(program.WaitFor([&] { return fs::exists(zip); }, 30));
                // That the file exists says little, as an empty one would do too. The lower bound
                // rules out an archive with next to nothing in it.
                EXPECT_GT(fs::file_size(zip), 1000u);
                // Boxes left from the export are answered before the Import menu is opened, since
                // a modal box would block it.
                for (int i = 0; i < 3 && !program.DialogText().empty(); ++i)
                    program.PressDialogButton("OK");
                // The package comes back in through the importer into a folder of its own.
                fs::path unpacked = program.Folder() / "Unpacked";
                // A new, empty folder: whatever is found in it later can only have come from the
                // importer.
                fs::create_directory(unpacked);
                ASSERT_TRUE(program.ChooseMenu({"File", "Import", "Package Importer"}))
                    << program.Error();
                // The importer asks twice, first for the package and then for the folder to unpack
                // into, so the two answers must come in this order.
                ASSERT_TRUE(program.AnswerFileDialog(zip.string())) << program.Error();
                ASSERT_TRUE(program.AnswerFileDialog(unpacked.string())) << program.Error();
                EXPECT_TRUE(program.WaitFor(
                    [&] {
                        // Boxes may come up while the import is running and would hold it up, so
                        // every poll answers them. Yes is tried first; OK is pressed only if there
                        // was no Yes button to press.
                        for (int i = 0; i < 3 && !program.DialogText().empty(); ++i)
                            program.PressDialogButton("Yes") || program.PressDialogButton("OK");
                        // The title alone would prove nothing, because the exported workspace was
                        // also called Textured.luw and may still be shown. The unpacked file shows
                        // that the import really took place.
                        return fs::exists(unpacked / "Textured" / "Textured.luw") &&
                               LuContains(program.Title(), "Textured.luw");
                    },
                    30))
                    << program.Title();
                EXPECT_TRUE(program.NodeExists(kCameraNode));
            }));
    // A cancelled dialog is no failure: nothing changes and nothing is said.
    for (const char *kind : {"Export", "Import"})
        rows.push_back(
            LuCommandRow(std::string("File") + kind + "_Cancelled_ChangesNothing")
                .Menu({"File", kind, std::string("Package ") + kind + "er"})
                .Expect([](LuProgramDriver &program, const LuCommandRowBefore &before) {
                    ASSERT_TRUE(
                        program.WaitFor([&] { return program.WidgetExists("QFileDialog"); }));
                    ASSERT_TRUE(program.Key("Esc"));
                    // Waits for the whole list of windows to be empty, not just for the file
                    // dialog to go, so that a message box after the cancel does not go unnoticed.
                    EXPECT_TRUE(program.WaitFor([&] { return program.Windows().isEmpty(); }));
                    EXPECT_EQ(before.title, program.Title());
                    LuExpectTreeUnchanged(program, before);
                }));
    rows.push_back(LuCommandRow("FileExport_WhereNothingCanBeWritten_SaysTheExportFailed")
                       .Menu({"File", "Export", "Package Exporter"})
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           // A place where no file can be written, whoever runs the test: a
                           // folder name that is a file.
                           fs::path notAFolder = program.Folder() / "not-a-folder";
                           // The stream is a temporary that is closed at the end of this
                           // statement, so the file is on disk before the path below it is used.
                           std::ofstream(notAFolder) << "a file";
                           fs::path blocked = notAFolder / "Lumora.zip";
                           ASSERT_TRUE(program.AnswerFileDialog(blocked.string()))
                               << program.Error();
                           // The exporter says why, then the host says that the export failed.
                           ASSERT_TRUE(program.WaitForDialog("Unable to create the package file"))
                               << program.Error();
                           ASSERT_TRUE(program.PressDialogButton("OK"));
                           // The second box appears only after the first has been answered, so the
                           // OK above has to come before this wait.
                           ASSERT_TRUE(program.WaitForDialog("Export Failed..."))
                               << program.Error();
                           program.Screenshot("Lumora_export_failed", "@modal");
                           // At most five boxes are answered, and the check after the loop then
                           // demands that none is left.
                           for (int i = 0; i < 5 && !program.DialogText().empty(); ++i)
                               ASSERT_TRUE(program.PressDialogButton("OK"));
                           EXPECT_EQ(program.DialogText(), "");
                       }));

    rows.push_back(LuCommandRow("FileExit_EndsTheProgram").Menu({"File", "Exit"}).EndsProgram());
    // The exit is carried out in the second preparation, because the save question has to be
    // answered before the program can end. The row therefore names no command of its own, and
    // EndsProgram says that the end is expected.
    rows.push_back(LuCommandRow("FileExit_AfterAnEdit_AsksAndEnds")
                       .FocusTree(kCameraRow)
                       .Prepare(DeleteCamera)
                       .Prepare([](LuProgramDriver &program) {
                           return program.ChooseMenu({"File", "Exit"}) &&
                                  program.WaitForDialog("Save Current Workspace?") &&
                                  program.PressDialogButton("No");
                       })
                       .EndsProgram());
    return rows;
}
