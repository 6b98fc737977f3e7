/*
 * Checks the counters across a real sleep, and the local time against gmtime_r under a forced UTC
 * zone. The second test changes TZ for the whole process and restores it before its expectations
 * run, so a failed comparison cannot leave later tests in the wrong zone.
 */
#include "LuClock.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(LuClock, CountersAreMonotonicAndAgree)
{
    EXPECT_EQ(LuQueryPerformanceFrequency(), 1000000000);
    int64_t before = LuQueryPerformanceCounter();
    uint32_t ticksBefore = LuGetTickCount();
    timespec pause = {0, 20000000}; // 20 ms
    nanosleep(&pause, nullptr);
    int64_t after = LuQueryPerformanceCounter();
    uint32_t ticksAfter = LuGetTickCount();
    EXPECT_GE(after - before, 20000000);
    // The tick count is the same clock in milliseconds (unsigned difference survives a wrap).
    EXPECT_GE(static_cast<uint32_t>(ticksAfter - ticksBefore), 20u);
    // The ticks were read after the counter, so the difference should be small. Were they behind
    // it, the unsigned subtraction would wrap to a huge value and fail.
    EXPECT_LE(ticksAfter - static_cast<uint32_t>(after / 1000000), 1000u);
}

TEST(LuClock, LocalTimeFollowsTheTimeZone)
{
    const char *saved = getenv("TZ");
    // Copied because the setenv below may invalidate the pointer getenv returned.
    std::string savedZone = saved ? saved : "";
    setenv("TZ", "UTC", 1);
    tzset();
    // Retried when the second changes during the call, so the comparison is exact.
    time_t before;
    time_t after;
    LuLocalTime local;
    do {
        before = time(nullptr);
        local = LuGetLocalTime();
        after = time(nullptr);
    } while (before != after);
    tm expected = {};
    gmtime_r(&before, &expected);
    if (saved) {
        setenv("TZ", savedZone.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    EXPECT_EQ(local.year, expected.tm_year + 1900);
    EXPECT_EQ(local.month, expected.tm_mon + 1);
    EXPECT_EQ(local.day, expected.tm_mday);
    EXPECT_EQ(local.hour, expected.tm_hour);
    EXPECT_EQ(local.minute, expected.tm_min);
    EXPECT_EQ(local.second, expected.tm_sec);
}

} // namespace
