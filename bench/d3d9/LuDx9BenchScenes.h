// What the Direct3D 9 layer benchmarks draw, on any target (an EGL surfaceless context, or a Qt
// widget): the meshes, the shader pair of the per-draw-constants case, the frame through the
// layer and the same frame in plain OpenGL 4.5, each checked by reading the presented centre
// pixel back.
#pragma once

#include "ILuDx9Target.h"
#include "LuDx9.h"
#include "LuDx9Buffer.h"
#include "LuDx9CompileWorker.h"
#include "LuDx9Device.h"
#include "LuDx9GLName.h"
#include "LuDx9HlslCompiler.h"
#include "LuDx9ShaderObjects.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <epoxy/gl.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace LuBenchDx9 {

// Draws one mesh as the same frame in two ways, through the Direct3D 9 layer and with direct GL
// calls, so their times can be compared. A scene's Create uploads the mesh and sets the state that
// lasts across frames; DrawFrame then clears, draws the mesh the requested number of times,
// presents and reads a pixel back. Both scenes take their per-draw values from WorldFor, TintFor
// and OffsetFor, so the work matches. Create must succeed before DrawFrame is called. A scene
// keeps pointers to the target and the mesh: the target must outlive the scene, the mesh its last
// frame.
constexpr int kSize = 256;
// Every vertex has this colour (0xAARRGGBB), so the presented centre pixel must show it; the
// clear colour differs in every channel but alpha.
constexpr uint32_t kMeshColor = 0xFF3366CC;
constexpr uint32_t kClearColor = 0xFF202020;

// Mesh kinds, the second benchmark argument.
enum MeshKindType {
    LU_BENCH_MESH_GRID = 0, // 100 x 50 quads over the whole target: 10,000 triangles
    LU_BENCH_MESH_QUAD = 1, // one quad of 16 x 16 pixels at the centre: 2 triangles
};

// Three 4-byte floats and a 4-byte colour, 16 bytes in all with the colour at offset 12. Both
// scenes describe this layout in their own terms (SetFVF, the vertex array formats), so a change
// here has to be made in both.
struct Vertex
{
    float x, y, z;
    uint32_t color;
};

// Indices have 16 bits, so a mesh can address at most 65,536 vertices. The larger mesh here has
// 5,151.
struct Mesh
{
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    // Three indices make a triangle: the quad's 6 indices give 2.
    uint32_t Triangles() const { return uint32_t(indices.size() / 3); }
};

// columns x rows quads over [-extent, extent] in clip space.
inline Mesh MakeGrid(int columns, int rows, float extent)
{
    Mesh mesh;
    // Both loops include their upper bound because n quads in a line need n + 1 vertices: 100 x 50
    // quads share 101 x 51 = 5,151 vertices.
    for (int row = 0; row <= rows; ++row) {
        for (int column = 0; column <= columns; ++column) {
            const float x = extent * (-1.0f + 2.0f * float(column) / float(columns));
            // y falls as row grows, so row 0 is the top edge. The winding of the indices below
            // relies on this.
            const float y = extent * (1.0f - 2.0f * float(row) / float(rows));
            mesh.vertices.push_back({x, y, 0.5f, kMeshColor});
        }
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Corners of one quad: a top left, b top right, c below a, d below b. With 100
            // columns, row 1 and column 2 give a = 1 * 101 + 2 = 103, b = 104, c = 204, d = 205.
            // The casts would wrap for a grid of more than 65,536 vertices.
            const uint16_t a = uint16_t(row * (columns + 1) + column);
            const uint16_t b = uint16_t(a + 1);
            const uint16_t c = uint16_t(a + columns + 1);
            const uint16_t d = uint16_t(c + 1);
            // Clockwise on screen: front faces for Direct3D's default culling.
            mesh.indices.insert(mesh.indices.end(), {a, b, c, b, d, c});
        }
    }
    return mesh;
}

inline Mesh MakeMesh(int kind)
{
    return kind == LU_BENCH_MESH_QUAD ? MakeGrid(1, 1, 16.0f / kSize) : MakeGrid(100, 50, 1.0f);
}

// How the draws get their transform, the third benchmark argument.
enum ConstantsKindType {
    LU_BENCH_FIXED_FUNCTION = 0,   // SetTransform(WORLD) and the fixed function (one uniform in GL)
    LU_BENCH_SHADER_CONSTANTS = 1, // a matrix and two vectors per draw for an HLSL shader pair
};

