#include "ILuPlugIn.h"
#include "LuBranchUndoOp.h"
#include "LuClipboardNode.h"
#include "LuEffectWorkspace.h"
#include "LuGeneralPreferenceData.h"
#include "LuNodeTestClasses.h"
#include "LuPlugInData.h"
#include "LuRegistryBranch.h"
#include "LuWindowData.h"
#include "LuWindowPlacementData.h"

#include <climits>
#include <memory>
#include <set>

namespace {

const LuGUID kGeneratorID = {
    0x00112233, 0x4455, 0x6677, {0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff}};

// A generator that records its calls and, like a real one, rebuilds the children of the node it
// generates: the old plug-in data goes and a fresh copy takes its place.
class RebuildingGenerator : public ILuGeneratorPlugIn
{
public:
    explicit RebuildingGenerator(int plugInType = LU_PLUGIN_TYPE_GENERATOR)
    {
        info.plugInType = plugInType;
        info.plugInID = kGeneratorID;
    }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int, intptr_t, intptr_t, const LuPlugInID *) override { return 0; }
    bool Generate(LuNode *node, bool silent) override
    {
        calls.push_back({node, silent});
        if (rebuild) {
            LuPlugInData *fresh = new LuPlugInData(u"Data", kGeneratorID);
            fresh->SetGeneratedFlag(true);
            node->DeleteAllChildren();
            EXPECT_TRUE(node->AddChild(fresh));
            EXPECT_TRUE(node->AddChild(new TestNode(u"LuItem", u"Made")));
        }
        return true;
    }

    struct Call
    {
        LuNode *node;
        bool silent;
    };
    std::vector<Call> calls;
    bool rebuild = false;
    LuPlugInInfo info;
};

// A plug-in with the same identifier that is no generator.
class PlainPlugIn : public ILuPlugIn
{
public:
    PlainPlugIn() { info.plugInID = kGeneratorID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int, intptr_t, intptr_t, const LuPlugInID *) override { return 0; }
    LuPlugInInfo info;
};

} // namespace

class LuSettingsNodeTest : public LuNodeTest
{
protected:
    void SetUp() override
    {
        LuNodeTest::SetUp();
        host->AddNodeClass<LuRegistryBranch>(u"LuRegistryBranch");
        host->AddNodeClass<LuPlugInData>(u"LuPlugInData");
        host->AddNodeClass<LuClipboardNode>(u"LuClipboardNode");
        Rule(u"LuNode", u"LuNode", 0, -1);
        Rule(u"LuRegistryBranch", u"LuNode", 0, -1);
        Rule(u"LuPlugInData", u"LuNode", 0, -1);
        Rule(u"LuClipboardNode", u"LuNode", 0, -1);
    }
};

TEST_F(LuSettingsNodeTest, ConstructionAndDescription)
{
    LuRegistryBranch branch;
    LuPlugInData data;
    LuClipboardNode clipboard;
    LuPlugInData named(u"Fur", kGeneratorID);
    struct Case
    {
        LuNode *node;
        const char *chain;
        const char *name;
    } cases[] = {
        {&branch, "LuNode.LuRegistryBranch", "LuNode"},
        {&data, "LuNode.LuPlugInData", "LuNode"},
        {&clipboard, "LuNode.LuClipboardNode", "LuNode"},
        {&named, "LuNode.LuPlugInData", "Fur"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chain);
        EXPECT_EQ(LuTestText(c.node->GetTypeChain()), c.chain);
        EXPECT_EQ(LuTestText(c.node->GetName()), c.name);
        EXPECT_TRUE(c.node->IsHidden());
    }
    LuGUID id;
    data.GetPlugInID(id);
    EXPECT_EQ(id, LuGUID());
    named.GetPlugInID(id);
    EXPECT_EQ(id, kGeneratorID);
    EXPECT_FALSE(named.GetGeneratedFlag());

    EXPECT_EQ(LuTestText(std::u16string(branch.GetDescription())), "LuRegistryBranch: LuNode");
    branch.SetTextDataBlock(u"a\r\nb");
    named.SetTextDataBlock(u"x");
    clipboard.SetTextDataBlock(u"y\nz");
    EXPECT_EQ(LuTestText(std::u16string(branch.GetDescription())),
              "LuRegistryBranch: LuNode\nData: a\r\nb");
    EXPECT_EQ(LuTestText(std::u16string(named.GetDescription())), "LuPlugInData: Fur\nData: x");
    EXPECT_EQ(LuTestText(std::u16string(clipboard.GetDescription())),
              "LuClipboardNode: LuNode\nData: y\nz");
}

