// The clock behind the viewer's frame rate and effect time: seconds of a monotonic clock. Tests
// put a clock of their own in its place to get known times.
#pragma once

typedef double (*LuPreviewGLClockFunc)();

// Seconds since an arbitrary start, never going back.
double LuPreviewGLNow();
// Replaces the clock; null restores the monotonic clock.
void LuPreviewGLSetClock(LuPreviewGLClockFunc clock);

// The effect time (seconds, wrapping at the host's time cycle period) is one value for the
// whole program, shared by every viewer: it advances by the clock's time since it was last
// read. This starts it again at 0 with the next reading as its start.
void LuPreviewGLResetCycleTime();
// Advances the effect time to now and returns it; period is the cycle it wraps at (no wrap
// for a period that is not above 0).
float LuPreviewGLAdvanceCycleTime(float period);