// The shader pair of the constants case: the vertex colour times Tint, moved by Offset. Every
// draw sets all three to new values that leave the picture as it is (Offset.z and Tint.a
// alternate by amounts far below one step of the colour or depth buffer).
const char kShadedHlsl[] = R"(
float4x4 WorldViewProj;
float4 Tint;
float4 Offset;

struct VS_OUTPUT
{
    float4 Position : POSITION;
    float4 Color : COLOR0;
};

VS_OUTPUT VertexMain(float4 pos : POSITION, float4 color : COLOR0)
{
    VS_OUTPUT o;
    o.Position = mul(pos, WorldViewProj) + Offset;
    o.Color = color * Tint;
    return o;
}

float4 PixelMain(float4 color : COLOR0) : COLOR0
{
    return color;
}
)";

// Alpha changes between neighbouring draws, so a draw never repeats the tint of the one before it.
// The stored colour stays the same: 255 * 0.9999 = 254.97 still rounds to 255.
inline void TintFor(int draw, float tint[4])
{
    tint[0] = tint[1] = tint[2] = 1.0f;
    tint[3] = (draw & 1) ? 0.9999f : 1.0f;
}

// Only z varies; x, y and w stay 0, so the vertices keep their place on screen.
inline void OffsetFor(int draw, float offset[4])
{
    offset[0] = offset[1] = offset[3] = 0.0f;
    offset[2] = (draw & 1) ? 1e-6f : 0.0f;
}

// A translation along x in Direct3D's row-vector form, where the last row holds the offset. It
// cycles through 0 to 0.009; the largest shift is 0.009 * 128 = 1.15 pixels, so the 16-pixel quad
// still covers the centre pixel that is read back.
inline LuD3DMatrix WorldFor(int draw)
{
    LuD3DMatrix world = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    world.m[3][0] = float(draw % 10) * 0.001f;
    return world;
}

// Compares the four 8-bit channels, alpha included, and allows a difference of 2 in each for
// rounding: 0x33 against 0x35 passes, 0x33 against 0x36 does not.
inline bool ColorNear(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2) {
            return false;
        }
    }
    return true;
}

// Reads the centre pixel of what the target was last given (0xAARRGGBB) and checks it shows
// the mesh. Waits for the frame, as a read-back does.
inline bool PresentedCentreShowsMesh(ILuDx9Target &target, std::string *error)
{
    // The binding is saved and put back because the layer's device mirrors the GL state it set and
    // would not notice a change made here.
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.DefaultFramebuffer());
    // Starting from 0 makes a read that writes nothing fail the comparison, as the mesh colour has
    // alpha 0xFF.
    uint32_t pixel = 0;
    // This format and type pack the pixel as 0xAARRGGBB, the same order as kMeshColor, so the two
    // can be compared directly.
    glReadPixels(kSize / 2, kSize / 2, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &pixel);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    if (!ColorNear(pixel, kMeshColor)) {
        char text[96];
        std::snprintf(text, sizeof(text), "centre pixel 0x%08X instead of the mesh's 0x%08X", pixel,
                      kMeshColor);
        *error = text;
        return false;
    }
    return true;
}

// The mesh drawn through the layer: a device with the mesh in managed buffers and the fixed
// function passing the vertex colour through.
class LayerScene
{
public:
    // Create can stop at any step, so each pointer is tested before use. Objects go in the reverse
    // order of their making: resources first, then the device, then the object that created it.
    ~LayerScene()
    {
        // Releasing resources deletes GL names: this scene's context must be current.
        if (m_target) {
            m_target->MakeCurrent();
        }
        if (m_device) {
            // Unbinds the buffers and shaders first, so the device no longer uses them when their
            // references are given up below.
            m_device->SetStreamSource(0, nullptr, 0, 0);
            m_device->SetIndices(nullptr);
            m_device->SetVertexShader(nullptr);
            m_device->SetPixelShader(nullptr);
        }
        if (m_vertexShader) {
            m_vertexShader->Release();
        }
        if (m_pixelShader) {
            m_pixelShader->Release();
        }
        if (m_vertices) {
            m_vertices->Release();
        }
        if (m_indices) {
            m_indices->Release();
        }
        if (m_device) {
            m_device->Release();
        }
        if (m_d3d) {
            m_d3d->Release();
        }
    }