TEST_F(LuSettingsNodeTest, ClonesCarryTheirTextAndIdentifierButNotTheGeneratedFlag)
{
    LuPlugInData data(u"Fur", kGeneratorID);
    data.SetTextDataBlock(u"settings");
    data.SetGeneratedFlag(true);
    ASSERT_TRUE(data.AddChild(Make(u"LuFloatVariable", u"Density")));
    std::unique_ptr<LuNode> copy(data.Clone(false));
    LuPlugInData *dataCopy = dynamic_cast<LuPlugInData *>(copy.get());
    ASSERT_NE(dataCopy, nullptr);
    LuGUID id;
    dataCopy->GetPlugInID(id);
    EXPECT_EQ(id, kGeneratorID);
    EXPECT_EQ(LuTestText(std::u16string(dataCopy->GetTextDataBlock())), "settings");
    EXPECT_FALSE(dataCopy->GetGeneratedFlag());
    EXPECT_EQ(dataCopy->GetNumChildren(), 1);
    EXPECT_TRUE(dataCopy->IsHidden());

    LuRegistryBranch branch;
    branch.SetTextDataBlock(u"two\r\nlines");
    std::unique_ptr<LuNode> branchCopy(branch.Clone(false));
    ASSERT_NE(dynamic_cast<LuRegistryBranch *>(branchCopy.get()), nullptr);
    EXPECT_EQ(LuTestText(std::u16string(
                  static_cast<LuRegistryBranch *>(branchCopy.get())->GetTextDataBlock())),
              "two\r\nlines");

    LuClipboardNode clipboard;
    clipboard.SetTextDataBlock(u"payload");
    std::unique_ptr<LuNode> clipboardCopy(clipboard.Clone(false));
    ASSERT_NE(dynamic_cast<LuClipboardNode *>(clipboardCopy.get()), nullptr);
    EXPECT_EQ(LuTestText(static_cast<LuClipboardNode *>(clipboardCopy.get())->GetTextDataBlock()),
              "payload");
}

