// The numbered window messages and notification codes that the controls of this library send
// and answer. They travel on the utility library's numbered-message path (LuSendMessage), so
// message interception works on them as on any other.
#pragma once

#include <cstdint>

// Sent by a slider edit to the window named in Init or SetData (its parent when none) after the
// user moved its slider; wParam the edit, lParam 0.
const unsigned int LU_WIN_MSG_SLIDER_EDIT_MOVED = 2225;
// Sent the same way after the user changed the edit's number, by typing or with the slider;
// wParam the edit, lParam 0.
const unsigned int LU_WIN_MSG_SLIDER_EDIT_CHANGED = 2226;
// Sent by the colour pickers to their parent after each change; wParam the picker's window,
// lParam the four floats the picker edits. A picker that receives it (from its parent) shows the
// four floats at lParam, or its colour again when lParam is 0.
const unsigned int LU_WIN_MSG_COLOR_CHANGED = 9133;
// Sent by a child to its parent when its size changed (wParam the child); the scroll host and
// the editors that host our edit controls lay themselves out again.
const unsigned int LU_WIN_MSG_CHILD_RESIZED = 9134;
// Asks a scroll host to scroll by (dx, dy): wParam the scrolled window, lParam dx in the low
// 16 bits and dy in the high 16 bits, both signed.
const unsigned int LU_WIN_MSG_SCROLL_BY = 9137;

// Standard messages under their usual numbers.
const unsigned int LU_MFC_WM_ACTIVATE = 0x0006;      // wParam 1: take the focus
const unsigned int LU_MFC_WM_CANCELMODE = 0x001F;    // closes an open menu
const unsigned int LU_MFC_WM_GETMINMAXINFO = 0x0024; // lParam an LuMinMaxInfo to fill; answer 0

// Notification codes in the high word of a command message's wParam (the low word is the
// control's id, lParam the control's window).
const unsigned int LU_MFC_BN_CLICKED = 0x0000;
const unsigned int LU_MFC_EN_CHANGE = 0x0300;

// Tracking limits of a window, in pixels (a control that knows its limits fills them).
struct LuMinMaxInfo
{
    int minWidth = 0;
    int minHeight = 0;
    int maxWidth = 0;
    int maxHeight = 0;
};

// wParam of a control's command notification.
inline intptr_t LuMFCCommandParam(int controlId, unsigned int code)
{
    return static_cast<intptr_t>((static_cast<uint32_t>(code) << 16) |
                                 (static_cast<uint32_t>(controlId) & 0xFFFFu));
}
inline int LuMFCCommandId(intptr_t wParam)
{
    return static_cast<int>(wParam & 0xFFFF);
}
inline unsigned int LuMFCCommandCode(intptr_t wParam)
{
    return static_cast<unsigned int>((wParam >> 16) & 0xFFFF);
}
