// A splitter: a thin child window (5 pixels by default) that the user drags to divide its parent
// into two parts. While the button is held a dark shadow bar follows the mouse within the
// permitted range; on release the splitter moves there and sends LU_WIN_MSG_SPLITTER to its
// parent (wParam: the splitter widget, lParam: the new position), once per drag. A vertical
// splitter moves left and right. Functions given a widget that is not a splitter do nothing.
#pragma once

#include "LuUtilAPI.h"

class QWidget;

// The number of the message "LuSplitterUpdate" (from the range of registered messages).
extern LU_UTIL_API const int LU_WIN_MSG_SPLITTER;

// Creates a visible splitter in parent at position (x for vertical, y otherwise), spanning the
// parent's client area, with the drag range 5 .. client size - 5; null without a parent.
LU_UTIL_API QWidget *LuSplitterCreateWindow(QWidget *parent, int vertical, int position);
// 0 for a widget that is not a splitter.
LU_UTIL_API int LuSplitterGetPos(QWidget *splitter);
// Moves the splitter there (no range check; only dragging clamps).
LU_UTIL_API void LuSplitterSetPos(QWidget *splitter, int position);
LU_UTIL_API void LuSplitterSetRange(QWidget *splitter, int minPosition, int maxPosition,
                                    int spanStart, int spanEnd);
LU_UTIL_API void LuSplitterSetWidth(QWidget *splitter, int thickness);
