/*
 * Draws one frame through the viewer, reads back what that frame left bound on the device, and can
 * then issue the same frame again as single device calls. SetUp has to succeed first: it loads the
 * example, runs ViewerFrame, and only then Capture, because Capture reads bindings that exist only
 * after a frame has been drawn. Capture fills the member lists that DirectFrame replays. Both
 * kinds of frame end in the same check of the centre pixel. Device objects are held by reference
 * until the destructor, so the recorded pointers stay valid between frames.
 */
#include "LuPreviewDx9BenchScene.h"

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
#include "LuRenderStateBlock.h"
#include "LuShader.h"
#include "LuState.h"
#include "LuTextureObject.h"

#include <climits>
#include <epoxy/gl.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The constant registers the viewer writes for a shader, as a recorder sees them.
template <typename Range> class Recorder final : public ILuDx9ConstantSink
{
public:
    explicit Recorder(std::vector<Range> &ranges)
        : m_ranges(ranges)
    {}
    // A register is four floats, so a call with start 4 and count 2 copies data[0] to data[7] and
    // stores them under start 4. The values are copied because the replay happens long after this
    // call returns.
    bool SetFloatRegisters(unsigned start, const float *data, unsigned count) override
    {
        m_ranges.push_back({start, count, std::vector<float>(data, data + size_t(count) * 4)});
        return true;
    }
    // The textured example's shaders have float constants only.
    bool SetIntRegisters(unsigned, const int *, unsigned) override { return false; }
    bool SetBoolRegisters(unsigned, const int *, unsigned) override { return false; }

private:
    std::vector<Range> &m_ranges;
};

} // namespace

// Takes over a reference the caller already owns, as the device's Get calls hand out; it adds none
// itself. Null passes through unrecorded.
template <typename T> T *LuPreviewDx9BenchScene::Keep(T *object)
{
    if (object)
        m_references.push_back(object);
    return object;
}

// The body runs before the members are destroyed, so the references are given back while m_world
// still exists.
LuPreviewDx9BenchScene::~LuPreviewDx9BenchScene()
{
    if (m_pixelShader)
        m_pixelShader->Release();
    for (LuDx9Unknown *object : m_references)
        object->Release();
}

bool LuPreviewDx9BenchScene::SetUp(std::string *error)
{
    // The frames are measured, not the compiler: the example's shaders compile in this process.
    LuDx9SetCompileMode(LU_DX9_COMPILE_IN_PROCESS);
    if (!m_world.SetUp(kSize, kSize, error) ||
        !m_world.LoadPlugInModule("LuImageLoader.so", error) ||
        !m_world.LoadPlugInModule("LuXLoader.so", error))
        return false;
    if (!m_world.LoadWorkspace(std::string(LU_BENCH_BIN_DIR) + "/Examples/Textured.luw"))
        return Fail(error, "Examples/Textured.luw does not load");
    // The cast gives null both for a missing node and for a node of another type; the next test
    // catches either.
    m_effect = dynamic_cast<LuEffect *>(m_world.workspace->GetDescendant(u"Textured_HLSL", false));
    if (!m_effect || !m_world.OpenWindow(m_effect))
        return Fail(error, "the preview does not open on the textured effect");
    if (m_world.Manager()->HasRenderingError())
        return Fail(error, "the preview reports a rendering error");
    m_device = m_world.window->GetDevice();
    // This frame must come before Capture, which would otherwise find nothing bound.
    if (!ViewerFrame(error))
        return false;
    return Capture(error);
}

bool LuPreviewDx9BenchScene::ViewerFrame(std::string *error)
{
    if (LuFailed(m_world.window->Render()))
        return Fail(error, "the window's Render failed");
    return CentreShowsCube(error);
}

bool LuPreviewDx9BenchScene::DirectFrame(std::string *error)
{
    LuDx9Device *d = m_device;
    // The surfaces are bound before the clear, which acts on whatever is bound. From here on ok
    // short-circuits: after the first failed call the loops still run, but no further device call
    // is made.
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
    // The count passed on is in registers, while values holds four floats for each of them.
    for (const ConstantRange &range : m_vertexConstants)
        ok = ok && LuSucceeded(
                       d->SetVertexShaderConstantF(range.start, range.values.data(), range.count));
    for (const ConstantRange &range : m_pixelConstants)
        ok = ok &&
             LuSucceeded(d->SetPixelShaderConstantF(range.start, range.values.data(), range.count));
    ok = ok && LuSucceeded(d->SetVertexDeclaration(m_declaration));
    // The position in m_streams is the stream number, which holds because Capture records streams
    // from 0 without gaps.
    for (size_t i = 0; i < m_streams.size(); ++i)
        ok = ok && LuSucceeded(d->SetStreamSource(uint32_t(i), m_streams[i], 0, m_strides[i]));
    ok = ok && LuSucceeded(d->SetIndices(m_indices)) &&
         LuSucceeded(
             d->DrawIndexedPrimitive(m_primitiveType, 0, 0, m_vertexCount, 0, m_primitiveCount)) &&
         LuSucceeded(d->EndScene()) && LuSucceeded(d->Present(nullptr, nullptr, nullptr, nullptr));
    if (!ok)
        return Fail(error, "a call of the direct frame failed");
    return CentreShowsCube(error);
}

