// The external file editor: the argument vector it starts for a node's file (hostile names stay
// one argument, never an option; the desktop's program only for media files without an
// executable bit), the programs stored per node type, and what opening a node starts.
#include "CLuExternalFileEditorPlugIn.h"
#include "LuEditorTestFixture.h"
#include "LuExternalFileLaunch.h"
#include "LuExternalFileSettings.h"
#include "LuExternalOpenerWatch.h"
#include "LuModelData.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

const std::u16string kCwd = u"/work/space/";

bool NeverExecutable(const std::string &)
{
    return false;
}

TEST(LuExternalFileLaunchTest, HostileNamesStayOneAbsoluteArgument)
{
    struct Case
    {
        const char16_t *file;
        const char16_t *program;
        std::vector<std::string> argv;
    };
    const Case cases[] = {
        // A chosen program gets the file as its one parameter, blanks and all.
        {u"/tex/my picture.png", u"/usr/bin/gimp", {"/usr/bin/gimp", "/tex/my picture.png"}},
        {u"/tex/a;rm -rf ~.png",
         u"/opt/My Editor/edit",
         {"/opt/My Editor/edit", "/tex/a;rm -rf ~.png"}},
        {u"/tex/$(touch x).dds", u"paint", {"paint", "/tex/$(touch x).dds"}},
        // A relative name becomes absolute: a leading '-' is never an option.
        {u"-rf.png", u"paint", {"paint", "/work/space/-rf.png"}},
        {u".\\Media\\-x `id`.tga", u"", {"xdg-open", "/work/space/Media/-x `id`.tga"}},
        // Without a program: the desktop's program, for media files only.
        {u"/models/torus.X", u"", {"xdg-open", "/models/torus.X"}},
        {u"/tex/quote\".bmp", u"", {"xdg-open", "/tex/quote\".bmp"}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(LuTestText(std::u16string(test.file)));
        const LuExternalLaunch launch =
            LuBuildExternalLaunch(test.file, test.program, kCwd, NeverExecutable);
        EXPECT_EQ(test.argv, launch.argv);
        EXPECT_TRUE(launch.refusal.empty());
    }
}

TEST(LuExternalFileLaunchTest, TheDesktopGetsNoUnknownTypeAndNoExecutable)
{
    const char16_t *refused[] = {u"/tmp/evil.sh", u"/tmp/evil.desktop", u"/tmp/noextension",
                                 u"/tmp/picture.png.exe", u""};
    for (const char16_t *file : refused) {
        SCOPED_TRACE(LuTestText(std::u16string(file)));
        const LuExternalLaunch launch = LuBuildExternalLaunch(file, u"", kCwd, NeverExecutable);
        EXPECT_TRUE(launch.argv.empty());
        EXPECT_FALSE(launch.refusal.empty());
    }
    const LuExternalLaunch executable = LuBuildExternalLaunch(
        u"/tmp/run.png", u"", kCwd, [](const std::string &path) { return path == "/tmp/run.png"; });
    EXPECT_TRUE(executable.argv.empty());
    EXPECT_NE(std::u16string::npos, executable.refusal.find(u"executable"));
    // A chosen program is the user's choice: it gets any file.
    EXPECT_EQ((std::vector<std::string>{"/bin/viewer", "/tmp/evil.sh"}),
              LuBuildExternalLaunch(u"/tmp/evil.sh", u"/bin/viewer", kCwd, NeverExecutable).argv);
}

TEST(LuExternalFileLaunchTest, TheExecutableBitIsReadFromTheFile)
{
    std::string folder = (std::filesystem::temp_directory_path() / "luexec-XXXXXX").string();
    ASSERT_NE(nullptr, mkdtemp(&folder[0]));
    const std::string path = folder + "/run.png";
    std::ofstream(path) << "not a picture";
    ASSERT_EQ(0, chmod(path.c_str(), 0644));
    EXPECT_FALSE(LuFileHasExecutableBit(path));
    ASSERT_EQ(0, chmod(path.c_str(), 0754));
    EXPECT_TRUE(LuFileHasExecutableBit(path));
    EXPECT_FALSE(LuFileHasExecutableBit(folder));
    EXPECT_FALSE(LuFileHasExecutableBit(folder + "/missing.png"));
    std::filesystem::remove_all(folder);
}

class LuExternalFileEditorTest : public LuEditorTest
{
protected:
    void SetUp() override
    {
        LuEditorTest::SetUp();
        plugIn.SetLauncher(
            [this](const std::vector<std::string> &argv, const LuExternalFailure &failure) {
                started.push_back(argv);
                failed.push_back(failure);
                return true;
            });
    }
    CLuExternalFileEditorPlugIn plugIn;
    std::vector<std::vector<std::string>> started;
    std::vector<LuExternalFailure> failed;
};

TEST_F(LuExternalFileEditorTest, ProgramsAreStoredPerNodeTypeInTheApplicationsSettings)
{
    std::u16string path;
    EXPECT_FALSE(LuReadExternalProgram(u"LuTextureVariable", &path));
    ASSERT_TRUE(LuWriteExternalProgram(u"LuTextureVariable", u"/usr/bin/gimp"));
    ASSERT_TRUE(LuWriteExternalProgram(u"LuModelData", u""));
    ASSERT_TRUE(LuWriteExternalProgram(u"LuTextureVariable", u"/usr/bin/krita"));
    ASSERT_TRUE(LuReadExternalProgram(u"LuTextureVariable", &path));
    EXPECT_EQ(u"/usr/bin/krita", path);
    ASSERT_TRUE(LuReadExternalProgram(u"LuModelData", &path));
    EXPECT_EQ(u"", path);
    // The application's settings: nothing is announced to the plug-ins.
    EXPECT_TRUE(host->BroadcastsOf(LU_MSG_NODE_ADDED).empty());
    EXPECT_EQ(std::vector<std::string>{"LuExternalFileEditor"},
              ChildNames(registry.GetGlobalPlugInBranch()));
}

TEST_F(LuExternalFileEditorTest, OpeningStartsTheChosenProgramOrTheDesktopsAndReturnsNoWindow)
{
    const LuPlugInInfo *info = plugIn.GetPlugInInfo();
    EXPECT_EQ("External File Editor", LuTestText(std::u16string(info->name)));
    ASSERT_EQ(2, info->numNodeTypes);
    EXPECT_TRUE(plugIn.HasPropertyDlg());
    EXPECT_EQ(0, plugIn.MessageHandler(LU_MSG_NODE_UPDATED, 0, 0, nullptr));

    auto *model = new LuModelData(u"Torus", u"/models/torus.x");
    ASSERT_TRUE(nodes.effect->AddChild(model));
    EXPECT_EQ(nullptr, plugIn.OpenEditor(nullptr, model));
    ASSERT_EQ(1u, started.size());
    EXPECT_EQ((std::vector<std::string>{"xdg-open", "/models/torus.x"}), started[0]);

    // The desktop's opener is watched: what it says when it fails reaches the Output window,
    // with the page where a program is chosen.
    ASSERT_TRUE(failed[0]);
    failed[0](u"xdg-open: no method available");
    EXPECT_NE(std::u16string::npos,
              host->output.find(u"Torus: the desktop could not open \"/models/torus.x\" "
                                u"(xdg-open: no method available). Choose the program for models "
                                u"on the \"External File Editor\" page of Edit > Preferences."))
        << LuTestText(host->output);

    ASSERT_TRUE(LuWriteExternalProgram(u"LuModelData", u"/opt/Model Tool/tool"));
    plugIn.OpenEditor(nullptr, model);
    ASSERT_EQ(2u, started.size());
    EXPECT_EQ((std::vector<std::string>{"/opt/Model Tool/tool", "/models/torus.x"}), started[1]);
    EXPECT_FALSE(failed[1]) << "a chosen program is not watched";

    EXPECT_EQ(nullptr, plugIn.OpenEditor(nullptr, nullptr));
    EXPECT_EQ(nullptr, plugIn.OpenEditor(nullptr, nodes.plainFloat));
    EXPECT_EQ(2u, started.size());
}

TEST_F(LuExternalFileEditorTest, ARefusalIsToldInTheOutputWindow)
{
    auto *model = new LuModelData(u"Script", u"/models/model.sh");
    ASSERT_TRUE(nodes.effect->AddChild(model));
    plugIn.OpenEditor(nullptr, model);
    EXPECT_TRUE(started.empty());
    EXPECT_NE(std::u16string::npos, host->output.find(u"Script: "));
}

// What an ended opener's error stream tells the user: its last line that is not blank, or its
// exit code when it said nothing.
TEST(LuExternalOpenerWatchTest, TheReasonIsTheLastLineOrTheExitCode)
{
    const struct
    {
        int exitCode;
        const char *errors;
        const char16_t *reason;
    } cases[] = {
        {3, "xdg-open: no method available\n", u"xdg-open: no method available"},
        {1, "warning: first\n  error: second  \n\n", u"error: second"},
        {4, "", u"it ended with code 4"},
        {2, " \n\t\n", u"it ended with code 2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.errors);
        EXPECT_EQ(std::u16string(c.reason), LuExternalOpenerWatch::Reason(c.exitCode, c.errors));
    }
}

} // namespace
