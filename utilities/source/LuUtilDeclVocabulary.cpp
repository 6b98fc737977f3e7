/*
 * Holds the words and operators of HLSL and GLSL with the ids that become token kinds. Each
 * language gets one table, built on first use, and LuUtilRegisterVocabulary loads a table into a
 * lexer. The ids run on from one group to the next, operators, keywords, struct, then types, so
 * the range limits and the lists must be changed together.
 */
#include "LuUtilDeclVocabulary.h"

namespace {

// Operator texts by id, 5 to 34. "//=" is shadowed by the line comment and the double quote
// by strings, so neither is ever reported.
const char16_t *const kOperators[] = {
    u";", u",",  u"\\", u"<",  u">",   u"?",  u"*",   u"/",  u"=",   u"+",
    u"-", u"*=", u"+=", u"-=", u"//=", u"(",  u")",   u"[",  u"]",   u"{",
    u"}", u"\"", u":",  u"&",  u"&&",  u"<<", u"<<=", u">>", u">>=", u".",
};

LuUtilDeclVocabulary MakeHLSL()
{
    LuUtilDeclVocabulary v;
    v.keywordFirst = 35;
    v.keywordLast = 43;
    v.structKind = 44;
    v.typeFirst = 45;
    v.typeLast = 128;
    // Read by Parser::ReadVariable when no name follows a type: true uses up the token found in
    // its place, false leaves it to be looked at again.
    v.failedVariableSkipsName = true;
    v.keywords = {{u"if", 35, true},     {u"elif", 36, true},  {u"else", 37, true},
                  {u"for", 38, true},    {u"while", 39, true}, {u"void", 40, true},
                  {u"return", 43, true}, {u"vs", 41, false},   {u"ps", 42, false},
                  {u"struct", 44, false}};
    // Per base: the scalar, the vectors base1..base4, the matrices baseRxC.
    const char16_t *const bases[] = {u"bool", u"int", u"float", u"half"};
    // Each base adds 1 + 4 + 16 = 21 names, and four bases make 84, exactly the ids 45 to 128. The
    // order fixes the ids: float is 87, float4 is 91 and float4x4 is 107.
    for (const char16_t *base : bases) {
        const std::u16string name(base);
        v.types.push_back(name);
        for (int n = 1; n <= 4; ++n)
            v.types.push_back(name + static_cast<char16_t>(u'0' + n));
        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= 4; ++c)
                v.types.push_back(name + static_cast<char16_t>(u'0' + r) + u'x' +
                                  static_cast<char16_t>(u'0' + c));
    }
    return v;
}

LuUtilDeclVocabulary MakeGLSL()
{
    LuUtilDeclVocabulary v;
    v.keywordFirst = 35;
    v.keywordLast = 42;
    v.structKind = 43;
    v.typeFirst = 44;
    v.typeLast = 59;
    v.failedVariableSkipsName = false;
    // The false marks vs and ps as not case-sensitive. Unlike in HLSL, void is missing here
    // because it is a type, which lets void functions have a return type.
    v.keywords = {{u"if", 35, true},  {u"elif", 36, true},  {u"else", 37, true},
                  {u"for", 38, true}, {u"while", 39, true}, {u"return", 42, true},
                  {u"vs", 40, false}, {u"ps", 41, false},   {u"struct", 43, false}};
    v.types = {u"void",  u"bool",  u"bvec2", u"bvec3", u"bvec4", u"int",  u"ivec2", u"ivec3",
               u"ivec4", u"float", u"vec2",  u"vec3",  u"vec4",  u"mat2", u"mat3",  u"mat4"};
    return v;
}

} // namespace

const LuUtilDeclVocabulary &LuUtilHLSLVocabulary()
{
    // Static, because parsers and tokens keep its address for as long as they live.
    static const LuUtilDeclVocabulary vocabulary = MakeHLSL();
    return vocabulary;
}

const LuUtilDeclVocabulary &LuUtilGLSLVocabulary()
{
    static const LuUtilDeclVocabulary vocabulary = MakeGLSL();
    return vocabulary;
}

void LuUtilRegisterVocabulary(ILuUtilLexer &lexer, const LuUtilDeclVocabulary &vocabulary)
{
    lexer.RemoveAll();
    lexer.AddCommentStyle(u"//", u"\n");
    lexer.AddCommentStyle(u"/*", u"*/");
    // The ids follow the order of the table, so the open parenthesis at index 15 gets 5 + 15 = 20.
    // An operator inserted in the middle would shift the ones after it away from their LU_DECL_OP
    // constants.
    int id = LU_DECL_OP_FIRST;
    for (const char16_t *text : kOperators)
        lexer.AddOperator(text, id++);
    for (const auto &keyword : vocabulary.keywords)
        lexer.AddKeyword(keyword.word.c_str(), keyword.id, keyword.caseSensitive);
    // Types are registered as keywords, so the lexer reports them through OnKeyword with the type
    // id.
    for (int type = vocabulary.typeFirst; type <= vocabulary.typeLast; ++type)
        lexer.AddKeyword(vocabulary.TypeName(type).c_str(), type, true);
    // Stays last, after all the additions above.
    lexer.UpdateLookAhead();
}
