// The editors' records on a workspace of 30,000 nodes: every node removal asks each editor
// library to purge the records of vanished nodes, and every rename to follow it; both walk the
// library's records against the whole workspace.
#include "CLuRegistryManager.h"
#include "LuEditorSettings.h"
#include "LuRegistryBranch.h"
#include "LuWorkspaceTestWorkspace.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

const int kNodes = 30000;
const LuWChar kSection[] = u"LuBenchEditor";

struct LuBenchSettings
{
    LuBenchSettings()
    {
        host = std::make_unique<LuTestHost>();
        LuEffectInit();
        LuPrepareWorkspaceHost(host.get());
        host->workspace = LuBuildLargeWorkspace(kNodes);
        root = std::make_unique<LuRegistryBranch>();
        root->SetName(u"Lumora_Global_Registry");
        registry.InitGlobalRegistry(root.get());
        host->registryManager = &registry;
        registry.InitLocalRegistry();
        // Records of the last nodes of the workspace (found deepest in a search): as many as
        // editors a user has opened in a long session.
        std::vector<LuNode *> all;
        Collect(host->workspace, &all);
        for (size_t i = all.size() - records; i < all.size(); ++i)
            LuEditorEnsureNodeEntry(kSection, u"NodeRepository", all[i], nullptr);
        host->broadcasts.clear();
    }
    ~LuBenchSettings()
    {
        host->registryManager = nullptr;
        delete host->workspace;
        host->workspace = nullptr;
        LuEffectUninitialize();
    }
    static void Collect(LuNode *node, std::vector<LuNode *> *out)
    {
        out->push_back(node);
        for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
            Collect(*it, out);
    }

    const size_t records = 100;
    std::unique_ptr<LuTestHost> host;
    CLuRegistryManager registry;
    std::unique_ptr<LuRegistryBranch> root;
};

LuBenchSettings &Settings()
{
    static LuBenchSettings settings;
    return settings;
}

// A removal elsewhere in the workspace: every record still names a node, nothing goes.
void BM_PurgeWithNothingToPurge(benchmark::State &state)
{
    LuBenchSettings &settings = Settings();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            LuEditorPurgeEntries(kSection, {u"EditNodeRepository", u"NodeRepository"}, nullptr));
        settings.host->broadcasts.clear();
    }
    state.counters["records"] = static_cast<double>(settings.records);
}
BENCHMARK(BM_PurgeWithNothingToPurge)->Unit(benchmark::kMillisecond);

// A rename of a group: the records below it follow.
void BM_RenameAGroup(benchmark::State &state)
{
    LuBenchSettings &settings = Settings();
    LuNode *group =
        settings.host->workspace->GetChild(settings.host->workspace->GetNumChildren() - 1);
    const LuString<LuWChar> first(group->GetName());
    const LuString<LuWChar> second(u"Renamed Group");
    bool renamed = false;
    for (auto _ : state) {
        group->SetName(renamed ? first.GetBuffer() : second.GetBuffer());
        const LuString<LuWChar> &old = renamed ? second : first;
        benchmark::DoNotOptimize(LuEditorRenameEntries(kSection, {u"NodeRepository"}, group, &old));
        renamed = !renamed;
        settings.host->broadcasts.clear();
    }
}
BENCHMARK(BM_RenameAGroup)->Unit(benchmark::kMillisecond);

} // namespace
