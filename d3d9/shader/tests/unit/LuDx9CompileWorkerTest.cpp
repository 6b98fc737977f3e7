// The program's compile path runs glslang and SPIRV-Cross in the compile worker: inputs that
// crash or abort the compilers, and workers that crash, abort, hang, eat memory or throw, each
// end as a compile error naming the shader, the worker is replaced, and the next shader compiles.
#include "LuDx9CompileWorker.h"

#include "LuDx9HlslCompiler.h"

#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

namespace {

// Tint is both declared and returned by Main, so it counts as used and ends up in the constant
// table, where ExpectGoodCompiles looks it up. A shader without a used constant would leave that
// check nothing to find.
const char kGood[] = "float4 Tint;\nfloat4 Main() : COLOR0 { return Tint; }\n";

// Holds what one compile hands back, so a test can check the result, the text, the code and the
// table together. The unique_ptr makes it move-only. A failed compile is expected to leave ok
// false and code empty.
struct Outcome
{
    bool ok = false;
    std::string messages;
    std::vector<uint8_t> code;
    std::unique_ptr<LuDx9ConstantTable> table;
};

Outcome Compile(const std::string &source, const char *name, const char *entry = "Main",
                const char *profile = "ps_2_0", ILuDx9Include *include = nullptr)
{
    Outcome o;
    // The source goes in with its exact length and the flags are 0. The shader name comes last;
    // internal compiler errors quote it, which is how the tests below recognise their own shader
    // in the messages.
    o.ok = LuDx9CompileShader(source.c_str(), source.size(), include, entry, profile, 0, &o.code,
                              &o.messages, &o.table, name);
    return o;
}

class LuDx9CompileWorkerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Mode, path and limits are set through free functions and outlive a test, so each test
        // starts from the same values. The worker itself is not stopped here and may carry over
        // from an earlier test, which is why the tests compare pids and start counts with values
        // they have just read, not with fixed numbers.
        LuDx9SetCompileMode(LU_DX9_COMPILE_IN_WORKER);
        LuDx9SetCompileWorkerPath(nullptr);
        LuDx9SetCompileWorkerLimits(LuDx9CompileWorkerLimits());
    }
    void TearDown() override
    {
        // Puts back what a test changed, such as the fault worker's path, the short limits or the
        // in-process mode, even when an ASSERT has left the test early.
        LuDx9SetCompileWorkerPath(nullptr);
        LuDx9SetCompileWorkerLimits(LuDx9CompileWorkerLimits());
        LuDx9SetCompileMode(LU_DX9_COMPILE_IN_WORKER);
    }
    // The good shader compiles (in a new worker when the last one ended).
    void ExpectGoodCompiles()
    {
        const Outcome good = Compile(kGood, "Effect/Pass/Good");
        EXPECT_TRUE(good.ok) << good.messages;
        EXPECT_FALSE(good.code.empty());
        // A failing ASSERT returns from this helper only, and the calling test goes on. It is an
        // ASSERT because the next line dereferences the table.
        ASSERT_TRUE(good.table);
        EXPECT_TRUE(good.table->GetConstantByName(nullptr, "Tint"));
    }
};

} // namespace

