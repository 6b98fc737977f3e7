#include "LuProgressValue.h"

#include <cmath>

int LuProgressValue::GetPosition() const
{
    // Compared before converting: a float outside the int range (or NaN) must never be cast.
    if (!(m_percent > 0.0f))
        return 0;
    if (m_percent >= 100.0f)
        return 100;
    return static_cast<int>(m_percent);
}
