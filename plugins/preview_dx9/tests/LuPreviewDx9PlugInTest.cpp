// The plug-in as the host's plug-in manager loads it, and its answers to host messages while no
// preview exists: messages it sent itself, the placements of deleted and renamed effects,
// compile requests.
#include "LuPreviewDx9PlugIn.h"

#include "ILuPreviewDx9View.h"
#include "LuBuiltInPlugInIDs.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuPreviewDx9Window.h"
#include "LuPreviewTestWorld.h"
#include "LuRegistryBranch.h"
#include "LuWindowPlacementData.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// Exercises the plug-in in two ways. The first test loads the built module and walks through its
// exported functions in the order a host would: initialise, count, get, release, uninitialise,
// unload. The other tests use a fixture with a workspace of two effects, hand messages straight to
// MessageHandler and then look at the host's output, the registry branches or the plug-in's state.
// No preview is open in them, so they cover only what the plug-in does by itself.
TEST(LuPreviewModuleTest, EntryPointsAndDescriptor)
{
    // Declared first so that the host exists before the module is initialised and outlives its
    // unloading.
    LuTestHost host;
    void *module = dlopen(LU_PREVIEW_DX9_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, module) << dlerror();
    auto init = reinterpret_cast<LuInitPlugInDLLProc>(dlsym(module, "LuInitPlugInDLL"));
    auto count = reinterpret_cast<LuGetNumPlugInsProc>(dlsym(module, "LuGetNumPlugIns"));
    auto get = reinterpret_cast<LuGetPlugInProc>(dlsym(module, "LuGetPlugIn"));
    auto release = reinterpret_cast<LuFreePlugInProc>(dlsym(module, "LuFreePlugIn"));
    auto uninit =
        reinterpret_cast<LuUninitializePlugInDLLProc>(dlsym(module, "LuUninitializePlugInDLL"));
    // Stops the test here if a symbol was not found, since the calls below would go through a null
    // pointer.
    ASSERT_TRUE(init && count && get && release && uninit);
    ASSERT_TRUE(init());
    EXPECT_EQ(1, count());
    ILuPlugIn *plugIn = nullptr;
    get(0, &plugIn);
    ASSERT_NE(nullptr, plugIn);
    EXPECT_TRUE(plugIn->Initialize());
    LuPlugInInfo *info = plugIn->GetPlugInInfo();
    // The host reaches the descriptor by its position: it must follow directly after the one
    // pointer at the start of the object, at offset 8 where pointers have 8 bytes. A data member
    // placed ahead of it would break this.
    EXPECT_EQ(static_cast<void *>(info),
              static_cast<void *>(reinterpret_cast<char *>(plugIn) + sizeof(void *)))
        << "the descriptor is the first data member";
    EXPECT_EQ(LU_PLUGIN_TYPE_EFFECT_VIEWER, info->plugInType);
    EXPECT_TRUE(info->plugInID == LU_PLUGIN_ID_PREVIEW_DX9);
    EXPECT_EQ(1, info->numNodeTypes);
    EXPECT_EQ(std::u16string(u"LuDirectXEffect"), info->nodeTypes[0].GetBuffer());
    EXPECT_EQ(1, info->majorVersion);
    EXPECT_EQ(6, info->minorVersion);
    EXPECT_EQ(std::u16string(u"D3D"), info->api);
    EXPECT_EQ(std::u16string(u"DirectX 9.0 Viewer"), info->name);
    EXPECT_TRUE(plugIn->HasPropertyDlg());
    auto *viewer = dynamic_cast<ILuEffectViewerPlugIn *>(plugIn);
    ASSERT_NE(nullptr, viewer);
    EXPECT_EQ(nullptr, viewer->GetViewerFrame());
    EXPECT_EQ(0, viewer->GetRefreshMode());
    EXPECT_EQ(nullptr, viewer->CreateViewer(nullptr, nullptr)) << "no parent, no effect";
    release(plugIn);
    release(plugIn);
    // Must come before dlclose, because the function pointer leads into the module's own code.
    uninit();
    dlclose(module);
}

