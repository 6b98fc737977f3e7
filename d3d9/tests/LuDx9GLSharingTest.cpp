// The device beside other users of GL: another user drawing in the device's context between two
// frames, calls made while another context is current, and the device's context replaced by a
// new one (reported, then rebuilt by Reset).
#include "LuDx9HlslCompiler.h"
#include "LuDx9ShaderObjects.h"
#include "LuDx9TestFixture.h"

#include <epoxy/gl.h>
#include <initializer_list>
#include <memory>
#include <utility>

namespace {

const char kHlsl[] = R"(
float4x4 Transform;
float4 Tint;
sampler2D Picture : register(s0);

struct VS_OUTPUT
{
    float4 Position : POSITION;
    float2 Tex : TEXCOORD0;
};

VS_OUTPUT VertexMain(float4 pos : POSITION, float2 tex : TEXCOORD0)
{
    VS_OUTPUT o;
    o.Position = mul(pos, Transform);
    o.Tex = tex;
    return o;
}

float4 PixelMain(float2 tex : TEXCOORD0) : COLOR0
{
    return tex2D(Picture, tex) * Tint;
}
)";

struct TexturedVertex
{
    float x, y, z;
    float u, v;
};

// The 2 x 2 texture's texels, top row first.
const uint32_t kTexels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
constexpr uint32_t kClearColor = 0xFF202040;
constexpr uint32_t kTriangleColor = 0xFFFF00FF;

// Everything a frame of the device draws with: a managed texture, vertex and index buffers, a
// vertex declaration and an HLSL pair with its constants, and a triangle of the fixed function
// through a flexible vertex format.
class LuDx9GLSharingTest : public LuDx9GLTest
{
protected:
    void TearDown() override
    {
        if (m_device) {
            m_device->SetVertexShader(nullptr);
            m_device->SetPixelShader(nullptr);
            m_device->SetTexture(0, nullptr);
            m_device->SetStreamSource(0, nullptr, 0, 0);
            m_device->SetIndices(nullptr);
            m_device->SetVertexDeclaration(nullptr);
        }
        for (LuDx9Unknown *object : std::initializer_list<LuDx9Unknown *>{
                 m_texture, m_vertices, m_indices, m_declaration, m_vertexShader, m_pixelShader}) {
            if (object) {
                object->Release();
            }
        }
        LuDx9GLTest::TearDown();
    }

