// The Direct3D 9 layer inside Qt widgets, as the viewer runs it: a LuDx9WidgetTarget that owns
// its device and draws its frame in paintGL, beside a widget that draws the same frame with
// plain OpenGL 4.5 into its own framebuffer objects and copies it into the widget's framebuffer.
// Each frame is one update of the widget, with Qt's events run until it has painted: Qt runs
// paintGL and shows the widget's picture in its window, alike for both. The frames are those of the EGL benchmark (LuDx9BenchScenes.h), 400
// draws of a small quad with a matrix and two vectors set per draw among them, each checked by
// reading the presented centre pixel back. Needs an X display (scripts/test runs it under
// xvfb-run).
#include "LuDx9BenchScenes.h"
#include "LuDx9QtProcess.h"
#include "LuDx9WidgetTarget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QWidget>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

using namespace LuBenchDx9;

namespace {

// A widget that draws the benchmark's frame in paintGL, through the layer or in plain GL.
class FrameWidget final : public LuDx9WidgetTarget
{
public:
    FrameWidget(bool throughLayer, const Mesh &frameMesh, int frameConstants)
        : layer(throughLayer)
        , mesh(frameMesh)
        , constants(frameConstants)
    {
        setFixedSize(kSize, kSize);
    }
    ~FrameWidget() override
    {
        // The scenes release GL names in this widget's context.
        makeCurrent();
        layerScene.reset();
        plainScene.reset();
        doneCurrent();
    }

    // One frame of draws: the widget asked to paint, and Qt's events run until it has (as the
    // viewer's refresh does). False (with the reason) when the frame could not be drawn or does
    // not show the mesh.
    bool Frame(int frameDraws, std::string *reason)
    {
        draws = frameDraws;
        drawn = false;
        const int before = paints;
        error = "the widget was not painted";
        update();
        QElapsedTimer timer;
        timer.start();
        while (paints == before && timer.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!drawn)
            *reason = error;
        return drawn;
    }

protected:
    void paintGL() override
    {
        ++paints;
        if (!layerScene && !plainScene && !failed) {
            if (layer) {
                layerScene = std::make_unique<LayerScene>();
                failed = !layerScene->Create(*this, mesh, constants, &error);
            } else {
                plainScene = std::make_unique<PlainGLScene>();
                failed = !plainScene->Create(*this, mesh, constants, &error);
            }
        }
        if (failed)
            return;
        drawn = layer ? layerScene->DrawFrame(draws, &error) : plainScene->DrawFrame(draws, &error);
    }

private:
    bool layer;
    const Mesh &mesh;
    int constants;
    std::unique_ptr<LayerScene> layerScene;
    std::unique_ptr<PlainGLScene> plainScene;
    int draws = 0;
    int paints = 0;
    bool drawn = false;
    bool failed = false;
    std::string error;
};

// Both widgets side by side in one window, made once per set of arguments.
struct Window
{
    Window(const Mesh &mesh, int constants)
        : layer(new FrameWidget(true, mesh, constants))
        , plain(new FrameWidget(false, mesh, constants))
    {
        auto *row = new QHBoxLayout(&frame);
        row->addWidget(layer);
        row->addWidget(plain);
        frame.show();
        // Until the window is on the screen and both widgets have their contexts.
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000 &&
               !(frame.windowHandle() && frame.windowHandle()->isExposed() && layer->context() &&
                 plain->context()))
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QWidget frame;
    FrameWidget *layer;
    FrameWidget *plain;
};

// Arguments: draws per frame, mesh kind, constants kind. Both widgets in turn within each
// iteration, so changes in machine load hit both alike. Counters as in the EGL benchmark: each
// side's mean frame time, their ratio, the frames of a few draws (what a frame costs besides
// its draws) and the ratio of what the draws cost.
void BM_WidgetLayerOverPlainGL(benchmark::State &state)
{
    const Mesh mesh = MakeMesh(int(state.range(1)));
    const int draws = int(state.range(0));
    Window window(mesh, int(state.range(2)));
    constexpr int kFewDraws = 10;
    using Clock = std::chrono::steady_clock;
    double seconds[2][2] = {}; // [0 layer, 1 plain][0 all draws, 1 few draws]
    std::string error;
    // The first frame of each widget makes its device or GL objects: not measured.
    if (!window.layer->Frame(kFewDraws, &error) || !window.plain->Frame(kFewDraws, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            FrameWidget *widget = side == 0 ? window.layer : window.plain;
            for (int pass = 0; pass < 2; ++pass) {
                const Clock::time_point start = Clock::now();
                const bool drawn = widget->Frame(pass == 0 ? draws : kFewDraws, &error);
                const Clock::time_point end = Clock::now();
                if (!drawn) {
                    state.SkipWithError(((side == 0 ? "layer: " : "plain GL: ") + error).c_str());
                    return;
                }
                seconds[side][pass] += std::chrono::duration<double>(end - start).count();
            }
        }
    }
    const double iterations = double(state.iterations());
    const double layerSeconds = seconds[0][0];
    const double plainSeconds = seconds[1][0];
    if (iterations > 0 && plainSeconds > 0) {
        state.counters["layer_ms"] = layerSeconds * 1e3 / iterations;
        state.counters["gl_ms"] = plainSeconds * 1e3 / iterations;
        state.counters["ratio"] = layerSeconds / plainSeconds;
        state.counters["layer_few_draws_ms"] = seconds[0][1] * 1e3 / iterations;
        state.counters["gl_few_draws_ms"] = seconds[1][1] * 1e3 / iterations;
        const double layerDraws = layerSeconds - seconds[0][1];
        const double plainDraws = plainSeconds - seconds[1][1];
        if (draws > kFewDraws && plainDraws > 0)
            state.counters["draws_ratio"] = layerDraws / plainDraws;
    }
}

} // namespace

// The ratios: per-draw constants (a matrix and two vectors for each of 400 draws), and the
// fixed function with a transform per draw.
BENCHMARK(BM_WidgetLayerOverPlainGL)
    ->Args({400, LU_BENCH_MESH_QUAD, LU_BENCH_SHADER_CONSTANTS})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WidgetLayerOverPlainGL)
    ->Args({400, LU_BENCH_MESH_QUAD, LU_BENCH_FIXED_FUNCTION})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the program: before QApplication, EGL under Qt's X11 GL integration and a 4.5
    // compatibility profile.
    LuDx9PrepareQtProcess();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
