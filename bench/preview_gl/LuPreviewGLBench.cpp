// A frame of the Textured example's OpenGL effect drawn by the OpenGL viewer, beside the same
// frame issued as plain GL calls on the same context: the same program (the effect's own GLSL),
// the torus in a vertex and an index buffer with the same layout, a 128 x 128 mipmapped texture
// with the pass's sampler states, the pass's uniforms set every frame, the camera's matrices,
// the viewer's clear and attribute push. What the viewer adds is its walk over the effect's
// nodes, the state tables and the predefined variables; the frame time should stay within 1.1
// times the direct one (the third benchmark reports the ratio as a counter).
//
// Every frame ends with the centre pixel read back (which waits for the frame) and compared
// with the clear colour, so a frame that draws nothing stops the benchmark with an error.
// clang-format off
// Before any header that brings in GL/gl.h.
#include <epoxy/gl.h>
// clang-format on
#include "LuEffect.h"
#include "LuErrorLog.h"
#include "LuGLPass.h"
#include "LuGLShader.h"
#include "LuGfxUtilD3D.h"
#include "LuMeshModel.h"
#include "LuMeshModelContainer.h"
#include "LuModelData.h"
#include "LuPreviewGLTestWorld.h"
#include "LuUnicode.h"
#include "LuVariable.h"
#include "LuVertexArray.h"
#include "LuVertexElementArray.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 256;

// The plain-GL side: what the viewer's frame amounts to for this effect.
class DirectFrame
{
public:
    bool Create(LuEffect *effect, std::string *error);
    void Draw();

    float projection[16] = {};
    float modelView[16] = {};

private:
    GLuint m_program = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    GLuint m_texture = 0;
    GLsizei m_indexCount = 0;
    GLint m_lightDirection = -1;
    GLint m_ambientColor = -1;
    GLint m_baseMap = -1;
};

GLuint Compile(GLenum type, const std::string &code, std::string *error)
{
    GLuint shader = glCreateShader(type);
    const char *text = code.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        *error = log;
        return 0;
    }
    return shader;
}

