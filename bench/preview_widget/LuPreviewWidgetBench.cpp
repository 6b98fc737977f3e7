// The Direct3D preview in the running program, as a user has it: build/bin/Lumora started
// under the X server (LuProgramDriver), an example open, its preview drawing continuously with
// nobody touching it. Measured from outside over a few seconds: the frames that reached the
// screen (the paints of the view) per second, and the CPU time of the whole process (every
// thread: Mesa's rasteriser threads too) per frame and per second ("cores").
//
// Beside it, from the same run and at the view's size:
// - offscreen: the same frame drawn by the viewer on an EGL surfaceless device in this process,
//   its CPU time per frame, and the copy of its pixels that a view needs to show it (the read
//   back and the blit into a window's image);
// - peer: a bare Qt window of its own (a native window with a GL context, no widgets) in which
//   the viewer draws the same frame and swaps it to the screen, paced as the program is: the
//   fast way to show that frame with Qt.
// Ratios: ratio_offscreen = CPU per frame of the program / (offscreen frame + copy), and
// ratio_peer = CPU per frame of the program / CPU per frame of the peer.
//
// Scenes: the Textured example, a grid of 1,000 quads drawn one draw each, and one quad whose
// colour pulses with time (LuProgramExamples.h). Needs an X display: scripts/test runs it under
// xvfb-run (the "Widget" in its name says so).
#include "ILuPreviewDx9View.h"
#include "LuDx9CompileWorker.h"
#include "LuDx9EglCurrent.h"
#include "LuDx9FramePacer.h"
#include "LuDx9QtProcess.h"
#include "LuEffectWorkspace.h"
#include "LuPreviewDx9Window.h"
#include "LuPreviewTestWorld.h"
#include "LuPreviewWidgetCopy.h"
#include "LuProgramDriver.h"
#include "LuProgramExamples.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtGui/qopenglcontext_platform.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char kView[] = "DirectX 9.0 Preview Window";
const char16_t kEffect[] = u"Textured_HLSL";
// How long each side is watched once it runs steadily.
const double kWarmUpSeconds = 1.5;
const double kMeasureSeconds = 3.0;

double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// CPU seconds of this process, every thread.
double ProcessCpuSeconds()
{
    timespec now = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// CPU seconds of another process (user and system time of all its threads); -1 when unknown.
double ProcessCpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const size_t end = line.rfind(')');
    if (end == std::string::npos)
        return -1.0;
    std::istringstream fields(line.substr(end + 2));
    std::string field;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    unsigned long long utime = 0, stime = 0;
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14)
            utime = std::stoull(field);
        if (index == 15)
            stime = std::stoull(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

struct Measure
{
    double fps = 0.0;
    double cpuMsPerFrame = 0.0;
    double cores = 0.0;
};

// Runs Qt's events for so long, waiting for them as a program's event loop does.
void RunEvents(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000.0), &loop, &QEventLoop::quit);
    loop.exec();
}

// --- the program ---

struct Scene
{
    const char *name;
    std::function<bool(const fs::path &examples, std::string *error)> write;
    std::function<fs::path(const fs::path &examples)> file;
};

bool MeasureProgram(const Scene &scene, LuProgramDriver &program, Measure &out, QSize &viewSize,
                    std::string *error)
{
    if (!program.Start()) {
        *error = "the program did not start: " + program.Error();
        return false;
    }
    auto lit = [&] {
        const QImage picture = program.Grab(kView);
        int count = 0;
        for (int y = 0; y < picture.height(); y += 4)
            for (int x = 0; x < picture.width(); x += 4)
                count += (picture.pixel(x, y) & 0xFFFFFF) != 0;
        return count > 50;
    };
    if (!program.WaitFor(lit, 30)) {
        *error = std::string("the preview shows nothing of ") + scene.name;
        return false;
    }
    viewSize = program.WidgetRect(kView).size();
    program.Paints(kView);
    std::this_thread::sleep_for(std::chrono::duration<double>(kWarmUpSeconds));
    const long long paints0 = program.Paints(kView);
    const double cpu0 = ProcessCpuSeconds(program.ProcessId());
    const double wall0 = SteadySeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
    const long long paints1 = program.Paints(kView);
    const double cpu1 = ProcessCpuSeconds(program.ProcessId());
    const double wall1 = SteadySeconds();
    if (paints0 < 0 || paints1 <= paints0 || cpu0 < 0 || cpu1 < 0) {
        *error = "no frames were counted";
        return false;
    }
    const double frames = double(paints1 - paints0);
    out.fps = frames / (wall1 - wall0);
    out.cpuMsPerFrame = (cpu1 - cpu0) * 1e3 / frames;
    out.cores = (cpu1 - cpu0) / (wall1 - wall0);
    return true;
}

