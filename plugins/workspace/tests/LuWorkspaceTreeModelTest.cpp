#include "LuWorkspaceTreeModel.h"

#include "ILuApplication.h"
#include "LuBuiltInPlugInIDs.h"
#include "LuCameraReference.h"
#include "LuLightObject.h"
#include "LuLightReference.h"
#include "LuLightVariable.h"
#include "LuMaterialObject.h"
#include "LuMaterialReference.h"
#include "LuMaterialVariable.h"
#include "LuModelData.h"
#include "LuRenderableTexture.h"
#include "LuShader.h"
#include "LuStreamMap.h"
#include "LuStreamMapReference.h"
#include "LuWorkspaceModelForwarder.h"
#include "LuWorkspaceNodeKey.h"
#include "LuWorkspaceProperties.h"
#include "LuWorkspaceTestWorkspace.h"

#include <gtest/gtest.h>

namespace {

// Counts what the view would be asked to do.
class LuRecordingObserver : public LuWorkspaceTreeObserver
{
public:
    void BeginTreeChange() override { ++changes; }
    void EndTreeChange() override {}
    void TreeItemChanged(LuWorkspaceTreeItem *) override { ++itemChanges; }
    void TreeStatesChanged() override {}
    void ScrollToTop(LuWorkspaceTreeItem *) override {}
    void EnsureVisible(LuWorkspaceTreeItem *) override {}
    void SchedulePendingRequests() override { ++schedules; }
    void SetWaitCursor(bool) override {}
    int ItemHeight() override { return 18; }
    int changes = 0;
    int itemChanges = 0;
    int schedules = 0;
};

class LuWorkspaceTreeModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = new LuTestHost;
        ASSERT_TRUE(LuEffectInit());
        LuPrepareWorkspaceHost(host);
        ASSERT_TRUE(ws.Build(host));
        model = new LuWorkspaceTreeModel;
        model->SetObserver(&observer);
        forwarder = new LuWorkspaceModelForwarder(model);
        host->AddPlugIn(forwarder);
        Build();
    }
    void TearDown() override
    {
        host->plugIns.clear();
        delete model;
        delete forwarder;
        delete ws.workspace;
        host->workspace = nullptr;
        LuEffectUninitialize();
        delete host;
    }
    // The first full build as the pane makes it: reset, then the queued call.
    void Build()
    {
        model->OnNodeEvent(LU_MSG_WORKSPACE_RESET, 0, 0, nullptr);
        model->RunPendingRequests();
    }
    // "depth name" lines of every item in display order.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (LuWorkspaceTreeItem *item : model->Items()) {
            int depth = 0;
            for (LuWorkspaceTreeItem *p = item->parent; p; p = p->parent)
                ++depth;
            rows.push_back(std::to_string(depth) + " " + LuTestUtf8(item->text));
        }
        return rows;
    }
    LuWorkspaceTreeItem *Item(LuNode *node) const { return model->FindTreeItem(node); }

    LuTestHost *host = nullptr;
    LuTestWorkspace ws;
    LuWorkspaceTreeModel *model = nullptr;
    LuWorkspaceModelForwarder *forwarder = nullptr;
    LuRecordingObserver observer;
};

