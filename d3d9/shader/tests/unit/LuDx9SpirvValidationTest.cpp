#include "LuDx9SpirvValidation.h"

#include <gtest/gtest.h>

namespace {

enum ModuleType {
    VALID,         // %lu_flag = OpLogicalNot %bool %true
    BOOL_BITCAST,  // %lu_flag = OpBitcast %float %true: a bool has no bits to reinterpret
    SELF_REFERENCE // %lu_flag = OpLogicalNot %bool %lu_flag: used before it is defined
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
