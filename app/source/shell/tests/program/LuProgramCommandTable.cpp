/*
 * Turns declarative rows into live test runs. Factories of rows are collected while static objects
 * initialise, LuAllCommandRows flattens them into one list, and a row's chained setters only store
 * what to do later. Run then starts a fresh program, places the focus, runs the preparations,
 * takes a snapshot, performs one action and hands the snapshot to the checks. Unless the action
 * itself ends the program, LuCloseProgram shuts it down through its main window. Trouble at the
 * close comes back as text, and an empty string means a clean end.
 */
#include "LuProgramCommandTable.h"

#include <QJsonDocument>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <sstream>
#include <thread>

const char kLuTreeView[] = "@pane:1000 > CLuWorkspaceEditorTreeCtrl";

namespace {

// The list is a function-local static, so it is built on first use. Registrations run from static
// initialisers in other source files, whose order is unspecified, and a plain global might not
// exist yet.
std::vector<LuCommandRowFactory> &Factories()
{
    static std::vector<LuCommandRowFactory> factories;
    return factories;
}

std::string Tail(const std::string &text, size_t lines)
{
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    std::string tail;
    // Guards the unsigned subtraction: 25 lines with a limit of 20 start at index 5, while 3 lines
    // start at 0 instead of wrapping round.
    for (size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i)
        tail += all[i] + "\n";
    return tail;
}

} // namespace

// The result carries no information. It gives LU_PROGRAM_COMMAND_ROWS a value to initialise a
// static bool with, which is what makes the registration run before main.
bool LuRegisterCommandRows(LuCommandRowFactory factory)
{
    Factories().push_back(factory);
    return true;
}

// The factories are called here and not at registration, so each call builds new rows. Their order
// between source files is not fixed.
std::vector<LuCommandRow> LuAllCommandRows()
{
    std::vector<LuCommandRow> rows;
    for (LuCommandRowFactory factory : Factories())
        for (LuCommandRow &row : factory())
            rows.push_back(std::move(row));
    return rows;
}

LuCommandRow::LuCommandRow(std::string rowName)
    : name(std::move(rowName))
{
    // Keys read as one word ("Ctrl+C" becomes "CtrlC"); other signs become '_'.
    name.erase(std::remove(name.begin(), name.end(), '+'), name.end());
    // "File > Exit" becomes "File___Exit". Names that differ only in replaced signs end up equal,
    // and googletest needs unique ones. The cast matters because isalnum is undefined for negative
    // char values.
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
}

LuCommandRow &LuCommandRow::Workspace(std::string file)
{
    workspace = std::move(file);
    return *this;
}

LuCommandRow &LuCommandRow::PrepareFolder(std::function<void(const std::filesystem::path &)> step)
{
    prepareFolder = std::move(step);
    return *this;
}

LuCommandRow &LuCommandRow::WithTestEditor()
{
    testEditor = true;
    return *this;
}

LuCommandRow &LuCommandRow::FocusTree(std::string rowPath)
{
    focus = LuCommandFocus::Tree;
    focusRow = std::move(rowPath);
    return *this;
}

LuCommandRow &LuCommandRow::FocusOutput()
{
    focus = LuCommandFocus::Output;
    return *this;
}

// Also switches the test editor on, since the window to be focused comes from that plug-in.
LuCommandRow &LuCommandRow::FocusMdiChild(std::string cameraRowPath)
{
    focus = LuCommandFocus::MdiChild;
    focusRow = std::move(cameraRowPath);
    testEditor = true;
    return *this;
}

// Steps and checks accumulate and run in the order added, whereas a second Menu, ToolButton or
// Keys call replaces the first.
LuCommandRow &LuCommandRow::Prepare(Step step)
{
    prepare.push_back(std::move(step));
    return *this;
}

LuCommandRow &LuCommandRow::Menu(std::vector<std::string> path)
{
    menu = std::move(path);
    return *this;
}

LuCommandRow &LuCommandRow::ToolButton(std::string tip)
{
    toolButton = std::move(tip);
    return *this;
}

LuCommandRow &LuCommandRow::Keys(std::string pressed)
{
    keys = std::move(pressed);
    return *this;
}

LuCommandRow &LuCommandRow::MenuDisabled()
{
    menuDisabled = true;
    return *this;
}

LuCommandRow &LuCommandRow::Expect(Check check)
{
    checks.push_back(std::move(check));
    return *this;
}

LuCommandRow &LuCommandRow::AnswerSaveWith(std::string button)
{
    saveAnswer = std::move(button);
    return *this;
}

LuCommandRow &LuCommandRow::EndsProgram()
{
    endsProgram = true;
    return *this;
}