    // Creates the scene's objects; other, when given, is made current before every call, so
    // each call finds a context not its own current.
    void CreateScene(ILuDx9Target *other = nullptr)
    {
        const auto otherFirst = [other]() {
            if (other) {
                ASSERT_TRUE(other->MakeCurrent());
            }
        };
        otherFirst();
        ASSERT_EQ(
            m_device->CreateTexture(2, 2, 1, 0, LU_D3DFMT_A8R8G8B8, LU_D3DPOOL_MANAGED, &m_texture),
            LU_D3D_OK);
        otherFirst();
        LuD3DLockedRect locked;
        ASSERT_EQ(m_texture->LockRect(0, &locked, nullptr, 0), LU_D3D_OK);
        for (int row = 0; row < 2; ++row) {
            std::memcpy(static_cast<uint8_t *>(locked.pBits) + row * locked.Pitch,
                        kTexels + 2 * row, 8);
        }
        otherFirst();
        ASSERT_EQ(m_texture->UnlockRect(0), LU_D3D_OK);

        // A quad over the middle half of the target, texture coordinates 0..1 from the top left.
        const TexturedVertex quad[4] = {{-0.5f, 0.5f, 0.5f, 0, 0},
                                        {0.5f, 0.5f, 0.5f, 1, 0},
                                        {-0.5f, -0.5f, 0.5f, 0, 1},
                                        {0.5f, -0.5f, 0.5f, 1, 1}};
        const uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
        otherFirst();
        ASSERT_EQ(m_device->CreateVertexBuffer(sizeof(quad), LU_D3DUSAGE_WRITEONLY, 0,
                                               LU_D3DPOOL_MANAGED, &m_vertices),
                  LU_D3D_OK);
        otherFirst();
        ASSERT_EQ(m_device->CreateIndexBuffer(sizeof(indices), LU_D3DUSAGE_WRITEONLY,
                                              LU_D3DFMT_INDEX16, LU_D3DPOOL_MANAGED, &m_indices),
                  LU_D3D_OK);
        void *data = nullptr;
        otherFirst();
        ASSERT_EQ(m_vertices->Lock(0, 0, &data, 0), LU_D3D_OK);
        std::memcpy(data, quad, sizeof(quad));
        otherFirst();
        ASSERT_EQ(m_vertices->Unlock(), LU_D3D_OK);
        otherFirst();
        ASSERT_EQ(m_indices->Lock(0, 0, &data, 0), LU_D3D_OK);
        std::memcpy(data, indices, sizeof(indices));
        otherFirst();
        ASSERT_EQ(m_indices->Unlock(), LU_D3D_OK);

        const LuD3DVertexElement9 elements[] = {
            {0, 0, LU_D3DDECLTYPE_FLOAT3, 0, LU_D3DDECLUSAGE_POSITION, 0},
            {0, 12, LU_D3DDECLTYPE_FLOAT2, 0, LU_D3DDECLUSAGE_TEXCOORD, 0},
            LU_D3DDECL_END};
        otherFirst();
        ASSERT_EQ(m_device->CreateVertexDeclaration(elements, &m_declaration), LU_D3D_OK);

        std::vector<uint8_t> vertexCode, pixelCode;
        std::string messages;
        ASSERT_TRUE(LuDx9CompileShader(kHlsl, 0, nullptr, "VertexMain", "vs_2_0", 0, &vertexCode,
                                       &messages, &m_vertexTable))
            << messages;
        ASSERT_TRUE(LuDx9CompileShader(kHlsl, 0, nullptr, "PixelMain", "ps_2_0", 0, &pixelCode,
                                       &messages, &m_pixelTable))
            << messages;
        otherFirst();
        ASSERT_EQ(m_device->CreateVertexShader(
                      reinterpret_cast<const uint32_t *>(vertexCode.data()), &m_vertexShader),
                  LU_D3D_OK);
        otherFirst();
        ASSERT_EQ(m_device->CreatePixelShader(reinterpret_cast<const uint32_t *>(pixelCode.data()),
                                              &m_pixelShader),
                  LU_D3D_OK);
        // The fixed-function triangle's format: its declaration is made on first use.
        otherFirst();
        ASSERT_EQ(m_device->SetFVF(0x42), LU_D3D_OK);
    }

    // One frame with the scene; the states are all set here, since Reset returns them to their
    // defaults. other, when given, is made current before every call that touches GL.
    void DrawScene(ILuDx9Target *other = nullptr)
    {
        const auto otherFirst = [other]() {
            if (other) {
                ASSERT_TRUE(other->MakeCurrent());
            }
        };
        otherFirst();
        ASSERT_EQ(m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET | LU_D3DCLEAR_ZBUFFER, kClearColor,
                                  1.0f, 0),
                  LU_D3D_OK);
        otherFirst();
        ASSERT_EQ(m_device->BeginScene(), LU_D3D_OK);
        // Direct3D's default states, as a frame of the viewer has them: culling of
        // counter-clockwise faces, depth test, and a blend and a scissor rectangle that change
        // nothing here.
        m_device->SetRenderState(LU_D3DRS_CULLMODE, LU_D3DCULL_CCW);
        m_device->SetRenderState(LU_D3DRS_ZENABLE, 1);
        m_device->SetRenderState(LU_D3DRS_ALPHABLENDENABLE, 1);
        m_device->SetRenderState(LU_D3DRS_SRCBLEND, LU_D3DBLEND_ONE);
        m_device->SetRenderState(LU_D3DRS_DESTBLEND, LU_D3DBLEND_ZERO);
        m_device->SetRenderState(LU_D3DRS_SCISSORTESTENABLE, 1);
        const LuD3DRect scissor = {0, 0, kWidth, kHeight};
        m_device->SetScissorRect(&scissor);
        m_device->SetSamplerState(0, LU_D3DSAMP_MINFILTER, LU_D3DTEXF_POINT);
        m_device->SetSamplerState(0, LU_D3DSAMP_MAGFILTER, LU_D3DTEXF_POINT);
        m_device->SetSamplerState(0, LU_D3DSAMP_ADDRESSU, LU_D3DTADDRESS_CLAMP);
        m_device->SetSamplerState(0, LU_D3DSAMP_ADDRESSV, LU_D3DTADDRESS_CLAMP);
        ASSERT_EQ(m_device->SetTexture(0, m_texture), LU_D3D_OK);
        ASSERT_EQ(m_device->SetVertexDeclaration(m_declaration), LU_D3D_OK);
        ASSERT_EQ(m_device->SetStreamSource(0, m_vertices, 0, sizeof(TexturedVertex)), LU_D3D_OK);
        ASSERT_EQ(m_device->SetIndices(m_indices), LU_D3D_OK);
        ASSERT_EQ(m_device->SetVertexShader(m_vertexShader), LU_D3D_OK);
        ASSERT_EQ(m_device->SetPixelShader(m_pixelShader), LU_D3D_OK);
        LuDx9DeviceConstantSink vertexSink(m_device, false), pixelSink(m_device, true);
        const float transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const float tint[4] = {1, 1, 1, 1};
        ASSERT_TRUE(m_vertexTable->SetMatrix(
            &vertexSink, m_vertexTable->GetConstantByName(nullptr, "Transform"), transform));
        ASSERT_TRUE(m_pixelTable->SetVector(
            &pixelSink, m_pixelTable->GetConstantByName(nullptr, "Tint"), tint));
        otherFirst();
        ASSERT_EQ(m_device->DrawIndexedPrimitive(LU_D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), LU_D3D_OK);

