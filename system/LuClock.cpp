/*
 * Reads a monotonic clock for intervals and the wall clock for calendar time, so local time can
 * jump when the clock is set while counter and ticks cannot.
 */
#include "LuClock.h"

#include <ctime>

int64_t LuQueryPerformanceCounter()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int64_t LuQueryPerformanceFrequency()
{
    return 1000000000;
}

uint32_t LuGetTickCount()
{
    // Dividing nanoseconds by 1000000 gives milliseconds; the cast keeps them modulo 2^32.
    return static_cast<uint32_t>(static_cast<uint64_t>(LuQueryPerformanceCounter() / 1000000));
}

LuLocalTime LuGetLocalTime()
{
    time_t now = time(nullptr);
    tm local = {};
    localtime_r(&now, &local);
    LuLocalTime out;
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    out.second = local.tm_sec;
    return out;
}
