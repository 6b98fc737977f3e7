// Compiler and assembler messages in the host's "(LINE): error XNNNN: text" form, with the
// lines of the user's source and of include files, and include failures with their reason.
#include "LuDx9ShaderMessages.h"

#include "LuDx9Assembler.h"
#include "LuDx9HlslCompiler.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// Serves files from a map and records what the compiler asked for.
class MapInclude : public ILuDx9Include
{
public:
    // The map owns the text of every include; Open hands out pointers into these strings.
    std::map<std::string, std::string> files;
    // Requests in the order they arrived, failed ones included. The tests compare the whole list,
    // so a repeated or an extra request shows up.
    std::vector<std::string> requests; // "L:name" or "S:name"
    // Successful opens that still wait for their Close. A failed Open is not counted, since it
    // returns before the increment.
    int open = 0;
    // The data handed out points into the map's string without a copy, so files must not change
    // while an include is open, and Close has nothing to free. A failure leaves data and bytes
    // unset and reports through reason alone.
    bool Open(LuDx9IncludeType type, const char *name, const void *, const void **data,
              unsigned *bytes, std::string *reason) override
    {
        // Recorded before the lookup, so that a request for a file the map does not hold is seen
        // too.
        requests.push_back(std::string(type == LU_DX9_INCLUDE_LOCAL ? "L:" : "S:") + name);
        auto it = files.find(name);
        if (it == files.end()) {
            *reason = "can't find the include file.\n";
            return false;
        }
        *data = it->second.data();
        *bytes = static_cast<unsigned>(it->second.size());
        ++open;
        return true;
    }
    void Close(const void *) override { --open; }
};

// Returns the messages and sets ok to the compiler's verdict. Each call also checks that there is
// bytecode exactly when the compile succeeds. inc may be null, which stands for a program that
// gives no include handler.
std::string CompileMessages(const std::string &src, ILuDx9Include *inc, bool *ok,
                            const char *entry = "Main", const char *profile = "ps_2_0")
{
    std::string msgs;
    std::vector<uint8_t> code;
    *ok =
        LuDx9CompileShader(src.c_str(), src.size(), inc, entry, profile, 0, &code, &msgs, nullptr);
    EXPECT_EQ(*ok, !code.empty());
    return msgs;
}

} // namespace

