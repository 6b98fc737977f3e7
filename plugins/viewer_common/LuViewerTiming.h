// Time in a viewer: the frame-rate counter behind the statistics line and the "FPS" variable,
// and the cycle time of the time variables. Both read a high-resolution counter that tests
// replace by a clock of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// A counter reading and its frequency (counts per second).
struct LuViewerClock
{
    std::function<int64_t()> counter;
    std::function<int64_t()> frequency;

    // The system's monotonic counter (nanoseconds).
    static LuViewerClock System();
};

// Frames per second over intervals of a little more than one second. It advances at most once
// per frame: every caller passes the number of the frame it works on, and the first call of a
// frame counts it while later calls of the same frame only answer.
class LuViewerFrameRate
{
public:
    explicit LuViewerFrameRate(LuViewerClock clock);

    // False (now and for good) when the clock's frequency is 0.
    bool Update(uint64_t frame);
    double Rate() const { return m_rate; }
    // Seconds since the interval began.
    double SecondsSinceReset() const { return m_elapsed; }
    bool Failed() const { return m_failed; }

private:
    LuViewerClock m_clock;
    bool m_started = false;
    bool m_failed = false;
    int64_t m_frequency = 0;
    int64_t m_start = 0;
    int64_t m_count = 0;
    uint64_t m_lastFrame = ~0ull;
    double m_rate = 0.0;
    double m_elapsed = 0.0;
};

// The time t of the time variables: seconds accumulated from the counter and wrapped into
// [0, period). A period of 0 or less (or not a number) does not wrap the time: fmod by 0 would
// turn every time variable into NaN.
class LuViewerCycleClock
{
public:
    explicit LuViewerCycleClock(std::function<int64_t()> counter);

    // Adds the time since the last reading (none at the first) at the given frequency (1 when
    // it is 1 or less) and returns the wrapped time.
    float Advance(int64_t frequency, float period);
    // Back to 0, with the next reading as the start.
    void Reset();
    double Accumulated() const { return m_accumulated; }

private:
    std::function<int64_t()> m_counter;
    bool m_started = false;
    int64_t m_previous = 0;
    double m_accumulated = 0.0;
};

// "% 3.1f fps\n%d triangles and %d vertices", the statistics line, at most 255 characters.
std::u16string LuViewerStatisticsText(double rate, int triangles, int vertices);
