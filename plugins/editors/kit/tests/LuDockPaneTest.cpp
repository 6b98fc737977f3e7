// The docking-pane editors' records and their plug-in's own messages: the pane id per node,
// restoring a pane's editor, purging and renaming on the tree's messages.
#include "LuDockPaneEditorPlugIn.h"
#include "LuDockPaneSettings.h"
#include "LuEditorFakes.h"
#include "LuEditorSettings.h"
#include "LuEditorTestFixture.h"

#include <gtest/gtest.h>

namespace {

const LuWChar kSection[] = u"LuTestDockEditor";

// The kit's docking plug-in making the fake modules of LuEditorFakes.h.
class LuFakeDockPlugIn : public LuDockPaneEditorPlugIn
{
public:
    LuFakeDockPlugIn()
        : LuDockPaneEditorPlugIn(LuFakeEditorPlugIn::kID, {u"LuFloatVariable"}, u"Dock", false,
                                 kSection, false)
    {}
    // Modules made by CreateModule get pointers to log and windows. Both members are destroyed
    // before the base class part of the plug-in, so no module may use them from then on.
    LuFakeEditorLog log;
    std::vector<std::unique_ptr<LuFakeEditorWindow>> windows;

protected:
    LuEditorModule *CreateModule(LuNode *node) override
    {
        return new LuFakeEditorModule(&host, node, &log, &windows, true);
    }
};

class LuDockPaneTest : public LuEditorTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the plug-in is initialized and
        // uninitialized while the fixture's nodes are there.
        LuEditorTest::SetUp();
        plugIn.Initialize();
    }
    void TearDown() override
    {
        plugIn.Uninitialize();
        LuEditorTest::TearDown();
    }
    // showSetup matters only together with withShowSetup; without that flag the stored entry holds
    // the pane id alone.
    bool Save(LuNode *node, int paneID, bool withShowSetup = false, bool showSetup = true)
    {
        LuDockPaneRecord record;
        record.paneID = paneID;
        record.showSetup = showSetup;
        return LuSaveDockPaneRecord(kSection, node, record, withShowSetup, nullptr);
    }
    // Calls the handler directly, so only this plug-in hears the message. A test must change the
    // tree itself before sending the message that reports the change.
    void Send(int message, intptr_t param1, intptr_t param2 = 0)
    {
        plugIn.MessageHandler(message, param1, param2, nullptr);
    }
    // The names come in the order of the stored children, so the comparisons below check the order
    // as well as the content.
    std::vector<std::string> Entries()
    {
        return ChildNames(LuFindRegistryBranch(LuEditorFindSection(kSection), u"NodeRepository"));
    }

    LuFakeDockPlugIn plugIn;
};

TEST_F(LuDockPaneTest, ThePaneIDIsStoredPerNodeAndReadBack)
{
    LuDockPaneRecord record;
    EXPECT_FALSE(LuFindDockPaneRecord(kSection, nodes.plainFloat, false, &record));
    ASSERT_TRUE(Save(nodes.plainFloat, 1104));
    ASSERT_TRUE(LuFindDockPaneRecord(kSection, nodes.plainFloat, false, &record));
    EXPECT_EQ(1104, record.paneID);
    // Storing again replaces the entry's values.
    ASSERT_TRUE(Save(nodes.plainFloat, 1107));
    LuNode *entry = LuEditorFindNodeEntry(kSection, u"NodeRepository", nodes.plainFloat);
    // Two saves, 1104 and then 1107, must leave a single DockPaneID child: values are replaced,
    // not appended.
    EXPECT_EQ(std::vector<std::string>{"DockPaneID"}, ChildNames(entry));
    ASSERT_TRUE(LuFindDockPaneRecord(kSection, nodes.plainFloat, false, &record));
    EXPECT_EQ(1107, record.paneID);
    EXPECT_FALSE(LuFindDockPaneRecord(kSection, nullptr, false, &record));
}

