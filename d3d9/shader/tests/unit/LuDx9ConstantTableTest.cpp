// Constant tables synthesised from HLSL declarations: register sets, indices, counts, classes,
// types, sizes and defaults, lookups, and the register writes of the setters.
#include "LuDx9HlslCompiler.h"
#include "LuDx9RegisterFile.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// World is bound to c10 to c13 and the rest fill in around it in declaration order: Scale c0,
// LightDir c1, Bones c2 to c9, Rot c14 to c16, Colors c17 to c19, Range c20, Mask c21, Lights c22
// to c25. Both tests that check registers depend on this layout, so adding, removing or moving a
// declaration, or no longer using one in Main, shifts their numbers.
const char kDeclarations[] = R"(
float Scale = 2.5;
float3 LightDir = {0, 0.5, 1};
float4x4 World : register(c10);
row_major float4x3 Bones[2];
float3x3 Rot;
float4 Colors[3];
bool UseFog = true;
int Count = 3;
int2 Range;
bool4 Mask;
sampler2D Diffuse;
samplerCUBE Env : register(s3);
struct Light { float3 Pos; float4 Color; };
Light Lights[2];
float Unused;
static float Hidden = 1;

float4 Main(float2 uv : TEXCOORD0) : COLOR0
{
    float4 c = tex2D(Diffuse, uv) * Scale + texCUBE(Env, LightDir) * Hidden;
    c += mul(float4(uv, 0, 1), World);
    c.xyz += mul(float4(uv, 0, 1), Bones[1]);
    c.xyz += mul(LightDir, Rot);
    c += Colors[2];
    if (UseFog)
        c *= 0.5;
    for (int i = 0; i < Count; i++)
        c += 0.1;
    c.xy += Range;
    if (Mask.y)
        c.x = 0;
    c += Lights[1].Color + Lights[0].Pos.x;
    return c;
}
)";

std::unique_ptr<LuDx9ConstantTable> Compile(const char *src, const char *profile,
                                            std::string *messages = nullptr,
                                            std::vector<uint8_t> *code = nullptr)
{
    std::unique_ptr<LuDx9ConstantTable> table;
    std::string msgs;
    std::vector<uint8_t> bytes;
    // The size is passed as 0, so the compiler has to find the end of the source by its
    // terminating null.
    const bool ok = LuDx9CompileShader(src, 0, nullptr, "Main", profile, 0, &bytes, &msgs, &table);
    // Both outputs are optional, and they are filled for a failed compile too, which is how the
    // tests of errors get their text.
    if (messages)
        *messages = msgs;
    if (code)
        *code = bytes;
    // A table must exist exactly when the compile succeeds. Callers rely on this and take a null
    // table as the failure.
    EXPECT_EQ(ok, table != nullptr);
    return table;
}

struct Expected
{
    const char *name;
    LuDx9RegisterSetType set;
    // The first register and the number of registers, counted within the constant's own set:
    // UseFog is at 0 among the bools while Scale is at 0 among the floats.
    unsigned index, count;
    LuDx9ParameterClassType cls;
    LuDx9ParameterType type;
    // For numeric constants, bytes is rows x columns x elements x 4 without register padding:
    // Bones is 4 x 3 x 2 x 4 = 96, although it takes 8 registers. For a structure, columns counts
    // the scalars of one element: Light has 3 + 4 = 7, so two take 56 bytes.
    unsigned rows, columns, elements, bytes;
    std::vector<float> defaults; // empty: no default; ints and bools given as their value
};

} // namespace

