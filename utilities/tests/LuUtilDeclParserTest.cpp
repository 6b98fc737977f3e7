/*
 * Checks the HLSL and GLSL declaration parsers by giving them short shader texts and comparing the
 * tokens, data types, structures, functions and variables they list. A fixture creates one parser
 * of each language for a test and destroys both afterwards. Helpers flatten a list into one
 * comma-joined string, so a single comparison covers count, order, types and names. A new Parse
 * replaces the results of the previous one, so the tests finish with the pointers they took from a
 * parser before they parse with it again.
 */
#include "LuUtilDeclParser.h"

#include "ILuUtilGLSLParser.h"
#include "ILuUtilHLSLParser.h"
#include "LuErrorLog.h"
#include "LuUnicode.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

typedef ILuUtilDeclParser::IDataType IDataType;
typedef ILuUtilDeclParser::IStructType IStructType;
typedef ILuUtilDeclParser::IVariable IVariable;
typedef ILuUtilDeclParser::IFunction IFunction;

// Passes the length along with the buffer, so the conversion covers exactly the characters of the
// string. The result is a std::string that can be compared with plain literals.
std::string Utf8(const LuString<LuWChar> &s)
{
    return LuUtf16ToUtf8(s.GetBuffer(), s.GetLength());
}

// "type name" of every variable, joined by commas.
template <class Get> std::string Names(int count, Get get)
{
    // The index runs over 0 to count - 1 and each result is dereferenced unchecked, so count has
    // to come from the same list that get reads. An empty list gives an empty string; a float4 c
    // followed by a float t gives "float4 c,float t".
    std::string all;
    for (int i = 0; i < count; ++i) {
        const IVariable *v = get(i);
        all +=
            (all.empty() ? "" : ",") + Utf8(v->GetDataType()->GetName()) + " " + Utf8(v->GetName());
    }
    return all;
}

// Covers only variables declared outside functions and structures; parameters, locals and members
// are listed by their owners and need the helpers below.
std::string Globals(const ILuUtilDeclParser &p)
{
    return Names(p.GetVariableCount(), [&](int i) { return p.GetVariable(i); });
}

std::string Params(const IFunction &f)
{
    return Names(f.GetParameterCount(), [&](int i) { return f.GetParameter(i); });
}

std::string Locals(const IFunction &f)
{
    return Names(f.GetLocalVariableCount(), [&](int i) { return f.GetLocalVariable(i); });
}

// Keeps the order of declaration and does not merge equal names, so two definitions of f give
// "f,f".
std::string Functions(const ILuUtilDeclParser &p)
{
    std::string all;
    for (int i = 0; i < p.GetFunctionCount(); ++i)
        all += (all.empty() ? "" : ",") + Utf8(p.GetFunction(i)->GetName());
    return all;
}

std::string Members(const IStructType &s)
{
    return Names(s.GetMemberCount(), [&](int i) { return s.GetMember(i); });
}

// Null has two meanings here: the name is unknown, or it names a built-in type such as float4,
// which is not a structure and fails the cast.
const IStructType *Struct(const ILuUtilDeclParser &p, const LuWChar *name)
{
    return dynamic_cast<const IStructType *>(p.FindDataType(name));
}

// GoogleTest builds a new fixture object for each test, so no parse result carries over from one
// test to the next.
class DeclParserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hlsl = ILuUtilHLSLParser::CreateHLSLParser();
        glsl = ILuUtilGLSLParser::CreateGLSLParser();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use both
        // pointers without checking them. TearDown still runs in that case.
        ASSERT_NE(hlsl, nullptr);
        ASSERT_NE(glsl, nullptr);
    }
    void TearDown() override
    {
        // The destroy functions take the caller's pointer by reference and set it to null, which
        // the two checks after them rely on.
        ILuUtilHLSLParser::DestroyHLSLParser(hlsl);
        ILuUtilGLSLParser::DestroyGLSLParser(glsl);
        EXPECT_EQ(hlsl, nullptr);
        EXPECT_EQ(glsl, nullptr);
    }

    ILuUtilHLSLParser *hlsl = nullptr;
    ILuUtilGLSLParser *glsl = nullptr;
};

} // namespace