// The rows of a workspace with every node kind, in each view mode: hidden nodes only in the Debug
// view; in the Art view only artist-editable variables and what leads to them, while the
// workspace, groups and effects always show.
TEST_F(LuWorkspaceTreeModelTest, RowsOfEachViewMode)
{
    const std::vector<std::string> effectRows = {"0 Effect Workspace",
                                                 "1 Group",
                                                 "2 Shiny",
                                                 "3 Main Camera",
                                                 "3 Side Camera",
                                                 "3 time",
                                                 "3 useFog",
                                                 "3 tint",
                                                 "3 count",
                                                 "3 offset",
                                                 "3 world",
                                                 "3 dir",
                                                 "3 basis",
                                                 "3 pair",
                                                 "3 steps",
                                                 "3 baseTex",
                                                 "3 Pass 1",
                                                 "4 vs",
                                                 "4 ps",
                                                 "4 Texture0",
                                                 "5 baseTex",
                                                 "4 Texture1",
                                                 "4 Screen",
                                                 "4 Offscreen",
                                                 "4 States",
                                                 "4 model",
                                                 "3 Pass 2",
                                                 "4 gloss",
                                                 "3 Pass 3",
                                                 "2 Matte",
                                                 "3 GL Pass",
                                                 "4 glvs"};
    const std::vector<std::string> artRows = {"0 Effect Workspace", "1 Group", "2 Shiny",
                                              "3 Pass 2",           "4 gloss", "2 Matte"};
    std::vector<std::string> debugRows = effectRows;
    debugRows.insert(debugRows.begin() + 1, "1 LU_REGISTRY");
    debugRows.insert(debugRows.begin() + 12, "3 note");
    const struct
    {
        int mode;
        const std::vector<std::string> *rows;
    } cases[] = {{LU_VIEW_EFFECT, &effectRows},
                 {LU_VIEW_ART, &artRows},
                 {LU_VIEW_DEBUG, &debugRows},
                 {LU_VIEW_EFFECT, &effectRows}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        model->SetViewMode(c.mode);
        EXPECT_EQ(*c.rows, Rows());
        EXPECT_EQ(static_cast<int>(c.rows->size()), model->ItemCount());
    }
    // Every item is found again by its node, and hands that node out.
    for (LuWorkspaceTreeItem *item : model->Items()) {
        EXPECT_EQ(item, model->FindTreeItem(item->node));
        EXPECT_EQ(item->node, model->GetNodeFromItem(item));
    }
}

TEST_F(LuWorkspaceTreeModelTest, IconKeysAndHostIcons)
{
    const struct
    {
        LuNode *node;
        const char16_t *key;
        int hostIcon;
    } cases[] = {
        {ws.workspace, u"LuEffectWorkspace", 2},
        {ws.group, u"LuEffectGroup", 69},
        {ws.effect, u"LuDirectXEffect", 7},
        {ws.glEffect, u"LuOpenGLEffect", 6},
        {ws.camera, u"LuCamera_Active", 56},
        {ws.otherCamera, u"LuCamera", 49},
        {ws.plainFloat, u"LuFloatVariable", 11},
        {ws.flag, u"LuBooleanVariable_FALSE", 55},
        {ws.colour, u"LuColorVariable", 10},
        {ws.integer, u"LuIntegerVariable", 18},
        {ws.vector, u"LuVectorVariable", 14},
        {ws.matrix, u"LuMatrixVariable", 17},
        {ws.table3x1, u"LuDynamicVariable_3x1", 13},
        {ws.table3x3, u"LuDynamicVariable_3x3", 16},
        {ws.table2x3, u"LuDynamicVariable", 9},
        {ws.table1x1Integer, u"LuDynamicVariable_1x1_INTEGER", 18},
        {ws.texture, u"Lu2DTextureVariable", 19},
        {ws.pass, u"LuPass", 24},
        {ws.glPass, u"LuGLPass", 24},
        {ws.vertexShader, u"LuVertexShader", 51},
        {ws.pixelShader, u"LuPixelShader", 52},
        {ws.glShader, u"LuVertexShader", 51},
        {ws.textureObject, u"LuTextureObject", 35},
        {ws.vertexTextureObject, u"LuVertexTextureObject", 34},
        {ws.textureObject->GetTextureReference(), u"LuTextureReference", 36},
        {ws.screenTarget, u"LuRenderTarget_Screen", 53},
        {ws.textureTarget, u"LuRenderTarget", 31},
        {ws.states, u"LuRenderStateBlock", 32},
        {ws.modelReference, u"LuModelReference", 27},
        {ws.settings, u"LuRegistryBranch", 3},
        {ws.hiddenString, u"LuStringVariable", 43},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(LuTestUtf8(c.key));
        ASSERT_NE(nullptr, c.node);
        std::u16string key = LuWorkspaceTreeModel::IconKeyOf(c.node);
        EXPECT_EQ(std::u16string(c.key), key);
        EXPECT_EQ(c.hostIcon, LuWorkspaceTreeModel::HostIconForKey(key, false));
    }
    // An expanded effect group shows icon 4; an unknown key the generic node's icon.
    EXPECT_EQ(4, LuWorkspaceTreeModel::HostIconForKey(u"LuEffectGroup", true));
    EXPECT_EQ(7, LuWorkspaceTreeModel::HostIconForKey(u"LuDirectXEffect", true));
    EXPECT_EQ(1, LuWorkspaceTreeModel::HostIconForKey(u"NoSuchNode", false));
    // Overlay images 1 to 7.
    const int overlayIcons[] = {0, 58, 59, 60, 61, 62, 63, 59, 0};
    for (int overlay = 0; overlay <= 8; ++overlay)
        EXPECT_EQ(overlayIcons[overlay], LuWorkspaceTreeModel::HostIconForOverlay(overlay));
}

