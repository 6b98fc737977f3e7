// The kit's plug-in object with its modules and windows: one module per edited node, the
// message table, the ways an editor closes, and a window that did not come up.
#include "LuEditorFakes.h"
#include "LuEditorTestFixture.h"

#include <gtest/gtest.h>

namespace {

class LuEditorPlugInTest : public LuEditorTest
{
protected:
    void SetUp() override
    {
        LuEditorTest::SetUp();
        plugIn = std::make_unique<LuFakeEditorPlugIn>(false);
        ASSERT_TRUE(plugIn->Initialize());
        host->AddPlugIn(plugIn.get());
    }
    void TearDown() override
    {
        host->plugIns.clear();
        if (plugIn)
            plugIn->Uninitialize();
        plugIn.reset();
        LuEditorTest::TearDown();
    }
    void Send(int message, LuNode *node, const LuPlugInID *sender = nullptr)
    {
        plugIn->MessageHandler(message, reinterpret_cast<intptr_t>(node), 0, sender);
    }

    std::unique_ptr<LuFakeEditorPlugIn> plugIn;
};

TEST_F(LuEditorPlugInTest, DescriptorNamesTheNodeTypesInOrder)
{
    const LuPlugInInfo *info = plugIn->GetPlugInInfo();
    EXPECT_EQ(LU_PLUGIN_TYPE_EDITOR, info->plugInType);
    EXPECT_EQ(LuFakeEditorPlugIn::kID, info->plugInID);
    ASSERT_EQ(2, info->numNodeTypes);
    EXPECT_EQ("LuFloatVariable", LuTestText(info->nodeTypes[0]));
    EXPECT_EQ("LuMatrixVariable", LuTestText(info->nodeTypes[1]));
    EXPECT_EQ(1, info->majorVersion);
    EXPECT_EQ(6, info->minorVersion);
    EXPECT_EQ(0, info->api[0]);
    EXPECT_EQ(u"Fake Editor", std::u16string(info->name));
}

TEST_F(LuEditorPlugInTest, OpeningAnEditedNodeAgainActivatesItsEditor)
{
    QWidget *first = plugIn->OpenEditor(nullptr, nodes.plainFloat);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, plugIn->OpenEditor(nullptr, nodes.plainFloat));
    EXPECT_EQ(1, plugIn->Modules().GetNumModules());
    EXPECT_EQ(2, plugIn->WindowOf(nodes.plainFloat)->activations);
    QWidget *second = plugIn->OpenEditor(nullptr, nodes.matrix);
    EXPECT_NE(first, second);
    EXPECT_EQ(2, plugIn->Modules().GetNumModules());
}

TEST_F(LuEditorPlugInTest, NoEditorForANullNodeOrARefusedNode)
{
    EXPECT_EQ(nullptr, plugIn->OpenEditor(nullptr, nullptr));
    plugIn->refuse = true;
    EXPECT_EQ(nullptr, plugIn->OpenEditor(nullptr, nodes.plainFloat));
    EXPECT_EQ(0, plugIn->Modules().GetNumModules());
}

// A window that did not come up must not leave its module behind: kept, it would answer every
// later request for the node with no editor.
TEST_F(LuEditorPlugInTest, AWindowThatFailedLeavesNoModuleAndTheEditorStaysOpenable)
{
    plugIn->windowsWork = false;
    EXPECT_EQ(nullptr, plugIn->OpenEditor(nullptr, nodes.plainFloat));
    EXPECT_EQ(0, plugIn->Modules().GetNumModules());
    EXPECT_EQ(1, plugIn->log.modulesDeleted);
    EXPECT_EQ(1, plugIn->log.windowsDestroyed); // the half-made window object went too
    plugIn->windowsWork = true;
    EXPECT_NE(nullptr, plugIn->OpenEditor(nullptr, nodes.plainFloat));
    EXPECT_EQ(1, plugIn->Modules().GetNumModules());
}

