// A frame of the textured example (Examples/Textured.luw: a brick-textured cube through an HLSL
// vertex and pixel shader) drawn by the Direct3D preview, beside the same draws issued to the
// same device directly:
// - Viewer: the window's Render(), as a paint of the preview runs it: the manager clears,
//   resets the device's states to their defaults, sets up the pass (render target, camera
//   matrices, predefined and user variables through the shaders' constant tables, states,
//   shaders, textures, vertex declaration), draws the model and presents;
// - Direct: what that frame leaves on the device (shaders, declaration, streams, indices,
//   textures, the effect's render and sampler states, the constant registers the viewer writes
//   for the shaders) set again by hand, then the clear, the one indexed draw and the present.
// Both read the centre pixel of the presented frame back and stop with an error when it does
// not show the cube, so a frame that draws nothing can never time as fast.
#include "LuDx9Buffer.h"
#include "LuDx9CompileWorker.h"
#include "LuDx9ConstantTable.h"
#include "LuDx9Device.h"
#include "LuDx9GLName.h"
#include "LuDx9HlslCompiler.h"
#include "LuDx9ShaderObjects.h"
#include "LuDx9Surface.h"
#include "LuDx9Texture.h"
#include "LuDx9VertexDeclaration.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuPass.h"
#include "LuPreviewDx9Manager.h"
#include "LuPreviewDx9Model.h"
#include "LuPreviewDx9Shader.h"
#include "LuPreviewDx9StateMapping.h"
#include "LuPreviewDx9Window.h"
#include "LuPreviewTestWorld.h"
#include "LuRenderStateBlock.h"
#include "LuShader.h"
#include "LuState.h"
#include "LuTextureObject.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <epoxy/gl.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 256;

// One shader's float constants as the viewer left them: register, count and values.
struct ConstantRange
{
    unsigned start = 0;
    unsigned count = 0;
    std::vector<float> values;
};

struct State
{
    uint32_t id = 0;
    uint32_t value = 0;
};

struct Sampler
{
    uint32_t index = 0;
    LuDx9BaseTexture *texture = nullptr;
    std::vector<State> states;
};

// The textured example shown in the preview of an EGL surfaceless device, and what one of its
// frames leaves on the device.
class TexturedScene
{
public:
    bool SetUp(std::string *error)
    {
        // The frames are measured, not the compiler: shaders compile in this process.
        LuDx9SetCompileMode(LU_DX9_COMPILE_IN_PROCESS);
        if (!m_world.SetUp(kSize, kSize, error) ||
            !m_world.LoadPlugInModule("LuImageLoader.so", error) ||
            !m_world.LoadPlugInModule("LuXLoader.so", error))
            return false;
        if (!m_world.LoadWorkspace(std::string(LU_BENCH_BIN_DIR) + "/Examples/Textured.luw"))
            return Fail(error, "Examples/Textured.luw does not load");
        m_effect =
            dynamic_cast<LuEffect *>(m_world.workspace->GetDescendant(u"Textured_HLSL", false));
        if (!m_effect || !m_world.OpenWindow(m_effect))
            return Fail(error, "the preview does not open on the textured effect");
        if (m_world.Manager()->HasRenderingError())
            return Fail(error, "the preview reports a rendering error");
        m_device = m_world.window->GetDevice();
        if (!ViewerFrame(error))
            return false;
        return Capture(error);
    }

    bool ViewerFrame(std::string *error)
    {
        if (LuFailed(m_world.window->Render()))
            return Fail(error, "the window's Render failed");
        return CentreShowsCube(error);
    }

