// Time sources: a monotonic high-resolution counter for frame timing, a millisecond tick count,
// and the local wall-clock time for time stamps in logs and files.
#pragma once

#include "LuUnicode.h"

#include <cstdint>

// Monotonic counter in nanoseconds; never goes back, unaffected by changes of the clock.
LU_WIN32_API int64_t LuQueryPerformanceCounter();
// Counts per second of LuQueryPerformanceCounter: always 1000000000.
LU_WIN32_API int64_t LuQueryPerformanceFrequency();
// Milliseconds of the monotonic clock, wrapping around after about 49.7 days; compare two
// values by their unsigned difference.
LU_WIN32_API uint32_t LuGetTickCount();

struct LuLocalTime
{
    int year;   // four digits
    int month;  // 1 to 12
    int day;    // 1 to 31
    int hour;   // 0 to 23
    int minute; // 0 to 59
    int second; // 0 to 60 (leap second)
};

// The current local time (the time zone of the process's environment).
LU_WIN32_API LuLocalTime LuGetLocalTime();