TEST_F(LuEditorPlugInTest, TheMessageTableReachesTheWindow)
{
    ASSERT_NE(nullptr, plugIn->OpenEditor(nullptr, nodes.plainFloat));
    struct Case
    {
        int message;
        LuNode *node;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {LU_MSG_NODE_UPDATED, nodes.plainFloat, {"refresh time"}},
        {LU_MSG_NODE_VALUE_CHANGED, nodes.matrix, {"refresh world"}},
        {LU_MSG_NODE_RENAMED, nodes.matrix, {"renamed world"}},
        {LU_MSG_SAVE_STATE, nullptr, {"save"}},
        // A node message without a node changes nothing.
        {LU_MSG_NODE_UPDATED, nullptr, {}},
        {LU_MSG_NODE_VALUE_CHANGED, nullptr, {}},
        {LU_MSG_NODE_REMOVED, nullptr, {}},
        {LU_MSG_NODE_RENAMED, nullptr, {}},
        {LU_MSG_COMPILE_END, nodes.plainFloat, {}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.message);
        plugIn->log.calls.clear();
        Send(test.message, test.node);
        EXPECT_EQ(test.calls, plugIn->log.calls);
    }
}

TEST_F(LuEditorPlugInTest, RemovingTheNodeOrAnAncestorClosesTheEditorButASiblingDoesNot)
{
    ASSERT_NE(nullptr, plugIn->OpenEditor(nullptr, nodes.plainFloat));
    ASSERT_NE(nullptr, plugIn->OpenEditor(nullptr, nodes.artistFloat));
    Send(LU_MSG_NODE_REMOVED, nodes.matrix); // a sibling of "time"
    EXPECT_EQ(2, plugIn->Modules().GetNumModules());
    Send(LU_MSG_NODE_REMOVED, nodes.disabledPass); // the parent of "gloss"
    EXPECT_EQ(1, plugIn->Modules().GetNumModules());
    EXPECT_EQ(nullptr, plugIn->WindowOf(nodes.artistFloat));
    Send(LU_MSG_NODE_REMOVED, nodes.group); // the grandparent of "time"
    EXPECT_EQ(0, plugIn->Modules().GetNumModules());
    EXPECT_EQ(2, plugIn->log.modulesDeleted);
    EXPECT_EQ(2, plugIn->log.windowsDestroyed);
}

TEST_F(LuEditorPlugInTest, EveryWayOfClosingDeletesTheModuleExactlyOnce)
{
    ASSERT_NE(nullptr, plugIn->OpenEditor(nullptr, nodes.plainFloat));
    ASSERT_NE(nullptr, plugIn->OpenEditor(nullptr, nodes.matrix));
    ASSERT_NE(nullptr, plugIn->OpenEditor(nullptr, nodes.integer));
    // The user closes one window: its module goes with it.
    plugIn->WindowOf(nodes.matrix)->Destroy();
    EXPECT_EQ(1, plugIn->log.modulesDeleted);
    EXPECT_EQ(2, plugIn->Modules().GetNumModules());
    // Closing all: each remaining window closes, each module is deleted once.
    plugIn->Uninitialize();
    EXPECT_EQ(3, plugIn->log.modulesDeleted);
    EXPECT_EQ(3, plugIn->log.windowsDestroyed);
    EXPECT_EQ(0, plugIn->Modules().GetNumModules());
    for (const auto &window : plugIn->windows)
        EXPECT_TRUE(window->destroyed);
    // A window destroyed again later (its object freed by the host) releases nothing.
    plugIn->windows.front()->Destroy();
    EXPECT_EQ(3, plugIn->log.modulesDeleted);
}

TEST_F(LuEditorPlugInTest, ModulesSeeMessagesFirstThenThePlugIn)
{
    ASSERT_NE(nullptr, plugIn->OpenEditor(nullptr, nodes.plainFloat));
    Send(LU_MSG_NODE_UPDATED, nodes.plainFloat, &LuFakeEditorPlugIn::kID);
    EXPECT_EQ(std::vector<std::string>{"refresh time"}, plugIn->log.calls);
    EXPECT_EQ(std::vector<int>{LU_MSG_NODE_UPDATED}, plugIn->ownMessages);
}