    // Makes the device, fills the buffers, sets the fixed states and, for the constants case, the
    // shaders. It stops at the first failure with the reason in error and leaves what was made so
    // far to the destructor. Call it once per scene.
    bool Create(ILuDx9Target &target, const Mesh &mesh, int constants, std::string *error)
    {
        // Stored before anything can fail, since the destructor needs the target to make the
        // context current.
        m_target = &target;
        m_mesh = &mesh;
        m_constants = constants;
        m_d3d = LuDx9Create(LU_D3D_SDK_VERSION);
        if (!m_d3d) {
            return Fail(error, "LuDx9Create failed");
        }
        LuD3DPresentParameters parameters = {};
        // The colour and depth formats correspond to the GL_RGBA8 and GL_DEPTH24_STENCIL8 textures
        // of the plain GL scene, so both sides fill buffers of the same size.
        parameters.BackBufferFormat = LU_D3DFMT_A8R8G8B8;
        parameters.Windowed = 1;
        parameters.EnableAutoDepthStencil = 1;
        parameters.AutoDepthStencilFormat = LU_D3DFMT_D24S8;
        // Present must not wait for the display's refresh, or the frame time would measure that
        // wait.
        parameters.PresentationInterval = LU_D3DPRESENT_INTERVAL_IMMEDIATE;
        if (m_d3d->CreateDevice(0, LU_D3DDEVTYPE_HAL, &target,
                                LU_D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                                &m_device) != LU_D3D_OK) {
            return Fail(error, "CreateDevice failed");
        }
        // Sizes in bytes: the grid takes 5,151 * 16 = 82,416 for vertices and 30,000 * 2 = 60,000
        // for indices.
        const uint32_t vertexBytes = uint32_t(mesh.vertices.size() * sizeof(Vertex));
        const uint32_t indexBytes = uint32_t(mesh.indices.size() * sizeof(uint16_t));
        if (m_device->CreateVertexBuffer(vertexBytes, LU_D3DUSAGE_WRITEONLY, 0, LU_D3DPOOL_MANAGED,
                                         &m_vertices) != LU_D3D_OK ||
            m_device->CreateIndexBuffer(indexBytes, LU_D3DUSAGE_WRITEONLY, LU_D3DFMT_INDEX16,
                                        LU_D3DPOOL_MANAGED, &m_indices) != LU_D3D_OK) {
            return Fail(error, "buffer creation failed");
        }
        void *data = nullptr;
        // Offset 0 with size 0 locks the whole buffer.
        if (m_vertices->Lock(0, 0, &data, 0) != LU_D3D_OK) {
            return Fail(error, "vertex buffer Lock failed");
        }
        std::memcpy(data, mesh.vertices.data(), vertexBytes);
        // The order matters: data is reused, so the vertex buffer is unlocked before the second
        // Lock points data at the index memory.
        if (m_vertices->Unlock() != LU_D3D_OK || m_indices->Lock(0, 0, &data, 0) != LU_D3D_OK) {
            return Fail(error, "buffer Unlock or index buffer Lock failed");
        }
        std::memcpy(data, mesh.indices.data(), indexBytes);
        if (m_indices->Unlock() != LU_D3D_OK) {
            return Fail(error, "index buffer Unlock failed");
        }
        // These states are set once and hold for all frames, since DrawFrame changes just the
        // transform or the constants. Lighting is off because the vertices carry no normals, and
        // SELECTARG1 with the diffuse argument passes the vertex colour on without a texture. The
        // chain stops at the first call that fails.
        const bool set =
            m_device->SetFVF(0x42) == LU_D3D_OK &&
            m_device->SetStreamSource(0, m_vertices, 0, sizeof(Vertex)) == LU_D3D_OK &&
            m_device->SetIndices(m_indices) == LU_D3D_OK &&
            m_device->SetRenderState(LU_D3DRS_LIGHTING, 0) == LU_D3D_OK &&
            m_device->SetTextureStageState(0, LU_D3DTSS_COLOROP, LU_D3DTOP_SELECTARG1) ==
                LU_D3D_OK &&
            m_device->SetTextureStageState(0, LU_D3DTSS_COLORARG1, LU_D3DTA_DIFFUSE) == LU_D3D_OK &&
            m_device->SetTextureStageState(0, LU_D3DTSS_ALPHAOP, LU_D3DTOP_SELECTARG1) ==
                LU_D3D_OK &&
            m_device->SetTextureStageState(0, LU_D3DTSS_ALPHAARG1, LU_D3DTA_DIFFUSE) == LU_D3D_OK;
        if (!set) {
            return Fail(error, "setting the device's states failed");
        }
        // The fixed-function case succeeds here without compiling anything.
        return m_constants != LU_BENCH_SHADER_CONSTANTS || CreateShaders(error);
    }

