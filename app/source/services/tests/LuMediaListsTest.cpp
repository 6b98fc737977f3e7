// The media lists over a temporary folder tree: filter text from the loaders' file types, the
// extensions a filter yields, folder scans (case of extensions, folders skipped, the current
// directory untouched), the scan caches and the merged lists.
#include "LuMediaLists.h"

#include "LuPath.h"
#include "LuUnicode.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string Utf8(const std::u16string &text)
{
    return LuUtf16ToUtf8(text);
}

// Drops the folders, whose temporary name differs from run to run, but keeps order and duplicates,
// so the tests can check both.
std::vector<std::string> Names(const std::vector<std::u16string> &paths)
{
    std::vector<std::string> names;
    for (const std::u16string &path : paths)
        names.push_back(Utf8(LuPathGetFileName(path)));
    return names;
}

// Loaders as the host would offer them: one geometry filter, one texture filter per type, and
// a refusal list; every question is counted.
class FakeLoaders : public ILuMediaLoaders
{
public:
    std::u16string GetGeometryFileFilter() override { return geometryFilter; }
    std::u16string GetTextureFileFilter(LuTextureType type) override
    {
        // For a type without an entry, operator[] adds an empty filter and returns it, and an
        // empty filter yields no extensions.
        return textureFilters[type];
    }
    bool CanLoadGeometry(const std::u16string &file) override
    {
        // The question is counted before it is answered, so refused files count too. The refusal
        // looks at the file name alone, whatever folder the file is in.
        ++questions;
        return refused.count(Utf8(LuPathGetFileName(file))) == 0;
    }
    // The type is ignored, so a refused name is refused as a 2D, volume and cube texture alike.
    bool CanLoadTexture(LuTextureType, const std::u16string &file) override
    {
        ++questions;
        return refused.count(Utf8(LuPathGetFileName(file))) == 0;
    }

    std::u16string geometryFilter = u"X files|*.x|All Formats (*.*)|*.*||";
    // Only type 0 lists *.tga, while all three list *.dds. A .tga file must therefore stay out of
    // the volume and cube lists, and a .dds file can appear in each of them.
    std::map<int, std::u16string> textureFilters = {
        {0, u"All supported formats (*.tga;*.dds;)|*.tga;*.dds;|Targa|*.tga|DDS|*.dds|"
            u"All Formats (*.*)|*.*||"},
        {1, u"Volume DDS|*.dds|All Formats (*.*)|*.*||"},
        {2, u"Cube DDS|*.dds|All Formats (*.*)|*.*||"}};
    std::set<std::string> refused;
    // Lets a test tell whether a rebuild asked the loaders again or used answers it already had.
    int questions = 0;
};

class LuMediaListsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/lumora-media-XXXXXX";
        root = mkdtemp(pattern);
        mkdir((root + "/models").c_str(), 0755);
        mkdir((root + "/textures").c_str(), 0755);
        mkdir((root + "/workspace").c_str(), 0755);
    }
    void TearDown() override { std::system(("rm -rf '" + root + "'").c_str()); }
    // The temporary stream is closed at the end of the statement, so the file is on disk when the
    // call returns. A new name also changes the modification time of its folder, which the rescan
    // tests depend on. The folder must exist already, since a stream creates none.
    void Touch(const std::string &relative) { std::ofstream(root + "/" + relative) << "x"; }
    std::u16string Folder(const std::string &relative)
    {
        return LuUtf8ToUtf16(root + "/" + relative + "/");
    }
    // The three folders are distinct, so files put in one of them show up in the lists only
    // through that folder.
    LuMediaLists::Folders AllFolders()
    {
        LuMediaLists::Folders folders;
        folders.defaultModels = Folder("models");
        folders.defaultTextures = Folder("textures");
        folders.workspace = Folder("workspace");
        return folders;
    }

    std::string root;
};

} // namespace