    bool DirectFrame(std::string *error)
    {
        LuDx9Device *d = m_device;
        bool ok = LuSucceeded(d->SetRenderTarget(0, m_backBuffer)) &&
                  LuSucceeded(d->SetDepthStencilSurface(m_depth)) &&
                  LuSucceeded(d->Clear(0, nullptr, LU_D3DCLEAR_TARGET | LU_D3DCLEAR_ZBUFFER,
                                       0xFF000000u, 1.0f, 0)) &&
                  LuSucceeded(d->BeginScene());
        for (const State &state : m_renderStates)
            ok = ok && LuSucceeded(d->SetRenderState(LuD3DRenderStateType(state.id), state.value));
        for (const Sampler &sampler : m_samplers) {
            ok = ok && LuSucceeded(d->SetTexture(sampler.index, sampler.texture));
            for (const State &state : sampler.states)
                ok = ok && LuSucceeded(d->SetSamplerState(
                               sampler.index, LuD3DSamplerStateType(state.id), state.value));
        }
        ok = ok && LuSucceeded(d->SetVertexShader(m_vertexShader)) &&
             LuSucceeded(d->SetPixelShader(m_pixelShader));
        for (const ConstantRange &range : m_vertexConstants)
            ok = ok && LuSucceeded(d->SetVertexShaderConstantF(range.start, range.values.data(),
                                                               range.count));
        for (const ConstantRange &range : m_pixelConstants)
            ok = ok && LuSucceeded(d->SetPixelShaderConstantF(range.start, range.values.data(),
                                                              range.count));
        ok = ok && LuSucceeded(d->SetVertexDeclaration(m_declaration));
        for (size_t i = 0; i < m_streams.size(); ++i)
            ok = ok && LuSucceeded(d->SetStreamSource(uint32_t(i), m_streams[i], 0, m_strides[i]));
        ok = ok && LuSucceeded(d->SetIndices(m_indices)) &&
             LuSucceeded(d->DrawIndexedPrimitive(m_primitiveType, 0, 0, m_vertexCount, 0,
                                                 m_primitiveCount)) &&
             LuSucceeded(d->EndScene()) &&
             LuSucceeded(d->Present(nullptr, nullptr, nullptr, nullptr));
        if (!ok)
            return Fail(error, "a call of the direct frame failed");
        return CentreShowsCube(error);
    }

    ~TexturedScene()
    {
        for (LuDx9Unknown *object : m_references)
            object->Release();
    }

private:
    static bool Fail(std::string *error, const char *text)
    {
        *error = text;
        return false;
    }

    template <typename T> T *Keep(T *object)
    {
        if (object)
            m_references.push_back(object);
        return object;
    }

    // The constant registers the viewer writes for a shader, as a recorder sees them.
    class Recorder final : public ILuDx9ConstantSink
    {
    public:
        explicit Recorder(std::vector<ConstantRange> &ranges)
            : m_ranges(ranges)
        {}
        bool SetFloatRegisters(unsigned start, const float *data, unsigned count) override
        {
            m_ranges.push_back({start, count, std::vector<float>(data, data + size_t(count) * 4)});
            return true;
        }
        // The textured example's shaders have float constants only.
        bool SetIntRegisters(unsigned, const int *, unsigned) override { return false; }
        bool SetBoolRegisters(unsigned, const int *, unsigned) override { return false; }

    private:
        std::vector<ConstantRange> &m_ranges;
    };

    static bool RecordConstants(LuShader *shader, std::vector<ConstantRange> &ranges)
    {
        auto *resource =
            shader ? reinterpret_cast<LuPreviewDx9ShaderResource *>(shader->GetHandle()) : nullptr;
        Recorder recorder(ranges);
        return resource && resource->WriteConstants(&recorder) && !ranges.empty();
    }

