/*
 * Checks which names LuWorkspaceShaderParser takes for top-level declarations in short pieces of
 * HLSL and GLSL. A table of cases runs through one parser per language number, and a second test
 * switches a single parser from one language to the other. A parser gets its language before it is
 * asked, and the code is passed as a pointer with a length in UTF-16 units.
 */
#include "LuWorkspaceShaderParser.h"

#include "LuWorkspaceTestWorkspace.h"

#include <gtest/gtest.h>

namespace {

struct DeclarationCase
{
    // Also the index into the parsers array below, so it must be 0, 1 or 2.
    int language;
    const char16_t *code;
    const char16_t *name;
    bool declared;
};

// The finder answers one question: is the name declared right after a type keyword at top
// level. Types outside the keyword lists ("matrix", "half4") do not count, by design.
TEST(LuWorkspaceShaderParserTest, TopLevelDeclarations)
{
    const int H = LuWorkspaceShaderParser::LU_SHADER_LANGUAGE_HLSL;
    const int G = LuWorkspaceShaderParser::LU_SHADER_LANGUAGE_GLSL;
    // Only the name directly behind the type counts, so "float4 a, diffuse;" declares a but not
    // diffuse. Surplus closing braces must not push the nesting depth below zero: in "{ } } }" one
    // opening brace meets three closing ones, and the declaration after them still counts as top
    // level. The end of the text ends a name as well as a semicolon does.
    const DeclarationCase cases[] = {
        {H, u"float4 diffuse;", u"diffuse", true},
        {H, u"float4 f(float4 diffuse) { return diffuse; }", u"diffuse", false},
        {H, u"static float x;", u"x", true},
        {H, u"float4x4 worldViewProj : WORLDVIEWPROJECTION;", u"worldViewProj", true},
        {H, u"int3 steps;", u"steps", true},
        {H, u"bool2x3 mask;", u"mask", true},
        {H, u"sampler2D baseMap;", u"baseMap", true},
        {H, u"samplerCUBE envMap;", u"envMap", true},
        {H, u"vector v;", u"v", true},
        {H, u"matrix m;", u"m", false},
        {H, u"half4 x;", u"x", false},
        {H, u"// float4 diffuse;\nfloat4 other;", u"diffuse", false},
        {H, u"/* float4 diffuse; */ float4 other;", u"diffuse", false},
        {H, u"float4 Diffuse;", u"diffuse", false},
        {H, u"struct S { float4 diffuse; };", u"diffuse", false},
        {H, u"float4 a, diffuse;", u"diffuse", false},
        {H, u"float4 f() { } float4 diffuse;", u"diffuse", true},
        {H, u"float4 f() { } } } float4 diffuse;", u"diffuse", true},
        {H, u"float4 diffuse", u"diffuse", true},
        {H, u"", u"diffuse", false},
        {H, u"float4 diffuse;", u"", false},
        {G, u"uniform vec4 diffuse;", u"diffuse", true},
        {G, u"float4 diffuse;", u"diffuse", false},
        {G, u"uniform samplerCube env;", u"env", true},
        {G, u"uniform sampler2DShadow shadowMap;", u"shadowMap", true},
        {G, u"void main() { vec4 diffuse; }", u"diffuse", false},
        {0, u"float4 diffuse;", u"diffuse", false},
    };
    // Slot 0 gets a language that is neither HLSL nor GLSL, and its parser must find nothing. The
    // parsers are reused from case to case, so an open brace or comment in one text must not
    // affect the next.
    LuWorkspaceShaderParser parsers[3];
    for (int language = 0; language < 3; ++language)
        parsers[language].SetShaderLanguage(language);
    for (const DeclarationCase &c : cases) {
        SCOPED_TRACE(LuTestUtf8(c.code) + " / " + LuTestUtf8(c.name));
        std::u16string code = c.code;
        EXPECT_EQ(c.declared, parsers[c.language].IsTopLevelDeclaration(
                                  code.c_str(), static_cast<int>(code.size()), c.name));
    }
}

// The parser can be switched between languages; the keywords of the first do not linger.
TEST(LuWorkspaceShaderParserTest, LanguageSwitchReplacesKeywords)
{
    // float4 is a type keyword in HLSL but not in GLSL, so the same text must change from declared
    // to not declared after the switch.
    std::u16string code = u"float4 diffuse;";
    LuWorkspaceShaderParser parser;
    parser.SetShaderLanguage(LuWorkspaceShaderParser::LU_SHADER_LANGUAGE_HLSL);
    EXPECT_TRUE(
        parser.IsTopLevelDeclaration(code.c_str(), static_cast<int>(code.size()), u"diffuse"));
    parser.SetShaderLanguage(LuWorkspaceShaderParser::LU_SHADER_LANGUAGE_GLSL);
    EXPECT_FALSE(
        parser.IsTopLevelDeclaration(code.c_str(), static_cast<int>(code.size()), u"diffuse"));
    // The cast selects the overload that takes a shader. A null shader and a null text of length 0
    // both count as declaring nothing.
    EXPECT_FALSE(parser.IsTopLevelDeclaration(static_cast<LuShader *>(nullptr), u"diffuse"));
    EXPECT_FALSE(parser.IsTopLevelDeclaration(nullptr, 0, u"diffuse"));
}

} // namespace
