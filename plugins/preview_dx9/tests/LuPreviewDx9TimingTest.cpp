// The frame-rate counter and the cycle time with a clock the test turns.
#include "LuPreviewDx9Timing.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct FakeClock
{
    int64_t now = 0;
    int64_t frequency = 1000;
    LuPreviewClock Clock()
    {
        return LuPreviewClock{[this] { return now; }, [this] { return frequency; }};
    }
};

// Ten frames a second: the interval that passes one second closes with the rate of the frames
// counted in it, not counting the closing frame.
TEST(LuPreviewTimingTest, FrameRateOverOneSecondIntervals)
{
    FakeClock clock;
    LuPreviewFrameRate rate(clock.Clock());
    uint64_t frame = 0;
    for (int i = 0; i <= 11; ++i) {
        ASSERT_TRUE(rate.Update(++frame));
        // A second request in the same frame only answers.
        ASSERT_TRUE(rate.Update(frame));
        clock.now += 100;
    }
    // Frames at 0, 100, ... 1000 ms counted (11 of them, the first at 0 elapsed), the one at
    // 1100 ms closes: 11 / 1.1 s.
    EXPECT_NEAR(10.0, rate.Rate(), 1e-9);
    EXPECT_NEAR(1.1, rate.SecondsSinceReset(), 1e-9);
    EXPECT_EQ(u" 10.0 fps\n12 triangles and 24 vertices",
              LuPreviewStatisticsText(rate.Rate(), 12, 24));
}

TEST(LuPreviewTimingTest, StatisticsTexts)
{
    EXPECT_EQ(u" 0.0 fps\n0 triangles and 0 vertices", LuPreviewStatisticsText(0.0, 0, 0));
    EXPECT_EQ(u" 9.5 fps\n1 triangles and 3 vertices", LuPreviewStatisticsText(9.5, 1, 3));
    EXPECT_EQ(u" 123.4 fps\n100000 triangles and 50000 vertices",
              LuPreviewStatisticsText(123.44, 100000, 50000));
}

TEST(LuPreviewTimingTest, NoCounterDisablesTheRate)
{
    FakeClock clock;
    clock.frequency = 0;
    LuPreviewFrameRate rate(clock.Clock());
    EXPECT_FALSE(rate.Update(1));
    clock.frequency = 1000;
    EXPECT_FALSE(rate.Update(2)) << "for the whole run";
    EXPECT_EQ(0.0, rate.Rate());
}

TEST(LuPreviewTimingTest, CycleTimeWrapsAtThePeriod)
{
    int64_t now = 0;
    LuPreviewCycleClock cycle([&now] { return now; });
    EXPECT_FLOAT_EQ(0.0f, cycle.Advance(1000, 2.0f)) << "the first reading gives delta 0";
    now = 1500;
    EXPECT_FLOAT_EQ(1.5f, cycle.Advance(1000, 2.0f));
    now = 2500;
    EXPECT_FLOAT_EQ(0.5f, cycle.Advance(1000, 2.0f));
    // A frequency of 1 or less counts as 1.
    now = 2501;
    EXPECT_FLOAT_EQ(1.5f, cycle.Advance(0, 2.0f));
}

// A cycle period of 0 does not turn the time into NaN: the time just runs on.
TEST(LuPreviewTimingTest, ZeroPeriodKeepsTheTimeANumber)
{
    int64_t now = 0;
    LuPreviewCycleClock cycle([&now] { return now; });
    cycle.Advance(1000, 0.0f);
    now = 3000;
    float t = cycle.Advance(1000, 0.0f);
    EXPECT_FALSE(std::isnan(t));
    EXPECT_FLOAT_EQ(3.0f, t);
    now = 4000;
    EXPECT_FLOAT_EQ(4.0f, cycle.Advance(1000, -1.0f));
}

} // namespace