// Pins the numbers of the built-in types. In HLSL each scalar family takes 21 consecutive numbers:
// the scalar, four vectors, then sixteen matrices ordered by rows and columns. With float at 87
// the vectors end at 91, and float3x4 is 91 + 2 * 4 + 4 = 103. Inserting a type in the middle
// shifts every number after it.
TEST_F(DeclParserTest, TypeNumbers)
{
    EXPECT_EQ(hlsl->Parse(u""), 1) << "an empty text yields the end marker only";
    EXPECT_TRUE(hlsl->GetToken(0)->IsEnd());
    // The built-in types are listed even for an empty text: 84 in HLSL and, below, 16 in GLSL. A
    // null text counts as an empty one.
    EXPECT_EQ(hlsl->GetDataTypeCount(), 128 - 45 + 1);
    EXPECT_EQ(glsl->Parse(nullptr), 1);
    EXPECT_EQ(glsl->GetDataTypeCount(), 59 - 44 + 1);

    struct Case
    {
        const ILuUtilDeclParser *parser;
        const char16_t *name;
        int id;
    };
    const Case cases[] = {
        {hlsl, u"bool", 45},    {hlsl, u"bool1", 46},     {hlsl, u"bool1x1", 50},
        {hlsl, u"bool4x4", 65}, {hlsl, u"int", 66},       {hlsl, u"float", 87},
        {hlsl, u"float4", 91},  {hlsl, u"float3x4", 103}, {hlsl, u"float4x4", 107},
        {hlsl, u"half", 108},   {hlsl, u"half4x4", 128},  {glsl, u"void", 44},
        {glsl, u"bvec3", 47},   {glsl, u"ivec4", 52},     {glsl, u"float", 53},
        {glsl, u"vec4", 56},    {glsl, u"mat3", 58},      {glsl, u"mat4", 59},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(LuUtf16ToUtf8(c.name));
        const IDataType *type = c.parser->FindDataType(c.name);
        // Has to be fatal, because the next line dereferences the type.
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->GetId(), c.id);
    }
    EXPECT_EQ(hlsl->FindDataType(u"void"), nullptr) << "void is a keyword in HLSL";
    EXPECT_EQ(hlsl->FindDataType(u"Float4"), nullptr);
}

