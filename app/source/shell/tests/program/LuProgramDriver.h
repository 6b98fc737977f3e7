// The program as a user drives it, for `gui` tests: build/bin/Lumora started from a copy of its
// folder (its own settings, its real plug-ins and an in-program probe), an example workspace
// open, real keys and mouse clicks sent through the X server (XTEST), and the program's state
// read back through the probe. Every window of the program is tested this way, so that
// shortcuts, command routing and focus are the ones a user meets.
//
//     LuProgramDriver program("Textured.luw");
//     ASSERT_TRUE(program.Start()) << program.Error();
//     ASSERT_TRUE(program.ClickItem("@pane:1000", "Effect Workspace/Effect Group 1"));
//     program.Key("Del");
//     EXPECT_TRUE(program.WaitFor([&] { return !program.NodeExists("Effect Group 1"); }));
//     program.Screenshot("tree_after_delete");
//     EXPECT_EQ("", program.Close());  // closed as a user closes it; "" when it ended cleanly
//
// Widgets are named by selectors (see LuProgramProbeServer.h): "@main", "@focus", "@modal",
// "@pane:1000" (the workspace pane's host), "@output", "@mdi", or objectName / class steps
// joined by " > ", e.g. "@pane:1000 > CLuWorkspaceEditorTreeCtrl", "QMessageBox",
// "QPushButton{OK}".
//
// Waiting: input is asynchronous. Every input call ends with Settle() (the X server and then the
// program have handled it); state that follows later (a timer, a redraw) is polled with
// WaitFor. Nothing sleeps for a fixed time to "be sure".
//
// The program's table of commands (one row per menu item, tool button and key) is written
// against this class; later windows add their rows in files of their own.
#pragma once

#include "LuXInput.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QRect>
#include <QString>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

struct LuProgramOptions
{
    // The workspace opened with /OPEN: a file name in the copied Examples folder
    // ("Textured.luw") or an absolute path; empty: the program starts with a new workspace.
    std::string workspace;
    // False: /NOLOGO is passed and no splash is shown.
    bool splash = false;
    // More command-line arguments, after /NOLOGO and /OPEN.
    std::vector<std::string> arguments;
    // More environment variables for the program.
    std::vector<std::pair<std::string, std::string>> environment;
    // Called with the copied folder before the program starts (to change settings or files).
    std::function<void(const std::filesystem::path &)> prepare;
    // A folder made by an earlier driver (KeepFolder) to start in again, with the settings
    // that program saved; empty: a fresh copy of build/bin.
    std::filesystem::path folder;
    // How long the start may take until the main window is up and the workspace loaded.
    int startSeconds = 120;
    // Puts the test editor plug-in beside the program: an editor of cameras in an MDI child
    // with a plain text control that answers no command itself.
    bool testEditor = false;
    // False: Start returns once the main window or a window of the start (an error box) is
    // up, without waiting for the workspace.
    bool waitForWorkspace = true;
    // Runs a window manager (openbox, installed by scripts/install-deps) on the display while
    // the driver lives, for what only a window manager does to the program's windows
    // (maximising, placing with a frame). Without one, a window asked to be maximised keeps its
    // size.
    bool windowManager = false;
};

class LuProgramDriver
{
public:
    explicit LuProgramDriver(LuProgramOptions options = LuProgramOptions());
    // With only the workspace to open.
    explicit LuProgramDriver(const std::string &workspace);
    // Ends a program still running (SIGKILL) and removes the copied folder unless kept.
    ~LuProgramDriver();
    LuProgramDriver(const LuProgramDriver &) = delete;
    LuProgramDriver &operator=(const LuProgramDriver &) = delete;

    // --- start and stop ---
    // Copies the folder, starts the program and waits until its main window is visible and
    // active and the workspace named in the options is loaded. False with Error() set.
    bool Start();
    bool IsRunning();
    // Waits until start-up has finished (the program runs its event loop) with no dialog open;
    // Start does so itself unless told not to wait for the workspace.
    bool WaitUntilStarted(int seconds = 60);
    // The copy of build/bin the program runs from.
    const std::filesystem::path &Folder() const { return folder; }
    // The copied Examples folder (where /OPEN's workspace lies).
    std::filesystem::path ExamplesFolder() const { return folder / "Examples"; }
    // Keeps the folder after the driver is gone (for a restart test).
    void KeepFolder() { keepFolder = true; }
    // Asks the main window to close as the window manager's close button does, then waits for
    // the program to end. Returns "" when it exited with code 0 and its standard error shows no
    // problem (StandardErrorProblems); otherwise what went wrong.
    std::string Close(int seconds = 60);
    // Only the request to close (the program may then ask to save).
    void RequestClose();
    // Waits for the end; false when it still runs after the time. ExitDescription says how.
    bool WaitForExit(int seconds);
    // "" for exit code 0, else "exit code N" or "signal N (name)".
    std::string ExitDescription() const;
    // What the program wrote to standard error so far.
    std::string StandardError() const;
    std::string StandardOutput() const;
    // Lines of standard error that a clean run never writes: Qt warnings, critical and fatal
    // messages, "No such method", sanitizer reports.
    std::vector<std::string> StandardErrorProblems() const;

