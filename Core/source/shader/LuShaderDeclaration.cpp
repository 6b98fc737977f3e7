/*
 * Turns a node into one line of HLSL or GLSL source in two steps. LuBuildParameterDeclaration
 * collects the type name, node name, table shape and texture class in a
 * LuParameterDeclarationInput, and LuFormatParameterDeclaration makes the text from that input
 * alone, without needing a node. The keyword helpers return an empty string for kinds they do not
 * know, so the formatter can append their result unchecked.
 */
#include "LuShaderDeclaration.h"

#include "LuDynamicVariable.h"
#include "LuNode.h"
#include "LuStr.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"

namespace {

// Fills the table fields of input; false when node is not a table.
bool GetTableShape(LuNode *node, LuParameterDeclarationInput *input)
{
    // The type name is only text, so the class is checked too: the shape can be read only from a
    // real LuDynamicVariable.
    LuDynamicVariable *table = dynamic_cast<LuDynamicVariable *>(node);
    if (!table)
        return false;
    input->tableElementType = static_cast<int>(table->GetDynamicVariableType());
    input->rows = table->GetNumRows();
    input->columns = table->GetNumColumns();
    return true;
}

// The texture that a texture object's reference refers to; null when there is none.
LuNode *ReferencedTexture(LuNode *node)
{
    LuTextureObject *object = dynamic_cast<LuTextureObject *>(node);
    LuTextureReference *reference = object ? object->GetTextureReference() : nullptr;
    return reference ? reference->GetReference() : nullptr;
}

bool TypeIs(const LuWChar *type, const LuWChar *text)
{
    // A null type matches nothing, so callers need no null check of their own.
    return type && LuStrCmpW(type, text, -1) == 0;
}

const LuWChar *TextureKeyword(const LuWChar *textureType, bool glsl)
{
    if (TypeIs(textureType, u"LuTextureVariable"))
        return u"sampler1D";
    // A renderable texture is sampled like any other 2D texture.
    if (TypeIs(textureType, u"Lu2DTextureVariable") || TypeIs(textureType, u"LuRenderableTexture"))
        return u"sampler2D";
    if (TypeIs(textureType, u"Lu3DTextureVariable"))
        return u"sampler3D";
    // Both languages are case-sensitive and spell the cube sampler differently.
    if (TypeIs(textureType, u"LuCubemapVariable"))
        return glsl ? u"samplerCube" : u"samplerCUBE";
    return u"";
}

// GLSL names a table by its whole shape; shapes without a GLSL type get no keyword.
const LuWChar *GLSLTableKeyword(const LuParameterDeclarationInput &shape)
{
    // The first index is the element type, the second is rows - 1: an integer table of 3 rows and
    // 1 column reads vectors[1][2], ivec3.
    static const LuWChar *const vectors[3][4] = {
        {u"float", u"vec2", u"vec3", u"vec4"},
        {u"int", u"ivec2", u"ivec3", u"ivec4"},
        {u"bool", u"bvec2", u"bvec3", u"bvec4"},
    };
    static const LuWChar *const matrices[3] = {u"mat2", u"mat3", u"mat4"};
    if (shape.tableElementType < 0 || shape.tableElementType > 2)
        return u"";
    // A 1x1 table is caught here and becomes a plain scalar, so the matrix test can start at 2.
    if (shape.columns == 1 && shape.rows >= 1 && shape.rows <= 4)
        return vectors[shape.tableElementType][shape.rows - 1];
    // Only square float tables have a matrix keyword here: 3x3 reads matrices[1], mat3, while 2x3
    // falls through to the empty string.
    if (shape.tableElementType == 0 && shape.rows == shape.columns && shape.rows >= 2 &&
        shape.rows <= 4)
        return matrices[shape.rows - 2];
    return u"";
}

// Gives the element word only; the formatter adds the size, either to the keyword or as array
// bounds after the name.
const LuWChar *HLSLTableKeyword(const LuParameterDeclarationInput &shape)
{
    static const LuWChar *const keywords[3] = {u"float", u"int", u"bool"};
    // Keeps the element type inside the bounds of the keyword array.
    if (shape.tableElementType < 0 || shape.tableElementType > 2)
        return u"";
    return keywords[shape.tableElementType];
}

const LuWChar *ValueKeyword(const LuWChar *type, bool glsl)
{
    if (TypeIs(type, u"LuColorVariable") || TypeIs(type, u"LuVectorVariable"))
        return glsl ? u"vec4" : u"float4";
    if (TypeIs(type, u"LuFloatVariable"))
        return u"float";
    if (TypeIs(type, u"LuMatrixVariable"))
        return glsl ? u"mat4" : u"float4x4";
    if (TypeIs(type, u"LuIntegerVariable"))
        return u"int";
    if (TypeIs(type, u"LuBooleanVariable"))
        return u"bool";
    return u"";
}

// Tests the bound node's own type, so a texture object takes a sampler register whichever texture
// it refers to.
bool UsesSamplerRegister(const LuWChar *type)
{
    return TypeIs(type, u"LuTextureObject") || TypeIs(type, u"LuTextureVariable") ||
           TypeIs(type, u"Lu2DTextureVariable") || TypeIs(type, u"Lu3DTextureVariable") ||
           TypeIs(type, u"LuCubemapVariable");
}

} // namespace

