/*
 * Turns counter readings into a frame rate and a cycle time, and formats the statistics line. Both
 * clocks take their starting point from their first reading, so setup time before it is not
 * counted.
 */
#include "LuViewerTiming.h"

#include "LuClock.h"
#include "LuFormat.h"

#include <cmath>

LuViewerClock LuViewerClock::System()
{
    return LuViewerClock{[] { return LuQueryPerformanceCounter(); },
                         [] { return LuQueryPerformanceFrequency(); }};
}

LuViewerFrameRate::LuViewerFrameRate(LuViewerClock clock)
    : m_clock(std::move(clock))
{}

bool LuViewerFrameRate::Update(uint64_t frame)
{
    if (m_failed)
        return false;
    if (!m_started) {
        m_started = true;
        m_frequency = m_clock.frequency();
        if (m_frequency == 0) {
            m_failed = true;
            return false;
        }
        m_start = m_clock.counter();
        m_count = 0;
    }
    // The last frame number starts as the largest 64-bit value, so frame 0 still counts as new. A
    // repeated number returns before the clock is read.
    if (frame == m_lastFrame)
        return true;
    m_lastFrame = frame;
    int64_t now = m_clock.counter();
    m_elapsed = double(now - m_start) / double(m_frequency);
    if (m_elapsed > 1.0) {
        // The frame that closes an interval is not counted in it.
        m_rate = double(m_count) / m_elapsed;
        m_count = 0;
        m_start = now;
    } else {
        ++m_count;
    }
    return true;
}

LuViewerCycleClock::LuViewerCycleClock(std::function<int64_t()> counter)
    : m_counter(std::move(counter))
{}

float LuViewerCycleClock::Advance(int64_t frequency, float period)
{
    int64_t now = m_counter();
    if (!m_started) {
        m_started = true;
        // Makes the first delta 0.
        m_previous = now;
    }
    int64_t delta = now - m_previous;
    m_previous = now;
    double perSecond = frequency <= 1 ? 1.0 : double(frequency);
    m_accumulated += double(delta) / perSecond;
    // The stored sum is wrapped, not just the result, so it stays small: 0.5 s plus 2500 counts at
    // 1000 per second is 3.0, which a period of 2 turns into 1.0.
    if (period > 0.0f && std::isfinite(period))
        m_accumulated = std::fmod(m_accumulated, double(period));
    return float(m_accumulated);
}

void LuViewerCycleClock::Reset()
{
    // The old reading may stay, as the next Advance replaces it.
    m_started = false;
    m_accumulated = 0.0;
}

std::u16string LuViewerStatisticsText(double rate, int triangles, int vertices)
{
    // The statistics buffer holds 256 characters, the last one the terminator.
    char16_t text[256];
    LuFormat(text, 256, u"% 3.1f fps\n%d triangles and %d vertices", rate, triangles, vertices);
    return text;
}
