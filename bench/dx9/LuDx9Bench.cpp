// One frame of 100 draws of a 10,000-triangle mesh, through the Direct3D 9 layer and through
// plain OpenGL doing the same work (same mesh, vertex layout, transforms per draw, depth
// buffer, back buffer and present copy), on the same EGL surfaceless context. A second pair
// draws a 4-triangle mesh 1,000 times, where the per-draw cost of the layer shows.
#include "LuDx9.h"
#include "LuDx9Buffer.h"
#include "LuDx9Device.h"
#include "LuDx9EglTarget.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <epoxy/gl.h>
#include <string>
#include <vector>

namespace {

// Edge in pixels of the shared target and of the plain path's textures, viewport and blit, so both
// paths fill the same number of pixels.
constexpr int kSize = 256;

// Sixteen bytes without padding: the colour sits at byte 12, an offset the plain path writes out
// as a literal, while both paths pass sizeof(Vertex) as the stride. Changing a field means
// changing the vertex declarations of both benchmarks.
struct Vertex
{
    float x, y, z;
    uint32_t color;
};

struct Mesh
{
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
};

// A grid of columns x columns / 2 quads: 100 columns give 10,000 triangles.
Mesh MakeMesh(int kColumns)
{
    // Needs at least 2 columns, since 1 would give 0 rows and a division by zero below. With 2
    // columns there is 1 row: 6 vertices, 12 indices, 4 triangles. With 100 there are 50 rows and
    // 101 * 51 = 5151 vertices, well within 16-bit indices.
    const int kRows = kColumns / 2;
    Mesh m;
    {
        for (int row = 0; row <= kRows; ++row) {
            for (int column = 0; column <= kColumns; ++column) {
                const float x = -1.0f + 2.0f * float(column) / kColumns;
                const float y = 1.0f - 2.0f * float(row) / kRows;
                // Green grows with the row and red with the column. At 100 columns they peak at 50
                // * 5 = 250 and 100 * 2 = 200; past row 51 or column 127 a value would spill into
                // the next byte.
                m.vertices.push_back(
                    {x, y, 0.5f,
                     0xFF000000u | uint32_t(row * 5 << 8) | uint32_t(column * 2 << 16)});
            }
        }
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                // Vertices lie row by row, kColumns + 1 to a row, so c is directly below a. With 2
                // columns, the quad at row 0, column 1 has a = 1, b = 2, c = 4, d = 5 and gives
                // triangles 1, 2, 4 and 2, 5, 4.
                const uint16_t a = uint16_t(row * (kColumns + 1) + column);
                const uint16_t b = uint16_t(a + 1);
                const uint16_t c = uint16_t(a + kColumns + 1);
                const uint16_t d = uint16_t(c + 1);
                // Clockwise on screen: front faces for Direct3D's default culling.
                m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
            }
        }
    }
    return m;
}

LuDx9EglTarget *GetTarget(std::string *error)
{
    static LuDx9EglTarget target;
    static std::string failure;
    // Runs once per process and must follow the two statics it fills. A failed creation is not
    // tried again: later calls return null with the same message.
    static const bool created = target.Create(kSize, kSize, &failure);
    if (!created) {
        *error = "no EGL device: " + failure;
        return nullptr;
    }
    target.MakeCurrent();
    return &target;
}

LuD3DMatrix WorldFor(int draw)
{
    LuD3DMatrix world = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    world.m[3][0] = float(draw % 10) * 0.001f;
    return world;
}

