#include "LuPreviewDx9Timing.h"

#include "LuClock.h"
#include "LuPreviewDx9Log.h"

#include <cmath>
#include <string>

LuPreviewClock LuPreviewClock::System()
{
    return LuPreviewClock{[] { return LuQueryPerformanceCounter(); },
                          [] { return LuQueryPerformanceFrequency(); }};
}

LuPreviewFrameRate::LuPreviewFrameRate(LuPreviewClock clock)
    : m_clock(std::move(clock))
{}

bool LuPreviewFrameRate::Update(uint64_t frame)
{
    if (m_failed)
        return false;
    if (!m_started) {
        m_started = true;
        m_frequency = m_clock.frequency();
        if (m_frequency == 0) {
            m_failed = true;
            LU_PREVIEW_LOG(u"ERROR! High-resolution performance counter unavailable!\n");
            return false;
        }
        m_start = m_clock.counter();
        m_count = 0;
    }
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

LuPreviewCycleClock::LuPreviewCycleClock(std::function<int64_t()> counter)
    : m_counter(std::move(counter))
{}

float LuPreviewCycleClock::Advance(int64_t frequency, float period)
{
    int64_t now = m_counter();
    if (!m_started) {
        m_started = true;
        m_previous = now;
    }
    int64_t delta = now - m_previous;
    m_previous = now;
    double perSecond = frequency <= 1 ? 1.0 : double(frequency);
    m_accumulated += double(delta) / perSecond;
    if (period > 0.0f && std::isfinite(period))
        m_accumulated = std::fmod(m_accumulated, double(period));
    return float(m_accumulated);
}

LuPreviewFrameRate &LuPreviewProcessFrameRate()
{
    static LuPreviewFrameRate rate(LuPreviewClock::System());
    return rate;
}

LuPreviewCycleClock &LuPreviewProcessCycleClock()
{
    static LuPreviewCycleClock clock([] { return LuQueryPerformanceCounter(); });
    return clock;
}

std::u16string LuPreviewStatisticsText(double rate, int triangles, int vertices)
{
    std::u16string text =
        LuPreviewFormat(u"% 3.1f fps\n%d triangles and %d vertices", rate, triangles, vertices);
    // The statistics buffer holds 256 characters, the last one the terminator.
    if (text.size() > 255)
        text.resize(255);
    return text;
}