        // The fixed-function triangle in the top left corner.
        m_device->SetVertexShader(nullptr);
        m_device->SetPixelShader(nullptr);
        m_device->SetTexture(0, nullptr);
        SetPlainStates();
        m_device->SetTextureStageState(0, LU_D3DTSS_COLOROP, LU_D3DTOP_SELECTARG1);
        m_device->SetTextureStageState(0, LU_D3DTSS_COLORARG1, LU_D3DTA_DIFFUSE);
        ASSERT_EQ(m_device->SetFVF(0x42), LU_D3D_OK);
        const LuDx9ColorVertex triangle[3] = {{-1.0f, 1.0f, 0.25f, kTriangleColor},
                                              {-0.5f, 1.0f, 0.25f, kTriangleColor},
                                              {-1.0f, 0.5f, 0.25f, kTriangleColor}};
        otherFirst();
        ASSERT_EQ(
            m_device->DrawPrimitiveUP(LU_D3DPT_TRIANGLELIST, 1, triangle, sizeof(LuDx9ColorVertex)),
            LU_D3D_OK);
        ASSERT_EQ(m_device->EndScene(), LU_D3D_OK);
        otherFirst();
        ASSERT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), LU_D3D_OK);
    }

    std::vector<uint32_t> Presented()
    {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(m_target.ReadPresented(pixels));
        return pixels;
    }

    // The frame the scene draws: the texture's four texels over the middle, the triangle in
    // the top left corner, the clear colour elsewhere.
    void ExpectScenePicture(const std::vector<uint32_t> &pixels)
    {
        ASSERT_EQ(pixels.size(), size_t(kWidth) * kHeight);
        const struct
        {
            int x, y;
            uint32_t color;
        } kSamples[] = {
            {24, 24, kTexels[0]}, {40, 24, kTexels[1]},   {24, 40, kTexels[2]},
            {40, 40, kTexels[3]}, {2, 2, kTriangleColor}, {60, 60, kClearColor},
            {4, 32, kClearColor}, {32, 4, kClearColor},
        };
        for (const auto &sample : kSamples) {
            SCOPED_TRACE(testing::Message() << "pixel " << sample.x << ", " << sample.y);
            EXPECT_COLOR(pixels[size_t(sample.y) * kWidth + sample.x], sample.color);
        }
    }

    LuDx9Texture *m_texture = nullptr;
    LuDx9VertexBuffer *m_vertices = nullptr;
    LuDx9IndexBuffer *m_indices = nullptr;
    LuDx9VertexDeclaration *m_declaration = nullptr;
    LuDx9VertexShader *m_vertexShader = nullptr;
    LuDx9PixelShader *m_pixelShader = nullptr;
    std::unique_ptr<LuDx9ConstantTable> m_vertexTable;
    std::unique_ptr<LuDx9ConstantTable> m_pixelTable;
};

