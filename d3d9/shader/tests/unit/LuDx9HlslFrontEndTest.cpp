// The HLSL front end on what the Direct3D 9 compiler accepts and glslang would not, on what it
// rejects and glslang would let through, and on the native order and register sets of the
// constant table. The values these constructs carry are drawn by the corpus tests.
#include "LuDx9HlslCompiler.h"
#include "LuDx9ShaderCode.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Drives the HLSL compiler with small sources and checks what comes out: the constant table, the
// message text, or the GLSL held in the serialized shader code. Compile serves the tests that need
// only the verdict, the messages and the table, and drops the code bytes. Tests that look at the
// GLSL call LuDx9CompileShader themselves and go on through Deserialize and LuDx9CheckStageGlsl.
// Listing flattens a table into one string, so that names, order, registers, counts and types are
// compared at once. With the default length of 0 the source is read up to its terminating NUL.
bool Compile(const std::string &source, const char *entry, const char *profile,
             std::string *messages, std::unique_ptr<LuDx9ConstantTable> *table = nullptr,
             size_t length = 0)
{
    std::vector<uint8_t> code;
    return LuDx9CompileShader(source.c_str(), length, nullptr, entry, profile, 0, &code, messages,
                              table);
}

// The table as "name set register count type" lines, in the table's order (set: b, i, c, s).
std::string Listing(const LuDx9ConstantTable &table)
{
    // The lines follow the table's own index order and are not sorted here, so a comparison with
    // an expected listing also tests how the table orders its constants.
    std::string out;
    LuDx9ConstantTableDesc desc;
    table.GetDesc(&desc);
    for (unsigned i = 0; i < desc.Constants; ++i) {
        LuDx9ConstantDesc d;
        // The count passed with a single descriptor must be 1, since d has room for one
        // description only.
        unsigned n = 1;
        // A failed lookup leaves a "?" behind the lines gathered so far. No expected listing
        // contains one, so the comparison fails and its output shows which constant came last
        // before the failure.
        if (!table.GetConstantDesc(table.GetConstant(nullptr, i), &d, &n))
            return out + "?";
        // RegisterSet indexes the string literal: 0 gives b, 1 i, 2 c and 3 s. A constant named
        // tint in set 2 at register 3, one register long and of type 3, becomes "$tint c3 1 3"
        // when it is an entry parameter, because the table's name already carries the "$".
        out += std::string(d.Name) + " " + "bics"[d.RegisterSet] + std::to_string(d.RegisterIndex) +
               " " + std::to_string(d.RegisterCount) + " " + std::to_string(d.Type) + "\n";
    }
    return out;
}

} // namespace