TEST(LuDx9ConstantTable, DeclarationsGiveDirect3D9Registers)
{
    std::string msgs;
    std::unique_ptr<LuDx9ConstantTable> t = Compile(kDeclarations, "ps_3_0", &msgs);
    ASSERT_TRUE(t) << msgs;
    const Expected cases[] = {
        {"Scale", LU_DX9_RS_FLOAT4, 0, 1, LU_DX9_PC_SCALAR, LU_DX9_PT_FLOAT, 1, 1, 1, 4, {2.5f}},
        {"LightDir",
         LU_DX9_RS_FLOAT4,
         1,
         1,
         LU_DX9_PC_VECTOR,
         LU_DX9_PT_FLOAT,
         1,
         3,
         1,
         12,
         {0, 0.5f, 1}},
        {"World",
         LU_DX9_RS_FLOAT4,
         10,
         4,
         LU_DX9_PC_MATRIX_COLUMNS,
         LU_DX9_PT_FLOAT,
         4,
         4,
         1,
         64,
         {}},
        {"Bones", LU_DX9_RS_FLOAT4, 2, 8, LU_DX9_PC_MATRIX_ROWS, LU_DX9_PT_FLOAT, 4, 3, 2, 96, {}},
        {"Bones[1]",
         LU_DX9_RS_FLOAT4,
         6,
         4,
         LU_DX9_PC_MATRIX_ROWS,
         LU_DX9_PT_FLOAT,
         4,
         3,
         1,
         48,
         {}},
        {"Rot",
         LU_DX9_RS_FLOAT4,
         14,
         3,
         LU_DX9_PC_MATRIX_COLUMNS,
         LU_DX9_PT_FLOAT,
         3,
         3,
         1,
         36,
         {}},
        {"Colors", LU_DX9_RS_FLOAT4, 17, 3, LU_DX9_PC_VECTOR, LU_DX9_PT_FLOAT, 1, 4, 3, 48, {}},
        {"UseFog", LU_DX9_RS_BOOL, 0, 1, LU_DX9_PC_SCALAR, LU_DX9_PT_BOOL, 1, 1, 1, 4, {1}},
        {"Count", LU_DX9_RS_INT4, 0, 1, LU_DX9_PC_SCALAR, LU_DX9_PT_INT, 1, 1, 1, 4, {3}},
        // An int that counts no loop lives in the float registers.
        {"Range", LU_DX9_RS_FLOAT4, 20, 1, LU_DX9_PC_VECTOR, LU_DX9_PT_INT, 1, 2, 1, 8, {}},
        {"Mask", LU_DX9_RS_FLOAT4, 21, 1, LU_DX9_PC_VECTOR, LU_DX9_PT_BOOL, 1, 4, 1, 16, {}},
        {"Diffuse", LU_DX9_RS_SAMPLER, 0, 1, LU_DX9_PC_OBJECT, LU_DX9_PT_SAMPLER2D, 1, 1, 1, 4, {}},
        {"Env", LU_DX9_RS_SAMPLER, 3, 1, LU_DX9_PC_OBJECT, LU_DX9_PT_SAMPLERCUBE, 1, 1, 1, 4, {}},
        {"Lights", LU_DX9_RS_FLOAT4, 22, 4, LU_DX9_PC_STRUCT, LU_DX9_PT_VOID, 1, 7, 2, 56, {}},
        {"Lights[1].Color",
         LU_DX9_RS_FLOAT4,
         25,
         1,
         LU_DX9_PC_VECTOR,
         LU_DX9_PT_FLOAT,
         1,
         4,
         1,
         16,
         {}},
        {"Lights[0].Pos",
         LU_DX9_RS_FLOAT4,
         22,
         1,
         LU_DX9_PC_VECTOR,
         LU_DX9_PT_FLOAT,
         1,
         3,
         1,
         12,
         {}},
    };
    for (const Expected &e : cases) {
        SCOPED_TRACE(e.name);
        LuDx9ConstantHandle h = t->GetConstantByName(nullptr, e.name);
        // An ASSERT, so that a name that is not found stops the test here and is not used in the
        // calls below.
        ASSERT_NE(h, nullptr);
        LuDx9ConstantDesc d;
        // Goes in as 1 and must come back as 1, since a name leads to a single description.
        unsigned n = 1;
        ASSERT_TRUE(t->GetConstantDesc(h, &d, &n));
        EXPECT_EQ(n, 1u);
        EXPECT_EQ(d.RegisterSet, e.set);
        EXPECT_EQ(d.RegisterIndex, e.index);
        EXPECT_EQ(d.RegisterCount, e.count);
        EXPECT_EQ(d.Class, e.cls);
        EXPECT_EQ(d.Type, e.type);
        EXPECT_EQ(d.Rows, e.rows);
        EXPECT_EQ(d.Columns, e.columns);
        EXPECT_EQ(d.Elements, e.elements);
        EXPECT_EQ(d.Bytes, e.bytes);
        if (e.defaults.empty()) {
            EXPECT_EQ(d.DefaultValue, nullptr);
        } else {
            ASSERT_NE(d.DefaultValue, nullptr);
            for (size_t k = 0; k < e.defaults.size(); ++k) {
                // Defaults are packed at 4 bytes a component with no padding to registers, so the
                // third value of LightDir is at offset 8. The bytes are copied out with memcpy
                // because a void pointer promises no alignment.
                const uint8_t *p = static_cast<const uint8_t *>(d.DefaultValue) + 4 * k;
                if (e.type == LU_DX9_PT_FLOAT) {
                    float f;
                    memcpy(&f, p, 4);
                    EXPECT_FLOAT_EQ(f, e.defaults[k]);
                } else {
                    // Bool defaults are stored as 4-byte integers like int ones, so true reads
                    // back as 1.
                    int v;
                    memcpy(&v, p, 4);
                    EXPECT_EQ(v, static_cast<int>(e.defaults[k]));
                }
            }
        }
    }
    // Only used, non-static constants are listed, sorted by name (registers stay in declaration
    // order).
    LuDx9ConstantTableDesc td;
    ASSERT_TRUE(t->GetDesc(&td));
    // Counts top-level constants only. The elements and members that can be looked up by name,
    // such as Bones[1] or Lights[1].Color, add nothing to the 13.
    EXPECT_EQ(td.Constants, 13u);
    // Direct3D 9's version token for ps_3_0: 0xFFFF in the high half marks a pixel shader,
    // followed by major version 3 and minor version 0.
    EXPECT_EQ(td.Version, 0xFFFF0300u);
    EXPECT_EQ(t->GetConstantByName(nullptr, "Unused"), nullptr);
    EXPECT_EQ(t->GetConstantByName(nullptr, "Hidden"), nullptr);
    LuDx9ConstantDesc first, last;
    unsigned n = 1;
    ASSERT_TRUE(t->GetConstantDesc(t->GetConstant(nullptr, 0), &first, &n));
    EXPECT_STREQ(first.Name, "Bones");
    ASSERT_TRUE(t->GetConstantDesc(t->GetConstant(nullptr, 12), &last, &n));
    EXPECT_STREQ(last.Name, "World");
    // Indices run from 0 to 12 for the 13 constants, and the first one past the end gives null.
    EXPECT_EQ(t->GetConstant(nullptr, 13), nullptr);
    // Members by index, elements by index, and the sampler register.
    LuDx9ConstantHandle light1 = t->GetConstantElement(t->GetConstantByName(nullptr, "Lights"), 1);
    // Compares the handles themselves: going by element and member index must reach the same
    // handle as the full name. Color is member 1 because Pos comes before it.
    EXPECT_EQ(t->GetConstant(light1, 1), t->GetConstantByName(nullptr, "Lights[1].Color"));
    EXPECT_EQ(t->GetConstantByName(light1, "Pos"), t->GetConstantByName(nullptr, "Lights[1].Pos"));
    // Colors has elements 0 to 2, so 3 is the first index out of range.
    EXPECT_EQ(t->GetConstantElement(t->GetConstantByName(nullptr, "Colors"), 3), nullptr);
    // A sampler gives its register, here the bound s3. A constant that is not a sampler gives -1,
    // which no register can be.
    EXPECT_EQ(t->GetSamplerIndex(t->GetConstantByName(nullptr, "Env")), 3);
    EXPECT_EQ(t->GetSamplerIndex(t->GetConstantByName(nullptr, "Scale")), -1);
    for (const char *bad :
         {"Lights.Pos", "Colors[x]", "Colors[", ".Scale", "Nope", "Lights[1].Nope", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(t->GetConstantByName(nullptr, bad), nullptr);
    }
}

TEST(LuDx9ConstantTable, SettersWriteRegistersByPacking)
{
    std::unique_ptr<LuDx9ConstantTable> t = Compile(kDeclarations, "ps_3_0");
    ASSERT_TRUE(t);
    // A new register file has to read as zero, since a check below takes 0 in register 2 as proof
    // that nothing was written there.
    LuDx9RegisterFile r;
    float m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = static_cast<float>(i + 1); // element (i, j) = 4i + j + 1
    // column_major: register 10 + j holds column j.
    ASSERT_TRUE(t->SetMatrix(&r, t->GetConstantByName(nullptr, "World"), m));
    // With these values register 11 holds column 1: 2, 6, 10, 14.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(r.Float(10 + static_cast<unsigned>(j))[i], m[4 * i + j]);
    // row_major float4x3 element 1: register 6 + i holds row i (three columns, fourth zero).
    ASSERT_TRUE(t->SetMatrix(&r, t->GetConstantByName(nullptr, "Bones[1]"), m));
    for (int i = 0; i < 4; ++i) {
        // The source is always a full 4x4 matrix with four floats to a row, whatever the
        // constant's shape. For a float4x3 the fourth value of each row (4, 8, 12, 16) is skipped,
        // and the register's last component must be zero instead.
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(r.Float(6 + static_cast<unsigned>(i))[j], m[4 * i + j]);
        EXPECT_EQ(r.Float(6 + static_cast<unsigned>(i))[3], 0.0f);
    }
    EXPECT_EQ(r.Float(2)[0], 0.0f); // element 0 untouched
    // Transpose of a column_major matrix writes rows into the registers.
    ASSERT_TRUE(t->SetMatrixTranspose(&r, t->GetConstantByName(nullptr, "World"), m));
    // Register 11 now holds row 1, that is 5, 6, 7, 8, so component 2 is 7. Without the transpose
    // it would be 10.
    EXPECT_EQ(r.Float(11)[2], m[4 * 1 + 2]);
    // Arrays of vectors, a float3 vector, scalars.
    const float colors[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // The count is in floats, not vectors: 12 floats fill the three registers 17 to 19, and the
    // last value lands in the last component of register 19.
    ASSERT_TRUE(t->SetFloatArray(&r, t->GetConstantByName(nullptr, "Colors"), colors, 12));
    EXPECT_EQ(r.Float(19)[3], 12.0f);
    const float v[4] = {7, 8, 9, 10};
    // SetVector takes four floats even for a float3. The fourth, 10, is dropped and the component
    // is zero.
    ASSERT_TRUE(t->SetVector(&r, t->GetConstantByName(nullptr, "LightDir"), v));
    EXPECT_EQ(r.Float(1)[2], 9.0f);
    EXPECT_EQ(r.Float(1)[3], 0.0f);
    // A setter refuses a constant of the wrong class: a vector for a matrix here, and a matrix for
    // an array of vectors on the next line.
    EXPECT_FALSE(t->SetVector(&r, t->GetConstantByName(nullptr, "World"), v));
    EXPECT_FALSE(t->SetMatrix(&r, t->GetConstantByName(nullptr, "Colors"), m));
    ASSERT_TRUE(t->SetFloat(&r, t->GetConstantByName(nullptr, "Scale"), 0.75f));
    EXPECT_EQ(r.Float(0)[0], 0.75f);
    // Int and bool constants in their own register files; values convert to the declared type.
    ASSERT_TRUE(t->SetFloat(&r, t->GetConstantByName(nullptr, "Count"), 5.9f));
    EXPECT_EQ(r.Int(0)[0], 5);
    // Range is declared int2 but lives in float register 20, so its integers are stored there as
    // floats.
    const int range[2] = {-2, 9};
    ASSERT_TRUE(t->SetIntArray(&r, t->GetConstantByName(nullptr, "Range"), range, 2));
    EXPECT_EQ(r.Float(20)[1], 9.0f);
    ASSERT_TRUE(t->SetInt(&r, t->GetConstantByName(nullptr, "UseFog"), 0));
    EXPECT_EQ(r.Bool(0), 0);
    // Any value other than zero is stored as 1, so the register does not keep the 7.
    ASSERT_TRUE(t->SetBool(&r, t->GetConstantByName(nullptr, "UseFog"), 7));
    EXPECT_EQ(r.Bool(0), 1);
    // A bool vector in float registers holds 1.0 and 0.0.
    const float mask[4] = {0, 0.5f, 0, -3};
    ASSERT_TRUE(t->SetFloatArray(&r, t->GetConstantByName(nullptr, "Mask"), mask, 4));
    EXPECT_EQ(r.Float(21)[1], 1.0f);
    EXPECT_EQ(r.Float(21)[2], 0.0f);
    EXPECT_EQ(r.Float(21)[3], 1.0f);
    // Raw values of a structure element: its members in declaration order.
    const float light[7] = {1, 2, 3, 4, 5, 6, 7};
    ASSERT_TRUE(t->SetValue(&r, t->GetConstantByName(nullptr, "Lights[1]"), light, sizeof(light)));
    EXPECT_EQ(r.Float(24)[2], 3.0f);
    EXPECT_EQ(r.Float(25)[3], 7.0f);
    // 2 bytes are too few for an element of 28 bytes, and the call is refused.
    EXPECT_FALSE(t->SetValue(&r, t->GetConstantByName(nullptr, "Lights[1]"), light, 2));
    // Defaults restore what the initialisers say.
    ASSERT_TRUE(t->SetDefaults(&r));
    EXPECT_EQ(r.Float(0)[0], 2.5f);
    EXPECT_EQ(r.Float(1)[1], 0.5f);
    EXPECT_EQ(r.Bool(0), 1);
    EXPECT_EQ(r.Int(0)[0], 3);
    // Null handles and a handle of another table are refused.
    std::unique_ptr<LuDx9ConstantTable> other = Compile(kDeclarations, "ps_3_0");
    EXPECT_FALSE(t->SetFloat(&r, nullptr, 1.0f));
    EXPECT_FALSE(t->SetFloat(&r, other->GetConstantByName(nullptr, "Scale"), 1.0f));
}

TEST(LuDx9ConstantTable, RegisterRulesAndLimits)
{
    struct Case
    {
        const char *source;
        const char *profile;
        const char *name;
        unsigned index; // expected register, or ~0u for a failed compile
        // The start of the messages of a failed compile; left empty where the compile is expected
        // to succeed.
        const char *message;
    };
    // In the first two cases b holds c0, so a takes c1 and c takes c2. With row_major packing m
    // takes 3 registers and after follows at 3; packed by columns it would take 4. In the failing
    // cases, 40 registers exceed the 32 float constants of ps_2_0, and b's c0 to c3 cover a's c1,
    // which is reported at the second of the two declarations.
    const Case cases[] = {
        // Bound constants keep their registers; the others fill the gaps in declaration order.
        {"float4 a; float4 b : register(c0); float4 c;\n"
         "float4 Main() : COLOR0 { return a + b + c; }",
         "ps_2_0", "c", 2, ""},
        {"float4 a; float4 b : register(c0); float4 c;\n"
         "float4 Main() : COLOR0 { return a + b + c; }",
         "ps_2_0", "a", 1, ""},
        // register(bN)/(iN) choose the set.
        {"float f : register(b2);\nfloat4 Main() : COLOR0 { return f; }", "ps_3_0", "f", 2, ""},
        {"sampler2D s1 : register(s5); sampler2D s0;\n"
         "float4 Main(float2 t : TEXCOORD0) : COLOR0 { return tex2D(s0, t) + tex2D(s1, t); }",
         "ps_2_0", "s0", 0, ""},
        // #pragma pack_matrix(row_major) makes a matrix take one register per row.
        {"#pragma pack_matrix(row_major)\nfloat3x4 m; float4 after;\n"
         "float4 Main(float4 p : TEXCOORD0) : COLOR0 { return float4(mul(m, p), 1) + after; }",
         "ps_2_0", "after", 3, ""},
        // Too many registers for the target, overlapping bindings: an error at the declaration.
        {"float4 big[40];\nfloat4 Main() : COLOR0 { return big[3]; }", "ps_2_0", "big", ~0u,
         "(1): error X4500: too many"},
        {"float4 a : register(c1);\nfloat4x4 b : register(c0);\n"
         "float4 Main() : COLOR0 { return a + b[0]; }",
         "ps_2_0", "b", ~0u, "(2): error X4500: overlapping"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        std::string msgs;
        std::unique_ptr<LuDx9ConstantTable> t = Compile(c.source, c.profile, &msgs);
        // There is no table to look into after a failed compile, so the case ends once the message
        // has been checked.
        if (c.index == ~0u) {
            EXPECT_FALSE(t);
            EXPECT_EQ(msgs.compare(0, strlen(c.message), c.message), 0) << msgs;
            continue;
        }
        ASSERT_TRUE(t) << msgs;
        LuDx9ConstantDesc d;
        unsigned n = 1;
        ASSERT_TRUE(t->GetConstantDesc(t->GetConstantByName(nullptr, c.name), &d, &n));
        // Only the index is compared, not the register set.
        EXPECT_EQ(d.RegisterIndex, c.index);
    }
}

TEST(LuDx9ConstantTable, TravelsInCompiledCodeAndRejectsDamage)
{
    std::vector<uint8_t> code;
    std::unique_ptr<LuDx9ConstantTable> t = Compile(kDeclarations, "ps_3_0", nullptr, &code);
    ASSERT_TRUE(t);
    // Built from the bytes of the compiled code alone, with no help from the first table.
    std::unique_ptr<LuDx9ConstantTable> again =
        LuDx9GetShaderConstantTable(code.data(), code.size());
    ASSERT_TRUE(again);
    LuDx9ConstantDesc a, b;
    unsigned n = 1;
    ASSERT_TRUE(t->GetConstantDesc(t->GetConstantByName(nullptr, "Lights[1].Color"), &a, &n));
    // Each table is asked with a handle of its own, because handles of another table are refused.
    ASSERT_TRUE(
        again->GetConstantDesc(again->GetConstantByName(nullptr, "Lights[1].Color"), &b, &n));
    EXPECT_EQ(a.RegisterIndex, b.RegisterIndex);
    EXPECT_EQ(a.Bytes, b.Bytes);
    // LightDir has an initialiser, so this shows that default values travel in the code along with
    // the layout.
    ASSERT_TRUE(again->GetConstantDesc(again->GetConstantByName(nullptr, "LightDir"), &b, &n));
    ASSERT_NE(b.DefaultValue, nullptr);
    // Every truncation of the code, and a flipped size field, is refused without reading past it.
    for (size_t len = 0; len < code.size(); len += 7)
        EXPECT_FALSE(LuDx9GetShaderConstantTable(code.data(), len)) << len;
    // A copy of the full length, so the refusal has to come from the changed bytes and not from a
    // short buffer as in the loop above. That loop tries every seventh length, starting with 0.
    std::vector<uint8_t> bad = code;
    bad[8] = 0xFF;
    bad[9] = 0xFF;
    EXPECT_FALSE(LuDx9GetShaderConstantTable(bad.data(), bad.size()));
    // No data at all is an ordinary refusal too and gives no table.
    EXPECT_FALSE(LuDx9GetShaderConstantTable(nullptr, 0));
}