GLuint CompileProgram(const char *vertexSource, const char *fragmentSource)
{
    const GLuint program = glCreateProgram();
    for (auto [type, source] : {std::pair<GLenum, const char *>{GL_VERTEX_SHADER, vertexSource},
                                {GL_FRAGMENT_SHADER, fragmentSource}}) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    return program;
}

} // namespace

TEST_F(LuDx9GLSharingTest, AnotherUserBetweenFramesFindsDefaultsAndTheNextFrameIsUnchanged)
{
    CreateScene();
    ASSERT_FALSE(HasFatalFailure());
    DrawScene();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<uint32_t> first = Presented();
    ExpectScenePicture(first);

    // After Present the context is as GL makes it, with the target's framebuffer bound.
    ASSERT_TRUE(m_target.MakeCurrent());
    const struct
    {
        const char *name;
        GLenum query;
        GLint expected;
    } kIntegers[] = {
        {"vertex array", GL_VERTEX_ARRAY_BINDING, 0},
        {"program", GL_CURRENT_PROGRAM, 0},
        {"clip origin", GL_CLIP_ORIGIN, GL_LOWER_LEFT},
        {"clip depth", GL_CLIP_DEPTH_MODE, GL_NEGATIVE_ONE_TO_ONE},
        {"front face", GL_FRONT_FACE, GL_CCW},
        {"framebuffer", GL_DRAW_FRAMEBUFFER_BINDING, GLint(m_target.DefaultFramebuffer())},
        {"active texture", GL_ACTIVE_TEXTURE, GL_TEXTURE0},
        {"uniform buffer 0", GL_UNIFORM_BUFFER_BINDING, 0},
    };
    for (const auto &entry : kIntegers) {
        SCOPED_TRACE(entry.name);
        GLint value = -1;
        glGetIntegerv(entry.query, &value);
        EXPECT_EQ(value, entry.expected);
    }
    for (GLenum capability : {GL_CULL_FACE, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_BLEND,
                              GL_SCISSOR_TEST, GL_POLYGON_OFFSET_FILL}) {
        SCOPED_TRACE(testing::Message() << "capability 0x" << std::hex << capability);
        EXPECT_FALSE(glIsEnabled(capability));
    }
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_TRUE(depthMask);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], kWidth);
    EXPECT_EQ(viewport[3], kHeight);
    for (GLuint unit = 0; unit < 4; ++unit) {
        SCOPED_TRACE(testing::Message() << "unit " << unit);
        glActiveTexture(GL_TEXTURE0 + unit);
        GLint sampler = -1, texture = -1;
        glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        EXPECT_EQ(sampler, 0);
        EXPECT_EQ(texture, 0);
    }
    glActiveTexture(GL_TEXTURE0);

    // The other user draws with plain GL in those defaults (a counter-clockwise triangle over
    // the bottom right corner, as GL sees it), then leaves its own state behind.
    GLuint vertexArray = 0;
    glCreateVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    const GLuint program = CompileProgram(
        "#version 450 core\n"
        "void main() {\n"
        "    const vec2 p[3] = vec2[3](vec2(0.5, -1.0), vec2(1.0, -1.0), vec2(1.0, -0.5));\n"
        "    gl_Position = vec4(p[gl_VertexID], 0.0, 1.0);\n}\n",
        "#version 450 core\n"
        "layout(location = 0) out vec4 color;\n"
        "void main() { color = vec4(0.0, 1.0, 1.0, 1.0); }\n");
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    std::vector<uint32_t> overlaid;
    ASSERT_TRUE(m_target.ReadPresented(overlaid));
    EXPECT_COLOR(overlaid[size_t(kHeight - 2) * kWidth + kWidth - 2], 0xFF00FFFFu);
    EXPECT_COLOR(overlaid[size_t(24) * kWidth + 24], kTexels[0]);

    GLuint texture = 0, sampler = 0, buffer = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &texture);
    glTextureStorage2D(texture, 1, GL_RGBA8, 4, 4);
    glCreateSamplers(1, &sampler);
    glCreateBuffers(1, &buffer);
    glNamedBufferData(buffer, 256, nullptr, GL_STATIC_DRAW);
    for (GLuint unit = 0; unit < 4; ++unit) {
        glBindTextureUnit(unit, texture);
        glBindSampler(unit, sampler);
    }
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, buffer);
    glBindBufferBase(GL_UNIFORM_BUFFER, 1, buffer);
    glActiveTexture(GL_TEXTURE3);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 4, 4);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT_AND_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_NEVER);
    glDepthMask(GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_NEVER, 0, 0xFF);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glEnable(GL_COLOR_LOGIC_OP);
    glLogicOp(GL_CLEAR);
    glViewport(0, 0, 1, 1);
    glDepthRange(0.5, 0.5);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 3);
    glProvokingVertex(GL_LAST_VERTEX_CONVENTION);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // The device's next frame is the first one again, and unlocking a texture on the way
    // meets the other user's pixel store settings.
    LuD3DLockedRect locked;
    ASSERT_EQ(m_texture->LockRect(0, &locked, nullptr, 0), LU_D3D_OK);
    ASSERT_EQ(m_texture->UnlockRect(0), LU_D3D_OK);
    DrawScene();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Presented(), first);
    ASSERT_TRUE(m_target.MakeCurrent());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    glDeleteProgram(program);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteTextures(1, &texture);
    glDeleteSamplers(1, &sampler);
    glDeleteBuffers(1, &buffer);
}

