/*
 * Compares each new view size with the recorded back-buffer size to choose between resetting now,
 * waiting or doing nothing.
 */
#include "LuPreviewDx9ResizeState.h"

namespace {

bool g_maximized = false;

} // namespace

// File-wide state, so a change made through one viewer's OnSize is seen by all others.
bool LuPreviewResizeState::WasMaximized()
{
    return g_maximized;
}

void LuPreviewResizeState::SetWasMaximized(bool maximized)
{
    g_maximized = maximized;
}

void LuPreviewResizeState::SetBackBufferSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

LuPreviewResizeState::ActionType LuPreviewResizeState::OnSize(int width, int height, bool maximized)
{
    if (width == 0 || height == 0 || (width == m_width && height == m_height))
        return LU_RESIZE_NONE;
    if (maximized) {
        m_pending = false;
        SetBackBufferSize(width, height);
        g_maximized = true;
        return LU_RESIZE_RESET;
    }
    // The new size is deliberately not recorded: dragging from 800x600 to 900x700 returns WAIT,
    // and OnExitSizeMove(900, 700) still sees a difference and returns RESET.
    if (!g_maximized) {
        m_pending = true;
        return LU_RESIZE_WAIT;
    }
    // Leaving the maximised state.
    g_maximized = false;
    m_pending = false;
    SetBackBufferSize(width, height);
    return LU_RESIZE_RESET;
}

LuPreviewResizeState::ActionType LuPreviewResizeState::OnExitSizeMove(int width, int height)
{
    ActionType action = LU_RESIZE_NONE;
    if ((width != m_width || height != m_height) && width != 0 && height != 0) {
        SetBackBufferSize(width, height);
        action = LU_RESIZE_RESET;
    }
    // Cleared even when no reset is needed, as after a drag back to the starting size.
    m_pending = false;
    return action;
}
