/*
 * Builds the host, workspace and registry that an editor test runs against, and takes them down
 * again. SetUp goes from the base host through the node tree to the global and then the local
 * registry branches, and clears the broadcast log last so that tests count only their own
 * messages. ChildNames and CountBroadcasts turn the resulting state into values a test can
 * compare.
 */
#include "LuEditorTestFixture.h"

void LuEditorTest::SetUp()
{
    LuHostTest::SetUp();
    LuPrepareWorkspaceHost(host);
    ASSERT_TRUE(nodes.Build(host));
    globalRoot = std::make_unique<LuRegistryBranch>();
    globalRoot->SetName(u"Lumora_Global_Registry");
    // No settings file to load in tests: the branches are made, the load reports false.
    registry.InitGlobalRegistry(globalRoot.get());
    ASSERT_NE(nullptr, registry.GetGlobalBranch(globalRoot.get()));
    host->registryManager = &registry;
    ASSERT_TRUE(registry.InitLocalRegistry());
    ASSERT_NE(nullptr, registry.GetLocalPlugInBranch());
    ASSERT_NE(nullptr, registry.GetGlobalPlugInBranch());
    ClearBroadcasts();
}

void LuEditorTest::TearDown()
{
    // Both host pointers are cleared before the workspace is deleted, so the host never points at
    // a freed tree.
    host->registryManager = nullptr;
    host->workspace = nullptr;
    delete nodes.workspace;
    nodes.workspace = nullptr;
    globalRoot.reset();
    LuHostTest::TearDown();
}

std::vector<std::string> LuEditorTest::ChildNames(const LuNode *branch)
{
    std::vector<std::string> names;
    if (!branch)
        return names;
    for (LuNode::const_iterator it = branch->BeginChildren(); it != branch->EndChildren(); ++it)
        names.push_back(LuTestText((*it)->GetName()));
    return names;
}

int LuEditorTest::CountBroadcasts(int message, const LuNode *node) const
{
    int count = 0;
    // Undelivered records do not count. A null node matches messages whose first parameter is
    // zero.
    for (const LuTestHost::BroadcastRecord &record : host->broadcasts)
        if (record.message == message && record.delivered &&
            record.param1 == reinterpret_cast<intptr_t>(node))
            ++count;
    return count;
}