// Gives each test its own world with two effects under one group. The fatal assertions in SetUp
// keep a test body from running with null effects.
class LuPreviewPlugInTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(world.SetUp(32, 32, &error)) << error;
        world.NewWorkspace();
        effect = world.AddEffect(u"Effect");
        other = world.AddEffect(u"Other");
        ASSERT_TRUE(effect && other);
    }
    // A placement branch for an effect's name chain, as a closed preview leaves it.
    LuRegistryBranch *AddPlacement(const std::u16string &chain)
    {
        LuRegistryBranch *local = world.registry.GetLocalPlugInBranch();
        EXPECT_NE(nullptr, local);
        // Finds a named child branch or creates it, so repeated calls of AddPlacement share the
        // upper levels. Two effects thus give two children under one repository, which is what the
        // child counts in the tests rely on.
        auto ensure = [](LuNode *parent, const char16_t *name) {
            LuNode *found = parent->GetFirstChildOfTypeNamed(u"LuRegistryBranch", name);
            if (found)
                return static_cast<LuRegistryBranch *>(found);
            LuRegistryBranch *branch = new LuRegistryBranch;
            branch->SetName(name);
            EXPECT_TRUE(parent->AddChild(branch));
            return branch;
        };
        // The path built is LuPreviewDx9Window, then EffectPlacementRepository, then one branch
        // named after the effect's whole name chain.
        LuRegistryBranch *repository =
            ensure(ensure(local, u"LuPreviewDx9Window"), u"EffectPlacementRepository");
        LuRegistryBranch *branch = ensure(repository, chain.c_str());
        LuWindowPlacementData placement;
        placement.x = 10;
        placement.y = 20;
        placement.width = 300;
        placement.height = 200;
        placement.minimizedX = placement.minimizedY = -1;
        // The rename test reads this 0 and the width of 300 back to recognise the placement.
        placement.visible = 0;
        world.registry.WriteWindowPlacement(branch, &placement);
        return branch;
    }
    // Looks the branch up anew on each call, so a test sees the state after the last message. The
    // result is null until a placement has been added, so tests call AddPlacement before using it.
    LuNode *Repository()
    {
        LuNode *section = world.registry.GetLocalPlugInSection(u"LuPreviewDx9Window");
        return section ? section->GetFirstChildOfTypeNamed(u"LuRegistryBranch",
                                                           u"EffectPlacementRepository")
                       : nullptr;
    }

    LuPreviewTestWorld world;
    LuDirectXEffect *effect = nullptr;
    // A plain pointer: the undo test deletes this effect itself after taking it out of the group,
    // and then sets the pointer to null.
    LuDirectXEffect *other = nullptr;
};

// A message the plug-in sent itself is dropped whole: a compile request with its own id says
// nothing, the same request from the host answers that the preview is closed.
TEST_F(LuPreviewPlugInTest, OwnMessagesAreIgnored)
{
    world.workspace->SetActiveEffect(effect);
    LuPreviewDx9PlugIn &plugIn = *world.plugIn;
    // Emptied so that the two comparisons below see only what these messages wrote.
    world.host.output.clear();
    // The last argument names the sender. The plug-in's own ID makes it drop the request, and null
    // stands for the host.
    plugIn.MessageHandler(LU_MSG_COMPILE, reinterpret_cast<intptr_t>(effect), 0,
                          &LU_PLUGIN_ID_PREVIEW_DX9);
    EXPECT_EQ(u"", world.host.output);
    plugIn.MessageHandler(LU_MSG_COMPILE, reinterpret_cast<intptr_t>(effect), 0, nullptr);
    EXPECT_EQ(u"Cannot compile shaders in 'Effect' effect because the DirectX preview window is "
              u"closed.\nPlease open the DirectX preview window to compile shaders.\n",
              world.host.output);
}

