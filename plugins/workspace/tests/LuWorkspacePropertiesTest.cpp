// The view flags and the preferred editors in a settings tree of the host's registry manager.
#include "LuWorkspaceProperties.h"

#include "CLuRegistryManager.h"
#include "LuBuiltInPlugInIDs.h"
#include "LuWorkspaceNodeKey.h"
#include "LuWorkspaceTestWorkspace.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// An editor plug-in that handles one node type.
class LuTypeEditor : public ILuEditorPlugIn
{
public:
    // The single type given here decides which nodes the editor handles, and so whether
    // FindPreferredEditor keeps or drops an entry that names it.
    LuTypeEditor(const LuGUID &id, const char16_t *type)
    {
        info.plugInType = LU_PLUGIN_TYPE_EDITOR;
        info.plugInID = id;
        info.nodeTypes[0] = type;
        info.numNodeTypes = 1;
    }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int, intptr_t, intptr_t, const LuPlugInID *) override { return 0; }
    // The tests look editors up but do not open them, so there is no widget to return.
    QWidget *OpenEditor(QWidget *, LuNode *) override { return nullptr; }

private:
    LuPlugInInfo info;
};

// Sets up a host, an empty settings tree and the test workspace for each test. The parts depend on
// each other, so TearDown takes them apart in a fixed order: settings, workspace, tree, effect
// library, host.
class LuWorkspacePropertiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = std::make_unique<LuTestHost>();
        ASSERT_TRUE(LuEffectInit());
        // The node classes and child rules go onto the host before the settings tree and the
        // workspace are put together.
        LuPrepareWorkspaceHost(host.get());
        root = std::make_unique<LuRegistryBranch>();
        root->SetName(u"Lumora_Global_Registry");
        // No settings file in this test: the tree starts empty.
        registry.InitGlobalRegistry(root.get());
        LuNode *global = registry.GetGlobalBranch(root.get());
        ASSERT_NE(nullptr, global);
        // A tree started without a file may have no plug-in branch yet. The one made here takes
        // the manager's own name for it, so that the lookup below finds it.
        if (!registry.GetGlobalPlugInBranch()) {
            LuRegistryBranch *plugIns = new LuRegistryBranch;
            plugIns->SetName(registry.GetPlugInBranchName());
            ASSERT_TRUE(global->AddChild(plugIns));
        }
        plugInBranch = registry.GetGlobalPlugInBranch();
        ASSERT_NE(nullptr, plugInBranch);
        // The functions under test take no registry argument, so the host is what leads them to
        // this tree.
        host->registryManager = &registry;
        ASSERT_TRUE(ws.Build(host.get()));
    }
    void TearDown() override
    {
        // The flags are process-wide: leave the defaults behind.
        SaveWorkspaceProperties(WorkspaceViewFlags());
        // This save needs the settings tree, so it comes before the host's registry pointer is
        // cleared.
        host->registryManager = nullptr;
        // The workspace is deleted by hand while the host and the effect library are still up. The
        // host's pointer to it is then cleared so that it does not dangle until the host goes.
        delete ws.workspace;
        host->workspace = nullptr;
        // The settings tree consists of nodes too, so it is freed before the effect library is
        // shut down.
        root.reset();
        LuEffectUninitialize();
        host.reset();
    }
    // Walks down from the plug-in branch one name at a time. Once a name is missing, node stays
    // null through the remaining steps, so a broken path gives null. An empty path gives the
    // plug-in branch itself.
    LuNode *Branch(std::initializer_list<const char16_t *> path)
    {
        LuNode *node = plugInBranch;
        for (const char16_t *name : path)
            node = node ? node->GetFirstChildOfTypeNamed(u"LuRegistryBranch", name) : nullptr;
        return node;
    }

    std::unique_ptr<LuTestHost> host;
    CLuRegistryManager registry;
    std::unique_ptr<LuRegistryBranch> root;
    LuNode *plugInBranch = nullptr;
    LuTestWorkspace ws;
};

