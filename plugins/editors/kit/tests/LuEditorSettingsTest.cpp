// The editors' records keyed by name chains: created on demand, purged with the nodes they name
// (undoably inside an undo operation), renamed with whole chain components.
#include "LuEditorSettings.h"

#include "ILuRegistryManager.h"
#include "LuEditorTestFixture.h"

#include <gtest/gtest.h>

namespace {

const LuWChar kSection[] = u"LuTestEditor";
const LuPlugInID kSender = {7, 7, 7, {7, 7, 7, 7, 7, 7, 7, 7}};

// Entries sit three levels down: section, repository, entry. The helpers take repository and entry
// names as plain text, so a test can plant chains that no node in the workspace has.
class LuEditorSettingsTest : public LuEditorTest
{
protected:
    // An entry in the repository named text (no node needed).
    void AddEntry(const LuWChar *repository, const std::u16string &name)
    {
        // Finding before adding lets repeated calls share one section and one repository, so the
        // entries become siblings in call order, which the list comparisons below depend on.
        LuRegistryBranch *store =
            LuFindOrAddRegistryBranch(LuEditorEnsureSection(kSection, &kSender), repository,
                                      LU_REGISTRY_ADD_ANNOUNCED, &kSender);
        ASSERT_NE(nullptr, LuFindOrAddRegistryBranch(store, name.c_str(), LU_REGISTRY_ADD_ANNOUNCED,
                                                     &kSender));
    }
    std::vector<std::string> Entries(const LuWChar *repository)
    {
        // ChildNames gives an empty list for a null branch, so an empty result does not tell a
        // missing repository from one without entries.
        return ChildNames(LuFindRegistryBranch(LuEditorFindSection(kSection), repository));
    }
};

TEST_F(LuEditorSettingsTest, EnsuringCreatesEachMissingLevelOnceAndAnnouncesIt)
{
    LuRegistryBranch *entry =
        LuEditorEnsureNodeEntry(kSection, u"NodeRepository", nodes.plainFloat, &kSender);
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ("Effect Workspace.Group.Shiny.time", LuTestText(entry->GetName()));
    EXPECT_EQ(entry, LuEditorFindNodeEntry(kSection, u"NodeRepository", nodes.plainFloat));
    const auto added = host->BroadcastsOf(LU_MSG_NODE_ADDED);
    ASSERT_EQ(3u, added.size()); // the section, the repository, the entry
    EXPECT_EQ(kSender, *added[0].sender);
    // Asking again must give the same branch. The log is not cleared in between, so a total that
    // is still three proves the second call announced nothing.
    EXPECT_EQ(entry,
              LuEditorEnsureNodeEntry(kSection, u"NodeRepository", nodes.plainFloat, &kSender));
    EXPECT_EQ(3u, host->BroadcastsOf(LU_MSG_NODE_ADDED).size());
    // The way back: the node is found again from the entry.
    EXPECT_EQ(nodes.plainFloat, LuEditorFindEntryNode(entry));
}

TEST_F(LuEditorSettingsTest, AnEntryNamesTheNodeWithItsWholeChain)
{
    struct Case
    {
        const char16_t *chain;
        LuNode *node;
    };
    // The space in "Pass 2" belongs to the name, as only dots separate components. The last chain
    // has an empty component between its two dots and must match nothing.
    const Case cases[] = {
        {u"Effect Workspace", nodes.workspace},
        {u"Effect Workspace.Group.Shiny.time", nodes.plainFloat},
        {u"Effect Workspace.Group.Shiny.Pass 2.gloss", nodes.artistFloat},
        {u"Effect Workspace.Group.Shin", nullptr},         // a part of a name
        {u"Effect Workspace.Group.Shiny.time.x", nullptr}, // below a leaf
        {u"Group.Shiny.time", nullptr},                    // not from the root
        {u"Effect Workspace..Group", nullptr},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(LuTestText(std::u16string(test.chain)));
        // This branch is never attached to the registry, so its name is all the lookup has to go
        // on.
        LuRegistryBranch entry;
        entry.SetName(test.chain);
        EXPECT_EQ(test.node, LuEditorFindEntryNode(&entry));
    }
}

TEST_F(LuEditorSettingsTest, WithoutARegistryManagerNothingIsFoundOrMade)
{
    // Only the host's pointer is cleared. The fixture still owns the registry and its branches, so
    // each call must fail on the missing manager alone.
    host->registryManager = nullptr;
    EXPECT_EQ(nullptr,
              LuEditorEnsureNodeEntry(kSection, u"NodeRepository", nodes.plainFloat, &kSender));
    EXPECT_FALSE(LuEditorPurgeEntries(kSection, {u"NodeRepository"}, &kSender));
    const LuString<LuWChar> oldName(u"time");
    EXPECT_FALSE(LuEditorRenameEntries(kSection, {u"NodeRepository"}, nodes.plainFloat, &oldName));
    // SetUp ends by clearing the log, so this covers all three calls: a failed one must not
    // announce anything either.
    EXPECT_TRUE(host->broadcasts.empty());
}

TEST_F(LuEditorSettingsTest, RenamingMatchesWholeComponentsOfTheChain)
{
    const std::u16string prefix = u"Effect Workspace.Group.";
    // Both repositories get the same four entries, because the single rename call below has to
    // treat each of them alike.
    for (const LuWChar *repository : {u"NodeRepository", u"EditNodeRepository"}) {
        AddEntry(repository, prefix + u"Shiny");
        AddEntry(repository, prefix + u"Shiny.time");
        AddEntry(repository, prefix + u"ShinyX.time"); // a sibling whose name starts alike
        AddEntry(repository, prefix + u"Matte.Shiny"); // the name further in
    }
    const LuString<LuWChar> oldName(u"Shiny");
    // The node is renamed first and its old name passed separately: the call has no parameter for
    // the new name, which the node already carries.
    nodes.effect->SetName(u"Glossy");
    ASSERT_TRUE(LuEditorRenameEntries(kSection, {u"NodeRepository", u"EditNodeRepository"},
                                      nodes.effect, &oldName));
    // "Group.Shiny.time" becomes "Group.Glossy.time". "ShinyX" only shares its first five letters,
    // and the "Shiny" under "Matte" is not on the renamed node's chain, so both stay. The order is
    // also kept.
    const std::vector<std::string> expected = {
        "Effect Workspace.Group.Glossy", "Effect Workspace.Group.Glossy.time",
        "Effect Workspace.Group.ShinyX.time", "Effect Workspace.Group.Matte.Shiny"};
    EXPECT_EQ(expected, Entries(u"NodeRepository"));
    EXPECT_EQ(expected, Entries(u"EditNodeRepository"));

    // Renaming the root renames every entry's leading component.
    const LuString<LuWChar> oldRoot(u"Effect Workspace");
    nodes.workspace->SetName(u"Scene");
    // Only NodeRepository is passed this time, so only its list is compared.
    ASSERT_TRUE(LuEditorRenameEntries(kSection, {u"NodeRepository"}, nodes.workspace, &oldRoot));
    EXPECT_EQ((std::vector<std::string>{"Scene.Group.Glossy", "Scene.Group.Glossy.time",
                                        "Scene.Group.ShinyX.time", "Scene.Group.Matte.Shiny"}),
              Entries(u"NodeRepository"));
}

TEST_F(LuEditorSettingsTest, PurgingInsideAnUndoOperationIsUndoneWithIt)
{
    AddEntry(u"NodeRepository", u"Effect Workspace.Group.Shiny.time");
    AddEntry(u"NodeRepository", u"Effect Workspace.Group.Shiny.world");
    // "world" is recorded in both repositories and "time" in one, so the purge has to drop one
    // entry from each and still leave "time".
    AddEntry(u"EditNodeRepository", u"Effect Workspace.Group.Shiny.world");
    ClearBroadcasts();
    // The tree's deletion of "world" with its undo group, during which the purge runs.
    ASSERT_TRUE(host->BeginUndoGroup(u"Delete"));
    // The node must be out of the tree before the purge runs. While it is still a child of the
    // effect, its chain leads to a live node and its entries would be kept.
    nodes.effect->RemoveChild(nodes.matrix);
    ASSERT_TRUE(
        LuEditorPurgeEntries(kSection, {u"EditNodeRepository", u"NodeRepository"}, &kSender));
    // RemoveChild only detached the node, so the test deletes it and clears the fixture's pointer,
    // which would otherwise dangle.
    delete nodes.matrix;
    nodes.matrix = nullptr;
    host->EndUndoOp();
    EXPECT_EQ(std::vector<std::string>{"Effect Workspace.Group.Shiny.time"},
              Entries(u"NodeRepository"));
    EXPECT_TRUE(Entries(u"EditNodeRepository").empty());
    // Two repositories lost an entry, yet the section is announced once.
    EXPECT_EQ(1, CountBroadcasts(LU_MSG_NODE_UPDATED, LuEditorFindSection(kSection)));
    // The purge joined the open group instead of adding an operation of its own, so one Undo
    // brings back the entries of both repositories.
    ASSERT_EQ(1, host->GetNumUndoOps());
    host->Undo();
    EXPECT_EQ((std::vector<std::string>{"Effect Workspace.Group.Shiny.time",
                                        "Effect Workspace.Group.Shiny.world"}),
              Entries(u"NodeRepository"));
    EXPECT_EQ(std::vector<std::string>{"Effect Workspace.Group.Shiny.world"},
              Entries(u"EditNodeRepository"));
}

TEST_F(LuEditorSettingsTest, PurgingOutsideAnUndoOperationIsForGoodAndKeepsLiveEntries)
{
    AddEntry(u"NodeRepository", u"Effect Workspace.Group.Shiny.time");
    // No node is called "Gone", so this entry is stale from the start, while "time" still names a
    // live node.
    AddEntry(u"NodeRepository", u"Effect Workspace.Group.Gone");
    ASSERT_TRUE(LuEditorPurgeEntries(kSection, {u"NodeRepository"}, &kSender));
    EXPECT_EQ(std::vector<std::string>{"Effect Workspace.Group.Shiny.time"},
              Entries(u"NodeRepository"));
    EXPECT_EQ(0, host->GetNumUndoOps());
    // Nothing to purge: no announcement.
    ClearBroadcasts();
    // True with nothing removed: the result does not say whether entries were dropped. The missing
    // section below gives false.
    ASSERT_TRUE(LuEditorPurgeEntries(kSection, {u"NodeRepository"}, &kSender));
    EXPECT_TRUE(host->broadcasts.empty());
    // No section: false, and no undo operation is opened.
    ASSERT_TRUE(host->BeginUndoGroup(u"Delete"));
    EXPECT_FALSE(LuEditorPurgeEntries(u"NoSuchEditor", {u"NodeRepository"}, &kSender));
    host->EndUndoOp();
    EXPECT_EQ(1, host->GetNumUndoOps()); // only the empty group itself
}

} // namespace
