/*
 * Checks how shader targets and assembly code are turned into version numbers, and the texts of
 * the status bar. The number comes either from an HLSL shader's target or from a version token
 * found in assembly code, and both ways share one numbering. Each table row is checked twice, with
 * plain arguments and through a shader object set up from the same values, so the two entry points
 * must agree.
 */
#include "LuShaderVersionTable.h"

#include "LuHLSLShader.h"
#include "LuShader.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct TargetCase
{
    const char16_t *target;
    bool pixel;
    // Vertex targets count from 1 to 5 and pixel targets from 6 to 15, so the fallbacks are 1 and
    // 6.
    int version;
};

// Every target of the table, the fallbacks of each kind, and the case rule.
const TargetCase kTargets[] = {
    {u"vs_1_1", false, 1},  {u"vs_2_0", false, 2},  {u"vs_2_sw", false, 3}, {u"vs_3_0", false, 4},
    {u"vs_3_sw", false, 5}, {u"vs_2_x", false, 1},  {u"VS_2_0", false, 1},  {u"", false, 1},
    {u"ps_1_1", true, 6},   {u"ps_1_2", true, 7},   {u"ps_1_3", true, 8},   {u"ps_1_4", true, 9},
    {u"ps_2_0", true, 10},  {u"ps_2_a", true, 11},  {u"ps_2_b", true, 12},  {u"ps_2_sw", true, 13},
    {u"ps_3_0", true, 14},  {u"ps_3_sw", true, 15}, {u"ps_2_x", true, 6},   {u"vs_2_0", true, 6},
    {u"ps_2_0", false, 1},
};

TEST(LuShaderVersionTableTest, TargetsGiveTheirVersionAndUnknownOnesTheFirstOfTheirKind)
{
    for (const TargetCase &c : kTargets) {
        SCOPED_TRACE(
            std::string(c.target, c.target + std::char_traits<char16_t>::length(c.target)));
        // The match is case-sensitive and within the kind: "VS_2_0" gives 1 instead of 2, and
        // "vs_2_0" asked for as a pixel target gives 6.
        EXPECT_EQ(c.version, LuShaderVersionOfTarget(c.target, c.pixel));
        LuHLSLShader shader(u"s", c.pixel);
        shader.SetTarget(c.target);
        EXPECT_EQ(c.version, LuGetShaderVersion(&shader));
    }
    EXPECT_EQ(0, LuGetShaderVersion(nullptr));
    LuShader assembly; // no target: counts as an unknown vertex target
    EXPECT_EQ(1, LuGetShaderVersion(&assembly));
}

struct CodeCase
{
    const char16_t *code;
    bool pixel;
    // 0 stands for empty code; code without a matching token gets 1 or 6, the first version of its
    // kind.
    int version;
};

// Dots and underscores both match in a token: "ps.1.4" and "ps_1_4" give 9.
const CodeCase kCodes[] = {
    {u"", false, 0},
    {u"", true, 0},
    {u"mov oPos, v0", false, 1},
    {u"texld r0, t0", true, 6},
    {u"vs.2.0\nmov oPos, v0", false, 2},
    {u"vs_3_sw\n", false, 5},
    {u"ps.1.4\ntexld r0, t0", true, 9},
    // The table's order decides, not the position in the text: ps_1_4 comes before ps_2_0.
    {u"// was ps_2_0\nps_1_4\n", true, 9},
    {u"ps.2.sw", true, 13},
    {u"ps_3_sw", true, 15},
    // Vertex tokens in a pixel shader are not read, and the other way round.
    {u"vs_3_0", true, 6},
    {u"ps_2_0", false, 1},
    // Case-sensitive.
    {u"PS_2_0", true, 6},
};

TEST(LuShaderVersionTableTest, AssemblyVersionIsTheFirstTokenInTableOrder)
{
    for (const CodeCase &c : kCodes) {
        SCOPED_TRACE(std::string(c.code, c.code + std::char_traits<char16_t>::length(c.code)));
        EXPECT_EQ(c.version, LuFindAssemblyShaderVersion(std::u16string(c.code), c.pixel));
        LuShader shader;
        shader.SetIsPixelShader(c.pixel);
        shader.SetCode(c.code);
        EXPECT_EQ(c.version, LuFindAssemblyShaderVersion(&shader));
    }
    // A null shader gives 0, the same as empty code; the cast picks the overload that takes a
    // shader.
    EXPECT_EQ(0, LuFindAssemblyShaderVersion(static_cast<LuShader *>(nullptr)));
}

TEST(LuShaderVersionTableTest, TheBarFindsTargetsIgnoringCase)
{
    // The index counts from 0 within one kind: "vs_3_sw" is 4 and has version 5, "ps_2_a" is 5 and
    // has version 11. An unknown target gives -1 here, not a fallback.
    EXPECT_EQ(0, LuFindTargetIndex(u"vs_1_1", false));
    EXPECT_EQ(4, LuFindTargetIndex(u"VS_3_SW", false));
    EXPECT_EQ(5, LuFindTargetIndex(u"Ps_2_A", true));
    EXPECT_EQ(-1, LuFindTargetIndex(u"ps_2_x", true));
    EXPECT_EQ(-1, LuFindTargetIndex(u"ps_2_0", false));
    EXPECT_EQ(-1, LuFindTargetIndex(nullptr, true));
}

TEST(LuShaderVersionTableTest, StatusTexts)
{
    // The total is the sum of the first two numbers, 12 + 3 = 15. A texture limit of 0 leaves out
    // the part in parentheses.
    EXPECT_EQ(u"Instruction Count :  ALU(12) + Tex(3) = Total(15).  Max Op = 64",
              LuFormatInstructionCount(12, 3, 64, 0));
    EXPECT_EQ(u"Instruction Count :  ALU(12) + Tex(3) = Total(15).  Max Op = 64 ( 32 tex )",
              LuFormatInstructionCount(12, 3, 64, 32));
    EXPECT_EQ(u"Ln 1,Col 1", LuFormatCaretLine(1, 1));
    // The initial text has a blank after the comma, which the formatted one has not.
    EXPECT_EQ(u"Ln 0, Col 0", std::u16string(LU_CARET_LINE_INITIAL));
    EXPECT_TRUE(LuIsDisassemblyUnavailable(u"No available disassembly"));
    EXPECT_FALSE(LuIsDisassemblyUnavailable(u"no available"));
    EXPECT_FALSE(LuIsDisassemblyUnavailable(u"vs_2_0\n"));
    EXPECT_FALSE(LuIsDisassemblyUnavailable(nullptr));
}

} // namespace