// Two orders are tested together: registers are handed out in declaration order with globals ahead
// of entry parameters, while the table lists by name in byte order, where "$" comes before
// capitals and capitals before small letters.
TEST(LuDx9HlslFrontEnd, ConstantTablesListByNameWithNativeRegisterSetsAndSamplerKinds)
{
    struct Case
    {
        const char *name;
        const char *source;
        // The case with tex2Dlod needs ps_3_0, because Direct3D 9 has that intrinsic in no earlier
        // pixel shader model.
        const char *profile;
        // In the first case zeta, Alpha and beta take c0, c1 and c2 as declared and the parameter
        // tint follows at c3, yet the listing starts with "$map" and "$tint" and ends with zeta.
        // Explicit bindings are served first: with b bound to c0, the global a moves to c1
        // although it is declared earlier.
        const char *listing; // types: 2 int, 3 float, 10 sampler, 12 2D, 13 3D, 14 cube
    };
    const Case cases[] = {
        {"sorted by name, entry parameters first, registers in declaration order",
         "float4 zeta; float4 Alpha; float4 beta;\n"
         "float4 Main(uniform float4 tint, float2 uv : TEXCOORD0, sampler2D map) : COLOR0\n"
         "{ return zeta + Alpha + beta + tint + tex2D(map, uv); }",
         "ps_2_0", "$map s0 1 12\n$tint c3 1 3\nAlpha c1 1 3\nbeta c2 1 3\nzeta c0 1 3\n"},
        {"entry parameters keep their register bindings",
         "float4 a;\n"
         "float4 Main(float2 uv : TEXCOORD0, uniform float4 b : register(c0),\n"
         "            uniform sampler2D m : register(s2)) : COLOR0\n"
         "{ return a + b + tex2D(m, uv); }",
         "ps_2_0", "$b c0 1 3\n$m s2 1 12\na c1 1 3\n"},
        {"globals declared const are constants unless static",
         "const float4 Tint = {1, 0.5, 0.25, 1}; uniform const float Scale = 2;\n"
         "static const float Hidden = 3; const static float Folded = 4;\n"
         "float4 Helper(const float4 v) { return v; }\n"
         "float4 Main() : COLOR0 { return Helper(Tint) * Scale * Hidden * Folded; }",
         "ps_2_0", "Scale c1 1 3\nTint c0 1 3\n"},
        {"ints in float registers unless they count a loop",
         "int Count; int Offset; int2 Size : register(i3);\n"
         "float4 Main() : COLOR0\n"
         "{ float s = Offset; for (int i = 0; i < Count; i++) s += 1; return s + Size.x; }",
         "ps_3_0", "Count i0 1 2\nOffset c0 1 2\nSize i3 1 2\n"},
        {"sampler kinds from their uses",
         "sampler a; sampler b; sampler c; sampler d; SamplerState e; sampler2D f;\n"
         "float4 Look(sampler s, float2 uv) { return tex2D(s, uv); }\n"
         "float4 Main(float4 t : TEXCOORD0) : COLOR0\n"
         "{ return tex2Dproj(a, t) + texCUBE(b, t.xyz) + tex3D(c, t.xyz) + Look(d, t.xy)"
         " + tex2Dlod(e, t) + tex2D(f, t.xy); }",
         "ps_3_0", "a s0 1 12\nb s1 1 14\nc s2 1 13\nd s3 1 10\ne s4 1 12\nf s5 1 12\n"},
        {"typedefs, a structure variable apart from its body, a pragma inside a body",
         "typedef row_major float4x4 RowMatrix; typedef float3 Vec;\n"
         "struct S {\n#pragma pack_matrix(row_major)\nfloat2x4 m; float4 after; };\n"
         "RowMatrix M; Vec V; uniform struct S j; float4 last;\n"
         "float4 Main(float4 p : TEXCOORD0) : COLOR0\n"
         "{ return mul(p, M) + V.x + j.m[1] + j.after + last; }",
         "ps_2_0", "M c0 4 3\nV c4 1 3\nj c5 3 0\nlast c8 1 3\n"},
        {"matrices of one column or one row: a register per column (column_major) or per row",
         "float3x1 c; row_major float3x1 r; matrix<float, 3, 1> t; float1x3 u;\n"
         "float4 Main() : COLOR0\n"
         "{ float3x1 l = c; l._21 = 1; float1x3 q = u;\n"
         "  return float4(c._31, r._m10, t[2], l[1][0]) + q[0].xyzz + u._12 + u[0][2]\n"
         "         + mul(float3(1, 2, 3), c).x; }",
         "ps_2_0", "c c0 1 3\nr c1 3 3\nt c4 1 3\nu c5 3 3\n"},
        {"entry parameters of one column or row, and doubles",
         "float4 Main(uniform float3x1 p, uniform double2 d, uniform matrix<float, 1, 3> q)"
         " : COLOR0\n{ return p._31 + d.x + q._13; }",
         "ps_2_0", "$d c1 1 3\n$p c0 1 3\n$q c2 3 3\n"},
        {"array sizes folded from constant expressions as Direct3D 9 folds them",
         "float b[4.1]; float d[true]; float4 e[2.5 * 2]; float f[(int)2.9 + 7 / 2];\n"
         "float4 Main(uniform float4 p[1.5]) : COLOR0\n"
         "{ float l[0.5 + 1]; l[0] = b[3]; return l[0] + d[0] + e[4] + f[4] + p[0]; }",
         "ps_3_0", "$p c15 1 3\nb c0 4 3\nd c4 1 3\ne c5 5 3\nf c10 5 3\n"},
        {"doubles are floats",
         "double2 k; double4x4 m;\n"
         "float4 Main() : COLOR0 { double d = 0.5lf * k.x; return mul(float4(d, 1, 1, 1), m); }",
         "ps_2_0", "k c0 1 3\nm c1 4 3\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string msgs;
        // Declared inside the loop, so that a table left from an earlier case can't stand in for
        // one this compile did not deliver.
        std::unique_ptr<LuDx9ConstantTable> table;
        // ASSERT leaves the whole test at the first source that does not compile, so later cases
        // do not run then; the compiler's messages are printed with the failure.
        ASSERT_TRUE(Compile(c.source, "Main", c.profile, &msgs, &table)) << msgs;
        ASSERT_TRUE(table);
        // Comparing the complete text also catches a constant too many, such as a static const
        // global that should have been folded away.
        EXPECT_EQ(Listing(*table), c.listing);
    }
}

// Effect files mix shader code with textures, annotations, sampler states and techniques. The
// compiler has to get past these parts and still give registers to the samplers, and to nothing
// else here.
TEST(LuDx9HlslFrontEnd, EffectSyntaxIsTolerated)
{
    // The samplers take s0 to s4 in the order they are declared: Block, State, Bare, DetailState,
    // SkyState. The texture binding t1 does not shift them, and textures get no entry of their
    // own. DetailState and SkyState are declared without a kind and get it from the texture they
    // are sampled with, Texture2D giving 12 and TextureCube 14. The texture and the technique may
    // share the name Plain.
    const char source[] = R"(
texture Plain;
texture2D Diffuse < string ResourceName = "a.png"; >;
Texture2D Detail : register(t1);
TextureCube Sky;
sampler Block { Texture = <Diffuse>; MinFilter = Linear; };
sampler2D State = sampler_state { Texture = (Diffuse); AddressU = Wrap; };
SamplerState Bare;
SamplerState DetailState;
SamplerState SkyState;
float4 Main(float2 uv : TEXCOORD0) : COLOR0
{
    return tex2D(Block, uv) + tex2D(State, uv) + tex2D(Bare, uv) + Detail.Sample(DetailState, uv) +
           Detail.SampleLevel(DetailState, uv * 2, 1) + Detail.SampleBias(DetailState, uv, -1) +
           Detail.SampleGrad(DetailState, uv, ddx(uv), ddy(uv)) +
           Sky.SampleLevel(SkyState, float3(uv, 1), 0);
}
technique Plain
{
    pass P0 { PixelShader = compile ps_2_0 Main(); ZEnable = false; }
}
)";
    // Both profiles must accept the same text, SampleLevel and SampleGrad included, and agree on
    // the registers.
    for (const char *profile : {"ps_2_0", "ps_3_0"}) {
        SCOPED_TRACE(profile);
        std::string msgs;
        std::unique_ptr<LuDx9ConstantTable> table;
        ASSERT_TRUE(Compile(source, "Main", profile, &msgs, &table)) << msgs;
        EXPECT_EQ(Listing(*table), "Bare s2 1 12\nBlock s0 1 12\nDetailState s3 1 12\n"
                                   "SkyState s4 1 14\nState s1 1 12\n");
    }
}