// Mesh, device and buffers are made before the timing loop, so only the clear, draws, present and
// the wait for the GPU are measured.
void BM_Dx9LayerFrame(benchmark::State &state)
{
    std::string error;
    LuDx9EglTarget *target = GetTarget(&error);
    if (!target) {
        state.SkipWithError(error.c_str());
        return;
    }
    const Mesh mesh = MakeMesh(int(state.range(1)));
    const int kDraws = int(state.range(0));
    LuDx9 *d3d = LuDx9Create(LU_D3D_SDK_VERSION);
    LuD3DPresentParameters parameters = {};
    parameters.BackBufferFormat = LU_D3DFMT_A8R8G8B8;
    parameters.Windowed = 1;
    parameters.EnableAutoDepthStencil = 1;
    parameters.AutoDepthStencilFormat = LU_D3DFMT_D24S8;
    // Keeps Present from waiting for a display refresh, which would hide the cost being measured.
    parameters.PresentationInterval = LU_D3DPRESENT_INTERVAL_IMMEDIATE;
    LuDx9Device *device = nullptr;
    if (d3d->CreateDevice(0, LU_D3DDEVTYPE_HAL, target, LU_D3DCREATE_HARDWARE_VERTEXPROCESSING,
                          &parameters, &device) != LU_D3D_OK) {
        state.SkipWithError("device creation failed");
        d3d->Release();
        return;
    }
    LuDx9VertexBuffer *vertices = nullptr;
    LuDx9IndexBuffer *indices = nullptr;
    const uint32_t vertexBytes = uint32_t(mesh.vertices.size() * sizeof(Vertex));
    const uint32_t indexBytes = uint32_t(mesh.indices.size() * sizeof(uint16_t));
    device->CreateVertexBuffer(vertexBytes, LU_D3DUSAGE_WRITEONLY, 0, LU_D3DPOOL_MANAGED,
                               &vertices);
    device->CreateIndexBuffer(indexBytes, LU_D3DUSAGE_WRITEONLY, LU_D3DFMT_INDEX16,
                              LU_D3DPOOL_MANAGED, &indices);
    void *data = nullptr;
    // In Direct3D 9 a size of 0 locks the whole buffer. The pointer is valid only until Unlock, so
    // the copy has to come in between.
    vertices->Lock(0, 0, &data, 0);
    std::memcpy(data, mesh.vertices.data(), vertexBytes);
    vertices->Unlock();
    indices->Lock(0, 0, &data, 0);
    std::memcpy(data, mesh.indices.data(), indexBytes);
    indices->Unlock();

    device->SetFVF(0x42);
    device->SetStreamSource(0, vertices, 0, sizeof(Vertex));
    device->SetIndices(indices);
    // The vertices carry no normals, so lighting must be off for their own colour to reach the
    // pixels.
    device->SetRenderState(LU_D3DRS_LIGHTING, 0);
    // No texture is bound; stage 0 passes the interpolated vertex colour and alpha straight
    // through, as the plain path's fragment shader does.
    device->SetTextureStageState(0, LU_D3DTSS_COLOROP, LU_D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, LU_D3DTSS_COLORARG1, LU_D3DTA_DIFFUSE);
    device->SetTextureStageState(0, LU_D3DTSS_ALPHAOP, LU_D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, LU_D3DTSS_ALPHAARG1, LU_D3DTA_DIFFUSE);
    const uint32_t triangles = uint32_t(mesh.indices.size() / 3);
    for (auto _ : state) {
        device->Clear(0, nullptr, LU_D3DCLEAR_TARGET | LU_D3DCLEAR_ZBUFFER, 0xFF202020, 1.0f, 0);
        device->BeginScene();
        for (int draw = 0; draw < kDraws; ++draw) {
            const LuD3DMatrix world = WorldFor(draw);
            device->SetTransform(LU_D3DTS_WORLD, &world);
            device->DrawIndexedPrimitive(LU_D3DPT_TRIANGLELIST, 0, 0,
                                         uint32_t(mesh.vertices.size()), 0, triangles);
        }
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        // Waits until the GPU is done, so that the wall-clock time covers the rendering and not
        // just the submission of commands.
        glFinish();
    }
    // Triangles per frame, not per second: 10,000 * 100 = 1,000,000 for the large mesh and 4 *
    // 1000 = 4000 for the small one.
    state.counters["triangles"] = double(triangles) * kDraws;
    // Unbinds the buffers first, as a Direct3D device holds references to what is bound; the
    // device then goes before the object that created it.
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetIndices(nullptr);
    vertices->Release();
    indices->Release();
    device->Release();
    d3d->Release();
}

