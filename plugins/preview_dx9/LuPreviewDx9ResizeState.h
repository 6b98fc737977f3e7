// When the viewer resets its device after the view changed size. Dragging a frame's border
// changes the size many times; a reset on each would stall the drag, so the reset waits for the
// end of the move (while the back buffer is stretched on Present). Maximising and restoring are
// one change each and reset at once.
#pragma once

class LuPreviewResizeState
{
public:
    enum ActionType {
        LU_RESIZE_NONE = 0, // nothing changed
        LU_RESIZE_WAIT = 1, // a drag goes on: the reset waits for its end
        LU_RESIZE_RESET = 2 // reset now with the new back-buffer size
    };

    // The view's new client size and whether its frame is maximised now.
    ActionType OnSize(int width, int height, bool maximized);
    // The end of a move or resize, with the view's client size then.
    ActionType OnExitSizeMove(int width, int height);

    // The size the device's back buffer has (or gets at the next reset).
    int BackBufferWidth() const { return m_width; }
    int BackBufferHeight() const { return m_height; }
    void SetBackBufferSize(int width, int height);
    bool IsResizePending() const { return m_pending; }
    void SetResizePending(bool pending) { m_pending = pending; }

    // Whether the frame was maximised at the last size change: one value for every viewer,
    // since the MDI area maximises all its frames together.
    static bool WasMaximized();
    static void SetWasMaximized(bool maximized);

private:
    int m_width = 0;
    int m_height = 0;
    bool m_pending = false;
};
