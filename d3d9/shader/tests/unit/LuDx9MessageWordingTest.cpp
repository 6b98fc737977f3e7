// What a shader author reads: every message of a source fault carries its line, the compilers'
// internals are said in HLSL's words, error codes come from the compiler's words and not from
// the author's, and one fault on a line gives one message.
#include "LuDx9Assembler.h"
#include "LuDx9HlslCompiler.h"
#include "LuDx9ShaderMessages.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// Compares message texts word for word, because they are what a shader author sees. Messages
// compiles a source that is meant to fail and returns what the compiler said, which covers the
// path from source to final text. Other tests feed hand-written logs to the functions that
// translate type names, rewrite glslang's log, drop repeated errors and add missing lines, so that
// a fault in one step can be told from a fault in another. The last test does the same from the
// outside for assembler sources.
std::string Messages(const std::string &source, const char *profile = "ps_2_0")
{
    std::vector<uint8_t> code;
    std::string messages;
    // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns a
    // value. If the source compiles after all, the failure is recorded and the caller still
    // compares the text.
    EXPECT_FALSE(LuDx9CompileShader(source.c_str(), source.size(), nullptr, "Main", profile, 0,
                                    &code, &messages, nullptr, "Fx/P0/S"));
    return messages;
}

} // namespace

