// The registry manager over real registry branches and variables: typed entries, window
// placements, recent files, node-name-chain upkeep, the settings file through the real XML
// manager, and the read-only program folder.
#include "CLuRegistryManager.h"

#include "LuBooleanVariable.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuFloatVariable.h"
#include "LuIntegerVariable.h"
#include "LuMessageType.h"
#include "LuPass.h"
#include "LuPath.h"
#include "LuRegistryBranch.h"
#include "LuStringVariable.h"
#include "LuTestHostVariables.h"
#include "LuUnicode.h"
#include "LuWorkspaceXMLFixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A string without a buffer becomes an empty one, since constructing from a null pointer is not
// allowed.
std::string Utf8(const LuString<LuWChar> &text)
{
    return text.GetBuffer() ? LuUtf16ToUtf8(text.GetBuffer()) : "";
}

class CLuRegistryManagerTest : public LuWorkspaceXMLFixture
{
protected:
    // Loading a settings file creates nodes by class name, so the classes it can contain must be
    // known to the host. A later test removes one of them to make a load fail.
    void AddNodeClasses() override
    {
        LuAddVariableNodeClasses(host);
        host.AddNodeClass<LuRegistryBranch>(u"LuRegistryBranch");
    }
    void SetUp() override
    {
        // The base fixture comes first, because the paths below are built from its scratch folder
        // and the nodes need its host.
        LuWorkspaceXMLFixture::SetUp();
        LuSettingsLocation location;
        location.shippedFile = File("data/lu_registry.luw");
        location.userFile = File("config/Lumora/lu_registry.luw");
        // Only the program's data folder is made. The user's config folder is left out on purpose:
        // the last test checks that asking for the file to write creates it.
        mkdir((dir + "/data").c_str(), 0755);
        registry.SetSettingsLocation(location);
        registry.SetHeaderFile(LuUtf8ToUtf16(LU_TEST_DATA_DIR "/LuDTDHeader.luw"));
        root.reset(new LuRegistryBranch);
        root->SetName(u"Lumora_Global_Registry");
        // No settings file exists at this point, and initialising must still succeed and leave a
        // usable global branch.
        ASSERT_TRUE(registry.InitGlobalRegistry(root.get()));
    }
    void TearDown() override
    {
        // Both trees are destroyed before the base fixture takes down the host their nodes were
        // made under.
        root.reset();
        workspace.reset();
        LuWorkspaceXMLFixture::TearDown();
    }
    // A workspace W with group G, effect Old and pass "Pass 0", made active with its local tree.
    void MakeWorkspace()
    {
        workspace.reset(new LuEffectWorkspace(u"W"));
        LuEffectGroup *group = new LuEffectGroup;
        group->SetName(u"G");
        ASSERT_TRUE(workspace->AddChild(group));
        effect = new LuDirectXEffect;
        effect->SetName(u"Old");
        ASSERT_TRUE(group->AddChild(effect));
        LuPass *pass = new LuPass;
        pass->SetName(u"Pass 0");
        ASSERT_TRUE(effect->AddChild(pass));
        // InitLocalRegistry takes no argument and works on the host's active workspace, so the
        // workspace has to be set before the call.
        host.workspace = workspace.get();
        ASSERT_TRUE(registry.InitLocalRegistry());
    }
    LuRegistryBranch *AddBranch(LuNode *parent, const LuWChar *name)
    {
        LuRegistryBranch *branch = new LuRegistryBranch;
        branch->SetName(name);
        EXPECT_TRUE(parent->AddChild(branch));
        return branch;
    }

    CLuRegistryManager registry;
    std::unique_ptr<LuRegistryBranch> root;
    std::unique_ptr<LuEffectWorkspace> workspace;
    // Borrowed from the workspace's tree, which deletes it; null until MakeWorkspace has run.
    LuEffect *effect = nullptr;
};