// Main writes to scale and to an element of offsets, which are constants the application sets. The
// writes must compile without costing the parameters their place in the table or changing the
// default that is recorded.
TEST(LuDx9HlslFrontEnd, EntryParametersAreConstantsTheFunctionMayModify)
{
    // The parameters of other functions stay parameters, uniform or not.
    const char source[] = R"(
float4 Helper(uniform float4 v) { v.x = 0; return v; }
float4 Main(float2 uv : TEXCOORD0, uniform float4 offsets[2], uniform row_major float2x2 m,
            uniform float scale = 2) : COLOR0
{
    scale--;
    offsets[1] += 1;
    return Helper(uv.xyxy) * scale + offsets[1] + m[0].x;
}
)";
    std::string msgs;
    std::unique_ptr<LuDx9ConstantTable> table;
    ASSERT_TRUE(Compile(source, "Main", "ps_2_0", &msgs, &table)) << msgs;
    // offsets takes c0 and c1, the two rows of m take c2 and c3, and scale takes c4. uv is missing
    // because it is a varying input, and v because it belongs to Helper.
    EXPECT_EQ(Listing(*table), "$m c2 2 3\n$offsets c0 2 3\n$scale c4 1 3\n");
    LuDx9ConstantDesc d;
    unsigned n = 1;
    // Entry parameters are looked up with the "$" in front of the name, just as they are listed.
    ASSERT_TRUE(table->GetConstantDesc(table->GetConstantByName(nullptr, "$scale"), &d, &n));
    // Has to come before the memcpy below, which would otherwise read through a null pointer.
    ASSERT_NE(d.DefaultValue, nullptr);
    float value = 0;
    // Copying the four bytes makes no assumption about the type or alignment of the stored
    // default. The result is the declared 2, not the 1 that scale-- leaves inside the function.
    memcpy(&value, d.DefaultValue, 4);
    EXPECT_EQ(value, 2.0f);
    // Compiled for another entry point, Main's parameters are no constants.
    const std::string withOther = std::string(source) + "float4 Other() : COLOR0 { return 1; }";
    // The same table pointer receives the second result in place of the table d was filled from,
    // so d must not be used after this call.
    ASSERT_TRUE(Compile(withOther, "Other", "ps_2_0", &msgs, &table)) << msgs;
    EXPECT_EQ(Listing(*table), "");
}

