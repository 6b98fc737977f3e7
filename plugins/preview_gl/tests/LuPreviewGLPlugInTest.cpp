// The plug-in's own answers to host messages while no viewer window is open: compile requests
// told to the output window, the saved placements purged and renamed with the workspace's
// nodes, the state branch written at save, its own broadcasts ignored.
#include "LuBuiltInPlugInIDs.h"
#include "LuPreviewGLTestFixture.h"
#include "LuRegistryBranch.h"
#include "LuTestHostEffectClasses.h"
#include "LuUnicode.h"
#include "LuWindowPlacementData.h"

#include <algorithm>

namespace {

// Looks at the settings tree directly, with the branch names spelled out instead of taken from the
// plug-in's constants, so a change of the stored names makes these tests fail.
class LuPreviewGLPlugInTest : public LuPreviewGLTest
{
protected:
    // Accepts a null parent and returns null for it, so lookups can be chained: Repository() is
    // simply null while there is no window branch.
    LuRegistryBranch *Child(LuNode *parent, const char16_t *name)
    {
        return parent ? static_cast<LuRegistryBranch *>(
                            parent->GetFirstChildOfTypeNamed(u"LuRegistryBranch", name))
                      : nullptr;
    }
    // Returns the existing branch if there is one, so several placements end up in the same
    // repository. It sends no LU_MSG_NODE_ADDED of its own.
    LuRegistryBranch *AddBranch(LuNode *parent, const std::u16string &name)
    {
        if (LuRegistryBranch *found = Child(parent, name.c_str()))
            return found;
        LuRegistryBranch *branch = new LuRegistryBranch;
        branch->SetName(name.c_str());
        EXPECT_TRUE(parent->AddChild(branch));
        return branch;
    }
    LuRegistryBranch *WindowBranch()
    {
        return Child(registry.GetLocalPlugInBranch(), u"LuPreviewGLWindow");
    }
    LuRegistryBranch *Repository() { return Child(WindowBranch(), u"EffectPlacementRepository"); }
    // A stored placement keyed by the name chain, as the window writes it.
    void AddPlacement(const std::u16string &chain)
    {
        LuRegistryBranch *section =
            AddBranch(registry.GetLocalPlugInBranch(), u"LuPreviewGLWindow");
        LuRegistryBranch *repository = AddBranch(section, u"EffectPlacementRepository");
        LuWindowPlacementData placement;
        placement.visible = 1;
        // A failure here leaves only this helper, not the test that called it.
        ASSERT_TRUE(registry.WriteWindowPlacement(AddBranch(repository, chain), &placement));
    }
    // Lists the names in child order, which the tests compare as well. Without a repository the
    // list is empty.
    std::vector<std::u16string> PlacementNames()
    {
        std::vector<std::u16string> names;
        if (LuRegistryBranch *repository = Repository())
            for (int i = 0; i < repository->GetNumChildren(); ++i)
                names.push_back(LuStdString(repository->GetChild(i)->GetName()));
        return names;
    }
    // Built from the node's present names at each call: after a rename it gives the new chain, so
    // an old one must be kept beforehand.
    static std::u16string Chain(LuNode *node) { return LuStdString(node->GetNameChain()); }
};

TEST_F(LuPreviewGLPlugInTest, CompileWithoutWindowNamesTheActiveEffectForOneNode)
{
    // The message carries this effect, while the one added after it is active; the expected text
    // tells which of the two the plug-in goes by.
    LuEffect *first = AddEffect(u"First");
    AddEffect(u"Active %s %n");
    host->Broadcast(LU_MSG_COMPILE, reinterpret_cast<intptr_t>(first), 0, nullptr);
    // The active effect is named, not the node; its name is no format.
    EXPECT_EQ(Output(), u"Cannot compile shaders in 'Active %s %n' effect because the OpenGL "
                        u"preview window is closed.\nPlease open the OpenGL preview window to "
                        u"compile shaders.\n");

    // A Direct3D effect active: nothing to say.
    host->output.clear();
    // Made without the fixture's AddEffect, so it has to be added to the group and set active by
    // hand.
    LuEffect *direct3D = new LuDirectXEffect(u"D3D");
    ASSERT_TRUE(group->AddEffect(direct3D));
    workspace->SetActiveEffect(direct3D);
    host->Broadcast(LU_MSG_COMPILE, reinterpret_cast<intptr_t>(first), 0, nullptr);
    EXPECT_EQ(Output(), u"");
}

TEST_F(LuPreviewGLPlugInTest, CompileAllWithoutWindowListsOpenGLEffectsWrappingAfter80)
{
    // No OpenGL effect: nothing at all.
    ASSERT_TRUE(group->AddEffect(new LuDirectXEffect(u"D3D")));
    host->Broadcast(LU_MSG_COMPILE, 0, 0, nullptr);
    EXPECT_EQ(Output(), u"");

    const std::u16string names[] = {u"Water Surface",
                                    u"Glass",
                                    u"Skin %d",
                                    u"Per Pixel Lighting",
                                    u"Bump",
                                    u"Fur Shells",
                                    u"Anisotropic Hair Highlights",
                                    u"Glow"};
    // With quotes, commas and spaces the list grows to 17, 26, 37, 59, 67 and then 81 characters;
    // the words in front of it do not count. The count is not reset at a line break, so after 81
    // each further name gets its own line.
    for (const std::u16string &name : names)
        AddEffect(name.c_str());
    host->Broadcast(LU_MSG_COMPILE, 0, 0, nullptr);
    // The list passes 80 characters after "'Fur Shells'": every later name starts a new line.
    EXPECT_EQ(Output(), u"Cannot compile shaders for effects: 'Water Surface', 'Glass', 'Skin %d', "
                        u"'Per Pixel Lighting', 'Bump', 'Fur Shells', \n'Anisotropic Hair "
                        u"Highlights', \n'Glow' because the OpenGL preview window is closed. \n"
                        u"Please open the OpenGL preview window to "
                        u"compile shaders in these effects.\n");
}

TEST_F(LuPreviewGLPlugInTest, OwnBroadcastsAreIgnored)
{
    // Gives the compile request an OpenGL effect to report, so that the empty output can only come
    // from the sender being recognized.
    AddEffect(u"Effect");
    const LuPlugInID own = LU_PLUGIN_ID_PREVIEW_GL;
    host->Broadcast(LU_MSG_COMPILE, 0, 0, &own);
    host->Broadcast(LU_MSG_SAVE_STATE, 0, 0, &own);
    EXPECT_EQ(Output(), u"");
    EXPECT_EQ(Child(registry.GetLocalPlugInBranch(), u"LuPreviewGLPreview"), nullptr);
}

TEST_F(LuPreviewGLPlugInTest, SaveStateAddsThePreviewBranchOnce)
{
    host->Broadcast(LU_MSG_SAVE_STATE, 0, 0, nullptr);
    LuRegistryBranch *branch = Child(registry.GetLocalPlugInBranch(), u"LuPreviewGLPreview");
    ASSERT_NE(branch, nullptr);
    ASSERT_EQ(host->BroadcastsOf(LU_MSG_NODE_ADDED).size(), 1u);
    EXPECT_EQ(host->BroadcastsOf(LU_MSG_NODE_ADDED)[0].param1, reinterpret_cast<intptr_t>(branch));
    // The second save has to find the branch of the first: the count of added nodes stays at 1.
    host->Broadcast(LU_MSG_SAVE_STATE, 0, 0, nullptr);
    EXPECT_EQ(host->BroadcastsOf(LU_MSG_NODE_ADDED).size(), 1u);
    EXPECT_EQ(branch->GetNumChildren(), 0);
}

TEST_F(LuPreviewGLPlugInTest, LoadingPurgesPlacementsOfMissingEffectsWithoutUndo)
{
    LuEffect *kept = AddEffect(u"Kept");
    AddPlacement(Chain(kept));
    AddPlacement(Chain(group) + u".Gone");
    AddPlacement(Chain(group) + u".kept"); // name chains compare case-sensitively
    // Taken after the placements are stored, so only what the purge itself records could change
    // it.
    const int undoBefore = host->GetNumUndoOps();
    host->Broadcast(LU_MSG_WORKSPACE_LOADED, 0, 0, nullptr);
    EXPECT_EQ(PlacementNames(), std::vector<std::u16string>{Chain(kept)});
    // The loading state lasts from LU_MSG_WORKSPACE_LOADED until LU_MSG_WORKSPACE_OPENED, beyond
    // the purge.
    EXPECT_TRUE(plugIn->IsWorkspaceLoading());
    EXPECT_EQ(host->GetNumUndoOps(), undoBefore);
    // Once per deleted branch, with the repository.
    const auto updates = host->BroadcastsOf(LU_MSG_NODE_UPDATED);
    // Two placements were deleted, ".Gone" and ".kept", hence two updates.
    ASSERT_EQ(updates.size(), 2u);
    for (const auto &update : updates)
        EXPECT_EQ(update.param1, reinterpret_cast<intptr_t>(Repository()));
    host->Broadcast(LU_MSG_WORKSPACE_OPENED, 0, 0, nullptr);
    EXPECT_FALSE(plugIn->IsWorkspaceLoading());
}

TEST_F(LuPreviewGLPlugInTest, RemovingAnEffectPurgesItsPlacementInTheSameUndoStep)
{
    LuEffect *kept = AddEffect(u"Kept");
    LuEffect *removed = AddEffect(u"Removed");
    AddPlacement(Chain(kept));
    AddPlacement(Chain(removed));

    // The host deletes the node inside an undo operation and then tells the plug-ins.
    ASSERT_TRUE(host->BeginUndoGroup(u"Delete"));
    // The effect must be gone before the message is sent, because the purge goes by which effects
    // still exist. The undo operation must still be open at that moment, or the purge would not
    // become part of the step.
    group->DeleteChild(removed);
    group->Update(LU_NODE_UPDATE_GENERAL, group);
    host->Broadcast(LU_MSG_NODE_REMOVED, 0, 0, nullptr);
    host->EndUndoOp();
    EXPECT_EQ(PlacementNames(), std::vector<std::u16string>{Chain(kept)});
    const auto updates = host->BroadcastsOf(LU_MSG_NODE_UPDATED);
    ASSERT_EQ(updates.size(), 1u);
    // Unlike the purge at loading, this one sends a single update, and with the window branch
    // instead of the repository.
    EXPECT_EQ(updates[0].param1, reinterpret_cast<intptr_t>(WindowBranch()));

    ASSERT_TRUE(host->CanUndo());
    host->Undo();
    std::vector<std::u16string> restored = PlacementNames();
    EXPECT_EQ(restored.size(), 2u);
    // The chain is put together from the group, since the pointer to the removed effect is not to
    // be used after DeleteChild.
    EXPECT_NE(std::find(restored.begin(), restored.end(), Chain(group) + u".Removed"),
              restored.end());

    // Without an open operation nothing is recorded.
    const int undoBefore = host->GetNumUndoOps();
    // Purges the restored placement a second time, now with no operation open, so the number of
    // undo steps must not move.
    host->Broadcast(LU_MSG_NODE_REMOVED, 0, 0, nullptr);
    EXPECT_EQ(PlacementNames(), std::vector<std::u16string>{Chain(kept)});
    EXPECT_EQ(host->GetNumUndoOps(), undoBefore);
}

TEST_F(LuPreviewGLPlugInTest, RenamingAGroupRenamesWholeChainComponents)
{
    LuEffect *a = AddEffect(u"A");
    LuEffect *b = AddEffect(u"B");
    AddPlacement(Chain(a));
    AddPlacement(Chain(b));
    // Kept before the rename, as Chain(group) gives the new name afterwards.
    const std::u16string oldGroup = Chain(group);
    // Replacing the bare text would turn this "GroupOther.C" into "RenamedOther.C"; only a match
    // that ends at a dot or at the end of the chain may be renamed.
    AddPlacement(oldGroup + u"Other.C"); // another group whose name starts alike

    // The node already bears its new name when the message goes out, so the plug-in learns the old
    // one only from the second parameter.
    group->SetName(u"Renamed");
    // The message carries the address of this string, so it has to live until Broadcast returns.
    LuString<LuWChar> oldName(u"Group");
    host->Broadcast(LU_MSG_NODE_RENAMED, reinterpret_cast<intptr_t>(group),
                    reinterpret_cast<intptr_t>(&oldName), nullptr);
    // The placements are renamed in place: their order is unchanged and the other group's entry is
    // as it was.
    EXPECT_EQ(PlacementNames(),
              (std::vector<std::u16string>{Chain(a), Chain(b), oldGroup + u"Other.C"}));
    EXPECT_EQ(Chain(a), Chain(group) + u".A");

    // An effect rename touches only its own branch.
    a->SetName(u"A2");
    LuString<LuWChar> oldEffect(u"A");
    host->Broadcast(LU_MSG_NODE_RENAMED, reinterpret_cast<intptr_t>(a),
                    reinterpret_cast<intptr_t>(&oldEffect), nullptr);
    EXPECT_EQ(PlacementNames(),
              (std::vector<std::u16string>{Chain(a), Chain(b), oldGroup + u"Other.C"}));
}

} // namespace
