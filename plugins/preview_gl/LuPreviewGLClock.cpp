/*
 * Feeds the frame-rate clock and the program-wide effect time from one nanosecond counter, so a
 * replacement clock drives both from their next reading.
 */
#include "LuPreviewGLClock.h"

#include "LuClock.h"

#include <cmath>

namespace {

const int64_t kNanoseconds = 1000000000;

LuPreviewGLClockFunc g_clock = nullptr;

int64_t Counter()
{
    // A replacement's 1.5 seconds become 1500000000, matching the frequency reported below.
    return g_clock ? std::llround(g_clock() * double(kNanoseconds)) : LuQueryPerformanceCounter();
}

LuViewerCycleClock &CycleClock()
{
    static LuViewerCycleClock clock(&Counter);
    return clock;
}

} // namespace

void LuPreviewGLSetClock(LuPreviewGLClockFunc clock)
{
    g_clock = clock;
}

LuViewerClock LuPreviewGLViewerClock()
{
    return LuViewerClock{&Counter, [] { return kNanoseconds; }};
}

void LuPreviewGLResetCycleTime()
{
    CycleClock().Reset();
}

float LuPreviewGLAdvanceCycleTime(float period)
{
    return CycleClock().Advance(kNanoseconds, period);
}