// Mistakes a shader author makes while typing, on which glslang 12 crashes (or writes code
// SPIRV-Cross aborts on): each is a compile error at its line, in Direct3D 9's words, before
// the compilers see it, and the worker lives on. (A worker that does crash is replaced: the
// fault worker's table below.)
TEST_F(LuDx9CompileWorkerTest, TyposTheCompilersCrashOnAreErrorsAtTheirLines)
{
    // Each case compiles in turn against one running worker. The pid is read before the loop and
    // compared after each compile, so a case that costs the worker its life fails under its own
    // source text.
    const struct
    {
        const char *entry;
        const char *profile;
        const char *source;
        const char *expected; // the whole of the messages
    } cases[] = {
        {"Main", "ps_2_0",
         "float4 col0;\nfloat4 Main(float2 a : TEXCOORD0, float2 b : TEXCOORD1) : COLOR\n"
         "{ return a.x < b.x ? col0 : missing; }\n",
         "(3): error X3004: unknown variable 'missing'\n"},
        {"Main", "vs_2_0",
         "float4 Main(float4 p : POSITION) : POSITION\n{ return p.x < 0 ? p : unknownValue; }\n",
         "(2): error X3004: unknown variable 'unknownValue'\n"},
        {"Main", "ps_2_0",
         "float4 c;\nfloat4 Main(float k : TEXCOORD0) : COLOR0\n{\n    return k > 0.5 ? c : "
         "colr;\n}"
         "\n",
         "(4): error X3004: unknown variable 'colr'\n"},
        {"Main", "ps_2_0",
         "float4 Main(float4 c : COLOR0) : COLOR0\n{ return lerp(c, c.x ? c : Main, 0.5); }\n",
         "(2): error X3004: unknown variable 'Main'\n"},
        {"Main", "vs_2_0",
         "float4x4 m;\nfloat4 Main(float1 p : POSITION) : POSITION { return mul(p, m); }\n",
         "(2): error X3013: 'mul': no matching 2 parameter intrinsic function\n"},
        {"Main", "vs_2_0",
         "float4x4 m;\nfloat4 Main(float1 p : POSITION) : POSITION\n{ return mul(m, p); }\n",
         "(3): error X3013: 'mul': no matching 2 parameter intrinsic function\n"},
        {"main", "ps_2_0", "in float'", "(1): error X3000: syntax error: unexpected end of file\n"},
        {"main", "ps_2_0", "float4 Main() : COLOR0\n{\n    float sum = 0;\n    for (in",
         "(4): error X3000: syntax error: unexpected end of file\n"},
        {"Main", "ps_2_0", "[numthreads]\nfloat4 Main() : COLOR { return 1; }\n",
         "(1): error X3000: 'numthreads' needs its thread group sizes: [numthreads(x, y, z)]\n"},
        {"Main", "ps_2_0", "float a = 1;\nint a = 2;\nfloat4 Main() : COLOR0 { return a; }\n",
         "(2): error X3003: redefinition of 'a'\n"},
        {"Main", "ps_2_0",
         "struct S { float4 a; };\nfloat S;\nfloat4 Main() : COLOR0 { return S; }\n",
         "(2): error X3003: redefinition of 'S'\n"},
        {"Main", "ps_2_0",
         "float2x2 a2x2;\nfloat4 Main(float v : TEXCOORD0) : COLOR0\n{\n"
         "    float3x3 m = float3x3(v, a2x2, 5, 6, 7, 8, 9);\n    return m[0].xyzz;\n}\n",
         "(4): error X3014: 'float3x3' constructor: a matrix argument must be the only "
         "argument; give the other values with the matrix's rows or scalars\n"},
        {"Main", "ps_2_0", "float4 Main(float4 : COLOR0) : COLOR0 { return 1; }\n",
         "(1): error X3000: syntax error: unexpected token ':'\n"},
        {"PS", "ps_2_0",
         "float4 PS(float2 tex : TEXCOORD0, sampler2D) : COLOR0\n{ return tex.xyxy; }\n",
         "(1): error X3000: parameter 2 of the entry point 'PS' has no name\n"},
        {"PS", "ps_2_0", "float4 PS(float4 c[ol : COLOR0) : COLOR\n{ return 1; }\n",
         "(1): error X3000: syntax error: unexpected token ':'\n"},
        {"PS", "ps_3_0", "float4 PS(float4 colors[1x] : COLOR0) : COLOR\n{ return colors[0]; }\n",
         "(1): error X3000: invalid number '1x'\n"},
        {"PS", "ps_2_0",
         "static const float2 Offsets['3] = {1, 2, 3, 4, 5, 6};\n"
         "float4 PS() : COLOR\n{ return Offsets[0].xyxy; }\n",
         "(1): error X3000: invalid character '''\n"},
        {"PS", "ps_2_0",
         "float4 PS(float4 c : COLOR0) : COLOR0\n{\n    return c.x > 0 ? c : float)4(1, 0, 0, "
         "1);\n}"
         "\n",
         "(3): error X3000: syntax error: unexpected token 'float'\n"},
        {"PS", "ps_3_0",
         "int Count;\nfloat4 PS() : COLOR0\n{\n    float s = 0;\n"
         "    for (int i = 0; i < Count++)\n        s += 1;\n    return s;\n}\n",
         "(5): error X3025: l-value specifies a uniform global, which cannot be modified "
         "(declare it static to modify it)\n"},
        {"PS", "ps_3_0",
         "float4 PS() : COLOR0\n{\n    float s = 0;\n"
         "    for (int i = 0; i < 2++; i++)\n        s += 1;\n    return s;\n}\n",
         "(4): error X3025: l-value required\n"},
        {"PS", "ps_2_0", "float4 PS() : COLOR0\n{\n    s(teps--;\n    return 1;\n}\n",
         "(3): error X3004: unknown variable 'teps'\n"},
        {"PS", "ps_2_0",
         "float4 Grid[2][] = {0, 0, 0, 0, 0, 0, 0, 0};\nfloat4 PS() : COLOR0 { return 1; }\n",
         "(1): error X3000: only the first dimension of an array may be left without a size\n"},
        {"PS", "ps_2_0",
         "float4x4 G;\nfloat4 PS() : COLOR0\n{\n    float b = G._m21\n    float a = G._11_44.y;\n"
         "    return a + b;\n}\n",
         "(5): error X3000: syntax error: unexpected token 'float'\n"},
        {"PS", "ps_2_0",
         "float4 G = {1, 2, 3, 4}\ntypedef row_major float2x2 Pair;\nPair P[2] = {0, 0, 0, 0,"
         " 1, 2, 3, 4};\nfloat4 PS() : COLOR0 { return G; }\n",
         "(2): error X3000: syntax error: unexpected token 'typedef'\n"},
        {"VS", "vs_2_0",
         "float4x4 W;\nstruct O { float4 Pos : POSITION; float2 Tex : TEXCOORD0; };\n"
         "O VS(float4 pos : POSITION, float2 tex : TEXCOORD0)\n{\n    O o;\n"
         "    o.Pos = mul(pos, W.Tex = tex;\n    return o;\n}\n",
         "(6): error X3018: invalid subscript 'Tex'\n"},
    };
    // Makes sure a worker is running before its pid is read. With no worker the status gives pid
    // 0, and the comparison in the loop would say nothing about a worker surviving.
    ExpectGoodCompiles();
    const pid_t pid = LuDx9GetCompileWorkerStatus().pid;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        const Outcome o = Compile(c.source, "Fx/P0/Typo", c.entry, c.profile);
        EXPECT_FALSE(o.ok);
        EXPECT_TRUE(o.code.empty());
        // Compares the whole text, so a second message after the first error, or a missing final
        // newline, fails the case as well.
        EXPECT_EQ(o.messages, c.expected);
        // A replaced worker would be a new process with another pid, so an equal pid shows that
        // the source did not bring the worker down.
        EXPECT_EQ(LuDx9GetCompileWorkerStatus().pid, pid);
    }
    // The surviving worker must still be able to compile after all the refused sources, not merely
    // exist.
    ExpectGoodCompiles();
}