// Attribute locations 0 and 2 must match those enabled on the vertex array in BM_PlainGLFrame, and
// uWvp is looked up there by name.
GLuint CompileProgram()
{
    const char *vertexSource = "#version 450 core\n"
                               "layout(location = 0) in vec4 aPosition;\n"
                               "layout(location = 2) in vec4 aColor;\n"
                               "uniform mat4 uWvp;\n"
                               "out vec4 vColor;\n"
                               "void main()\n{\n"
                               "    gl_Position = uWvp * vec4(aPosition.xyz, 1.0);\n"
                               "    vColor = aColor;\n}\n";
    const char *fragmentSource = "#version 450 core\n"
                                 "in vec4 vColor;\n"
                                 "layout(location = 0) out vec4 oColor;\n"
                                 "void main()\n{\n"
                                 "    oColor = clamp(vColor, 0.0, 1.0);\n}\n";
    GLuint program = glCreateProgram();
    for (auto [type, source] : {std::pair<GLenum, const char *>{GL_VERTEX_SHADER, vertexSource},
                                {GL_FRAGMENT_SHADER, fragmentSource}}) {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        // An attached shader is only marked here; GL frees it when the program is deleted.
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    return program;
}

void BM_PlainGLFrame(benchmark::State &state)
{
    std::string error;
    LuDx9EglTarget *target = GetTarget(&error);
    if (!target) {
        state.SkipWithError(error.c_str());
        return;
    }
    const Mesh mesh = MakeMesh(int(state.range(1)));
    const int kDraws = int(state.range(0));
    // Back buffer and depth buffer as framebuffer objects, as the layer has them.
    GLuint color = 0, depth = 0, framebuffer = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &color);
    glTextureStorage2D(color, 1, GL_RGBA8, kSize, kSize);
    glCreateTextures(GL_TEXTURE_2D, 1, &depth);
    glTextureStorage2D(depth, 1, GL_DEPTH24_STENCIL8, kSize, kSize);
    glCreateFramebuffers(1, &framebuffer);
    glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, color, 0);
    glNamedFramebufferTexture(framebuffer, GL_DEPTH_STENCIL_ATTACHMENT, depth, 0);
    GLuint buffers[2] = {};
    glCreateBuffers(2, buffers);
    glNamedBufferData(buffers[0], GLsizeiptr(mesh.vertices.size() * sizeof(Vertex)),
                      mesh.vertices.data(), GL_STATIC_DRAW);
    glNamedBufferData(buffers[1], GLsizeiptr(mesh.indices.size() * sizeof(uint16_t)),
                      mesh.indices.data(), GL_STATIC_DRAW);
    GLuint vao = 0;
    glCreateVertexArrays(1, &vao);
    glEnableVertexArrayAttrib(vao, 0);
    glVertexArrayAttribFormat(vao, 0, 3, GL_FLOAT, GL_FALSE, 0);
    glVertexArrayAttribBinding(vao, 0, 0);
    glEnableVertexArrayAttrib(vao, 2);
    // The colour is 0xAARRGGBB, so on a little-endian machine its bytes run blue, green, red,
    // alpha. GL_BGRA puts them back in order, and GL demands normalization with it.
    glVertexArrayAttribFormat(vao, 2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 12);
    glVertexArrayAttribBinding(vao, 2, 0);
    glVertexArrayVertexBuffer(vao, 0, buffers[0], 0, sizeof(Vertex));
    glVertexArrayElementBuffer(vao, buffers[1]);
    const GLuint program = CompileProgram();
    const GLint wvpLocation = glGetUniformLocation(program, "uWvp");

    // Direct3D's conventions: depth runs from 0 to 1, so the mesh's z of 0.5 is stored as 0.5
    // (GL's default would give 0.75), and the top of the image lands in row 0.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    // Every draw lies at the same depth, so a strict less-than test would reject the overlapping
    // pixels of all draws after the first.
    glDepthFunc(GL_LEQUAL);
    // The context is shared with the layer's benchmark, so state is set explicitly instead of
    // assumed; a leftover scissor would also restrict glClear.
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, kSize, kSize);
    glUseProgram(program);
    glBindVertexArray(vao);
    const LuD3DMatrix identity = WorldFor(0);
    const GLsizei indexCount = GLsizei(mesh.indices.size());
    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        // Matches the layer's 0x20 grey: 0.125 * 255 = 31.875, which rounds to 32.
        glClearColor(0.125f, 0.125f, 0.125f, 1.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int draw = 0; draw < kDraws; ++draw) {
            // World times identity view and projection, as the layer multiplies them.
            const LuD3DMatrix world = WorldFor(draw);
            LuD3DMatrix wvp = identity;
            for (int r = 0; r < 4; ++r) {
                for (int c = 0; c < 4; ++c) {
                    wvp.m[r][c] =
                        world.m[r][0] * identity.m[0][c] + world.m[r][1] * identity.m[1][c] +
                        world.m[r][2] * identity.m[2][c] + world.m[r][3] * identity.m[3][c];
                }
            }
            // Untransposed, each row in memory becomes a GLSL column. The translation row ends up
            // as the fourth column, which is what matrix times column vector needs.
            glProgramUniformMatrix4fv(program, wvpLocation, 1, GL_FALSE, &wvp.m[0][0]);
            glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
        }
        // The destination's y range is reversed to flip the image, because row 0 is the top in the
        // back buffer but the bottom in a window framebuffer.
        glBlitNamedFramebuffer(framebuffer, target->DefaultFramebuffer(), 0, 0, kSize, kSize, 0,
                               kSize, kSize, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        target->SwapBuffers(0);
        glFinish();
    }
    state.counters["triangles"] = double(indexCount / 3) * kDraws;
    // The context outlives this benchmark, and a program still in use would only be marked for
    // deletion.
    glBindVertexArray(0);
    glUseProgram(0);
    glDeleteProgram(program);
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(2, buffers);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &color);
    glDeleteTextures(1, &depth);
}

} // namespace

// Arguments: draws per frame, mesh columns.
BENCHMARK(BM_PlainGLFrame)->Args({100, 100})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dx9LayerFrame)->Args({100, 100})->UseRealTime()->Unit(benchmark::kMillisecond);
// The same plain run again after the layer's, so drift during the process shows as a difference
// between the two.
BENCHMARK(BM_PlainGLFrame)->Args({100, 100})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainGLFrame)->Args({1000, 2})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dx9LayerFrame)->Args({1000, 2})->UseRealTime()->Unit(benchmark::kMillisecond);
