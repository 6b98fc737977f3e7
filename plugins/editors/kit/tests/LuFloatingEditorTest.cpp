// The floating editors' records and their plug-in's own messages: placements per node, the list
// of editors open at a save and their reopening at the next load, purging and renaming.
#include "CLuRegistryManager.h"
#include "LuEditorFakes.h"
#include "LuEditorSettings.h"
#include "LuEditorTestFixture.h"
#include "LuFloatingEditorPlugIn.h"
#include "LuFloatingEditorSettings.h"
#include "LuWindowPlacementData.h"

#include <gtest/gtest.h>

namespace {

// Drives a floating editor plug-in through its message handler and checks what it leaves in one
// registry section. Opening an editor gives its fake window that section. The save message then
// fills two branches: NodeRepository with a placement per node, and EditNodeRepository with the
// nodes whose editors are open. Load, rename and remove messages must keep both branches in step
// with the node tree. The fixture's geometry reader supplies the window positions, so no real
// window is measured.
const LuWChar kSection[] = u"LuTestFloatingEditor";

// The plug-in under test with fake modules. It owns the windows, so a test can still reach one
// through the list after Destroy has been called on it.
class LuFakeFloatingPlugIn : public LuFloatingEditorPlugIn
{
public:
    LuFakeFloatingPlugIn()
        : LuFloatingEditorPlugIn(LuFakeEditorPlugIn::kID, {u"LuNode"}, u"Floating", kSection)
    {}
    LuFakeEditorLog log;
    std::vector<std::unique_ptr<LuFakeEditorWindow>> windows;

protected:
    LuEditorModule *CreateModule(LuNode *node) override
    {
        // The module gets the addresses of this plug-in's log and window list, so neither may move
        // or go while a module uses them.
        auto *module = new LuFakeEditorModule(&host, node, &log, &windows, true);
        return module;
    }
};

class LuFloatingEditorTest : public LuEditorTest
{
protected:
    void SetUp() override
    {
        // The base comes first: the registry used below belongs to it.
        LuEditorTest::SetUp();
        // Every window stands at (100 + 10 n, 50), 300 x 200, n counting the reads.
        registry.SetWindowGeometryReader([this](QWidget *, LuWindowGeometry &geometry) {
            // The count makes each read distinct: the first gives x = 100, the second 110, so x
            // tells which save a stored placement came from.
            geometry.normalX = 100 + 10 * reads++;
            geometry.normalY = 50;
            geometry.normalWidth = 300;
            geometry.normalHeight = 200;
            geometry.visible = true;
            return true;
        });
        plugIn.Initialize();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse, so the plug-in shuts down before the base fixture does.
        plugIn.Uninitialize();
        LuEditorTest::TearDown();
    }
    QWidget *Open(LuNode *node)
    {
        QWidget *window = plugIn.OpenEditor(nullptr, node);
        // The newest window is the last in the list. It needs the section name before any save, or
        // its placement would not land where the tests look.
        if (!plugIn.windows.empty())
            plugIn.windows.back()->placementSection = kSection;
        return window;
    }
    void Send(int message, intptr_t param1 = 0, intptr_t param2 = 0)
    {
        plugIn.MessageHandler(message, param1, param2, nullptr);
    }
    std::vector<std::string> Entries(const LuWChar *repository)
    {
        // Names come back in the branch's own order, and the tests compare whole vectors, so order
        // counts as well as content.
        return ChildNames(LuFindRegistryBranch(LuEditorFindSection(kSection), repository));
    }

