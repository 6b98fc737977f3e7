// Render tests on the EGL harness: HLSL and assembly shader pairs draw the expected pixels,
// with constants set through the constant table and through raw register writes.
#include "LuDx9Assembler.h"
#include "LuDx9HlslCompiler.h"
#include "LuDx9ShaderProgram.h"
#include "LuDx9TestContext.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

namespace {

// WorldViewProj has no initialiser, so a test must set it before drawing. Tint defaults to white
// and leaves the product of texture and vertex colour unchanged once the defaults are in the
// registers. The position stands on the left of mul, which makes it a row vector and puts the
// translation in the matrix's last row.
const char kHlslPair[] = R"(
float4x4 WorldViewProj;
float4 Tint = {1, 1, 1, 1};
sampler2D DiffuseMap;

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
    return tex2D(DiffuseMap, tex) * color * Tint;
}
)";

// The table stays null for a shader that came from Assemble; the mixed-pair test uses this to tell
// the two kinds apart.
struct Compiled
{
    std::unique_ptr<LuDx9ShaderCode> code;
    std::unique_ptr<LuDx9ConstantTable> table;
};

// Uses EXPECT because a fatal gtest assertion cannot stand in a function that returns a value.
// After a failure code may be null, so callers assert on it before they link.
Compiled CompileHlsl(const char *src, const char *entry, const char *profile, unsigned flags = 0)
{
    Compiled c;
    std::vector<uint8_t> bytes;
    std::string msgs;
    EXPECT_TRUE(LuDx9CompileShader(src, 0, nullptr, entry, profile, flags, &bytes, &msgs, &c.table))
        << msgs;
    std::string err;
    c.code = LuDx9TranslateShader(bytes.data(), bytes.size(), &err);
    EXPECT_TRUE(c.code) << err;
    return c;
}

// The assembly counterpart of CompileHlsl, with the same rule: check the result for null. It
// yields no constant table, so constants go in by register number.
std::unique_ptr<LuDx9ShaderCode> Assemble(const char *src)
{
    std::vector<uint8_t> bytes;
    std::string msgs;
    EXPECT_TRUE(LuDx9AssembleShader(src, 0, nullptr, 0, &bytes, &msgs)) << msgs;
    std::string err;
    std::unique_ptr<LuDx9ShaderCode> c = LuDx9TranslateShader(bytes.data(), bytes.size(), &err);
    EXPECT_TRUE(c) << err;
    return c;
}

// Row-vector matrix (D3DXMATRIX layout) that scales x and y and moves x.
void ScaleMove(float sx, float sy, float tx, float m[16])
{
    // The translation sits in element 12, the start of the fourth row. With sx and tx both 0.5, x'
    // = 0.5 * x + 0.5, so x = -1 goes to 0 and x = 1 stays at 1.
    const float v[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, tx, 0, 0, 1};
    std::copy(v, v + 16, m);
}

