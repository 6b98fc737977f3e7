// The program across sessions and at its edges, run as a user runs it (LuProgramDriver): what
// a closed program keeps for the next start, how it ends, what it says when a file cannot be
// opened or saved, and what it writes on standard error.
#include "LuProgramCommandTable.h"

#include <QJsonDocument>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A rectangle the probe reports as [x, y, width, height].
QRect RectOf(const QJsonValue &value)
{
    QJsonArray array = value.toArray();
    return array.size() == 4
               ? QRect(array[0].toInt(), array[1].toInt(), array[2].toInt(), array[3].toInt())
               : QRect();
}

bool ButtonChecked(LuProgramDriver &program, const std::string &tip)
{
    for (const QJsonValue &item : program.ToolBarItems())
        if (item[QStringLiteral("tip")].toString().toStdString() == tip)
            return item[QStringLiteral("checked")].toBool();
    return false;
}

// Closing keeps the application-wide layout and camera mode: the next start shows them.
TEST(LuShellSessionGuiTest, TheLayoutAndCameraModeOfOneSessionComeBackInTheNext)
{
    fs::path folder;
    {
        LuProgramDriver program("Textured.luw");
        ASSERT_TRUE(program.Start()) << program.Error();
        program.KeepFolder();
        folder = program.Folder();
        ASSERT_TRUE(program.PaneVisible(1002));
        ASSERT_TRUE(program.ChooseMenu({"View", "Output"})) << program.Error();
        ASSERT_TRUE(program.WaitFor([&] { return !program.PaneVisible(1002); }));
        ASSERT_TRUE(program.ClickToolButton("Zoom Camera")) << program.Error();
        ASSERT_TRUE(ButtonChecked(program, "Zoom Camera"));
        EXPECT_EQ("", LuCloseProgram(program));
    }
    LuProgramOptions again;
    again.folder = folder;
    again.workspace = "Textured.luw";
    LuProgramDriver program(again);
    ASSERT_TRUE(program.Start()) << program.Error();
    EXPECT_FALSE(program.PaneVisible(1002)) << "the Output pane was shown again";
    EXPECT_TRUE(program.PaneVisible(1000));
    EXPECT_TRUE(program.WaitFor([&] { return ButtonChecked(program, "Zoom Camera"); }))
        << "the camera mode was not kept";
    program.Screenshot("Lumora_restarted_with_the_saved_layout");
    EXPECT_EQ("", LuCloseProgram(program));
    fs::remove_all(folder);
}

