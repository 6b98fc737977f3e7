// Finding moved media files in a folder tree and the substitute paths, on a scratch folder tree.
#include "LuMediaRelocation.h"

#include "LuEffectWorkspace.h"
#include "LuNodeTestClasses.h"
#include "LuPath.h"
#include "LuScriptedUiServices.h"
#include "LuTestTempDir.h"

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class LuMediaRelocationTest : public LuHostTest
{
protected:
    void SetUp() override
    {
        LuHostTest::SetUp();
        ASSERT_TRUE(dir.IsValid());
        LuSetUiServices(&ui);
    }
    void TearDown() override
    {
        LuSetUiServices(nullptr);
        host->workspace = nullptr;
        LuHostTest::TearDown();
    }

    // Creates the files (and their folders) below the scratch folder.
    void Files(const std::vector<std::string> &names)
    {
        for (const std::string &name : names) {
            std::filesystem::create_directories(
                std::filesystem::path(dir.Path(name)).parent_path());
            dir.Write(name, "data");
        }
    }
    std::u16string At(const std::string &name) const { return LuUtf8ToUtf16(dir.Path(name)); }

    // The search from folder (below the scratch folder) as a path below the scratch folder, or
    // "(none)".
    std::string Search(const std::string &folder, const std::u16string &fileName)
    {
        LuWChar result[2048] = u"unchanged";
        if (!LuSearchFileTree(At(folder).c_str(), fileName.c_str(), result, 2048)) {
            EXPECT_EQ(LuTestText(std::u16string(result)), "unchanged");
            return "(none)";
        }
        std::string found = LuUtf16ToUtf8(std::u16string(result));
        std::string prefix = dir.Path("");
        if (found.compare(0, prefix.size(), prefix) != 0)
            return "outside: " + found;
        return found.substr(prefix.size());
    }

    // The relocation only asks whether a workspace exists and where it lies.
    void UseWorkspace(const std::string &folder)
    {
        host->workspace = &workspace;
        host->workspacePath = At(folder);
    }

    LuTestTempDir dir;
    LuScriptedUiServices ui;
    LuEffectWorkspace workspace;
};