// Each token is expected to answer true to at most one of the six questions. The struct keyword
// answers false to all of them and is known only by its kind, 44 in HLSL and 43 in GLSL, one below
// the first built-in type of each language.
TEST_F(DeclParserTest, TokenKindsAndTests)
{
    const std::u16string text = u"a <= b; 1 2.5 \"s\" if STRUCT float4 #";
    // The count includes the end marker. "<=" is no operator of its own and gives two tokens, so
    // the text holds eleven tokens and the marker is the twelfth, at index 11.
    EXPECT_EQ(hlsl->Parse(text.c_str()), 12) << "the number sign is dropped";
    struct Case
    {
        int kind;
        bool op, keyword, identifier, string, number, dataType;
    };
    // One row for each token in text order, without the end marker. Kinds 1 to 4 are integer,
    // float, identifier and string; the second and third rows are the two halves of "<=".
    const Case cases[] = {
        {3, 0, 0, 1, 0, 0, 0},  {8, 1, 0, 0, 0, 0, 0},  {13, 1, 0, 0, 0, 0, 0},
        {3, 0, 0, 1, 0, 0, 0},  {5, 1, 0, 0, 0, 0, 0},  {1, 0, 0, 0, 0, 1, 0},
        {2, 0, 0, 0, 0, 1, 0},  {4, 0, 0, 0, 1, 0, 0},  {35, 0, 1, 0, 0, 0, 0},
        {44, 0, 0, 0, 0, 0, 0}, {91, 0, 0, 0, 0, 0, 1},
    };
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        const ILuUtilDeclParser::IToken *t = hlsl->GetToken(i);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetIndex(), i);
        EXPECT_EQ(t->GetKind(), cases[i].kind);
        EXPECT_EQ(t->IsOperator(), cases[i].op);
        EXPECT_EQ(t->IsKeyword(), cases[i].keyword);
        EXPECT_EQ(t->IsIdentifier(), cases[i].identifier);
        EXPECT_EQ(t->IsString(), cases[i].string);
        EXPECT_EQ(t->IsNumber(), cases[i].number);
        EXPECT_EQ(t->IsDataType(), cases[i].dataType);
    }
    EXPECT_EQ(Utf8(hlsl->GetToken(0)->GetText()), "a");
    // A position is the offset just behind the token, so a one-character token at the start of the
    // text reports 1, not 0.
    EXPECT_EQ(hlsl->GetToken(0)->GetPosition(), 1);
    EXPECT_EQ(hlsl->GetToken(5)->GetIntegerValue(), 1);
    EXPECT_DOUBLE_EQ(hlsl->GetToken(6)->GetFloatValue(), 2.5);
    // The text of a string token comes without its quotes.
    EXPECT_EQ(Utf8(hlsl->GetToken(7)->GetText()), "s");
    EXPECT_TRUE(hlsl->GetToken(11)->IsEnd());
    EXPECT_EQ(hlsl->GetToken(12), nullptr);

    glsl->Parse(u"a <= b");
    EXPECT_EQ(glsl->GetToken(1)->GetKind(), 8);
    EXPECT_EQ(glsl->GetToken(2)->GetKind(), 13);
    glsl->Parse(u"return struct vec4");
    EXPECT_TRUE(glsl->GetToken(0)->IsKeyword());
    EXPECT_EQ(glsl->GetToken(1)->GetKind(), 43);
    EXPECT_TRUE(glsl->GetToken(2)->IsDataType());
}