bool DirectFrame::Create(LuEffect *effect, std::string *error)
{
    LuGLPass *pass = dynamic_cast<LuGLPass *>(*effect->BeginPasses());
    if (!pass) {
        *error = "the effect has no GLSL pass";
        return false;
    }
    m_program = glCreateProgram();
    for (LuNode *node : pass->GetChildListByType(u"LuGLShader")) {
        auto *shader = static_cast<LuGLShader *>(node);
        GLuint made = Compile(shader->IsPixelShader() ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER,
                              LuUtf16ToUtf8(shader->GetShaderCode().GetBuffer()), error);
        if (!made)
            return false;
        glAttachShader(m_program, made);
        glDeleteShader(made);
    }
    glLinkProgram(m_program);
    GLint linked = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    if (!linked) {
        *error = "the direct program did not link";
        return false;
    }
    m_lightDirection = glGetUniformLocation(m_program, "lightDirection");
    m_ambientColor = glGetUniformLocation(m_program, "ambientColor");
    m_baseMap = glGetUniformLocation(m_program, "baseMap");

    // The torus interleaved as the stream map lays it out: position, normal, texture
    // coordinate, 32 bytes a vertex.
    LuModelData *model = pass->GetModel();
    LuMeshModelContainer *container = model ? model->GetMeshContainer() : nullptr;
    LuMeshModel *mesh = container && container->BeginModel() != container->EndModel()
                            ? *container->BeginModel()
                            : nullptr;
    if (!mesh) {
        *error = "the example's model did not load";
        return false;
    }
    LuVertexArray *vertices = mesh->GetVertexArray();
    const int count = vertices->GetNumVertices();
    const LuVertexElementArray *parts[3] = {
        vertices->GetVertexElementArray(LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3),
        vertices->GetVertexElementArray(LU_USAGE_NORMAL, 0, LU_DATA_TYPE_FLOAT3),
        vertices->GetVertexElementArray(LU_USAGE_TEXCOORD, 0, LU_DATA_TYPE_FLOAT2)};
    const size_t sizes[3] = {12, 12, 8};
    std::vector<unsigned char> interleaved(static_cast<size_t>(count) * 32);
    for (int v = 0; v < count; ++v) {
        size_t offset = 0;
        for (int p = 0; p < 3; ++p) {
            if (!parts[p]) {
                *error = "the example's model lacks a channel";
                return false;
            }
            std::memcpy(&interleaved[static_cast<size_t>(v) * 32 + offset], parts[p]->GetBuffer(v),
                        sizes[p]);
            offset += sizes[p];
        }
    }
    glGenBuffers(1, &m_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size()), interleaved.data(),
                 GL_STATIC_DRAW);
    m_indexCount = mesh->GetNumIndices();
    glGenBuffers(1, &m_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_indexCount) * 4,
                 mesh->GetIndices(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    // Tiles.dds is 128 x 128 with its mip chain.
    std::vector<uint32_t> texels(128 * 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            texels[static_cast<size_t>(y) * 128 + x] =
                ((x / 16 + y / 16) & 1) ? 0xFFFFFFFFu : 0xFF804020u;
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 128, 128, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    return glGetError() == GL_NO_ERROR;
}

void DirectFrame::Draw()
{
    glViewport(0, 0, kSize, kSize);
    glScissor(0, 0, kSize, kSize);
    glClearColor(0, 0, 0, 1);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFFFFFFFFu);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glPushAttrib(0xFFFFF);
    glPushClientAttrib(0xFFFFF);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(modelView);

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glUseProgram(m_program);
    const float light[4] = {-0.5f, -0.7f, 0.5f, 0.0f};
    const float ambient[4] = {0.25f, 0.25f, 0.3f, 1.0f};
    glUniform4fv(m_lightDirection, 1, light);
    glUniform4fv(m_ambientColor, 1, ambient);
    glUniform1i(m_baseMap, 0);

    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glVertexPointer(3, GL_FLOAT, 32, reinterpret_cast<const void *>(0));
    glEnableClientState(GL_VERTEX_ARRAY);
    glNormalPointer(GL_FLOAT, 32, reinterpret_cast<const void *>(12));
    glEnableClientState(GL_NORMAL_ARRAY);
    glClientActiveTexture(GL_TEXTURE0);
    glTexCoordPointer(2, GL_FLOAT, 32, reinterpret_cast<const void *>(24));
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glDrawElements(GL_TRIANGLES, m_indexCount, GL_UNSIGNED_INT, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glUseProgram(0);
    glPopAttrib();
    glPopClientAttrib();
}

// The example opened once for the whole program.
struct Scene
{
    LuPreviewGLTestWorld world;
    DirectFrame direct;
    std::string error;
    bool ready = false;

    Scene()
    {
        const std::string log = "/tmp/LuPreviewGLBench-Error.txt";
        LuSetErrorLogFileName(LuUtf8ToUtf16(log).c_str());
        if (!LuGfxUtilD3DInitialize()) {
            error = "no OpenGL context through EGL surfaceless";
            return;
        }
        LuGfxUtilInit();
        LuEffect *effect = nullptr;
        if (!world.Create(&error) || !world.LoadMediaLoaders(&error) ||
            !(effect =
                  world.OpenWorkspace(LU_BENCH_SOURCE_DIR "/Examples/Textured.luw",
                                      LU_BENCH_BIN_DIR "/Examples", u"Textured_GLSL", &error)) ||
            !world.OpenWindow(effect, kSize, kSize, &error))
            return;
        // A first frame compiles and uploads; its matrices are what the direct frame loads.
        world.window->Paint();
        glGetFloatv(GL_PROJECTION_MATRIX, direct.projection);
        glGetFloatv(GL_MODELVIEW_MATRIX, direct.modelView);
        if (!direct.Create(effect, &error))
            return;
        ready = true;
    }
    ~Scene()
    {
        world.Destroy();
        LuGfxUtilUninitialize();
    }
};

Scene &GetScene()
{
    static Scene scene;
    return scene;
}

// The centre pixel once the frame is done; black is the clear colour.
bool FrameDrewTheTorus()
{
    unsigned char pixel[4] = {};
    glReadPixels(kSize / 2, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return pixel[0] + pixel[1] + pixel[2] > 0;
}

void BM_ViewerFrame(benchmark::State &state)
{
    Scene &scene = GetScene();
    if (!scene.ready) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    for (auto _ : state) {
        scene.world.window->Paint();
        if (!FrameDrewTheTorus()) {
            state.SkipWithError("the viewer's frame shows no torus");
            break;
        }
    }
}
BENCHMARK(BM_ViewerFrame)->Unit(benchmark::kMicrosecond);

void BM_DirectFrame(benchmark::State &state)
{
    Scene &scene = GetScene();
    if (!scene.ready) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    scene.world.window->GetTarget()->MakeCurrent();
    for (auto _ : state) {
        scene.direct.Draw();
        if (!FrameDrewTheTorus()) {
            state.SkipWithError("the direct frame shows no torus");
            break;
        }
    }
}
BENCHMARK(BM_DirectFrame)->Unit(benchmark::kMicrosecond);

// Both frames in turn, so that both meet the same machine load; the counter is the ratio of
// their total times.
void BM_ViewerOverDirect(benchmark::State &state)
{
    Scene &scene = GetScene();
    if (!scene.ready) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration viewer{}, direct{};
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        scene.world.window->Paint();
        bool drawn = FrameDrewTheTorus();
        Clock::time_point middle = Clock::now();
        scene.direct.Draw();
        drawn = FrameDrewTheTorus() && drawn;
        Clock::time_point end = Clock::now();
        viewer += middle - start;
        direct += end - middle;
        if (!drawn) {
            state.SkipWithError("a frame shows no torus");
            break;
        }
    }
    if (direct.count() > 0)
        state.counters["viewer/direct"] = double(viewer.count()) / double(direct.count());
}
BENCHMARK(BM_ViewerOverDirect)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