    // One frame of draws, presented and read back; false (with the reason) on any failed call.
    bool DrawFrame(int draws, std::string *error)
    {
        // Depth is cleared to 1.0, the far end, so the mesh at 0.5 passes the depth test on the
        // first draw.
        if (m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET | LU_D3DCLEAR_ZBUFFER, kClearColor, 1.0f,
                            0) != LU_D3D_OK ||
            m_device->BeginScene() != LU_D3D_OK) {
            return Fail(error, "Clear or BeginScene failed");
        }
        const uint32_t vertexCount = uint32_t(m_mesh->vertices.size());
        const uint32_t triangles = m_mesh->Triangles();
        // The constant table writes its values to the device through this sink; one serves the
        // whole frame.
        LuDx9DeviceConstantSink sink(m_device, false);
        for (int draw = 0; draw < draws; ++draw) {
            const LuD3DMatrix world = WorldFor(draw);
            if (m_constants == LU_BENCH_SHADER_CONSTANTS) {
                float tint[4], offset[4];
                TintFor(draw, tint);
                OffsetFor(draw, offset);
                // The world matrix can stand for the whole product because view and projection are
                // the identity here.
                if (!m_table->SetMatrix(&sink, m_worldViewProj, &world.m[0][0]) ||
                    !m_table->SetVector(&sink, m_tint, tint) ||
                    !m_table->SetVector(&sink, m_offset, offset)) {
                    return Fail(error, "setting a constant through the table failed");
                }
            } else if (m_device->SetTransform(LU_D3DTS_WORLD, &world) != LU_D3D_OK) {
                return Fail(error, "SetTransform failed");
            }
            if (m_device->DrawIndexedPrimitive(LU_D3DPT_TRIANGLELIST, 0, 0, vertexCount, 0,
                                               triangles) != LU_D3D_OK) {
                return Fail(error, "DrawIndexedPrimitive failed");
            }
        }
        if (m_device->EndScene() != LU_D3D_OK ||
            m_device->Present(nullptr, nullptr, nullptr, nullptr) != LU_D3D_OK) {
            return Fail(error, "EndScene or Present failed");
        }
        // The read-back is part of the frame the benchmarks time, so the figure covers the drawing
        // itself and not just the queuing of calls.
        return PresentedCentreShowsMesh(*m_target, error);
    }