// A quad over the whole clip square with texcoords and a vertex colour.
std::vector<float> Quad(float r, float g, float b, float a)
{
    // Two triangles sharing a diagonal, ten floats to a vertex. The v coordinate is (1 - y) / 2,
    // so the top edge of the screen reads v = 0.
    const float xy[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    std::vector<float> v;
    for (auto &p : xy) {
        const float q[] = {p[0], p[1], 0, 1, (p[0] + 1) / 2, (1 - p[1]) / 2, r, g, b, a};
        v.insert(v.end(), q, q + 10);
    }
    return v;
}

// Must describe the vertices of Quad in order: 4 + 2 + 4 = 10 floats. A shader that declares fewer
// inputs is drawn with the same layout.
const std::vector<LuDx9TestElement> kLayout = {
    {LU_DX9_USAGE_POSITION, 0, 4}, {LU_DX9_USAGE_TEXCOORD, 0, 2}, {LU_DX9_USAGE_COLOR, 0, 4}};

// Rows count from the top of the target. Alpha is not compared, so an expectation covers red,
// green and blue. The tolerance absorbs 8-bit rounding such as 128 / 255 = 0.502 against 0.5.
void ExpectPixel(const LuDx9TestTarget &t, int x, int y, float r, float g, float b)
{
    const std::vector<float> p = t.Pixel(x, y);
    EXPECT_NEAR(p[0], r, 0.02) << "at " << x << "," << y;
    EXPECT_NEAR(p[1], g, 0.02) << "at " << x << "," << y;
    EXPECT_NEAR(p[2], b, 0.02) << "at " << x << "," << y;
}

class LuDx9Render : public ::testing::Test
{
protected:
    // A fatal failure here makes gtest skip the test body, so no test issues GL calls without a
    // context.
    void SetUp() override { ASSERT_TRUE(m_ctx.Valid()) << m_ctx.Error(); }
    // gtest builds a new fixture object for each test, so each one starts with a context of its
    // own. The member outlives the GL objects held by locals of the test body.
    LuDx9TestContext m_ctx;
};

} // namespace

TEST_F(LuDx9Render, HlslPairWithMatrixFromConstantTableAndFromRegisters)
{
    for (unsigned flags : {0u, LU_DX9_SHADER_PACKMATRIX_ROWMAJOR}) {
        SCOPED_TRACE(flags ? "row_major packing" : "column_major packing");
        Compiled vs = CompileHlsl(kHlslPair, "VertexMain", "vs_2_0", flags);
        // The pixel shader uses no matrix, so the packing flag has nothing to change in it.
        Compiled ps = CompileHlsl(kHlslPair, "PixelMain", "ps_2_0");
        ASSERT_TRUE(vs.code && ps.code);
        std::string log;
        std::unique_ptr<LuDx9ShaderProgram> prog =
            LuDx9ShaderProgram::Link(vs.code.get(), ps.code.get(), &log);
        ASSERT_TRUE(prog) << log;
        const unsigned tex = LuDx9TestTexture(0, 255, 128, 0, 255);

        // Half-size quad moved right: covers x in [0, 1] of clip space, y in [-0.5, 0.5].
        float m[16];
        // On the 64 x 64 target the quad covers columns 32 to 63 and rows 16 to 47. That explains
        // the three probes below: (48, 32) is inside, (16, 32) is to the left and (48, 4) is
        // above.
        ScaleMove(0.5f, 0.5f, 0.5f, m);
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "constant table" : "raw registers");
            // The target and the register files are made anew for each pass. A matrix or an image
            // left by the constant table pass could otherwise make the raw register pass succeed.
            LuDx9TestTarget target(64, 64);
            LuDx9RegisterFile vsRegs, psRegs;
            // Tint's initialiser takes effect through this call, which copies it to the registers;
            // skipped, the shader would multiply by whatever the register file starts with.
            ASSERT_TRUE(ps.table->SetDefaults(&psRegs));
            if (pass == 0) {
                ASSERT_TRUE(vs.table->SetMatrix(
                    &vsRegs, vs.table->GetConstantByName(nullptr, "WorldViewProj"), m));
            } else {
                // column_major: register c(n + j) holds column j of the matrix.
                LuDx9ConstantDesc d;
                unsigned n = 1;
                ASSERT_TRUE(vs.table->GetConstantDesc(
                    vs.table->GetConstantByName(nullptr, "WorldViewProj"), &d, &n));
                // Transposes m. For j = 0 it picks elements 0, 4, 8 and 12, which are 0.5, 0, 0
                // and 0.5; the dot product with (x, y, 0, 1) is 0.5 * x + 0.5, the same move as in
                // ScaleMove.
                float regs[16];
                for (int j = 0; j < 4; ++j)
                    for (int i = 0; i < 4; ++i)
                        regs[4 * j + i] = m[4 * i + j];
                // The first register comes from the constant's description, so the test does not
                // depend on where the compiler placed the matrix.
                ASSERT_TRUE(vsRegs.SetFloatRegisters(d.RegisterIndex, regs, 4));
            }
            prog->Use(&vsRegs, &psRegs);
            LuDx9TestDraw(*prog, kLayout, Quad(1, 1, 1, 1));
            ExpectPixel(target, 48, 32, 1.0f, 128 / 255.0f, 0.0f); // inside
            ExpectPixel(target, 16, 32, 0, 0, 0);                  // left half stays clear
            ExpectPixel(target, 48, 4, 0, 0, 0);                   // above the quad
        }
        glDeleteTextures(1, &tex);
    }
}

