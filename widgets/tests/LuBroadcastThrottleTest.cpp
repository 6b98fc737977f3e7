// The drag throttle: a change goes out only more than 10 ticks after the last one that went
// out, also across the wrap of the tick counter.
#include "LuBroadcastThrottle.h"

#include <gtest/gtest.h>

namespace {

TEST(LuBroadcastThrottleTest, PassesOnlyAfterMoreThanTenTicks)
{
    struct Step
    {
        uint32_t now;
        bool passes;
    };
    const Step steps[] = {
        {5, false},  // within 10 of the first stamp, 0
        {10, false}, // exactly 10 is not more than 10
        {11, true},  // the stamp becomes 11
        {15, false}, // held back: the stamp stays 11
        {21, false}, {22, true}, {1000, true},
    };
    LuBroadcastThrottle throttle;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.now);
        EXPECT_EQ(step.passes, throttle.Pass(step.now));
    }
}

TEST(LuBroadcastThrottleTest, CountsAcrossTheWrapOfTheCounter)
{
    LuBroadcastThrottle throttle;
    ASSERT_TRUE(throttle.Pass(0xFFFFFFF0u));
    EXPECT_FALSE(throttle.Pass(0xFFFFFFF8u));
    EXPECT_TRUE(throttle.Pass(0x00000000u)); // 16 ticks after the first stamp
    EXPECT_FALSE(throttle.Pass(0x00000005u));
    EXPECT_TRUE(throttle.Pass(0x0000000Bu));
}

} // namespace