TEST_F(CLuRegistryManagerTest, TypedEntriesAreCreatedWithTheirDefaultOnFirstRead)
{
    LuRegistryBranch *section = registry.GetGlobalSection(u"MainApp Data");
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(registry.GetGlobalSection(u"MainApp Data"), section);
    EXPECT_EQ(registry.GetInt(section, u"Count", 7), 7);
    // The first read stored 7, so the new default of 9 is ignored. A default counts only while the
    // entry does not exist.
    EXPECT_EQ(registry.GetInt(section, u"Count", 9), 7); // created by the first read
    registry.SetInt(section, u"Count", 11);
    EXPECT_EQ(registry.GetInt(section, u"Count", 0), 11);
    EXPECT_FLOAT_EQ(registry.GetFloat(section, u"Scale", 0.5f), 0.5f);
    registry.SetFloat(section, u"Scale", 2.25f);
    EXPECT_FLOAT_EQ(registry.GetFloat(section, u"Scale", 0.f), 2.25f);

    // Eight units hold seven characters and the terminator. The default text below is exactly
    // seven long, so it fits without being cut.
    LuWChar buffer[8];
    registry.GetString(section, u"Text", u"100% %s", buffer, 8);
    EXPECT_EQ(LuUtf16ToUtf8(buffer), "100% %s"); // percent signs copied unchanged
    registry.SetString(section, u"Text", u"a much longer value than the buffer");
    registry.GetString(section, u"Text", u"", buffer, 8);
    EXPECT_EQ(LuUtf16ToUtf8(buffer), "a much "); // bounded by the caller's size
    // Without a section the caller's default is handed back and nothing is stored, which the count
    // of three entries below confirms.
    registry.GetString(nullptr, u"Text", u"dflt", buffer, 8);
    EXPECT_EQ(LuUtf16ToUtf8(buffer), "dflt");
    EXPECT_EQ(registry.GetInt(nullptr, u"Count", 3), 3);

    // Each key is one entry of its type, named by the key.
    EXPECT_EQ(section->GetNumChildren(), 3);
    EXPECT_NE(dynamic_cast<LuIntegerVariable *>(section->GetFirstChildNamed(u"Count")), nullptr);
    EXPECT_NE(dynamic_cast<LuFloatVariable *>(section->GetFirstChildNamed(u"Scale")), nullptr);
    EXPECT_NE(dynamic_cast<LuStringVariable *>(section->GetFirstChildNamed(u"Text")), nullptr);
}

