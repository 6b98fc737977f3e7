/*
 * Pins down the translation between the core pixel formats and the Direct3D ones, the lists of
 * formats with alpha or stencil, and the copying of matrices between the two libraries. The
 * expected values are written out as plain numbers, so a change to an enum or to a conversion
 * table shows up as a failure. No device is involved.
 */
#include "LuGfxFormat.h"

#include "LuGfxCopy.h"
#include "LuMatrix4x4.h"

#include <gtest/gtest.h>
#include <set>

namespace {

struct FormatPair
{
    // Both sides are raw numbers that are cast to the enum types only at the call, so the table
    // does not depend on enumerator names.
    int lu;
    uint32_t d3d;
};

// The correspondence as the format table of the documentation lists it.
const FormatPair kPairs[] = {
    {1, 20},
    {2, 21},
    {3, 22},
    {4, 23},
    {5, 24},
    {6, 25},
    {7, 26},
    {8, 27},
    {9, 28},
    {10, 29},
    {11, 30},
    {12, 31},
    {13, 32},
    {14, 33},
    {15, 34},
    {16, 35},
    {17, 36},
    {18, 40},
    {19, 41},
    {20, 50},
    {21, 81},
    {22, 51},
    {23, 52},
    {24, 60},
    {25, 63},
    {26, 64},
    {27, 110},
    {28, 117},
    {29, 61},
    {30, 62},
    {31, 67},
    {32, LuMakeFourCC('M', 'E', 'T', '1')},
    {33, LuMakeFourCC('G', 'R', 'G', 'B')},
    {34, LuMakeFourCC('R', 'G', 'B', 'G')},
    {35, LuMakeFourCC('D', 'X', 'T', '1')},
    {36, LuMakeFourCC('D', 'X', 'T', '2')},
    {37, LuMakeFourCC('D', 'X', 'T', '3')},
    {38, LuMakeFourCC('D', 'X', 'T', '4')},
    {39, LuMakeFourCC('D', 'X', 'T', '5')},
    {40, LuMakeFourCC('U', 'Y', 'V', 'Y')},
    {41, LuMakeFourCC('Y', 'U', 'Y', '2')},
    {42, 111},
    {43, 112},
    {44, 113},
    {45, 114},
    {46, 115},
    {47, 116},
};

} // namespace

TEST(LuGfxFormat, EveryPairConvertsBothWays)
{
    // Guards against a row being lost or added: the core formats run from 1 to 47 without a gap.
    ASSERT_EQ(sizeof(kPairs) / sizeof(kPairs[0]), 47u);
    for (const FormatPair &pair : kPairs) {
        SCOPED_TRACE(pair.lu);
        EXPECT_EQ(uint32_t(LuGfxToD3DFormat(LuPixelFormatType(pair.lu))), pair.d3d);
        EXPECT_EQ(int(LuGfxFromD3DFormat(LuD3DFormat(pair.d3d))), pair.lu);
    }
}

TEST(LuGfxFormat, ValuesWithoutMatchGiveZero)
{
    // 0 and 48 lie just outside the valid range of 1 to 47, and -1 and 1000 well outside it.
    for (int value : {0, 48, -1, 1000}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(LuGfxToD3DFormat(LuPixelFormatType(value)), LU_D3DFMT_UNKNOWN);
    }
    // 75 is a format with a stencil buffer in the test below, yet it has no core counterpart and
    // so gives the default format.
    for (uint32_t format : {0u, 75u, 80u, 101u, 0xFFFFFFFFu, LuMakeFourCC('A', 'T', 'I', '2')}) {
        SCOPED_TRACE(format);
        EXPECT_EQ(LuGfxFromD3DFormat(LuD3DFormat(format)), LU_PIXEL_FORMAT_DEFAULT);
    }
}

TEST(LuGfxFormat, AlphaAndStencilLists)
{
    const std::set<int> alpha = {2,  6,  7,  9,  10, 12, 13, 16, 17, 18, 22, 23,
                                 25, 27, 31, 32, 35, 36, 37, 38, 39, 44, 47};
    // The loop goes one past each end of the enum, so values that are no format must report no
    // alpha.
    for (int value = -1; value <= 48; ++value) {
        SCOPED_TRACE(value);
        EXPECT_EQ(LuGfxFormatContainsAlpha(LuPixelFormatType(value)), alpha.count(value) == 1);
    }
    for (uint32_t format = 0; format < 130; ++format) {
        SCOPED_TRACE(format);
        const bool stencil = format == 73 || format == 75 || format == 79 || format == 83;
        EXPECT_EQ(LuGfxDoesFormatHaveStencilBuffer(format), stencil);
    }
}

TEST(LuGfxFormat, MatricesCopyWithoutTransposition)
{
    LuD3DMatrix d3d;
    for (int i = 0; i < 16; ++i) {
        // Element i goes to row i / 4 and column i % 4, so i = 12 lands in row 3, column 0 with
        // the value 12.5. The values are all different, which makes a transposed copy visible.
        d3d.m[i / 4][i % 4] = float(i) + 0.5f;
    }
    LuMatrix4x4 core;
    LuGfxConvertMatrix(core, d3d);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(core.GetElements()[i], float(i) + 0.5f) << i;
    }
    EXPECT_EQ(core[3][0], 12.5f); // row 3, column 0: the translation's x in row vectors
    LuD3DMatrix back = {};
    LuGfxConvertMatrix(back, core);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(back.m[i / 4][i % 4], d3d.m[i / 4][i % 4]) << i;
    }
}