// A boolean switches icons when its value changes (message 6); a float's value change leaves the
// tree alone.
TEST_F(LuWorkspaceTreeModelTest, ValueChangedRefreshesOnlyItsKinds)
{
    LuWorkspaceTreeItem *flag = Item(ws.flag);
    ASSERT_NE(nullptr, flag);
    EXPECT_EQ(u"LuBooleanVariable_FALSE", flag->iconKey);
    ws.flag->SetValue(true);
    int changes = observer.itemChanges;
    model->OnNodeEvent(LU_MSG_NODE_VALUE_CHANGED, reinterpret_cast<intptr_t>(ws.flag), 0, nullptr);
    EXPECT_EQ(u"LuBooleanVariable", flag->iconKey);
    EXPECT_EQ(changes + 1, observer.itemChanges);

    int rebuilds = model->RebuildCount();
    int structural = observer.changes;
    changes = observer.itemChanges;
    model->OnNodeEvent(LU_MSG_NODE_VALUE_CHANGED, reinterpret_cast<intptr_t>(ws.plainFloat), 0,
                       nullptr);
    EXPECT_EQ(changes, observer.itemChanges);
    EXPECT_EQ(structural, observer.changes);
    EXPECT_EQ(rebuilds, model->RebuildCount());

    // A colour's swatch follows its value.
    ws.colour->SetValue(0, 0.0f);
    model->OnNodeEvent(LU_MSG_NODE_VALUE_CHANGED, reinterpret_cast<intptr_t>(ws.colour), 0,
                       nullptr);
    LuWorkspaceTreeItem *colour = Item(ws.colour);
    ASSERT_TRUE(colour->hasColour);
    EXPECT_EQ(0.0f, colour->colour[0]);
    EXPECT_EQ(0.25f, colour->colour[3]);
}

TEST_F(LuWorkspaceTreeModelTest, OverlaysAndBold)
{
    ws.texture->SetFileName(u"missing.dds", false);
    model->OnNodeEvent(LU_MSG_NODE_RENAMED, reinterpret_cast<intptr_t>(ws.texture), 0, nullptr);
    const struct
    {
        LuNode *node;
        int overlay;
    } cases[] = {
        {ws.workspace, 0},                           // artist-editable, but the workspace gets none
        {ws.group, 0},                               // likewise an effect group
        {ws.effect, 0},                              // and an effect
        {ws.artistFloat, 1},                         // artist-editable variable
        {ws.texture, 2},                             // invalid: its file does not exist
        {ws.vertexShader, 3},                        // high-level shader of "D3D"
        {ws.glShader, 4},                            // a shader of another API
        {ws.disabledPass, 7},                        // disabled pass (also invalid: 7 wins)
        {ws.pass, 2},                                // its model reference is not bound
        {ws.plainFloat, 0},    {ws.screenTarget, 0}, // renders to the screen: valid
        {ws.textureTarget, 2},                       // neither screen nor texture
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(LuTestUtf8(c.node->GetName().GetBuffer()));
        EXPECT_EQ(c.overlay, LuWorkspaceTreeModel::OverlayOf(c.node));
        LuWorkspaceTreeItem *item = Item(c.node);
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(c.overlay, item->Overlay());
        EXPECT_EQ(!c.node->IsNodeValid(), item->invalid);
    }
    // Bold: the active effect of the host's workspace, and nothing else.
    for (LuWorkspaceTreeItem *item : model->Items())
        EXPECT_EQ(item->node == ws.effect, item->bold);
    ws.workspace->SetActiveEffect(ws.glEffect);
    model->OnNodeEvent(LU_MSG_NODE_UPDATED, 0, 0, nullptr);
    for (LuWorkspaceTreeItem *item : model->Items())
        EXPECT_EQ(item->node == ws.glEffect, item->bold);
}