    // --- input (each ends with Settle) ---
    bool Key(const std::string &keys);
    bool Type(const std::string &utf8);
    // Clicks at a point of a widget: offset from its top-left corner, or its centre when the
    // offset is (-1, -1). Button 1 left, 3 right. Modifiers as in Key ("Ctrl", "Shift+Ctrl").
    bool Click(const std::string &selector, QPoint offset = QPoint(-1, -1), int button = 1,
               const std::string &modifiers = std::string());
    bool DoubleClick(const std::string &selector, QPoint offset = QPoint(-1, -1));
    bool RightClick(const std::string &selector, QPoint offset = QPoint(-1, -1));
    bool ClickAt(QPoint global, int button = 1, const std::string &modifiers = std::string());
    bool DoubleClickAt(QPoint global);
    bool Drag(QPoint fromGlobal, QPoint toGlobal, int button = 1,
              const std::string &modifiers = std::string());
    bool Wheel(const std::string &selector, int steps, QPoint offset = QPoint(-1, -1));
    // Chooses a menu-bar item by the texts a user reads ("File", "Save As..."; mnemonics and
    // keys are ignored, as is a trailing "..."), clicking each level; "*end" names the item
    // whose text ends so (a recent file's path).
    bool ChooseMenu(const std::vector<std::string> &path);
    // Chooses an item of the open popup menu (a context menu) by its text path.
    bool ChoosePopupItem(const std::vector<std::string> &path);
    // Clicks the tool-bar button whose tool tip or text is this.
    bool ClickToolButton(const std::string &tip);
    // Clicks the row of an item view shown at this text path ("Effect Workspace/Effect Group
    // 1"), with a button and modifiers.
    bool ClickItem(const std::string &viewSelector, const std::string &path, int button = 1,
                   const std::string &modifiers = std::string());
    bool DoubleClickItem(const std::string &viewSelector, const std::string &path);
    // Clicks the tab of a tab bar (a QTabBar or a widget holding one) by its text.
    bool ClickTab(const std::string &selector, const std::string &text);
    // Clicks a button by its text in the open dialog or message box (the active modal window
    // first, else the newest other window).
    bool PressDialogButton(const std::string &text);
    // Waits for a file dialog (Qt's own, as the program shows it) and answers it with the path:
    // typed into its name field, then Return. False when no file dialog came.
    bool AnswerFileDialog(const std::string &path);
    // Waits until a dialog or message box is open whose title or text contains the words.
    bool WaitForDialog(const std::string &words, int seconds = 10);
    // Sends the X server's requests and then waits until the program has run the events they
    // caused (and what those posted).
    void Settle(int ms = 30);
    // Polls the condition (settling between tries) until it holds; false after the time.
    bool WaitFor(const std::function<bool()> &condition, int seconds = 10);

