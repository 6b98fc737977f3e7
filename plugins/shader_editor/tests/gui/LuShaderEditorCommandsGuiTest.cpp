// The shader editor's rows of the program's table of commands: each key and menu item with the
// focus in a shader page, pressed as a user presses it, with the effect it must have. Keys the
// main frame binds for the tree (Del, Ctrl+Z) act on the text while a code control has the
// focus, and never on the workspace.
#include "LuShaderEditorProgram.h"

#include <QJsonArray>
#include <QJsonObject>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace {

const std::string kHLSLTitle = "Shader Editor : Textured_HLSL";
const char kCode[] = "CLuShaderHLSLCodeEditor";

bool Contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

struct CommandRow
{
    const char *what;
    std::vector<std::string> keys;                      // pressed in order, focus in the code
    std::function<bool(LuShaderEditorProgram &)> check; // the effect
};

TEST(LuShaderEditorCommandsGuiTest, KeysWithTheFocusInAShaderPage)
{
    LuShaderEditorProgram editor;
    ASSERT_TRUE(editor.Start()) << editor.Error();
    LuProgramDriver &program = editor.Driver();
    ASSERT_TRUE(editor.OpenShader(kHLSLEffect, "Pass 0", "Vertex Shader")) << editor.Error();
    ASSERT_TRUE(editor.WaitForEditor(kHLSLTitle)) << program.Error();
    ASSERT_TRUE(editor.ClickIntoCode());
    ASSERT_TRUE(program.Type("\nabcdef"));
    const std::string tree = program.WorkspaceTree();

    const CommandRow rows[] = {
        {"Del deletes the character after the caret",
         {"Left", "Left", "Left", "Del"},
         [](LuShaderEditorProgram &e) { return Contains(e.Text(kCode), "abcef"); }},
        {"Ctrl+Z takes back the text's last change",
         {"Ctrl+Z"},
         [](LuShaderEditorProgram &e) { return Contains(e.Text(kCode), "abcdef"); }},
        {"Ctrl+L deletes the caret's line",
         {"Ctrl+L"},
         [](LuShaderEditorProgram &e) { return !Contains(e.Text(kCode), "abc"); }},
        {"Ctrl+Tab shows the pixel page",
         {"Ctrl+Tab"},
         [](LuShaderEditorProgram &e) { return e.Text("ShaderPassTabBar") == "Pixel Shader"; }},
        {"Ctrl+Tab comes back to the vertex page",
         {"Ctrl+Tab"},
         [](LuShaderEditorProgram &e) { return e.Text("ShaderPassTabBar") == "Vertex Shader*"; }},
        {"F5 compiles the page's shader after committing it",
         {"F5"},
         [](LuShaderEditorProgram &e) {
             return e.Text("ShaderPassTabBar") == "Vertex Shader" &&
                    Contains(e.Text("InstructionCountPane"), "Max Op = 256");
         }},
    };
    for (const CommandRow &row : rows) {
        SCOPED_TRACE(row.what);
        for (const std::string &key : row.keys)
            ASSERT_TRUE(program.Key(key)) << key;
        EXPECT_TRUE(program.WaitFor([&] { return row.check(editor); }, 5)) << editor.Text(kCode);
        EXPECT_EQ("CLuShaderCodeControl", program.FocusClass()) << program.FocusPath();
        // The workspace is untouched by keys meant for the text.
        EXPECT_EQ(tree, program.WorkspaceTree());
    }

    EXPECT_EQ("", editor.CloseWithoutSaving()) << program.StandardError();
}

TEST(LuShaderEditorCommandsGuiTest, ThePreferencesPageSetsTheTabWidthOfOpenEditors)
{
    LuShaderEditorProgram editor;
    ASSERT_TRUE(editor.Start()) << editor.Error();
    LuProgramDriver &program = editor.Driver();
    ASSERT_TRUE(editor.OpenShader(kHLSLEffect, "Pass 0", "Vertex Shader")) << editor.Error();
    ASSERT_TRUE(editor.WaitForEditor(kHLSLTitle)) << program.Error();

    ASSERT_TRUE(program.ChooseMenu({"Edit", "Preferences..."})) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.WidgetExists("@modal"); }));
    // The plug-ins' pages follow the general one: the shader editor's is the last tab.
    QRect bar = program.WidgetRect("@modal > QTabBar");
    ASSERT_TRUE(bar.isValid());
    ASSERT_TRUE(program.Click("@modal > QTabBar", QPoint(bar.width() - 30, bar.height() / 2)));
    ASSERT_TRUE(program.WaitFor([&] {
        return program.WidgetText("@modal > QTabBar") == "Shader Editor";
    })) << program.WidgetText("@modal > QTabBar");
    EXPECT_EQ("3", program.WidgetText("@modal > TabSizeEdit"));
    EXPECT_EQ("Courier", program.WidgetText("@modal > FontNameEdit"));
    EXPECT_EQ("10", program.WidgetText("@modal > FontSizeEdit"));
    program.ScreenshotScreen("ShaderEditor_preferences");
    ASSERT_TRUE(program.Click("@modal > TabSizeEdit"));
    ASSERT_TRUE(program.Key("Ctrl+A"));
    ASSERT_TRUE(program.Type("8"));
    ASSERT_TRUE(program.PressDialogButton("OK"));
    // Enter in a box of a page keeps the sheet open and commits the edit; OK closes it.
    if (program.WidgetExists("@modal")) {
        ASSERT_TRUE(program.PressDialogButton("OK"));
    }
    ASSERT_TRUE(program.WaitFor([&] { return !program.WidgetExists("@modal"); }));

    // A tab typed after one character reaches the next stop, eight columns on.
    ASSERT_TRUE(editor.ClickIntoCode());
    ASSERT_TRUE(program.Type("\nx\ty"));
    EXPECT_TRUE(Contains(editor.Text(kCode), "x       y")) << editor.Text(kCode);

    EXPECT_EQ("", editor.CloseWithoutSaving()) << program.StandardError();
    // The settings reach the settings file when the application closes.
    std::ifstream in(program.Folder() / "data" / "lu_registry.luw");
    std::stringstream settings;
    settings << in.rdbuf();
    EXPECT_TRUE(std::regex_search(settings.str(),
                                  std::regex("NAME=\"LuShaderEditor\"[^]*NAME=\"Tab Size\"[^>]*"
                                             "VALUE=\"8\"")))
        << settings.str().substr(0, 2000);
}

} // namespace
