/*
 * Checks the conversions between RGB and HSV, with hue in degrees and the other components from 0
 * to 1. Two tables pin down known colours in either direction, and a grid of colours is sent
 * through both conversions to show that they undo each other.
 */
#include "LuColorConvert.h"

#include <gtest/gtest.h>

namespace {

struct RgbHsv
{
    float r, g, b;
    float h, s, v;
};

TEST(LuColorConvertTest, RgbToHsvTable)
{
    // For 0.2, 0.4, 0.4 the value is the maximum 0.4 and the saturation (0.4 - 0.2) / 0.4 = 0.5.
    // Greys report hue 0, and 1, 0, 0.5 must wrap from -30 to 330.
    const RgbHsv cases[] = {
        {1, 0, 0, 0, 1, 1},
        {0, 0, 1, 240, 1, 1},
        {0.5f, 0.5f, 0.5f, 0, 0, 0.5f},
        {0, 0, 0, 0, 0, 0},
        {1, 1, 0, 60, 1, 1},
        {0, 1, 0, 120, 1, 1},
        {0, 1, 1, 180, 1, 1},
        {1, 0, 1, 300, 1, 1},
        {1, 0, 0.5f, 330, 1, 1},
        {0.5f, 0.25f, 0, 30, 1, 0.5f},
        {0.2f, 0.4f, 0.4f, 180, 0.5f, 0.4f},
    };
    for (const RgbHsv &c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
        // -1 lies outside the expected ranges, so an output left unwritten fails.
        float h = -1, s = -1, v = -1;
        RGBtoHSV(c.r, c.g, c.b, &h, &s, &v);
        EXPECT_NEAR(h, c.h, 1e-4f);
        EXPECT_NEAR(s, c.s, 1e-6f);
        EXPECT_NEAR(v, c.v, 1e-6f);
        EXPECT_GE(h, 0.0f);
        EXPECT_LT(h, 360.0f);
    }
}

TEST(LuColorConvertTest, HsvToRgbTableAndEdges)
{
    // Hues of 360 and 720 wrap round to red, and with saturation 0 the hue of 123 has no effect.
    const RgbHsv cases[] = {
        {1, 0, 0, 0, 1, 1},     {1, 0, 0, 360, 1, 1},          {1, 0, 0, 720, 1, 1},
        {1, 1, 0, 60, 1, 1},    {0, 1, 0, 120, 1, 1},          {0, 1, 1, 180, 1, 1},
        {0, 0, 1, 240, 1, 1},   {1, 0, 1, 300, 1, 1},          {0.3f, 0.3f, 0.3f, 123, 0, 0.3f},
        {1, 0.5f, 0, 30, 1, 1}, {0.5f, 0.25f, 0, 30, 1, 0.5f},
    };
    for (const RgbHsv &c : cases) {
        SCOPED_TRACE(testing::Message() << "h=" << c.h << " s=" << c.s << " v=" << c.v);
        float r = -1, g = -1, b = -1;
        HSVtoRGB(&r, &g, &b, c.h, c.s, c.v);
        EXPECT_NEAR(r, c.r, 1e-5f);
        EXPECT_NEAR(g, c.g, 1e-5f);
        EXPECT_NEAR(b, c.b, 1e-5f);
    }
}

TEST(LuColorConvertTest, RoundTripOverAGrid)
{
    for (int ri = 0; ri <= 8; ++ri) {
        for (int gi = 0; gi <= 8; ++gi) {
            for (int bi = 0; bi <= 8; ++bi) {
                // Eighths are exact in a float, so the differences come from the conversions
                // alone. The 729 colours include black, the greys and all corners of the cube.
                const float r = ri / 8.0f, g = gi / 8.0f, b = bi / 8.0f;
                float h = 0, s = 0, v = 0, r2 = -1, g2 = -1, b2 = -1;
                RGBtoHSV(r, g, b, &h, &s, &v);
                HSVtoRGB(&r2, &g2, &b2, h, s, v);
                ASSERT_NEAR(r2, r, 1e-5f) << r << "," << g << "," << b;
                ASSERT_NEAR(g2, g, 1e-5f) << r << "," << g << "," << b;
                ASSERT_NEAR(b2, b, 1e-5f) << r << "," << g << "," << b;
            }
        }
    }
}

} // namespace
