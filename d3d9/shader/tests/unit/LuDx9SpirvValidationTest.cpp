#include "LuDx9SpirvValidation.h"

#include <gtest/gtest.h>

namespace {

enum ModuleType {
    VALID,             // %lu_flag = OpLogicalNot %bool %true
    BOOL_BITCAST,      // %lu_flag = OpBitcast %float %true: a bool has no bits to reinterpret
    SELF_REFERENCE,    // %lu_flag = OpLogicalNot %bool %lu_flag: used before it is defined
    VERTEX_KILL,       // OpKill in a vertex stage: discard exists in pixel shaders only
    VERTEX_DERIVATIVE, // %lu_flag = OpDPdx %float %one in a vertex stage
};

// A fragment stage whose one instruction, at line 7 of "shader.hlsl", is the one of the type.
std::vector<uint32_t> Module(ModuleType type)
{
    std::vector<uint32_t> words = {
        0x07230203, 0x00010000, 0x00070000, 0x0000000a, 0x00000000, // header, bound 10
        0x00020011, 0x00000001,                                     // OpCapability Shader
        0x0003000e, 0x00000000, 0x00000001,                         // OpMemoryModel
        0x0005000f, 0x00000004, 0x00000001, 0x6e69616d, 0x00000000, // OpEntryPoint "main"
        0x00030010, 0x00000001, 0x00000007,                         // OriginUpperLeft
        0x00050007, 0x00000002, 0x64616873, 0x682e7265, 0x006c736c, // %2 = "shader.hlsl"
        0x00040005, 0x00000001, 0x6e69616d, 0x00000000,             // OpName %1 "main"
        0x00040005, 0x00000003, 0x665f756c, 0x0067616c,             // OpName %3 "lu_flag"
        0x00020013, 0x00000004,                                     // %4 = void
        0x00030021, 0x00000005, 0x00000004,                         // %5 = void()
        0x00020014, 0x00000006,                                     // %6 = bool
        0x00030016, 0x00000007, 0x00000020,                         // %7 = float
        0x00030029, 0x00000006, 0x00000008,                         // %8 = true
        0x00050036, 0x00000004, 0x00000001, 0x00000000, 0x00000005, // OpFunction %1
        0x000200f8, 0x00000009,                                     // OpLabel
        0x00040008, 0x00000002, 0x00000007, 0x00000001,             // OpLine %2 7 1
        0x0004007c, 0x00000007, 0x00000003, 0x00000008,             // %3 = OpBitcast %7 %8
        0x000100fd,                                                 // OpReturn
        0x00010038,                                                 // OpFunctionEnd
    };
    const size_t instruction = words.size() - 6;
    if (type != BOOL_BITCAST) {
        words[instruction] = 0x000400a8; // OpLogicalNot
        words[instruction + 1] = 0x00000006;
    }
    if (type == SELF_REFERENCE)
        words[instruction + 3] = 0x00000003;
    if (type == VERTEX_KILL || type == VERTEX_DERIVATIVE) {
        words[11] = 0x00000000;                              // OpEntryPoint Vertex
        words.erase(words.begin() + 15, words.begin() + 18); // no origin for a vertex stage
        const size_t at = instruction - 3;
        if (type == VERTEX_KILL) {
            // OpKill, then three OpNop where the rest of the instruction was.
            words[at] = 0x000100fc;
            words[at + 1] = words[at + 2] = words[at + 3] = 0x00010000;
        } else {
            words[at] = 0x000400cf; // OpDPdx %float %lu_flag %true
            words[at + 1] = 0x00000007;
        }
    }
    return words;
}

TEST(LuDx9SpirvValidation, AValidModulePasses)
{
    std::string reason = "untouched";
    int line = -1;
    EXPECT_TRUE(LuDx9ValidateSpirv(Module(VALID), &reason, &line));
    EXPECT_EQ(reason, "untouched");
    EXPECT_EQ(line, -1);
}

// The verdict is reached without naming ids; the reason of a rejection still names them, and
// the line comes from the module's line instructions.
TEST(LuDx9SpirvValidation, ARejectionNamesTheInstructionItsIdsAndItsLine)
{
    std::string reason;
    int line = 0;
    EXPECT_FALSE(LuDx9ValidateSpirv(Module(BOOL_BITCAST), &reason, &line));
    EXPECT_NE(reason.find("%lu_flag = OpBitcast %float %true"), std::string::npos) << reason;
    EXPECT_EQ(line, 7);
    EXPECT_EQ(LuDx9DescribeInvalidSpirv(reason, line).rfind("(7): error X3017: asfloat", 0), 0u)
        << LuDx9DescribeInvalidSpirv(reason, line);
    // Messages that name an id in their first line, which the compile error shows.
    line = 0;
    EXPECT_FALSE(LuDx9ValidateSpirv(Module(SELF_REFERENCE), &reason, &line));
    EXPECT_EQ(reason.rfind("ID '3[%lu_flag]' has not been defined", 0), 0u) << reason;
    EXPECT_EQ(line, 7);
}

// Validation is repeated on one validator per thread: an earlier rejection leaves nothing behind.
TEST(LuDx9SpirvValidation, VerdictsDoNotCarryOver)
{
    for (int i = 0; i < 3; ++i) {
        std::string reason;
        EXPECT_FALSE(LuDx9ValidateSpirv(Module(BOOL_BITCAST), &reason, nullptr));
        EXPECT_NE(reason.find("Bitcast"), std::string::npos) << reason;
        EXPECT_TRUE(LuDx9ValidateSpirv(Module(VALID), nullptr, nullptr));
    }
    std::string reason;
    EXPECT_FALSE(LuDx9ValidateSpirv(std::vector<uint32_t>{0x07230203}, &reason, nullptr));
    EXPECT_FALSE(reason.empty());
}

} // namespace