std::string LuCloseProgram(LuProgramDriver &program, const std::string &saveAnswer)
{
    // A program that has already ended counts as a failure here, even with exit code 0, because
    // nobody asked it to close.
    if (!program.IsRunning())
        return "the program is not running: " + program.ExitDescription() + "\n" +
               Tail(program.StandardError(), 20);
    program.RequestClose();
    // The save question of a modified workspace is answered as the row says.
    // A modeless dialog left open (a generator's sheet) has no such button: the question may
    // still be on its way, so the close goes on waiting for it until the time runs out.
    int answered = 0;
    std::string unanswered;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!program.WaitForExit(0)) {
        if (std::chrono::steady_clock::now() > end) {
            if (!unanswered.empty())
                return "a window is open at the close: " + unanswered;
            return "the program did not end after its main window was closed; top-level "
                   "windows: " +
                   QJsonDocument(program.Ask("toplevels")[QStringLiteral("toplevels")].toArray())
                       .toJson(QJsonDocument::Compact)
                       .toStdString();
        }
        std::string text = program.DialogText();
        if (!text.empty()) {
            if (program.PressDialogButton(saveAnswer)) {
                // Three answers are accepted, and a fourth press means that the question keeps
                // coming back.
                if (++answered > 3)
                    return "the close asked more than three times: " + text;
                unanswered.clear();
            } else {
                unanswered = text;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::string problems = program.ExitDescription();
    for (const std::string &line : program.StandardErrorProblems())
        problems += (problems.empty() ? "" : "\n") + line;
    return problems;
}

// The ASSERT macros return from this function at once, so it must stay void. The driver is a local
// object, and its destructor then kills the program and removes its folder.
void LuCommandRow::Run() const
{
    LuProgramOptions options;
    options.workspace = workspace;
    options.prepare = prepareFolder;
    options.testEditor = testEditor;
    LuProgramDriver program(options);
    ASSERT_TRUE(program.Start()) << program.Error();

    switch (focus) {
    case LuCommandFocus::None:
        break;
    case LuCommandFocus::Tree:
        ASSERT_TRUE(program.ClickItem(kLuTreeView, focusRow)) << program.Error();
        ASSERT_EQ("CLuWorkspaceEditorTreeCtrl", program.FocusClass()) << program.FocusPath();
        break;
    case LuCommandFocus::Output:
        ASSERT_TRUE(program.Click("@output", QPoint(40, 8))) << program.Error();
        ASSERT_EQ("LuEditorWindow", program.FocusClass()) << program.FocusPath();
        break;
    // The title uses the last part of the path: "Cameras/Main" gives "Camera: Main". Without a
    // slash, npos + 1 is 0 and the whole path is used.
    case LuCommandFocus::MdiChild: {
        // The test editor titles its window after the camera; the one just opened is active.
        const std::string title = "Camera: " + focusRow.substr(focusRow.rfind('/') + 1);
        ASSERT_TRUE(program.ClickItem(kLuTreeView, focusRow)) << program.Error();
        ASSERT_TRUE(program.Key("Return"));
        ASSERT_TRUE(program.WaitForMdiChild(title)) << program.Error();
        ASSERT_TRUE(program.Click("@mdi > LuProgramTestEditorText")) << program.Error();
        ASSERT_EQ("LuProgramTestEditorText", program.FocusName()) << program.FocusPath();
        break;
    }
    }
    for (const Step &step : prepare)
        ASSERT_TRUE(step(program)) << "preparing the row: " << program.Error();

    // Taken after the preparations, so that a comparison in a check shows the action's effect
    // alone.
    LuCommandRowBefore before;
    before.tree = program.WorkspaceTree();
    before.title = program.Title();
    before.output = program.OutputText();
    before.focusPath = program.FocusPath();
    before.selected = program.SelectedItems(kLuTreeView);

    if (!menu.empty()) {
        bool chosen = program.ChooseMenu(menu);
        if (menuDisabled) {
            EXPECT_FALSE(chosen) << "the menu item is enabled";
            // ChooseMenu also fails for an item that does not exist. The word "disabled" in its
            // error tells the two cases apart.
            EXPECT_NE(program.Error().find("disabled"), std::string::npos) << program.Error();
        } else {
            ASSERT_TRUE(chosen) << program.Error();
        }
    } else if (!toolButton.empty()) {
        ASSERT_TRUE(program.ClickToolButton(toolButton)) << program.Error();
    } else if (!keys.empty()) {
        ASSERT_TRUE(program.Key(keys)) << program.Error();
    }
    if (endsProgram) {
        ASSERT_TRUE(program.WaitForExit(60)) << "the program still runs";
        // The connection is closed by now, so these checks can use what outlives the program, such
        // as its captured output, but not live questions.
        for (const Check &check : checks)
            check(program, before);
        std::string problems = program.ExitDescription();
        for (const std::string &line : program.StandardErrorProblems())
            problems += (problems.empty() ? "" : "\n") + line;
        EXPECT_EQ("", problems);
        return;
    }
    program.Settle();
    ASSERT_TRUE(program.IsRunning()) << "the program ended: " << program.ExitDescription() << "\n"
                                     << Tail(program.StandardError(), 30);

    for (const Check &check : checks) {
        check(program, before);
        // A failed ASSERT inside a check leaves only that check, so the loop has to stop itself.
        if (::testing::Test::HasFatalFailure())
            break;
    }
    std::vector<std::string> problems = program.StandardErrorProblems();
    // The streamed part is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ("", LuCloseProgram(program, saveAnswer));
}
