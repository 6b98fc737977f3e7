// Compile time of HLSL through the layer (the program's path, in the compile worker, and in
// process) beside glslang plus SPIRV-Cross alone on the same source, with the ratio of the two
// and the calling thread's CPU time over the wall time of a compile through the worker; the
// steps of a compile one by one; the check of the GLSL a compile made with glslang (which
// compiles do not run); the compile worker's start-up time; and assembly of a 20-instruction
// shader. Every call's result is checked (and the output must not be empty), so a compile that
// fails early cannot time as fast.
#include "LuDx9Assembler.h"
#include "LuDx9CompileWorker.h"
#include "LuDx9GlslTranslator.h"
#include "LuDx9HlslCompiler.h"
#include "LuDx9HlslDeclarations.h"
#include "LuDx9HlslRewriter.h"
#include "LuDx9ShaderCode.h"
#include "LuDx9SpirvValidation.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <ctime>
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <map>
#include <spirv_cross/spirv_glsl.hpp>
#include <string>
#include <vector>

namespace {

// 40 lines.
const char kHlsl[] = R"(float4x4 WorldViewProj;
float4x4 World;
float3 LightDir = {0, -1, 0};
float4 LightColor = {1, 1, 1, 1};
float4 Ambient = {0.1, 0.1, 0.1, 1};
float3 EyePos;
float SpecPower = 16;
sampler2D DiffuseMap;
sampler2D NormalMap;
struct VS_OUT
{
    float4 Pos : POSITION;
    float2 Tex : TEXCOORD0;
    float3 N : TEXCOORD1;
    float3 V : TEXCOORD2;
};
VS_OUT VS(float4 pos : POSITION, float3 n : NORMAL, float2 tex : TEXCOORD0)
{
    VS_OUT o;
    o.Pos = mul(pos, WorldViewProj);
    float3 wp = mul(pos, World).xyz;
    o.N = mul(n, (float3x3)World);
    o.V = EyePos - wp;
    o.Tex = tex;
    return o;
}
float4 PS(float2 tex : TEXCOORD0, float3 n : TEXCOORD1, float3 v : TEXCOORD2) : COLOR0
{
    float3 N = normalize(n + tex2D(NormalMap, tex).xyz * 2 - 1);
    float3 L = -LightDir;
    float3 H = normalize(L + normalize(v));
    float d = saturate(dot(N, L));
    float s = pow(saturate(dot(N, H)), SpecPower);
    float4 albedo = tex2D(DiffuseMap, tex);
    float4 c = albedo * (Ambient + LightColor * d) + LightColor * s;
    c.a = albedo.a;
    return c;
}
)";

const char kAssembly[] = "ps_2_0\n"
                         "dcl t0.xy\n"
                         "dcl t1.xyz\n"
                         "dcl v0\n"
                         "dcl_2d s0\n"
                         "def c5, 2, -1, 0.5, 1\n"
                         "texld r0, t0, s0\n"
                         "mad r1.xyz, r0, c5.x, c5.y\n"
                         "dp3 r2.x, r1, r1\n"
                         "rsq r2.x, r2.x\n"
                         "mul r1.xyz, r1, r2.x\n"
                         "dp3_sat r3.x, r1, t1\n"
                         "mul r4, c0, r3.x\n"
                         "add r4, r4, c1\n"
                         "mul r4, r4, v0\n"
                         "pow r5.x, r3.x, c2.x\n"
                         "mad r4.xyz, c3, r5.x, r4\n"
                         "min r4, r4, c5.w\n"
                         "max r4, r4, c4\n"
                         "mul r4.w, r0.w, v0.w\n"
                         "mov oC0, r4\n";

// glslang and SPIRV-Cross alone, set up as the layer sets them up. False with the reason in
// error when a step fails or gives nothing.
const EShMessages kHlslMessages =
    static_cast<EShMessages>(EShMsgReadHlsl | EShMsgSpvRules | EShMsgHlslDX9Compatible);

// An HLSL shader of text (which must outlive it) set up for glslang as the layer sets it up.
void SetUpHlsl(glslang::TShader &sh, const char *const &text, const char *entry, EShLanguage lang)
{
    sh.setStrings(&text, 1);
    sh.setEntryPoint(entry);
    sh.setEnvInput(glslang::EShSourceHlsl, lang, glslang::EShClientOpenGL, 100);
    sh.setEnvClient(glslang::EShClientOpenGL, glslang::EShTargetOpenGL_450);
    sh.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    sh.setHlslIoMapping(true);
    sh.setEnvTargetHlslFunctionality1(); // semantics in the SPIR-V, as the layer needs them
    sh.setAutoMapLocations(true);
    sh.setAutoMapBindings(true);
}

