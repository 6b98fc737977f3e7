// Shaders on the device: HLSL and assembly pairs, mixed pairs, shader stages beside the fixed
// function, constants through the constant table and through raw register writes, samplers by
// register, and the creation rules.
#include "LuDx9Assembler.h"
#include "LuDx9HlslCompiler.h"
#include "LuDx9ShaderCode.h"
#include "LuDx9ShaderObjects.h"
#include "LuDx9TestFixture.h"

namespace {

// Compiles small HLSL and assembly sources to shader code, creates device shaders from them and
// checks what the device does with them. The drawing tests follow one path: bind shaders, textures
// and registers, draw a quad into a cleared back buffer, read it back and compare chosen pixels
// with colours worked out from texel, vertex colour and tint. Two further tests check which code
// creation refuses and how a failed link is reported. The fixture owns a one-texel texture; each
// test creates its shaders, unbinds them and then releases them. Registers and render states live
// on the device, so they carry over from one draw to the next within a test.
const char kHlsl[] = R"(
float4x4 WorldViewProj;
float4 Tint = {1, 1, 1, 1};
bool Invert;
sampler2D DiffuseMap : register(s3);

struct VS_OUTPUT
{
    float4 Position : POSITION;
    float2 Tex : TEXCOORD0;
    float4 Color : COLOR0;
};

VS_OUTPUT VertexMain(float4 pos : POSITION, float2 tex : TEXCOORD0, float4 color : COLOR0)
{
    VS_OUTPUT o;
    o.Position = mul(pos, WorldViewProj);
    o.Tex = tex;
    o.Color = color;
    return o;
}

float4 PixelMain(float2 tex : TEXCOORD0, float4 color : COLOR0) : COLOR0
{
    float4 c = tex2D(DiffuseMap, tex) * color * Tint;
    if (Invert)
        c.rgb = 1 - c.rgb;
    return c;
}

float4 ColorOnly(float4 color : COLOR0) : COLOR0
{
    return color * Tint;
}
)";

// m4x4 takes the dot product of the position with c0, c1, c2 and c3 in turn, so each register must
// hold one column of a row-vector matrix. This is the same layout that VertexMain's packed matrix
// uses.
const char kVs11[] = "vs_1_1\n"
                     "dcl_position v0\n"
                     "dcl_texcoord v1\n"
                     "dcl_color v2\n"
                     "m4x4 oPos, v0, c0\n"
                     "mov oT0, v1\n"
                     "mov oD0, v2\n";
// The texture comes from sampler 0 and the tint from c2, whereas PixelMain reads sampler 3 and,
// for its tint, c0. Tests that use both shaders have to fill both places.
const char kPs11[] = "ps_1_1\n"
                     "tex t0\n"
                     "mul r0, t0, v0\n"
                     "mul r0, r0, c2\n";

// Position, diffuse colour, one texture coordinate (FVF 0x142).
struct Vertex
{
    // The members must stay in this order without gaps, because Draw passes the struct as raw
    // vertex memory with sizeof(Vertex), 24 bytes, as the stride.
    float x, y, z;
    uint32_t color;
    float u, v;
};

// Adds a shared texture, compile and create helpers and a full-viewport draw to the device
// fixture. MakeVs and MakePs hand the caller a reference to release.
class LuDx9GLShaderTest : public LuDx9GLTest
{
protected:
    void SetUp() override
    {
        LuDx9GLTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before the device is used.
        if (HasFatalFailure()) {
            return;
        }
        SetPlainStates();
        const uint32_t texel = 0xFFFF8000; // R 1, G 0.5, B 0
        ASSERT_EQ(
            m_device->CreateTexture(1, 1, 1, 0, LU_D3DFMT_A8R8G8B8, LU_D3DPOOL_MANAGED, &m_texture),
            LU_D3D_OK);
        LuD3DLockedRect locked;
        ASSERT_EQ(m_texture->LockRect(0, &locked, nullptr, 0), LU_D3D_OK);
        std::memcpy(locked.pBits, &texel, 4);
        ASSERT_EQ(m_texture->UnlockRect(0), LU_D3D_OK);
    }
    void TearDown() override
    {
        // SetUp may have stopped before there was a device. Unbinding here also covers a test that
        // left early through a failed ASSERT with its shaders still set.
        if (m_device) {
            m_device->SetVertexShader(nullptr);
            m_device->SetPixelShader(nullptr);
            // Samplers 0 to 3 include the two that the tests use, 0 and 3.
            for (uint32_t s = 0; s < 4; ++s)
                m_device->SetTexture(s, nullptr);
        }
        if (m_texture)
            m_texture->Release();
        LuDx9GLTest::TearDown();
    }

