// The program's table of commands: one row per menu item, tool-bar button and key, each run in a
// freshly started program (LuProgramDriver) with an example workspace open and the focus where a
// user would have it (the workspace tree, the Output pane, an MDI child), acting through the
// real main window and asserting what the user then sees: the effect, or the message that says
// why nothing happened. After every row the program must still run, must not have printed a Qt
// warning, and must close cleanly as a user closes it.
//
// A window adds its rows in a file of its own:
//
//     #include "LuProgramCommandTable.h"
//     LU_PROGRAM_COMMAND_ROWS(MyEditorRows)
//     {
//         return {
//             LuCommandRow("F5_CompilesTheEditedShader")
//                 .FocusTree("Textured/Textured_HLSL/Pass 0/Vertex Shader")
//                 .Keys("F5")
//                 .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
//                     EXPECT_NE(program.OutputText().find("Compiling"), std::string::npos);
//                 }),
//         };
//     }
//
// and builds its table with lu_add_program_command_table(<test target> SOURCES <row files>) in
// CMake (app/source/shell/tests/program/CMakeLists.txt), which makes a `gui` test per row.
#pragma once

#include "LuProgramDriver.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

// The workspace tree's view, for selectors and row paths ("Textured/Textured_HLSL").
extern const char kLuTreeView[];

// Where the focus is put before the action.
enum class LuCommandFocus {
    None,     // where the start left it
    Tree,     // a click on a row of the workspace tree
    Output,   // a click into the Output pane
    MdiChild, // an editor window opened from the tree (Enter on a row), its text control focused
};

// What the program showed before the action, for checks that compare.
struct LuCommandRowBefore
{
    std::string tree;  // LuProgramDriver::WorkspaceTree
    std::string title; // the main window's title
    std::string output;
    std::string focusPath;
    std::vector<std::string> selected; // selected rows of the tree
};

class LuCommandRow
{
public:
    using Check = std::function<void(LuProgramDriver &, const LuCommandRowBefore &)>;
    using Step = std::function<bool(LuProgramDriver &)>;

    // The name becomes the test's name: letters, digits and '_'.
    explicit LuCommandRow(std::string name);

    // The example opened with /OPEN (default "Textured.luw"); "" starts with a new workspace.
    LuCommandRow &Workspace(std::string file);
    // Changes the copied program folder before the start (settings, files).
    LuCommandRow &PrepareFolder(std::function<void(const std::filesystem::path &)> prepare);
    // The test editor plug-in (an MDI child editing cameras) is put beside the program.
    LuCommandRow &WithTestEditor();
    LuCommandRow &FocusTree(std::string rowPath);
    LuCommandRow &FocusOutput();
    // Opens the test editor on the camera row (Enter on it) and clicks into its text.
    LuCommandRow &FocusMdiChild(std::string cameraRowPath);
    // Runs after the focus is placed and before the action; false fails the row.
    LuCommandRow &Prepare(Step step);
    // The action: a menu path, a tool-bar button's tip, or keys (one of them).
    LuCommandRow &Menu(std::vector<std::string> path);
    LuCommandRow &ToolButton(std::string tip);
    LuCommandRow &Keys(std::string keys);
    // The menu item is expected to be disabled (the action then only checks that).
    LuCommandRow &MenuDisabled();
    // What the action must have done.
    LuCommandRow &Expect(Check check);
    // The program stays in a state where closing it asks a question (a modified workspace): the
    // runner answers the save question with this button ("No" by default).
    LuCommandRow &AnswerSaveWith(std::string button);
    // The action ends the program (File > Exit): the runner then checks that it ended cleanly
    // instead of closing it.
    LuCommandRow &EndsProgram();

    const std::string &Name() const { return name; }
    // Runs the row; failures are reported through gtest.
    void Run() const;

private:
    std::string name;
    std::string workspace = "Textured.luw";
    std::function<void(const std::filesystem::path &)> prepareFolder;
    bool testEditor = false;
    LuCommandFocus focus = LuCommandFocus::None;
    std::string focusRow;
    std::vector<Step> prepare;
    std::vector<std::string> menu;
    std::string toolButton;
    std::string keys;
    bool menuDisabled = false;
    std::vector<Check> checks;
    std::string saveAnswer = "No";
    bool endsProgram = false;
};

inline void PrintTo(const LuCommandRow &row, std::ostream *out)
{
    *out << row.Name();
}

using LuCommandRowFactory = std::vector<LuCommandRow> (*)();
// Registers a factory of rows; every registered factory's rows form the table.
bool LuRegisterCommandRows(LuCommandRowFactory factory);
std::vector<LuCommandRow> LuAllCommandRows();

#define LU_PROGRAM_COMMAND_ROWS(group)                                                             \
    static std::vector<LuCommandRow> group();                                                      \
    static const bool group##Registered = LuRegisterCommandRows(&group);                           \
    static std::vector<LuCommandRow> group()

// Closes the program as a user does, answering a save question with the button; "" when it
// ended cleanly (exit code 0, no problem on standard error), otherwise what went wrong.
std::string LuCloseProgram(LuProgramDriver &program, const std::string &saveAnswer = "No");