void LuPreviewDx9BenchScene::UsePixelShader(LuDx9PixelShader *shader)
{
    // The new reference is taken before the old one is dropped, so passing the shader already in
    // use cannot destroy it in between.
    if (shader)
        shader->AddRef();
    if (m_pixelShader)
        m_pixelShader->Release();
    m_pixelShader = shader;
}

bool LuPreviewDx9BenchScene::Fail(std::string *error, const char *text)
{
    *error = text;
    return false;
}

// Appends to ranges, and succeeds only if at least one float range is there afterwards. A null
// shader or one without a resource fails.
bool LuPreviewDx9BenchScene::RecordConstants(LuShader *shader, std::vector<ConstantRange> &ranges)
{
    auto *resource =
        shader ? reinterpret_cast<LuPreviewDx9ShaderResource *>(shader->GetHandle()) : nullptr;
    Recorder<ConstantRange> recorder(ranges);
    return resource && resource->WriteConstants(&recorder) && !ranges.empty();
}

bool LuPreviewDx9BenchScene::Capture(std::string *error)
{
    LuDx9Device *d = m_device;
    LuPass *pass = m_effect->GetPass(0);
    auto *model =
        pass ? static_cast<LuPreviewDx9ModelResource *>(pass->GetModelResource()) : nullptr;
    // DirectFrame issues a single draw, so a model of several meshes could not be replayed.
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
        LuFailed(d->GetVertexDeclaration(&m_declaration)) || LuFailed(d->GetIndices(&m_indices)))
        return Fail(error, "the frame left no target, shader, declaration or index buffer");
    // The pixel shader is left out here because UsePixelShader may release and replace it before
    // the scene ends.
    Keep(m_backBuffer), Keep(m_depth), Keep(m_vertexShader);
    Keep(m_declaration), Keep(m_indices);
    // Stops at the first unbound stream: with streams 0 and 1 bound and 2 empty, two entries are
    // recorded.
    for (uint32_t stream = 0; stream < 16; ++stream) {
        LuDx9VertexBuffer *buffer = nullptr;
        uint32_t offset = 0, stride = 0;
        if (LuFailed(d->GetStreamSource(stream, &buffer, &offset, &stride)) || !buffer)
            break;
        m_streams.push_back(Keep(buffer));
        m_strides.push_back(stride);
    }
    // A pure device answers no state queries: the states come from the effect, as the viewer
    // sets them.
    if (LuRenderStateBlock *block = pass->GetRenderStateBlock())
        for (auto it = block->BeginRenderStates(); it != block->EndRenderStates(); ++it)
            m_renderStates.push_back({(*it)->GetStateType(), (*it)->GetValue()});
    for (auto it = pass->BeginTextureObjects(); it != pass->EndTextureObjects(); ++it) {
        Sampler sampler;
        sampler.index = uint32_t((*it)->GetStageIndex());
        if (LuFailed(d->GetTexture(sampler.index, &sampler.texture)) || !sampler.texture)
            return Fail(error, "a texture object's texture is not bound");
        // Kept before the states are read, so that the early return below still leaves the texture
        // to the destructor.
        Keep(sampler.texture);
        for (auto state = (*it)->BeginTextureStageStates(); state != (*it)->EndTextureStageStates();
             ++state) {
            uint32_t mapped = LuPreviewLegacySamplerState((*state)->GetStateType());
            // INT_MAX marks a state with no sampler counterpart. Failing is better than timing a
            // direct frame that differs from the viewer's.
            if (mapped == uint32_t(INT_MAX))
                return Fail(error, "a texture-stage state the direct frame does not set");
            sampler.states.push_back({mapped, (*state)->GetValue()});
        }
        // These follow the mapped stage states, so where both set the same state, this value is
        // the one left in force.
        for (auto state = (*it)->BeginSamplerStates(); state != (*it)->EndSamplerStates(); ++state)
            sampler.states.push_back({(*state)->GetStateType(), (*state)->GetValue()});
        m_samplers.push_back(std::move(sampler));
    }
    if (m_streams.empty() || m_samplers.empty())
        return Fail(error, "the frame left no vertex stream or no texture");
    if (!RecordConstants(pass->GetActiveVertexShader(), m_vertexConstants) ||
        !RecordConstants(pass->GetActivePixelShader(), m_pixelConstants))
        return Fail(error, "the shaders' constants cannot be recorded");
    // Replaying once here makes SetUp fail if the record cannot reproduce the cube.
    return DirectFrame(error);
}

uint32_t LuPreviewDx9BenchScene::CentrePixel()
{
    GLint previous = 0;
    // The read binding is saved and put back, so the device's GL state is as it was before the
    // read.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_world.view.target.DefaultFramebuffer());
    uint32_t pixel = 0;
    // This format and type put blue in the lowest byte and alpha in the highest: opaque red reads
    // as 0xFFFF0000. The read also waits for the drawing to finish.
    glReadPixels(kSize / 2, kSize / 2, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &pixel);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    return pixel;
}

// The cube covers the centre of the preview; the clear colour is black.
bool LuPreviewDx9BenchScene::CentreShowsCube(std::string *error)
{
    // The mask drops alpha, so the clear colour 0xFF000000 counts as black, while 0xFF000001
    // already passes.
    if ((CentrePixel() & 0x00FFFFFFu) != 0)
        return true;
    *error = "the centre of the presented frame is black: the cube was not drawn";
    return false;
}