    bool Capture(std::string *error)
    {
        LuDx9Device *d = m_device;
        LuPass *pass = m_effect->GetPass(0);
        auto *model =
            pass ? static_cast<LuPreviewDx9ModelResource *>(pass->GetModelResource()) : nullptr;
        if (!model || model->GetNumMeshes() != 1)
            return Fail(error, "the textured example's pass has no model of one mesh");
        LuPreviewDx9Mesh *mesh = model->GetMesh(0);
        m_primitiveType = mesh->GetPrimitiveType();
        m_vertexCount = uint32_t(mesh->GetVertexCount());
        m_primitiveCount = uint32_t(mesh->GetPrimitiveCount());
        if (LuFailed(d->GetRenderTarget(0, &m_backBuffer)) ||
            LuFailed(d->GetDepthStencilSurface(&m_depth)) ||
            LuFailed(d->GetVertexShader(&m_vertexShader)) ||
            LuFailed(d->GetPixelShader(&m_pixelShader)) ||
            LuFailed(d->GetVertexDeclaration(&m_declaration)) ||
            LuFailed(d->GetIndices(&m_indices)))
            return Fail(error, "the frame left no target, shader, declaration or index buffer");
        Keep(m_backBuffer), Keep(m_depth), Keep(m_vertexShader), Keep(m_pixelShader);
        Keep(m_declaration), Keep(m_indices);
        for (uint32_t stream = 0; stream < 16; ++stream) {
            LuDx9VertexBuffer *buffer = nullptr;
            uint32_t offset = 0, stride = 0;
            if (LuFailed(d->GetStreamSource(stream, &buffer, &offset, &stride)) || !buffer)
                break;
            m_streams.push_back(Keep(buffer));
            m_strides.push_back(stride);
        }
        // A pure device answers no state queries: the states come from the effect, as the
        // viewer sets them.
        if (LuRenderStateBlock *block = pass->GetRenderStateBlock())
            for (auto it = block->BeginRenderStates(); it != block->EndRenderStates(); ++it)
                m_renderStates.push_back({(*it)->GetStateType(), (*it)->GetValue()});
        for (auto it = pass->BeginTextureObjects(); it != pass->EndTextureObjects(); ++it) {
            Sampler sampler;
            sampler.index = uint32_t((*it)->GetStageIndex());
            if (LuFailed(d->GetTexture(sampler.index, &sampler.texture)) || !sampler.texture)
                return Fail(error, "a texture object's texture is not bound");
            Keep(sampler.texture);
            for (auto state = (*it)->BeginTextureStageStates();
                 state != (*it)->EndTextureStageStates(); ++state) {
                uint32_t mapped = LuPreviewLegacySamplerState((*state)->GetStateType());
                if (mapped == uint32_t(INT_MAX))
                    return Fail(error, "a texture-stage state the direct frame does not set");
                sampler.states.push_back({mapped, (*state)->GetValue()});
            }
            for (auto state = (*it)->BeginSamplerStates(); state != (*it)->EndSamplerStates();
                 ++state)
                sampler.states.push_back({(*state)->GetStateType(), (*state)->GetValue()});
            m_samplers.push_back(std::move(sampler));
        }
        if (m_streams.empty() || m_samplers.empty())
            return Fail(error, "the frame left no vertex stream or no texture");
        if (!RecordConstants(pass->GetActiveVertexShader(), m_vertexConstants) ||
            !RecordConstants(pass->GetActivePixelShader(), m_pixelConstants))
            return Fail(error, "the shaders' constants cannot be recorded");
        return DirectFrame(error);
    }

    // The cube covers the centre of the preview; the clear colour is black.
    bool CentreShowsCube(std::string *error)
    {
        GLint previous = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_world.view.target.DefaultFramebuffer());
        uint32_t pixel = 0;
        glReadPixels(kSize / 2, kSize / 2, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &pixel);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
        if ((pixel & 0x00FFFFFFu) == 0) {
            *error = "the centre of the presented frame is black: the cube was not drawn";
            return false;
        }
        return true;
    }

    LuPreviewTestWorld m_world;
    LuEffect *m_effect = nullptr;
    LuDx9Device *m_device = nullptr;
    LuDx9Surface *m_backBuffer = nullptr;
    LuDx9Surface *m_depth = nullptr;
    LuDx9VertexShader *m_vertexShader = nullptr;
    LuDx9PixelShader *m_pixelShader = nullptr;
    LuDx9VertexDeclaration *m_declaration = nullptr;
    LuDx9IndexBuffer *m_indices = nullptr;
    std::vector<LuDx9VertexBuffer *> m_streams;
    std::vector<uint32_t> m_strides;
    std::vector<State> m_renderStates;
    std::vector<Sampler> m_samplers;
    std::vector<ConstantRange> m_vertexConstants, m_pixelConstants;
    LuD3DPrimitiveType m_primitiveType = LU_D3DPT_TRIANGLELIST;
    uint32_t m_vertexCount = 0;
    uint32_t m_primitiveCount = 0;
    std::vector<LuDx9Unknown *> m_references;
};

void RunFrames(benchmark::State &state, bool viewer)
{
    TexturedScene scene;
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
