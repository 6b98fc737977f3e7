// The Direct3D 9 layer beside plain OpenGL doing the same work (same mesh, vertex layout,
// transform per draw, depth buffer, back buffer and present copy) on EGL surfaceless contexts:
// - a frame of 100 draws of a 10,000-triangle mesh, where the GPU work dominates;
// - a frame of 1,000 draws of a 2-triangle quad covering 16 x 16 pixels, where what shows is the
//   cost of each call through the layer;
// - a frame of 400 draws of that quad with an HLSL vertex and pixel shader whose matrix and two
//   vectors are set for every draw through the shader's constant table, beside the same draws
//   with glUniform* in plain GL: the cost of per-draw constants.
// Every call's result is checked and every frame ends with one pixel read back from the
// presented image and compared with the mesh colour, so a call that fails (and draws nothing)
// stops the benchmark with an error instead of timing as fast.
#include "LuDx9BenchScenes.h"
#include "LuDx9EglTarget.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace {

using namespace LuBenchDx9;

// Each side draws on its own EGL context, so neither sees GL state the other changed (the
// device mirrors the GL state it set and would not notice changes made behind its back).
enum SideType {
    LU_BENCH_LAYER = 0,
    LU_BENCH_PLAIN_GL = 1,
};

LuDx9EglTarget *GetTarget(SideType side, std::string *error)
{
    static LuDx9EglTarget targets[2];
    static std::string failures[2];
    static const bool created[2] = {targets[0].Create(kSize, kSize, &failures[0]),
                                    targets[1].Create(kSize, kSize, &failures[1])};
    if (!created[side]) {
        *error = "no EGL context: " + failures[side];
        return nullptr;
    }
    if (!targets[side].MakeCurrent()) {
        *error = "the EGL context cannot be made current";
        return nullptr;
    }
    return &targets[side];
}