namespace {

// m4x4 stands for four dot products with c0 to c3, one for each component of oPos. The coordinates
// and the colour pass through unchanged to oT0 and oD0.
const char kVs11[] = "vs_1_1\n"
                     "dcl_position v0\n"
                     "dcl_texcoord v1\n"
                     "dcl_color v2\n"
                     "m4x4 oPos, v0, c0\n"
                     "mov oT0, v1\n"
                     "mov oD0, v2\n";
// In ps_1_1 the tex instruction samples stage 0 with the coordinates of t0 and leaves the colour
// in t0, so the next line multiplies texture by vertex colour. The tint is expected in c2.
const char kPs11[] = "ps_1_1\n"
                     "tex t0\n"
                     "mul r0, t0, v0\n"
                     "mul r0, r0, c2\n";
// The same transform written out as dp4 instructions. The colour comes from c4 and not from the
// vertex, so a draw fails visibly when c4 does not arrive.
const char kVs20[] = "vs_2_0\n"
                     "dcl_position v0\n"
                     "dcl_texcoord v1\n"
                     "dp4 oPos.x, v0, c0\n"
                     "dp4 oPos.y, v0, c1\n"
                     "dp4 oPos.z, v0, c2\n"
                     "dp4 oPos.w, v0, c3\n"
                     "mov oT0.xy, v1\n"
                     "mov oD0, c4\n";
// c1 is defined in the shader itself and adds 1 to blue. The texture has no blue, so blue 1 in the
// result can come from this constant alone, which shows that def values reach the program.
const char kPs20[] = "ps_2_0\n"
                     "dcl t0.xy\n"
                     "dcl v0\n"
                     "dcl_2d s0\n"
                     "def c1, 0, 0, 1, 0\n"
                     "texld r0, t0, s0\n"
                     "mul r0, r0, v0\n"
                     "add r0, r0, c1\n"
                     "mov oC0, r0\n";
// Model 3 has no oT0 or oD0: the dcl lines give the output registers their semantics, and the
// pixel shader's TEXCOORD0 and COLOR0 find them by semantic, whatever the register numbers.
const char kVs30[] = "vs_3_0\n"
                     "dcl_position v0\n"
                     "dcl_texcoord v1\n"
                     "dcl_position o0\n"
                     "dcl_texcoord0 o1.xy\n"
                     "dcl_color o2\n"
                     "m4x4 o0, v0, c0\n"
                     "mov o1.xy, v1\n"
                     "mov o2, c4\n";

// Describes one half of a pair. The entry decides the route: with a name the source is compiled as
// HLSL for the profile, without one it is assembled and the profile is unused.
struct Stage
{
    const char *source;
    const char *entry; // null: assembly
    const char *profile;
};

} // namespace