// Code on which glslang writes invalid SPIR-V (SPIRV-Cross would abort on it) or that must not
// reach the compilers: a compile error at the line, and the worker lives on.
TEST_F(LuDx9CompileWorkerTest, InvalidModulesAndHugeDeclarationsAreErrorsAtTheirLines)
{
    const struct
    {
        const char *source;
        const char *expected;
    } cases[] = {
        {"float4 Main(float2 t : TEXCOORD0) : COLOR\n{\n    bool b = t.x > 0;\n"
         "    return asfloat(b);\n}\n",
         "(4): error X3017: asfloat, asint or asuint cannot reinterpret this value"},
        {"struct S { string s; float4 c; };\nS g;\nfloat4 Main() : COLOR { return g.c; }\n",
         "(2): error X3000: "},
        {"struct O { float4 c[2147483647] : COLOR0; };\nO Main() { O o; return o; }\n",
         "(1): error X3059: array dimension must be between 1 and 65536"},
    };
    ExpectGoodCompiles();
    const pid_t pid = LuDx9GetCompileWorkerStatus().pid;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        const Outcome o = Compile(c.source, "Fx/P0/S");
        EXPECT_FALSE(o.ok);
        // rfind with position 0 can match only at the very start, so a result of 0 means the
        // messages begin with the expected text. Anything else gives npos.
        EXPECT_EQ(o.messages.rfind(c.expected, 0), 0u) << o.messages;
        // This phrase is what a failed worker produces, as the fault worker's test shows. Its
        // absence tells a refused source from a crash that was turned into an error.
        EXPECT_EQ(o.messages.find("internal compiler error"), std::string::npos) << o.messages;
        EXPECT_EQ(LuDx9GetCompileWorkerStatus().pid, pid);
    }
    ExpectGoodCompiles();
}

