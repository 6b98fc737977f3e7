// The pace of a view's frames: the display's refresh rate (60 Hz where none is reported), whole
// frames per second however late a millisecond timer wakes up, no burst after a stall, and
// Direct3D's presentation intervals.
#include "LuDx9FramePacer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// A frame loop as a view runs it: a timer set to the pacer's delay that wakes up `lateMs` late,
// a frame drawn whenever it is due. The times of the frames drawn in the first `spanMs`.
std::vector<double> FrameTimes(double rate, int interval, double lateMs, double spanMs)
{
    LuDx9FramePacer pacer(rate);
    pacer.SetInterval(interval);
    std::vector<double> frames;
    double now = 0.0;
    while (now < spanMs) {
        if (pacer.IsDue(now)) {
            pacer.FrameDrawn(now);
            frames.push_back(now);
        }
        now += pacer.DelayMs(now) + lateMs;
    }
    return frames;
}

TEST(LuDx9FramePacerTest, AReportedRateIsTakenAndNoneOrAnAbsurdOneIsSixtyHertz)
{
    const struct
    {
        double reported;
        double expected;
    } kCases[] = {
        {60.0, 60.0},     {59.94, 59.94},
        {144.0, 144.0},   {0.0, 60.0},
        {-1.0, 60.0},     {0.5, 60.0},
        {5000.0, 60.0},   {std::numeric_limits<double>::quiet_NaN(), 60.0},
        {1000.0, 1000.0},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.reported);
        EXPECT_DOUBLE_EQ(LuDx9FramePacer::RefreshRateOrDefault(c.reported), c.expected);
        EXPECT_DOUBLE_EQ(LuDx9FramePacer(c.reported).Period(), 1000.0 / c.expected);
    }
}

TEST(LuDx9FramePacerTest, FramesPerSecondFollowTheRateAndTheIntervalHoweverLateTheTimerWakes)
{
    const struct
    {
        double rate;
        int interval;
        double lateMs;
        int framesInASecond;
    } kCases[] = {
        {0.0, 1, 0.0, 60},  {0.0, 1, 0.9, 60},  {0.0, 1, 5.0, 60},  {0.0, 1, 15.0, 60},
        {75.0, 1, 0.5, 75}, {60.0, 0, 0.5, 60}, {60.0, 2, 0.5, 30}, {60.0, 4, 3.0, 15},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << c.rate << " Hz, interval " << c.interval << ", " << c.lateMs << " ms late");
        const std::vector<double> frames = FrameTimes(c.rate, c.interval, c.lateMs, 1000.0);
        EXPECT_EQ(int(frames.size()), c.framesInASecond);
    }
}

TEST(LuDx9FramePacerTest, NoTwoFramesCloserThanAPeriodAfterAStallOrAnEarlyFrame)
{
    // A timer that wakes up later than a whole period draws fewer frames, never two at once.
    const std::vector<double> late = FrameTimes(60.0, 1, 25.0, 1000.0);
    ASSERT_GT(late.size(), 2u);
    for (size_t i = 1; i < late.size(); ++i)
        EXPECT_GE(late[i] - late[i - 1], 1000.0 / 60.0 - 1e-9) << "frame " << i;

    LuDx9FramePacer pacer;
    EXPECT_TRUE(pacer.IsDue(0.0)) << "the first frame is due at once";
    pacer.FrameDrawn(0.0);
    EXPECT_EQ(pacer.DelayMs(0.0), 17);
    EXPECT_EQ(pacer.DelayMs(10.0), 7);
    EXPECT_TRUE(pacer.IsDue(1000.0 / 60.0));
    // Half a second without a frame (the program was busy): the frames missed are not made up.
    pacer.FrameDrawn(500.0);
    EXPECT_EQ(pacer.DelayMs(500.0), 17);
    // A frame drawn before its time (on request) moves the next one a period after it.
    pacer.FrameDrawn(505.0);
    EXPECT_EQ(pacer.DelayMs(505.0), 17);
}

} // namespace
