// The colour a picker edits for its caller: the caller's four floats (red, green, blue, alpha
// in 0 ... 1) edited in place, or the caller's packed colour (0xAARRGGBB, as the render targets
// keep it), which the picker edits as four floats of its own and writes back after each change.
#pragma once

#include <cstdint>

class LuColorEditTarget
{
public:
    // floats: edited in place when given; otherwise packed, when given, is read into the own
    // floats; with neither the picker edits its own floats (opaque black).
    void Bind(float *floats, uint32_t *packed);
    // The four floats the picker edits: the caller's or the own ones; never null.
    float *GetFloats() { return m_floats ? m_floats : m_own; }
    uint32_t *GetPacked() const { return m_packed; }
    // After a change: the packed colour, when there is one, takes the floats.
    void Commit();
    // The floats are read from the packed colour again (the caller changed it).
    void Reload();

    // Each channel limited to 0 ... 1 and rounded to a byte, so that a colour read from a
    // packed value packs back to the same value.
    static uint32_t Pack(const float rgba[4]);
    static void Unpack(uint32_t packed, float rgba[4]);

private:
    float *m_floats = nullptr;
    uint32_t *m_packed = nullptr;
    float m_own[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};
