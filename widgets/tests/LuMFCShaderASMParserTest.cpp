/*
 * Checks how the assembly parser turns shader text into two totals, arithmetic slots and texture
 * slots. The slot cost of an instruction depends on the keyword file loaded into the parser and on
 * the shader version set before parsing. The fixture loads that file for each test, and its Count
 * helper runs the usual order: reset, set version, parse, read the totals. Parse adds to the
 * running totals and takes a character range, so a caller can count parts of a text, but must
 * reset before counting afresh. A parser without keywords counts nothing.
 */
#include "LuMFCShaderASMParser.h"

#include "LuMFCShaderKeywordLoader.h"
#include "LuMFCTestFiles.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a new fixture object and so a new parser; totals and version do not carry over
// from one test to the next.
class LuMFCShaderASMParserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LuMFCShaderKeywordLoader loader;
        // A fatal failure in SetUp keeps the test body from running, so a missing keyword file
        // shows as a load failure and not as a series of wrong counts.
        ASSERT_TRUE(loader.Load(LuMFCTestDataFile("UserData/asm_keyword.txt").c_str(), &parser));
        ASSERT_EQ(loader.GetMalformedLineCount(), 0);
    }

    void Count(int version, const std::u16string &code, int &alu, int &tex)
    {
        // Without this reset the totals of the previous case in a loop would be added to this one.
        parser.InitInstructionCounts();
        parser.SetShaderVersion(version);
        // The arguments are the text, its full length, and the start and end of the range to
        // count; here the range is the whole text.
        parser.Parse(code.c_str(), static_cast<int>(code.size()), 0, static_cast<int>(code.size()));
        alu = parser.GetALUOpCount();
        tex = parser.GetTexOpCount();
    }

    LuMFCShaderASMParser parser;
};