TEST_F(LuMediaRelocationTest, SearchIsDepthFirstInSortedOrder)
{
    Files({"S/media/stone.dds", "S/B/both.dds", "S/A/x/both.dds", "S/A/y.dds", "S/top.dds",
           "S/A/top.dds", "S/lit/st?ne.dds", "S/a2/st0ne.dds", "S/upper/Stone.DDS", "S/mix/Mix.dds",
           "S/mix/mix.dds"});
    struct Case
    {
        const char *folder;
        const char16_t *name;
        const char *expected;
    };
    const Case cases[] = {
        {"S", u"stone.dds", "S/media/stone.dds"},
        // A hit in the folder itself beats its sub-folders.
        {"S", u"top.dds", "S/top.dds"},
        // A's whole subtree is searched before B.
        {"S", u"both.dds", "S/A/x/both.dds"},
        {"S/B", u"both.dds", "S/B/both.dds"},
        // Names are matched literally: no wildcards.
        {"S", u"*.dds", "(none)"},
        {"S", u"st?ne.dds", "S/lit/st?ne.dds"},
        {"S", u"y.*", "(none)"},
        // Case is ignored, as on the file systems the workspaces come from; the exact case
        // wins within a folder.
        {"S/upper", u"stone.dds", "S/upper/Stone.DDS"},
        {"S/mix", u"mix.dds", "S/mix/mix.dds"},
        {"S/mix", u"MIX.dds", "S/mix/Mix.dds"},
        {"S", u"missing.dds", "(none)"},
        {"S", u"", "(none)"},
        // A folder that cannot be entered fails.
        {"nowhere", u"stone.dds", "(none)"},
        {"S/top.dds", u"stone.dds", "(none)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + LuTestText(std::u16string(c.name)));
        EXPECT_EQ(Search(c.folder, c.name), c.expected);
    }

    LuWChar result[16] = u"unchanged";
    EXPECT_FALSE(LuSearchFileTree(nullptr, u"x", result, 16));
    EXPECT_FALSE(LuSearchFileTree(At("S").c_str(), nullptr, result, 16));
    EXPECT_FALSE(LuSearchFileTree(At("S").c_str(), u"top.dds", nullptr, 16));
    // The result is cut to the given size.
    ASSERT_TRUE(LuSearchFileTree(At("S").c_str(), u"top.dds", result, 6));
    EXPECT_EQ(LuTestText(std::u16string(result)), LuUtf16ToUtf8(At("S/top.dds").substr(0, 5)));
}

TEST_F(LuMediaRelocationTest, SearchSurvivesLinkLoopsAndKeepsTheCurrentFolder)
{
    Files({"S/z/stone.dds", "S/other/file.txt", "T/linked.dds"});
    // S/loop points back at S, S/other/up at S's parent, S/link at T.
    ASSERT_EQ(symlink(dir.Path("S").c_str(), dir.Path("S/loop").c_str()), 0);
    ASSERT_EQ(symlink(dir.Path("").c_str(), dir.Path("S/other/up").c_str()), 0);
    ASSERT_EQ(symlink(dir.Path("T").c_str(), dir.Path("S/link").c_str()), 0);
    std::u16string before = LuPathGetCurrentDirectory();

    EXPECT_EQ(Search("S", u"absent.dds"), "(none)");
    EXPECT_EQ(Search("S", u"stone.dds"), "S/z/stone.dds");
    // Links to folders are followed.
    EXPECT_EQ(Search("S", u"linked.dds"), "S/link/linked.dds");
    EXPECT_EQ(LuTestText(LuPathGetCurrentDirectory()), LuTestText(before));

    // A relative folder is taken from the current folder, which the search leaves alone.
    std::u16string relative = LuPathRelativePathTo(before, At("S"));
    ASSERT_FALSE(relative.empty());
    LuWChar result[2048];
    ASSERT_TRUE(LuSearchFileTree(relative.c_str(), u"stone.dds", result, 2048));
    EXPECT_EQ(LuTestText(std::u16string(result)), LuUtf16ToUtf8(At("S/z/stone.dds")));
    EXPECT_EQ(LuTestText(LuPathGetCurrentDirectory()), LuTestText(before));
}

TEST_F(LuMediaRelocationTest, FolderThatCannotBeEnteredDoesNotSearchTheCurrentOne)
{
    Files({"here.dds"});
    std::string previous = LuUtf16ToUtf8(LuPathGetCurrentDirectory());
    ASSERT_EQ(chdir(dir.Path("").c_str()), 0);
    LuWChar result[2048] = u"unchanged";
    bool found = LuSearchFileTree(At("nowhere").c_str(), u"here.dds", result, 2048);
    bool foundHere = LuSearchFileTree(u".", u"here.dds", result, 2048);
    ASSERT_EQ(chdir(previous.c_str()), 0);
    EXPECT_FALSE(found);
    EXPECT_TRUE(foundHere);
}

TEST_F(LuMediaRelocationTest, NewPathIsRelativeToTheWorkspaceAndTheUserIsTold)
{
    // Workspace W and search folder S are siblings.
    Files({"W/scene.luw", "S/media/stone.dds", "S/stray.dds", "S/s.dds"});
    UseWorkspace("W/");

    LuWChar fileName[2048] = u"textures\\stone.dds";
    ASSERT_TRUE(LuCalculateNewPath(fileName, 2048, At("S").c_str(), true));
    EXPECT_EQ(LuTestText(std::u16string(fileName)), "..\\S\\media\\stone.dds");
    std::vector<LuUiCall> boxes = ui.GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(LuTestText(boxes[0].caption), "Lumora");
    EXPECT_EQ(boxes[0].flags, LU_MB_OK | LU_MB_ICONINFORMATION);
    std::u16string expected =
        u"Lumora did not find the specified file:\n\n\t(" + At("W/textures/stone.dds") +
        u")\n\nLumora will substitute the missing file with the following file:\n\n\t(" +
        At("S/media/stone.dds") + u")\n\nAll subsequent saves will use this adjusted file path.";
    EXPECT_EQ(LuTestText(boxes[0].text), LuTestText(expected));
    ui.ClearCalls();

    struct Case
    {
        const char *what;
        const char16_t *fileName;
        std::u16string searchFolder;
        bool found;
        const char *result;
    };
    const Case cases[] = {
        {"relative search folder from the current folder", u"old\\stone.dds",
         LuPathRelativePathTo(LuPathGetCurrentDirectory(), At("S")), true,
         "..\\S\\media\\stone.dds"},
        {"file in the search folder itself", u"stray.dds", At("S"), true, "..\\S\\stray.dds"},
        {"absolute file name", u"/elsewhere/stray.dds", At("S"), true, "..\\S\\stray.dds"},
        {"below the workspace", u"stone.dds", At(""), true, "..\\S\\media\\stone.dds"},
        {"not found", u"textures\\gone.dds", At("S"), false, "textures\\gone.dds"},
        {"search folder missing", u"stone.dds", At("nowhere"), false, "stone.dds"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LuWChar buffer[2048];
        std::u16string name(c.fileName);
        name.copy(buffer, name.size());
        buffer[name.size()] = 0;
        EXPECT_EQ(LuCalculateNewPath(buffer, 2048, c.searchFolder.c_str(), false), c.found);
        EXPECT_EQ(LuTestText(std::u16string(buffer)), c.result);
    }
    // A failed search with notify set shows nothing.
    LuWChar gone[64] = u"gone.dds";
    EXPECT_FALSE(LuCalculateNewPath(gone, 64, At("S").c_str(), true));
    EXPECT_TRUE(ui.GetMessageBoxes().empty());
    EXPECT_FALSE(LuCalculateNewPath(nullptr, 64, At("S").c_str(), true));
    EXPECT_FALSE(LuCalculateNewPath(gone, 64, nullptr, true));

    // The new path is cut to the buffer's size.
    LuWChar small[8] = u"s.dds";
    ASSERT_TRUE(LuCalculateNewPath(small, 8, At("S").c_str(), false));
    EXPECT_EQ(LuTestText(std::u16string(small)), "..\\S\\s.");
}

TEST_F(LuMediaRelocationTest, RelativeSearchFolderIsTakenFromTheCurrentFolderNotTheWorkspace)
{
    // The program's examples under the current folder, and a folder of the same name beside
    // the workspace: the effect directory that template transfers pass (the Examples folder,
    // relative) means the program's.
    Files({"W/scene.luw", "W/Examples/media/stone.dds", "Examples/media/stone.dds"});
    UseWorkspace("W/");
    std::string previous = LuUtf16ToUtf8(LuPathGetCurrentDirectory());
    ASSERT_EQ(chdir(dir.Path("").c_str()), 0);
    LuWChar fileName[2048] = u"textures\\stone.dds";
    bool found = LuCalculateNewPath(fileName, 2048, u".\\Examples\\", false);
    ASSERT_EQ(chdir(previous.c_str()), 0);
    ASSERT_TRUE(found);
    EXPECT_EQ(LuTestText(std::u16string(fileName)), "..\\Examples\\media\\stone.dds");
}

TEST_F(LuMediaRelocationTest, WithoutWorkspaceTheCurrentFolderIsTheBase)
{
    Files({"S/media/stone.dds"});
    std::u16string current = LuPathGetCurrentDirectory();
    std::u16string expected = LuPathRelativePathTo(current, At("S/media/stone.dds"));
    ASSERT_FALSE(expected.empty());

    LuWChar fileName[2048] = u"stone.dds";
    ASSERT_TRUE(LuCalculateNewPath(fileName, 2048, At("S").c_str(), false));
    EXPECT_EQ(LuTestText(std::u16string(fileName)), LuTestText(expected));

    // A relative search folder is taken from the current folder.
    std::u16string relative = LuPathRelativePathTo(current, At("S"));
    LuWChar again[2048] = u"stone.dds";
    ASSERT_TRUE(LuCalculateNewPath(again, 2048, relative.c_str(), false));
    EXPECT_EQ(LuTestText(std::u16string(again)), LuTestText(expected));
}

} // namespace
