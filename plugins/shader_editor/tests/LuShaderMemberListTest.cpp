/*
 * Checks the list of members offered after a dot in shader code. LuShaderMemberList takes the
 * text, the caret and a parser that has already parsed the code, finds the expression that ends at
 * the caret, and turns its type into struct members or vector components. Its result says whether
 * the type has a list at all, which is separate from the list being empty. The expression search
 * and the test for vector kinds are also checked on their own.
 */
#include "LuShaderMemberList.h"

#include "ILuUtilGLSLParser.h"
#include "ILuUtilHLSLParser.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

typedef std::vector<std::u16string> Strings;

// Has a global, a parameter and a local variable, so names from each scope can be looked up. The
// closing brace of main must stay the last one in the text, since the test inserts its code there.
const char16_t kHLSL[] = u"struct Light { float3 colour; float range; };\n"
                         u"struct Scene { Light key; float2 fog; };\n"
                         u"struct Empty { };\n"
                         u"float4 tint;\n"
                         u"Scene scene;\n"
                         u"Empty nothing;\n"
                         u"float4x4 world;\n"
                         u"float4 main(float2 uv : TEXCOORD0, int4 ids : BLENDINDICES) : COLOR\n"
                         u"{\n"
                         u"   half3 local = 0;\n"
                         u"   return tint;\n"
                         u"}\n";

struct MemberCase
{
    const char16_t *typed; // appended at the end of main's body, before its closing brace
    // True together with no items is a valid outcome: a variable of the empty struct is known but
    // has nothing to list.
    bool listed;
    Strings items;
};

// Chains are followed one member at a time: scene is a Scene, its key is a Light, and that one's
// colour is a float3, which lists components.
const MemberCase kHLSLCases[] = {
    {u"tint.", true, {u"x", u"y", u"z", u"w"}},
    // A float2 lists all four components too.
    {u"uv.", true, {u"x", u"y", u"z", u"w"}},
    {u"ids.", true, {u"x", u"y", u"z", u"w"}},
    {u"local.", true, {u"x", u"y", u"z", u"w"}},
    {u"scene.", true, {u"key", u"fog"}},
    {u"scene.key.", true, {u"colour", u"range"}},
    {u"scene.key.colour.", true, {u"x", u"y", u"z", u"w"}},
    {u"nothing.", true, {}},
    // Scalars, matrices, missing members and unknown names list nothing.
    {u"scene.key.range.", false, {}},
    {u"world.", false, {}},
    {u"scene.missing.", false, {}},
    {u"unknown.", false, {}},
};

TEST(LuShaderMemberListTest, HLSLListsStructMembersAndVectorComponents)
{
    ILuUtilHLSLParser *parser = ILuUtilHLSLParser::CreateHLSLParser();
    ASSERT_NE(nullptr, parser);
    std::u16string base(kHLSL);
    size_t body = base.rfind(u'}');
    for (const MemberCase &c : kHLSLCases) {
        SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
        // The typed text goes inside main's body, where the parameters and the local are in scope,
        // and the brace is then put back.
        std::u16string text = base.substr(0, body) + c.typed + u"\n}\n";
        // Just behind the dot that was typed, not at the end of the text.
        int caret = static_cast<int>(body + std::char_traits<char16_t>::length(c.typed));
        parser->Parse(text.c_str());
        Strings items;
        EXPECT_EQ(c.listed, LuShaderMemberList(text, caret, parser, false, items));
        EXPECT_EQ(c.items, items);
    }
    ILuUtilHLSLParser::DestroyHLSLParser(parser);
}

TEST(LuShaderMemberListTest, GLSLKnowsItsBuiltInVectors)
{
    ILuUtilGLSLParser *parser = ILuUtilGLSLParser::CreateGLSLParser();
    ASSERT_NE(nullptr, parser);
    // The body is left open and ends at the dot, as it would while someone is typing.
    std::u16string text = u"uniform vec3 lightDir;\nvoid main()\n{\n   gl_Position.";
    parser->Parse(text.c_str());
    Strings items;
    int end = static_cast<int>(text.size());
    EXPECT_TRUE(LuShaderMemberList(text, end, parser, true, items));
    EXPECT_EQ((Strings{u"x", u"y", u"z", u"w"}), items);
    // The text has grown since the last Parse, yet gl_Normal is found. It lists three components,
    // whereas the declared vec3 lightDir below lists four. The items vector is reused, so each
    // call must replace its contents.
    text += u"x;\n   gl_Normal.";
    EXPECT_TRUE(LuShaderMemberList(text, static_cast<int>(text.size()), parser, true, items));
    EXPECT_EQ((Strings{u"x", u"y", u"z"}), items);
    text += u"x;\n   lightDir.";
    parser->Parse(text.c_str());
    EXPECT_TRUE(LuShaderMemberList(text, static_cast<int>(text.size()), parser, true, items));
    EXPECT_EQ((Strings{u"x", u"y", u"z", u"w"}), items);
    // The HLSL editor does not know the GLSL built-ins.
    std::u16string hlsl = u"gl_Position.";
    // 12 is the length of the text, which puts the caret behind the dot. No parser is given, and
    // the name still has to be refused.
    EXPECT_FALSE(LuShaderMemberList(hlsl, 12, nullptr, false, items));
    ILuUtilGLSLParser::DestroyGLSLParser(parser);
}

TEST(LuShaderMemberListTest, ExpressionBeforeTheCaret)
{
    std::u16string expression;
    // The dot at the caret is dropped and the search runs back to the space, keeping the inner
    // dot: a.b. In the next case it stops at the parenthesis.
    EXPECT_TRUE(LuShaderExpressionBefore(u"x = a.b.", 8, expression));
    EXPECT_EQ(u"a.b", expression);
    EXPECT_TRUE(LuShaderExpressionBefore(u"f(light.", 8, expression));
    EXPECT_EQ(u"light", expression);
    // With nothing but dots before the caret there is no expression, and the same goes for empty
    // text.
    EXPECT_FALSE(LuShaderExpressionBefore(u" ..", 3, expression));
    EXPECT_FALSE(LuShaderExpressionBefore(u"", 0, expression));
    // A caret beyond the text is taken as its end.
    EXPECT_TRUE(LuShaderExpressionBefore(u"ab", 10, expression));
    EXPECT_EQ(u"ab", expression);
}

TEST(LuShaderMemberListTest, VectorKinds)
{
    // The accepted HLSL kinds form four runs of four numbers, each starting 21 after the last. The
    // first and last of each run are tested here, and their outer neighbours, such as 45 and 50,
    // must be refused.
    for (int kind : {46, 49, 67, 70, 88, 91, 109, 112})
        EXPECT_TRUE(LuShaderIsVectorKind(kind, false)) << kind;
    for (int kind : {45, 50, 66, 71, 87, 92, 108, 113, 44})
        EXPECT_FALSE(LuShaderIsVectorKind(kind, false)) << kind;
    // GLSL has its own numbering, in which the even numbers from 46 to 56 are accepted. The same
    // number can therefore differ between the languages: 50 is a vector here but not in HLSL, and
    // 49 the other way round.
    for (int kind : {46, 48, 50, 52, 54, 56})
        EXPECT_TRUE(LuShaderIsVectorKind(kind, true)) << kind;
    for (int kind : {45, 49, 53, 57, 43})
        EXPECT_FALSE(LuShaderIsVectorKind(kind, true)) << kind;
}

} // namespace
