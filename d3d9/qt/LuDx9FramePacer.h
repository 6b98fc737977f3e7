// When the next frame of a view may be drawn: no faster than the display shows frames. The
// deadlines lie on a grid of the refresh period, so that a timer that wakes up a little late
// (a timer has a resolution of a millisecond) costs no frame over a second; a frame later than a
// whole period starts the grid again from then, so the frames missed are not made up in a burst.
// A presentation interval of n waits n periods, as Direct3D's does (0, "immediately", waits one:
// a frame the display never shows is not worth drawing). Times are milliseconds of a steady
// clock.
#pragma once

class LuDx9FramePacer
{
public:
    // The rate the platform reports for the display; 0 or less (none reported, as under Xvfb)
    // and absurd values are taken to be 60 Hz.
    static double RefreshRateOrDefault(double reported);
    // The clock the pacer's times are read from: milliseconds of the steady clock.
    static double NowMs();

    explicit LuDx9FramePacer(double refreshRate = 0.0);

    void SetRefreshRate(double reported);
    // Periods to wait after each frame (Direct3D's presentation interval; 0 counts as 1).
    void SetInterval(int interval);
    double Period() const;

    // Milliseconds from now until a frame may be drawn; 0 when it may be drawn now.
    int DelayMs(double nowMs) const;
    bool IsDue(double nowMs) const { return DelayMs(nowMs) == 0; }
    // A frame was drawn now (whether or not it was due).
    void FrameDrawn(double nowMs);

private:
    double m_refreshRate;
    int m_interval = 1;
    bool m_started = false;
    double m_next = 0.0; // the deadline of the next frame
};
