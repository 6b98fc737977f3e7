// Opening a large workspace the way the program opens one: the workspace reader with validation
// and its post-load checks (CLuWorkspaceFiles), every media node loading its file through the
// shipped image and .x loaders behind the host's media cache, and the workspace tree built with
// its thumbnails and shown in its view (offscreen platform). The workspaces are copies of the
// Textured example's effect group beside the example media: 1 copy (50 nodes), 60 copies
// (3,000 nodes) and 600 copies (30,000 nodes, four distinct media files). Counters: the nodes
// and tree items, the media decodes of one open, and the time per node.
#include "CLuImageLoaderPlugIn.h"
#include "CLuRegistryManager.h"
#include "CLuWorkspaceEditorTreeCtrl.h"
#include "CLuWorkspaceFiles.h"
#include "CLuXLoaderPlugIn.h"
#include "CLuXMLManager.h"
#include "LuGfxThumbnail.h"
#include "LuGfxUtilD3D.h"
#include "LuMediaCache.h"
#include "LuMessageType.h"
#include "LuRegistryBranch.h"
#include "LuScriptedUiServices.h"
#include "LuTestWorkspaceFileHost.h"
#include "LuUnicode.h"
#include "LuWorkspaceModelForwarder.h"
#include "LuWorkspaceTestWorkspace.h"
#include "LuWorkspaceTreeModel.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

