// The mapping between a slider edit's number and its slider: the slider runs over `steps`
// whole positions, position 0 standing for the range's first bound and position `steps` for
// its second. The range may run backwards (first bound above the second): the slider then
// still moves from the first bound to the second.
#pragma once

class LuSliderMapping
{
public:
    // steps below 1 become 1; bounds that are no finite numbers leave the old ones.
    void SetRange(float first, float second);
    void SetSteps(int steps);
    float GetFirst() const { return m_first; }
    float GetSecond() const { return m_second; }
    int GetSteps() const { return m_steps; }

    // The nearest position of a value; values beyond the range give its ends. An empty range
    // (both bounds equal) and a value that is no number give position 0.
    int PositionFromValue(float value) const;
    // The value a position stands for; positions beyond 0 ... steps are taken as the ends.
    float ValueFromPosition(int position) const;

private:
    float m_first = 0.0f;
    float m_second = 1.0f;
    int m_steps = 100;
};
