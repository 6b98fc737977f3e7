// Declarations of absurd size and register numbers out of range: the scanner and the constant
// table count in 64 bits, refuse what the register file cannot hold before allocating anything,
// and say so at the declaration's line.
#include "LuDx9ConstantTable.h"
#include "LuDx9HlslCompiler.h"
#include "LuDx9HlslDeclarations.h"

#include <gtest/gtest.h>

namespace {

// The scan's first error, or else the table's error for the globals all used, or "".
std::string FirstFault(const std::string &source)
{
    const LuDx9HlslScan scan = LuDx9ScanHlsl(source, false, "Main");
    if (!scan.errors.empty())
        return scan.errors.substr(0, scan.errors.find('\n'));
    LuDx9ConstantTable::Limits limits;
    std::string error;
    const std::unique_ptr<LuDx9ConstantTable> table =
        LuDx9ConstantTable::Build(scan.globals, nullptr, 0xFFFF0300u, limits, &error);
    return table ? std::string() : error;
}

} // namespace

TEST(LuDx9DeclarationLimits, HugeDeclarationsAreRefusedBeforeAnythingIsAllocated)
{
    const struct
    {
        const char *source;
        const char *fault; // start of the first message; "" for none
    } cases[] = {
        {"float4 a[65536][65536];\n", "(1): error X3059: array has 4294967296 elements"},
        {"float4x4 m[1073741824];\n", "(1): error X3059: array dimension must be between 1"},
        {"\n\nfloat4 a[0];\n", "(3): error X3059: array dimension must be between 1"},
        {"float4 a[-4];\n", "(1): error X3059: array dimension must be between 1"},
        {"float4 a[99999999999999999999999];\n", "(1): error X3059: array dimension"},
        // Within the per-dimension limit, but the register file cannot hold it: the table
        // refuses it from its count (no element is made).
        {"float4x4 m[65536];\n",
         "(1): error X4500: too many constants: 'm' needs 262144 registers"},
        {"typedef float4x4 T[4096];\nT m[4096];\n", "(2): error X4500: too many constants: 'm'"},
        {"struct S { float4 a[65536]; float4x4 b[65536]; };\nS s[256];\n",
         "(2): error X4500: too many constants: 's' needs"},
        {"struct E { float4 v[65536]; };\nstruct S { E e[256]; };\nS s[256];\n",
         "(3): error X4500: too many constants: 's' needs"},
        // Structures without registers still make a node per element: refused by that count.
        {"struct Empty { };\nEmpty e[65536][200];\n", "(2): error X4500: too many constants"},
        // Shapes outside 1 to 4 are refused at their declaration.
        {"matrix<float, 100000, 100000> m;\nvector<float, -5> v;\n",
         "(1): error X3053: matrix dimensions must be between 1 and 4"},
        {"\nvector<float, -5> v;\n", "(2): error X3052: vector dimension must be between 1 and 4"},
        {"float4x4 m[16];\nfloat4 v[192];\n", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        const std::string fault = FirstFault(c.source);
        if (!*c.fault)
            EXPECT_EQ(fault, "");
        else
            EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
    }
}

TEST(LuDx9DeclarationLimits, RegisterNumbersAreParsedStrictly)
{
    const struct
    {
        const char *binding;
        const char *fault; // "" when the binding holds
        char kind;
        int index;
    } cases[] = {
        {"register(c4)", "", 'c', 4},
        {"register(ps, c7)", "", 'c', 7},
        {"register(C255)", "", 'c', 255},
        {"register(c0004)", "", 'c', 4},
        {"register(s15)", "", 's', 15},
        {"register(c4294967296)",
         "(2): error X3000: register 'c4294967296' is out of range: the float constant registers "
         "are c0 to c255",
         0, -1},
        {"register(c256)", "(2): error X3000: register 'c256' is out of range", 0, -1},
        {"register(c99999999999999999999999999)", "(2): error X3000: register 'c9999", 0, -1},
        {"register(c-1)",
         "(2): error X3000: invalid register 'c-1': a register is c, i, b or s and a number", 0,
         -1},
        {"register(c1x)", "(2): error X3000: invalid register 'c1x'", 0, -1},
        {"register(c)", "(2): error X3000: invalid register 'c'", 0, -1},
        {"register(b16)",
         "(2): error X3000: register 'b16' is out of range: the boolean constant registers are "
         "b0 to b15",
         0, -1},
        {"register(i16)", "(2): error X3000: register 'i16' is out of range", 0, -1},
        {"register(s16)", "(2): error X3000: register 's16' is out of range", 0, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.binding);
        const std::string source = std::string("float4 before;\nfloat4 value : ") + c.binding +
                                   ";\nfloat4 Main() : COLOR0 { return value; }\n";
        const LuDx9HlslScan scan = LuDx9ScanHlsl(source, false, "Main");
        ASSERT_EQ(scan.globals.size(), 2u);
        const LuDx9HlslGlobal &g = scan.globals[1];
        if (!*c.fault) {
            EXPECT_EQ(scan.errors, "");
            EXPECT_EQ(g.registerKind, c.kind);
            EXPECT_EQ(g.registerIndex, c.index);
            continue;
        }
        EXPECT_EQ(scan.errors.rfind(c.fault, 0), 0u) << scan.errors;
        EXPECT_EQ(g.registerKind, 0);
        // The program's compile refuses it with the same message.
        std::vector<uint8_t> code;
        std::string messages;
        EXPECT_FALSE(LuDx9CompileShader(source.c_str(), 0, nullptr, "Main", "ps_3_0", 0, &code,
                                        &messages, nullptr));
        EXPECT_EQ(messages.rfind(c.fault, 0), 0u) << messages;
    }
}

// The table does not trust its input's sizes: a declaration whose register count wraps in 32
// bits (4 x 2^30) is refused, whoever made it.
TEST(LuDx9DeclarationLimits, TheTableRefusesSizesThatWrap)
{
    LuDx9HlslGlobal g;
    g.name = "m";
    g.line = 7;
    g.type.type = LU_DX9_PT_FLOAT;
    g.type.cls = LU_DX9_PC_MATRIX_COLUMNS;
    g.type.rows = 4;
    g.type.columns = 4;
    g.type.elements = 1073741824;
    std::string error;
    EXPECT_FALSE(
        LuDx9ConstantTable::Build({g}, nullptr, 0xFFFF0300u, LuDx9ConstantTable::Limits(), &error));
    EXPECT_EQ(
        error.rfind("(7): error X4500: too many constants: 'm' needs 4294967296 registers", 0), 0u)
        << error;
}