TEST(LuDx9ShaderMessages, HlslErrorsAndWarningsCarryTheirLines)
{
    // One handler serves all cases, so the open count checked at the end also covers compiles that
    // stop inside an include.
    MapInclude inc;
    inc.files["light.h"] = "float4 LightColor;\n"
                           "float4 Broken() { return nothing; }\n";
    inc.files["common.h"] = "float4 Ambient;\n";
    inc.files["big.h"] = "\nfloat4 Huge[40];\n";
    struct Case
    {
        const char *name;
        std::string source;
        bool ok;
        std::string messages; // the first message line, exactly
    };
    const Case cases[] = {
        {"error in the main file",
         "float4 Tint;\n\nfloat4 Main() : COLOR0\n{\n    return Tint * missing;\n}\n", false,
         "(5): error X3004: unknown variable 'missing'\n"},
        {"two warnings, compile succeeds",
         "float4 Main() : COLOR0\n{\n    float4 c = 0;\n    [myhint] for (int i = 0; i < 2; i++) c "
         "+= 1;\n"
         "    [otherhint] for (int j = 0; j < 2; j++) c += 1;\n    return c;\n}\n",
         true,
         "(4): warning X3554: unrecognized attribute 'myhint'\n"
         "(5): warning X3554: unrecognized attribute 'otherhint'\n"},
        {"error inside an include names the file",
         "#include \"common.h\"\n#include \"light.h\"\nfloat4 Main() : COLOR0 { return Ambient + "
         "LightColor; }\n",
         false, "light.h(2): error X3004: unknown variable 'nothing'\n"},
        {"missing include gives the handler's reason",
         "float4 Tint;\n#include \"missing.h\"\nfloat4 Main() : COLOR0 { return Tint; }\n", false,
         "(2): error X1507: failed to open source file: 'missing.h': can't find the include "
         "file.\n"},
        {"register overflow after an include keeps the main file's line",
         "#include \"common.h\"\n\nfloat4 Big[40];\nfloat4 Main() : COLOR0 { return Big[2] + "
         "Ambient; }\n",
         false,
         "(3): error X4500: too many constants: 'Big' needs 40 registers and no room is left in "
         "the 32 "
         "registers of its set\n"},
        {"register overflow inside an include names the file",
         "float4 A;\n#include \"big.h\"\nfloat4 Main() : COLOR0 { return Huge[2] + A; }\n", false,
         "big.h(2): error X4500: too many constants: 'Huge' needs 40 registers and no room is left "
         "in the 32 "
         "registers of its set\n"},
        {"missing entry point", "float4 Other() : COLOR0 { return 0; }\n", false,
         "error X3501: 'Main': entrypoint not found\n"},
        {"clean compile", "float4 Main() : COLOR0 { return 1; }\n", true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = false;
        const std::string msgs = CompileMessages(c.source, &inc, &ok);
        EXPECT_EQ(ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(msgs, c.messages); // warnings only, all of them
            continue;
        }
        // The + 1 keeps the newline in the compared text. Messages without a newline give npos,
        // which wraps to 0 and yields an empty string, so the comparison fails instead of passing
        // by accident.
        EXPECT_EQ(msgs.substr(0, msgs.find('\n') + 1), c.messages);
        // Follow-on errors keep the same form.
        size_t at = 0;
        // Moves from one newline to the next. The size test ends the loop at the newline that
        // closes the text, as no message follows it.
        while ((at = msgs.find('\n', at)) != std::string::npos && at + 1 < msgs.size()) {
            ++at;
            EXPECT_NE(msgs.find(": error X", at), std::string::npos) << msgs;
        }
    }
    EXPECT_EQ(inc.open, 0); // every opened include was closed
}

TEST(LuDx9ShaderMessages, IncludeKindsAndFailures)
{
    MapInclude inc;
    inc.files["sys.h"] = "float4 SysColor;\n";
    // Angle brackets inside a file that was itself included with quotes: one compile gives both
    // kinds, and the nested request must arrive as a system one.
    inc.files["local.h"] = "#include <sys.h>\nfloat4 LocalColor;\n";
    bool ok = false;
    std::string msgs = CompileMessages(
        "#include \"local.h\"\nfloat4 Main() : COLOR0 { return SysColor + LocalColor; }\n", &inc,
        &ok);
    EXPECT_TRUE(ok) << msgs;
    // Each file is asked for once, with its kind, though the compiler reads it twice.
    EXPECT_EQ(inc.requests, (std::vector<std::string>{"L:local.h", "S:sys.h"}));
    // A failed local include is not retried as a system include.
    inc.requests.clear();
    // The map has no sys2.h, so the request fails. The list was cleared first and must hold this
    // one entry alone.
    msgs =
        CompileMessages("#include \"sys2.h\"\nfloat4 Main() : COLOR0 { return 0; }\n", &inc, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(inc.requests, (std::vector<std::string>{"L:sys2.h"}));
    // Without a handler every include fails and says so.
    msgs = CompileMessages("#include \"local.h\"\nfloat4 Main() : COLOR0 { return 0; }\n", nullptr,
                           &ok);
    EXPECT_FALSE(ok);
    // The whole text is compared, so the failed include must not bring further errors after it.
    EXPECT_EQ(
        msgs,
        "(1): error X1507: failed to open source file: 'local.h': no include handler was given\n");
}

TEST(LuDx9ShaderMessages, TargetsAndAssembly)
{
    // Starts as true, so the check for false below shows that the rejected target really set it.
    bool ok = true;
    // A bad target is no fault of a source line, so the message starts without one.
    EXPECT_EQ(
        CompileMessages("float4 Main() : COLOR0 { return 1; }", nullptr, &ok, "Main", "ps_4_0"),
        "error X3000: invalid target 'ps_4_0'\n");
    EXPECT_FALSE(ok);
    // An empty string is expected for every target, so a warning fails the test as much as an
    // error does.
    for (const char *t : {"vs_1_1", "vs_2_0", "vs_2_sw", "vs_3_0", "vs_3_sw"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(CompileMessages("float4 Main(float4 p : POSITION) : POSITION { return p; }",
                                  nullptr, &ok, "Main", t),
                  "");
        EXPECT_TRUE(ok);
    }
    for (const char *t : {"ps_1_1", "ps_1_2", "ps_1_3", "ps_1_4", "ps_2_0", "ps_2_a", "ps_2_b",
                          "ps_2_sw", "ps_3_0", "ps_3_sw"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(CompileMessages("float4 Main() : COLOR0 { return 1; }", nullptr, &ok, "Main", t),
                  "");
        EXPECT_TRUE(ok);
    }
    std::vector<uint8_t> code;
    std::string msgs;
    const char bad[] = "ps_2_0\ndcl t0\n\nmov r0, t0\nfoo r0, r1\nmov oC0, r0\n";
    EXPECT_FALSE(LuDx9AssembleShader(bad, 0, nullptr, 0, &code, &msgs));
    // Twenty characters cover the line, the code and the first two letters of the text; the
    // wording after them is left open.
    EXPECT_EQ(msgs.compare(0, 20, "(5): error X2000: Un"), 0) << msgs;
    EXPECT_TRUE(code.empty());
}

TEST(LuDx9ShaderMessages, GlslangLogRewriting)
{
    struct Case
    {
        const char *log;
        const char *expected;
    };
    // In the first case string 0 is the main source, so only the line is printed, and the quoted
    // token moves behind the text. In the second the file name is kept, the empty token disappears
    // and a text without a known code gets X0000. An error without a position becomes X3000, while
    // the closing count and unrelated text are dropped.
    const Case cases[] = {
        {"ERROR: 0:12: 'x' : undeclared identifier \n",
         "(12): error X3004: undeclared identifier 'x'\n"},
        {"WARNING: inc/a.h:3: '' : something odd \n", "inc/a.h(3): warning X0000: something odd\n"},
        {"ERROR: 2 compilation errors.  No code generated.\n", ""},
        {"ERROR: Linking fragment stage: something\n",
         "error X3000: Linking fragment stage: something\n"},
        {"unrelated text\n", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.log);
        // Compared as a whole, so a dropped line must not leave even a newline behind.
        EXPECT_EQ(LuDx9RewriteGlslangLog(c.log, "", nullptr, nullptr), c.expected);
    }
}
