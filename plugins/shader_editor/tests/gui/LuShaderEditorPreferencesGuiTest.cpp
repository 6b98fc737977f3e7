// The shader editor's page of the preferences in the running program: opened from the Edit
// menu, its tab width reaches the open editors on OK and the settings file when the program
// ends.
#include "LuProgramCommandTable.h"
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

TEST(LuShaderEditorPreferencesGuiTest, ThePreferencesPageSetsTheTabWidthOfOpenEditors)
{
    LuShaderEditorProgram editor;
    ASSERT_TRUE(editor.Start()) << editor.Error();
    LuProgramDriver &program = editor.Driver();
    ASSERT_TRUE(editor.OpenShader(kHLSLEffect, "Pass 0", "Vertex Shader")) << editor.Error();
    ASSERT_TRUE(editor.WaitForEditor(kHLSLTitle)) << program.Error();

    ASSERT_TRUE(program.ChooseMenu({"Edit", "Preferences..."})) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.WidgetExists("@modal"); }));
    // The plug-ins' pages follow the general one in the order the plug-ins load: the first tab
    // clicked, the Right key goes from page to page up to the shader editor's.
    ASSERT_TRUE(program.Click("@modal > QTabBar", QPoint(12, 8)));
    for (int page = 0; page < 12 && program.WidgetText("@modal > QTabBar") != "Shader Editor";
         ++page)
        ASSERT_TRUE(program.Key("Right"));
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

    EXPECT_EQ("", LuCloseProgram(program)) << program.StandardError();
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