bool Direct(const char *entry, EShLanguage lang, std::string *error)
{
    const EShMessages msgs = kHlslMessages;
    glslang::TShader sh(lang);
    const char *s = kHlsl;
    SetUpHlsl(sh, s, entry, lang);
    if (!sh.parse(GetDefaultResources(), 100, false, msgs)) {
        *error = std::string("glslang parse: ") + sh.getInfoLog();
        return false;
    }
    glslang::TProgram p;
    p.addShader(&sh);
    if (!p.link(msgs)) {
        *error = std::string("glslang link: ") + p.getInfoLog();
        return false;
    }
    std::vector<uint32_t> spirv;
    glslang::SpvOptions o;
    o.disableOptimizer = true;
    glslang::GlslangToSpv(*p.getIntermediate(lang), spirv, &o);
    if (spirv.empty()) {
        *error = "no SPIR-V";
        return false;
    }
    std::string glsl;
    try {
        spirv_cross::CompilerGLSL c(spirv);
        auto opt = c.get_common_options();
        opt.version = 450;
        c.set_common_options(opt);
        glsl = c.compile();
    } catch (const std::exception &e) {
        *error = std::string("SPIRV-Cross: ") + e.what();
        return false;
    }
    benchmark::DoNotOptimize(glsl);
    if (glsl.empty()) {
        *error = "no GLSL";
        return false;
    }
    return true;
}

// The benchmark program lives in build/bench, not beside the worker.
bool UseBuiltWorker()
{
    static const bool set = [] {
        LuDx9SetCompileWorkerPath(LU_DX9_COMPILE_WORKER_PATH);
        return true;
    }();
    return set;
}

// The layer's compile (the program's path: in the worker); false with the messages in error when
// it fails or gives no code.
bool ThroughLayer(const char *entry, const char *profile, std::string *error,
                  bool inProcess = false)
{
    UseBuiltWorker();
    std::vector<uint8_t> code;
    std::string msgs;
    std::unique_ptr<LuDx9ConstantTable> table;
    const bool ok =
        inProcess ? LuDx9CompileShaderInProcess(kHlsl, 0, nullptr, entry, profile, 0, &code, &msgs,
                                                &table)
                  : LuDx9CompileShader(kHlsl, 0, nullptr, entry, profile, 0, &code, &msgs, &table);
    benchmark::DoNotOptimize(code);
    if (!ok || code.empty() || !table) {
        *error = "layer: " + (msgs.empty() ? std::string("no code") : msgs);
        return false;
    }
    return true;
}

// The layer initialises glslang itself on its first compile; the direct path does it here once.
bool InitialiseGlslang()
{
    static const bool initialised = glslang::InitializeProcess();
    return initialised;
}