TEST_F(LuDx9GLSharingTest, CallsMadeWhileAnotherContextIsCurrentLandInTheDevicesContext)
{
    // A second context with a vertex array and a texture of its own bound.
    LuDx9EglTarget other;
    std::string error;
    ASSERT_TRUE(other.Create(16, 16, &error)) << error;
    GLuint otherArray = 0, otherTexture = 0;
    glCreateVertexArrays(1, &otherArray);
    glBindVertexArray(otherArray);
    glCreateTextures(GL_TEXTURE_2D, 1, &otherTexture);
    glBindTextureUnit(0, otherTexture);

    CreateScene(&other);
    ASSERT_FALSE(HasFatalFailure());
    DrawScene(&other);
    ASSERT_FALSE(HasFatalFailure());
    ExpectScenePicture(Presented());
    ASSERT_TRUE(m_target.MakeCurrent());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // The other context kept its bindings and saw no errors from the device's calls.
    ASSERT_TRUE(other.MakeCurrent());
    GLint array = 0, texture = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &array);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    EXPECT_EQ(GLuint(array), otherArray);
    EXPECT_EQ(GLuint(texture), otherTexture);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Releasing deletes names in the device's context, not in the current one.
    ASSERT_TRUE(other.MakeCurrent());
    m_device->SetTexture(0, nullptr);
    ASSERT_TRUE(other.MakeCurrent());
    m_texture->Release();
    m_texture = nullptr;
    ASSERT_TRUE(other.MakeCurrent());
    EXPECT_TRUE(glIsTexture(otherTexture));
    EXPECT_TRUE(glIsVertexArray(otherArray));
    glDeleteTextures(1, &otherTexture);
    glDeleteVertexArrays(1, &otherArray);
}

