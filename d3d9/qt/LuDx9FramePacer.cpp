#include "LuDx9FramePacer.h"

#include <chrono>
#include <cmath>

namespace {

const double kDefaultRefreshRate = 60.0;
// Below or above these, a reported rate is not a display's.
const double kLowestRefreshRate = 1.0;
const double kHighestRefreshRate = 1000.0;

} // namespace

double LuDx9FramePacer::RefreshRateOrDefault(double reported)
{
    if (!(reported >= kLowestRefreshRate && reported <= kHighestRefreshRate))
        return kDefaultRefreshRate;
    return reported;
}

double LuDx9FramePacer::NowMs()
{
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

LuDx9FramePacer::LuDx9FramePacer(double refreshRate)
    : m_refreshRate(RefreshRateOrDefault(refreshRate))
{}

void LuDx9FramePacer::SetRefreshRate(double reported)
{
    m_refreshRate = RefreshRateOrDefault(reported);
}

void LuDx9FramePacer::SetInterval(int interval)
{
    m_interval = interval < 1 ? 1 : interval;
}

double LuDx9FramePacer::Period() const
{
    return 1000.0 * m_interval / m_refreshRate;
}

int LuDx9FramePacer::DelayMs(double nowMs) const
{
    if (!m_started || nowMs >= m_next)
        return 0;
    return int(std::ceil(m_next - nowMs));
}

void LuDx9FramePacer::FrameDrawn(double nowMs)
{
    const double period = Period();
    if (m_started && nowMs >= m_next && nowMs < m_next + period) {
        // On time or a little late: the next deadline stays on the grid.
        m_next += period;
    } else {
        // The first frame, one drawn early (on request), or one later than a whole period.
        m_next = nowMs + period;
    }
    m_started = true;
}