// Selection, expansion, caret and top item survive every kind of rebuild, since they are kept by
// node key and not by item.
TEST_F(LuWorkspaceTreeModelTest, RebuildKeepsSelectionExpansionCaretAndTop)
{
    model->SetItemExpandedFromView(Item(ws.pass), true);
    model->SetItemExpandedFromView(Item(ws.glEffect), false);
    model->SetSelectionFromView({Item(ws.vertexShader), Item(ws.colour)}, Item(ws.vertexShader));
    model->SetTopItemFromView(Item(ws.camera));
    auto expanded = [this] {
        std::vector<LuNode *> nodes;
        model->CollectItemsByState(&nodes, false, nullptr, LU_TREE_EXPANDED, LU_TREE_EXPANDED);
        return nodes;
    };
    auto selected = [this] {
        std::vector<LuNode *> nodes;
        model->CollectItemsByState(&nodes, false, nullptr, LU_TREE_SELECTED, LU_TREE_SELECTED);
        return nodes;
    };
    const std::vector<LuNode *> wasExpanded = expanded();
    const std::vector<LuNode *> wasSelected = selected();
    ASSERT_EQ(2u, wasSelected.size());

    const char *ways[] = {"rebuild with states", "node updated without node",
                          "view mode round trip", "subtree update"};
    for (const char *way : ways) {
        SCOPED_TRACE(way);
        LuWorkspaceTreeItem *oldCaret = model->CaretItem();
        std::string name = way;
        if (name == "rebuild with states")
            model->RebuildTree(true);
        else if (name == "node updated without node")
            model->OnNodeEvent(LU_MSG_NODE_UPDATED, 0, 0, nullptr);
        else if (name == "view mode round trip") {
            model->SetViewMode(LU_VIEW_DEBUG);
            model->SetViewMode(LU_VIEW_EFFECT);
        } else
            model->OnNodeEvent(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(ws.effect), 0,
                               nullptr);
        model->RunPendingRequests();
        EXPECT_EQ(wasExpanded, expanded());
        EXPECT_EQ(wasSelected, selected());
        ASSERT_NE(nullptr, model->CaretItem());
        EXPECT_EQ(ws.vertexShader, model->CaretItem()->node);
        EXPECT_NE(oldCaret, nullptr);
        ASSERT_NE(nullptr, model->TopItem());
        EXPECT_EQ(ws.camera, model->TopItem()->node);
    }
}

// Inside a message block every deferrable message is dropped; the end of the block rebuilds once
// and the states from before the block come back.
TEST_F(LuWorkspaceTreeModelTest, HundredAdditionsInOneMessageBlockRebuildOnce)
{
    model->SetItemExpandedFromView(Item(ws.pass), true);
    model->SelectTreeItem(Item(ws.colour), false);
    int rebuilds = model->RebuildCount();
    int structural = observer.changes;
    host->BeginMessageBlock();
    for (int i = 0; i < 100; ++i) {
        LuFloatVariable *added = new LuFloatVariable(static_cast<float>(i));
        ASSERT_TRUE(ws.effect->AddChild(added));
        host->Broadcast(LU_MSG_NODE_ADDED, reinterpret_cast<intptr_t>(added), 0, nullptr);
        if (i == 50) {
            // Selection changes are never deferred.
            host->Broadcast(LU_MSG_SELECTION_CHANGED, reinterpret_cast<intptr_t>(ws.flag), 0,
                            nullptr);
            EXPECT_EQ(ws.flag, model->CaretItem()->node);
            model->SelectTreeItem(Item(ws.colour), false);
        }
    }
    EXPECT_TRUE(model->IsBatching());
    EXPECT_EQ(rebuilds, model->RebuildCount());
    host->EndMessageBlock();
    EXPECT_FALSE(model->IsBatching());
    EXPECT_EQ(rebuilds + 1, model->RebuildCount());
    // One structural change for the whole block (the view is reset once).
    EXPECT_EQ(structural + 1, observer.changes);
    EXPECT_EQ(ws.effect->GetNumChildren(), static_cast<int>(Item(ws.effect)->children.size()) + 1)
        << "every child but the hidden string has an item";
    EXPECT_TRUE(Item(ws.pass)->IsExpanded());
    ASSERT_NE(nullptr, model->CaretItem());
    EXPECT_EQ(ws.colour, model->CaretItem()->node);
    EXPECT_EQ(1, model->CountItemsWithState(nullptr, LU_TREE_SELECTED, LU_TREE_SELECTED));
}