private:
    // Returns false in each case, so a caller can store the reason and leave in one statement.
    // error must not be null.
    static bool Fail(std::string *error, const char *text)
    {
        *error = text;
        return false;
    }

    // Compiles both entry points from the one source, makes the shader objects and leaves them set
    // on the device for the frames to come. Needs m_device, so Create calls it last.
    bool CreateShaders(std::string *error)
    {
        // The frames are measured, not the compiler: the shaders compile in this process.
        LuDx9SetCompileMode(LU_DX9_COMPILE_IN_PROCESS);
        std::vector<uint8_t> vertexCode, pixelCode;
        std::string messages;
        std::unique_ptr<LuDx9ConstantTable> pixelTable;
        // The vertex shader's table is kept because the three constants are used there. The pixel
        // table is dropped at the end of this method, as PixelMain reads no constants.
        if (!LuDx9CompileShader(kShadedHlsl, 0, nullptr, "VertexMain", "vs_2_0", 0, &vertexCode,
                                &messages, &m_table) ||
            !LuDx9CompileShader(kShadedHlsl, 0, nullptr, "PixelMain", "ps_2_0", 0, &pixelCode,
                                &messages, &pixelTable) ||
            !m_table) {
            *error = "the HLSL does not compile: " + messages;
            return false;
        }
        if (m_device->CreateVertexShader(reinterpret_cast<const uint32_t *>(vertexCode.data()),
                                         &m_vertexShader) != LU_D3D_OK ||
            m_device->CreatePixelShader(reinterpret_cast<const uint32_t *>(pixelCode.data()),
                                        &m_pixelShader) != LU_D3D_OK ||
            m_device->SetVertexShader(m_vertexShader) != LU_D3D_OK ||
            m_device->SetPixelShader(m_pixelShader) != LU_D3D_OK) {
            return Fail(error, "the shader objects cannot be made or set");
        }
        // Looked up by name once here, so the timed draws work with handles and pay for no string
        // search.
        m_worldViewProj = m_table->GetConstantByName(nullptr, "WorldViewProj");
        m_tint = m_table->GetConstantByName(nullptr, "Tint");
        m_offset = m_table->GetConstantByName(nullptr, "Offset");
        if (!m_worldViewProj || !m_tint || !m_offset) {
            return Fail(error, "the constant table lacks a constant");
        }
        return true;
    }

    ILuDx9Target *m_target = nullptr;
    // Not a copy: DrawFrame reads the vertex and triangle counts from it.
    const Mesh *m_mesh = nullptr;
    int m_constants = LU_BENCH_FIXED_FUNCTION;
    // From here to m_pixelShader each pointer holds a reference that the destructor releases; null
    // means not created.
    LuDx9 *m_d3d = nullptr;
    LuDx9Device *m_device = nullptr;
    LuDx9VertexBuffer *m_vertices = nullptr;
    LuDx9IndexBuffer *m_indices = nullptr;
    LuDx9VertexShader *m_vertexShader = nullptr;
    LuDx9PixelShader *m_pixelShader = nullptr;
    // Filled by CreateShaders, so it stays null in the fixed-function case. The handles below are
    // found in it and passed back to it.
    std::unique_ptr<LuDx9ConstantTable> m_table;
    LuDx9ConstantHandle m_worldViewProj = nullptr;
    LuDx9ConstantHandle m_tint = nullptr;
    LuDx9ConstantHandle m_offset = nullptr;
};

// The same mesh drawn with plain GL 4.5: back and depth buffer as framebuffer objects, as the
// layer has them, one program doing what the fixed function does here, a blit to present.
class PlainGLScene
{
public:
    ~PlainGLScene()
    {
        // The holders delete the names in this scene's context.
        if (m_target) {
            m_target->MakeCurrent();
            // Members are destroyed after this body, with the context still current. GL keeps a
            // deleted program alive while it is in use, so it is unbound first.
            glBindVertexArray(0);
            glUseProgram(0);
        }
    }

