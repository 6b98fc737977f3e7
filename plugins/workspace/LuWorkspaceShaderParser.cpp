/*
 * Finds a top-level declaration by running a tokenizer over the shader text with two pieces of
 * state: whether the last token was a type keyword, and how deep the scan is inside brackets.
 * SetShaderLanguage must come before a scan, because it registers the words that count as types;
 * without them no name is ever found. The tokenizer is a member, so the language setup serves
 * later scans too, and each scan brackets its work with BeginParsing and EndParsing.
 */
#include "LuWorkspaceShaderParser.h"

#include "LuFormat.h"
#include "LuShader.h"

#include <cstring>

namespace {

// Bracket operators; every keyword carries id 0.
const int kOpenParen = 0;
const int kCloseParen = 1;
const int kOpenBrace = 2;
const int kCloseBrace = 3;

// Exact, case-sensitive comparison; a null buffer counts as empty text. The loop stops at the
// first difference or at the end of text, and the final test then tells equal from prefix: "uv"
// against "uv2" stops at the terminator and '2', so it is false.
bool SameText(const LuString<LuWChar> &text, const LuWChar *name)
{
    const LuWChar *a = text.GetBuffer();
    if (!a)
        a = u"";
    while (*a && *a == *name) {
        ++a;
        ++name;
    }
    return *a == *name;
}

} // namespace

LuWorkspaceShaderParser::LuWorkspaceShaderParser() = default;

LuWorkspaceShaderParser::~LuWorkspaceShaderParser() = default;

void LuWorkspaceShaderParser::SetShaderLanguage(int language)
{
    // Clears the words of the language set before; otherwise GLSL types would still count as
    // keywords after a switch to HLSL.
    tokenizer.Uninitialize();
    tokenizer.Initialize();
    if (language != LU_SHADER_LANGUAGE_HLSL && language != LU_SHADER_LANGUAGE_GLSL)
        return;
    tokenizer.AddComment(u"//", u"\n");
    tokenizer.AddComment(u"/*", u"*/");
    if (language == LU_SHADER_LANGUAGE_HLSL) {
        static const LuWChar *const bases[3] = {u"float", u"bool", u"int"};
        for (const LuWChar *base : bases)
            tokenizer.AddKeyword(base, 0);
        LuWChar word[32];
        // The sizes run from 1 to 4, giving float1 to int4 here and float1x1 to int4x4 in the next
        // loop. With the three bare names and the five words after it, that makes 3 + 12 + 48 + 5
        // = 68 keywords.
        for (int n = 1; n <= 4; ++n)
            for (const LuWChar *base : bases) {
                LuFormat(word, 32, u"%s%d", base, n);
                tokenizer.AddKeyword(word, 0);
            }
        for (int n = 1; n <= 4; ++n)
            for (int m = 1; m <= 4; ++m)
                for (const LuWChar *base : bases) {
                    LuFormat(word, 32, u"%s%dx%d", base, n, m);
                    tokenizer.AddKeyword(word, 0);
                }
        for (const LuWChar *word2 :
             {u"vector", u"sampler", u"sampler2D", u"sampler3D", u"samplerCUBE"})
            tokenizer.AddKeyword(word2, 0);
    } else {
        for (const LuWChar *word :
             {u"bool",           u"int",       u"float",     u"mat2",        u"mat3",
              u"mat4",           u"vec2",      u"vec3",      u"vec4",        u"ivec2",
              u"ivec3",          u"ivec4",     u"bvec2",     u"bvec3",       u"bvec4",
              u"sampler1D",      u"sampler2D", u"sampler3D", u"samplerCube", u"sampler1DShadow",
              u"sampler2DShadow"})
            tokenizer.AddKeyword(word, 0);
    }
    tokenizer.AddOperator(u"(", kOpenParen);
    tokenizer.AddOperator(u")", kCloseParen);
    tokenizer.AddOperator(u"{", kOpenBrace);
    tokenizer.AddOperator(u"}", kCloseBrace);
}

bool LuWorkspaceShaderParser::IsTopLevelDeclaration(LuShader *shader, const LuWChar *name)
{
    if (!shader)
        return false;
    const LuString<LuWChar> &code = shader->GetShaderCode();
    return IsTopLevelDeclaration(code.GetBuffer(), code.GetLength(), name);
}

bool LuWorkspaceShaderParser::IsTopLevelDeclaration(const LuWChar *code, int length,
                                                    const LuWChar *name)
{
    if (!code || length <= 0 || !name || !name[0])
        return false;
    bool afterType = false;
    int depth = 0;
    tokenizer.BeginParsing(code, length);
    while (!tokenizer.IsEndReached()) {
        tokenizer.ParseNext();
        const LuUtilTokenizer::Token *token = tokenizer.GetCurrentToken();
        // The token type must be tested before the id, because keywords and the opening
        // parenthesis share id 0.
        switch (token->GetTokenType()) {
        case LuUtilTokenizer::LU_TOKEN_KEYWORD:
            afterType = true;
            break;
        case LuUtilTokenizer::LU_TOKEN_OPERATOR:
            // Both bracket kinds share one depth. In "float4 main(float2 uv)" the name main is met
            // at depth 0 and matches, while uv is at depth 1 and doesn't. A stray closing bracket
            // can't push the depth below zero, which would hide the names after it.
            if (token->GetID() == kOpenParen || token->GetID() == kOpenBrace)
                ++depth;
            else if ((token->GetID() == kCloseParen || token->GetID() == kCloseBrace) && depth > 0)
                --depth;
            afterType = false;
            break;
        case LuUtilTokenizer::LU_TOKEN_TEXT:
            if (afterType && depth == 0 && SameText(token->GetText(), name)) {
                tokenizer.EndParsing();
                return true;
            }
            // A different name uses up the type keyword, so a second word after it no longer
            // counts as declared by it.
            afterType = false;
            break;
        case LuUtilTokenizer::LU_TOKEN_END:
            break;
        default:
            afterType = false;
            break;
        }
    }
    tokenizer.EndParsing();
    return false;
}