// Expected figures are the instruction slots Direct3D 9 documents for each instruction in the
// given model (macros such as m4x4, sincos, nrm, exp in vs_1_1 take several slots).
TEST_F(LuMFCShaderASMParserTest, CountsSlotsPerShaderModel)
{
    // In the first case the two tex lines give 2 texture slots, while mul and mad_x2 give 2
    // arithmetic slots and the co-issued +mov gives none. In the ps_2_0 case nrm takes 3, lrp 2,
    // sincos 8 and mov 1, together 14; the dcl lines and the three comment forms add nothing.
    struct Case
    {
        const char *name;
        int version;
        const char16_t *code;
        int alu;
        int tex;
    } cases[] = {
        {"ps_1_1 with a co-issued pair", LU_MFC_ASM_PS_1_1,
         u"ps_1_1\ntex t0\ntex t1\nmul r0, t0, t1\n+mov r0.a, t0.a\nmad_x2 r0, r0, v0, c0\n", 2, 2},
        {"ps_1_2 cmp takes two slots", LU_MFC_ASM_PS_1_2,
         u"ps_1_2\ndef c0, 1, 0, 0, 1\ntex t0\ncmp r0, t0, c0, v0\ndp4 r1, t0, c0\n", 3, 1},
        {"ps_1_3 texbeml adds an arithmetic slot", LU_MFC_ASM_PS_1_3,
         u"ps.1.3\ntex t0\ntexbeml t1, t0\nmov r0, t1\n", 2, 2},
        {"ps_1_4 two phases", LU_MFC_ASM_PS_1_4,
         u"ps_1_4\ntexld r0, t0\ntexcrd r1.rgb, t1\nbem r2.rg, c0, r1\nphase\ntexld r3, r2\n"
         u"mul r0, r0, r3\n+mov r0.a, c1.a\n",
         3, 3},
        {"ps_2_0 macros and comments", LU_MFC_ASM_PS_2_0,
         u"ps_2_0\ndcl t0.xy\ndcl_2d s0\ntexld r0, t0, s0\nnrm r1.xyz, r0\nlrp r2, c0, r0, r1\n"
         u"sincos r3.xy, c1.x\nmov_sat oC0, r2 // done\n// texld r9, t0, s0\n"
         u"/* mul r0, r0, r0\n   add r0, r0, r0 */\n; sub r0, r0, r0\n",
         14, 1},
        {"ps_2_a gradients and static flow", LU_MFC_ASM_PS_2_A,
         u"ps_2_x\ndcl t0\ndcl_2d s0\ntexldd r0, t0, s0, c0, c1\ndsx r1, t0\nrep i0\n"
         u"  add r2, r2, r1\nendrep\nmov oC0, r0\n",
         9, 3},
        {"ps_3_0 dynamic flow and predication", LU_MFC_ASM_PS_3_0,
         u"ps_3_0\ndcl_texcoord0 v0.xy\ndcl_2d s0\ndefi i0, 4, 0, 0, 0\ntexldl r0, v0, s0\n"
         u"if_gt r0.x, c0.x\n  texkill r0\nelse\n  pow r1.x, r0.x, c0.y\nendif\nloop aL, i0\n"
         u"  mad r0, r0, c1, c2\nendloop\nsetp_gt p0, r0, c0\n(p0) mov oC0, r0\n",
         16, 3},
        {"vs_1_1 macros", LU_MFC_ASM_VS_1_1,
         u"vs_1_1\ndcl_position v0\ndcl_normal v1\nm4x4 oPos, v0, c0\ndp3 r0.x, v1, c4\n"
         u"exp r1, r0.x\nfrc r2, r0\nmov oD0, r0.x\n",
         19, 0},
        {"vs_2_0 subroutines", LU_MFC_ASM_VS_2_0,
         u"vs_2_0\ndcl_position v0\ndef c10, 1, 0, 0, 0\nm4x4 oPos, v0, c0\nlit r0, c4\n"
         u"sincos r1.xy, r0.x\ncall l0\nret\nlabel l0\nnrm r2.xyz, v0\nret\n",
         22, 0},
        {"vs_3_0 texture fetch and loops", LU_MFC_ASM_VS_3_0,
         u"vs_3_0\ndcl_position v0\ndcl_texcoord o0.xy\ndcl_2d s0\ntexldl r0, v0, s0\n"
         u"m4x3 r1.xyz, v0, c0\nif b0\nrep i0\nadd r1, r1, c4\nbreak_gt r1.x, c5.x\nendrep\n"
         u"endif\nmov o0, r0\n",
         17, 2},
        {"opcodes in capitals, unknown words", LU_MFC_ASM_VS_2_0,
         u"VS_2_0\nMOV r0, c0\nfoo r1, r0\n\n   \nExp r1, r0\n", 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at -1 keeps a total that was never written from passing as a real 0.
        int alu = -1, tex = -1;
        Count(c.version, c.code, alu, tex);
        EXPECT_EQ(alu, c.alu);
        EXPECT_EQ(tex, c.tex);
    }
}

TEST_F(LuMFCShaderASMParserTest, VersionSelectsTheColumn)
{
    // The text has no version line, so the differences below come from SetShaderVersion alone.
    const std::u16string code = u"exp r0, c0\nfrc r1, r0\nlit r2, r1\n";
    struct Case
    {
        // For vs_1_1 exp takes 10, frc 3 and lit 1, together 14; for vs_2_0 they take 1, 1 and 3,
        // together 5. Version 0 gives the same 14 as vs_1_1.
        int version;
        int alu;
    } cases[] = {{LU_MFC_ASM_VS_1_1, 14},
                 {LU_MFC_ASM_VS_2_0, 5},
                 {LU_MFC_ASM_VS_2_SW, 5},
                 {LU_MFC_ASM_VS_3_SW, 5},
                 {0, 14},
                 // frc and exp exist in ps_2_0; lit does not and counts one slot.
                 {LU_MFC_ASM_PS_2_0, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        int alu, tex;
        Count(c.version, code, alu, tex);
        EXPECT_EQ(alu, c.alu);
        EXPECT_EQ(tex, 0);
    }
}

TEST_F(LuMFCShaderASMParserTest, CountsAccumulateOverRangesUntilReset)
{
    const std::u16string code = u"ps_2_0\ntexld r0, t0, s0\nmul r0, r0, c0\n";
    // Both offsets are line starts: 7 for texld and 24 for mul, in a text of 39 characters.
    const int texLine = static_cast<int>(code.find(u"texld"));
    const int mulLine = static_cast<int>(code.find(u"mul"));
    parser.SetShaderVersion(LU_MFC_ASM_PS_2_0);
    parser.InitInstructionCounts();
    // The end of the range is exclusive: 7 to 24 stops right before mul, so the arithmetic total
    // stays 0.
    parser.Parse(code.c_str(), static_cast<int>(code.size()), texLine, mulLine);
    EXPECT_EQ(parser.GetTexOpCount(), 1);
    EXPECT_EQ(parser.GetALUOpCount(), 0);
    // An end of 1000 lies past the 39 characters and is limited to the text. The texture slot from
    // the first call is still in the totals.
    parser.Parse(code.c_str(), static_cast<int>(code.size()), mulLine, 1000);
    EXPECT_EQ(parser.GetALUOpCount(), 1);
    // The whole text adds one slot of each kind to the one already counted, giving 2 and 2.
    parser.Parse(code.c_str(), static_cast<int>(code.size()), 0, static_cast<int>(code.size()));
    EXPECT_EQ(parser.GetALUOpCount(), 2);
    EXPECT_EQ(parser.GetTexOpCount(), 2);
    parser.InitInstructionCounts();
    EXPECT_EQ(parser.GetALUOpCount(), 0);
    EXPECT_EQ(parser.GetTexOpCount(), 0);
    // A null text is ignored even though the given length is 10.
    parser.Parse(nullptr, 10, 0, 10);
    EXPECT_EQ(parser.GetALUOpCount(), 0);
}

// This uses no fixture, so the parser has no keywords. The m4x4 line, worth four slots in the
// tests above, must then count as nothing.
TEST(LuMFCShaderASMParserEmpty, WithoutKeywordFileNothingCounts)
{
    LuMFCShaderASMParser parser;
    const std::u16string code = u"vs_2_0\nm4x4 oPos, v0, c0\n";
    parser.SetShaderVersion(LU_MFC_ASM_VS_2_0);
    parser.InitInstructionCounts();
    parser.Parse(code.c_str(), static_cast<int>(code.size()), 0, static_cast<int>(code.size()));
    EXPECT_EQ(parser.GetALUOpCount(), 0);
    EXPECT_EQ(parser.GetTexOpCount(), 0);
}

} // namespace