// Assembly pairs and mixed pairs: one pass draws a half-size quad on the right; constants go
// straight into registers c0..c3 (rows of the column-vector transform), c4 (vertex colour) and
// c2 of the pixel stage (a tint).
TEST_F(LuDx9Render, AssemblyAndMixedPairs)
{
    struct Pair
    {
        const char *name;
        Stage vs, ps;
        // Red, green and blue at the probed pixel; ExpectPixel does not look at alpha.
        float expected[3];
    };
    // Texture (1, 0.5, 0), vertex colour (1, 1, 1) or c4 = (1, 1, 0.5), pixel tint c2 (or Tint)
    // (0.5, 1, 1); ps_2_0 adds blue 1.
    const Pair pairs[] = {
        {"vs_1_1 + ps_1_1",
         {kVs11, nullptr, nullptr},
         {kPs11, nullptr, nullptr},
         {0.5f, 0.5f, 0.0f}},
        {"vs_2_0 + ps_2_0",
         {kVs20, nullptr, nullptr},
         {kPs20, nullptr, nullptr},
         {1.0f, 0.5f, 1.0f}},
        {"HLSL vs_2_0 + assembly ps_2_0",
         {kHlslPair, "VertexMain", "vs_2_0"},
         {kPs20, nullptr, nullptr},
         {1.0f, 0.5f, 1.0f}},
        {"assembly vs_2_0 + HLSL ps_2_0",
         {kVs20, nullptr, nullptr},
         {kHlslPair, "PixelMain", "ps_2_0"},
         {0.5f, 0.5f, 0.0f}},
        {"assembly vs_3_0 + HLSL ps_3_0",
         {kVs30, nullptr, nullptr},
         {kHlslPair, "PixelMain", "ps_3_0"},
         {0.5f, 0.5f, 0.0f}},
    };
    const unsigned tex = LuDx9TestTexture(0, 255, 128, 0, 255);
    float m[16];
    ScaleMove(0.5f, 0.5f, 0.5f, m);
    for (const Pair &p : pairs) {
        SCOPED_TRACE(p.name);
        Compiled vs, ps;
        // For assembly the code alone is filled in and the table stays null, which the Tint step
        // below relies on.
        if (p.vs.entry)
            vs = CompileHlsl(p.vs.source, p.vs.entry, p.vs.profile);
        else
            vs.code = Assemble(p.vs.source);
        if (p.ps.entry)
            ps = CompileHlsl(p.ps.source, p.ps.entry, p.ps.profile);
        else
            ps.code = Assemble(p.ps.source);
        ASSERT_TRUE(vs.code && ps.code);
        std::string log;
        std::unique_ptr<LuDx9ShaderProgram> prog =
            LuDx9ShaderProgram::Link(vs.code.get(), ps.code.get(), &log);
        ASSERT_TRUE(prog) << log << vs.code->glsl << ps.code->glsl;
        LuDx9TestTarget target(64, 64);
        LuDx9RegisterFile vsRegs, psRegs;
        // The assembly shaders take dot products with c0 to c3, so these registers hold the
        // columns of the row-vector matrix: c0 becomes (0.5, 0, 0, 0.5). The HLSL vertex shader is
        // fed the same way; WorldViewProj is the one constant it uses, and the test counts on it
        // starting at c0.
        float rows[16];
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                rows[4 * j + i] = m[4 * i + j];
        ASSERT_TRUE(vsRegs.SetFloatRegisters(0, rows, 4));
        // Read by the vs_2_0 and vs_3_0 assembly shaders. The other vertex shaders pass on the
        // white vertex colour, so for them this register has no effect.
        const float vertexColor[4] = {1, 1, 0.5f, 1};
        ASSERT_TRUE(vsRegs.SetFloatRegisters(4, vertexColor, 1));
        const float tint[4] = {0.5f, 1, 1, 1};
        // The ps_1_1 shader reads its tint here. ps_2_0 assembly has no tint, which is why its
        // pairs expect red 1 where the others expect 0.5.
        ASSERT_TRUE(psRegs.SetFloatRegisters(2, tint, 1));
        // The compiler chooses Tint's register, so it is set by name. Should that register be c2,
        // the value is the one already written there.
        if (ps.table) { // the HLSL pixel shader's Tint
            ASSERT_TRUE(
                ps.table->SetVector(&psRegs, ps.table->GetConstantByName(nullptr, "Tint"), tint));
        }
        prog->Use(&vsRegs, &psRegs);
        LuDx9TestDraw(*prog, kLayout, Quad(1, 1, 1, 1));
        // For vs_1_1 with ps_1_1, red is 1 * 1 * 0.5 = 0.5, green is 0.5 * 1 * 1 = 0.5 and blue is
        // 0, as the texture has none.
        ExpectPixel(target, 48, 32, p.expected[0], p.expected[1], p.expected[2]);
        ExpectPixel(target, 16, 32, 0, 0, 0);
    }
    glDeleteTextures(1, &tex);
}