// Faults that have to stop the compile with the native error number at the right line, followed by
// close neighbours that must still pass.
TEST(LuDx9HlslFrontEnd, RejectsWhatTheNativeCompilerRejects)
{
    struct Case
    {
        const char *source;
        // Only the start is compared, so a case can stop where the wording no longer matters:
        // "(3): error X3059:" fixes just the line and the code.
        const char *message; // start of the messages
    };
    const Case cases[] = {
        {"float4 Main() : COLOR0\n{\n    float4 x = 0;\n    x.xzzx = 1;\n    return x;\n}",
         "(4): error X3025: l-value swizzle 'xzzx' names a component twice"},
        {"float4 Main() : COLOR0\n{\n    float4 x = 0;\n    x.rr += 1;\n    return x;\n}",
         "(4): error X3025: l-value swizzle 'rr'"},
        {"float4 big[65537];\nfloat4 Main() : COLOR0 { return big[0]; }",
         "(1): error X3059: array dimension must be between 1 and 65536"},
        {"float4 Main() : COLOR0\n{\n    float a[70000];\n    a[0] = 1;\n    return a[0];\n}",
         "(3): error X3059:"},
        {"uniform float4 Main() : COLOR0 { return 1; }",
         "(1): error X3000: 'uniform' cannot be used on the return type of function 'Main'"},
        {"struct { float4 a; };\nfloat4 Main() : COLOR0 { return 1; }",
         "(1): error X3000: an unnamed structure must declare a variable"},
        {"typedef row_major float4x4 M;\ncolumn_major M m;\nfloat4 Main() : COLOR0 { return "
         "m[0]; }",
         "(2): error X3048:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        std::string msgs;
        EXPECT_FALSE(Compile(c.source, "Main", "ps_3_0", &msgs));
        // This compare is a prefix test. Messages shorter than the expected start, even empty
        // ones, compare as different, so a compile that fails silently fails the test too.
        EXPECT_EQ(msgs.compare(0, strlen(c.message), c.message), 0) << msgs;
    }
    // A sampler inside a structure has no sampler register: refused at compile time, at the
    // structure variable's line, rather than drawn with whatever texture unit 0 holds.
    std::string msgs;
    // The structure itself is legal and the sampler is only reached through g.s, so the fault
    // shows once the compiler looks for a register to read from.
    EXPECT_FALSE(Compile("struct S { sampler2D s; float4 c; };\nS g;\n"
                         "float4 Main(float2 uv : TEXCOORD0) : COLOR0 { return tex2D(g.s, uv); }",
                         "Main", "ps_3_0", &msgs));
    const char noRegister[] = "(2): error X3000: sampler 'g.s' is read but has no sampler";
    EXPECT_EQ(msgs.compare(0, strlen(noRegister), noRegister), 0) << msgs;
    // What stays accepted: reading a swizzle twice, comparing one, a distinct l-value swizzle,
    // 65,536 elements.
    EXPECT_TRUE(
        Compile("float4 Main(float4 v : TEXCOORD0) : COLOR0\n"
                "{ float4 x = v.xxyy; x.wzyx = v; bool2 same = x.xx == v.yy; return x + same.x; }",
                "Main", "ps_3_0", &msgs))
        << msgs;
    // static keeps the array from being a shader constant, so it asks for no registers and only
    // the limit on the dimension is tested.
    EXPECT_TRUE(Compile("static float a[65536];\nfloat4 Main() : COLOR0 { return 1; }", "Main",
                        "ps_3_0", &msgs))
        << msgs;
}

// Callers may pass the size of a literal, which includes its NUL. That character must not reach
// the parser as part of the source.
TEST(LuDx9HlslFrontEnd, LengthCountingTheTerminatingNulCompiles)
{
    const std::string source = "float4 Tint;\nfloat4 Main() : COLOR0 { return Tint; }";
    std::string msgs;
    std::unique_ptr<LuDx9ConstantTable> table;
    // size() + 1 stays within the string's storage, because c_str() guarantees a NUL at index
    // size().
    EXPECT_TRUE(Compile(source, "Main", "ps_2_0", &msgs, &table, source.size() + 1)) << msgs;
    ASSERT_TRUE(table);
    EXPECT_EQ(Listing(*table), "Tint c0 1 3\n");
}

// Breaks the generated GLSL by hand to reach an error that the HLSL above cannot cause, and checks
// that it is reported in the form of a compile error.
TEST(LuDx9HlslFrontEnd, GlslThatDoesNotCompileFailsTheCompileWithALine)
{
    std::string msgs;
    std::vector<uint8_t> code;
    // The bytes are needed here, so the compiler is called directly and without a table.
    ASSERT_TRUE(LuDx9CompileShader("float4 Main() : COLOR0 { return 1; }", 0, nullptr, "Main",
                                   "ps_2_0", 0, &code, &msgs, nullptr))
        << msgs;
    std::unique_ptr<LuDx9ShaderCode> stage = LuDx9ShaderCode::Deserialize(code.data(), code.size());
    ASSERT_TRUE(stage);
    // What the compile made passes; the same code reading a sampler nobody declared does not.
    EXPECT_TRUE(LuDx9CheckStageGlsl(*stage, 7, msgs)) << msgs;
    // The semicolon makes the search find the call and not the head of the definition. Text put in
    // front of the call lands among statements, where an assignment is valid GLSL.
    const size_t body = stage->glsl.find("lu_main();");
    ASSERT_NE(body, std::string::npos);
    // The shader samples nothing, so its GLSL declares no lu_ps_s0 and the inserted line is wrong
    // for that reason.
    stage->glsl.insert(body, "lu_color0 = texture(lu_ps_s0, vec2(0.0));\n");
    // Emptied so that the prefix test below can only match text from the second check.
    msgs.clear();
    EXPECT_FALSE(LuDx9CheckStageGlsl(*stage, 7, msgs));
    // The 7 is the line handed to LuDx9CheckStageGlsl. The check places its error at the line its
    // caller names, not at a line of the generated GLSL.
    const char expected[] = "(7): error X3000: the GLSL made for this stage does not compile";
    EXPECT_EQ(msgs.compare(0, strlen(expected), expected), 0) << msgs;
    EXPECT_NE(msgs.find("lu_ps_s0"), std::string::npos) << msgs;
}

// Overloads that differ only in float, half and double are overloads, as in Direct3D 9's
// compiler (each computes in float); only a body for the same parameter types again redefines
// one. A static global is initialised by the functions it calls, in order. The values the
// overloads give are drawn by the corpus.
TEST(LuDx9HlslFrontEnd, OverloadsAndStaticInitialisersAsDirect3D9HasThem)
{
    const struct
    {
        const char *what;
        const char *source;
        const char *messages; // "" when it compiles
    } cases[] = {
        {"declared as float, a body as half called by a half literal",
         "float f(float x);\nfloat f(half x) { return x; }\n"
         "float4 Main() : COLOR0 { return f(1.0h); }",
         ""},
        {"declared as double, then half, a body as float",
         "float f(double x);\nfloat f(half x);\nfloat f(float x) { return x; }\n"
         "float4 Main() : COLOR0 { return f(1.0); }",
         ""},
        {"declared again after its body, called by a double literal",
         "double f(double x) { return x * 2.0lf; }\nfloat f(float x);\n"
         "float4 Main() : COLOR0 { return f(1.0lf); }",
         ""},
        {"a body of each kind, called by constants of each type",
         "float f(float x) { return 1; }\nhalf f(half x) { return 2; }\n"
         "double f(double x) { return 3; }\nuniform double u; half h; float g;\n"
         "float4 Main() : COLOR0 { return float4(f(u), f(h), f(g), f(2.0l)); }",
         ""},
        {"the kinds decide per parameter",
         "float f(float a, half b) { return 1; }\nfloat f(half a, float b) { return 2; }\n"
         "float4 Main() : COLOR0 { return f(1.0, 1.0h) + f(1.0h, 1.0); }",
         ""},
        {"a second body as half",
         "float f(half x) { return 1; }\nhalf f(half x) { return 2; }\n"
         "float4 Main() : COLOR0 { return f(1.0h); }",
         "(2): error X3003: function already has a body 'f'\n"},
        {"a second body as double",
         "double f(double x) { return 1; }\n\ndouble f(double x) { return 2; }\n"
         "float4 Main() : COLOR0 { return f(1.0); }",
         "(3): error X3003: function already has a body 'f'\n"},
        {"overloads of other shapes stay overloads",
         "half f(half x) { return 1; }\nfloat f(float2 x) { return 2; }\n"
         "float4 Main() : COLOR0 { return f(1.0) + f(float2(1, 2)); }",
         ""},
        {"static globals initialised by calls, const or not, and one reading them",
         "float4 k;\nfloat half_of(float x) { return x * 0.5 * k.x; }\n"
         "static float a = half_of(1.0) + 0.2;\nstatic const float b = half_of(2), c = 3;\n"
         "static float2 d = float2(a, b) * c;\n"
         "float4 Main(uniform float a2) : COLOR0 { return a + b + d.y + a2; }",
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string msgs;
        const bool ok = Compile(c.source, "Main", "ps_2_0", &msgs);
        // An empty expected text makes the right side true, so one field states both the verdict
        // and the wording.
        EXPECT_EQ(ok, !*c.messages);
        // Equality is stricter than the verdict: an accepted source must compile without a
        // warning, and a rejected one must give its single error and no follow-ups.
        EXPECT_EQ(msgs, c.messages);
    }
}

// Interfaces and names that SPIRV-Cross writes as GLSL only with the interface the translator
// adds: arrays and matrices between stages take consecutive semantic indices, a bool vertex
// input comes from a float attribute, and names of the shader that meet the interface's own
// (or GLSL's main) are renamed. The GLSL each makes compiles.
TEST(LuDx9HlslFrontEnd, InterfacesAndNamesGlslWouldRefuseMakeGlslThatCompiles)
{
    const struct
    {
        const char *what;
        const char *profile;
        const char *source;
        // A register-sized piece counts as one input. In the case with bool, array and matrix, p
        // and b give 1 each, w gives 2 and m gives 4, which makes 8. Outputs do not count, so the
        // case with array and matrix outputs has just its position, and the pixel shaders have 0.
        size_t attributes; // vertex inputs the code records
    } cases[] = {
        {"an array input", "ps_3_0",
         "float4 Main(float4 t[2] : TEXCOORD0) : COLOR { return t[0] + t[1]; }", 0},
        {"a matrix input", "ps_3_0",
         "float4 Main(float4x4 m : TEXCOORD0) : COLOR { return m[0] + m._44; }", 0},
        {"array and matrix outputs", "vs_3_0",
         "struct O { float4 p : POSITION; float4 t[2] : TEXCOORD0; float3x4 m : TEXCOORD2;\n"
         "           float4 g : TANGENT; };\n"
         "O Main(float4 p : POSITION) { O o = (O)0; o.p = p; o.t[1] = p; o.m[2] = p; return o; }",
         1},
        {"bool, array and matrix vertex inputs", "vs_3_0",
         "float4 Main(float4 p : POSITION, bool b : BLENDINDICES, float4 w[2] : BLENDWEIGHT,\n"
         "            float4x4 m : TEXCOORD1) : POSITION\n"
         "{ return b ? mul(p, m) : w[1]; }",
         8},
        {"a helper named main", "ps_2_0",
         "float4 main(float4 x) { return x * 2; }\n"
         "float4 Main(float4 c : COLOR0) : COLOR { return main(c); }",
         0},
        {"a void main()", "ps_2_0",
         "static float4 g;\nvoid main() { g = 1; }\n"
         "float4 Main(float4 c : COLOR0) : COLOR { main(); return c * g; }",
         0},
        {"names of the interface's own", "ps_2_0",
         "static float4 lu_i0 = 1; static float4 io_5_0 = 2; static float4 lu_o0;\n"
         "void lu_main() { lu_o0 = lu_i0 + io_5_0; }\n"
         "float4 Main(float4 c : TEXCOORD0) : COLOR { lu_main(); return c + lu_o0; }",
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string msgs;
        std::vector<uint8_t> bytes;
        // Success here proves only that HLSL was translated. Whether the resulting GLSL is
        // accepted is decided by the check on the deserialized code below.
        ASSERT_TRUE(
            LuDx9CompileShader(c.source, 0, nullptr, "Main", c.profile, 0, &bytes, &msgs, nullptr))
            << msgs;
        const std::unique_ptr<LuDx9ShaderCode> code =
            LuDx9ShaderCode::Deserialize(bytes.data(), bytes.size());
        ASSERT_TRUE(code);
        // The generated GLSL is printed with a failure, since the message alone refers to text
        // that appears nowhere in the source.
        EXPECT_TRUE(LuDx9CheckStageGlsl(*code, 1, msgs)) << msgs << code->glsl;
        // Catches an array or matrix recorded as one input, which could still pass as valid GLSL.
        EXPECT_EQ(code->inputs.size(), c.attributes);
    }
}

// Matrix swizzles (one to four elements, _11 and _m00 forms) and indices read and written on
// every kind of matrix wherever it stands; the GLSL each makes compiles (glslang alone writes
// a swizzle of several elements as a constant, and crashes on a swizzle after one). The values
// are drawn by the corpus.
TEST(LuDx9HlslFrontEnd, MatrixSwizzlesWhereverAMatrixStands)
{
    // The two forms count differently: _11 starts at one and _m00 at zero, so _m21_m12 names the
    // same elements as _32_23. A swizzle or index after a swizzle picks from its result:
    // G._11_44.y is element _44, and G._11_22_33[2] is _33. A matrix of one row or column needs
    // its own cases, because it is easily confused with a vector, whose members have other names.
    const struct
    {
        const char *what;
        const char *source;
    } cases[] = {
        {"reads of several elements of a global",
         "float4x4 G;\nfloat4 Main() : COLOR0 { return G._11_22_33_44 + G._m00_m11.xyxy; }"},
        {"writes, a compound assignment, on locals of each size",
         "float4 Main(float4 t : TEXCOORD0) : COLOR0\n{ float4x4 a = 0; float3x3 b = 0;"
         " float2x2 c = 0;\n  a._11_22 = t.xy; a._m22_m33 += t.zw; b._31 = t.x; c._m01_m10 = t.yx;"
         "\n  return a[0] + a[3] + b[2].xyzz + c[0].xyxy; }"},
        {"a structure member, an array element, a typedef, a template, the packings",
         "typedef row_major float3x3 R; struct S { float3x3 d; R r; };\nS s[2];"
         " column_major matrix<float, 2, 3> m; R k;\nfloat4 Main() : COLOR0\n"
         "{ return s[1].d._22 + s[0].r._m21_m12.xyxy + m._23_11.xyxy + k._33; }"},
        {"a swizzle and a constant index after one of several elements, through a cast",
         "float4x4 G;\nfloat4 Main() : COLOR0\n"
         "{ float4x4 h = G; h._11_44.x = 2; return G._11_44.y + G._11_22_33[2]"
         " + ((float2)G._12_21).y + float2(G._13_31).x + h._11; }"},
        {"matrices of one row or column: a local hiding a global, a parameter, a result",
         "float4 c;\nfloat Second(float3x1 v) { return v._21; }\n"
         "float1x3 Row(float a) { return float1x3(a, a, a); }\nfloat4 Main() : COLOR0\n"
         "{ float3x1 c = {1, 2, 3}; c._31_11 = 0; return Second(c) + Row(1)._m02 + Row(2)[0][1]"
         " + float3x1(1, 2, 3)._21_31.xyxy + ((float1x3)c)._12; }"},
        {"an entry point's inputs of one row or column", "float4 Main(float3x1 a : TEXCOORD0,"
                                                         " float1x2 b : TEXCOORD3) : COLOR0\n"
                                                         "{ return a._31 + b._12 + a[1]; }"},
        {"a uniform entry parameter and a matrix returned by a function",
         "float3x3 Make(float a) { return float3x3(a, 0, 0, 0, a, 0, 0, 0, a); }\n"
         "float4 Main(uniform float3x3 p) : COLOR0 { return p._33_11.xyxy + Make(2)._22_33.x; }"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string msgs;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(
            LuDx9CompileShader(c.source, 0, nullptr, "Main", "ps_3_0", 0, &bytes, &msgs, nullptr))
            << msgs;
        const std::unique_ptr<LuDx9ShaderCode> code =
            LuDx9ShaderCode::Deserialize(bytes.data(), bytes.size());
        ASSERT_TRUE(code);
        // The 1 is merely the line a failure would be reported at; these cases expect none.
        EXPECT_TRUE(LuDx9CheckStageGlsl(*code, 1, msgs)) << msgs << code->glsl;
    }
}

// The counterpart of the accepted swizzles: elements the matrix does not have, names that are no
// swizzle, and a selection that cannot be made at run time.
TEST(LuDx9HlslFrontEnd, MatrixSwizzlesOutsideTheirMatrixAreErrorsAtTheirLines)
{
    // A float3x1 has a single column, so _12 is outside it, and in a float2x2 the zero-based
    // column 2 of _m02 is too. The message quotes the swizzle as a whole, _m02_m11, although _m11
    // exists. G._11_44 yields two elements, so z is one the result lacks. The line is that of the
    // use, not of the matrix's declaration.
    const struct
    {
        const char *source;
        const char *messages;
    } cases[] = {
        {"float3x3 m;\nfloat4 Main() : COLOR0\n{ return m._41; }",
         "(3): error X3018: invalid subscript '_41'\n"},
        {"float4 Main() : COLOR0\n{\n  float3x1 c = 0;\n  return c._12;\n}",
         "(4): error X3018: invalid subscript '_12'\n"},
        {"float2x2 m;\nfloat4 Main() : COLOR0 { return m._m02_m11.x; }",
         "(2): error X3018: invalid subscript '_m02_m11'\n"},
        {"float4x4 W;\nfloat4 Main() : COLOR0 { return W.Tex; }",
         "(2): error X3018: invalid subscript 'Tex'\n"},
        {"float4x4 G;\nfloat4 Main() : COLOR0 { return G._11_44.z; }",
         "(2): error X3018: invalid subscript 'z'\n"},
        {"float4x4 G;\nfloat4 Main(float4 t : TEXCOORD0) : COLOR0\n{ return G._11_44[t.x]; }",
         "(3): error X3000: a matrix swizzle of several elements can only be indexed by a "
         "constant: assign it to a vector first\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        std::string msgs;
        EXPECT_FALSE(Compile(c.source, "Main", "ps_3_0", &msgs));
        // The final newline belongs to the expected text, so a second message after the right one
        // fails the case.
        EXPECT_EQ(msgs, c.messages);
    }
}

// An initialiser list shorter than an array of vectors or matrices fills the rest with zeros,
// as Direct3D 9 does: in a constant's default, and in a static array's values.
TEST(LuDx9HlslFrontEnd, ShortListsFillArraysWithZeros)
{
    // Each list holds the three values 1, 2, 3 whatever the shape, so one expected pattern serves
    // the vectors, the single matrix and the array of matrices.
    const struct
    {
        const char *source;
        // Number of floats in the whole variable: 2 * 16 for the array of float4x4, 3 * 4 for the
        // array of float4, and 4 for the float2x2.
        size_t floats;
    } cases[] = {
        {"float4x4 m[2] = { 1, 2, 3 };\nfloat4 Main() : COLOR0 { return m[1][0] + m[0][0]; }", 32},
        {"float4 m[3] = { 1, 2,\n 3 };\nfloat4 Main() : COLOR0 { return m[2] + m[0]; }", 12},
        {"float2x2 m = { 1, 2, 3 };\nfloat4 Main() : COLOR0 { return m[0].xyxy; }", 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        std::string msgs;
        std::unique_ptr<LuDx9ConstantTable> table;
        ASSERT_TRUE(Compile(c.source, "Main", "ps_3_0", &msgs, &table)) << msgs;
        LuDx9ConstantDesc d;
        unsigned n = 1;
        ASSERT_TRUE(table->GetConstantDesc(table->GetConstantByName(nullptr, "m"), &d, &n));
        ASSERT_NE(d.DefaultValue, nullptr);
        // Bytes must cover what the memcpy below reads, four per float. For the array of matrices
        // that is 128 bytes, and a default holding only the listed values would stop here.
        ASSERT_GE(d.Bytes, c.floats * 4);
        std::vector<float> values(c.floats);
        memcpy(values.data(), d.DefaultValue, c.floats * 4);
        std::vector<float> expected(c.floats, 0.0f);
        // The listed values come first and in the order written, for matrices as well; the rest
        // stays at the zeros the vector was filled with. The float2x2 gives 1, 2, 3, 0.
        expected[0] = 1, expected[1] = 2, expected[2] = 3;
        EXPECT_EQ(values, expected);
    }
    std::string msgs;
    // A static array has no entry in the constant table to read back, so this checks only that the
    // short list is accepted.
    EXPECT_TRUE(Compile("static const float4x4 m[2] = { 1, 2, 3 };\n"
                        "float4 Main() : COLOR0 { return m[1][0] + m[0][0]; }",
                        "Main", "ps_3_0", &msgs))
        << msgs;
}
