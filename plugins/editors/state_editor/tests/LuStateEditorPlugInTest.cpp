// The state editor library's two plug-in objects and the records they keep in the workspace's
// settings.
#include "CLuStateEditorKernel.h"
#include "CLuStateEditorPlugIn.h"
#include "LuEditorSettings.h"
#include "LuEditorTestFixture.h"
#include "LuMessageType.h"

#include <cstring>

namespace {

// Checks the kernel that hands out the library's two plug-in objects, and the entries such an
// object keeps in the workspace's settings. The kernel test goes from Init through GetPlugIn and
// the info records to FreePlugIn. The settings tests use one render state plug-in between
// Initialize and Uninitialize: they make entries for nodes, call MessageHandler directly as a
// broadcast would, and read back the names that are left. Ids are compared byte by byte.
bool SameID(const LuPlugInID &a, const LuPlugInID &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(LuStateEditorKernel, HoldsTwoPlugInsEachWithItsOwnID)
{
    CLuStateEditorKernel kernel;
    ASSERT_TRUE(kernel.Init());
    EXPECT_EQ(kernel.GetNumPlugIns(), 2);
    ILuPlugIn *render = nullptr, *texture = nullptr;
    // The order is part of the contract here: index 0 is the render state editor and index 1 the
    // texture editor.
    kernel.GetPlugIn(0, &render);
    kernel.GetPlugIn(1, &texture);
    ASSERT_NE(render, nullptr);
    ASSERT_NE(texture, nullptr);

    struct Case
    {
        ILuPlugIn *plugIn;
        const char16_t *nodeType;
    };
    // Both objects report the same name and version, so the node type and the id are what tells
    // them apart.
    for (const Case &c : {Case{render, u"LuRenderStateBlock"}, Case{texture, u"LuTextureObject"}}) {
        LuPlugInInfo *info = c.plugIn->GetPlugInInfo();
        EXPECT_EQ(info->plugInType, LU_PLUGIN_TYPE_EDITOR);
        EXPECT_EQ(info->numNodeTypes, 1);
        EXPECT_EQ(LuTestText(info->nodeTypes[0]), LuTestText(std::u16string(c.nodeType)));
        EXPECT_EQ(LuTestText(std::u16string(info->name)), "State Editor");
        EXPECT_EQ(info->majorVersion, 1);
        EXPECT_EQ(info->minorVersion, 6);
        EXPECT_EQ(info->api[0], 0);
    }
    EXPECT_FALSE(SameID(render->GetPlugInInfo()->plugInID, texture->GetPlugInInfo()->plugInID))
        << "each plug-in object has its own id";

    // Another index leaves the place alone.
    ILuPlugIn *untouched = render;
    // The variable starts out with a real pointer, not null, so a null or the other object written
    // for a bad index would be noticed.
    kernel.GetPlugIn(2, &untouched);
    EXPECT_EQ(untouched, render);
    kernel.GetPlugIn(-1, &untouched);
    EXPECT_EQ(untouched, render);

    // A pointer that is neither object frees nothing; each object goes once.
    CLuStateEditorPlugIn stranger(u"LuRenderStateBlock", LU_PLUGIN_ID_RENDER_STATE_EDITOR);
    // The stranger has the same node type and id as the first plug-in, so only its address shows
    // that it is not the kernel's. It lives on the stack and must not be deleted.
    kernel.FreePlugIn(&stranger);
    kernel.FreePlugIn(nullptr);
    ILuPlugIn *still = nullptr;
    kernel.GetPlugIn(0, &still);
    EXPECT_EQ(still, render);
    kernel.FreePlugIn(render);
    // A freed place differs from a bad index: null is written over the pointer that was held
    // before.
    kernel.GetPlugIn(0, &still);
    EXPECT_EQ(still, nullptr);
    kernel.FreePlugIn(texture);
    kernel.GetPlugIn(1, &still);
    EXPECT_EQ(still, nullptr);
}

class LuStateEditorSettingsTest : public LuEditorTest
{
protected:
    void SetUp() override
    {
        LuEditorTest::SetUp();
        plugIn = std::make_unique<CLuStateEditorPlugIn>(u"LuRenderStateBlock",
                                                        LU_PLUGIN_ID_RENDER_STATE_EDITOR);
        plugIn->Initialize();
    }
    // This is the reverse of SetUp: the plug-in is shut down and destroyed while the host of the
    // base class still exists.
    void TearDown() override
    {
        plugIn->Uninitialize();
        plugIn.reset();
        LuEditorTest::TearDown();
    }
    // Returns the branch of the node's entry, so a test can rename it and make it stand for
    // another node.
    LuRegistryBranch *Entry(const char16_t *repository, const LuNode *node)
    {
        return LuEditorEnsureNodeEntry(plugIn->GetSection(), repository, node, nullptr);
    }
    // Looked up again at each check, so no test relies on a branch pointer kept across a message.
    LuRegistryBranch *Repository(const char16_t *name)
    {
        return LuFindRegistryBranch(LuEditorFindSection(plugIn->GetSection()), name);
    }

    std::unique_ptr<CLuStateEditorPlugIn> plugIn;
};

TEST_F(LuStateEditorSettingsTest, WorkspaceLoadedDropsTheEntriesOfNodesThatAreGone)
{
    // The section's name is the node type followed by "Editor", which gives each of the two
    // plug-ins a section of its own.
    EXPECT_EQ(LuTestText(std::u16string(plugIn->GetSection())), "LuRenderStateBlockEditor");
    // One entry of a living node goes into each repository; these two must outlast the cleanup.
    Entry(u"EditNodeRepository", nodes.states);
    Entry(u"NodeRepository", nodes.effect);
    // Entries of nodes that no longer exist: made for other nodes, then renamed.
    LuRegistryBranch *gone = Entry(u"EditNodeRepository", nodes.pass);
    gone->SetName(u"Effect Workspace.Group.Shiny.Nothing");
    LuRegistryBranch *goneToo = Entry(u"NodeRepository", nodes.pass);
    goneToo->SetName(u"Effect Workspace.Group.Vanished");
    // Making and renaming entries may broadcast too, and the count below is meant for the cleanup
    // alone.
    ClearBroadcasts();

    plugIn->MessageHandler(LU_MSG_WORKSPACE_LOADED, 0, 0, nullptr);
    EXPECT_EQ(ChildNames(Repository(u"EditNodeRepository")),
              std::vector<std::string>{LuTestText(nodes.states->GetNameChain())});
    EXPECT_EQ(ChildNames(Repository(u"NodeRepository")),
              std::vector<std::string>{LuTestText(nodes.effect->GetNameChain())});
    // Two entries go from two repositories, but the section is announced once for both.
    EXPECT_EQ(CountBroadcasts(LU_MSG_NODE_UPDATED, LuEditorFindSection(plugIn->GetSection())), 1);
    // Without a frame from the host the editor of the listed block does not open, and no module
    // is left behind.
    EXPECT_EQ(plugIn->Modules().GetNumModules(), 0);
}

TEST_F(LuStateEditorSettingsTest, SaveStateListsExactlyTheOpenEditors)
{
    // The block is listed as being edited although no editor is open for it.
    Entry(u"EditNodeRepository", nodes.states);
    ClearBroadcasts();
    plugIn->MessageHandler(LU_MSG_SAVE_STATE, 0, 0, nullptr);
    EXPECT_TRUE(ChildNames(Repository(u"EditNodeRepository")).empty());
    // The update names the repository's own branch, whereas the cleanup on loading names the whole
    // section.
    EXPECT_EQ(CountBroadcasts(LU_MSG_NODE_UPDATED, Repository(u"EditNodeRepository")), 1);
}

TEST_F(LuStateEditorSettingsTest, RemovedAndRenamedNodesTakeTheirEntriesAlong)
{
    Entry(u"NodeRepository", nodes.effect);
    Entry(u"EditNodeRepository", nodes.states);
    // A rename of the effect renames both entries (whole components of the chains).
    LuString<LuWChar> oldName = nodes.effect->GetName();
    nodes.effect->SetName(u"Glossy");
    plugIn->MessageHandler(LU_MSG_NODE_RENAMED, reinterpret_cast<intptr_t>(nodes.effect),
                           reinterpret_cast<intptr_t>(&oldName), nullptr);
    EXPECT_EQ(ChildNames(Repository(u"NodeRepository")),
              std::vector<std::string>{LuTestText(nodes.effect->GetNameChain())});
    // The block lies below the effect, so the effect's name is a middle part of its chain. The
    // expected text is read after the rename and holds the new name.
    EXPECT_EQ(ChildNames(Repository(u"EditNodeRepository")),
              std::vector<std::string>{LuTestText(nodes.states->GetNameChain())});

    // Removing the block inside an undo operation purges its entry; undo brings it back.
    ASSERT_TRUE(host->BeginUndoGroup(u"Delete"));
    // The parent is needed to take the block out, so it is fetched while the block is still
    // attached.
    LuNode *pass = nodes.states->GetParent();
    pass->RemoveChild(nodes.states);
    // The handler runs after the block has left the tree but before the undo operation ends, so
    // that the purge is recorded in it.
    plugIn->MessageHandler(LU_MSG_NODE_REMOVED, reinterpret_cast<intptr_t>(nodes.states), 0,
                           nullptr);
    host->EndUndoOp();
    EXPECT_TRUE(ChildNames(Repository(u"EditNodeRepository")).empty());
    // The effect's entry stays: removing a node must not touch the entries of the nodes above it.
    EXPECT_EQ(ChildNames(Repository(u"NodeRepository")).size(), 1u);
    host->Undo();
    EXPECT_EQ(ChildNames(Repository(u"EditNodeRepository")).size(), 1u);
    // RemoveChild took the block from its pass, so the test frees it, and the cleared pointer
    // keeps the old address from being used again.
    delete nodes.states;
    nodes.states = nullptr;
}

} // namespace
