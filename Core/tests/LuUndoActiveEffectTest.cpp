// The undo records against the real workspace: every path that takes nodes out of the tree
// moves the active effect out of them first, and the active-effect record itself.
#include "LuBranchUndoOp.h"
#include "LuChangeActiveEffectUndoOp.h"
#include "LuEffectTestNodes.h"
#include "LuSnapshotUndoOp.h"

#include <functional>

namespace {

// True when node is root or one of its descendants; compares addresses only, so a deleted node
// can be asked about safely.
bool InTree(LuNode *root, const LuNode *node)
{
    if (root == node)
        return true;
    for (LuNode::iterator it = root->BeginChildren(); it != root->EndChildren(); ++it)
        if (InTree(*it, node))
            return true;
    return false;
}

// Looks at the active effect whenever a node was taken out and is about to be deleted.
class RemovalWatcher : public ILuPlugIn
{
public:
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return nullptr; }
    int MessageHandler(int message, intptr_t param1, intptr_t, const LuPlugInID *) override
    {
        if (message == LU_MSG_NODE_REMOVED && workspace) {
            ++removals;
            if (InTree(reinterpret_cast<LuNode *>(param1), workspace->GetActiveEffect()))
                ++activeInsideRemoved;
        }
        return 0;
    }

    LuEffectWorkspace *workspace = nullptr;
    int removals = 0;
    int activeInsideRemoved = 0;
};

} // namespace

// W: G1 {E1, E2}, G2 {E3}; E1 active.
class LuUndoActiveEffectTest : public LuEffectTest
{
protected:
    void SetUp() override
    {
        LuEffectTest::SetUp();
        workspace = new LuEffectWorkspace(u"W");
        g1 = workspace->AddEffectGroup(u"G1");
        g2 = workspace->AddEffectGroup(u"G2");
        ASSERT_TRUE(g1 && g2);
        e1 = new LuDirectXEffect(u"E1");
        ASSERT_TRUE(g1->AddEffect(e1));
        ASSERT_TRUE(g1->AddEffect(new LuDirectXEffect(u"E2")));
        ASSERT_TRUE(g2->AddEffect(new LuOpenGLEffect(u"E3")));
        workspace->SetActiveEffect(e1);
        host->workspace = workspace;
        watcher.workspace = workspace;
        host->AddPlugIn(&watcher);
    }
    void TearDown() override
    {
        host->plugIns.clear();
        host->workspace = nullptr;
        delete workspace;
        LuEffectTest::TearDown();
    }

    // The active effect is null or a live node of the workspace.
    void ExpectActiveInTree()
    {
        LuEffect *active = workspace->GetActiveEffect();
        EXPECT_TRUE(!active || InTree(workspace, active));
    }

    LuNode *Named(LuNode *parent, const char16_t *childName)
    {
        for (LuNode::iterator it = parent->BeginChildren(); it != parent->EndChildren(); ++it)
            if ((*it)->GetName() == childName)
                return *it;
        return nullptr;
    }

    LuEffectWorkspace *workspace = nullptr;
    LuEffectGroup *g1 = nullptr;
    LuEffectGroup *g2 = nullptr;
    LuEffect *e1 = nullptr;
    RemovalWatcher watcher;
};

TEST_F(LuUndoActiveEffectTest, UndoOfAnAdditionMovesTheActiveEffectOutFirst)
{
    host->AddUndoOp(new LuAddNodeUndoOp(g1, g2));
    host->EndUndoOp();
    host->Undo();
    EXPECT_EQ(workspace->GetNumEffectGroups(), 1);
    EXPECT_EQ(watcher.removals, 1);
    EXPECT_EQ(watcher.activeInsideRemoved, 0);
    ASSERT_NE(workspace->GetActiveEffect(), nullptr);
    EXPECT_EQ(workspace->GetActiveEffect()->GetName(), u"E3");
    ExpectActiveInTree();
}

