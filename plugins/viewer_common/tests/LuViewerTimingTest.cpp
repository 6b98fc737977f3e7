// The frame-rate counter and the cycle time with a clock the test turns.
#include "LuViewerTiming.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct FakeClock
{
    int64_t now = 0;
    int64_t frequency = 1000;
    LuViewerClock Clock()
    {
        return LuViewerClock{[this] { return now; }, [this] { return frequency; }};
    }
};

// The frames of a run at the given counter readings, each one asked twice (a second request in
// the same frame only answers), then the rate and the seconds since the interval began.
TEST(LuViewerTimingTest, FrameRateOverOneSecondIntervals)
{
    struct Case
    {
        const char *what;
        int64_t frequency;
        std::vector<int64_t> frames; // the counter at each frame
        double rate;
        double elapsed;
    };
    const Case cases[] = {
        // Frames at 0, 100, ... 1000 ms counted (11 of them, the first at 0 elapsed), the one
        // at 1100 ms closes the interval without being counted in it: 11 / 1.1 s.
        {"ten frames a second",
         1000,
         {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100},
         10.0,
         1.1},
        // A nanosecond counter: one frame at 100 s, the interval closes at 107.5 s; one frame
        // at 108 s, the next closes at 109.25 s: one frame in 1.75 s.
        {"slow frames",
         1000000000,
         {100000000000, 107500000000, 108000000000, 109250000000},
         1.0 / 1.75,
         1.75},
        {"no interval closed yet", 1000, {0, 500, 1000}, 0.0, 1.0},
        {"a single frame", 1000, {5}, 0.0, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FakeClock clock;
        clock.frequency = c.frequency;
        LuViewerFrameRate rate(clock.Clock());
        uint64_t frame = 0;
        for (int64_t at : c.frames) {
            clock.now = at;
            ASSERT_TRUE(rate.Update(++frame));
            clock.now += c.frequency * 100;
            ASSERT_TRUE(rate.Update(frame)) << "the same frame again";
            clock.now = at;
        }
        EXPECT_NEAR(c.rate, rate.Rate(), 1e-9);
        EXPECT_NEAR(c.elapsed, rate.SecondsSinceReset(), 1e-9);
        EXPECT_FALSE(rate.Failed());
    }
}

TEST(LuViewerTimingTest, StatisticsTexts)
{
    struct Case
    {
        double rate;
        int triangles, vertices;
        std::u16string text;
    };
    const Case cases[] = {
        {0.0, 0, 0, u" 0.0 fps\n0 triangles and 0 vertices"},
        {9.5, 1, 3, u" 9.5 fps\n1 triangles and 3 vertices"},
        {10.0, 12, 24, u" 10.0 fps\n12 triangles and 24 vertices"},
        {123.44, 100000, 50000, u" 123.4 fps\n100000 triangles and 50000 vertices"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(c.text, LuViewerStatisticsText(c.rate, c.triangles, c.vertices));
    }
    // The line is cut to the 255 characters the statistics buffer holds.
    EXPECT_EQ(255u, LuViewerStatisticsText(1e300, 0, 0).size());
}

TEST(LuViewerTimingTest, NoCounterDisablesTheRate)
{
    FakeClock clock;
    clock.frequency = 0;
    LuViewerFrameRate rate(clock.Clock());
    EXPECT_FALSE(rate.Update(1));
    EXPECT_TRUE(rate.Failed());
    clock.frequency = 1000;
    EXPECT_FALSE(rate.Update(2)) << "for the whole run";
    EXPECT_EQ(0.0, rate.Rate());
}

// Each step sets the counter and advances with a frequency and a period; t is the time read.
TEST(LuViewerTimingTest, CycleTimeWrapsAtThePeriod)
{
    struct Step
    {
        int64_t now;
        int64_t frequency;
        float period;
        float t;
    };
    struct Case
    {
        const char *what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"wrapped at the period",
         {{0, 1000, 2.0f, 0.0f}, // the first reading gives delta 0
          {1500, 1000, 2.0f, 1.5f},
          {2500, 1000, 2.0f, 0.5f},
          // A frequency of 1 or less counts as 1.
          {2501, 0, 2.0f, 1.5f}}},
        // A cycle period of 0 (or below, or not a number) does not turn the time into NaN:
        // the time just runs on.
        {"a period of 0 does not wrap",
         {{0, 1000, 0.0f, 0.0f}, {3000, 1000, 0.0f, 3.0f}, {4000, 1000, -1.0f, 4.0f}}},
        {"an endless period does not wrap",
         {{0, 1000, INFINITY, 0.0f}, {3000, 1000, NAN, 3.0f}, {5000, 1000, INFINITY, 5.0f}}},
        {"a nanosecond counter",
         {{100000000000, 1000000000, 5.0f, 0.0f}, {109250000000, 1000000000, 5.0f, 4.25f}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int64_t now = 0;
        LuViewerCycleClock cycle([&now] { return now; });
        for (const Step &step : c.steps) {
            now = step.now;
            float t = cycle.Advance(step.frequency, step.period);
            EXPECT_FALSE(std::isnan(t));
            EXPECT_FLOAT_EQ(step.t, t) << "at " << step.now;
        }
    }
}

TEST(LuViewerTimingTest, ResetStartsTheCycleTimeAgainAtTheNextReading)
{
    int64_t now = 0;
    LuViewerCycleClock cycle([&now] { return now; });
    cycle.Advance(1000, 0.0f);
    now = 3000;
    EXPECT_FLOAT_EQ(3.0f, cycle.Advance(1000, 0.0f));
    cycle.Reset();
    EXPECT_EQ(0.0, cycle.Accumulated());
    now = 10000;
    EXPECT_FLOAT_EQ(0.0f, cycle.Advance(1000, 0.0f)) << "no time passes at the first reading";
    now = 10500;
    EXPECT_FLOAT_EQ(0.5f, cycle.Advance(1000, 0.0f));
}

} // namespace