    int reads = 0;
    LuFakeFloatingPlugIn plugIn;
};

TEST_F(LuFloatingEditorTest, APlacementIsStoredPerNodeAndReadBack)
{
    LuWindowPlacementData placement;
    EXPECT_FALSE(LuReadEditorPlacement(kSection, u"NodeRepository", nodes.plainFloat, &placement));
    // Serves only as a handle: the installed geometry reader ignores its widget argument.
    auto *window = reinterpret_cast<QWidget *>(&placement);
    ASSERT_TRUE(LuSaveEditorPlacement(kSection, u"NodeRepository", nodes.plainFloat, window, false,
                                      nullptr));
    ASSERT_TRUE(LuReadEditorPlacement(kSection, u"NodeRepository", nodes.plainFloat, &placement));
    EXPECT_EQ(100, placement.x);
    EXPECT_EQ(50, placement.y);
    EXPECT_EQ(300, placement.width);
    // Stored again: the entry's values are replaced, not added to.
    ASSERT_TRUE(LuSaveEditorPlacement(kSection, u"NodeRepository", nodes.plainFloat, window, false,
                                      nullptr));
    ASSERT_TRUE(LuReadEditorPlacement(kSection, u"NodeRepository", nodes.plainFloat, &placement));
    EXPECT_EQ(110, placement.x);
    // Still eight values after two saves; appending instead of replacing would have left more.
    EXPECT_EQ(
        8u,
        ChildNames(LuEditorFindNodeEntry(kSection, u"NodeRepository", nodes.plainFloat)).size());
}

TEST_F(LuFloatingEditorTest, TheEditorsOpenAtASaveReopenWhenTheWorkspaceIsLoaded)
{
    ASSERT_NE(nullptr, Open(nodes.plainFloat));
    ASSERT_NE(nullptr, Open(nodes.hiddenString));
    ASSERT_NE(nullptr, Open(nodes.matrix));
    // The user closes one before the save: it is not listed, but its placement stays.
    plugIn.windows[2]->Destroy();
    plugIn.windows[2]->SavePlacement();
    Send(LU_MSG_SAVE_STATE);
    // Listed in the order the editors were opened, without the matrix.
    EXPECT_EQ((std::vector<std::string>{"Effect Workspace.Group.Shiny.time",
                                        "Effect Workspace.Group.Shiny.note"}),
              Entries(u"EditNodeRepository"));
    // Two placements of open editors plus the one of the closed matrix editor.
    EXPECT_EQ(3u, Entries(u"NodeRepository").size());
    // The workspace goes and comes back: the listed editors open again.
    plugIn.Modules().CloseAllEditors();
    // Closing the editors must not have emptied the saved list, since this load reads it to know
    // what to reopen.
    Send(LU_MSG_WORKSPACE_LOADED);
    EXPECT_EQ(2, plugIn.Modules().GetNumModules());
    EXPECT_NE(nullptr, plugIn.Modules().FindModule(nodes.hiddenString));
    EXPECT_EQ(nullptr, plugIn.Modules().FindModule(nodes.matrix));
}

TEST_F(LuFloatingEditorTest, LoadingForgetsTheEntriesOfVanishedNodes)
{
    // Creates the section as well, which the plain lookup for the placements below relies on.
    auto *store = LuFindOrAddRegistryBranch(LuEditorEnsureSection(kSection, nullptr),
                                            u"EditNodeRepository", LU_REGISTRY_ADD_ANNOUNCED);
    LuFindOrAddRegistryBranch(store, u"Effect Workspace.Group.Shiny.gone",
                              LU_REGISTRY_ADD_ANNOUNCED);
    LuFindOrAddRegistryBranch(store, u"Effect Workspace.Group.Shiny.time",
                              LU_REGISTRY_ADD_ANNOUNCED);
    auto *placements = LuFindOrAddRegistryBranch(LuEditorFindSection(kSection), u"NodeRepository",
                                                 LU_REGISTRY_ADD_ANNOUNCED);
    LuFindOrAddRegistryBranch(placements, u"Effect Workspace.Group.Shiny.also gone",
                              LU_REGISTRY_ADD_ANNOUNCED);
    // The branches above were added announced; without this their broadcasts could be counted
    // below.
    ClearBroadcasts();
    Send(LU_MSG_WORKSPACE_LOADED);
    EXPECT_EQ(std::vector<std::string>{"Effect Workspace.Group.Shiny.time"},
              Entries(u"EditNodeRepository"));
    EXPECT_TRUE(Entries(u"NodeRepository").empty());
    // Entries went from both branches, yet the section is announced once.
    EXPECT_EQ(1, CountBroadcasts(LU_MSG_NODE_UPDATED, LuEditorFindSection(kSection)));
    // The surviving entry also did its work: its node's editor is open.
    EXPECT_EQ(1, plugIn.Modules().GetNumModules());
}

// A node named like the start of a sibling's name ("A" beside "AB"): renaming it renames its
// own entries and those below it, never the sibling's.
TEST_F(LuFloatingEditorTest, RenamingANodeLeavesTheEntriesOfASiblingWithALongerName)
{
    auto *a = new LuFloatVariable(1.0f);
    a->SetName(u"A");
    auto *ab = new LuFloatVariable(2.0f);
    ab->SetName(u"AB");
    ASSERT_TRUE(nodes.effect->AddChild(a));
    ASSERT_TRUE(nodes.effect->AddChild(ab));
    ASSERT_NE(nullptr, Open(a));
    ASSERT_NE(nullptr, Open(ab));
    Send(LU_MSG_SAVE_STATE);
    // Passed by address as the message's second parameter, so it must live until Send returns.
    const LuString<LuWChar> oldName(u"A");
    a->SetName(u"C");
    // The node already bears its new name here, so the old one has to travel with the message for
    // the old entries to be found.
    Send(LU_MSG_NODE_RENAMED, reinterpret_cast<intptr_t>(a), reinterpret_cast<intptr_t>(&oldName));
    // "Shiny.A" is also the start of "Shiny.AB", so a bare prefix match would turn the sibling
    // into "Shiny.CB". The renamed entry keeps its position before it.
    const std::vector<std::string> expected = {"Effect Workspace.Group.Shiny.C",
                                               "Effect Workspace.Group.Shiny.AB"};
    EXPECT_EQ(expected, Entries(u"NodeRepository"));
    EXPECT_EQ(expected, Entries(u"EditNodeRepository"));
}

TEST_F(LuFloatingEditorTest, RemovingANodePurgesItsEntries)
{
    ASSERT_NE(nullptr, Open(nodes.plainFloat));
    ASSERT_NE(nullptr, Open(nodes.matrix));
    Send(LU_MSG_SAVE_STATE);
    nodes.effect->RemoveChild(nodes.matrix);
    // Sent after the node has left its parent but before it is deleted, because the message
    // carries the node's pointer.
    Send(LU_MSG_NODE_REMOVED, reinterpret_cast<intptr_t>(nodes.matrix));
    delete nodes.matrix;
    nodes.matrix = nullptr;
    EXPECT_EQ(std::vector<std::string>{"Effect Workspace.Group.Shiny.time"},
              Entries(u"EditNodeRepository"));
    EXPECT_EQ(std::vector<std::string>{"Effect Workspace.Group.Shiny.time"},
              Entries(u"NodeRepository"));
    // The removed node's editor is closed too, not only forgotten in the registry.
    EXPECT_EQ(1, plugIn.Modules().GetNumModules());
}

} // namespace
