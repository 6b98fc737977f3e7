/*
 * Converts between a value and a slider position by linear interpolation from the first bound to
 * the second. Both directions clamp to the ends, and m_steps stays at 1 or more, so dividing by it
 * is defined.
 */
#include "LuSliderMapping.h"

#include <algorithm>
#include <cmath>

void LuSliderMapping::SetRange(float first, float second)
{
    if (std::isfinite(first))
        m_first = first;
    if (std::isfinite(second))
        m_second = second;
}

void LuSliderMapping::SetSteps(int steps)
{
    m_steps = std::max(steps, 1);
}

int LuSliderMapping::PositionFromValue(float value) const
{
    // In double, so that ranges near the float limits do not overflow.
    const double span = static_cast<double>(m_second) - m_first;
    if (span == 0.0 || !std::isfinite(value))
        return 0;
    // A backward range has a negative span and needs no special case: from 10 to 0 in 100 steps,
    // 7.5 gives -2.5 / -10 = 0.25 and position 25.
    const double t = std::clamp((static_cast<double>(value) - m_first) / span, 0.0, 1.0);
    return static_cast<int>(std::lround(t * m_steps));
}

float LuSliderMapping::ValueFromPosition(int position) const
{
    const int clamped = std::clamp(position, 0, m_steps);
    if (clamped == m_steps)
        return m_second; // exactly the bound, without rounding error
    const double span = static_cast<double>(m_second) - m_first;
    return static_cast<float>(m_first + span * clamped / m_steps);
}