// A worker that fails in each way the program watches for.
TEST_F(LuDx9CompileWorkerTest, EveryWayAWorkerFailsIsReportedAndRecovered)
{
    // This worker compiles ordinary shaders too, since ExpectGoodCompiles runs against it below.
    // It fails only when the source carries one of the fault words.
    LuDx9SetCompileWorkerPath(LU_DX9_FAULT_WORKER);
    LuDx9CompileWorkerLimits limits;
    // The hang case expects "1.5" in its message, which is this limit in seconds, so the two must
    // change together. It also bounds how long that case keeps the test waiting.
    limits.timeLimitMs = 1500;
    // 256 shifted left by 20 is 268435456 bytes, or 256 MiB, the ceiling that the memory case has
    // to run into.
    limits.memoryLimitBytes = 256ull << 20;
    LuDx9SetCompileWorkerLimits(limits);
    const struct
    {
        // The word that is put in a comment on the first line of the shader to choose the failure.
        const char *fault;
        const char *said;
    } cases[] = {
        {"lu_fault_segv", "error X0000: internal compiler error: compiling shader 'Fx/P1/Faulty' "
                          "failed: the compiler crashed (SIGSEGV)"},
        {"lu_fault_logged_segv", "(2): error X0000: internal compiler error: compiling shader "
                                 "'Fx/P1/Faulty' failed at this line: the compiler crashed "
                                 "(SIGSEGV)"},
        {"lu_fault_abort", "the compiler aborted (SIGABRT)"},
        {"lu_fault_hang", "it ran longer than the limit of 1.5"},
        {"lu_fault_memory", "memory"},
        {"lu_fault_throw", "thrown out of the compile"},
        {"lu_fault_exit", "the compiler ended unexpectedly (exit code 7)"},
    };
    ExpectGoodCompiles();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault);
        // Read while a worker is alive, because a good compile always comes just before it: the
        // one above the loop or the one that ends the previous round.
        const unsigned starts = LuDx9GetCompileWorkerStatus().starts;
        // The fault word sits in a comment and the rest is the good shader, so the HLSL is valid
        // and the failure can come only from the worker.
        const Outcome o = Compile(std::string("// ") + c.fault + "\n" + kGood, "Fx/P1/Faulty");
        EXPECT_FALSE(o.ok);
        EXPECT_NE(o.messages.find("internal compiler error"), std::string::npos) << o.messages;
        EXPECT_NE(o.messages.find(c.said), std::string::npos) << o.messages;
        ExpectGoodCompiles();
        // One failure costs one new worker. Trying the faulty shader again in a fresh worker would
        // end that one too and give starts + 2.
        EXPECT_EQ(LuDx9GetCompileWorkerStatus().starts, starts + 1);
    }
}

TEST_F(LuDx9CompileWorkerTest, AMissingWorkerIsACompileErrorNotAnEnd)
{
    LuDx9SetCompileWorkerPath("/nonexistent/LuDx9CompileWorker");
    // The shader itself is good, so the error can come only from the worker that cannot be
    // started. An earlier test may have left a worker running, so the new path has to take effect
    // for this very compile.
    const Outcome o = Compile(kGood, "Fx/P0/Any");
    EXPECT_FALSE(o.ok);
    EXPECT_NE(o.messages.find("internal compiler error: compiling shader 'Fx/P0/Any'"),
              std::string::npos)
        << o.messages;
    EXPECT_NE(o.messages.find("'/nonexistent/LuDx9CompileWorker' was not found"), std::string::npos)
        << o.messages;
    std::string error;
    // Starting the worker directly fails in the same way: it returns false and gives a reason,
    // without a shader being involved.
    EXPECT_FALSE(LuDx9StartCompileWorker(&error));
    EXPECT_FALSE(error.empty());
}

// A worker killed between compiles is replaced without failing the next compile.
TEST_F(LuDx9CompileWorkerTest, AWorkerKilledBetweenCompilesIsReplacedQuietly)
{
    ExpectGoodCompiles();
    const LuDx9CompileWorkerStatus before = LuDx9GetCompileWorkerStatus();
    // The compile above must have left a worker running: the status gives pid 0 when there is
    // none, and kill with pid 0 signals the caller's whole process group, this test included.
    ASSERT_EQ(kill(before.pid, SIGKILL), 0);
    // kill returns once the signal is sent, not once the process has ended. These 20 milliseconds
    // let the worker die first, so that its death falls between two compiles and not inside the
    // next one.
    usleep(20000);
    ExpectGoodCompiles();
    // Exactly one start more, so the replacement was made once and the good shader compiled in it.
    EXPECT_EQ(LuDx9GetCompileWorkerStatus().starts, before.starts + 1);
}