    // Compiles one entry point of kHlsl. The constant table is filled only for callers that pass a
    // place for it. A failed compile is recorded with EXPECT, since ASSERT cannot be used in a
    // function that returns a value.
    std::vector<uint8_t> Hlsl(const char *entry, const char *profile,
                              std::unique_ptr<LuDx9ConstantTable> *table = nullptr)
    {
        std::vector<uint8_t> code;
        std::string msgs;
        EXPECT_TRUE(LuDx9CompileShader(kHlsl, 0, nullptr, entry, profile, 0, &code, &msgs, table))
            << msgs;
        return code;
    }
    std::vector<uint8_t> Asm(const char *source)
    {
        std::vector<uint8_t> code;
        std::string msgs;
        EXPECT_TRUE(LuDx9AssembleShader(source, 0, nullptr, 0, &code, &msgs)) << msgs;
        return code;
    }
    // The shader stays null if creation fails without setting it, so callers assert on the pointer
    // before they bind it.
    LuDx9VertexShader *MakeVs(const std::vector<uint8_t> &code)
    {
        LuDx9VertexShader *s = nullptr;
        EXPECT_EQ(m_device->CreateVertexShader(reinterpret_cast<const uint32_t *>(code.data()), &s),
                  LU_D3D_OK);
        return s;
    }
    LuDx9PixelShader *MakePs(const std::vector<uint8_t> &code)
    {
        LuDx9PixelShader *s = nullptr;
        EXPECT_EQ(m_device->CreatePixelShader(reinterpret_cast<const uint32_t *>(code.data()), &s),
                  LU_D3D_OK);
        return s;
    }

    // A quad over the whole viewport, white vertex colour unless given.
    LuDx9Pixels Draw(uint32_t color = 0xFFFFFFFF)
    {
        // Both triangles run clockwise on the screen. The v coordinate is 0 at the top, where y is
        // 1.
        const Vertex quad[6] = {{-1, -1, 0, color, 0, 1}, {-1, 1, 0, color, 0, 0},
                                {1, 1, 0, color, 1, 0},   {-1, -1, 0, color, 0, 1},
                                {1, 1, 0, color, 1, 0},   {1, -1, 0, color, 1, 1}};
        // Clearing to zero, alpha included, lets a test tell an uncovered pixel (0x00000000) from
        // one drawn in opaque black (0xFF000000).
        EXPECT_EQ(m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0, 1.0f, 0), LU_D3D_OK);
        EXPECT_EQ(m_device->SetFVF(0x142), LU_D3D_OK);
        EXPECT_EQ(m_device->BeginScene(), LU_D3D_OK);
        EXPECT_EQ(m_device->DrawPrimitiveUP(LU_D3DPT_TRIANGLELIST, 2, quad, sizeof(Vertex)),
                  LU_D3D_OK);
        EXPECT_EQ(m_device->EndScene(), LU_D3D_OK);
        return ReadBackBuffer();
    }

    // Row-vector matrix scaling by one half and moving x right by one half: the quad covers
    // x 16..48 -> 32..64 of the 64 pixels, y 16..48.
    static void HalfRight(float m[16])
    {
        // The translation sits in the last row, as row vectors need: x becomes 0.5x + 0.5, so
        // -1..1 maps to 0..1, and y becomes 0.5y, so -1..1 maps to -0.5..0.5.
        const float v[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, 1};
        std::copy(v, v + 16, m);
    }

    // Owned by the fixture and null until SetUp has created it.
    LuDx9Texture *m_texture = nullptr;
};

} // namespace

