// Rebuilding the workspace tree of a 10,000-node workspace: the model alone, and the model with
// the tree view laying out and painting it (offscreen platform).
#include "CLuWorkspaceEditorTreeCtrl.h"
#include "LuWorkspaceTestWorkspace.h"
#include "LuWorkspaceTreeModel.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const int kNodes = 10000;

// The host, the core's tables and the workspace, shared by both benchmarks.
struct LuBenchWorkspace
{
    LuBenchWorkspace()
    {
        host = std::make_unique<LuTestHost>();
        LuEffectInit();
        LuPrepareWorkspaceHost(host.get());
        host->workspace = LuBuildLargeWorkspace(kNodes);
    }
    ~LuBenchWorkspace()
    {
        delete host->workspace;
        host->workspace = nullptr;
        LuEffectUninitialize();
    }
    std::unique_ptr<LuTestHost> host;
};

LuBenchWorkspace &Workspace()
{
    static LuBenchWorkspace workspace;
    return workspace;
}

QApplication &App()
{
    static int argc = 1;
    static char name[] = "LuWorkspaceBench";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

void ExpandAll(LuWorkspaceTreeModel &model)
{
    model.SetItemStateRecursive(nullptr, nullptr, LU_TREE_EXPANDED, LU_TREE_EXPANDED);
}

void BM_ModelRebuild(benchmark::State &state)
{
    Workspace();
    LuWorkspaceTreeModel model;
    model.RebuildTree(false);
    ExpandAll(model);
    model.SelectTreeItem(model.Items().back(), false);
    for (auto _ : state) {
        model.RebuildTree(true);
        model.RunPendingRequests();
    }
    state.counters["items"] = model.ItemCount();
}
BENCHMARK(BM_ModelRebuild)->Unit(benchmark::kMillisecond);

void BM_ModelAndViewRebuild(benchmark::State &state)
{
    Workspace();
    App();
    LuWorkspaceTreeModel model;
    CLuWorkspaceEditorTreeCtrl tree(&model, nullptr);
    tree.resize(300, 800);
    tree.show();
    model.RebuildTree(false);
    ExpandAll(model);
    model.SelectTreeItem(model.Items().back(), false);
    for (auto _ : state) {
        model.RebuildTree(true);
        model.RunPendingRequests();
        tree.doItemsLayout();
        tree.viewport()->repaint();
    }
    state.counters["items"] = model.ItemCount();
}
BENCHMARK(BM_ModelAndViewRebuild)->Unit(benchmark::kMillisecond);

} // namespace