TEST_F(LuSettingsNodeTest, WindowPlacementRectangles)
{
    LuWindowPlacementData placement;
    EXPECT_EQ(placement.showStatus, 5);
    EXPECT_EQ(placement.visible, 1);
    EXPECT_EQ(placement.minimizedX, LU_CW_USEDEFAULT);
    EXPECT_EQ(LU_CW_USEDEFAULT, INT_MIN);
    struct Case
    {
        int x, y, width, height;
        LuRect expected;
    } cases[] = {
        {LU_CW_USEDEFAULT,
         LU_CW_USEDEFAULT,
         LU_CW_USEDEFAULT,
         LU_CW_USEDEFAULT,
         {LU_CW_USEDEFAULT, LU_CW_USEDEFAULT, LU_CW_USEDEFAULT, LU_CW_USEDEFAULT}},
        {10, 20, 300, 200, {10, 20, 310, 220}},
        {10, 20, LU_CW_USEDEFAULT, 200, {10, 20, LU_CW_USEDEFAULT, 220}},
        {-50, -60, 100, 100, {-50, -60, 50, 40}},
        {INT_MAX - 5, 0, 100, 10, {INT_MAX - 5, 0, INT_MAX, 10}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        placement.x = c.x;
        placement.y = c.y;
        placement.width = c.width;
        placement.height = c.height;
        LuRect rect = placement.GetWindowRect();
        EXPECT_EQ(rect.left, c.expected.left);
        EXPECT_EQ(rect.top, c.expected.top);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
    }
    LuWindowPlacementData copy;
    copy = placement;
    EXPECT_EQ(copy.x, INT_MAX - 5);

    LuWindowData window;
    window.window = nullptr;
    window.icon = nullptr;
    window.kind = LU_WINDOW_KIND_PANE;
    window.title[0] = u'T';
    LuWindowData windowCopy;
    windowCopy = window;
    EXPECT_EQ(windowCopy.kind, 3);
    EXPECT_EQ(windowCopy.title[0], u'T');
    LuGeneralPreferenceData preferences;
    preferences.timeCycle = 2.5f;
    preferences.defaultModelDirectory[0] = 0;
    LuGeneralPreferenceData preferencesCopy;
    preferencesCopy = preferences;
    EXPECT_EQ(preferencesCopy.timeCycle, 2.5f);
}

// The workspace W (the host's active workspace) holds the generated node G, which holds the
// plug-in data D.
class LuPlugInDataUpdateTest : public LuSettingsNodeTest
{
protected:
    void SetUp() override
    {
        LuSettingsNodeTest::SetUp();
        workspace = new LuEffectWorkspace(u"W");
        generated = Make(u"LuItem", u"G");
        data = new LuPlugInData(u"Data", kGeneratorID);
        ASSERT_TRUE(generated->AddChild(data));
        ASSERT_TRUE(workspace->AddChild(generated));
        host->workspace = workspace;
        host->AddPlugIn(&generator);
    }
    void TearDown() override
    {
        host->workspace = nullptr;
        delete workspace;
        LuSettingsNodeTest::TearDown();
    }

    RebuildingGenerator generator;
    LuEffectWorkspace *workspace = nullptr;
    TestNode *generated = nullptr;
    LuPlugInData *data = nullptr;
};

TEST_F(LuPlugInDataUpdateTest, GeneralUpdatesRunTheGeneratorOnlyWhileTheFlagIsClear)
{
    data->Update(LU_NODE_UPDATE_GENERAL, workspace);
    ASSERT_EQ(generator.calls.size(), 1u);
    EXPECT_EQ(generator.calls[0].node, generated);
    EXPECT_TRUE(generator.calls[0].silent);
    EXPECT_TRUE(data->GetGeneratedFlag());
    data->Update(LU_NODE_UPDATE_GENERAL, workspace);
    data->Update(LU_NODE_UPDATE_VALUE, workspace);
    EXPECT_EQ(generator.calls.size(), 1u);
    // An update the data sends itself counts as general.
    data->SetGeneratedFlag(false);
    data->Update(LU_NODE_UPDATE_VALUE, data);
    EXPECT_EQ(generator.calls.size(), 2u);
    // An update from the parent runs it whatever the flag.
    data->Update(LU_NODE_UPDATE_VALUE, generated);
    EXPECT_EQ(generator.calls.size(), 3u);
}

TEST_F(LuPlugInDataUpdateTest, NothingRunsOutsideTheActiveWorkspaceOrWithoutAGenerator)
{
    host->workspace = nullptr;
    data->Update(LU_NODE_UPDATE_GENERAL, workspace);
    EXPECT_TRUE(generator.calls.empty());
    EXPECT_FALSE(data->GetGeneratedFlag());

    // A detached copy of the tree.
    host->workspace = workspace;
    std::unique_ptr<LuNode> copy(workspace->Clone(false));
    copy->UpdateAll(LU_NODE_UPDATE_GENERAL, copy.get());
    EXPECT_TRUE(generator.calls.empty());

    // The identifier names a plug-in that is no generator.
    host->plugIns.clear();
    PlainPlugIn plain;
    host->AddPlugIn(&plain);
    data->Update(LU_NODE_UPDATE_GENERAL, workspace);
    EXPECT_FALSE(data->GetGeneratedFlag());
}

TEST_F(LuPlugInDataUpdateTest, GenerationDuringAWalkWaitsUntilTheWalkEnds)
{
    // The generator deletes the data and its siblings; inside the walk that would pull the
    // child list from under the iteration.
    generator.rebuild = true;
    ASSERT_TRUE(generated->AddChild(Make(u"LuItem", u"Old")));
    // Renaming the generated node notifies its parent's subtree: the data hears from its parent.
    generated->SetName(u"G2");
    ASSERT_EQ(generator.calls.size(), 1u);
    EXPECT_EQ(generator.calls[0].node, generated);
    ASSERT_EQ(generated->GetNumChildren(), 2);
    EXPECT_EQ(LuTestText((*(++generated->BeginChildren()))->GetName()), "Made");
    EXPECT_FALSE(LuNode::IsInUpdateWalk());

    // A general walk over the whole tree after the rebuild: the fresh data is flagged, so
    // nothing runs again.
    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace);
    EXPECT_EQ(generator.calls.size(), 1u);
}