// Deleting an effect inside an undo group removes its placement; undoing brings it back.
TEST_F(LuPreviewPlugInTest, PlacementsOfDeletedEffectsGoWithUndo)
{
    AddPlacement(effect->GetNameChain().GetBuffer());
    AddPlacement(other->GetNameChain().GetBuffer());
    ASSERT_EQ(2, Repository()->GetNumChildren());
    ASSERT_TRUE(world.host.BeginUndoGroup(u"Delete"));
    world.group->RemoveChild(other);
    // Sent while the undo group is open, so that the removal of the placement is recorded in it,
    // and before the effect is deleted, because the message carries a pointer to it.
    world.plugIn->MessageHandler(LU_MSG_NODE_REMOVED, reinterpret_cast<intptr_t>(other), 0,
                                 nullptr);
    world.host.EndUndoOp();
    // After RemoveChild the effect no longer belongs to the group, so the test frees it.
    delete other;
    other = nullptr;
    ASSERT_EQ(1, Repository()->GetNumChildren());
    // Checks that the right branch survived, not just that one did.
    EXPECT_EQ(effect->GetNameChain(), Repository()->GetChild(0)->GetName());
    world.host.Undo();
    EXPECT_EQ(2, Repository()->GetNumChildren()) << "the placement came back with the undo";
}

// A renamed effect keeps its placement under its new name chain.
TEST_F(LuPreviewPlugInTest, RenamedEffectsKeepTheirPlacement)
{
    // Copied before SetName, since the message needs the name the effect had before.
    std::u16string old = effect->GetName().GetBuffer();
    AddPlacement(effect->GetNameChain().GetBuffer());
    effect->SetName(u"Renamed");
    LuString<LuWChar> oldName(old.c_str());
    // The second parameter is a pointer to the old name, from which the plug-in can find the
    // branch stored under the former chain. oldName has to stay alive during the call.
    world.plugIn->MessageHandler(LU_MSG_NODE_RENAMED, reinterpret_cast<intptr_t>(effect),
                                 reinterpret_cast<intptr_t>(&oldName), nullptr);
    ASSERT_EQ(1, Repository()->GetNumChildren());
    EXPECT_EQ(effect->GetNameChain(), Repository()->GetChild(0)->GetName());
    LuPreviewDx9Window window(world.plugIn.get());
    LuWindowPlacementData placement;
    // Loads through the window class, as a reopened preview would. Getting the stored 300 and 0
    // back shows that the data moved along with the name and that no empty branch took its place.
    ASSERT_TRUE(window.LoadEffectPlacement(effect, &placement));
    EXPECT_EQ(300, placement.width);
    EXPECT_EQ(0, placement.visible);
}

// The loading flag lives from "loaded" to "opened"; "loaded" purges placements of effects that
// do not exist.
TEST_F(LuPreviewPlugInTest, WorkspaceLoading)
{
    // No effect has this chain, while the next one belongs to a real effect, so the purge has to
    // bring two branches down to one.
    AddPlacement(u"Test.Group.Gone");
    AddPlacement(effect->GetNameChain().GetBuffer());
    world.plugIn->MessageHandler(LU_MSG_WORKSPACE_LOADED, 0, 0, nullptr);
    EXPECT_TRUE(world.plugIn->IsWorkspaceLoading());
    EXPECT_EQ(1, Repository()->GetNumChildren());
    world.plugIn->MessageHandler(LU_MSG_WORKSPACE_OPENED, 0, 0, nullptr);
    EXPECT_FALSE(world.plugIn->IsWorkspaceLoading());
}

// Settings changed while no preview is open are only stored; closing the application saves
// them.
TEST_F(LuPreviewPlugInTest, SettingsWithoutAWindow)
{
    LuPreviewDx9PlugIn &plugIn = *world.plugIn;
    // No window exists to check the value against a device, so 77 is kept as given.
    plugIn.SetDepthStencilFormat(77);
    plugIn.SetRefreshRate(1);
    EXPECT_TRUE(plugIn.SetStencilClearEnabled(true)) << "stored as asked without a window";
    EXPECT_EQ(77, plugIn.GetDepthStencilFormat());
    // The message that triggers the save; the setters above are not expected to have written
    // anything themselves.
    plugIn.MessageHandler(LU_MSG_APPLICATION_CLOSING, 0, 0, nullptr);
    // A separate object filled from the registry, so the values checked below cannot come from the
    // plug-in's memory.
    LuPreviewDx9Settings read;
    ASSERT_TRUE(LuLoadPreviewDx9Settings(&world.registry, read));
    EXPECT_EQ(77, read.depthStencilFormat);
    EXPECT_EQ(1, read.refreshRate);
}

} // namespace