// Outside a block, an added node is inserted and selected with a broadcast of the selection.
TEST_F(LuWorkspaceTreeModelTest, AddedNodeIsInsertedAndSelected)
{
    LuFloatVariable *added = new LuFloatVariable(2.0f);
    added->SetName(u"added");
    ASSERT_TRUE(ws.pass->AddChild(added));
    size_t before = host->BroadcastsOf(LU_MSG_SELECTION_CHANGED).size();
    host->Broadcast(LU_MSG_NODE_ADDED, reinterpret_cast<intptr_t>(added), 0, nullptr);
    LuWorkspaceTreeItem *item = Item(added);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(Item(ws.pass), item->parent);
    EXPECT_EQ(item, model->CaretItem());
    // The restored caret is announced first, then the new item.
    auto selections = host->BroadcastsOf(LU_MSG_SELECTION_CHANGED);
    ASSERT_LT(before, selections.size());
    EXPECT_EQ(reinterpret_cast<intptr_t>(added), selections.back().param1);
}

TEST_F(LuWorkspaceTreeModelTest, NodeRemovedDropsItsItemAndSubtree)
{
    LuWorkspaceTreeItem *passItem = Item(ws.pass);
    ASSERT_NE(nullptr, passItem);
    int before = model->ItemCount();
    int subtree = static_cast<int>(model->Items(passItem).size());
    std::u16string shaderKey = FormatNodeKey(ws.vertexShader);
    model->SelectTreeItem(Item(ws.vertexShader), false);
    ws.effect->RemoveChild(ws.pass);
    host->Broadcast(LU_MSG_NODE_REMOVED, reinterpret_cast<intptr_t>(ws.pass), 0, nullptr);
    EXPECT_EQ(nullptr, Item(ws.pass));
    EXPECT_EQ(nullptr, model->FindTreeItem(shaderKey));
    EXPECT_EQ(before - subtree, model->ItemCount());
    // The caret was in the removed subtree: some remaining item carries it.
    ASSERT_NE(nullptr, model->CaretItem());
    EXPECT_EQ(model->CaretItem(), model->FindTreeItem(model->CaretItem()->Key()));
    // Only the key's own text finds the item: the same numbers written otherwise do not.
    std::u16string key = model->CaretItem()->Key();
    for (const std::u16string &other : {u"0" + key, key + u".", std::u16string()})
        EXPECT_EQ(nullptr, model->FindTreeItem(other)) << LuTestUtf8(other);
    delete ws.pass;
    ws.pass = nullptr;
}

// A view destroyed with a call still queued (its pane closed) drops the call: the next view is
// asked to schedule the pending build, or the new pane would stay empty.
TEST_F(LuWorkspaceTreeModelTest, PendingRequestsMoveToTheNextView)
{
    host->Broadcast(LU_MSG_WORKSPACE_RESET, 0, 0, nullptr);
    LuRecordingObserver next;
    model->SetObserver(nullptr);
    model->SetObserver(&next);
    EXPECT_EQ(1, next.schedules);
    model->RunPendingRequests();
    EXPECT_NE(nullptr, model->Root());
    // Nothing pending: a new view is not asked.
    LuRecordingObserver third;
    model->SetObserver(&third);
    EXPECT_EQ(0, third.schedules);
    model->SetObserver(&observer);
}