void BM_HlslThroughLayer(benchmark::State &state, const char *entry, const char *profile)
{
    std::string error;
    for (auto _ : state) {
        if (!ThroughLayer(entry, profile, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}

void BM_HlslInProcess(benchmark::State &state, const char *entry, const char *profile)
{
    std::string error;
    for (auto _ : state) {
        if (!ThroughLayer(entry, profile, &error, true)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}

void BM_GlslangPlusSpirvCross(benchmark::State &state, const char *entry, EShLanguage lang)
{
    if (!InitialiseGlslang()) {
        state.SkipWithError("glslang cannot be initialised");
        return;
    }
    std::string error;
    for (auto _ : state) {
        if (!Direct(entry, lang, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}

void BM_Assemble20(benchmark::State &state)
{
    for (auto _ : state) {
        std::vector<uint8_t> code;
        std::string msgs;
        const bool ok = LuDx9AssembleShader(kAssembly, 0, nullptr, 0, &code, &msgs);
        benchmark::DoNotOptimize(code);
        if (!ok || code.empty()) {
            state.SkipWithError(msgs.empty() ? "no code" : msgs.c_str());
            break;
        }
    }
}

void BM_Assemble20AndTranslate(benchmark::State &state)
{
    std::vector<uint8_t> code;
    std::string msgs;
    if (!LuDx9AssembleShader(kAssembly, 0, nullptr, 0, &code, &msgs) || code.empty()) {
        state.SkipWithError(msgs.empty() ? "no code" : msgs.c_str());
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<LuDx9ShaderCode> c =
            LuDx9TranslateShader(code.data(), code.size(), nullptr);
        benchmark::DoNotOptimize(c);
        if (!c || c->glsl.empty()) {
            state.SkipWithError("the bytecode was not translated");
            break;
        }
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_HlslThroughLayer, vertex_vs_2_0, "VS", "vs_2_0")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HlslInProcess, vertex_vs_2_0, "VS", "vs_2_0")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GlslangPlusSpirvCross, vertex, "VS", EShLangVertex)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HlslThroughLayer, pixel_ps_2_0, "PS", "ps_2_0")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GlslangPlusSpirvCross, pixel, "PS", EShLangFragment)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HlslInProcess, pixel_ps_2_0, "PS", "ps_2_0")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Assemble20)->Unit(benchmark::kMicrosecond);

namespace {
// A new worker until it is ready to compile (process start, libraries, compiler set-up).
void BM_WorkerStartUp(benchmark::State &state)
{
    UseBuiltWorker();
    std::string error;
    for (auto _ : state) {
        state.PauseTiming();
        LuDx9StopCompileWorker();
        state.ResumeTiming();
        if (!LuDx9StartCompileWorker(&error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}
} // namespace
BENCHMARK(BM_WorkerStartUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Assemble20AndTranslate)->Unit(benchmark::kMicrosecond);

namespace {
void BM_ScanDeclarations(benchmark::State &state)
{
    // WorldViewProj, World, LightDir, LightColor, Ambient, EyePos, SpecPower and two samplers.
    const size_t kGlobals = 9;
    for (auto _ : state) {
        std::vector<LuDx9HlslGlobal> g = LuDx9ScanHlslGlobals(kHlsl);
        benchmark::DoNotOptimize(g);
        if (g.size() != kGlobals) {
            state.SkipWithError("the scanner did not find the nine globals");
            break;
        }
    }
}
} // namespace
BENCHMARK(BM_ScanDeclarations)->Unit(benchmark::kMicrosecond);

namespace {
// glslang's GLSL front end compiling the GLSL made for the stage (LuDx9CheckStageGlsl): what a
// compile would cost more if it checked its GLSL so, which it does not.
void BM_CheckStageGlsl(benchmark::State &state, const char *entry, const char *profile)
{
    std::vector<uint8_t> bytes;
    std::string msgs;
    if (!LuDx9CompileShaderInProcess(kHlsl, 0, nullptr, entry, profile, 0, &bytes, &msgs,
                                     nullptr)) {
        state.SkipWithError(msgs.c_str());
        return;
    }
    const std::unique_ptr<LuDx9ShaderCode> code =
        LuDx9ShaderCode::Deserialize(bytes.data(), bytes.size());
    if (!code) {
        state.SkipWithError("the compiled code does not read back");
        return;
    }
    for (auto _ : state) {
        msgs.clear();
        if (!LuDx9CheckStageGlsl(*code, 1, msgs)) {
            state.SkipWithError(msgs.c_str());
            break;
        }
    }
}
} // namespace
BENCHMARK_CAPTURE(BM_CheckStageGlsl, vertex_vs_2_0, "VS", "vs_2_0")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CheckStageGlsl, pixel_ps_2_0, "PS", "ps_2_0")->Unit(benchmark::kMicrosecond);

namespace {
// CPU time of the calling thread, in microseconds.
double ThreadCpuUs()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// Both paths in turn within each iteration, so changes in machine load hit both alike; the
// counters give the mean time of each and their ratio. The layer's compile is the program's
// path, through the running compile worker; the calling thread's CPU time during it, over its
// wall time, tells whether the caller sleeps while the worker compiles.
void BM_LayerOverDirect(benchmark::State &state, const char *entry, const char *profile,
                        EShLanguage lang)
{
    if (!InitialiseGlslang()) {
        state.SkipWithError("glslang cannot be initialised");
        return;
    }
    double layer = 0, direct = 0, callerCpu = 0;
    std::string error;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double cpu0 = ThreadCpuUs();
        if (!ThroughLayer(entry, profile, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        callerCpu += ThreadCpuUs() - cpu0;
        const auto t1 = std::chrono::steady_clock::now();
        if (!Direct(entry, lang, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        const auto t2 = std::chrono::steady_clock::now();
        layer += std::chrono::duration<double, std::micro>(t1 - t0).count();
        direct += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    if (state.iterations() == 0 || direct <= 0)
        return;
    state.counters["layer_us"] = layer / static_cast<double>(state.iterations());
    state.counters["direct_us"] = direct / static_cast<double>(state.iterations());
    state.counters["ratio"] = layer / direct;
    state.counters["caller_cpu_us"] = callerCpu / static_cast<double>(state.iterations());
    state.counters["caller_cpu_over_wall"] = callerCpu / layer;
}
} // namespace
BENCHMARK_CAPTURE(BM_LayerOverDirect, vertex, "VS", "vs_2_0", EShLangVertex)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LayerOverDirect, pixel, "PS", "ps_2_0", EShLangFragment)
    ->Unit(benchmark::kMicrosecond);

namespace {
// What isolation costs: the same compile through the compile worker and in process, in turn
// within each iteration; the counters give the mean of each and their ratio.
void BM_WorkerOverInProcess(benchmark::State &state, const char *entry, const char *profile)
{
    double worker = 0, inProcess = 0;
    std::string error;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!ThroughLayer(entry, profile, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        const auto t1 = std::chrono::steady_clock::now();
        if (!ThroughLayer(entry, profile, &error, true)) {
            state.SkipWithError(error.c_str());
            break;
        }
        const auto t2 = std::chrono::steady_clock::now();
        worker += std::chrono::duration<double, std::micro>(t1 - t0).count();
        inProcess += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    if (state.iterations() == 0 || inProcess <= 0)
        return;
    state.counters["worker_us"] = worker / static_cast<double>(state.iterations());
    state.counters["in_process_us"] = inProcess / static_cast<double>(state.iterations());
    state.counters["ratio"] = worker / inProcess;
}
} // namespace
BENCHMARK_CAPTURE(BM_WorkerOverInProcess, vertex, "VS", "vs_2_0")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorkerOverInProcess, pixel, "PS", "ps_2_0")->Unit(benchmark::kMicrosecond);

namespace {
// The steps of one in-process compile, each timed on its own (their means as counters, in
// microseconds), run as the layer runs them on the same source.
void BM_CompileSteps(benchmark::State &state, const char *entry, const char *profile,
                     EShLanguage lang)
{
    if (!InitialiseGlslang()) {
        state.SkipWithError("glslang cannot be initialised");
        return;
    }
    LuDx9ShaderTarget target;
    LuDx9ParseShaderTarget(profile, &target);
    const EShMessages msgs = kHlslMessages;
    std::map<std::string, double> spent;
    using Clock = std::chrono::steady_clock;
    auto lap = [&](const char *step, Clock::time_point &since) {
        const Clock::time_point now = Clock::now();
        spent[step] += std::chrono::duration<double, std::micro>(now - since).count();
        since = now;
    };
    for (auto _ : state) {
        Clock::time_point t = Clock::now();
        const LuDx9HlslScan scan = LuDx9ScanHlsl(kHlsl, false, entry);
        lap("scan_us", t);
        const std::string rewritten = LuDx9RewriteHlslForGlslang(kHlsl, scan, entry, "");
        glslang::TShader sh(lang);
        const char *s = rewritten.c_str();
        SetUpHlsl(sh, s, entry, lang);
        sh.setPreamble(scan.functions.c_str());
        if (!sh.parse(GetDefaultResources(), 100, false, msgs)) {
            state.SkipWithError(sh.getInfoLog());
            break;
        }
        lap("parse_us", t);
        glslang::TProgram p;
        p.addShader(&sh);
        std::vector<uint32_t> spirv;
        if (!p.link(msgs)) {
            state.SkipWithError(p.getInfoLog());
            break;
        }
        glslang::SpvOptions o;
        o.disableOptimizer = true;
        glslang::GlslangToSpv(*p.getIntermediate(lang), spirv, &o);
        lap("link_spirv_us", t);
        LuDx9SpirvFault fault;
        if (!LuDx9CheckSpirvForTarget(spirv, &fault)) {
            state.SkipWithError(fault.text.c_str());
            break;
        }
        lap("check_us", t);
        {
            // SPIRV-Cross alone on the same module, as the direct path runs it.
            spirv_cross::CompilerGLSL bare(spirv);
            auto options = bare.get_common_options();
            options.version = 450;
            bare.set_common_options(options);
            benchmark::DoNotOptimize(bare.compile());
        }
        lap("spirv_cross_alone_us", t);
        LuDx9ShaderCode code;
        std::unique_ptr<LuDx9ConstantTable> table;
        std::string messages;
        if (!LuDx9TranslateSpirvToGlsl(spirv, target, profile, scan, code, table, messages)) {
            state.SkipWithError(messages.c_str());
            break;
        }
        lap("translate_us", t);
        benchmark::DoNotOptimize(code.Serialize());
        lap("serialize_us", t);
    }
    for (const auto &step : spent)
        state.counters[step.first] = step.second / static_cast<double>(state.iterations());
}
} // namespace
BENCHMARK_CAPTURE(BM_CompileSteps, vertex, "VS", "vs_2_0", EShLangVertex)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CompileSteps, pixel, "PS", "ps_2_0", EShLangFragment)
    ->Unit(benchmark::kMicrosecond);
