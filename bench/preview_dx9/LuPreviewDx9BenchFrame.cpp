// A frame of the textured example drawn by the Direct3D preview beside the same draws issued to
// the same device directly (LuPreviewDx9BenchScene.h says what each does).
#include "LuPreviewDx9BenchScene.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void RunFrames(benchmark::State &state, bool viewer)
{
    LuPreviewDx9BenchScene scene;
    std::string error;
    if (!scene.SetUp(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        if (!(viewer ? scene.ViewerFrame(&error) : scene.DirectFrame(&error))) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TexturedFrameThroughViewer(benchmark::State &state)
{
    RunFrames(state, true);
}
BENCHMARK(BM_TexturedFrameThroughViewer)->Unit(benchmark::kMicrosecond);

void BM_TexturedFrameDirect(benchmark::State &state)
{
    RunFrames(state, false);
}
BENCHMARK(BM_TexturedFrameDirect)->Unit(benchmark::kMicrosecond);

} // namespace

// The viewer draws its overlay text with glyphs from the system's fonts, which Qt reads only
// with a GUI application: one on the offscreen platform, no display needed (named on the
// command line, which outranks the environment). Mesa's software rasteriser runs on this
// thread: its hand-offs to worker threads would otherwise take most of a frame this small and
// make the comparison mostly noise.
int main(int argc, char **argv)
{
    setenv("LP_NUM_THREADS", "0", 0);
    std::vector<char *> arguments(argv, argv + argc);
    static char option[] = "-platform";
    static char platform[] = "offscreen";
    arguments.insert(arguments.begin() + 1, {option, platform});
    int qtArgc = int(arguments.size());
    arguments.push_back(nullptr);
    QGuiApplication application(qtArgc, arguments.data());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
