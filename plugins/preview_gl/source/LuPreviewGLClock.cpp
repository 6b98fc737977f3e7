#include "LuPreviewGLClock.h"

#include <chrono>
#include <cmath>

namespace {

double SteadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

LuPreviewGLClockFunc g_clock = nullptr;

// The effect time and the reading it was last advanced at.
double g_cycleTime = 0.0;
double g_lastReading = 0.0;
bool g_haveReading = false;

} // namespace

double LuPreviewGLNow()
{
    return g_clock ? g_clock() : SteadySeconds();
}

void LuPreviewGLSetClock(LuPreviewGLClockFunc clock)
{
    g_clock = clock;
}

void LuPreviewGLResetCycleTime()
{
    g_cycleTime = 0.0;
    g_haveReading = false;
}

float LuPreviewGLAdvanceCycleTime(float period)
{
    const double reading = LuPreviewGLNow();
    if (!g_haveReading) {
        g_lastReading = reading;
        g_haveReading = true;
    }
    const double delta = reading - g_lastReading;
    g_lastReading = reading;
    double time = g_cycleTime + delta;
    // A period of 0 (or less) would make every time NaN: the time then runs without wrapping.
    if (period > 0.0f)
        time = std::fmod(time, static_cast<double>(period));
    g_cycleTime = time;
    return static_cast<float>(time);
}