TEST_F(LuEditorPlugInTest, APlugInThatDropsItsOwnMessagesIgnoresThemWhole)
{
    host->plugIns.clear();
    plugIn->Uninitialize();
    plugIn = std::make_unique<LuFakeEditorPlugIn>(true);
    plugIn->Initialize();
    ASSERT_NE(nullptr, plugIn->OpenEditor(nullptr, nodes.plainFloat));
    Send(LU_MSG_NODE_UPDATED, nodes.plainFloat, &LuFakeEditorPlugIn::kID);
    EXPECT_TRUE(plugIn->log.calls.empty());
    EXPECT_TRUE(plugIn->ownMessages.empty());
    const LuPlugInID other = {1, 1, 1, {1, 1, 1, 1, 1, 1, 1, 1}};
    Send(LU_MSG_NODE_UPDATED, nodes.plainFloat, &other);
    Send(LU_MSG_NODE_UPDATED, nodes.plainFloat, nullptr);
    EXPECT_EQ(2u, plugIn->log.calls.size());
}

// The library's own broadcasts come back to its modules (null sender) marked as its own, so
// that only others' messages end an undo burst.
TEST_F(LuEditorPlugInTest, OwnBroadcastsAreToldFromOthersMessages)
{
    ASSERT_NE(nullptr, plugIn->OpenEditor(nullptr, nodes.plainFloat));
    plugIn->Modules().Broadcast(LU_MSG_NODE_VALUE_CHANGED, nodes.plainFloat, false);
    EXPECT_EQ(std::vector<std::string>{"refresh time"}, plugIn->log.calls);
    EXPECT_TRUE(plugIn->log.foreignMessages.empty());
    host->Broadcast(LU_MSG_NODE_VALUE_CHANGED, reinterpret_cast<intptr_t>(nodes.plainFloat), 0,
                    nullptr);
    EXPECT_EQ(std::vector<int>{LU_MSG_NODE_VALUE_CHANGED}, plugIn->log.foreignMessages);
    EXPECT_FALSE(plugIn->Modules().IsSendingOwnBroadcast());
}

// The library's throttle on a fake clock: two changes within 10 ticks give one broadcast at
// once, the second goes out when the timer fires; a Cancel's restore is never held back.
TEST_F(LuEditorPlugInTest, ThrottledBroadcastsKeepTheLastChangeAndCancelAlwaysGoesOut)
{
    uint32_t now = 500;
    int timerRequests = 0;
    plugIn->Modules().SetThrottleClock([&now] { return now; },
                                       [&timerRequests](uint32_t) { ++timerRequests; });
    LuEditorModuleHost &modules = plugIn->Modules();
    modules.BroadcastThrottled(LU_MSG_NODE_VALUE_CHANGED, nodes.plainFloat, true);
    now = 505;
    nodes.plainFloat->SetValue(0.75f);
    EXPECT_FALSE(modules.BroadcastThrottled(LU_MSG_NODE_VALUE_CHANGED, nodes.plainFloat, true));
    EXPECT_EQ(1, CountBroadcasts(LU_MSG_NODE_VALUE_CHANGED, nodes.plainFloat));
    EXPECT_EQ(1, timerRequests);
    now = 511;
    modules.GetThrottle().Flush();
    ASSERT_EQ(2, CountBroadcasts(LU_MSG_NODE_VALUE_CHANGED, nodes.plainFloat));
    EXPECT_EQ(LuFakeEditorPlugIn::kID, *host->broadcasts.back().sender);
    // A Cancel 1 tick later still announces its restore.
    now = 512;
    modules.BroadcastNow(LU_MSG_NODE_UPDATED, nodes.plainFloat, false);
    EXPECT_EQ(1, CountBroadcasts(LU_MSG_NODE_UPDATED, nodes.plainFloat));
    EXPECT_EQ(nullptr, host->broadcasts.back().sender);
}

} // namespace