// The check every compile runs finds what glslang gets wrong, at the line of the instruction,
// without the validator; a module it passes stays the validator's to judge.
TEST(LuDx9SpirvValidation, TheCheckFindsWhatGlslangGetsWrongAtItsLine)
{
    const struct
    {
        ModuleType type;
        int code; // 0 when the check passes the module
        const char *text;
    } cases[] = {
        {VALID, 0, ""},
        {SELF_REFERENCE, 0, ""},
        {BOOL_BITCAST, 3017, "asfloat, asint or asuint cannot reinterpret this value"},
        {VERTEX_KILL, 4532, "clip and discard can only be used in a pixel shader"},
        {VERTEX_DERIVATIVE, 4532, "ddx, ddy and fwidth can only be used in a pixel shader"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        LuDx9SpirvFault fault;
        EXPECT_EQ(LuDx9CheckSpirvForTarget(Module(c.type), &fault), c.code == 0);
        if (c.code == 0)
            continue;
        EXPECT_EQ(fault.code, c.code);
        EXPECT_EQ(fault.text.rfind(c.text, 0), 0u) << fault.text;
        EXPECT_EQ(fault.line, 7);
    }
}

// What the validator says of a module is about SPIR-V, which the author never wrote: a
// rejection the layer cannot say as HLSL is an internal compiler error at the line, and none of
// the validator's words reach the message.
TEST(LuDx9SpirvValidation, ValidatorWordsNeverReachTheAuthor)
{
    const struct
    {
        const char *reason;
        const char *message;
    } cases[] = {
        {"Result type (OpTypeFloat) does not match the type that results from indexing into "
         "the composite (OpTypeVector).\n  %25 = OpCompositeExtract %float %24 999\n",
         "(12): error X0000: internal compiler error: the code made for this line is not "
         "valid\n"},
        {"Illegal number of components (1) for TypeVector\n  %7 = OpTypeVector %float 1\n",
         "(12): error X0000: internal compiler error: the code made for this line is not "
         "valid\n"},
        {"Expected input to be of type bool\n  %9 = OpBitcast %float %8\n",
         "(12): error X3017: asfloat, asint or asuint cannot reinterpret this value: its type has "
         "no bits of the size asked for (a bool, or a value of another size)\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(LuDx9DescribeInvalidSpirv(c.reason, 12), c.message);
    }
}