// The host announces a reset before it deletes the old workspace: the items go at once, and the
// queued build shows whatever workspace the host has by then.
TEST_F(LuWorkspaceTreeModelTest, WorkspaceReplacedAndClosed)
{
    int schedules = observer.schedules;
    host->Broadcast(LU_MSG_WORKSPACE_RESET, 0, 0, nullptr);
    EXPECT_EQ(0, model->ItemCount());
    EXPECT_EQ(nullptr, model->Root());
    EXPECT_EQ(schedules + 1, observer.schedules);
    delete ws.workspace;
    LuTestWorkspace next;
    ASSERT_TRUE(next.Build(host));
    ws = next;
    host->Broadcast(LU_MSG_WORKSPACE_RESET, 0, 0, nullptr);
    // Two resets before the queue runs: still one queued call.
    EXPECT_EQ(schedules + 1, observer.schedules);
    model->RunPendingRequests();
    ASSERT_NE(nullptr, model->Root());
    EXPECT_EQ(ws.workspace, model->Root()->node);
    // Groups, the workspace and the active effect are expanded after a build.
    EXPECT_TRUE(Item(ws.workspace)->IsExpanded());
    EXPECT_TRUE(Item(ws.group)->IsExpanded());
    EXPECT_TRUE(Item(ws.effect)->IsExpanded());
    EXPECT_FALSE(Item(ws.glEffect)->IsExpanded());

    // Closing leaves no workspace and sends nothing: the items hand out no node, and the next
    // message drops them all.
    LuWorkspaceTreeItem *passItem = Item(ws.pass);
    delete ws.workspace;
    ws.workspace = nullptr;
    host->workspace = nullptr;
    EXPECT_EQ(nullptr, model->GetNodeFromItem(passItem));
    std::vector<LuNode *> nodes;
    model->CollectItemsByState(&nodes, false, nullptr, 0, 0);
    EXPECT_TRUE(nodes.empty());
    model->OnNodeEvent(LU_MSG_SELECTION_CHANGED, 0, 0, nullptr);
    EXPECT_EQ(0, model->ItemCount());
}

// Scroll and select-later requests coalesce: one queued call runs the last of each; a request
// for a node freed before the call runs does nothing.
TEST_F(LuWorkspaceTreeModelTest, PendingRequestsCoalesce)
{
    int schedules = observer.schedules;
    model->RequestTopItem(ws.camera);
    model->RequestTopItem(ws.pass);
    model->RequestSelect(ws.flag);
    model->RequestSelect(ws.colour);
    EXPECT_EQ(schedules + 1, observer.schedules);
    EXPECT_EQ(ws.colour, model->GetCaretItem()->node) << "the waiting select is the caret";
    model->RunPendingRequests();
    EXPECT_EQ(ws.pass, model->TopItem()->node);
    EXPECT_EQ(ws.colour, model->CaretItem()->node);

    LuFloatVariable *doomed = new LuFloatVariable(1.0f);
    ASSERT_TRUE(ws.effect->AddChild(doomed));
    model->OnNodeEvent(LU_MSG_NODE_ADDED, reinterpret_cast<intptr_t>(doomed), 0, nullptr);
    model->RequestSelect(doomed);
    model->RequestTopItem(doomed);
    ws.effect->RemoveChild(doomed);
    model->OnNodeEvent(LU_MSG_NODE_REMOVED, reinterpret_cast<intptr_t>(doomed), 0, nullptr);
    delete doomed;
    model->RunPendingRequests();
    // The removal restored the caret (which drops the waiting select): the removed node was the
    // only selected one, so the root took it; the scroll went to the item that followed it.
    EXPECT_EQ(ws.workspace, model->CaretItem()->node);
    ASSERT_NE(nullptr, model->TopItem());
    EXPECT_NE(nullptr, model->GetNodeFromItem(model->TopItem()));
}

// Renaming a model-like child (message 1) rebuilds its parent's subtree; label edits check the
// name and go through the rename message.
TEST_F(LuWorkspaceTreeModelTest, RenameFromLabel)
{
    LuWorkspaceTreeItem *item = Item(ws.plainFloat);
    EXPECT_EQ(0, model->RenameFromLabel(item, u"time"));
    EXPECT_EQ(-1, model->RenameFromLabel(item, u"tint")) << "a sibling has that name";
    EXPECT_EQ(u"time", item->text);
    EXPECT_EQ(1, model->RenameFromLabel(item, u"clock"));
    EXPECT_EQ(u"clock", Item(ws.plainFloat)->text);
    EXPECT_TRUE(host->modified);
    ASSERT_FALSE(host->BroadcastsOf(LU_MSG_NODE_RENAMED).empty());
    EXPECT_EQ(1, host->GetNumUndoOps());
}

