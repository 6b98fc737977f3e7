// The fixture the editors' tests share: the core's test host with every node class and the
// program's child rules, the test workspace (a node of every kind) as the active workspace, and
// the program's registry manager serving its settings, so the editors' records land in the
// workspace's LU_REGISTRY / LU_LOCAL / LU_PLUGIN branch as in the program.
#pragma once

#include "CLuRegistryManager.h"
#include "LuRegistryBranch.h"
#include "LuTestHost.h"
#include "LuWorkspaceTestWorkspace.h"

#include <memory>
#include <string>
#include <vector>

class LuEditorTest : public LuHostTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The children of a branch, by name, in order.
    static std::vector<std::string> ChildNames(const LuNode *branch);
    // The messages of one code since the fixture started (or the last ClearBroadcasts) whose
    // first parameter is the node.
    int CountBroadcasts(int message, const LuNode *node) const;
    void ClearBroadcasts() { host->broadcasts.clear(); }

    LuTestWorkspace nodes;
    CLuRegistryManager registry;
    std::unique_ptr<LuRegistryBranch> globalRoot;
};
