// The clock behind the viewer's frame rate and effect time: a monotonic nanosecond counter. Tests
// put a clock of their own in its place to get known times.
#pragma once

#include "LuViewerTiming.h"

typedef double (*LuPreviewGLClockFunc)();

// Replaces the clock by one that tells seconds since an arbitrary start, never going back; null
// restores the monotonic clock.
void LuPreviewGLSetClock(LuPreviewGLClockFunc clock);
// The clock as a counter of nanoseconds: the monotonic one, or the replacement's seconds.
LuViewerClock LuPreviewGLViewerClock();

// The effect time (seconds, wrapping at the host's time cycle period) is one value for the
// whole program, shared by every viewer: it advances by the clock's time since it was last
// read. This starts it again at 0 with the next reading as its start.
void LuPreviewGLResetCycleTime();
// Advances the effect time to now and returns it; period is the cycle it wraps at (no wrap
// for a period that is not above 0).
float LuPreviewGLAdvanceCycleTime(float period);
