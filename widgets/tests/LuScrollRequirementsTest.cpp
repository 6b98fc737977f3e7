// The scroll host's arithmetic: which bars a content needs, how far it scrolls, and the packed
// scroll distances.
#include "LuScrollRequirements.h"

#include <gtest/gtest.h>

namespace {

struct NeedCase
{
    int visibleWidth;
    int visibleHeight;
    int contentWidth;
    int contentHeight;
    bool horizontal;
    bool vertical;
};

TEST(LuScrollRequirementsTest, BarsNeededByAContent)
{
    // Bars of 16 pixels.
    const NeedCase cases[] = {
        {200, 100, 200, 100, false, false}, // fits exactly
        {200, 100, 150, 80, false, false},
        {200, 100, 300, 80, true, false},  // wider; the bar leaves 84 of height
        {200, 100, 300, 90, true, true},   // the horizontal bar makes it too tall
        {200, 100, 184, 300, false, true}, // taller; the bar leaves 184 of width
        {200, 100, 190, 300, true, true},
        {200, 100, 190, 100, false, false},
        {200, 100, 190, 101, true, true}, // vertical bar, then 190 > 184
        {200, 100, 184, 101, false, true},
        {200, 100, 400, 400, true, true},
        {0, 0, 0, 0, false, false},
        {0, 0, 1, 0, true, false},
        {-5, -5, -5, -5, false, false},
    };
    for (const NeedCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.visibleWidth << "x" << c.visibleHeight << " content "
                                        << c.contentWidth << "x" << c.contentHeight);
        const LuScrollBarNeeds needs = LuScrollRequirements::Calculate(
            c.visibleWidth, c.visibleHeight, c.contentWidth, c.contentHeight, 16, 16);
        EXPECT_EQ(c.horizontal, needs.horizontal);
        EXPECT_EQ(c.vertical, needs.vertical);
    }
}

TEST(LuScrollRequirementsTest, OffsetsStayInTheScrollRange)
{
    EXPECT_EQ(0, LuScrollRequirements::MaxOffset(100, 200));
    EXPECT_EQ(50, LuScrollRequirements::MaxOffset(250, 200));
    EXPECT_EQ(250, LuScrollRequirements::MaxOffset(250, -3));
    EXPECT_EQ(0, LuScrollRequirements::ClampOffset(-10, 250, 200));
    EXPECT_EQ(20, LuScrollRequirements::ClampOffset(20, 250, 200));
    EXPECT_EQ(50, LuScrollRequirements::ClampOffset(90, 250, 200));
    // A content that shrank below the view scrolls back to 0.
    EXPECT_EQ(0, LuScrollRequirements::ClampOffset(90, 150, 200));
}

TEST(LuScrollRequirementsTest, ScrollDistancesPackAsSigned16BitWords)
{
    const int cases[][2] = {{0, 0}, {10, -20}, {-1, -1}, {32767, -32768}, {-300, 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << ", " << c[1]);
        int dx = 99;
        int dy = 99;
        const intptr_t packed = LuScrollRequirements::PackScrollDelta(c[0], c[1]);
        EXPECT_EQ(0, packed & ~intptr_t(0xFFFFFFFF));
        LuScrollRequirements::UnpackScrollDelta(packed, dx, dy);
        EXPECT_EQ(c[0], dx);
        EXPECT_EQ(c[1], dy);
    }
    // Larger distances are limited, and the low word is read as dx, the high word as dy.
    int dx = 0;
    int dy = 0;
    LuScrollRequirements::UnpackScrollDelta(LuScrollRequirements::PackScrollDelta(70000, -70000),
                                            dx, dy);
    EXPECT_EQ(32767, dx);
    EXPECT_EQ(-32768, dy);
    LuScrollRequirements::UnpackScrollDelta(0x0005FFFE, dx, dy);
    EXPECT_EQ(-2, dx);
    EXPECT_EQ(5, dy);
}

} // namespace
