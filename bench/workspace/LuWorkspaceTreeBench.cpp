// Rebuilding the workspace tree of large workspaces (1,000, 10,000 and 100,000 nodes): the model
// alone, the model with the tree view laying out and painting it (offscreen platform), and that
// rebuild beside the plain Qt way of showing the same tree: a QStandardItemModel filled with the
// same rows, texts and icons in a QTreeView of the same size, expanded, laid out and painted.
// BM_RebuildAgainstStandardModel times both in one run and reports the ratio.
#include "CLuWorkspaceEditorTreeCtrl.h"
#include "LuWorkspaceTestWorkspace.h"
#include "LuWorkspaceTreeModel.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStandardItemModel>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <memory>

namespace {

// The test host with a picture for every icon index, as the program's icon table has, so that
// both trees draw icons.
class LuIconHost : public LuTestHost
{
public:
    const QIcon *GetIcon(int index, int) override
    {
        auto found = icons.find(index);
        if (found != icons.end())
            return &found->second;
        QPixmap picture(16, 16);
        picture.fill(QColor::fromHsv((index * 37) % 360, 200, 220));
        QPainter painter(&picture);
        painter.drawRect(2, 2, 11, 11);
        painter.end();
        return &icons.emplace(index, QIcon(picture)).first->second;
    }

private:
    std::map<int, QIcon> icons;
};

QApplication &App()
{
    static int argc = 1;
    static char name[] = "LuWorkspaceBench";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// The host, the core's tables and one workspace per size, each built once per process; the
// host shows the workspace of the size being measured.
struct LuBenchWorkspaces
{
    LuBenchWorkspaces()
    {
        App();
        host = std::make_unique<LuIconHost>();
        LuEffectInit();
        LuPrepareWorkspaceHost(host.get());
    }
    ~LuBenchWorkspaces()
    {
        host->workspace = nullptr;
        for (auto &entry : workspaces)
            delete entry.second;
        LuEffectUninitialize();
    }
    LuEffectWorkspace *Show(int nodes)
    {
        LuEffectWorkspace *&workspace = workspaces[nodes];
        if (!workspace)
            workspace = LuBuildLargeWorkspace(nodes);
        host->workspace = workspace;
        return workspace;
    }
    std::unique_ptr<LuIconHost> host;
    std::map<int, LuEffectWorkspace *> workspaces;
};

LuBenchWorkspaces &Workspaces()
{
    static LuBenchWorkspaces workspaces;
    return workspaces;
}

void ExpandAll(LuWorkspaceTreeModel &model)
{
    model.SetItemStateRecursive(nullptr, nullptr, LU_TREE_EXPANDED, LU_TREE_EXPANDED);
}

// The workspace tree fully expanded with its last item selected, in a view of a pane's size.
struct LuTreeUnderTest
{
    LuTreeUnderTest()
        : view(&model, nullptr)
    {
        view.resize(300, 800);
        view.show();
        model.RebuildTree(false);
        ExpandAll(model);
        model.SelectTreeItem(model.Items().back(), false);
    }
    void Rebuild(bool withView)
    {
        model.RebuildTree(true);
        model.RunPendingRequests();
        if (withView) {
            view.doItemsLayout();
            view.viewport()->repaint();
        }
    }
    LuWorkspaceTreeModel model;
    CLuWorkspaceEditorTreeCtrl view;
};

// The plain way: a standard item per shown node with the node's name and its icon, built
// detached and added at once, expanded, the last row made current and scrolled to, laid out and
// painted.
struct LuPlainTree
{
    LuPlainTree()
    {
        view.setModel(&model);
        // The same view settings as the workspace tree's, so that only the model differs.
        view.setHeaderHidden(true);
        view.setUniformRowHeights(true);
        view.setIconSize(QSize(16, 16));
        view.resize(300, 800);
        view.show();
    }
    QStandardItem *Fill(LuNode *node, QStandardItem **last)
    {
        std::u16string key = LuWorkspaceTreeModel::IconKeyOf(node);
        const QIcon *icon =
            Workspaces().host->GetIcon(LuWorkspaceTreeModel::HostIconForKey(key, true), 0);
        auto *item =
            new QStandardItem(*icon, QString::fromStdU16String(node->GetName().GetBuffer()));
        *last = item;
        for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
            if (!(*it)->IsHidden())
                item->appendRow(Fill(*it, last));
        return item;
    }
    int Rebuild(LuNode *workspace)
    {
        model.clear();
        QStandardItem *last = nullptr;
        model.appendRow(Fill(workspace, &last));
        view.expandAll();
        view.setCurrentIndex(last->index());
        view.scrollTo(last->index());
        view.doItemsLayout();
        view.viewport()->repaint();
        return Count(model.invisibleRootItem()) - 1;
    }
    static int Count(QStandardItem *item)
    {
        int count = 1;
        for (int row = 0; row < item->rowCount(); ++row)
            count += Count(item->child(row));
        return count;
    }
    QStandardItemModel model;
    QTreeView view;
};

void BM_ModelRebuild(benchmark::State &state)
{
    Workspaces().Show(static_cast<int>(state.range(0)));
    LuTreeUnderTest tree;
    for (auto _ : state)
        tree.Rebuild(false);
    state.counters["items"] = tree.model.ItemCount();
}
BENCHMARK(BM_ModelRebuild)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ModelAndViewRebuild(benchmark::State &state)
{
    Workspaces().Show(static_cast<int>(state.range(0)));
    LuTreeUnderTest tree;
    for (auto _ : state)
        tree.Rebuild(true);
    state.counters["items"] = tree.model.ItemCount();
}
BENCHMARK(BM_ModelAndViewRebuild)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// Our rebuild and the plain one, alternately in each iteration; the reported time is the sum.
void BM_RebuildAgainstStandardModel(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point start) {
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    LuEffectWorkspace *workspace = Workspaces().Show(static_cast<int>(state.range(0)));
    LuTreeUnderTest tree;
    LuPlainTree plain;
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        tree.Rebuild(true);
        double one = since(start);
        start = Clock::now();
        int rows = plain.Rebuild(workspace);
        double other = since(start);
        if (rows != tree.model.ItemCount()) {
            state.SkipWithError("the plain tree holds other rows than the workspace tree");
            break;
        }
        ours += one;
        theirs += other;
        state.SetIterationTime(one + other);
    }
    double n = static_cast<double>(state.iterations());
    state.counters["items"] = tree.model.ItemCount();
    state.counters["tree_ms"] = ours / n * 1e3;
    state.counters["standard_model_ms"] = theirs / n * 1e3;
    state.counters["tree_us_per_item"] = ours / n * 1e6 / tree.model.ItemCount();
    state.counters["ratio_vs_standard_model"] = ours / theirs;
}
BENCHMARK(BM_RebuildAgainstStandardModel)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