// Follows one complete function between two globals, first through the lists and then through
// lookup by position. The text is kept in a variable because the expected offsets are searched in
// it instead of being written as numbers.
TEST_F(DeclParserTest, FunctionsParametersLocalsAndScoping)
{
    const std::u16string text = u"float4 g_colour;\n"
                                u"float4 main(float4 pos : POSITION, uniform float t) : COLOR\n"
                                u"{\n"
                                u"    float4 c = pos * t;\n"
                                u"    return c;\n"
                                u"}\n"
                                u"float after;\n";
    hlsl->Parse(text.c_str());
    ASSERT_EQ(Functions(*hlsl), "main");
    const IFunction *main = hlsl->FindFunction(u"main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Utf8(main->GetReturnType()->GetName()), "float4");
    EXPECT_EQ(Utf8(main->GetSemantic()), "COLOR");
    // The qualifier "uniform" and the semantic are not part of the type or the name, so the second
    // parameter reads just "float t".
    EXPECT_EQ(Params(*main), "float4 pos,float t");
    EXPECT_EQ(Utf8(main->GetParameter(0)->GetSemantic()), "POSITION");
    EXPECT_EQ(main->GetParameter(1)->GetFunction(), main);
    EXPECT_EQ(Locals(*main), "float4 c");
    EXPECT_EQ(Globals(*hlsl), "float4 g_colour,float after");
    // A function starts behind its return type and ends behind its closing brace. The first line
    // takes 17 characters, so "float4 main" begins at 17 and the start position is 17 + 6 = 23.
    EXPECT_EQ(main->GetStartPosition(), static_cast<int>(text.find(u"float4 main")) + 6);
    EXPECT_EQ(main->GetEndPosition(), static_cast<int>(text.find(u'}')) + 1);

    const int inside = static_cast<int>(text.find(u"return"));
    const int outside = static_cast<int>(text.find(u"float after"));
    struct Case
    {
        int position;
        const char16_t *name;
        const IVariable *expected;
    };
    // Inside the body a lookup reaches locals, parameters and globals; behind the closing brace
    // only globals remain. Names are case-sensitive, so "C" does not find the local "c". The
    // expected pointers come from the index accessors, so the lookup must return the same object
    // and not an equal copy.
    const Case cases[] = {
        {inside, u"c", main->GetLocalVariable(0)},
        {inside, u"pos", main->GetParameter(0)},
        {inside, u"t", main->GetParameter(1)},
        {inside, u"g_colour", hlsl->GetVariable(0)},
        {outside, u"c", nullptr},
        {outside, u"pos", nullptr},
        {outside, u"after", hlsl->GetVariable(1)},
        {inside, u"C", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(LuUtf16ToUtf8(c.name));
        EXPECT_EQ(hlsl->FindVariable(c.position, c.name), c.expected);
    }
    EXPECT_EQ(hlsl->FindFunctionAt(inside), main);
    EXPECT_EQ(hlsl->FindFunctionAt(main->GetStartPosition()), nullptr) << "bounds are exclusive";

    // Index accessors are bounds-checked.
    EXPECT_EQ(hlsl->GetFunction(1), nullptr);
    EXPECT_EQ(hlsl->GetFunction(-1), nullptr);
    EXPECT_EQ(hlsl->GetVariable(2), nullptr);
    EXPECT_EQ(hlsl->GetDataType(hlsl->GetDataTypeCount()), nullptr);
    EXPECT_EQ(hlsl->GetToken(-1), nullptr);
    EXPECT_EQ(hlsl->GetToken(hlsl->GetTokenCount()), nullptr);
    EXPECT_EQ(main->GetParameter(2), nullptr);
    EXPECT_EQ(main->GetLocalVariable(-1), nullptr);
}

// Pins how the parser handles incomplete or unusual declarations. A function that is not
// recognised leaves no entry, and its variables may then turn up as globals.
TEST_F(DeclParserTest, FunctionEdgeCases)
{
    struct Case
    {
        const char *name;
        const char16_t *text;
        const char *functions;
        const char *globals;
        const char *firstParams;
        const char *firstLocals;
    };
    // In the first row the prototype f has no body, so it runs on to the closing brace of h: g and
    // k become its locals, h is not listed, and only z stays global. In the void row no function
    // is opened, so p and q both count as globals. Unknown types such as sampler2D drop just that
    // variable, and x is still found.
    const Case cases[] = {
        {"prototype swallows the next definition",
         u"float4 f(float a);\nfloat g;\nfloat4 h() { float k; }\nfloat z;", "f", "float z",
         "float a", "float g,float k"},
        {"same name twice", u"float f() { int a; }\nfloat4 f() { int b; }", "f,f", "", "", "int a"},
        {"header without closing parenthesis", u"float f(float a, float b", "", "", "", ""},
        {"stray closing brace", u"}\nfloat f() { float a; }\nfloat b;\nfloat g() {}", "f", "", "",
         "float a,float b"},
        {"void is no type in HLSL", u"void vsmain(float4 p) { float4 q; }", "", "float4 p,float4 q",
         "", ""},
        {"unknown types are not recorded", u"float f(sampler2D s, float x) { texture t; }", "f", "",
         "float x", ""},
        {"array and initialiser", u"float4 a[4] = { 1, 2 };", "", "float4 a", "", ""},
        {"unnamed parameter, HLSL reads on", u"float4 f(float4) { float4 a; }", "", "", "", ""},
        {"call inside a body", u"float f() { float g(1); }", "f", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        hlsl->Parse(c.text);
        EXPECT_EQ(Functions(*hlsl), c.functions);
        EXPECT_EQ(Globals(*hlsl), c.globals);
        // The last two columns describe the first function only. Rows that expect no function
        // leave them empty and they are not compared.
        if (hlsl->GetFunctionCount() > 0) {
            EXPECT_EQ(Params(*hlsl->GetFunction(0)), c.firstParams);
            EXPECT_EQ(Locals(*hlsl->GetFunction(0)), c.firstLocals);
        }
    }

    // The prototype's end becomes the closing brace of the definition that follows it.
    const std::u16string text = u"float4 f(float a);\nfloat4 h() { }";
    hlsl->Parse(text.c_str());
    // The last character of the text is the brace that closes h, so the end of f equals the text
    // length. The range of f therefore covers h completely, and h cannot be found by name.
    EXPECT_EQ(hlsl->GetFunction(0)->GetEndPosition(), static_cast<int>(text.size()));
    EXPECT_EQ(hlsl->FindFunction(u"f"), hlsl->GetFunction(0));
    EXPECT_EQ(hlsl->FindFunction(u"h"), nullptr);
}

// Covers the order of structures, member lookup and recovery after a member that cannot be read.
// The three spellings struct, STRUCT and Struct are all accepted as the keyword in HLSL.
TEST_F(DeclParserTest, Structures)
{
    const std::u16string text = u"struct A { float4 p : POSITION; float2 uv; };\n"
                                u"STRUCT B { A a; C c; float x; } b;\n"
                                u"Struct C { int i; };\n"
                                u"A g;\n"
                                u"struct D { float d;\n";
    hlsl->Parse(text.c_str());
    const IStructType *a = Struct(*hlsl, u"A");
    const IStructType *b = Struct(*hlsl, u"B");
    const IStructType *c = Struct(*hlsl, u"C");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(hlsl->FindDataType(u"D"), nullptr) << "an unclosed structure is not listed";
    // Structures are appended behind the 84 built-in types in order of their declaration, so A
    // takes index 84. D has no closing brace and does not count.
    EXPECT_EQ(hlsl->GetDataTypeCount(), 84 + 3);
    EXPECT_EQ(hlsl->GetDataType(84), a);
    // All structures of a language share the number of the struct keyword as their id, so an id
    // cannot tell A from B; compare the pointer or the name instead.
    EXPECT_EQ(a->GetId(), 44);
    EXPECT_EQ(a->GetPosition(), 6);
    EXPECT_EQ(Members(*a), "float4 p,float2 uv");
    EXPECT_EQ(Utf8(a->FindMember(u"p")->GetSemantic()), "POSITION");
    EXPECT_EQ(a->GetMember(1)->GetStructType(), a);
    EXPECT_EQ(a->GetMember(2), nullptr);
    // C is not yet known while B is read. The three tokens "C c ;" are skipped as one failed
    // member, and reading goes on exactly at "float x".
    EXPECT_EQ(Members(*b), "A a,float x") << "a structure declared later is stepped over";
    EXPECT_EQ(b->FindMember(u"a")->GetDataType(), a);
    EXPECT_EQ(b->FindMember(u"c"), nullptr);
    EXPECT_EQ(Globals(*hlsl), "A g") << "a name after the closing brace is not recorded";
    EXPECT_EQ(hlsl->FindGlobalVariable(u"g")->GetDataType(), a);

    // A failed member read skips three tokens in HLSL and two in GLSL.
    hlsl->Parse(u"struct S { float4 ; float x; float y; };");
    // The longer skip of HLSL runs into the declaration of x, so x is lost and only y is listed.
    // The GLSL skip stops before it, so x and y both survive.
    EXPECT_EQ(Members(*Struct(*hlsl, u"S")), "float y");
    glsl->Parse(u"struct S { vec4 ; float x; float y; };");
    const IStructType *s = Struct(*glsl, u"S");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetId(), 43);
    EXPECT_EQ(Members(*s), "float x,float y");
}

// Shows where GLSL differs from HLSL: void is a data type here, so "void main()" is recorded as a
// function, and an unnamed parameter ends the parameter list without losing the function.
TEST_F(DeclParserTest, GLSLVariant)
{
    glsl->Parse(u"uniform mat3 m;\nvoid main() { vec4 c; }\nvec4 f(vec4) { vec4 a; }");
    EXPECT_EQ(Functions(*glsl), "main,f");
    EXPECT_EQ(Locals(*glsl->GetFunction(0)), "vec4 c");
    EXPECT_EQ(Utf8(glsl->GetFunction(0)->GetReturnType()->GetName()), "void");
    EXPECT_EQ(Params(*glsl->GetFunction(1)), "") << "GLSL stops at the parenthesis";
    EXPECT_EQ(Locals(*glsl->GetFunction(1)), "vec4 a");
    const IVariable *m = glsl->FindGlobalVariable(u"m");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Utf8(m->GetDataType()->GetName()), "mat3");
    EXPECT_EQ(m->GetDataType()->GetId(), 58);
}

// Uses one name of 5000 characters for a global, a structure, its member, a function and a
// parameter. Each declaration must still reach its own list, with the name of the global cut to
// 1023 characters.
TEST_F(DeclParserTest, OverlongNamesAndHostileText)
{
    const std::u16string longName(5000, u'n');
    const std::u16string text = u"float " + longName + u";\nstruct " + longName + u" { float " +
                                longName + u"; };\nfloat4 " + longName + u"(float " + longName +
                                u") { }";
    hlsl->Parse(text.c_str());
    ASSERT_EQ(hlsl->GetVariableCount(), 1);
    EXPECT_EQ(hlsl->GetVariable(0)->GetName().GetLength(), 1023);
    ASSERT_EQ(hlsl->GetFunctionCount(), 1);
    EXPECT_EQ(hlsl->GetFunction(0)->GetParameterCount(), 1);

    // Broken or truncated texts have no expected declarations. The parsers only have to come back
    // with at least one token, the end marker.
    const char16_t *hostile[] = {u"}}}}{{{{",        u"struct",       u"struct S",
                                 u"struct S {",      u"float4",       u"float4 f(",
                                 u"float4 f(float4", u":::",          u"\"unterminated",
                                 u"/* open",         u"float f() : ", u"\xD800\xDFFF"};
    for (const char16_t *t : hostile) {
        SCOPED_TRACE(LuUtf16ToUtf8(t));
        EXPECT_GE(hlsl->Parse(t), 1);
        EXPECT_GE(glsl->Parse(t), 1);
    }
}

// Compares the whole dump text, so any change to its spacing, order or headings breaks this test.
// A member, a parameter and a local are included to show that each is printed under its owner and
// not under the variables.
TEST_F(DeclParserTest, DumpWritesTheDeclarationsToTheErrorLog)
{
    const std::string logFile = ::testing::TempDir() + "lu_decl_dump.txt";
    LuSetErrorLogFileName(LuUtf8ToUtf16(logFile).c_str());
    hlsl->Parse(u"struct S { float a; };\nfloat g;\nfloat4 f(float p) { int l; }");
    LuSetupErrorLog(nullptr, 0, true, true);
    // Recording starts after the parse and stops right after Dump, so the record holds the dump
    // alone.
    LuErrorLogRecordStart();
    hlsl->Dump();
    LuErrorLogRecordStop();
    EXPECT_EQ(LuUtf16ToUtf8(LuGetErrorLogRecord()), "\nStruct(s) : \n"
                                                    "   struct S\n"
                                                    "      member 0 : float a\n"
                                                    "\n"
                                                    "\nVariable(s) : \n"
                                                    "   float g \n"
                                                    "\nFunction(s) : \n"
                                                    "   f \n"
                                                    "      Return Type : float4 \n"
                                                    "      Param 0 : float p\n"
                                                    "      Local Var 0 : int l\n"
                                                    "\n");
    // The result of the removal is ignored, so a log file that does not exist causes no failure.
    std::remove(logFile.c_str());

    auto *parser = dynamic_cast<LuUtilHLSLParser::Parser *>(hlsl);
    EXPECT_NE(parser, nullptr);
    // The upcast starts from the base that both languages share. From there the cast to the GLSL
    // class has to fail, which shows that the two parsers can be told apart at run time.
    EXPECT_EQ(dynamic_cast<LuUtilGLSLParser::Parser *>(static_cast<ILuUtilDeclParser *>(hlsl)),
              nullptr);
}