    // Builds the GL objects and leaves the program, vertex array and fixed state bound for
    // DrawFrame, which does not set them again. The target's context must be current, here and in
    // DrawFrame.
    bool Create(ILuDx9Target &target, const Mesh &mesh, int constants, std::string *error)
    {
        m_target = &target;
        m_mesh = &mesh;
        m_constants = constants;
        // Reused for each new object. Reset hands the name to its holder at once, so an early
        // return still deletes it.
        GLuint name = 0;
        glCreateTextures(GL_TEXTURE_2D, 1, &name);
        m_color.Reset(name);
        glTextureStorage2D(name, 1, GL_RGBA8, kSize, kSize);
        glCreateTextures(GL_TEXTURE_2D, 1, &name);
        m_depth.Reset(name);
        glTextureStorage2D(name, 1, GL_DEPTH24_STENCIL8, kSize, kSize);
        glCreateFramebuffers(1, &name);
        m_framebuffer.Reset(name);
        glNamedFramebufferTexture(name, GL_COLOR_ATTACHMENT0, m_color.Get(), 0);
        glNamedFramebufferTexture(name, GL_DEPTH_STENCIL_ATTACHMENT, m_depth.Get(), 0);
        if (glCheckNamedFramebufferStatus(name, GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            *error = "the framebuffer is incomplete";
            return false;
        }
        glCreateBuffers(1, &name);
        m_vertexBuffer.Reset(name);
        glNamedBufferData(name, GLsizeiptr(mesh.vertices.size() * sizeof(Vertex)),
                          mesh.vertices.data(), GL_STATIC_DRAW);
        glCreateBuffers(1, &name);
        m_indexBuffer.Reset(name);
        glNamedBufferData(name, GLsizeiptr(mesh.indices.size() * sizeof(uint16_t)),
                          mesh.indices.data(), GL_STATIC_DRAW);
        glCreateVertexArrays(1, &name);
        m_vertexArray.Reset(name);
        // Attribute 0 is the position and 2 the colour, matching the layout locations in the
        // vertex shader. Both read from binding 0, whose stride is sizeof(Vertex).
        glEnableVertexArrayAttrib(name, 0);
        glVertexArrayAttribFormat(name, 0, 3, GL_FLOAT, GL_FALSE, 0);
        glVertexArrayAttribBinding(name, 0, 0);
        glEnableVertexArrayAttrib(name, 2);
        // On a little-endian machine 0xAARRGGBB lies in memory as blue, green, red, alpha; GL_BGRA
        // puts the channels back in order. GL accepts that size only with normalised values.
        glVertexArrayAttribFormat(name, 2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 12);
        glVertexArrayAttribBinding(name, 2, 0);
        glVertexArrayVertexBuffer(name, 0, m_vertexBuffer.Get(), 0, sizeof(Vertex));
        // The vertex array remembers the index buffer, which is why glDrawElements can pass a null
        // offset.
        glVertexArrayElementBuffer(name, m_indexBuffer.Get());
        if (!CompileProgram(error)) {
            return false;
        }
        m_wvpLocation = glGetUniformLocation(m_program.Get(), "uWvp");
        m_tintLocation = glGetUniformLocation(m_program.Get(), "uTint");
        m_offsetLocation = glGetUniformLocation(m_program.Get(), "uOffset");
        // glGetUniformLocation gives -1 for a name that is not an active uniform.
        if (m_wvpLocation < 0 || m_tintLocation < 0 || m_offsetLocation < 0) {
            *error = "the program lacks a uniform";
            return false;
        }
        const float one[4] = {1, 1, 1, 1}, zero[4] = {0, 0, 0, 0};
        // The fixed-function case never sets these again. Uniforms start at 0, and a tint of 0
        // would turn the mesh black.
        glProgramUniform4fv(m_program.Get(), m_tintLocation, 1, one);
        glProgramUniform4fv(m_program.Get(), m_offsetLocation, 1, zero);
        // GL's own row order (the presented picture right side up) with Direct3D's depth range;
        // facing is decided in clip space, where the mesh's triangles are clockwise.
        glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
        glFrontFace(GL_CW);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glEnable(GL_DEPTH_TEST);
        // Draws overlap at the same depth in the fixed-function case. A strict less-than test
        // would reject the later ones and save their colour writes.
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, kSize, kSize);
        glUseProgram(m_program.Get());
        glBindVertexArray(m_vertexArray.Get());
        if (glGetError() != GL_NO_ERROR) {
            *error = "GL reported an error while setting up";
            return false;
        }
        return true;
    }