TEST_F(LuDx9GLSharingTest, ReplacedContextIsReportedAndResetRebuildsManagedObjects)
{
    CreateScene();
    ASSERT_FALSE(HasFatalFailure());
    DrawScene();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<uint32_t> before = Presented();
    ExpectScenePicture(before);
    // A default-pool render target: lost with the context, and in the way of Reset.
    LuDx9Texture *renderTarget = nullptr;
    ASSERT_EQ(m_device->CreateTexture(8, 8, 1, LU_D3DUSAGE_RENDERTARGET, LU_D3DFMT_A8R8G8B8,
                                      LU_D3DPOOL_DEFAULT, &renderTarget),
              LU_D3D_OK);

    std::string error;
    ASSERT_TRUE(m_target.ReplaceContext(&error)) << error;
    EXPECT_EQ(m_device->TestCooperativeLevel(), LU_D3DERR_DEVICENOTRESET);
    // Until the reset nothing reaches GL: drawing does nothing, presenting fails.
    EXPECT_EQ(m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0), LU_D3D_OK);
    EXPECT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), LU_D3DERR_DEVICELOST);
    // A managed buffer written now keeps what was written for the reset (here: the first
    // vertex written again as it was).
    void *data = nullptr;
    ASSERT_EQ(m_vertices->Lock(0, sizeof(TexturedVertex), &data, 0), LU_D3D_OK);
    TexturedVertex first;
    std::memcpy(&first, data, sizeof(first));
    std::memcpy(data, &first, sizeof(first));
    ASSERT_EQ(m_vertices->Unlock(), LU_D3D_OK);
    EXPECT_EQ(m_device->Reset(&m_parameters), LU_D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->TestCooperativeLevel(), LU_D3DERR_DEVICENOTRESET);
    renderTarget->Release();
    ASSERT_EQ(m_device->Reset(&m_parameters), LU_D3D_OK);
    EXPECT_EQ(m_device->TestCooperativeLevel(), LU_D3D_OK);

    // The same frame from the same objects, in the new context.
    DrawScene();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Presented(), before);
    ASSERT_TRUE(m_target.MakeCurrent());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // A render target made after the reset draws again.
    ASSERT_EQ(m_device->CreateTexture(8, 8, 1, LU_D3DUSAGE_RENDERTARGET, LU_D3DFMT_A8R8G8B8,
                                      LU_D3DPOOL_DEFAULT, &renderTarget),
              LU_D3D_OK);
    LuDx9Surface *surface = nullptr;
    ASSERT_EQ(renderTarget->GetSurfaceLevel(0, &surface), LU_D3D_OK);
    ASSERT_EQ(m_device->ColorFill(surface, nullptr, 0xFF336699), LU_D3D_OK);
    const LuDx9Pixels filled = ReadSurface(surface);
    ASSERT_FALSE(filled.data.empty());
    EXPECT_COLOR(filled.At(4, 4), 0xFF336699u);
    surface->Release();
    renderTarget->Release();
}

namespace {

// The fixture's EGL target with the opaque-alpha choice of another kind of target.
class LuDx9AlphaChoiceTarget final : public ILuDx9Target
{
public:
    LuDx9AlphaChoiceTarget(ILuDx9Target &inner, bool opaque)
        : m_inner(inner)
        , m_opaque(opaque)
    {}
    bool MakeCurrent() override { return m_inner.MakeCurrent(); }
    unsigned int DefaultFramebuffer() override { return m_inner.DefaultFramebuffer(); }
    void GetSize(int &width, int &height) override { m_inner.GetSize(width, height); }
    bool SwapBuffers(int interval) override { return m_inner.SwapBuffers(interval); }
    uint64_t ContextGeneration() override { return m_inner.ContextGeneration(); }
    bool NeedsOpaqueAlpha() override { return m_opaque; }

private:
    ILuDx9Target &m_inner;
    bool m_opaque;
};

} // namespace

TEST_F(LuDx9GLSharingTest, OpaqueAlphaOfAnXBackBufferIsTheTargetsChoice)
{
    const struct
    {
        bool opaque;
        uint32_t shown;
    } kCases[] = {{true, 0xFFFF8000}, {false, 0x00FF8000}};
    for (const auto &entry : kCases) {
        SCOPED_TRACE(entry.opaque ? "a target that needs opaque alpha"
                                  : "a target composed without alpha");
        LuDx9AlphaChoiceTarget target(m_target, entry.opaque);
        LuD3DPresentParameters parameters = m_parameters;
        parameters.BackBufferFormat = LU_D3DFMT_X8R8G8B8;
        LuDx9Device *device = nullptr;
        ASSERT_EQ(m_d3d->CreateDevice(0, LU_D3DDEVTYPE_HAL, &target,
                                      LU_D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &device),
                  LU_D3D_OK);
        // The X channel keeps what the clear wrote: 0.
        ASSERT_EQ(device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0x00FF8000, 1.0f, 0), LU_D3D_OK);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), LU_D3D_OK);
        std::vector<uint32_t> shown;
        ASSERT_TRUE(m_target.ReadPresented(shown));
        EXPECT_COLOR(shown[0], entry.shown);
        EXPECT_EQ(device->Release(), 0u);
    }
}