// A placement saved on a screen that is gone (a monitor unplugged since) is not restored off
// every screen: the main window comes up where it can be seen.
TEST(LuShellSessionGuiTest, APlacementOnAScreenThatIsGoneIsNotRestored)
{
    fs::path folder;
    {
        LuProgramDriver program("Textured.luw");
        ASSERT_TRUE(program.Start()) << program.Error();
        program.KeepFolder();
        folder = program.Folder();
        EXPECT_EQ("", LuCloseProgram(program));
    }
    // The saved position moves far beyond the screen of this display.
    fs::path settings = folder / "data" / "lu_registry.luw";
    std::string text;
    {
        std::ifstream in(settings, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    size_t branch = text.find("NAME=\"MainApp Window\"");
    ASSERT_NE(branch, std::string::npos) << "no placement was saved";
    for (const char *key : {"NAME=\"X\"", "NAME=\"Y\""}) {
        size_t at = text.find(key, branch);
        ASSERT_NE(at, std::string::npos);
        size_t value = text.find("VALUE=\"", at) + 7;
        size_t end = text.find('"', value);
        text.replace(value, end - value, "9000");
    }
    std::ofstream(settings, std::ios::binary) << text;

    LuProgramOptions again;
    again.folder = folder;
    again.workspace = "Textured.luw";
    LuProgramDriver program(again);
    ASSERT_TRUE(program.Start()) << program.Error();
    QRect main = program.WidgetRect("@main");
    EXPECT_TRUE(main.intersects(QRect(0, 0, 1280, 1024)))
        << "the main window is at " << main.x() << ", " << main.y();
    EXPECT_EQ("", LuCloseProgram(program));
    fs::remove_all(folder);
}

// A main window closed maximised comes back maximised and on the screen, whether the start
// shows the splash or not. Only a window manager maximises, so one runs.
TEST(LuShellSessionGuiTest, AMaximisedWindowComesBackMaximisedWithAndWithoutTheSplash)
{
    auto maximised = [](LuProgramDriver &program) {
        QJsonObject state = program.State();
        const QRect frame = RectOf(state[QStringLiteral("mainRect")]);
        const QRect screen = RectOf(state[QStringLiteral("screenRect")]);
        return state[QStringLiteral("mainMaximized")].toBool() && !screen.isEmpty() &&
               frame == screen;
    };
    auto describe = [](LuProgramDriver &program) {
        return QJsonDocument(program.State()).toJson(QJsonDocument::Compact).toStdString();
    };
    for (bool splash : {false, true}) {
        SCOPED_TRACE(splash ? "with the splash" : "without the splash");
        fs::path folder;
        {
            LuProgramOptions first;
            first.workspace = "Textured.luw";
            first.windowManager = true;
            LuProgramDriver program(first);
            ASSERT_TRUE(program.Start()) << program.Error();
            program.KeepFolder();
            folder = program.Folder();
            // A first start is maximised, and the preview's view has come.
            ASSERT_TRUE(program.WaitFor([&] { return maximised(program); })) << describe(program);
            EXPECT_EQ("", LuCloseProgram(program));
        }
        LuProgramOptions again;
        again.folder = folder;
        again.workspace = "Textured.luw";
        again.splash = splash;
        again.windowManager = true;
        LuProgramDriver program(again);
        ASSERT_TRUE(program.Start()) << program.Error();
        EXPECT_TRUE(program.WaitFor([&] { return maximised(program); })) << describe(program);
        program.ScreenshotScreen(splash ? "Lumora_restored_maximised_after_the_splash"
                                        : "Lumora_restored_maximised_without_the_splash");
        EXPECT_EQ("", LuCloseProgram(program));
        fs::remove_all(folder);
    }
}

// A save shows its progress window, with its captions, while it writes.
TEST(LuShellSessionGuiTest, ASaveShowsItsProgress)
{
    LuProgramDriver program("Textured.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    program.WindowsShown();
    ASSERT_TRUE(program.Key("Ctrl+S"));
    bool shown = false, captioned = false;
    for (const QJsonValue &window : program.WindowsShown()) {
        if (window[QStringLiteral("title")].toString() != QStringLiteral("Lumora Export Progress"))
            continue;
        shown = shown || window[QStringLiteral("event")].toString() == QStringLiteral("show");
        captioned = captioned || window[QStringLiteral("texts")].toString().contains(
                                     QStringLiteral("Traversing Lumora Tree."));
    }
    EXPECT_TRUE(shown) << "no progress window";
    EXPECT_TRUE(captioned) << "the progress window had not its captions";
    EXPECT_TRUE(program.Windows().isEmpty()) << "the progress window stayed";
    EXPECT_EQ("", LuCloseProgram(program));
}

// An editor plug-in's undo entries are of its own classes: the history goes before the
// plug-ins are unloaded, or the entries are destroyed through code that is no longer mapped.
TEST(LuShellSessionGuiTest, UndoEntriesOfAPlugInGoBeforeThePlugIn)
{
    LuProgramOptions options;
    options.workspace = "Textured.luw";
    options.testEditor = true;
    LuProgramDriver program(options);
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_TRUE(program.ClickItem(kLuTreeView, "Textured/Textured/Textured_HLSL/Camera"));
    ASSERT_TRUE(program.Key("Return"));
    ASSERT_TRUE(program.WaitForMdiChild("Camera: Camera")) << program.Error();
    ASSERT_TRUE(program.Click("@mdi > LuProgramTestEditorText"));
    ASSERT_TRUE(program.Type("x"));
    ASSERT_TRUE(program.WaitFor([&] { return program.UndoName() == "Camera Notes Undo"; }))
        << program.UndoName();
    EXPECT_EQ("", LuCloseProgram(program));
}

// The window closed while the splash is still up: the program ends, and cleanly.
TEST(LuShellSessionGuiTest, ClosingDuringTheSplashEndsTheProgram)
{
    LuProgramOptions options;
    options.splash = true;
    options.waitForWorkspace = false;
    LuProgramDriver program(options);
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_FALSE(program.Widget("CLuSplashScreenWindow").isEmpty()) << "no splash to close under";
    program.RequestClose();
    EXPECT_TRUE(program.WaitForExit(30)) << "the program still runs after its window closed";
    EXPECT_EQ("", program.ExitDescription());
}

// A workspace that cannot be opened at the start: one message box naming the file and the
// reason, never covered by the splash window, then a clean empty workspace.
TEST(LuShellSessionGuiTest, AWorkspaceThatCannotBeOpenedAtTheStartGivesOneBox)
{
    struct Case
    {
        const char *file;
        const char *reason;
    };
    const Case cases[] = {
        {"Garbage.luw", "Start tag expected"},
        {"Truncated.luw", "(line "},
        {"Folder.luw", "It is a folder, not a workspace file."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        LuProgramOptions options;
        options.workspace = c.file;
        options.splash = std::string(c.file) == "Garbage.luw";
        options.waitForWorkspace = false;
        options.prepare = [](const fs::path &folder) {
            fs::path examples = folder / "Examples";
            std::ifstream in(examples / "Textured.luw", std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
            std::ofstream(examples / "Truncated.luw", std::ios::binary)
                << text.substr(0, text.size() / 3);
            std::string garbage;
            for (int i = 0; i < 4096; ++i)
                garbage += static_cast<char>((i * 7919 + 13) & 0xff);
            std::ofstream(examples / "Garbage.luw", std::ios::binary) << garbage;
            fs::create_directory(examples / "Folder.luw");
        };
        LuProgramDriver program(options);
        ASSERT_TRUE(program.Start()) << program.Error();
        ASSERT_TRUE(program.WaitForDialog(c.file, 30)) << program.Error();
        // The box is what the user sees: the splash has gone.
        EXPECT_TRUE(program.WaitFor([&] {
            QJsonObject splash = program.Widget("CLuSplashScreenWindow");
            return splash.isEmpty() || !splash[QStringLiteral("visible")].toBool();
        })) << "the splash window covers the message box";
        std::string text = program.DialogText();
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        for (unsigned char ch : text)
            EXPECT_TRUE(ch >= 0x20 || ch == '\n' || ch >= 0x80) << "a control character in the box";
        program.ScreenshotScreen(std::string("Lumora_start_open_failed_") + c.file);
        ASSERT_TRUE(program.PressDialogButton("OK"));
        ASSERT_TRUE(program.WaitUntilStarted()) << program.Error();
        // No second box.
        program.Settle(200);
        EXPECT_EQ("", program.DialogText());
        EXPECT_TRUE(program.WaitFor([&] { return program.Title() == "Korvan Lumora 1.6"; }))
            << program.Title();
        int boxes = 0;
        for (const QJsonValue &window : program.WindowsShown())
            boxes += window[QStringLiteral("class")].toString() == QStringLiteral("QMessageBox") &&
                     window[QStringLiteral("event")].toString() == QStringLiteral("show");
        EXPECT_EQ(1, boxes);
        EXPECT_EQ("", LuCloseProgram(program));
    }
}

// A normal session (start, a rename, a save, the end) writes nothing on standard error.
TEST(LuShellSessionGuiTest, ANormalSessionWritesNothingOnStandardError)
{
    LuProgramDriver program("Textured.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_TRUE(program.ClickItem(kLuTreeView, "Textured/Textured/Textured_HLSL/Camera"));
    ASSERT_TRUE(program.Key("F2"));
    ASSERT_TRUE(program.Key("Ctrl+A"));
    ASSERT_TRUE(program.Type("Eye"));
    ASSERT_TRUE(program.Key("Return"));
    ASSERT_TRUE(program.WaitFor([&] { return program.NodeExists("Textured/Textured_HLSL/Eye"); }));
    ASSERT_TRUE(program.Key("Ctrl+S"));
    EXPECT_EQ("", LuCloseProgram(program));
    EXPECT_EQ("", program.StandardError());
}

// The Output pane keeps what loading the workspace wrote, also when the workspace brings its
// own docking layout; a media file that cannot be loaded is reported as failed, with the
// reason, and paths read with this machine's separator.
TEST(LuShellSessionGuiTest, TheOutputKeepsTheLoadsMessagesAndReportsFailedMedia)
{
    LuProgramOptions options;
    options.workspace = "Textured.luw";
    options.prepare = [](const fs::path &folder) {
        fs::remove(folder / "Examples" / "Media" / "Textures" / "Tiles.dds");
    };
    LuProgramDriver program(options);
    ASSERT_TRUE(program.Start()) << program.Error();
    std::string output = program.OutputText();
    EXPECT_NE(output.find("base.tga\"...Done"), std::string::npos) << output;
    EXPECT_NE(output.find("Tiles.dds\"...FAILED: the file does not exist."), std::string::npos)
        << output;
    EXPECT_EQ(output.find('\\'), std::string::npos) << "a path with '\\': " << output;

    // Saved with its layout, then opened again: the load's lines are shown again.
    ASSERT_TRUE(program.Key("Ctrl+S"));
    ASSERT_TRUE(program.ChooseMenu({"File", "Recent Workspaces", "*/Textured.luw"}))
        << program.Error();
    EXPECT_TRUE(program.WaitFor([&] {
        std::string again = program.OutputText();
        return again.find("base.tga\"...Done") != std::string::npos &&
               again.find("Torus.x\"...Done") != std::string::npos;
    })) << program.OutputText();
    program.Screenshot("Lumora_output_after_reopening");
    EXPECT_EQ("", LuCloseProgram(program));
}

// The tool bar's buttons and the menus show pictures, the same for one command in both.
TEST(LuShellSessionGuiTest, ToolBarAndMenusShowTheCommandsPictures)
{
    LuProgramDriver program("Textured.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    QJsonArray buttons = program.ToolBarItems();
    ASSERT_EQ(15, buttons.size());
    for (const QJsonValue &button : buttons)
        EXPECT_TRUE(button[QStringLiteral("icon")].toBool())
            << button[QStringLiteral("tip")].toString().toStdString() << " has no picture";
    program.Screenshot("Lumora_toolbar", "ToolBar");

    const std::vector<std::pair<std::string, std::vector<std::string>>> menus = {
        {"File", {"New", "Open...", "Save"}},
        {"Edit", {"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Preferences..."}},
        {"View", {"Workspace", "Output", "Preview", "Artist Editor"}},
        {"Window", {"Cascade", "Tile Horizontally", "Tile Vertically"}},
        {"Help", {"About Lumora..."}},
    };
    for (const auto &menu : menus) {
        SCOPED_TRACE(menu.first);
        ASSERT_TRUE(program.ChooseMenu({menu.first})) << program.Error();
        ASSERT_TRUE(program.WaitFor(
            [&] { return !program.Menus()[QStringLiteral("open")].toArray().isEmpty(); }));
        QJsonArray items =
            program.Menus()[QStringLiteral("open")].toArray()[0][QStringLiteral("items")].toArray();
        for (const std::string &text : menu.second) {
            bool pictured = false;
            for (const QJsonValue &item : items)
                if (item[QStringLiteral("text")].toString().toStdString() == text)
                    pictured = item[QStringLiteral("icon")].toBool();
            EXPECT_TRUE(pictured) << text << " has no picture";
        }
        program.ScreenshotScreen("Lumora_menu_" + menu.first);
        ASSERT_TRUE(program.Key("Esc"));
    }
    EXPECT_EQ("", LuCloseProgram(program));
}

} // namespace
