// The placements a viewer keeps per effect in the workspace's settings, through the program's
// own registry manager.
#include "LuViewerPlacement.h"

#include "CLuRegistryManager.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuMessageType.h"
#include "LuRegistryBranch.h"
#include "LuTestHost.h"
#include "LuTestHostEffectClasses.h"
#include "LuTestHostVariables.h"
#include "LuWindowPlacementData.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds a workspace holding one group and one effect, with a real registry manager behind the
// host. The effect's name chain is therefore Workspace.Group.Shiny, the name under which its
// placement entry is expected.
class LuViewerPlacementTest : public LuHostTest
{
protected:
    void SetUp() override
    {
        LuHostTest::SetUp();
        LuAddEffectNodeClasses(host);
        LuAddVariableNodeClasses(*host);
        host->AddNodeClass<LuRegistryBranch>(u"LuRegistryBranch");
        host->DeclareChildRules(LuTestHost::StandardChildRules());
        workspace.reset(new LuEffectWorkspace(u"Workspace"));
        // The host must know the workspace before the local registry is initialised below.
        host->workspace = workspace.get();
        LuEffectGroup *group = workspace->AddEffectGroup(u"Group");
        ASSERT_NE(nullptr, group);
        effect = new LuDirectXEffect;
        effect->SetName(u"Shiny");
        ASSERT_TRUE(group->AddEffect(effect));
        host->registryManager = &registry;
        globalRoot.reset(new LuRegistryBranch);
        globalRoot->SetName(u"Lumora_Global_Registry");
        // The global root is handed over before the local registry is set up, and the plug-in
        // branch is checked because Repository starts its search there.
        registry.InitGlobalRegistry(globalRoot.get());
        ASSERT_TRUE(registry.InitLocalRegistry());
        ASSERT_NE(nullptr, registry.GetLocalPlugInBranch());
        // Setting up may have sent broadcasts of its own; tests that expect none start from an
        // empty list.
        host->broadcasts.clear();
    }
    void TearDown() override
    {
        // The host lets go of the registry manager and the workspace before they are destroyed, so
        // nothing that runs during destruction can reach them through it.
        host->registryManager = nullptr;
        host->workspace = nullptr;
        workspace.reset();
        globalRoot.reset();
        LuHostTest::TearDown();
    }
    // Looks up section, then repository, without creating either, so it finds only what an earlier
    // save has made.
    LuNode *Repository(const LuWChar *section)
    {
        return LuFindRegistryBranch(LuFindRegistryBranch(registry.GetLocalPlugInBranch(), section),
                                    kLuViewerPlacementRepository);
    }

    CLuRegistryManager registry;
    std::unique_ptr<LuRegistryBranch> globalRoot;
    std::unique_ptr<LuEffectWorkspace> workspace;
    // Not deleted in TearDown, since AddEffect has placed it in the workspace's group.
    LuEffect *effect = nullptr;
};

