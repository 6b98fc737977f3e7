/*
 * Checks the text that declares a shader parameter in HLSL and GLSL. The first two tests fill in
 * declaration inputs by hand and compare the formatter's line with a table of expected lines. The
 * later tests start from nodes instead: a shader's AddParameterDeclaration reads the type, name,
 * table shape or referenced texture from the node and puts the resulting line in front of the
 * shader's code. They also cover the nodes for which the code must stay as it was.
 */
#include "LuShaderDeclaration.h"

#include "LuDynamicVariable.h"
#include "LuEffectWorkspace.h"
#include "LuGLShader.h"
#include "LuHLSLShader.h"
#include "LuShaderTestTree.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"

#include <string>

namespace {

// Formats one input on its own, with no shader or node involved, so a wrong line in the two table
// tests points at the formatter.
std::string Declare(const LuParameterDeclarationInput &input, LuShaderLanguageType language)
{
    LuString<LuWChar> text;
    LuFormatParameterDeclaration(input, language, &text);
    return LuTestText(text);
}

// A reg of -1 leaves out the register clause. Zero is a real register: "dir" with reg 0 ends in ":
// register (c0)".
LuParameterDeclarationInput Value(const LuWChar *type, const LuWChar *name, int reg)
{
    LuParameterDeclarationInput input;
    input.nodeType = type;
    input.name = name;
    input.registerIndex = reg;
    return input;
}

// The name is fixed to "t", so the expected lines differ only in element type, shape and register.
LuParameterDeclarationInput Table(int elementType, int rows, int columns, int reg = -1)
{
    LuParameterDeclarationInput input = Value(u"LuDynamicVariable", u"t", reg);
    input.tableElementType = elementType;
    input.rows = rows;
    input.columns = columns;
    return input;
}

// The node type stays LuTextureObject; the sampler keyword comes from textureType, the type of the
// texture behind the object.
LuParameterDeclarationInput Sampler(const LuWChar *textureType, int reg)
{
    LuParameterDeclarationInput input = Value(u"LuTextureObject", u"baseMap", reg);
    input.textureType = textureType;
    return input;
}

// Element type codes for Table. The HLSL case with code 7 matches none of them: its line keeps the
// shape but has no type name, "2x2 t;".
const int kFloat = 0, kInteger = 1, kBoolean = 2;

} // namespace

// A table with a single row or a single column is written as a vector, so 3 by 1 gives int3 and 1
// by 3 gives float3. Shapes too large for a vector or matrix type become arrays: 8 by 1 gives "int
// t[8]", 6 by 3 gives "int t[6][3]". A type without a keyword still yields a line, which then
// starts with the separating space.
TEST(LuShaderDeclarationTest, HLSLLines)
{
    const struct
    {
        LuParameterDeclarationInput input;
        const char *line;
    } cases[] = {
        {Value(u"LuFloatVariable", u"time", -1), "float time;\n"},
        {Value(u"LuMatrixVariable", u"view", 4), "float4x4 view : register (c4);\n"},
        {Value(u"LuColorVariable", u"tint", -1), "float4 tint;\n"},
        {Value(u"LuVectorVariable", u"dir", 0), "float4 dir : register (c0);\n"},
        {Value(u"LuIntegerVariable", u"n", -1), "int n;\n"},
        {Value(u"LuBooleanVariable", u"on", -1), "bool on;\n"},
        {Table(kInteger, 3, 1), "int3 t;\n"},
        {Table(kInteger, 2, 2), "int2x2 t;\n"},
        {Table(kInteger, 8, 1), "int t[8];\n"},
        {Table(kInteger, 6, 3), "int t[6][3];\n"},
        {Table(kFloat, 1, 3, 2), "float3 t : register (c2);\n"},
        {Table(kFloat, 1, 1), "float t;\n"},
        {Table(kBoolean, 1, 5), "bool t[5];\n"},
        {Table(7, 2, 2), "2x2 t;\n"},
        {Sampler(u"LuCubemapVariable", -1), "samplerCUBE baseMap;\n"},
        {Sampler(u"LuCubemapVariable", 2), "samplerCUBE baseMap : register (s2);\n"},
        {Sampler(u"LuTextureVariable", -1), "sampler1D baseMap;\n"},
        {Sampler(u"Lu2DTextureVariable", 0), "sampler2D baseMap : register (s0);\n"},
        {Sampler(u"LuRenderableTexture", -1), "sampler2D baseMap;\n"},
        {Sampler(u"Lu3DTextureVariable", -1), "sampler3D baseMap;\n"},
        {Sampler(u"LuLightVariable", -1), " baseMap;\n"},
        // Texture variables take sampler registers; every other kind a constant register.
        {Value(u"LuCubemapVariable", u"env", 1), " env : register (s1);\n"},
        {Value(u"LuRenderableTexture", u"rt", 1), " rt : register (c1);\n"},
        {Value(u"LuStringVariable", u"s", -1), " s;\n"},
    };
    for (const auto &c : cases) {
        // Names the failing case by its expected line, as all cases share one loop.
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Declare(c.input, LU_SHADER_LANGUAGE_HLSL), c.line);
    }
}