// Uniform locations are asked of GL once per program: the answers match GL's, a missing
// uniform is -1, and each of the pair's programs (with and without the alpha test) has its own.
TEST_F(LuDx9Render, UniformLocationsBelongToTheProgramInUse)
{
    // Assembly sources are enough here: nothing is drawn, and the test concerns uniforms that the
    // library adds to the GLSL by itself.
    Compiled vs, ps;
    vs.code = Assemble(kVs20);
    ps.code = Assemble(kPs20);
    ASSERT_TRUE(vs.code && ps.code);
    std::string log;
    std::unique_ptr<LuDx9ShaderProgram> prog =
        LuDx9ShaderProgram::Link(vs.code.get(), ps.code.get(), &log);
    ASSERT_TRUE(prog) << log;
    const unsigned plain = prog->Program();
    const int offset = prog->UniformLocation("lu_pixel_offset");
    EXPECT_GE(offset, 0);
    EXPECT_EQ(offset, glGetUniformLocation(plain, "lu_pixel_offset"));
    // The repeated question must give the same answer as the first. The missing name below is
    // asked twice for the same reason: a remembered miss has to stay -1.
    EXPECT_EQ(prog->UniformLocation("lu_pixel_offset"), offset);
    EXPECT_EQ(prog->UniformLocation("lu_no_such_uniform"), -1);
    EXPECT_EQ(prog->UniformLocation("lu_no_such_uniform"), -1);
    // The plain program has no alpha test, hence no reference value to set. This miss is also the
    // one that must not carry over to the program with the test.
    EXPECT_EQ(prog->UniformLocation("lu_alpha_ref"), -1);

    prog->SetAlphaTest(5, 128); // GREATER: the program with the test runs
    const unsigned tested = prog->Program();
    // Fatal, because the comparisons that follow mean nothing if both states share one program.
    ASSERT_NE(tested, plain);
    const int reference = prog->UniformLocation("lu_alpha_ref");
    EXPECT_GE(reference, 0);
    EXPECT_EQ(reference, glGetUniformLocation(tested, "lu_alpha_ref"));
    // Compared with GL's answer and not with offset: the linker may place the same uniform at
    // another location in the second program.
    EXPECT_EQ(prog->UniformLocation("lu_pixel_offset"),
              glGetUniformLocation(tested, "lu_pixel_offset"));

    prog->SetAlphaTest(8, 0); // ALWAYS: back to the plain program and its answers
    EXPECT_EQ(prog->Program(), plain);
    // The location found in the other program must not leak back into this one.
    EXPECT_EQ(prog->UniformLocation("lu_alpha_ref"), -1);
    EXPECT_EQ(prog->UniformLocation("lu_pixel_offset"), offset);
}

