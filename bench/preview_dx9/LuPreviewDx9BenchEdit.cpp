// From a shader edit to the first frame that shows it, in the Direct3D preview of the textured
// example, beside the same work done directly. Each iteration makes one new pixel shader text
// (a brightness factor that alternates between 0.5 and 1.0, written with the iteration's number
// so that no two texts are alike) and runs both paths on it, in alternating order:
// - Preview: the path of the program. The text goes into the shader node, the compile request
//   runs the program's sequence of broadcasts, the preview compiles the node through the compile
//   worker (rebuilding the node's constants and disassembly), creates the Direct3D shader, and
//   the window renders one frame, which links the new shader pair.
// - Direct: the same HLSL compiled in this process, the Direct3D shader created on the same
//   device, and the frame drawn directly with it (no worker, no messages, no nodes).
// The counters give both times per edit and their ratio. Both frames are read back: they must
// show the same centre pixel, and the preview's must differ from its previous frame, so a path
// that skips the compile or draws the old shader cannot pass.
#include "LuCompileRequests.h"
#include "LuD3DHLSLIncludeInterface.h"
#include "LuDx9CompileWorker.h"
#include "LuDx9ConstantTable.h"
#include "LuDx9Device.h"
#include "LuDx9HlslCompiler.h"
#include "LuDx9ShaderObjects.h"
#include "LuEffect.h"
#include "LuHLSLShader.h"
#include "LuPass.h"
#include "LuPreviewDx9BenchScene.h"
#include "LuPreviewDx9Window.h"
#include "LuPreviewTestWorld.h"
#include "LuUnicode.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The compile sequence of the program's compile commands, over the test host.
class HostCompileSteps final : public ILuCompileSteps
{
public:
    explicit HostCompileSteps(LuPreviewTestHost &host)
        : m_host(host)
    {}
    void BeginCompile() override {}
    void EndCompile() override {}
    void Broadcast(int message, LuNode *node) override
    {
        m_host.Broadcast(message, reinterpret_cast<intptr_t>(node), 0, nullptr);
    }
    void BroadcastToViewers(int message, LuNode *node) override
    {
        m_host.BroadcastToType(LU_PLUGIN_TYPE_EFFECT_VIEWER, message,
                               reinterpret_cast<intptr_t>(node), 0, nullptr);
    }
    void ShowOutput() override {}
    void ClearOutput() override { m_host.ClearOutput(); }

private:
    LuPreviewTestHost &m_host;
};

class EditToFrame
{
public:
    bool SetUp(std::string *error)
    {
        if (!m_scene.SetUp(error))
            return false;
        LuPass *pass = m_scene.Effect()->GetPass(0);
        m_shader = pass ? dynamic_cast<LuHLSLShader *>(pass->GetActivePixelShader()) : nullptr;
        if (!m_shader)
            return Fail(error, "the textured example has no HLSL pixel shader");
        m_original = LuUtf16ToUtf8(m_shader->GetShaderCode().GetBuffer());
        m_anchor = m_original.find(kLitTerm);
        if (m_anchor == std::string::npos)
            return Fail(error, "the example's pixel shader no longer has the lit term");
        m_entry = LuUtf16ToUtf8(m_shader->GetEntryPoint().GetBuffer());
        m_target = LuUtf16ToUtf8(m_shader->GetTarget().GetBuffer());
        // The example loaded with in-process compiles; edits compile as the program compiles.
        LuDx9SetCompileWorkerPath(LU_DX9_COMPILE_WORKER_PATH);
        LuDx9SetCompileMode(LU_DX9_COMPILE_IN_WORKER);
        if (!LuDx9StartCompileWorker(error))
            return false;
        // One edit of each path before measuring: the worker's compilers and the drivers'
        // first-use work are not what an edit costs.
        double ignored = 0;
        bool ok = Edit(0, &ignored, &ignored, error) && Edit(1, &ignored, &ignored, error);
        previewCompile = directCompile = 0;
        return ok;
    }

    // The part of each path's time up to its new shader object (the rest is the frame), in
    // seconds over the measured edits.
    double previewCompile = 0, directCompile = 0;

