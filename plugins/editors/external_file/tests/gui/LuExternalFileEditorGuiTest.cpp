// The external file editor in the running program: a program chosen in its preferences page (a
// script whose name has a blank, which records its arguments) runs on the model's file when the
// model is opened with "Edit With > External File Editor"; the file arrives as one argument.
#include "LuEditorProgramTest.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace {

const char kModelPath[] = "Environment/Environment/Reflection_HLSL/Sphere";

std::string Read(const std::filesystem::path &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LuExternalFileEditorGuiTest, TheChosenProgramGetsTheModelsFileAsOneArgument)
{
    LuProgramOptions options;
    options.workspace = "Environment.luw";
    options.prepare = [](const std::filesystem::path &folder) {
        const std::filesystem::path script = folder / "record args.sh";
        std::ofstream(script) << "#!/bin/sh\n"
                                 "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done "
                                 "> \"$(dirname \"$0\")/launched.txt\"\n";
        chmod(script.c_str(), 0755);
    };
    LuProgramDriver program(options);
    ASSERT_TRUE(program.Start()) << program.Error();
    const std::filesystem::path script = program.Folder() / "record args.sh";
    const std::filesystem::path launched = program.Folder() / "launched.txt";

    // The models' program, typed into the preferences page.
    ASSERT_TRUE(program.ChooseMenu({"Edit", "Preferences..."})) << program.Error();
    ASSERT_TRUE(
        program.WaitFor([&] { return program.WidgetExists("CLuPreferencesPropertySheet"); }));
    // The first tab clicked, the Right key goes from page to page up to the editor's.
    const std::string models = "CLuPreferencesPropertySheet > modelsProgram";
    ASSERT_TRUE(program.Click("CLuPreferencesPropertySheet > QTabBar", QPoint(12, 8)));
    for (int page = 0; page < 12 && !program.Widget(models)[QStringLiteral("visible")].toBool();
         ++page)
        ASSERT_TRUE(program.Key("Right"));
    ASSERT_TRUE(program.Widget(models)[QStringLiteral("visible")].toBool());
    ASSERT_TRUE(program.Click(models)) << program.Error();
    ASSERT_TRUE(program.Type(script.string()));
    program.Screenshot("LuExternalFileEditor_preferences", "CLuPreferencesPropertySheet");
    ASSERT_TRUE(program.Click("CLuPreferencesPropertySheet > QPushButton{OK}")) << program.Error();
    ASSERT_TRUE(
        program.WaitFor([&] { return !program.WidgetExists("CLuPreferencesPropertySheet"); }));

    // Opened with the external file editor: the script runs with the model's file.
    ASSERT_TRUE(program.ClickItem(kEditorTestTree, kModelPath, 3)) << program.Error();
    ASSERT_TRUE(program.ChoosePopupItem({"Edit With", "External File Editor"})) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return std::filesystem::exists(launched); }, 20));
    EXPECT_TRUE(program.WaitFor([&] { return !Read(launched).empty(); }));
    const std::string expected =
        "[" + (program.ExamplesFolder() / "Media" / "Models" / "Sphere.x").string() + "]\n";
    EXPECT_EQ(expected, Read(launched));
    EXPECT_EQ("", LuEditorCloseWithoutSaving(program));
}

// With no program chosen, the desktop's opener runs on the file; when it fails (a stand-in
// opener first on PATH says what the real one says without a desktop), the Output pane says
// so and where a program is chosen.
TEST(LuExternalFileEditorGuiTest, TheDesktopOpenersFailureIsToldInTheOutputPane)
{
    char pattern[] = "/tmp/lumora-opener-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::filesystem::path folder = pattern;
    const std::filesystem::path opener = folder / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\n"
                             "echo \"$1\" > \"$(dirname \"$0\")/opened.txt\"\n"
                             "echo 'xdg-open: no method available for opening '\"'$1'\" >&2\n"
                             "exit 3\n";
    chmod(opener.c_str(), 0755);
    LuProgramOptions options;
    options.workspace = "Environment.luw";
    const char *path = getenv("PATH");
    options.environment = {{"PATH", folder.string() + ":" + (path ? path : "")}};
    LuProgramDriver program(options);
    ASSERT_TRUE(program.Start()) << program.Error();

    ASSERT_TRUE(program.ClickItem(kEditorTestTree, kModelPath, 3)) << program.Error();
    ASSERT_TRUE(program.ChoosePopupItem({"Edit With", "External File Editor"})) << program.Error();
    const std::string file = (program.ExamplesFolder() / "Media" / "Models" / "Sphere.x").string();
    EXPECT_TRUE(program.WaitFor([&] { return Read(folder / "opened.txt") == file + "\n"; }, 20))
        << Read(folder / "opened.txt");
    const std::string expected = "Sphere: the desktop could not open \"" + file +
                                 "\" (xdg-open: no method available for opening '" + file +
                                 "'). Choose the program for models on the \"External File "
                                 "Editor\" page of Edit > Preferences.";
    EXPECT_TRUE(program.WaitFor(
        [&] { return program.OutputText().find(expected) != std::string::npos; }, 20))
        << program.OutputText();
    program.Screenshot("LuExternalFileEditor_opener_failed", "@output");
    EXPECT_EQ("", LuEditorCloseWithoutSaving(program));
    std::filesystem::remove_all(folder);
}

} // namespace