// Keys are written as eleven decimals and read back; the settings file may hold anything, and
// whatever is not exactly eleven numbers within their fields reads as the zero identity.
TEST(LuWorkspaceNodeKeyTest, FormatAndParse)
{
    const LuGUID id = {
        0x593464af, 0x8ab3, 0x46bb, {0x8b, 0x0f, 0xaa, 0xab, 0x5f, 0xf1, 0xe8, 0x87}};
    std::u16string key = FormatNodeIDKey(id);
    EXPECT_EQ(u"1496605871.35507.18107.139.15.170.171.95.241.232.135", key);
    EXPECT_TRUE(ParseNodeIDKey(key.c_str()) == id);
    const LuGUID zero = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
    const LuGUID max = {0xFFFFFFFFu, 0xFFFF, 0xFFFF, {255, 255, 255, 255, 255, 255, 255, 255}};
    EXPECT_TRUE(ParseNodeIDKey(u"4294967295.65535.65535.255.255.255.255.255.255.255.255") == max);
    EXPECT_EQ(u"4294967295.65535.65535.255.255.255.255.255.255.255.255", FormatNodeIDKey(max));
    EXPECT_EQ(u"0.0.0.0.0.0.0.0.0.0.0", FormatNodeIDKey(zero));
    const char16_t *bad[] = {
        u"",
        u"1.2.3.4.5.6.7.8.9.10",                       // ten numbers
        u"1.2.3.4.5.6.7.8.9.10.11.12",                 // twelve
        u"4294967296.2.3.4.5.6.7.8.9.10.11",           // 32-bit field overflows
        u"99999999999999999999.2.3.4.5.6.7.8.9.10.11", // would wrap a 64-bit number
        u"1.65536.3.4.5.6.7.8.9.10.11",                // 16-bit field overflows
        u"1.2.3.256.5.6.7.8.9.10.11",                  // a byte overflows
        u"1.2.3.4.5.6.7.8.9.10.",                      // empty last number
        u"1..3.4.5.6.7.8.9.10.11",
        u"-1.2.3.4.5.6.7.8.9.10.11",
        u"1.2.3.4.5.6.7.8.9.10.11 ",
        u" 1.2.3.4.5.6.7.8.9.10.11",
        u"1.2.3.4.5.6.7.8.9.10.1x",
        u"a.b.c.d.e.f.g.h.i.j.k",
    };
    for (const char16_t *text : bad) {
        SCOPED_TRACE(LuTestUtf8(text));
        EXPECT_TRUE(ParseNodeIDKey(text) == zero);
    }
    EXPECT_TRUE(ParseNodeIDKey(nullptr) == zero);
}

// Without a registry manager the flags are all true, and nothing can be saved or remembered.
TEST_F(LuWorkspaceTreeModelTest, PropertiesWithoutRegistry)
{
    WorkspaceViewFlags flags;
    flags.showFilePaths = false;
    ASSERT_TRUE(GetWorkspaceProperties(&flags));
    EXPECT_TRUE(flags.expandActiveEffect && flags.showTextureThumbnails && flags.showFilePaths &&
                flags.showExtendedTreeView);
    EXPECT_FALSE(GetWorkspaceProperties(nullptr));
    EXPECT_FALSE(SaveWorkspaceProperties(flags));
    EXPECT_FALSE(SetPreferredEditor(ws.pass, LU_PLUGIN_ID_WORKSPACE));
    ILuEditorPlugIn *editor = nullptr;
    EXPECT_FALSE(FindPreferredEditor(ws.pass, &editor));
    EXPECT_EQ(nullptr, editor);
}