    // One edit through both paths; adds their times in seconds.
    bool Edit(long number, double *preview, double *direct, std::string *error)
    {
        std::string text = Text(number);
        uint32_t previewPixel = 0, directPixel = 0;
        bool ok = true;
        if (number % 2) {
            ok = Preview(text, preview, &previewPixel, error) &&
                 Direct(text, direct, &directPixel, error);
        } else {
            ok = Direct(text, direct, &directPixel, error) &&
                 Preview(text, preview, &previewPixel, error);
        }
        if (!ok)
            return false;
        if (!LuPreviewColorNear(previewPixel, directPixel, 2))
            return Fail(error, "the preview's frame and the direct frame differ");
        if (number > 0 && LuPreviewColorNear(previewPixel, m_lastPreviewPixel, 2))
            return Fail(error, "the preview's frame does not show the edit");
        m_lastPreviewPixel = previewPixel;
        // What the test host keeps of each broadcast and output line would otherwise grow with
        // the iterations.
        m_scene.World().host.broadcasts.clear();
        m_scene.World().host.output.clear();
        return true;
    }

private:
    static constexpr const char *kLitTerm = "(ambientColor.rgb + diffuse)";

    static bool Fail(std::string *error, const char *text)
    {
        *error = text;
        return false;
    }

    std::string Text(long number) const
    {
        std::string text = m_original;
        std::string factor = std::string(" * (") + (number % 2 ? "1.0" : "0.5") + " + 0.0 * " +
                             std::to_string(number) + ".0)";
        text.insert(m_anchor + std::char_traits<char>::length(kLitTerm), factor);
        return text;
    }

    bool Preview(const std::string &text, double *seconds, uint32_t *pixel, std::string *error)
    {
        Clock::time_point start = Clock::now();
        m_shader->SetCode(LuUtf8ToUtf16(text).c_str());
        HostCompileSteps steps(m_scene.World().host);
        LuRunCompileRequest(steps, m_shader);
        Clock::time_point compiled = Clock::now();
        if (!m_scene.ViewerFrame(error))
            return false;
        *pixel = m_scene.CentrePixel();
        *seconds += std::chrono::duration<double>(Clock::now() - start).count();
        previewCompile += std::chrono::duration<double>(compiled - start).count();
        return true;
    }

    bool Direct(const std::string &text, double *seconds, uint32_t *pixel, std::string *error)
    {
        Clock::time_point start = Clock::now();
        std::vector<uint8_t> code;
        std::string messages;
        std::unique_ptr<LuDx9ConstantTable> table;
        if (!LuDx9CompileShaderInProcess(text.c_str(), text.size(), LuGetHLSLIncludeInterface(),
                                         m_entry.c_str(), m_target.c_str(), 0, &code, &messages,
                                         &table))
            return Fail(error, "the edited pixel shader does not compile");
        LuDx9PixelShader *shader = nullptr;
        if (LuFailed(m_scene.Device()->CreatePixelShader(
                reinterpret_cast<const uint32_t *>(code.data()), &shader)))
            return Fail(error, "the device refuses the edited pixel shader");
        m_scene.UsePixelShader(shader);
        shader->Release();
        Clock::time_point compiled = Clock::now();
        if (!m_scene.DirectFrame(error))
            return false;
        *pixel = m_scene.CentrePixel();
        *seconds += std::chrono::duration<double>(Clock::now() - start).count();
        directCompile += std::chrono::duration<double>(compiled - start).count();
        return true;
    }

    LuPreviewDx9BenchScene m_scene;
    LuHLSLShader *m_shader = nullptr;
    std::string m_original, m_entry, m_target;
    size_t m_anchor = 0;
    uint32_t m_lastPreviewPixel = 0;
};

void BM_ShaderEditToFrame(benchmark::State &state)
{
    EditToFrame bench;
    std::string error;
    if (!bench.SetUp(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double preview = 0, direct = 0;
    long number = 2;
    for (auto _ : state) {
        if (!bench.Edit(number++, &preview, &direct, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    using benchmark::Counter;
    state.counters["preview_ms"] = Counter(preview * 1e3, Counter::kAvgIterations);
    state.counters["direct_ms"] = Counter(direct * 1e3, Counter::kAvgIterations);
    state.counters["preview_compile_ms"] =
        Counter(bench.previewCompile * 1e3, Counter::kAvgIterations);
    state.counters["direct_compile_ms"] =
        Counter(bench.directCompile * 1e3, Counter::kAvgIterations);
    state.counters["ratio"] = direct > 0 ? preview / direct : 0;
    LuDx9StopCompileWorker();
}
BENCHMARK(BM_ShaderEditToFrame)->Unit(benchmark::kMillisecond);

} // namespace