// Semantics without a built-in (NORMAL here) travel in io_<usage>_<index> varyings, so an HLSL
// stage meets an assembly stage of shader model 3 by semantic.
TEST_F(LuDx9Render, OtherSemanticsLinkHlslWithAssembly)
{
    // The HLSL source holds both halves; each pair uses one of them against the assembly half of
    // the other stage. Three different channel values show a swapped or dropped component.
    const char hlsl[] = "struct VOut { float4 Pos : POSITION; float4 N : NORMAL; };\n"
                        "VOut VsNormal(float4 pos : POSITION)\n"
                        "{ VOut o; o.Pos = pos; o.N = float4(0.25, 0.5, 0.75, 1); return o; }\n"
                        "float4 PsNormal(float4 n : NORMAL) : COLOR0 { return n; }\n";
    // Writes the same colour as VsNormal, taken from a def constant, so both pairs can share one
    // expected pixel.
    const char vs30[] = "vs_3_0\n"
                        "def c0, 0.25, 0.5, 0.75, 1\n"
                        "dcl_position v0\n"
                        "dcl_position o0\n"
                        "dcl_normal o1\n"
                        "mov o0, v0\n"
                        "mov o1, c0\n";
    const char ps30[] = "ps_3_0\n"
                        "dcl_normal v0\n"
                        "mov oC0, v0\n";
    struct Pair
    {
        const char *name;
        bool hlslVertex;
    };
    // Each pair crosses the two front ends, so the names of the varyings have to agree between
    // them; two stages from the same front end could agree on a wrong name.
    for (const Pair &p : {Pair{"HLSL vs_3_0 + assembly ps_3_0", true},
                          Pair{"assembly vs_3_0 + HLSL ps_3_0", false}}) {
        SCOPED_TRACE(p.name);
        Compiled vs, ps;
        if (p.hlslVertex) {
            vs = CompileHlsl(hlsl, "VsNormal", "vs_3_0");
            ps.code = Assemble(ps30);
        } else {
            vs.code = Assemble(vs30);
            ps = CompileHlsl(hlsl, "PsNormal", "ps_3_0");
        }
        ASSERT_TRUE(vs.code && ps.code);
        std::string log;
        std::unique_ptr<LuDx9ShaderProgram> prog =
            LuDx9ShaderProgram::Link(vs.code.get(), ps.code.get(), &log);
        ASSERT_TRUE(prog) << log << vs.code->glsl << ps.code->glsl;
        LuDx9TestTarget target(16, 16);
        // Both files stay as constructed: the shaders' values are literals or def constants, which
        // come with the code.
        LuDx9RegisterFile vsRegs, psRegs;
        prog->Use(&vsRegs, &psRegs);
        LuDx9TestDraw(*prog, kLayout, Quad(1, 1, 1, 1));
        ExpectPixel(target, 8, 8, 0.25f, 0.5f, 0.75f);
    }
}

// VPOS is the whole pixel position counted from the top-left, in HLSL and in assembly.
TEST_F(LuDx9Render, VposCountsWholePixelsFromTheTop)
{
    // The divisor 16 is the size of the target, so the colour is the pixel's position as a
    // fraction of it.
    const char hlsl[] = "float4 Vs(float4 p : POSITION) : POSITION { return p; }\n"
                        "float4 Ps(float2 v : VPOS) : COLOR0 { return float4(v / 16, 0, 1); }\n";
    // c0 carries two things: 0.0625, which is 1 / 16, in x and y, and the values 0 and 1 that the
    // second mov copies to blue and alpha.
    const char ps30[] = "ps_3_0\n"
                        "def c0, 0.0625, 0.0625, 0, 1\n"
                        "dcl vPos.xy\n"
                        "mul r0.xy, vPos, c0\n"
                        "mov r0.zw, c0\n"
                        "mov oC0, r0\n";
    // One vertex shader serves both rounds, so a difference between them comes from the pixel
    // shader.
    Compiled vs = CompileHlsl(hlsl, "Vs", "vs_3_0");
    for (bool assembly : {false, true}) {
        SCOPED_TRACE(assembly ? "assembly" : "HLSL");
        Compiled ps;
        if (assembly)
            ps.code = Assemble(ps30);
        else
            ps = CompileHlsl(hlsl, "Ps", "ps_3_0");
        ASSERT_TRUE(vs.code && ps.code);
        std::string log;
        std::unique_ptr<LuDx9ShaderProgram> prog =
            LuDx9ShaderProgram::Link(vs.code.get(), ps.code.get(), &log);
        ASSERT_TRUE(prog) << log;
        LuDx9TestTarget target(16, 16);
        LuDx9RegisterFile regs;
        prog->Use(&regs, &regs);
        LuDx9TestDraw(*prog, kLayout, Quad(1, 1, 1, 1));
        // Pixel (8, 4) gives 8 / 16 = 0.5 and 4 / 16 = 0.25. A position at the pixel centre would
        // give 8.5 / 16 = 0.531, outside the tolerance of 0.02, and rows counted from the bottom
        // would give 11 / 16 for green.
        ExpectPixel(target, 8, 4, 0.5f, 0.25f, 0.0f);
        // The bottom left pixel: x is exactly 0 and y is 15, the last row, not 16.
        ExpectPixel(target, 0, 15, 0.0f, 15 / 16.0f, 0.0f);
    }
}