// A placement is spread over eight named integer entries. Writing creates or updates them, and
// reading accepts them only if the position lies on the virtual screen.
TEST_F(CLuRegistryManagerTest, WindowPlacementsAreStoredAsEightEntriesAndCheckedAgainstTheScreen)
{
    registry.SetVirtualScreen({0, 0, 1920, 1080});
    LuRegistryBranch *branch = registry.GetGlobalSection(u"MainApp Window");
    LuWindowPlacementData data;
    data.x = 10;
    data.y = 20;
    data.width = 800;
    data.height = 600;
    data.minimizedX = -1;
    data.minimizedY = -1;
    data.showStatus = 3;
    data.visible = 1;
    ASSERT_TRUE(registry.WriteWindowPlacement(branch, &data));
    // Only the minimised position changes, so the second write must find the eight entries again
    // instead of adding eight more.
    data.minimizedX = 100;
    data.minimizedY = 200;
    ASSERT_TRUE(registry.WriteWindowPlacement(branch, &data)); // existing entries updated
    EXPECT_EQ(branch->GetNumChildren(), 8);
    EXPECT_EQ(registry.GetInt(branch, u"Minimized X", 0), 100);
    EXPECT_EQ(registry.GetInt(branch, u"Minimized Y", 0), 200);

    LuWindowPlacementData read;
    EXPECT_TRUE(registry.ReadWindowPlacement(branch, &read));
    EXPECT_EQ(read.width, 800);
    EXPECT_EQ(read.showStatus, 3);

    // The minimised position is checked only when neither coordinate is -1. So -1 with 5000 passes
    // although 5000 is off the screen, while 3000 with 10 fails because 3000 exceeds 1920. A
    // normal position of 1921 or -1 is one step outside.
    struct Case
    {
        int x, y, minX, minY;
        bool accepted;
    } cases[] = {
        {0, 0, -1, -1, true},      {1920, 1080, -1, 5000, true}, // edges inclusive; one minimised coordinate -1 is enough
        {1921, 10, -1, -1, false}, {-1, 10, -1, -1, false},      {10, 10, 3000, 10, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // The entries are changed one by one, bypassing WriteWindowPlacement, so values it might
        // not have written can be read back.
        registry.SetInt(branch, u"X", c.x);
        registry.SetInt(branch, u"Y", c.y);
        registry.SetInt(branch, u"Minimized X", c.minX);
        registry.SetInt(branch, u"Minimized Y", c.minY);
        LuWindowPlacementData record;
        // A marker value: a refused read must not have copied anything into the caller's record.
        record.width = 123;
        EXPECT_EQ(registry.ReadWindowPlacement(branch, &record), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(record.width, 123); // left as it was
        }
    }
    // The constructor's defaults are not a placement.
    LuRegistryBranch *empty = registry.GetGlobalSection(u"Empty");
    LuWindowPlacementData defaults;
    EXPECT_FALSE(registry.ReadWindowPlacement(empty, &defaults));

    // Fields not set here keep their defaults. A maximised window is stored as show status 3, and
    // with no minimised position given, that coordinate becomes -1.
    LuWindowGeometry geometry;
    geometry.normalX = 5;
    geometry.normalWidth = 640;
    geometry.maximized = true;
    geometry.visible = true;
    LuWindowPlacementData placed = LuPlacementFromGeometry(geometry);
    EXPECT_EQ(placed.x, 5);
    EXPECT_EQ(placed.width, 640);
    EXPECT_EQ(placed.showStatus, 3);
    EXPECT_EQ(placed.visible, 1);
    EXPECT_EQ(placed.minimizedX, -1);
}

TEST_F(CLuRegistryManagerTest, RecentFilesKeepTheFiveNewestNewestFirst)
{
    // After five files the list is e, d, c, b, a. Adding b again moves it to the front, giving b,
    // e, d, c, a, and f then pushes out a. The d path is written with a dot component to show that
    // paths are normalised before they are stored.
    const char *paths[] = {"/w/a.luw", "/w/b.luw", "/w/c.luw", "/w/./d.luw",
                           "/w/e.luw", "/w/b.luw", "/w/f.luw"};
    int changes = 0;
    // The callback runs once per successful add, including the one that only moves b, hence seven
    // calls for six different files.
    registry.SetRecentFilesChanged([&] { ++changes; });
    for (const char *path : paths)
        EXPECT_TRUE(registry.AddRecentFile(root.get(), LuUtf8ToUtf16(path).c_str()));
    EXPECT_EQ(changes, 7);
    const char *expected[] = {"/w/f.luw", "/w/b.luw", "/w/e.luw", "/w/d.luw", "/w/c.luw"};
    ASSERT_EQ(registry.GetRecentFileCount(root.get()), 5);
    for (int i = 0; i < 5; ++i) {
        LuWChar buffer[260] = {0};
        registry.GetRecentFile(root.get(), i, buffer, 260);
        EXPECT_EQ(LuUtf16ToUtf8(buffer), expected[i]) << i;
    }
    // Index 5 is one past the last entry; the buffer must stay as it was, not be emptied.
    LuWChar untouched[8] = u"keep";
    registry.GetRecentFile(root.get(), 5, untouched, 8);
    EXPECT_EQ(LuUtf16ToUtf8(untouched), "keep");
    // A null path and one of 300 characters are refused, and the caller learns of it from the
    // result.
    EXPECT_FALSE(registry.AddRecentFile(root.get(), nullptr));
    EXPECT_FALSE(registry.AddRecentFile(root.get(), std::u16string(300, u'x').c_str()));
}

TEST_F(CLuRegistryManagerTest, RenamingMatchesWholeNameChainComponents)
{
    MakeWorkspace();
    // The new section is announced with a single added message.
    ASSERT_TRUE(registry.CreateLocalPlugInSection(u"LuPreviewDx9Window"));
    EXPECT_EQ(host.BroadcastsOf(LU_MSG_NODE_ADDED).size(), 1u);
    LuRegistryBranch *section = registry.GetLocalPlugInSection(u"LuPreviewDx9Window");
    ASSERT_NE(section, nullptr);
    LuRegistryBranch *store = AddBranch(section, u"Repository");
    // The first two names contain the effect as a whole component. OldX only begins with the same
    // letters, and Other is a sibling, so both must be left alone.
    const LuWChar *names[] = {u"W.G.Old.Pass 0", u"W.G.Old", u"W.G.OldX.Pass 0", u"W.G.Other"};
    for (const LuWChar *name : names)
        AddBranch(store, name);

    // The node is renamed first and the old name passed separately, because the node can then
    // supply only its new name chain. Entries under W.G.Old are rewritten to W.G.New.
    effect->SetName(u"New");
    ASSERT_TRUE(registry.RenameNodeEntries(u"LuPreviewDx9Window", u"Repository",
                                           u"LuRegistryBranch", effect, u"Old"));
    const char *expected[] = {"W.G.New.Pass 0", "W.G.New", "W.G.OldX.Pass 0", "W.G.Other"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Utf8(store->GetChild(i)->GetName()), expected[i]);
    // One update message for each of the two entries that changed, none for the two that did not.
    EXPECT_EQ(host.BroadcastsOf(LU_MSG_NODE_UPDATED).size(), 2u);
    EXPECT_FALSE(
        registry.RenameNodeEntries(u"Missing", u"Repository", u"LuRegistryBranch", effect, u"Old"));

    // Entries naming no node of the workspace go.
    ASSERT_TRUE(
        registry.PurgeNodeEntries(u"LuPreviewDx9Window", u"Repository", u"LuRegistryBranch"));
    ASSERT_EQ(store->GetNumChildren(), 2);
    EXPECT_EQ(Utf8(store->GetChild(0)->GetName()), "W.G.New.Pass 0");
    EXPECT_EQ(Utf8(store->GetChild(1)->GetName()), "W.G.New");
}

TEST_F(CLuRegistryManagerTest, FindNodeFollowsEitherSeparator)
{
    MakeWorkspace();
    // The local branch is the LU_LOCAL component of the paths below, which start at the workspace.
    LuRegistryBranch *info = AddBranch(registry.GetLocalBranch(), u"WORKSPACE");
    registry.SetString(info, u"LAST_SAVE", u"now");
    LuNode *back = registry.FindNode(workspace.get(), u"\\LU_LOCAL\\WORKSPACE\\LAST_SAVE");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(registry.FindNode(workspace.get(), u"/LU_LOCAL/WORKSPACE/LAST_SAVE"), back);
    // A doubled separator counts as one and does not introduce an empty component.
    EXPECT_EQ(registry.FindNode(workspace.get(), u"\\LU_LOCAL\\\\WORKSPACE\\LAST_SAVE"), back);
    EXPECT_EQ(registry.FindNode(workspace.get(), u"\\LU_LOCAL\\NOPE"), nullptr);
    // A component of 3000 characters must simply find nothing, as must a null path.
    EXPECT_EQ(registry.FindNode(workspace.get(), std::u16string(3000, u'A').c_str()), nullptr);
    EXPECT_EQ(registry.FindNode(workspace.get(), nullptr), nullptr);

    // Workspace information goes under the same WORKSPACE branch, so the entries it writes can be
    // found by path like the one set by hand.
    ASSERT_TRUE(registry.WriteWorkspaceInfo(workspace.get()));
    LuStringVariable *version = dynamic_cast<LuStringVariable *>(
        registry.FindNode(workspace.get(), u"\\LU_LOCAL\\WORKSPACE\\XML_VERSION"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(Utf8(version->GetValue()), "Lumora 1.6");
    EXPECT_NE(registry.FindNode(workspace.get(), u"\\LU_LOCAL\\WORKSPACE\\BASE_WORKSPACE_PATH"),
              nullptr);
}

TEST_F(CLuRegistryManagerTest, SettingsFileRoundTripsThroughTheXMLManager)
{
    LuRegistryBranch *prefs = registry.GetGlobalSection(u"LU_GENERAL_PREFERENCES");
    registry.GetInt(prefs, u"Refresh", 5); // a default read leaves an entry that is saved
    // Backslashes and letters outside ASCII have to survive the encoding of the file.
    registry.SetString(prefs, u"Folder", u"C:\\Media\\Ünïcode");
    registry.AddRecentFile(root.get(), u"/w/a.luw");
    // XML parsers turn a carriage return and line feed into a single line feed, so the saved form
    // has to protect the pair for the text to come back unchanged.
    registry.GetGlobalSection(u"MainApp Window")->SetTextDataBlock(u"layout\r\ntext");
    // A null file name selects the file from the settings location; the data folder is writable,
    // so that is the shipped file.
    ASSERT_TRUE(registry.SaveGlobalRegistry(nullptr, root.get()));
    ASSERT_TRUE(LuPathFileExists(File("data/lu_registry.luw")));

    std::unique_ptr<LuRegistryBranch> other(new LuRegistryBranch);
    other->SetName(u"Lumora_Global_Registry");
    CLuRegistryManager second;
    // The location must be set before initialising, because InitGlobalRegistry is what reads the
    // file.
    second.SetSettingsLocation(registry.GetSettingsLocation());
    ASSERT_TRUE(second.InitGlobalRegistry(other.get()));
    LuRegistryBranch *readPrefs = second.GetGlobalSection(u"LU_GENERAL_PREFERENCES");
    // The default of 0 differs from the stored 5, so a 5 can come only from the file.
    EXPECT_EQ(second.GetInt(readPrefs, u"Refresh", 0), 5);
    LuWChar buffer[64];
    second.GetString(readPrefs, u"Folder", u"", buffer, 64);
    EXPECT_EQ(LuUtf16ToUtf8(buffer), "C:\\Media\\Ünïcode");
    EXPECT_EQ(second.GetRecentFileCount(other.get()), 1);
    EXPECT_EQ(LuUtf16ToUtf8(second.GetGlobalSection(u"MainApp Window")->GetTextDataBlock()),
              "layout\r\ntext");

    // Loading again replaces what LU_GLOBAL held instead of adding to it.
    ASSERT_TRUE(second.LoadGlobalRegistry(nullptr, other.get()));
    EXPECT_EQ(second.GetRecentFileCount(other.get()), 1);
    EXPECT_EQ(second.GetGlobalBranch(other.get())->GetNumChildren(),
              registry.GetGlobalBranch(root.get())->GetNumChildren());
}

TEST_F(CLuRegistryManagerTest, ARetriedLoadStartsAgainFromAnEmptyBranch)
{
    // A section whose later entry cannot be made (its class is unknown to this host): the load
    // under validation fails after adding the section, and the second read must not add it
    // again beside the first copy.
    LuRegistryBranch *section = registry.GetGlobalSection(u"S");
    registry.SetInt(section, u"K", 4);
    LuRegistryBranch *later = registry.GetGlobalSection(u"T");
    later->AddChild(new LuBooleanVariable);
    ASSERT_TRUE(registry.SaveGlobalRegistry(nullptr, root.get()));
    // The class is removed only after saving, so the file is complete and the failure arises while
    // loading.
    host.RemoveNodeClass(u"LuBooleanVariable");

    // The load still reports success: the part that can be made is kept, and the entry of unknown
    // class does not cost the rest.
    ASSERT_TRUE(registry.LoadGlobalRegistry(nullptr, root.get()));
    LuRegistryBranch *global = registry.GetGlobalBranch(root.get());
    int sections = 0;
    // Names are counted by their first letter, so a second copy that had been given a changed name
    // to avoid a clash would be counted too.
    for (int i = 0; i < global->GetNumChildren(); ++i)
        sections += Utf8(global->GetChild(i)->GetName()).rfind("S", 0) == 0 ? 1 : 0;
    EXPECT_EQ(sections, 1);
    EXPECT_EQ(registry.GetInt(registry.GetGlobalSection(u"S"), u"K", 0), 4);
}

TEST_F(CLuRegistryManagerTest, AReadOnlyProgramFolderUsesTheUserCopy)
{
    // Decided from the folder's permission bits, so the choice is the same whoever runs it.
    registry.AddRecentFile(root.get(), u"/w/shipped.luw");
    ASSERT_TRUE(registry.SaveGlobalRegistry(nullptr, root.get()));
    LuSettingsLocation location = registry.GetSettingsLocation();
    EXPECT_EQ(location.FileToRead(), location.shippedFile);

    // Clearing the write bits makes the program folder read-only. The location object is not
    // rebuilt: it looks at the folder again on each call.
    ASSERT_EQ(chmod((dir + "/data").c_str(), 0555), 0);
    EXPECT_EQ(location.FileToRead(), location.shippedFile); // no user copy yet: shipped file
    EXPECT_EQ(location.FileToWrite(), location.userFile);
    // Asking for the file to write has already created the user's folder, before anything is saved
    // there.
    EXPECT_TRUE(LuPathIsDirectory(File("config/Lumora")));
    registry.AddRecentFile(root.get(), u"/w/user.luw");
    ASSERT_TRUE(registry.SaveGlobalRegistry(nullptr, root.get()));
    // Once a user copy exists it is read in preference to the shipped file, so what was just saved
    // is found again.
    EXPECT_EQ(location.FileToRead(), location.userFile);
    // Write permission comes back so that the files in the folder can be deleted afterwards.
    ASSERT_EQ(chmod((dir + "/data").c_str(), 0755), 0);
}

} // namespace