TEST_F(LuDx9GLShaderTest, HlslPairTakesItsMatrixThroughTheTableOrTheRegisters)
{
    std::unique_ptr<LuDx9ConstantTable> vsTable, psTable;
    LuDx9VertexShader *vs = MakeVs(Hlsl("VertexMain", "vs_2_0", &vsTable));
    LuDx9PixelShader *ps = MakePs(Hlsl("PixelMain", "ps_2_0", &psTable));
    ASSERT_TRUE(vs && ps && vsTable && psTable);
    ASSERT_EQ(m_device->SetVertexShader(vs), LU_D3D_OK);
    ASSERT_EQ(m_device->SetPixelShader(ps), LU_D3D_OK);
    // The sampler is s3: the texture goes to sampler 3, not 0.
    ASSERT_EQ(m_device->SetTexture(3, m_texture), LU_D3D_OK);
    // The flag selects the stage whose registers the sink writes: false for vertex, true for
    // pixel.
    LuDx9DeviceConstantSink vsSink(m_device, false), psSink(m_device, true);
    // Tint gets its initial value of all ones from here. The expected colour below is the bare
    // texel, which needs a tint of one.
    ASSERT_TRUE(psTable->SetDefaults(&psSink));
    float m[16];
    HalfRight(m);
    ASSERT_TRUE(
        vsTable->SetMatrix(&vsSink, vsTable->GetConstantByName(nullptr, "WorldViewProj"), m));
    LuDx9Pixels p = Draw();
    // Pixel (48, 32) is the centre of the moved quad. Pixel (16, 32) lies to its left and (48, 8)
    // above it, so both would be drawn if the matrix were ignored.
    EXPECT_COLOR(p.At(48, 32), 0xFFFF8000u);
    EXPECT_COLOR(p.At(16, 32), 0x00000000u);
    EXPECT_COLOR(p.At(48, 8), 0x00000000u);

    // The same matrix written straight into c0..c3 (columns, as column_major packs them), and
    // the bool flag through its register.
    LuDx9ConstantDesc d;
    unsigned n = 1;
    ASSERT_TRUE(
        vsTable->GetConstantDesc(vsTable->GetConstantByName(nullptr, "WorldViewProj"), &d, &n));
    // Zeroing the registers first wipes out what the table wrote, so the picture drawn afterwards
    // can only come from the raw column write.
    const float zero[16] = {};
    ASSERT_EQ(m_device->SetVertexShaderConstantF(d.RegisterIndex, zero, 4), LU_D3D_OK);
    EXPECT_COLOR(Draw().At(48, 32), 0x00000000u); // collapsed to nothing
    // Transposes m by hand, which SetMatrix did before. The x translation m[12] lands in
    // columns[3], making the first register (0.5, 0, 0, 0.5).
    float columns[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            columns[4 * j + i] = m[4 * i + j];
    ASSERT_EQ(m_device->SetVertexShaderConstantF(d.RegisterIndex, columns, 4), LU_D3D_OK);
    ASSERT_TRUE(psTable->GetConstantDesc(psTable->GetConstantByName(nullptr, "Invert"), &d, &n));
    ASSERT_EQ(d.RegisterSet, LU_DX9_RS_BOOL);
    const int on = 1;
    ASSERT_EQ(m_device->SetPixelShaderConstantB(d.RegisterIndex, &on, 1), LU_D3D_OK);
    p = Draw();
    // Inverting swaps full red and zero blue, while green stays near one half. Alpha is not
    // inverted and remains 0xFF.
    EXPECT_COLOR(p.At(48, 32), 0xFF0080FFu);
    EXPECT_COLOR(p.At(16, 32), 0x00000000u);
    // The draws above changed only constants, so they share a single linked program.
    EXPECT_EQ(m_device->GetShaderProgramCount(), 1u);

    m_device->SetVertexShader(nullptr);
    m_device->SetPixelShader(nullptr);
    vs->Release();
    ps->Release();
    EXPECT_EQ(m_device->GetShaderProgramCount(), 0u); // programs go with their shaders
}

TEST_F(LuDx9GLShaderTest, AssemblyAndMixedPairs)
{
    float m[16];
    HalfRight(m);
    // One transposed matrix serves both vertex shaders, since m4x4 and the compiled mul read
    // c0..c3 the same way.
    float rows[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            rows[4 * j + i] = m[4 * i + j];
    // Halves red only: the texel (1, 0.5, 0) times white times this tint gives (0.5, 0.5, 0),
    // which is 0xFF808000 for each pair.
    const float tint[4] = {0.5f, 1, 1, 1};
    struct Pair
    {
        const char *name;
        std::vector<uint8_t> vs, ps;
        uint32_t expected;
    };
    const Pair pairs[] = {
        {"vs_1_1 + ps_1_1", Asm(kVs11), Asm(kPs11), 0xFF808000u},
        {"HLSL vs_2_0 + ps_1_1", Hlsl("VertexMain", "vs_2_0"), Asm(kPs11), 0xFF808000u},
        {"vs_1_1 + HLSL ps_2_0", Asm(kVs11), Hlsl("PixelMain", "ps_2_0"), 0xFF808000u},
    };
    // Bound to both samplers because kPs11 reads sampler 0 and PixelMain reads sampler 3.
    ASSERT_EQ(m_device->SetTexture(0, m_texture), LU_D3D_OK);
    ASSERT_EQ(m_device->SetTexture(3, m_texture), LU_D3D_OK);
    for (const Pair &p : pairs) {
        SCOPED_TRACE(p.name);
        LuDx9VertexShader *vs = MakeVs(p.vs);
        LuDx9PixelShader *ps = MakePs(p.ps);
        ASSERT_TRUE(vs && ps);
        m_device->SetVertexShader(vs);
        m_device->SetPixelShader(ps);
        // Raw registers for every stage: c0..c3 the transform, c2 of the pixel stage the tint
        // (Tint of the HLSL pixel shader is c0).
        ASSERT_EQ(m_device->SetVertexShaderConstantF(0, rows, 4), LU_D3D_OK);
        // The tint goes to c2 for kPs11 and to c0 for PixelMain. Each shader ignores the other
        // register, so both can be written for every pair.
        ASSERT_EQ(m_device->SetPixelShaderConstantF(2, tint, 1), LU_D3D_OK);
        ASSERT_EQ(m_device->SetPixelShaderConstantF(0, tint, 1), LU_D3D_OK);
        const LuDx9Pixels px = Draw();
        EXPECT_COLOR(px.At(48, 32), p.expected);
        EXPECT_COLOR(px.At(16, 32), 0x00000000u);
        m_device->SetVertexShader(nullptr);
        m_device->SetPixelShader(nullptr);
        vs->Release();
        ps->Release();
    }
}

TEST_F(LuDx9GLShaderTest, ShaderStagesBesideTheFixedFunction)
{
    const float tint[4] = {0.5f, 0.5f, 1, 1};
    // Vertex shader with the fixed-function pixel stage: texture stage 0 modulates the
    // texture and the diffuse colour by default.
    LuDx9VertexShader *vs = MakeVs(Hlsl("VertexMain", "vs_2_0"));
    ASSERT_TRUE(vs);
    float m[16];
    HalfRight(m);
    float columns[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            columns[4 * j + i] = m[4 * i + j];
    m_device->SetVertexShaderConstantF(0, columns, 4);
    m_device->SetTexture(0, m_texture);
    m_device->SetVertexShader(vs);
    // The vertex colour (0.5, 0.5, 1) times the texel (1, 0.5, 0) gives (0.5, 0.25, 0), the
    // 0x804000 expected below.
    LuDx9Pixels p = Draw(0xFF8080FF);
    EXPECT_COLOR(p.At(48, 32), 0xFF804000u);
    EXPECT_COLOR(p.At(16, 32), 0x00000000u);
    m_device->SetVertexShader(nullptr);
    vs->Release();

    // Fixed-function vertex stage (identity transforms) with a pixel shader reading COLOR0.
    LuDx9PixelShader *ps = MakePs(Hlsl("ColorOnly", "ps_2_0"));
    ASSERT_TRUE(ps);
    m_device->SetPixelShaderConstantF(0, tint, 1);
    m_device->SetPixelShader(ps);
    p = Draw(0xFF00FF80);
    // The vertex colour (0, 1, 0.5) times the tint (0.5, 0.5, 1) gives (0, 0.5, 0.5). Both pixels
    // lie outside the area HalfRight would cover, so they also show that the matrix still in the
    // vertex registers no longer applies.
    EXPECT_COLOR(p.At(8, 8), 0xFF008080u);
    EXPECT_COLOR(p.At(56, 56), 0xFF008080u);
    m_device->SetPixelShader(nullptr);
    ps->Release();
}

TEST_F(LuDx9GLShaderTest, CreationChecksTheCode)
{
    const std::vector<uint8_t> vsCode = Hlsl("VertexMain", "vs_2_0");
    const std::vector<uint8_t> psCode = Asm(kPs11);
    LuDx9VertexShader *vs = nullptr;
    LuDx9PixelShader *ps = nullptr;
    // The wrong kind, tx_1_0, garbage and null are refused.
    EXPECT_EQ(m_device->CreateVertexShader(reinterpret_cast<const uint32_t *>(psCode.data()), &vs),
              LU_D3DERR_INVALIDCALL);
    EXPECT_EQ(vs, nullptr);
    EXPECT_EQ(m_device->CreatePixelShader(reinterpret_cast<const uint32_t *>(vsCode.data()), &ps),
              LU_D3DERR_INVALIDCALL);
    std::vector<uint8_t> tx;
    std::string msgs;
    // This compile must succeed, so that the refusal that follows is about the profile and not
    // about missing code.
    ASSERT_TRUE(LuDx9CompileShader("float4 F(float2 p : POSITION) : COLOR { return 1; }", 0,
                                   nullptr, "F", "tx_1_0", 0, &tx, &msgs, nullptr));
    EXPECT_EQ(m_device->CreatePixelShader(reinterpret_cast<const uint32_t *>(tx.data()), &ps),
              LU_D3DERR_INVALIDCALL);
    const uint32_t junk[8] = {0xFFFF0200, 0x12345678, 0, 0, 0, 0, 0, 0x0000FFFF};
    EXPECT_EQ(m_device->CreatePixelShader(junk, &ps), LU_D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->CreatePixelShader(nullptr, &ps), LU_D3DERR_INVALIDCALL);
    EXPECT_EQ(
        m_device->CreatePixelShader(reinterpret_cast<const uint32_t *>(psCode.data()), nullptr),
        LU_D3DERR_INVALIDCALL);
    // GetFunction gives the code back; Get* adds a reference.
    ps = MakePs(psCode);
    ASSERT_TRUE(ps);
    uint32_t size = 0;
    // With a null buffer the call only reports the size in bytes, which is then used to allocate
    // the buffer.
    ASSERT_EQ(ps->GetFunction(nullptr, &size), LU_D3D_OK);
    EXPECT_EQ(size, psCode.size());
    std::vector<uint8_t> back(size);
    ASSERT_EQ(ps->GetFunction(back.data(), &size), LU_D3D_OK);
    EXPECT_EQ(back, psCode);
    // One byte short is enough for a refusal.
    uint32_t tooSmall = size - 1;
    EXPECT_EQ(ps->GetFunction(back.data(), &tooSmall), LU_D3DERR_INVALIDCALL);
    ASSERT_EQ(m_device->SetPixelShader(ps), LU_D3D_OK);
    LuDx9PixelShader *got = nullptr;
    ASSERT_EQ(m_device->GetPixelShader(&got), LU_D3D_OK);
    EXPECT_EQ(got, ps);
    got->Release();
    m_device->SetPixelShader(nullptr);
    // The count reaches zero only because the reference from GetPixelShader was released and the
    // shader was unbound first.
    EXPECT_EQ(ps->Release(), 0u);
}

// A pair the driver cannot link fails its draws, and the driver's reason is told once.
TEST_F(LuDx9GLShaderTest, APairThatDoesNotLinkSaysWhyOnceAndFailsItsDraws)
{
    const std::vector<uint8_t> good = Hlsl("ColorOnly", "ps_2_0");
    // Unpacks valid compiled code so that its GLSL text can be edited and packed again. The result
    // still passes creation, which leaves the error to be found when the pair is linked for a
    // draw.
    std::unique_ptr<LuDx9ShaderCode> stage = LuDx9ShaderCode::Deserialize(good.data(), good.size());
    ASSERT_TRUE(stage);
    const size_t body = stage->glsl.find("lu_main();");
    // insert needs a real position, so the test stops here if the generated text has no such call.
    ASSERT_NE(body, std::string::npos);
    stage->glsl.insert(body, "lu_undeclared_name = vec4(0.0);\n");
    const std::vector<uint8_t> broken = stage->Serialize();
    LuDx9VertexShader *vs = MakeVs(Hlsl("VertexMain", "vs_2_0"));
    LuDx9PixelShader *ps = MakePs(broken);
    ASSERT_TRUE(vs && ps);
    ASSERT_EQ(m_device->SetVertexShader(vs), LU_D3D_OK);
    ASSERT_EQ(m_device->SetPixelShader(ps), LU_D3D_OK);
    const Vertex quad[3] = {
        {-1, -1, 0, 0xFFFFFFFF, 0, 1}, {-1, 1, 0, 0xFFFFFFFF, 0, 0}, {1, 1, 0, 0xFFFFFFFF, 1, 0}};
    ASSERT_EQ(m_device->SetFVF(0x142), LU_D3D_OK);
    ASSERT_EQ(m_device->BeginScene(), LU_D3D_OK);
    // The capture spans both draws, so a repeated message would show up. Nothing between here and
    // GetCapturedStderr may leave the test early, or stderr would stay captured.
    testing::internal::CaptureStderr();
    const LuHResult first =
        m_device->DrawPrimitiveUP(LU_D3DPT_TRIANGLELIST, 1, quad, sizeof(Vertex));
    const LuHResult second =
        m_device->DrawPrimitiveUP(LU_D3DPT_TRIANGLELIST, 1, quad, sizeof(Vertex));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(m_device->EndScene(), LU_D3D_OK);
    EXPECT_EQ(first, LU_D3DERR_INVALIDCALL);
    EXPECT_EQ(second, LU_D3DERR_INVALIDCALL);
    const std::string heading = "LuDx9: shader program failed to link: pixel stage: ";
    // Position 0 means nothing was printed before the message, and the search from position 1
    // finds any second copy.
    EXPECT_EQ(said.find(heading), 0u) << said;
    EXPECT_EQ(said.find(heading, 1), std::string::npos) << said;
    EXPECT_NE(said.find("lu_undeclared_name"), std::string::npos) << said;
    m_device->SetVertexShader(nullptr);
    m_device->SetPixelShader(nullptr);
    vs->Release();
    ps->Release();
}

TEST_F(LuDx9GLShaderTest, AlphaTestFollowsThePixelShader)
{
    LuDx9PixelShader *hlsl = MakePs(Hlsl("ColorOnly", "ps_2_0"));
    LuDx9PixelShader *assembly = MakePs(Asm("ps_2_0\ndcl v0\nmul r0, v0, c0\nmov oC0, r0\n"));
    ASSERT_TRUE(hlsl && assembly);
    // A tint of one leaves alpha as the vertex colour gives it. Both shaders read it from c0.
    const float tint[4] = {1, 1, 1, 1};
    m_device->SetPixelShaderConstantF(0, tint, 1);
    m_device->SetRenderState(LU_D3DRS_ALPHATESTENABLE, 1);
    m_device->SetRenderState(LU_D3DRS_ALPHAFUNC, LU_D3DCMP_GREATER);
    // With GREATER, alpha must exceed 0x80: 0x40 fails and the cleared zero remains, while 0xC0
    // passes.
    m_device->SetRenderState(LU_D3DRS_ALPHAREF, 0x80);
    for (LuDx9PixelShader *ps : {hlsl, assembly}) {
        SCOPED_TRACE(ps == hlsl ? "HLSL" : "assembly");
        m_device->SetPixelShader(ps);
        EXPECT_COLOR(Draw(0x40FFFFFF).At(32, 32), 0x00000000u); // alpha 0x40: discarded
        EXPECT_COLOR(Draw(0xC0FFFFFF).At(32, 32), 0xC0FFFFFFu); // alpha 0xC0: drawn
        // The same shader stays bound while the test is switched off, so the draw must follow the
        // render state alone. It is switched on again for the next shader in the loop.
        m_device->SetRenderState(LU_D3DRS_ALPHATESTENABLE, 0);
        EXPECT_COLOR(Draw(0x40FFFFFF).At(32, 32), 0x40FFFFFFu);
        m_device->SetRenderState(LU_D3DRS_ALPHATESTENABLE, 1);
    }
    m_device->SetPixelShader(nullptr);
    hlsl->Release();
    assembly->Release();
}