// Arguments of every benchmark here: draws per frame, mesh kind, constants kind.
void BM_Dx9LayerFrame(benchmark::State &state)
{
    std::string error;
    LuDx9EglTarget *target = GetTarget(LU_BENCH_LAYER, &error);
    const Mesh mesh = MakeMesh(int(state.range(1)));
    const int draws = int(state.range(0));
    LayerScene scene;
    if (!target || !scene.Create(*target, mesh, int(state.range(2)), &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        if (!scene.DrawFrame(draws, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["triangles"] = double(mesh.Triangles()) * draws;
}

void BM_PlainGLFrame(benchmark::State &state)
{
    std::string error;
    LuDx9EglTarget *target = GetTarget(LU_BENCH_PLAIN_GL, &error);
    const Mesh mesh = MakeMesh(int(state.range(1)));
    const int draws = int(state.range(0));
    PlainGLScene scene;
    if (!target || !scene.Create(*target, mesh, int(state.range(2)), &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        if (!scene.DrawFrame(draws, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["triangles"] = double(mesh.Triangles()) * draws;
}

// Both sides in turn within each iteration, so changes in machine load hit both alike. The
// counters give each side's mean frame time, their ratio, and the layer's cost per draw over
// plain GL (both sides' frames include the same clear, present copy and read-back).
void BM_LayerOverPlainGL(benchmark::State &state)
{
    std::string error;
    const Mesh mesh = MakeMesh(int(state.range(1)));
    const int draws = int(state.range(0));
    LuDx9EglTarget *layerTarget = GetTarget(LU_BENCH_LAYER, &error);
    LayerScene layer;
    if (!layerTarget || !layer.Create(*layerTarget, mesh, int(state.range(2)), &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    LuDx9EglTarget *plainTarget = GetTarget(LU_BENCH_PLAIN_GL, &error);
    PlainGLScene plain;
    if (!plainTarget || !plain.Create(*plainTarget, mesh, int(state.range(2)), &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Each side also draws frames of only a few draws: the difference of the two frame times
    // is what the draws cost, without the frame's fixed work (clear, present copy, read-back),
    // which is not the same on both sides (the layer's present copy turns the image over).
    constexpr int kFewDraws = 10;
    using Clock = std::chrono::steady_clock;
    double seconds[2][2] = {}; // [side][0: all draws, 1: few draws]
    SideType sides[2] = {LU_BENCH_LAYER, LU_BENCH_PLAIN_GL};
    for (auto _ : state) {
        for (SideType side : sides) {
            LuDx9EglTarget *target = side == LU_BENCH_LAYER ? layerTarget : plainTarget;
            if (!target->MakeCurrent()) {
                state.SkipWithError("a context cannot be made current");
                return;
            }
            for (int pass = 0; pass < 2; ++pass) {
                const int count = pass == 0 ? draws : kFewDraws;
                const Clock::time_point start = Clock::now();
                const bool drawn = side == LU_BENCH_LAYER ? layer.DrawFrame(count, &error)
                                                          : plain.DrawFrame(count, &error);
                const Clock::time_point end = Clock::now();
                if (!drawn) {
                    state.SkipWithError(
                        ((side == LU_BENCH_LAYER ? "layer: " : "plain GL: ") + error).c_str());
                    return;
                }
                seconds[side][pass] += std::chrono::duration<double>(end - start).count();
            }
        }
    }
    const double iterations = double(state.iterations());
    const double layerSeconds = seconds[LU_BENCH_LAYER][0];
    const double plainSeconds = seconds[LU_BENCH_PLAIN_GL][0];
    if (iterations > 0 && plainSeconds > 0) {
        state.counters["layer_ms"] = layerSeconds * 1e3 / iterations;
        state.counters["gl_ms"] = plainSeconds * 1e3 / iterations;
        // The frames of a few draws: what a frame costs besides its draws.
        state.counters["layer_few_draws_ms"] = seconds[LU_BENCH_LAYER][1] * 1e3 / iterations;
        state.counters["gl_few_draws_ms"] = seconds[LU_BENCH_PLAIN_GL][1] * 1e3 / iterations;
        state.counters["ratio"] = layerSeconds / plainSeconds;
        state.counters["extra_us_per_draw"] =
            (layerSeconds - plainSeconds) * 1e6 / (iterations * double(draws));
        const double layerDraws = layerSeconds - seconds[LU_BENCH_LAYER][1];
        const double plainDraws = plainSeconds - seconds[LU_BENCH_PLAIN_GL][1];
        if (draws > kFewDraws && plainDraws > 0) {
            state.counters["draws_ratio"] = layerDraws / plainDraws;
            state.counters["layer_us_per_draw"] =
                layerDraws * 1e6 / (iterations * double(draws - kFewDraws));
            state.counters["gl_us_per_draw"] =
                plainDraws * 1e6 / (iterations * double(draws - kFewDraws));
        }
    }
}

} // namespace

// Warm-up: the first GL work of the process pays one-time costs (Mesa compiling its shader
// variants, first allocations in the driver) that would land on whichever benchmark ran first.
// This run takes them; its figures are not compared with anything.
BENCHMARK(BM_PlainGLFrame)
    ->Name("WarmUp_PlainGLFrame")
    ->Args({100, LU_BENCH_MESH_GRID, LU_BENCH_FIXED_FUNCTION})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_PlainGLFrame)
    ->Args({100, LU_BENCH_MESH_GRID, LU_BENCH_FIXED_FUNCTION})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dx9LayerFrame)
    ->Args({100, LU_BENCH_MESH_GRID, LU_BENCH_FIXED_FUNCTION})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainGLFrame)
    ->Args({1000, LU_BENCH_MESH_QUAD, LU_BENCH_FIXED_FUNCTION})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dx9LayerFrame)
    ->Args({1000, LU_BENCH_MESH_QUAD, LU_BENCH_FIXED_FUNCTION})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// The ratios: the large mesh (GPU-bound) and the small draws (per-call overhead).
BENCHMARK(BM_LayerOverPlainGL)
    ->Args({100, LU_BENCH_MESH_GRID, LU_BENCH_FIXED_FUNCTION})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerOverPlainGL)
    ->Args({1000, LU_BENCH_MESH_QUAD, LU_BENCH_FIXED_FUNCTION})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// Per-draw constants: a matrix and two vectors for each of 400 draws, each side alone and the
// ratio.
BENCHMARK(BM_PlainGLFrame)
    ->Args({400, LU_BENCH_MESH_QUAD, LU_BENCH_FIXED_FUNCTION})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dx9LayerFrame)
    ->Args({400, LU_BENCH_MESH_QUAD, LU_BENCH_FIXED_FUNCTION})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainGLFrame)
    ->Args({400, LU_BENCH_MESH_QUAD, LU_BENCH_SHADER_CONSTANTS})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dx9LayerFrame)
    ->Args({400, LU_BENCH_MESH_QUAD, LU_BENCH_SHADER_CONSTANTS})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerOverPlainGL)
    ->Args({400, LU_BENCH_MESH_QUAD, LU_BENCH_SHADER_CONSTANTS})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
