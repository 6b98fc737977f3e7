// The value of a progress window: the percentage last set, and the bar position it shows (the
// percentage truncated toward zero, kept within the bar's range 0 .. 100).
#pragma once

class LuProgressValue
{
public:
    void Set(float percent) { m_percent = percent; }
    void Add(float delta) { m_percent += delta; }
    float GetPercent() const { return m_percent; }
    int GetPosition() const;

private:
    float m_percent = 0.0f;
};