    // --- questions (empty or null answers when the program cannot be asked) ---
    // The raw request; {"ok": false, "error": ...} on failure.
    QJsonObject Ask(const QJsonObject &request);
    QJsonObject Ask(const char *cmd, const QString &selector = QString());
    // title, mainVisible, mainActive, mainRect (the frame's), mainMaximized, screenRect (the
    // main window's screen less what panels take), busy, modified, hasWorkspace, workspacePath,
    // canUndo, canRedo, undoName, redoName, focus, modal, popup, activeWindow, status.
    QJsonObject State();
    std::string Title();
    // The focused widget's class and objectName, "" when nothing has the focus.
    std::string FocusClass();
    std::string FocusName();
    // "Class#name > ..." from the top-level window down to the focus.
    std::string FocusPath();
    bool CanUndo();
    bool CanRedo();
    // The names the main frame keeps for its Undo and Redo commands; it refreshes them with its
    // command states (before a key, when a menu opens, every 250 ms): compare within WaitFor.
    std::string UndoName();
    std::string RedoName();
    // The workspace's node tree, one node a line: two blanks per level, "Name (Class)"; hidden
    // nodes (the workspace's settings) are left out.
    std::string WorkspaceTree();
    // By names from the workspace down joined by "/" ("Effect Group 1/Effect1/Pass 0").
    bool NodeExists(const std::string &path);
    std::string NodeClass(const std::string &path);
    // A node's XML attribute ("NAME", "FILE_NAME", ...); "" when it or the node is missing.
    std::string NodeAttribute(const std::string &path, const std::string &attribute);
    // The node saved as XML, for a test that needs more.
    std::string NodeXml(const std::string &path);
    // The messages the host broadcast to plug-ins since the last call (LuMessageType.h
    // numbers), oldest first.
    std::vector<int> BroadcastMessages();
    // Top-level windows shown and hidden since the last call, oldest first: {event ("show" or
    // "hide"), class, title, texts (its labels and text fields when it went)}. A window that
    // came and went within one command (a progress window) is seen here.
    QJsonArray WindowsShown();
    // The clipboard's formats (MIME types) and its text.
    std::vector<std::string> ClipboardFormats();
    std::string ClipboardText();
    // The Output pane's text ("" without an output window).
    std::string OutputText();
    // Rows of an item view ({path, text, depth, selected, current, expanded, children, rect});
    // all: also the rows inside collapsed items.
    QJsonArray ViewRows(const std::string &viewSelector, bool all = false);
    // Text paths of the selected rows of an item view.
    std::vector<std::string> SelectedItems(const std::string &viewSelector);
    std::string CurrentItem(const std::string &viewSelector);
    // Docking panes: {name ("pane_1000"), title, visible, hidden, floating, host, content, rows}.
    QJsonArray Panes();
    QJsonObject Pane(int paneID);
    bool PaneVisible(int paneID);
    // MDI children: {title, active, visible, minimized, maximized, rect, widget}.
    QJsonArray MdiChildren();
    // The MDI child with this title; empty when none has it.
    QJsonObject MdiChild(const std::string &title);
    // Waits until an MDI child with this title is shown (and is the active one when active);
    // false with Error() naming the children there are.
    bool WaitForMdiChild(const std::string &title, bool active = true, int seconds = 10);
    // The titles of the MDI children other than the previews' frames, in the area's order: the
    // program opens a preview by itself for the active effect, so a test counts the windows it
    // opened itself with these.
    std::vector<std::string> MdiTitlesBesidePreviews();
    // Visible top-level windows other than the main window and menus (dialogs, message
    // boxes): {class, title, text, labels, modal, active, buttons: [{text, rect, enabled}]}.
    QJsonArray Windows();
    // The open message box's or dialog's texts ("" when none is open).
    std::string DialogText();
    std::string DialogTitle();
    // The menu bar ({bar: [...], open: [{title, items: [...]}]}).
    QJsonObject Menus();
    // The tool bar's buttons ({text, tip, enabled, checked, icon, id, rect}).
    QJsonArray ToolBarItems(const std::string &selector = "ToolBar");
    // The main frame's command actions ({id, text, shortcuts, enabled, checked}).
    QJsonArray Actions();
    // A widget's description ({class, name, path, visible, enabled, focus, rect, title, text});
    // empty when the selector finds none.
    QJsonObject Widget(const std::string &selector);
    bool WidgetExists(const std::string &selector);
    std::string WidgetText(const std::string &selector);
    QRect WidgetRect(const std::string &selector);

    // --- pictures ---
    // Grabs the widget inside the program (QWidget::grab, which takes OpenGL widgets' content
    // too) into build/screenshots/<name>.png; returns the file ("" on failure).
    std::string Screenshot(const std::string &name, const std::string &selector = "@main");
    // Grabs the whole screen from the X server into build/screenshots/<name>.png (menus and
    // floating windows included).
    std::string ScreenshotScreen(const std::string &name);
    QImage Grab(const std::string &selector = "@main");
    // The paints the widget received since the first call for it (which answers 0): each is
    // one picture of it that reached the screen. -1 when the program cannot be asked.
    long long Paints(const std::string &selector);
    // The program's process, for a measure of what it costs (/proc/<pid>/stat); -1 when none.
    pid_t ProcessId() const { return exited ? -1 : pid; }

    // The last failure of any call, for test messages.
    const std::string &Error() const { return error; }
    LuXInput &Input() { return input; }

private:
    bool Fail(const std::string &why);
    bool Connect();
    bool Send(const QJsonObject &request, QJsonObject *reply);
    QRect RowRect(const std::string &viewSelector, const std::string &path);
    std::string VisibleRows(const std::string &viewSelector);
    bool ClickRect(const QRect &rect, QPoint offset, int button, const std::string &modifiers,
                   bool twice);
    bool HoldModifiers(const std::string &modifiers, bool down);
    // Without a window manager nobody gives a new window the keyboard: before keys are sent,
    // the window a user would be typing into gets it (the modal window, else the active window,
    // else the main window), as a window manager gives it to the window it activates.
    void FocusKeyboardWindow();
    void ReapIfExited();
    bool StartWindowManager();

    LuProgramOptions options;
    std::filesystem::path folder;
    bool keepFolder = false;
    bool reused = false;
    pid_t pid = -1;
    pid_t windowManagerPid = -1;
    int status = 0;
    bool exited = false;
    bool hung = false;
    int socketFd = -1;
    std::string error;
    LuXInput input;
    std::chrono::steady_clock::time_point created = std::chrono::steady_clock::now();
};

// Compares a region of two pictures channel by channel: "" when every pixel of the region lies
// within the tolerance, otherwise the first differing pixel and how many differ. An empty
// region compares the whole pictures, which must then have one size.
std::string LuCompareImages(const QImage &actual, const QImage &expected, QRect region,
                            int tolerance);
// Whether an MDI child's title is that of a preview's frame (the Direct3D or the OpenGL one).
bool LuIsPreviewTitle(const std::string &title);
// The directory gui tests write their screenshots to (build/screenshots).
std::filesystem::path LuScreenshotDirectory();