// --- the same frame in this process ---

bool MeasureOffscreen(LuPreviewTestWorld &world, LuNode *effect, double &frameMs, double &copyMs,
                      std::string *error)
{
    LuPreviewDx9Window *window = world.OpenWindow(effect);
    if (!window) {
        *error = "the offscreen viewer did not open";
        return false;
    }
    int width = 0, height = 0;
    world.view.target.GetSize(width, height);
    QImage image(width, height, QImage::Format_RGB32), shown(width, height, QImage::Format_RGB32);
    for (int i = 0; i < 20; ++i)
        window->Render();
    int frames = 0;
    double cpu0 = ProcessCpuSeconds(), wall0 = SteadySeconds();
    while (SteadySeconds() - wall0 < 1.0 || frames < 20) {
        window->Render();
        // As in the program, the frame is complete before it is shown.
        LuBenchFinishFrame();
        ++frames;
    }
    frameMs = (ProcessCpuSeconds() - cpu0) * 1e3 / frames;
    int copies = 0;
    cpu0 = ProcessCpuSeconds();
    wall0 = SteadySeconds();
    while (SteadySeconds() - wall0 < 0.5 || copies < 20) {
        world.view.target.MakeCurrent();
        LuBenchCopyPixels(world.view.target.DefaultFramebuffer(), image, shown);
        ++copies;
    }
    copyMs = (ProcessCpuSeconds() - cpu0) * 1e3 / copies;
    world.CloseWindow();
    return true;
}

// --- the peer: a bare Qt window presenting the viewer's frame itself ---

class PeerWindow final : public QWindow, public ILuDx9Target
{
public:
    explicit PeerWindow(QSize size)
    {
        setSurfaceType(QSurface::OpenGLSurface);
        setFormat(QSurfaceFormat::defaultFormat());
        setTitle(QStringLiteral("peer"));
        resize(size);
        create();
        m_context.setFormat(format());
        m_context.setShareContext(QOpenGLContext::globalShareContext());
        m_context.create();
    }

    bool MakeCurrent() override
    {
        auto *egl = m_context.nativeInterface<QNativeInterface::QEGLContext>();
        if (egl && egl->nativeContext() == LuDx9CurrentEglContext())
            return true;
        return m_context.makeCurrent(this);
    }
    unsigned int DefaultFramebuffer() override { return m_context.defaultFramebufferObject(); }
    void GetSize(int &width, int &height) override
    {
        width = int(std::lround(this->width() * devicePixelRatio()));
        height = int(std::lround(this->height() * devicePixelRatio()));
    }
    bool SwapBuffers(int) override
    {
        m_context.swapBuffers(this);
        return true;
    }
    uint64_t ContextGeneration() override { return 1; }
    // As the program's view: the back buffer's X channel is not shown.
    bool NeedsOpaqueAlpha() override { return true; }

private:
    QOpenGLContext m_context;
};

class PeerView final : public ILuPreviewDx9View
{
public:
    explicit PeerView(PeerWindow &window)
        : m_window(window)
    {}
    ILuDx9Target *GetTarget() override { return &m_window; }
    bool IsTargetReady() override { return true; }
    void GetClientSize(int &width, int &height) override { m_window.GetSize(width, height); }
    void Invalidate() override {}
    void RenderNow() override {}
    QWidget *GetViewWidget() override { return nullptr; }
    QWidget *GetFrame() override { return nullptr; }
    QWidget *GetPlacementWindow() override { return nullptr; }
    bool IsFrameMaximized() override { return false; }
    void SetFrameCaption(const std::u16string &) override {}
    void SetMouseCapture(bool) override {}
    int ShowContextMenu(const LuPreviewMenu &) override { return 0; }
    void SetViewFocus() override {}

private:
    PeerWindow &m_window;
};

bool MeasurePeer(LuPreviewTestWorld &world, LuNode *effect, QSize size, Measure &out,
                 std::string *error)
{
    PeerWindow window(size);
    window.show();
    QElapsedTimer wait;
    wait.start();
    while (!window.isExposed() && wait.elapsed() < 5000)
        QGuiApplication::processEvents(QEventLoop::AllEvents, 20);
    PeerView view(window);
    LuPreviewDx9Window *viewer = world.OpenWindow(effect, &view);
    if (!viewer) {
        *error = "the peer's viewer did not open";
        return false;
    }
    // Frames at the display's pace, each drawn and swapped as soon as it is due.
    LuDx9FramePacer pacer(window.screen() ? window.screen()->refreshRate() : 0.0);
    long long frames = 0;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const double now = LuDx9FramePacer::NowMs();
        if (pacer.IsDue(now)) {
            viewer->Render();
            pacer.FrameDrawn(now);
            ++frames;
        }
        timer.start(pacer.DelayMs(LuDx9FramePacer::NowMs()));
    });
    timer.start(0);
    RunEvents(kWarmUpSeconds);
    const long long frames0 = frames;
    const double cpu0 = ProcessCpuSeconds(), wall0 = SteadySeconds();
    RunEvents(kMeasureSeconds);
    const double cpu1 = ProcessCpuSeconds(), wall1 = SteadySeconds();
    timer.stop();
    const double counted = double(frames - frames0);
    world.CloseWindow();
    if (counted <= 0) {
        *error = "the peer drew no frame";
        return false;
    }
    out.fps = counted / (wall1 - wall0);
    out.cpuMsPerFrame = (cpu1 - cpu0) * 1e3 / counted;
    out.cores = (cpu1 - cpu0) / (wall1 - wall0);
    return true;
}