TEST_F(LuDockPaneTest, AnEntryWithoutShowSetupCountsAsMissingForEditorsThatKeepIt)
{
    ASSERT_TRUE(Save(nodes.table2x3, 1101));
    LuDockPaneRecord record;
    // The entry exists by now, but it was saved without ShowSetup, so a lookup that demands the
    // value has to fail.
    EXPECT_FALSE(LuFindDockPaneRecord(kSection, nodes.table2x3, true, &record));
    ASSERT_TRUE(Save(nodes.table2x3, 1101, true, false));
    ASSERT_TRUE(LuFindDockPaneRecord(kSection, nodes.table2x3, true, &record));
    // Save's default for showSetup is true, so false shows that the argument given above was
    // stored.
    EXPECT_FALSE(record.showSetup);
    EXPECT_EQ((std::vector<std::string>{"DockPaneID", "ShowSetup"}),
              ChildNames(LuEditorFindNodeEntry(kSection, u"NodeRepository", nodes.table2x3)));
}

TEST_F(LuDockPaneTest, RestoringAPaneOpensTheEditorOfTheNodeThatHoldsItsID)
{
    ASSERT_TRUE(Save(nodes.plainFloat, 1101));
    ASSERT_TRUE(Save(nodes.artistFloat, 1102));
    // An entry of a node that no longer exists, met before the match.
    LuFindOrAddRegistryBranch(
        LuFindRegistryBranch(LuEditorFindSection(kSection), u"NodeRepository"),
        u"Effect Workspace.Gone", LU_REGISTRY_ADD_ANNOUNCED);
    Send(LU_MSG_RESTORE_PANE, 1102);
    ASSERT_EQ(1, plugIn.Modules().GetNumModules());
    // Pane 1102 was saved for artistFloat, so its editor must be the one open; with a module count
    // of 1, plainFloat with pane 1101 stayed closed.
    EXPECT_NE(nullptr, plugIn.Modules().FindModule(nodes.artistFloat));
    // A restore for an id no entry holds opens nothing; the vanished entry was purged.
    Send(LU_MSG_RESTORE_PANE, 1999);
    EXPECT_EQ(1, plugIn.Modules().GetNumModules());
    EXPECT_EQ((std::vector<std::string>{"Effect Workspace.Group.Shiny.time",
                                        "Effect Workspace.Group.Shiny.Pass 2.gloss"}),
              Entries());
}

TEST_F(LuDockPaneTest, TheTreesMessagesKeepTheEntriesInStep)
{
    ASSERT_TRUE(Save(nodes.plainFloat, 1101));
    ASSERT_TRUE(Save(nodes.artistFloat, 1102));
    // Rename the pass holding "gloss": its entry follows.
    const LuString<LuWChar> oldName(u"Pass 2");
    // The node gets its new name before the message goes out, and the message carries only the old
    // name of this one level. The entry of "gloss" must follow although "gloss" itself was not
    // renamed: just the "Pass 2" component of its chain changes.
    nodes.disabledPass->SetName(u"Shadow");
    Send(LU_MSG_NODE_RENAMED, reinterpret_cast<intptr_t>(nodes.disabledPass),
         reinterpret_cast<intptr_t>(&oldName));
    EXPECT_EQ((std::vector<std::string>{"Effect Workspace.Group.Shiny.time",
                                        "Effect Workspace.Group.Shiny.Shadow.gloss"}),
              Entries());
    // Remove "time": its entry goes.
    nodes.effect->RemoveChild(nodes.plainFloat);
    Send(LU_MSG_NODE_REMOVED, reinterpret_cast<intptr_t>(nodes.plainFloat));
    // Once removed from its parent, the node is the test's to delete. That waits until after the
    // message, whose first parameter points to it, and the fixture's pointer is cleared so that
    // nobody reaches the freed node through it.
    delete nodes.plainFloat;
    nodes.plainFloat = nullptr;
    EXPECT_EQ(std::vector<std::string>{"Effect Workspace.Group.Shiny.Shadow.gloss"}, Entries());
}

TEST_F(LuDockPaneTest, CloseEditorsClosesEveryEditor)
{
    ASSERT_NE(nullptr, plugIn.OpenEditor(nullptr, nodes.plainFloat));
    ASSERT_NE(nullptr, plugIn.OpenEditor(nullptr, nodes.artistFloat));
    Send(LU_MSG_CLOSE_EDITORS, 0);
    EXPECT_EQ(0, plugIn.Modules().GetNumModules());
    // An empty module list alone could mean that the modules were merely unlisted; the log's count
    // of 2 shows that both were destroyed.
    EXPECT_EQ(2, plugIn.log.modulesDeleted);
}

} // namespace