TEST_F(LuPlugInDataUpdateTest, WalkActionsRunOnceAfterTheOutermostWalk)
{
    static int runs;
    static bool insideWalk;
    runs = 0;
    insideWalk = true;
    struct Action
    {
        static void Run()
        {
            ++runs;
            insideWalk = LuNode::IsInUpdateWalk();
        }
    };
    LuNode::RunWhenUpdateWalkEnds(Action::Run);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(insideWalk);

    // Two plug-in data nodes due in one walk both run, in tree order, once it has ended.
    TestNode *second = Make(u"LuItem", u"H");
    LuPlugInData *otherData = new LuPlugInData(u"Data", kGeneratorID);
    ASSERT_TRUE(second->AddChild(otherData));
    ASSERT_TRUE(workspace->AddChild(second));
    data->SetGeneratedFlag(false);
    otherData->SetGeneratedFlag(false);
    generator.calls.clear();
    workspace->UpdateAllChildren(LU_NODE_UPDATE_GENERAL, workspace);
    ASSERT_EQ(generator.calls.size(), 2u);
    EXPECT_EQ(generator.calls[0].node, generated);
    EXPECT_EQ(generator.calls[1].node, second);
}

TEST_F(LuPlugInDataUpdateTest, TransferRegeneratesOnceTheDatabaseIsUnlocked)
{
    // A template holding a generated part whose data has not been generated yet: the
    // transfer's closing notice starts the generator, which rebuilds that part's children.
    // Nodes it deletes must leave the database and nodes it makes must enter it.
    generator.rebuild = true;
    std::unique_ptr<TestNode> templ(Make(u"LuItem", u"Template"));
    TestNode *part = Make(u"LuItem", u"Part");
    ASSERT_TRUE(templ->AddChild(part));
    ASSERT_TRUE(part->AddChild(new LuPlugInData(u"Data", kGeneratorID)));
    data->SetGeneratedFlag(true);

    templ->TransferNode(generated);

    EXPECT_FALSE(host->database.IsLocked());
    ASSERT_EQ(generated->GetNumChildren(), 1);
    LuNode *copiedPart = generated->GetChild(0);
    ASSERT_EQ(generator.calls.size(), 1u);
    EXPECT_EQ(generator.calls[0].node, copiedPart);
    ASSERT_EQ(copiedPart->GetNumChildren(), 2);
    std::set<LuNode *> live = {workspace,   generated, copiedPart,
                               templ.get(), part,      part->GetChild(0)};
    for (LuNode::iterator it = copiedPart->BeginChildren(); it != copiedPart->EndChildren(); ++it) {
        SCOPED_TRACE(LuTestText((*it)->GetName()));
        EXPECT_TRUE(host->IsRegistered(*it));
        live.insert(*it);
    }
    // Every entry names a live node: the workspace's or the template's.
    for (LuNode *entry : host->database.GetEntries())
        EXPECT_TRUE(live.count(entry)) << "an entry points at a node gone";
}

TEST_F(LuPlugInDataUpdateTest, UndoingTheDeletionOfAGeneratedNodeRegeneratesIt)
{
    data->SetGeneratedFlag(true);
    LuNodeID generatedID = generated->GetNodeID();
    workspace->RemoveChild(generated);
    host->AddUndoOp(new LuDeleteNodeUndoOp(generated, nullptr));
    host->EndUndoOp();
    delete generated;
    generated = nullptr;
    generator.calls.clear();

    host->Undo();

    LuNode *restored = host->FindNode(&generatedID);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetParent(), workspace);
    // The copy's data was never generated: inserting it starts the generator once.
    ASSERT_EQ(generator.calls.size(), 1u);
    EXPECT_EQ(generator.calls[0].node, restored);
    LuPlugInData *restoredData = dynamic_cast<LuPlugInData *>(restored->GetChild(0));
    ASSERT_NE(restoredData, nullptr);
    EXPECT_TRUE(restoredData->GetGeneratedFlag());
    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace);
    EXPECT_EQ(generator.calls.size(), 1u);
}

TEST_F(LuPlugInDataUpdateTest, TheFlagIsSetOnlyOnceTheGeneratorHasRun)
{
    // Due during a walk, but gone from the database when the walk ends (the way a copy that
    // is not registered yet looks): the generator cannot run, so the flag stays clear and the
    // next general update tries again.
    host->UnregisterNode(data, false);
    workspace->UpdateAllChildren(LU_NODE_UPDATE_GENERAL, workspace);
    EXPECT_TRUE(generator.calls.empty());
    EXPECT_FALSE(data->GetGeneratedFlag());

    host->RegisterNode(data, false);
    workspace->UpdateAllChildren(LU_NODE_UPDATE_GENERAL, workspace);
    ASSERT_EQ(generator.calls.size(), 1u);
    EXPECT_TRUE(data->GetGeneratedFlag());
}