// Which drops bind instead of moving: variables on shaders, texture objects on high-level
// shaders, media on the objects and references that take them; never a node on itself, on its
// own subtree, or the workspace.
TEST_F(LuWorkspaceTreeModelTest, CanLinkNodes)
{
    std::unique_ptr<LuNode> light(new LuLightVariable), lightObject(new LuLightObject),
        lightReference(new LuLightReference), material(new LuMaterialVariable),
        materialObject(new LuMaterialObject), materialReference(new LuMaterialReference),
        streamMap(new LuStreamMap), streamMapReference(new LuStreamMapReference),
        modelData(new LuModelData), cameraReference(new LuCameraReference),
        renderable(new LuRenderableTexture), assemblyShader(new LuShader);
    LuNode *textureReference = ws.textureObject->GetTextureReference();
    const struct
    {
        LuNode *source;
        LuNode *target;
        bool link;
    } cases[] = {
        {ws.flag, ws.vertexShader, true},
        {ws.integer, ws.glShader, true},
        {ws.plainFloat, ws.pixelShader, true},
        {ws.vector, ws.vertexShader, true},
        {ws.matrix, ws.vertexShader, true},
        {ws.table3x3, ws.vertexShader, true},
        {ws.colour, ws.vertexShader, true},
        {ws.texture, ws.vertexShader, false},
        {ws.hiddenString, ws.vertexShader, false},
        {ws.textureObject, ws.vertexShader, true},
        {ws.textureObject, ws.glShader, true},
        {ws.textureObject, assemblyShader.get(), false},
        {ws.flag, assemblyShader.get(), true},
        {ws.texture, ws.textureObject, true},
        {ws.texture, textureReference, true},
        {ws.texture, ws.pass, false},
        {modelData.get(), ws.modelReference, true},
        {modelData.get(), ws.pass, true},
        {streamMap.get(), streamMapReference.get(), true},
        {streamMap.get(), ws.pass, true},
        {ws.camera, cameraReference.get(), true},
        {ws.camera, ws.pass, true},
        {ws.camera, ws.effect, false},
        {light.get(), lightObject.get(), true},
        {light.get(), lightReference.get(), true},
        {light.get(), materialObject.get(), false},
        {material.get(), materialObject.get(), true},
        {material.get(), materialReference.get(), true},
        {renderable.get(), ws.textureObject, true},
        {renderable.get(), textureReference, true},
        {renderable.get(), ws.screenTarget, true},
        {ws.texture, ws.screenTarget, false},
        {ws.flag, ws.flag, false},
        {ws.effect, ws.vertexShader, false},
        {ws.pass, ws.vertexShader, false},
        {ws.workspace, ws.vertexShader, false},
        {nullptr, ws.vertexShader, false},
        {ws.flag, nullptr, false},
    };
    int index = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(index++);
        EXPECT_EQ(c.link, LuWorkspaceTreeModel::CanLinkNodes(c.source, c.target));
    }
    EXPECT_TRUE(LuWorkspaceTreeModel::CanLinkSelection({ws.flag}, ws.vertexShader));
    EXPECT_FALSE(LuWorkspaceTreeModel::CanLinkSelection({ws.flag, ws.colour}, ws.vertexShader));
    EXPECT_FALSE(LuWorkspaceTreeModel::CanLinkSelection({}, ws.vertexShader));
}

// An added child is one undo step, announced as added and as a change of its parent; a refused
// child is deleted.
TEST_F(LuWorkspaceTreeModelTest, AddChildWithUndo)
{
    LuFloatVariable *child = new LuFloatVariable(3.0f);
    child->SetName(u"added");
    ASSERT_TRUE(model->AddChildWithUndo(ws.effect, child));
    EXPECT_TRUE(host->modified);
    EXPECT_EQ(1, host->GetNumUndoOps());
    ASSERT_FALSE(host->BroadcastsOf(LU_MSG_NODE_ADDED).empty());
    EXPECT_EQ(reinterpret_cast<intptr_t>(child),
              host->BroadcastsOf(LU_MSG_NODE_ADDED).back().param1);
    EXPECT_EQ(reinterpret_cast<intptr_t>(ws.effect),
              host->BroadcastsOf(LU_MSG_NODE_UPDATED).back().param1);
    ASSERT_NE(nullptr, Item(child));
    EXPECT_EQ(Item(ws.effect), Item(child)->parent);
    // A second model reference is refused by the pass (at most one).
    EXPECT_FALSE(model->AddChildWithUndo(ws.pass, new LuModelReference(u"second")));
    EXPECT_EQ(1, host->GetNumUndoOps());
    EXPECT_FALSE(model->AddChildWithUndo(nullptr, new LuFloatVariable(1.0f)));
}

} // namespace
