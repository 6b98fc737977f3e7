/*
 * Lets a picker edit one set of four floats, converting to and from a packed colour only when Bind
 * received one without floats.
 */
#include "LuColorEditTarget.h"

#include <algorithm>
#include <cmath>

void LuColorEditTarget::Bind(float *floats, uint32_t *packed)
{
    m_floats = floats;
    // Floats win when both are given; the null m_packed then makes Commit and Reload do nothing.
    m_packed = floats ? nullptr : packed;
    m_own[0] = m_own[1] = m_own[2] = 0.0f;
    m_own[3] = 1.0f;
    Reload();
}

void LuColorEditTarget::Commit()
{
    if (m_packed)
        *m_packed = Pack(m_own);
}

void LuColorEditTarget::Reload()
{
    if (m_packed)
        Unpack(*m_packed, m_own);
}

uint32_t LuColorEditTarget::Pack(const float rgba[4])
{
    const auto byte = [](float v) {
        // A value that is not finite becomes 0, so infinity gives 0 and not 255; 0.5 gives 127.5,
        // rounded to 128.
        const float limited = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
        return static_cast<uint32_t>(std::lround(limited * 255.0f));
    };
    return (byte(rgba[3]) << 24) | (byte(rgba[0]) << 16) | (byte(rgba[1]) << 8) | byte(rgba[2]);
}

void LuColorEditTarget::Unpack(uint32_t packed, float rgba[4])
{
    rgba[0] = static_cast<float>((packed >> 16) & 0xFF) / 255.0f;
    rgba[1] = static_cast<float>((packed >> 8) & 0xFF) / 255.0f;
    rgba[2] = static_cast<float>(packed & 0xFF) / 255.0f;
    rgba[3] = static_cast<float>((packed >> 24) & 0xFF) / 255.0f;
}