void LuFormatParameterDeclaration(const LuParameterDeclarationInput &input,
                                  LuShaderLanguageType language, LuString<LuWChar> *declaration)
{
    if (!declaration)
        return;
    bool glsl = language == LU_SHADER_LANGUAGE_GLSL;
    bool isTable = TypeIs(input.nodeType, u"LuDynamicVariable");
    // One dimension above four is enough to make a table large; rows and columns are ignored for
    // other node types.
    bool large = isTable && (input.rows > 4 || input.columns > 4);
    LuString<LuWChar> text(glsl ? u"uniform " : u"");

    if (TypeIs(input.nodeType, u"LuTextureObject")) {
        text += TextureKeyword(input.textureType, glsl);
    } else if (isTable) {
        text += glsl ? GLSLTableKeyword(input) : HLSLTableKeyword(input);
        if (!glsl && !large) {
            // Dimensions of 1 are left out: a float table of 3x4 gives float3x4, 4x1 and 1x4 both
            // give float4, and 1x1 stays float.
            if (input.rows != 1 && input.columns != 1)
                text.AppendFormat(u"%dx%d", input.rows, input.columns);
            else if (input.rows != 1)
                text.AppendFormat(u"%d", input.rows);
            else if (input.columns != 1)
                text.AppendFormat(u"%d", input.columns);
        }
    } else {
        text += ValueKeyword(input.nodeType, glsl);
    }

    text += u" ";
    text += input.name ? input.name : u"";

    // HLSL declares tables beyond four rows or columns as arrays.
    if (!glsl && large) {
        // The bounds follow the name, again without a dimension of 1: a float table called w gives
        // "float w[6][4]" for 6x4 and "float w[8]" for 8x1 or 1x8.
        if (input.rows != 1 && input.columns != 1)
            text.AppendFormat(u"[%d][%d]", input.rows, input.columns);
        else
            text.AppendFormat(u"[%d]", input.rows != 1 ? input.rows : input.columns);
    }

    // Register 0 is a real register, so only negative values drop the suffix. An HLSL vector
    // called v at register 5 ends as "float4 v : register (c5);".
    if (input.registerIndex < 0)
        text += u";\n";
    else if (UsesSamplerRegister(input.nodeType))
        text.AppendFormat(u" : register (s%d);\n", input.registerIndex);
    else
        text.AppendFormat(u" : register (c%d);\n", input.registerIndex);
    *declaration = text;
}

bool LuBuildParameterDeclaration(LuNode *node, int registerIndex, LuShaderLanguageType language,
                                 LuString<LuWChar> *declaration)
{
    if (!node || !declaration)
        return false;
    LuParameterDeclarationInput input;
    input.nodeType = node->GetType().GetBuffer();
    input.name = node->GetName().GetBuffer();
    input.registerIndex = registerIndex;
    if (TypeIs(input.nodeType, u"LuDynamicVariable") && !GetTableShape(node, &input))
        return false;
    // The texture object does not tell the sampler's dimension itself; the class of the texture
    // behind it picks the keyword.
    if (TypeIs(input.nodeType, u"LuTextureObject")) {
        LuNode *texture = ReferencedTexture(node);
        if (!texture)
            return false;
        input.textureType = texture->GetType().GetBuffer();
    }
    LuFormatParameterDeclaration(input, language, declaration);
    return true;
}
