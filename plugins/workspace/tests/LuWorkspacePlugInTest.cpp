// The module as the host's plug-in manager loads it: the five entry points and the one object.
#include "ILuApplication.h"
#include "LuBuiltInPlugInIDs.h"
#include "LuTestHost.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>

namespace {

class LuWorkspaceModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // RTLD_NOW resolves the module's functions while it loads, so an undefined symbol fails
        // here with a dlerror() text and not at some later call.
        module = dlopen(LU_WORKSPACE_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, module) << dlerror();
        init = reinterpret_cast<LuInitPlugInDLLProc>(dlsym(module, "LuInitPlugInDLL"));
        count = reinterpret_cast<LuGetNumPlugInsProc>(dlsym(module, "LuGetNumPlugIns"));
        get = reinterpret_cast<LuGetPlugInProc>(dlsym(module, "LuGetPlugIn"));
        release = reinterpret_cast<LuFreePlugInProc>(dlsym(module, "LuFreePlugIn"));
        uninit =
            reinterpret_cast<LuUninitializePlugInDLLProc>(dlsym(module, "LuUninitializePlugInDLL"));
        // dlsym gives null for a name the module does not export. The fatal check keeps the test
        // body from calling through a null pointer.
        ASSERT_TRUE(init && count && get && release && uninit);
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp failed, so the handle may still be null.
        if (module)
            dlclose(module);
    }

    void *module = nullptr;
    // These pointers lead into the module's code and are good only until TearDown closes it.
    LuInitPlugInDLLProc init = nullptr;
    LuGetNumPlugInsProc count = nullptr;
    LuGetPlugInProc get = nullptr;
    LuFreePlugInProc release = nullptr;
    LuUninitializePlugInDLLProc uninit = nullptr;
};

TEST_F(LuWorkspaceModuleTest, EntryPointsAndDescriptor)
{
    // Declared first so that it outlives the uninit() call at the end, yet is destroyed before
    // TearDown unloads the module.
    LuTestHost host;
    EXPECT_EQ(1, count());
    ILuPlugIn *plugIn = nullptr;
    get(0, &plugIn);
    EXPECT_EQ(nullptr, plugIn) << "no object before LuInitPlugInDLL";
    ASSERT_TRUE(init());
    get(0, &plugIn);
    ASSERT_NE(nullptr, plugIn);
    // The index is not used to choose: 5 is far past the count of 1 and must still give the same
    // object.
    ILuPlugIn *other = nullptr;
    get(5, &other);
    EXPECT_EQ(plugIn, other);
    EXPECT_TRUE(plugIn->Initialize());
    LuPlugInInfo *info = plugIn->GetPlugInInfo();
    ASSERT_NE(nullptr, info);
    // With 8-byte pointers the descriptor must lie at offset 8, right behind the virtual table
    // pointer. A data member placed before it would break this.
    EXPECT_EQ(static_cast<void *>(info),
              static_cast<void *>(reinterpret_cast<char *>(plugIn) + sizeof(void *)))
        << "the descriptor is the first data member";
    EXPECT_EQ(LU_PLUGIN_TYPE_WORKSPACE_EDITOR, info->plugInType);
    EXPECT_TRUE(info->plugInID == LU_PLUGIN_ID_WORKSPACE);
    EXPECT_EQ(1, info->numNodeTypes);
    EXPECT_EQ(std::u16string(u"LuEffectWorkspace"), info->nodeTypes[0].GetBuffer());
    EXPECT_EQ(1, info->majorVersion);
    EXPECT_EQ(6, info->minorVersion);
    EXPECT_EQ(std::u16string(u""), info->api);
    EXPECT_EQ(std::u16string(u"Workspace Editor"), info->name);
    EXPECT_TRUE(plugIn->HasPropertyDlg());
    ASSERT_NE(nullptr, dynamic_cast<ILuWorkspaceEditorPlugIn *>(plugIn));
    // Without a pane every message is ignored; the test host makes no pane, so none is built.
    EXPECT_EQ(0, plugIn->MessageHandler(LU_MSG_NODE_ADDED, 0, 0, nullptr));
    EXPECT_EQ(0, plugIn->MessageHandler(LU_MSG_RESTORE_PANE, 1001, 0, nullptr));
    // The first argument decides the answer: 1000 gives 1 although no pane exists, 1001 gives 0.
    EXPECT_EQ(1, plugIn->MessageHandler(LU_MSG_RESTORE_PANE, 1000, 0, nullptr));
    EXPECT_EQ(nullptr, static_cast<ILuWorkspaceEditorPlugIn *>(plugIn)->CreateEditorPane(nullptr));
    release(plugIn);
    // The repeated release is part of the check: the module must accept it for an object it has
    // already let go.
    release(plugIn);
    // Cleared first, because a get that leaves its argument alone would otherwise keep the old
    // pointer.
    plugIn = nullptr;
    get(0, &plugIn);
    EXPECT_EQ(nullptr, plugIn);
    uninit();
}

} // namespace