// The switch: in process no worker runs, and both paths make the same code.
TEST_F(LuDx9CompileWorkerTest, InProcessAndWorkerMakeTheSameCode)
{
    const Outcome inWorker = Compile(kGood, "Fx/P0/Good");
    ASSERT_TRUE(inWorker.ok) << inWorker.messages;
    // The worker has to be stopped explicitly for the pid to be 0 at the end; the test does not
    // count on the change of mode to do it.
    LuDx9StopCompileWorker();
    LuDx9SetCompileMode(LU_DX9_COMPILE_IN_PROCESS);
    // Read after the stop and the switch, so an equal count below shows that the in-process
    // compile started no worker.
    const unsigned starts = LuDx9GetCompileWorkerStatus().starts;
    const Outcome inProcess = Compile(kGood, "Fx/P0/Good");
    ASSERT_TRUE(inProcess.ok) << inProcess.messages;
    // A byte-for-byte comparison. Source, entry point, profile and shader name are the same in
    // both compiles, so only the path taken could make a difference.
    EXPECT_EQ(inProcess.code, inWorker.code);
    EXPECT_EQ(LuDx9GetCompileWorkerStatus().starts, starts);
    EXPECT_EQ(LuDx9GetCompileWorkerStatus().pid, 0);
}

// Include files are read by the caller's handler in the program, nested ones with their
// parent's data, and every opened file is closed.
TEST_F(LuDx9CompileWorkerTest, IncludesAreServedByTheCallersHandler)
{
    class MapInclude : public ILuDx9Include
    {
    public:
        std::map<std::string, std::string> files;
        // One entry per Open call, written "name<parent", with "-" as the parent when the data
        // matches no file in the map. Failed opens are recorded too, since the entry is added
        // before the lookup.
        std::vector<std::string> parents;
        // Goes up on each successful Open and down on each Close, so it is 0 when they pair up. An
        // extra Close would make it negative.
        int open = 0;
        bool Open(LuDx9IncludeType, const char *name, const void *parent, const void **data,
                  unsigned *bytes, std::string *reason) override
        {
            // The parent is recognised by comparing pointers with the text of each file. This
            // works because the map is not changed during a compile, and only if the caller passes
            // back the very pointer that Open gave out for the parent, not a copy of its text.
            std::string parentName = "-";
            for (auto &f : files)
                if (parent == f.second.data())
                    parentName = f.first;
            parents.push_back(std::string(name) + "<" + parentName);
            auto it = files.find(name);
            if (it == files.end()) {
                *reason = "not in the map";
                // Data and size stay unset and nothing is counted as open, so no Close is due for
                // this call.
                return false;
            }
            *data = it->second.data();
            *bytes = static_cast<unsigned>(it->second.size());
            // The data handed out is the map's own string, not a copy, so it stays valid for as
            // long as the map entry does and Close has nothing to free.
            ++open;
            return true;
        }
        void Close(const void *) override { --open; }
    } include;
    include.files["outer.h"] = "#include \"inner.h\"\nfloat4 Outer;\n";
    include.files["inner.h"] = "float4 Inner;\n";
    const Outcome o =
        Compile("#include \"outer.h\"\nfloat4 Main() : COLOR { return Outer + Inner; }\n",
                "Fx/P0/Inc", "Main", "ps_2_0", &include);
    ASSERT_TRUE(o.ok) << o.messages;
    EXPECT_EQ(include.open, 0);
    // Shows that inner.h was asked for with outer.h's data as its parent, so the nesting is passed
    // through to the handler.
    EXPECT_NE(std::find(include.parents.begin(), include.parents.end(), "inner.h<outer.h"),
              include.parents.end());
    ASSERT_TRUE(o.table);
    // Inner is declared only in the nested file, so finding it in the table shows that the file's
    // text reached the shader.
    EXPECT_TRUE(o.table->GetConstantByName(nullptr, "Inner"));

    const Outcome missing = Compile("#include \"absent.h\"\nfloat4 Main() : COLOR { return 1; }\n",
                                    "Fx/P0/Inc", "Main", "ps_2_0", &include);
    EXPECT_FALSE(missing.ok);
    // The reason set by the handler is appended to the error after the file name, and the line is
    // that of the #include.
    EXPECT_EQ(missing.messages.rfind("(1): error X1507: failed to open source file: 'absent.h': "
                                     "not in the map",
                                     0),
              0u)
        << missing.messages;
    // The failed Open must not be followed by a Close, which would leave the count at -1.
    EXPECT_EQ(include.open, 0);
}