void RunScene(benchmark::State &state, const Scene &scene)
{
    for (auto _ : state) {
        LuProgramOptions options;
        options.workspace = scene.file(fs::path("Examples")).filename().string();
        options.prepare = [&](const fs::path &folder) {
            std::string error;
            if (scene.write && !scene.write(folder / "Examples", &error))
                std::fprintf(stderr, "%s\n", error.c_str());
        };
        Measure run, peer;
        QSize viewSize;
        std::string error;
        {
            LuProgramDriver driver(options);
            // The offscreen and peer frames load the scene from the program's folder.
            driver.KeepFolder();
            const bool measured = MeasureProgram(scene, driver, run, viewSize, &error);
            const fs::path folder = driver.Folder();
            if (measured)
                driver.Close();
            if (!measured) {
                std::error_code ignored;
                fs::remove_all(folder, ignored);
                state.SkipWithError(error.c_str());
                return;
            }
            LuPreviewTestWorld world;
            double frameMs = 0.0, copyMs = 0.0;
            LuNode *effect = nullptr;
            bool done = world.SetUp(viewSize.width(), viewSize.height(), &error) &&
                        world.LoadPlugInModule("LuImageLoader.so", &error) &&
                        world.LoadPlugInModule("LuXLoader.so", &error) &&
                        world.LoadWorkspace(scene.file(folder / "Examples").string()) &&
                        (effect = world.workspace->GetDescendant(kEffect, false)) != nullptr &&
                        MeasureOffscreen(world, effect, frameMs, copyMs, &error) &&
                        MeasurePeer(world, effect, viewSize, peer, &error);
            std::error_code ignored;
            fs::remove_all(folder, ignored);
            if (!done) {
                state.SkipWithError(error.empty() ? "the scene did not load" : error.c_str());
                return;
            }
            state.SetIterationTime(kMeasureSeconds);
            state.counters["fps"] = run.fps;
            state.counters["cpu_ms"] = run.cpuMsPerFrame;
            state.counters["cores"] = run.cores;
            state.counters["offscreen_ms"] = frameMs;
            state.counters["copy_ms"] = copyMs;
            state.counters["ratio_offscreen"] = run.cpuMsPerFrame / (frameMs + copyMs);
            state.counters["peer_fps"] = peer.fps;
            state.counters["peer_cpu_ms"] = peer.cpuMsPerFrame;
            state.counters["peer_cores"] = peer.cores;
            state.counters["ratio_peer"] = run.cpuMsPerFrame / peer.cpuMsPerFrame;
            std::printf("%s: %dx%d view\n", scene.name, viewSize.width(), viewSize.height());
        }
    }
}

void BM_ProgramPreview_Textured(benchmark::State &state)
{
    RunScene(state, {"the Textured example", nullptr,
                     [](const fs::path &examples) { return examples / "Textured.luw"; }});
}

void BM_ProgramPreview_1000Draws(benchmark::State &state)
{
    RunScene(state, {"1,000 draws",
                     [](const fs::path &examples, std::string *error) {
                         return LuWriteManyDrawsExample(examples, 1000, error);
                     },
                     [](const fs::path &examples) { return LuManyDrawsExample(examples, 1000); }});
}

void BM_ProgramPreview_PulsingQuad(benchmark::State &state)
{
    RunScene(state, {"the pulsing quad", LuWritePulsingExample, LuPulsingExample});
}

BENCHMARK(BM_ProgramPreview_Textured)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramPreview_1000Draws)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramPreview_PulsingQuad)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string line;
    std::getline(in, line);
    return line;
}

} // namespace

// The peer window and the viewer's overlay text need a GUI application on the X display the
// program runs on. The shaders of the frames in this process compile in process.
int main(int argc, char **argv)
{
    LuDx9PrepareQtProcess();
    QGuiApplication application(argc, argv);
    LuDx9SetCompileMode(LU_DX9_COMPILE_IN_PROCESS);
    benchmark::AddCustomContext("load average", LoadAverage());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