// Shows both conventions in one draw: red and green hold the plain coordinates, blue and alpha the
// same with half a texel added.
TEST_F(LuDx9Render, PixelsAreSampledAtDirect3DIntegerPositions)
{
    // A full-target quad whose texture coordinates run 0..1 gives x / width at pixel x, as on
    // Direct3D 9; a post-processing shader that adds its own half texel reads texel centres.
    const char source[] = R"(
float2 HalfTexel;
float4 PassVs(float4 pos : POSITION, float2 tex : TEXCOORD0, out float2 oTex : TEXCOORD0)
    : POSITION
{
    oTex = tex;
    return pos;
}
float4 ShowPs(float2 tex : TEXCOORD0) : COLOR0
{
    return float4(tex, tex + HalfTexel);
}
)";
    Compiled vs = CompileHlsl(source, "PassVs", "vs_2_0");
    Compiled ps = CompileHlsl(source, "ShowPs", "ps_2_0");
    ASSERT_TRUE(vs.code && ps.code);
    std::string log;
    std::unique_ptr<LuDx9ShaderProgram> prog =
        LuDx9ShaderProgram::Link(vs.code.get(), ps.code.get(), &log);
    ASSERT_TRUE(prog) << log;
    // Width and height differ, so a mix-up of the two axes changes the result.
    LuDx9TestTarget t(640, 480, true);
    LuDx9RegisterFile psRegs;
    // The array has four floats but HalfTexel is a float2, so the call below passes a count of 2
    // and the zeros are not read.
    const float half[4] = {0.5f / 640, 0.5f / 480, 0, 0};
    ASSERT_TRUE(ps.table->SetFloatArray(&psRegs, ps.table->GetConstantByName(nullptr, "HalfTexel"),
                                        half, 2));
    // PassVs uses no constants, so there is no vertex register file to pass.
    prog->Use(nullptr, &psRegs);
    // The expected values depend on this size. GL samples at pixel centres, so an unshifted quad
    // would give 64.5 / 640 at x = 64 where Direct3D 9 gives 64 / 640.
    prog->SetViewportSize(640, 480);
    LuDx9TestDraw(*prog, kLayout, Quad(1, 1, 1, 1));
    // Two opposite corners, where a shift would show at the edge of the quad, and two points
    // between them.
    const struct
    {
        int x, y;
    } pixels[] = {{64, 48}, {0, 0}, {639, 479}, {320, 1}};
    for (const auto &p : pixels) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        const std::vector<float> got = t.Pixel(p.x, p.y);
        // For pixel (64, 48) red and green are 0.1, and blue is 64.5 / 640 = 0.10078. Half a texel
        // is about 0.0008 across and 0.001 down, so a tolerance of 0.0001 still tells the two
        // positions apart.
        EXPECT_NEAR(got[0], p.x / 640.0, 1e-4);
        EXPECT_NEAR(got[1], p.y / 480.0, 1e-4);
        EXPECT_NEAR(got[2], (p.x + 0.5) / 640.0, 1e-4);
        EXPECT_NEAR(got[3], (p.y + 0.5) / 480.0, 1e-4);
    }
}