// Saving writes exactly four entries in their order, replacing whatever the branch held.
TEST_F(LuWorkspacePropertiesTest, SavingWritesFourEntries)
{
    WorkspaceViewFlags flags;
    flags.showFilePaths = false;
    flags.showExtendedTreeView = false;
    ASSERT_TRUE(SaveWorkspaceProperties(flags));
    LuNode *properties = Branch({u"LuWorkspace", u"LuWorkspaceProperties"});
    ASSERT_NE(nullptr, properties);
    // A fifth child that does not belong there. The next save must bring the count from 5 back to
    // 4, and must do so inside the same branch, since the properties pointer is used again
    // afterwards.
    LuStringVariable *stray = new LuStringVariable(u"x");
    ASSERT_TRUE(properties->AddChild(stray));
    ASSERT_TRUE(SaveWorkspaceProperties(flags));
    ASSERT_EQ(4, properties->GetNumChildren());
    const char16_t *names[4] = {u"ExpandActiveEffect", u"ShowTextureThumbnails", u"ShowFilePaths",
                                u"ShowExtendedTreeView"};
    // The first two flags were not touched above, so these values also pin their defaults to true.
    const bool values[4] = {true, true, false, false};
    for (int i = 0; i < 4; ++i) {
        LuNode *entry = properties->GetChild(i);
        ASSERT_TRUE(entry->IsKindOf(u"LuBooleanVariable"));
        EXPECT_EQ(std::u16string(names[i]), entry->GetName().GetBuffer());
        EXPECT_EQ(values[i], static_cast<LuBooleanVariable *>(entry)->GetValue());
    }
    WorkspaceViewFlags read;
    ASSERT_TRUE(GetWorkspaceProperties(&read));
    EXPECT_TRUE(read.expandActiveEffect);
    EXPECT_FALSE(read.showFilePaths);
    EXPECT_FALSE(read.showExtendedTreeView);
}

// One entry per node type; an entry whose editor no longer handles the type goes on lookup.
TEST_F(LuWorkspacePropertiesTest, PreferredEditorPerType)
{
    // The identities in this test differ in their first field only, so a comparison that skipped
    // it would mix the editors up.
    const LuGUID passEditorID = {0x11111111, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    const LuGUID shaderEditorID = {0x22222222, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    LuTypeEditor passEditor(passEditorID, u"LuPass");
    LuTypeEditor shaderEditor(shaderEditorID, u"LuShader");
    host->AddPlugIn(&passEditor);
    host->AddPlugIn(&shaderEditor);

    // Both nodes are of type LuPass and share one entry. The second call therefore replaces the
    // shader editor's identity with the pass editor's, and the checks below find one child holding
    // passEditorID.
    ASSERT_TRUE(SetPreferredEditor(ws.pass, shaderEditorID));
    ASSERT_TRUE(SetPreferredEditor(ws.disabledPass, passEditorID));
    LuNode *type = Branch({u"LuWorkspace", u"NodeTypeRepository", u"LuPass"});
    ASSERT_NE(nullptr, type);
    ASSERT_EQ(1, type->GetNumChildren());
    LuNode *entry = type->GetChild(0);
    EXPECT_EQ(std::u16string(u"LuPlugInID"), entry->GetName().GetBuffer());
    EXPECT_EQ(FormatNodeIDKey(passEditorID),
              static_cast<LuStringVariable *>(entry)->GetValue().GetBuffer());

    ILuEditorPlugIn *editor = nullptr;
    ASSERT_TRUE(FindPreferredEditor(ws.pass, &editor));
    EXPECT_EQ(&passEditor, editor);
    EXPECT_FALSE(FindPreferredEditor(ws.plainFloat, &editor)) << "no entry for the type";

    // The shader editor does not handle passes: the entry is removed on lookup.
    ASSERT_TRUE(SetPreferredEditor(ws.pass, shaderEditorID));
    // Still points at passEditor from the lookup above, so it is reset to let the null check mean
    // something.
    editor = nullptr;
    EXPECT_FALSE(FindPreferredEditor(ws.pass, &editor));
    EXPECT_EQ(nullptr, editor);
    // Only the entry is removed. The type's branch stays, and the next SetPreferredEditor fills it
    // again.
    EXPECT_EQ(0, type->GetNumChildren());

    // An editor that cannot be found leaves the entry alone.
    const LuGUID goneID = {0x33333333, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    // No plug-in on the host has this identity, so the lookup cannot tell whether the type is
    // handled. It fails, but the count stays at 1.
    ASSERT_TRUE(SetPreferredEditor(ws.pass, goneID));
    EXPECT_FALSE(FindPreferredEditor(ws.pass, &editor));
    EXPECT_EQ(1, type->GetNumChildren());
    // The host holds plain pointers to the two editors, which are locals of this test and are gone
    // before TearDown destroys the host.
    host->plugIns.clear();
}

} // namespace