TEST(LuMediaFilterTest, FilterListsEveryPatternThenEachLoaderThenAllFormats)
{
    struct Case
    {
        const char *name;
        std::vector<LuMediaFileTypes> loaders;
        std::u16string filter;
        std::u16string first;
    };
    // With two loaders the patterns are joined in loader order, each followed by a semicolon, to
    // "*.x;*.tga;*.dds;", and then every type gets its own entry. Without any pattern the combined
    // entry is left out and only the entry for all formats remains.
    const std::vector<Case> cases = {
        {"no loader", {}, u"All Formats (*.*)|*.*||", u"*.*"},
        {"a loader without types", {{}}, u"All Formats (*.*)|*.*||", u"*.*"},
        {"two loaders",
         {{{u"X files"}, {u"*.x"}}, {{u"Targa", u"DDS"}, {u"*.tga", u"*.dds"}}},
         u"All supported formats (*.x;*.tga;*.dds;)|*.x;*.tga;*.dds;|X files|*.x|Targa|*.tga|"
         u"DDS|*.dds|All Formats (*.*)|*.*||",
         u"*.x"},
        {"the first pattern comes from the first loader that has one",
         {{}, {{u"Targa"}, {u"*.tga"}}},
         u"All supported formats (*.tga;)|*.tga;|Targa|*.tga|All Formats (*.*)|*.*||",
         u"*.tga"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The starting text shows that the output is written even when no loader has a type: it
        // must then become "*.*".
        std::u16string first = u"unchanged";
        EXPECT_EQ(Utf8(LuBuildFileFilter(c.loaders, &first)), Utf8(c.filter));
        EXPECT_EQ(Utf8(first), Utf8(c.first));
        // The second argument is optional, and a null pointer must not change the filter text.
        EXPECT_EQ(Utf8(LuBuildFileFilter(c.loaders, nullptr)), Utf8(c.filter));
    }
}

TEST(LuMediaFilterTest, OnlySingleExtensionPatternsGiveUsableEntries)
{
    struct Case
    {
        std::u16string filter;
        std::vector<std::string> extensions;
    };
    // Entries are judged one by one: the combined "*.tga;*.dds;" and "*.*" give nothing, while
    // "*.Tga" gives "TGA" in upper case. An entry also has to be closed by a bar, so
    // "Broken|*.png" yields nothing although its pattern names one extension.
    const std::vector<Case> cases = {
        {u"All Formats (*.*)|*.*||", {}},
        {u"X files|*.x|All Formats (*.*)|*.*||", {"X"}},
        {u"All supported formats (*.tga;*.dds;)|*.tga;*.dds;|Targa|*.Tga|DDS|*.dds|"
         u"All Formats (*.*)|*.*||",
         {"TGA", "DDS"}},
        // Two extensions in one entry name no single extension.
        {u"Images|*.bmp;*.dib|All Formats (*.*)|*.*||", {}},
        {u"", {}},
        {u"Broken|", {}},
        {u"Broken|*.png", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Utf8(c.filter));
        std::vector<std::string> got;
        for (const std::u16string &e : LuFilterExtensions(c.filter))
            got.push_back(Utf8(e));
        EXPECT_EQ(got, c.extensions);
    }
}

TEST_F(LuMediaListsTest, ScanFindsFilesByExtensionIgnoringCaseWithoutChangingDirectory)
{
    Touch("models/teapot.x");
    Touch("models/BOX.X");
    Touch("models/readme");
    Touch("models/notes.txt");
    // A folder whose name matches the pattern must not be listed as a file, and inner.x below
    // shows that the scan does not descend into subfolders.
    mkdir((root + "/models/folder.x").c_str(), 0755);
    mkdir((root + "/models/sub").c_str(), 0755);
    Touch("models/sub/inner.x");
    std::u16string before = LuPathGetCurrentDirectory();

    std::vector<std::u16string> found =
        LuScanMediaFolder(Folder("models"), u"X files|*.x|All Formats (*.*)|*.*||");
    // The result is ordered by name: BOX.X comes first although teapot.x was created before it.
    EXPECT_EQ(Names(found), (std::vector<std::string>{"BOX.X", "teapot.x"}));
    for (const std::u16string &path : found)
        EXPECT_TRUE(LuPathFileExists(path)) << Utf8(path);
    EXPECT_EQ(Utf8(LuPathGetCurrentDirectory()), Utf8(before));

    // A relative folder is taken from the current directory, which stays where it was.
    ASSERT_EQ(chdir(root.c_str()), 0);
    // The directory is asked for again instead of being taken from root, so the comparison below
    // does not depend on how the system spells the path.
    std::u16string here = LuPathGetCurrentDirectory();
    // The folder is given without a separator at its end here, unlike the texts that Folder()
    // makes.
    EXPECT_EQ(Names(LuScanMediaFolder(u"models", u"X|*.x||")),
              (std::vector<std::string>{"BOX.X", "teapot.x"}));
    EXPECT_EQ(Utf8(LuPathGetCurrentDirectory()), Utf8(here));
    // The current directory belongs to the whole process, so it is put back for the tests that run
    // later.
    ASSERT_EQ(chdir(LuPathToNative(before).c_str()), 0);

    EXPECT_TRUE(LuScanMediaFolder(Folder("missing"), u"X|*.x||").empty());
    // The folder does hold .x files, but an entry with two extensions gives none to search for, so
    // nothing is found.
    EXPECT_TRUE(LuScanMediaFolder(Folder("models"), u"Both|*.x;*.y||").empty());
    // A time of 0 stands for a folder that is not there, so an existing folder has to give another
    // value.
    EXPECT_EQ(LuGetFolderTime(Folder("missing")), 0);
    EXPECT_NE(LuGetFolderTime(Folder("models")), 0);
}

TEST_F(LuMediaListsTest, ListsMergeWorkspaceFirstAndKeepOnlyWhatALoaderAccepts)
{
    Touch("models/default.x");
    Touch("workspace/local.x");
    Touch("workspace/refused.x");
    Touch("textures/stone.tga");
    Touch("textures/sky.dds");
    Touch("workspace/wood.tga");
    FakeLoaders loaders;
    loaders.refused = {"refused.x"};
    LuMediaLists lists;
    lists.Rebuild(AllFolders(), loaders);

    // The lists are joined and not sorted as a whole: local.x from the workspace stands before
    // default.x. The file refused.x matches the filter and is left out because the loader turns it
    // down.
    EXPECT_EQ(Names(lists.GetModels()), (std::vector<std::string>{"local.x", "default.x"}));
    // Within one folder the order is by name across extensions: sky.dds precedes stone.tga
    // although the filter names *.tga first.
    EXPECT_EQ(Names(lists.GetTextures(LU_TEXTURE_2D)),
              (std::vector<std::string>{"wood.tga", "sky.dds", "stone.tga"}));
    EXPECT_EQ(Names(lists.GetTextures(LU_TEXTURE_VOLUME)), (std::vector<std::string>{"sky.dds"}));
    EXPECT_EQ(Names(lists.GetTextures(LU_TEXTURE_CUBEMAP)), (std::vector<std::string>{"sky.dds"}));
    // A type outside 0 to 2 gives an empty list instead of reading past the known types.
    EXPECT_TRUE(lists.GetTextures(3).empty());
    EXPECT_TRUE(lists.GetTextures(-1).empty());
}

TEST_F(LuMediaListsTest, FoldersAreScannedAgainOnlyWhenTheyChange)
{
    Touch("models/a.x");
    Touch("textures/a.tga");
    FakeLoaders loaders;
    LuMediaLists lists;
    lists.Rebuild(AllFolders(), loaders);
    // Default models, workspace models, then three texture types in each of the two folders.
    EXPECT_EQ(lists.GetScanCount(), 8);
    // The count so far is kept, because the first rebuild has already asked about the files it
    // found.
    int questions = loaders.questions;

    lists.Rebuild(AllFolders(), loaders);
    EXPECT_EQ(lists.GetScanCount(), 8);
    // The loaders' answers are kept along with the scans, so an unchanged folder costs no new
    // question either.
    EXPECT_EQ(loaders.questions, questions);
    EXPECT_EQ(Names(lists.GetModels()), (std::vector<std::string>{"a.x"}));

    // A file appearing changes its folder's time: that folder alone is scanned again.
    Touch("models/b.x");
    lists.Rebuild(AllFolders(), loaders);
    // The default model folder serves one list only, so one scan is added: 8 + 1 = 9.
    EXPECT_EQ(lists.GetScanCount(), 9);
    EXPECT_EQ(Names(lists.GetModels()), (std::vector<std::string>{"a.x", "b.x"}));

    Touch("workspace/w.tga");
    lists.Rebuild(AllFolders(), loaders);
    // The workspace folder serves models and textures: 1 + 3 scans.
    EXPECT_EQ(lists.GetScanCount(), 13);
    EXPECT_EQ(Names(lists.GetTextures(LU_TEXTURE_2D)),
              (std::vector<std::string>{"w.tga", "a.tga"}));

    // Another folder text is another key, even for the same files.
    LuMediaLists::Folders moved = AllFolders();
    // This names the same directory, but the default texture folder is scanned again for its three
    // types: 13 + 3 = 16. The merged list keeps the same names.
    moved.defaultTextures = LuUtf8ToUtf16(root + "/textures/./");
    lists.Rebuild(moved, loaders);
    EXPECT_EQ(lists.GetScanCount(), 16);
    EXPECT_EQ(Names(lists.GetTextures(LU_TEXTURE_2D)),
              (std::vector<std::string>{"w.tga", "a.tga"}));
}

TEST_F(LuMediaListsTest, NoWorkspaceFolderLeavesOnlyTheDefaultsAndSharedFoldersListTwice)
{
    Touch("models/a.x");
    Touch("workspace/w.x");
    FakeLoaders loaders;
    LuMediaLists lists;
    LuMediaLists::Folders folders = AllFolders();
    lists.Rebuild(folders, loaders);
    EXPECT_EQ(Names(lists.GetModels()), (std::vector<std::string>{"w.x", "a.x"}));

    // After the workspace is closed there is no workspace folder.
    folders.workspace.clear();
    // The file w.x is still on disk, but an empty folder text adds nothing to the list, so only
    // the default model remains.
    lists.Rebuild(folders, loaders);
    EXPECT_EQ(Names(lists.GetModels()), (std::vector<std::string>{"a.x"}));

    // The same folder now counts once as workspace and once as default. Duplicates are not
    // removed, so its single file a.x appears twice.
    folders.workspace = folders.defaultModels;
    lists.Rebuild(folders, loaders);
    EXPECT_EQ(Names(lists.GetModels()), (std::vector<std::string>{"a.x", "a.x"}));
}