TEST_F(LuUndoActiveEffectTest, RedoOfADeletionMovesTheActiveEffectOutFirst)
{
    // G1 deleted as the tree does it (the active effect moved by the editor), then undone, and
    // an effect of the restored branch made active.
    LuNodeID g1ID = g1->GetNodeID();
    workspace->DeleteActiveEffectAndUpdate(g1);
    workspace->RemoveChild(g1);
    host->AddUndoOp(new LuDeleteNodeUndoOp(g1, g2));
    host->EndUndoOp();
    delete g1;
    host->Undo();
    LuNode *restored = host->FindNode(&g1ID);
    ASSERT_NE(restored, nullptr);
    workspace->SetActiveEffect(static_cast<LuEffect *>(Named(restored, u"E2")));

    host->Redo();
    EXPECT_EQ(host->FindNode(&g1ID), nullptr);
    EXPECT_EQ(watcher.activeInsideRemoved, 0);
    ExpectActiveInTree();
}

TEST_F(LuUndoActiveEffectTest, BothDirectionsOfAnUpdateMoveTheActiveEffectOutOfReplacedChildren)
{
    host->AddUndoOp(new LuUpdateNodeUndoOp(g1));
    host->EndUndoOp();
    LuEffect *added = new LuDirectXEffect(u"E4");
    ASSERT_TRUE(g1->AddEffect(added));
    workspace->SetActiveEffect(added); // only in the state after the edit

    host->Undo();
    EXPECT_EQ(Named(g1, u"E4"), nullptr);
    EXPECT_GT(watcher.removals, 0);
    EXPECT_EQ(watcher.activeInsideRemoved, 0);
    ExpectActiveInTree();

    workspace->SetActiveEffect(static_cast<LuEffect *>(Named(g1, u"E1")));
    host->Redo();
    EXPECT_NE(Named(g1, u"E4"), nullptr);
    EXPECT_EQ(watcher.activeInsideRemoved, 0);
    ExpectActiveInTree();
}

TEST_F(LuUndoActiveEffectTest, ActiveEffectRecordSwitchesBackAndForth)
{
    LuEffect *e3 = static_cast<LuEffect *>(Named(g2, u"E3"));
    struct Case
    {
        LuEffect *from;
        LuEffect *to;
        LuNode *updatedOnUndo; // parent of the previous effect, or the workspace
        LuNode *updatedOnRedo;
    };
    const Case cases[] = {
        {e1, e3, g1, g2},
        {nullptr, e3, workspace, g2},
        {e1, nullptr, g1, workspace},
    };
    for (const Case &c : cases) {
        workspace->SetActiveEffect(c.to);
        host->AddUndoOp(new LuChangeActiveEffectUndoOp(c.from, c.to));
        host->EndUndoOp();
        host->broadcasts.clear();
        host->Undo();
        EXPECT_EQ(workspace->GetActiveEffect(), c.from);
        ASSERT_EQ(host->BroadcastsOf(LU_MSG_NODE_UPDATED).size(), 1u);
        EXPECT_EQ(host->BroadcastsOf(LU_MSG_NODE_UPDATED)[0].param1,
                  reinterpret_cast<intptr_t>(c.updatedOnUndo));
        host->broadcasts.clear();
        host->Redo();
        EXPECT_EQ(workspace->GetActiveEffect(), c.to);
        EXPECT_EQ(host->BroadcastsOf(LU_MSG_NODE_UPDATED)[0].param1,
                  reinterpret_cast<intptr_t>(c.updatedOnRedo));
    }
    // A previous effect that no longer exists: nothing changes.
    workspace->SetActiveEffect(e3);
    LuEffect *gone = new LuDirectXEffect(u"Gone");
    host->AddUndoOp(new LuChangeActiveEffectUndoOp(gone, e3));
    host->EndUndoOp();
    delete gone;
    host->Undo();
    EXPECT_EQ(workspace->GetActiveEffect(), e3);
    EXPECT_EQ(host->status, u"Ready");
}