    bool DrawFrame(int draws, std::string *error)
    {
        // Bound anew for each frame, so the clear and the draws go to the scene's own buffers
        // whatever presenting left bound.
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer.Get());
        // 0.125 * 255 = 31.9 rounds to 32, the 0x20 of each colour channel in kClearColor.
        glClearColor(0.125f, 0.125f, 0.125f, 1.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Draw 0 has a shift of 0, so its world matrix is the identity.
        const LuD3DMatrix identity = WorldFor(0);
        const GLsizei indexCount = GLsizei(m_mesh->indices.size());
        for (int draw = 0; draw < draws; ++draw) {
            // World times identity view and projection, as the layer multiplies them.
            const LuD3DMatrix world = WorldFor(draw);
            LuD3DMatrix wvp = identity;
            // Multiplying by the identity leaves world as it was: for draw 13, wvp.m[3][0] = 0.003
            // * 1 = 0.003. The shader-constants branch can therefore upload world itself.
            for (int r = 0; r < 4; ++r) {
                for (int c = 0; c < 4; ++c) {
                    wvp.m[r][c] =
                        world.m[r][0] * identity.m[0][c] + world.m[r][1] * identity.m[1][c] +
                        world.m[r][2] * identity.m[2][c] + world.m[r][3] * identity.m[3][c];
                }
            }
            if (m_constants == LU_BENCH_SHADER_CONSTANTS) {
                // The program is bound: what a hand-written GL renderer does per draw.
                float tint[4], offset[4];
                TintFor(draw, tint);
                OffsetFor(draw, offset);
                // No transpose: GL takes each row in memory as a column, so uWvp * v in GLSL
                // equals the row vector times the matrix in Direct3D. The offset in m[3] becomes
                // the last column.
                glUniformMatrix4fv(m_wvpLocation, 1, GL_FALSE, &world.m[0][0]);
                glUniform4fv(m_tintLocation, 1, tint);
                glUniform4fv(m_offsetLocation, 1, offset);
            } else {
                glProgramUniformMatrix4fv(m_program.Get(), m_wvpLocation, 1, GL_FALSE,
                                          &wvp.m[0][0]);
            }
            glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
        }
        // Source and destination have the same size, so this copies pixel for pixel. It must come
        // before SwapBuffers, and the centre check afterwards reads the target's framebuffer
        // again.
        glBlitNamedFramebuffer(m_framebuffer.Get(), m_target->DefaultFramebuffer(), 0, 0, kSize,
                               kSize, 0, 0, kSize, kSize, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        m_target->SwapBuffers(0);
        // GL errors latch, so one check per frame covers every call of the frame.
        if (glGetError() != GL_NO_ERROR) {
            *error = "GL reported an error while drawing";
            return false;
        }
        return PresentedCentreShowsMesh(*m_target, error);
    }

private:
    // Compiles and links the program that does the vertex colour and transform work of both cases.
    // The fixed-function case runs it with the neutral tint and offset set in Create.
    bool CompileProgram(std::string *error)
    {
        const char *vertexSource = "#version 450 core\n"
                                   "layout(location = 0) in vec4 aPosition;\n"
                                   "layout(location = 2) in vec4 aColor;\n"
                                   "uniform mat4 uWvp;\n"
                                   "uniform vec4 uTint;\n"
                                   "uniform vec4 uOffset;\n"
                                   "out vec4 vColor;\n"
                                   "void main()\n{\n"
                                   "    gl_Position = uWvp * vec4(aPosition.xyz, 1.0) + uOffset;\n"
                                   "    vColor = aColor * uTint;\n}\n";
        const char *fragmentSource = "#version 450 core\n"
                                     "in vec4 vColor;\n"
                                     "layout(location = 0) out vec4 oColor;\n"
                                     "void main()\n{\n"
                                     "    oColor = clamp(vColor, 0.0, 1.0);\n}\n";
        m_program.Reset(glCreateProgram());
        for (auto [type, source] : {std::pair<GLenum, const char *>{GL_VERTEX_SHADER, vertexSource},
                                    {GL_FRAGMENT_SHADER, fragmentSource}}) {
            // The holder deletes the shader at the end of each pass. GL keeps an attached shader
            // until the program lets go of it, so linking after the loop still works.
            const LuDx9GLShader shader(glCreateShader(type));
            glShaderSource(shader.Get(), 1, &source, nullptr);
            glCompileShader(shader.Get());
            GLint compiled = GL_FALSE;
            glGetShaderiv(shader.Get(), GL_COMPILE_STATUS, &compiled);
            if (!compiled) {
                *error = "a shader of the plain GL program does not compile";
                return false;
            }
            glAttachShader(m_program.Get(), shader.Get());
        }
        glLinkProgram(m_program.Get());
        GLint linked = GL_FALSE;
        glGetProgramiv(m_program.Get(), GL_LINK_STATUS, &linked);
        if (!linked) {
            *error = "the plain GL program does not link";
            return false;
        }
        return true;
    }

    ILuDx9Target *m_target = nullptr;
    const Mesh *m_mesh = nullptr;
    // These holders own the GL names and delete them when the scene is destroyed, so the
    // destructor has to make the right context current first.
    LuDx9GLTexture m_color;
    LuDx9GLTexture m_depth;
    LuDx9GLFramebuffer m_framebuffer;
    LuDx9GLBuffer m_vertexBuffer;
    LuDx9GLBuffer m_indexBuffer;
    LuDx9GLVertexArray m_vertexArray;
    LuDx9GLProgram m_program;
    int m_constants = LU_BENCH_FIXED_FUNCTION;
    // -1 is GL's own value for no such uniform; Create fills in the three locations once the
    // program is linked.
    GLint m_wvpLocation = -1;
    GLint m_tintLocation = -1;
    GLint m_offsetLocation = -1;
};

} // namespace LuBenchDx9