// Saving takes two steps: empty the entry, creating it if needed, then write the placement into
// it. Each row does both and reads the result back through a separate lookup.
TEST_F(LuViewerPlacementTest, AStoredPlacementIsReadBackForItsEffectAndSection)
{
    struct Case
    {
        const LuWChar *section;
        int x, visible;
        size_t added; // branches made and announced: section, repository, entry at the first
    };
    const Case cases[] = {
        {u"LuPreviewDx9Window", 10, 1, 3},
        // Saving again empties the same entry: nothing is made.
        {u"LuPreviewDx9Window", 20, 0, 0},
        // Another viewer's section keeps its own entry.
        {u"LuPreviewGLWindow", 30, 1, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(LuTestText(std::u16string(c.section)) + " x " + std::to_string(c.x));
        // Cleared per row because the counts of added and updated nodes below are for this one
        // save.
        host->broadcasts.clear();
        LuRegistryBranch *entry = LuViewerEmptyEffectPlacement(c.section, effect);
        ASSERT_NE(nullptr, entry);
        EXPECT_EQ(u"Workspace.Group.Shiny", LuStdString(entry->GetName()));
        EXPECT_EQ(0, entry->GetNumChildren()) << "emptied";
        EXPECT_EQ(c.added, host->BroadcastsOf(LU_MSG_NODE_ADDED).size());
        LuWindowPlacementData placement;
        placement.x = c.x;
        placement.y = 5;
        placement.minimizedX = placement.minimizedY = -1;
        placement.visible = c.visible;
        ASSERT_TRUE(LuViewerWriteEffectPlacement(entry, placement));
        // Emptied and written: two updates of the entry.
        const auto updates = host->BroadcastsOf(LU_MSG_NODE_UPDATED);
        // One update comes from emptying and one from writing, and both must name the entry
        // itself, not its section or repository.
        ASSERT_EQ(2u, updates.size());
        for (const auto &update : updates)
            EXPECT_EQ(reinterpret_cast<intptr_t>(entry), update.param1);
        LuWindowPlacementData read;
        ASSERT_TRUE(LuViewerLoadEffectPlacement(c.section, effect, &read));
        EXPECT_EQ(c.x, read.x);
        EXPECT_EQ(c.visible, read.visible);
    }
    LuWindowPlacementData read;
    ASSERT_TRUE(LuViewerLoadEffectPlacement(u"LuPreviewDx9Window", effect, &read));
    // 20 is the second save of this section: the 10 before it was replaced, and the 30 went to the
    // other viewer's section.
    EXPECT_EQ(20, read.x) << "the other section's save left it alone";
    // A section that was never saved, a null effect and a null output each make loading fail.
    EXPECT_FALSE(LuViewerLoadEffectPlacement(u"LuOtherViewer", effect, &read));
    EXPECT_FALSE(LuViewerLoadEffectPlacement(u"LuPreviewDx9Window", nullptr, &read));
    EXPECT_FALSE(LuViewerLoadEffectPlacement(u"LuPreviewDx9Window", effect, nullptr));
    EXPECT_EQ(nullptr, LuViewerEmptyEffectPlacement(u"LuPreviewDx9Window", nullptr));
    EXPECT_FALSE(LuViewerWriteEffectPlacement(nullptr, LuWindowPlacementData()));
}

TEST_F(LuViewerPlacementTest, WithoutARegistryManagerNothingIsStored)
{
    host->registryManager = nullptr;
    // No entry can be made without a manager, and the attempt must not send a broadcast either.
    EXPECT_EQ(nullptr, LuViewerEmptyEffectPlacement(u"LuPreviewGLWindow", effect));
    LuWindowPlacementData read;
    EXPECT_FALSE(LuViewerLoadEffectPlacement(u"LuPreviewGLWindow", effect, &read));
    EXPECT_TRUE(host->broadcasts.empty());
    host->registryManager = &registry;
}

// Entries are named by their effect's name chain; those the workspace no longer holds are stale.
TEST_F(LuViewerPlacementTest, EntriesOfEffectsThatAreGoneAreStale)
{
    struct Case
    {
        const LuWChar *entry;
        bool stale;
    };
    // An entry counts as live when its chain leads to an existing node, even a group.
    // "Workspace.GroupOther.Shiny" begins with the same letters as a live chain, so names have to
    // be compared whole and not as prefixes.
    const Case cases[] = {
        {u"Workspace.Group.Shiny", false}, {u"Workspace.Group.Gone", true},
        {u"Workspace.Group", false},       {u"Workspace.GroupOther.Shiny", true},
        {u"Elsewhere.Group.Shiny", true},
    };
    EXPECT_TRUE(LuViewerStaleEffectPlacements(nullptr).empty());
    // Creates the repository and with it the entry for Shiny. The first row below then finds that
    // entry instead of adding a second one, leaving five children.
    LuRegistryBranch *entry = LuViewerEmptyEffectPlacement(u"LuPreviewGLWindow", effect);
    ASSERT_NE(nullptr, entry);
    LuNode *repository = Repository(u"LuPreviewGLWindow");
    ASSERT_NE(nullptr, repository);
    std::vector<LuNode *> expected;
    for (const Case &c : cases) {
        LuNode *branch = LuFindOrAddRegistryBranch(repository, c.entry, LU_REGISTRY_ADD_SILENTLY);
        ASSERT_NE(nullptr, branch);
        if (c.stale)
            expected.push_back(branch);
    }
    // Comparing the vectors also fixes the order: stale entries come back in the order in which
    // they were added.
    EXPECT_EQ(expected, LuViewerStaleEffectPlacements(repository));
    // Without a workspace no effect is left.
    host->workspace = nullptr;
    // All five are stale now, including the two that were live a moment ago.
    EXPECT_EQ(static_cast<size_t>(repository->GetNumChildren()),
              LuViewerStaleEffectPlacements(repository).size());
    // Put back so the fixture leaves this test in the state SetUp gave it.
    host->workspace = workspace.get();
}

} // namespace