QApplication &App()
{
    static int argc = 1;
    static char name[] = "LuWorkspaceOpenBench";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

std::string ReadText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The host: the test host's node classes, XML manager and loaders, with media loads going
// through the media cache as the program's loader front ends do.
class LuOpenHost : public LuTestHost
{
public:
    // Media names are relative to the active workspace's file, as in the program.
    const LuWChar *GetWorkspacePath() override
    {
        return workspace && workspace->GetPath() ? workspace->GetPath() : u"";
    }
    bool LoadTexture(const LuWChar *fileName, LuTexture *texture, int unused) override
    {
        if (!fileName || !texture)
            return false;
        return media.LoadTexture(fileName, texture, [&](LuTexture *into) {
            return LuTestHost::LoadTexture(fileName, into, unused);
        });
    }
    bool LoadGeometry(const LuWChar *fileName, LuMeshModelContainer *models) override
    {
        if (!fileName || !models)
            return false;
        return media.LoadGeometry(fileName, models, [&](LuMeshModelContainer *into) {
            return LuTestHost::LoadGeometry(fileName, into);
        });
    }
    LuMediaCache media;
};

// The application's side of the workspace files: the media loads of an open share the cache.
class LuOpenFileHost : public LuTestWorkspaceFileHost
{
public:
    explicit LuOpenFileHost(LuOpenHost &openHost)
        : LuTestWorkspaceFileHost(openHost)
        , cache(openHost.media)
    {}
    void BeginMediaLoad() override { cache.BeginLoad(); }
    void EndMediaLoad() override { cache.EndLoad(); }
    LuMediaCache &cache;
};

// Everything an open needs, made once per process; the workspace files of each size are
// written into a scratch folder beside a link to the example media.
struct LuOpenBench
{
    LuOpenBench()
    {
        App();
        char pattern[] = "/tmp/luopenbenchXXXXXX";
        if (!mkdtemp(pattern)) {
            std::fprintf(stderr, "LuWorkspaceOpenBench: no scratch folder\n");
            std::abort();
        }
        dir = pattern;
        if (symlink(LU_BENCH_MEDIA_DIR, (dir + "/Media").c_str()) != 0) {
            std::fprintf(stderr, "LuWorkspaceOpenBench: no link to the example media\n");
            std::abort();
        }
        LuSetUiServices(&ui);
        LuEffectInit();
        LuPrepareWorkspaceHost(&host);
        host.AddNodeClass<LuRegistryBranch>(u"LuRegistryBranch");
        host.xmlManager = &xml;
        host.AddPlugIn(&images);
        host.AddPlugIn(&models);
        LuGfxUtilInit();

        registry.SetHeaderFile(LuUtf8ToUtf16(LU_BENCH_DATA_DIR "/LuDTDHeader.luw"));
        LuSettingsLocation location;
        location.shippedFile = LuUtf8ToUtf16(dir + "/settings.luw");
        registry.SetSettingsLocation(location);
        root.reset(new LuRegistryBranch);
        root->SetName(u"Lumora_Global_Registry");
        registry.InitGlobalRegistry(root.get());
        fileHost = std::make_unique<LuOpenFileHost>(host);
        files = std::make_unique<CLuWorkspaceFiles>(*fileHost, registry);
        files->SetHeaderFile(LuUtf8ToUtf16(LU_BENCH_DATA_DIR "/LuDTDHeader.luw"));
        fileHost->NewWorkspace();

        view = std::make_unique<CLuWorkspaceEditorTreeCtrl>(&tree, nullptr);
        view->resize(300, 800);
        view->show();
        // The pane's thumbnails, as the workspace editor makes them.
        tree.SetThumbnailMaker([](LuTextureVariable *texture, int width, int height, bool alpha) {
            return LuGfxCreateTextureBitmap(texture, width, height, QColor(255, 255, 255), alpha, 0,
                                            -1);
        });
        host.AddPlugIn(&forwarder);
    }
    ~LuOpenBench()
    {
        host.plugIns.clear();
        view.reset();
        fileHost.reset();
        host.workspace = nullptr;
        xml.ReleaseAllDocuments();
        LuEffectUninitialize();
        LuSetUiServices(nullptr);
        std::string command = "rm -rf '" + dir + "'";
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "LuWorkspaceOpenBench: %s stays\n", dir.c_str());
    }

    // The example with its effect group repeated, each copy under its own name.
    std::u16string File(int copies)
    {
        auto found = workspaceFiles.find(copies);
        if (found != workspaceFiles.end())
            return found->second;
        std::string example = ReadText(LU_BENCH_SOURCE_DIR "/Examples/Textured.luw");
        // Whole lines, whatever line ends the file was written with.
        size_t start = example.find("  <LuEffectGroup NAME=\"Textured\"");
        size_t end = example.find("</LuEffectGroup>", start);
        end = end == std::string::npos ? end : example.find('\n', end);
        if (start == std::string::npos || end == std::string::npos) {
            std::fprintf(stderr, "LuWorkspaceOpenBench: the example has no effect group\n");
            std::abort();
        }
        ++end;
        std::string group = example.substr(start, end - start);
        std::string text = example.substr(0, end);
        for (int copy = 2; copy <= copies; ++copy) {
            std::string renamed = group;
            renamed.replace(renamed.find("NAME=\"Textured\""), 15,
                            "NAME=\"Textured " + std::to_string(copy) + "\"");
            text += renamed;
        }
        text += example.substr(end);
        std::string path = dir + "/Textured" + std::to_string(copies) + ".luw";
        std::ofstream(path, std::ios::binary) << text;
        return workspaceFiles[copies] = LuUtf8ToUtf16(path);
    }

    // One open, as far as the tree in its view.
    bool Open(const std::u16string &file)
    {
        host.broadcasts.clear();
        if (!files->OpenWorkspace(file.c_str())) {
            for (const LuUiCall &call : ui.GetMessageBoxes())
                std::fprintf(stderr, "LuWorkspaceOpenBench: %s\n",
                             LuUtf16ToUtf8(call.text).c_str());
            return false;
        }
        tree.RunPendingRequests();
        view->doItemsLayout();
        view->viewport()->repaint();
        for (const LuUiCall &call : ui.GetMessageBoxes())
            std::fprintf(stderr, "LuWorkspaceOpenBench: %s\n", LuUtf16ToUtf8(call.text).c_str());
        return ui.GetMessageBoxes().empty() && host.workspace;
    }

    LuScriptedUiServices ui;
    LuOpenHost host;
    CLuXMLManager xml;
    CLuImageLoaderPlugIn images;
    CLuXLoaderPlugIn models;
    CLuRegistryManager registry;
    std::unique_ptr<LuRegistryBranch> root;
    std::unique_ptr<LuOpenFileHost> fileHost;
    std::unique_ptr<CLuWorkspaceFiles> files;
    LuWorkspaceTreeModel tree;
    LuWorkspaceModelForwarder forwarder{&tree};
    std::unique_ptr<CLuWorkspaceEditorTreeCtrl> view;
    std::map<int, std::u16string> workspaceFiles;
    std::string dir;
};

LuOpenBench &Bench()
{
    static LuOpenBench bench;
    return bench;
}

int CountNodes(LuNode *node)
{
    int count = 1;
    for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
        count += CountNodes(*it);
    return count;
}

void BM_OpenWorkspace(benchmark::State &state)
{
    LuOpenBench &bench = Bench();
    const std::u16string file = bench.File(static_cast<int>(state.range(0)));
    int decodesBefore = bench.host.media.GetDecodeCount();
    for (auto _ : state) {
        if (!bench.Open(file)) {
            state.SkipWithError("the workspace did not open as the program opens it");
            break;
        }
    }
    if (state.iterations() == 0 || !bench.host.workspace)
        return;
    double n = static_cast<double>(state.iterations());
    int nodes = CountNodes(bench.host.workspace);
    state.counters["nodes"] = nodes;
    state.counters["tree_items"] = bench.tree.ItemCount();
    state.counters["decodes_per_open"] = (bench.host.media.GetDecodeCount() - decodesBefore) / n;
    state.counters["us_per_node"] = benchmark::Counter(
        static_cast<double>(nodes) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpenWorkspace)
    ->ArgName("copies")
    ->Arg(1)
    ->Arg(60)
    ->Arg(600)
    ->Unit(benchmark::kMillisecond);

} // namespace