TEST(LuDx9MessageWording, CompileFaultsAreSaidPlainlyAtTheirLines)
{
    const struct
    {
        const char *what;
        const char *profile;
        const char *source;
        const char *messages; // all of them
    } cases[] = {
        {"an #error naming include is the author's text, not a missing file", "ps_2_0",
         "float4 c;\n#error include\nfloat4 Main() : COLOR { return c; }\n",
         "(2): error X3000: #error directive: 'include'\n"},
        {"glslang's array type in HLSL's words", "ps_2_0",
         "float4 Main() : COLOR\n{\n    float a[4] = {1, 2, 3, 4};\n    float b = a;\n"
         "    return b;\n}\n",
         "(4): error X3017: cannot convert from 'float[4]' to 'float' '='\n"},
        {"glslang's vector type in HLSL's words", "ps_2_0",
         "float4 Main(float2 t : TEXCOORD0) : COLOR\n{\n    float3 v = t;\n    return 1;\n}\n",
         "(3): error X3017: cannot convert from 'float2' to 'float3' '='\n"},
        {"a return value without semantic names the entry point's line", "ps_2_0",
         "float4 g;\n\nfloat4 Main()\n{\n    return g;\n}\n",
         "(3): error X4502: the value the entry point returns has no semantic\n"},
        {"a member of the returned structure without semantic", "ps_2_0",
         "struct O { float4 c : COLOR0; float4 x; };\nO Main() { O o = (O)0; return o; }\n",
         "(2): error X4502: member 'x' of the value the entry point returns has no semantic\n"},
        {"an input without semantic", "vs_2_0",
         "float4 Main(float4 p : POSITION, float4 q) : POSITION { return p + q; }\n",
         "(1): error X4502: input 'q' of the entry point has no semantic\n"},
        {"asfloat of a bool, which glslang makes into an invalid module", "ps_2_0",
         "float4 Main(float2 t : TEXCOORD0) : COLOR\n{\n    bool b = t.x > 0;\n"
         "    return asfloat(b);\n}\n",
         "(4): error X3017: asfloat, asint or asuint cannot reinterpret this value: its type "
         "has no bits of the size asked for (a bool, or a value of another size)\n"},
        {"a structure constant holding a string", "ps_2_0",
         "struct S { string name; float4 c; };\nS g;\nfloat4 Main() : COLOR { return g.c; }\n",
         "(2): error X3000: 'g' cannot be a shader constant: its structure member 'name' is a "
         "string\n"},
        {"two unknown names on one line give the first only", "ps_2_0",
         "float4 Main() : COLOR\n{\n    return undefinedOne + undefinedTwo;\n}\n",
         "(3): error X3004: unknown variable 'undefinedOne'\n"},
        {"more values than a vector holds", "ps_2_0",
         "float4 v = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};\nfloat4 Main() : COLOR { return v; }\n",
         "(1): error X3017: 'v': the initializer has 10 values, more than the 4 of its type "
         "'float4'\n"},
        {"more matrices than an array holds", "ps_2_0",
         "float4x4 a, b, c;\nfloat4x4 m[2] = {a, b,\n    c};\n"
         "float4 Main() : COLOR { return m[1][0]; }\n",
         "(2): error X3017: 'm': the initializer has 48 values, more than the 32 of its type "
         "'float4x4[2]'\n"},
        {"a vector of 1000 at its declaration, not where it is used", "ps_2_0",
         "float4 Main(float4 t : TEXCOORD0) : COLOR\n{\n    vector<float, 1000> v = 0;\n"
         "    return v[999] + t;\n}\n",
         "(3): error X3052: vector dimension must be between 1 and 4\n"},
        {"a matrix of five columns", "ps_2_0",
         "matrix<float, 2, 5> m;\nfloat4 Main() : COLOR { return m[0].x; }\n",
         "(1): error X3053: matrix dimensions must be between 1 and 4\n"},
        {"a matrix swizzle past its matrix", "ps_2_0",
         "float3x1 m = {1, 2, 3};\nfloat4 f(float3x3 m) { return m._41; }\n"
         "float4 Main() : COLOR { return f((float3x3)0) + m._12; }\n",
         "(2): error X3018: invalid subscript '_41'\n(3): error X3018: invalid subscript '_12'\n"},
        {"ddx in a vertex shader", "vs_3_0",
         "float4 Main(float4 p : POSITION) : POSITION\n{\n    return p + ddx(p);\n}\n",
         "(3): error X4532: ddx, ddy and fwidth can only be used in a pixel shader\n"},
        {"clip in a vertex shader", "vs_2_0",
         "float4 Main(float4 p : POSITION) : POSITION\n{\n    clip(p.x);\n    return p;\n}\n",
         "(3): error X4532: clip and discard can only be used in a pixel shader\n"},
        {"tex2Dbias in a vertex shader", "vs_3_0",
         "sampler2D s;\nfloat4 Main(float4 p : POSITION) : POSITION\n{\n"
         "    return p + tex2Dbias(s, p);\n}\n",
         "(4): error X4532: a vertex shader samples textures at a level it names (tex2Dlod): "
         "sampling with a bias or an implicit level can only be used in a pixel shader\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string messages = Messages(c.source, c.profile);
        // This also covers empty messages, for which the loop below would run no round and find
        // nothing wrong.
        EXPECT_EQ(messages, c.messages);
        // No message of a source fault goes without its line.
        std::istringstream lines(messages);
        std::string line;
        // An empty line would fail as well: index 0 of an empty string reads its terminating NUL,
        // which is no "(".
        while (std::getline(lines, line))
            EXPECT_EQ(line[0], '(') << line;
    }
}

TEST(LuDx9MessageWording, GlslangTypesInHlslWords)
{
    // The storage word goes and the type is respelled. The two numbers of a matrix change places,
    // so "4X3 matrix" becomes float3x4, while nested arrays keep their order, 2 of 3 becoming
    // [2][3]. A quoted structure is left whole, inner vector included. The apostrophe in "it's"
    // must not be paired with the quote that opens the type after it.
    const struct
    {
        const char *glslang;
        const char *hlsl;
    } cases[] = {
        {"cannot convert from ' temp 4-element array of float' to ' temp float'",
         "cannot convert from 'float[4]' to 'float'"},
        {"' uniform 3-component vector of float'", "'float3'"},
        {"' const 4X3 matrix of float'", "'float3x4'"},
        {"' temp 2-element array of 3-element array of 2-component vector of int'", "'int2[2][3]'"},
        {"' temp bool'", "'bool'"},
        {"' temp structure{ global 4-component vector of float c}'",
         "' temp structure{ global 4-component vector of float c}'"},
        {"'missing' : undeclared identifier", "'missing' : undeclared identifier"},
        {"it's ' temp int' here", "it's 'int' here"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.glslang);
        EXPECT_EQ(LuDx9HlslTypeWords(c.glslang), c.hlsl);
    }
}

TEST(LuDx9MessageWording, OneErrorPerLineAndCodesFromTheCompilersWords)
{
    // Repeats are judged by file and line, and for errors only. Of the two errors at (3) the first
    // stays; the warning at (3) stays because it is no error, and inc.h(3) because it is another
    // file. Errors without a line are not taken for repeats of each other, so both at the end
    // remain.
    EXPECT_EQ(LuDx9ReduceShaderMessages("(3): error X3004: unknown variable 'a'\n"
                                        "(3): error X3000: syntax error\n"
                                        "(3): warning X3206: implicit truncation\n"
                                        "inc.h(3): error X3004: unknown variable 'b'\n"
                                        "(4): error X3000: Expected ';'\n"
                                        "error X3501: 'Main': entrypoint not found\n"
                                        "error X3000: compilation failed\n"),
              "(3): error X3004: unknown variable 'a'\n"
              "(3): warning X3206: implicit truncation\n"
              "inc.h(3): error X3004: unknown variable 'b'\n"
              "(4): error X3000: Expected ';'\n"
              "error X3501: 'Main': entrypoint not found\n"
              "error X3000: compilation failed\n");
    // The three calls below share this counter, and each has one error in its log. The total of 3
    // shows that a call adds to the count and does not set it anew.
    int errors = 0;
    // The author's words inside quotes decide nothing; the compiler's decide the code.
    EXPECT_EQ(LuDx9RewriteGlslangLog("ERROR: 0:2: '#error' : include redefinition\n", "", &errors,
                                     nullptr),
              "(2): error X3000: #error directive: 'include redefinition'\n");
    // The quoted name is moved behind the text. Had the word include inside the quotes been taken
    // as the compiler's, this would be reported as something other than an unknown name.
    EXPECT_EQ(LuDx9RewriteGlslangLog("ERROR: 0:5: 'include' : undeclared identifier\n", "", &errors,
                                     nullptr),
              "(5): error X3004: undeclared identifier 'include'\n");
    EXPECT_EQ(LuDx9RewriteGlslangLog("ERROR: 0:7: '=' :  cannot convert from ' temp float' to "
                                     "' temp structure{ global float includeMe}'\n",
                                     "", &errors, nullptr),
              "(7): error X3017: cannot convert from 'float' to ' temp structure{ global float "
              "includeMe}' '='\n");
    EXPECT_EQ(errors, 3);
    EXPECT_EQ(LuDx9PlaceShaderMessages("error X3000: link failed\ninc.h: error X3000: other\n", 9),
              "(9): error X3000: link failed\ninc.h: error X3000: other\n");
}

TEST(LuDx9MessageWording, AssemblerMessagesCarryTheirLines)
{
    const struct
    {
        const char *source;
        const char *messages;
    } cases[] = {
        // Every token after a bad instruction is reported again: the first message stays.
        {"ps_2_0\nmov oC0, c0\nbogus r0, r1\n", "(3): error X2000: Unknown instruction 'bogus'\n"},
        // Found in the assembled code, placed at the line that uses the register.
        {"ps_2_0\n\nmov oC0, r99\n", "(3): error X2000: Temp register r99 used uninitialized\n"},
        // Found at the end of the text: the last line with text.
        {"ps_2_0\nmov oC0\n\n", "(2): error X2000: Comma expected\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        std::vector<uint8_t> code;
        std::string messages;
        EXPECT_FALSE(LuDx9AssembleShader(c.source, 0, nullptr, 0, &code, &messages));
        EXPECT_EQ(messages, c.messages);
    }
    // MojoShader's internal words are not shown.
    std::vector<uint8_t> code;
    std::string messages;
    // In ps_2_0 both t0 and s0 must be declared with dcl before texld may use them, and this
    // source declares neither.
    EXPECT_FALSE(LuDx9AssembleShader("ps_2_0\ntexld r0, t0, s0\nmov oC0, r0\n", 0, nullptr, 0,
                                     &code, &messages));
    EXPECT_EQ(messages.find("BUG"), std::string::npos) << messages;
    // Searched for and not compared whole, so the test fixes the explanation without fixing the
    // line or the code in front of it.
    EXPECT_NE(messages.find("a register is used without the declaration (dcl) this shader version "
                            "needs"),
              std::string::npos)
        << messages;
    // The message must still start with a line in parentheses. With empty messages index 0 reads
    // the terminating NUL, so that fails too.
    EXPECT_EQ(messages[0], '(') << messages;
}
