/*
 * Feeds percentages to a progress value and checks the whole-number position read back, which is
 * cut toward zero and held between 0 and 100.
 */
#include "LuProgressValue.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

// Infinity and 1e20 do not fit an int, so the limits must apply before conversion; NaN gives 0.
TEST(LuProgressValueTest, PositionIsThePercentTruncatedWithinTheBar)
{
    struct Case
    {
        float percent;
        int expected;
    };
    const Case cases[] = {
        {0.0f, 0},          {99.9f, 99},
        {50.5f, 50},        {100.0f, 100},
        {-0.5f, 0},         {-20.0f, 0},
        {150.0f, 100},      {1e20f, 100},
        {-1e20f, 0},        {std::numeric_limits<float>::infinity(), 100},
        {std::nanf(""), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.percent);
        LuProgressValue value;
        value.Set(c.percent);
        EXPECT_EQ(value.GetPosition(), c.expected);
    }
}

// The fraction survives between calls: 98.75 plus 1 reads 99 while 99.75 is kept.
TEST(LuProgressValueTest, IncrementsAccumulate)
{
    LuProgressValue value;
    value.Add(0.5f);
    EXPECT_EQ(value.GetPosition(), 0);
    value.Add(0.5f);
    EXPECT_EQ(value.GetPosition(), 1);
    value.Set(98.75f);
    value.Add(1.0f);
    EXPECT_EQ(value.GetPosition(), 99);
    EXPECT_FLOAT_EQ(value.GetPercent(), 99.75f);
}