// Shapes are treated more strictly than in HLSL. Only a single column makes a vector, so 2 by 1
// gives vec2 while 1 by 3 has no type. The same goes for a 2 by 2 integer table and for 8 rows.
// The missing type leaves two spaces after "uniform".
TEST(LuShaderDeclarationTest, GLSLLines)
{
    const struct
    {
        LuParameterDeclarationInput input;
        const char *line;
    } cases[] = {
        {Value(u"LuColorVariable", u"tint", -1), "uniform vec4 tint;\n"},
        {Value(u"LuMatrixVariable", u"view", 4), "uniform mat4 view : register (c4);\n"},
        {Value(u"LuFloatVariable", u"time", -1), "uniform float time;\n"},
        {Table(kFloat, 3, 3), "uniform mat3 t;\n"},
        {Table(kFloat, 2, 1), "uniform vec2 t;\n"},
        {Table(kFloat, 1, 3), "uniform  t;\n"},
        {Table(kInteger, 4, 1), "uniform ivec4 t;\n"},
        {Table(kInteger, 2, 2), "uniform  t;\n"},
        {Table(kBoolean, 3, 1), "uniform bvec3 t;\n"},
        {Table(kBoolean, 1, 1), "uniform bool t;\n"},
        {Table(kFloat, 8, 1), "uniform  t;\n"},
        {Sampler(u"LuCubemapVariable", -1), "uniform samplerCube baseMap;\n"},
        {Sampler(u"Lu2DTextureVariable", 3), "uniform sampler2D baseMap : register (s3);\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Declare(c.input, LU_SHADER_LANGUAGE_GLSL), c.line);
    }
}

TEST_F(LuShaderNodeTest, DeclarationsGoInFrontOfTheCode)
{
    std::unique_ptr<LuNode> time(Add(nullptr, u"LuVariable.LuFloatVariable", u"time"));
    std::unique_ptr<LuNode> view(Add(nullptr, u"LuVariable.LuMatrixVariable", u"view"));

    LuHLSLShader hlsl(u"VS", false);
    hlsl.SetCode(u"main");
    hlsl.AddParameterDeclaration(time.get(), -1);
    hlsl.AddParameterDeclaration(view.get(), 4);
    // Each declaration goes in front of the text already there, so the last one added, "view",
    // comes first.
    EXPECT_EQ(LuTestText(hlsl.GetShaderCode()),
              "float4x4 view : register (c4);\nfloat time;\nmain");
    // Neither setting the code nor adding declarations marks the shader as modified.
    EXPECT_FALSE(hlsl.IsModified());

    // Other shaders write nothing, and neither does a missing node.
    LuHLShader highLevel;
    highLevel.AddParameterDeclaration(time.get(), -1);
    hlsl.AddParameterDeclaration(nullptr, 0);
    EXPECT_EQ(highLevel.GetShaderCode().GetLength(), 0);
    EXPECT_EQ(LuTestText(hlsl.GetShaderCode()),
              "float4x4 view : register (c4);\nfloat time;\nmain");
}

TEST_F(LuShaderNodeTest, NodesThatAreNotWhatTheirTypeSaysDeclareNothing)
{
    // A node typed as a table that is not one, and a texture object without a texture.
    std::unique_ptr<LuNode> table(Add(nullptr, u"LuVariable.LuDynamicVariable", u"t"));
    std::unique_ptr<LuNode> object(Add(nullptr, u"LuTextureObject", u"baseMap"));
    LuHLSLShader shader(u"PS", true);
    shader.SetCode(u"main");
    shader.AddParameterDeclaration(table.get(), -1);
    shader.AddParameterDeclaration(object.get(), 0);
    // Not even a line without a type is written, unlike the formatter's " s;" for a type it has no
    // keyword for.
    EXPECT_EQ(LuTestText(shader.GetShaderCode()), "main");
}

TEST_F(LuShaderNodeTest, TablesDeclareTheirShape)
{
    LuDynamicVariable table;
    table.SetName(u"weights");
    table.SetDynamicVariableType(LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER);
    table.SetNumRows(3);
    LuHLSLShader hlsl(u"VS", false);
    hlsl.AddParameterDeclaration(&table, 5);
    EXPECT_EQ(LuTestText(hlsl.GetShaderCode()), "int3 weights : register (c5);\n");

    table.SetDynamicVariableType(LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT);
    // The three rows set above remain, so the table is now 3 by 3 and becomes mat3.
    table.SetNumColumns(3);
    LuGLShader glsl(u"VP", false);
    glsl.AddParameterDeclaration(&table, -1);
    EXPECT_EQ(LuTestText(glsl.GetShaderCode()), "uniform mat3 weights;\n");
}

// A sampler's declaration names the kind of texture its texture object's reference resolves to.
TEST_F(LuShaderNodeTest, SamplerDeclarationFollowsTheReferencedTexture)
{
    host->AddNodeClass<LuTextureObject>(u"LuTextureObject");
    host->AddNodeClass<LuTextureReference>(u"LuTextureReference");
    host->DeclareChildRules(LuTestHost::StandardChildRules());
    // References resolve only while the host has a workspace.
    std::unique_ptr<LuEffectWorkspace> active(new LuEffectWorkspace);
    host->workspace = active.get();

    std::unique_ptr<LuNode> pass(Add(nullptr, u"LuPass", u"Pass 0"));
    // Two textures of different kinds sit side by side, so pointing the reference at the other one
    // must change the sampler keyword.
    Add(pass.get(), u"LuVariable.LuTextureVariable.LuCubemapVariable", u"env");
    Add(pass.get(), u"LuVariable.LuTextureVariable.Lu3DTextureVariable", u"noise");
    LuTextureObject *object = new LuTextureObject(false, 0, u"D3D");
    ASSERT_TRUE(pass->AddChild(object));
    object->SetName(u"baseMap");
    LuTextureReference *reference = new LuTextureReference(u"env");
    ASSERT_TRUE(object->AddTextureReference(reference));
    // Makes sure the reference resolves before any text is compared; otherwise a failure below
    // could come from the lookup and not from the declaration.
    ASSERT_TRUE(reference->GetReference());

    LuHLSLShader hlsl(u"PS", true);
    hlsl.AddParameterDeclaration(object, -1);
    EXPECT_EQ(LuTestText(hlsl.GetShaderCode()), "samplerCUBE baseMap;\n");
    // The code is replaced before the next declaration, because the earlier line would otherwise
    // stay below the new one.
    hlsl.SetCode(u"");
    hlsl.AddParameterDeclaration(object, 2);
    EXPECT_EQ(LuTestText(hlsl.GetShaderCode()), "samplerCUBE baseMap : register (s2);\n");
    LuGLShader glsl(u"FP", true);
    glsl.AddParameterDeclaration(object, -1);
    EXPECT_EQ(LuTestText(glsl.GetShaderCode()), "uniform samplerCube baseMap;\n");

    // Only the reference's name changes. The next declaration must follow it from the cube map to
    // the 3D texture, with no other call in between.
    reference->SetName(u"noise");
    hlsl.SetCode(u"");
    hlsl.AddParameterDeclaration(object, -1);
    EXPECT_EQ(LuTestText(hlsl.GetShaderCode()), "sampler3D baseMap;\n");

    // A reference that resolves to nothing leaves the code as it is.
    reference->SetName(u"missing");
    hlsl.SetCode(u"main");
    hlsl.AddParameterDeclaration(object, -1);
    EXPECT_EQ(LuTestText(hlsl.GetShaderCode()), "main");
    // The host holds a plain pointer, so it is cleared before the workspace is destroyed at the
    // end of the test.
    host->workspace = nullptr;
}
