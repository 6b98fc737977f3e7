// Flicker-free repainting registrations. Qt paints every widget through its own off-screen
// buffer and never erases a background that a child covers, so these registrations need no
// painting of their own: they are kept and answered for the windows that make them.
//
// Smart erase: a registered window erases its background in its colour around its visible
// children (or not at all when erase is false); include windows are painted over by their
// parent's erase, exclude windows keep their own erase. Registrations live from
// LuInitSmartEraseWindow to LuUninitializeSmartEraseWindow; before and after, every call does
// nothing (queries answer false). A destroyed window loses its registrations.
//
// Double buffering: a registered window and all its descendants paint through an off-screen
// picture; descendants added later join at the window's next resize. There is no limit on the
// number of windows.
#pragma once

#include "LuUtilAPI.h"

class QColor;
class QWidget;

LU_UTIL_API void LuInitSmartEraseWindow();
LU_UTIL_API void LuUninitializeSmartEraseWindow();

// Takes the window out of the exclude list, then registers it (or replaces its colour and flag).
LU_UTIL_API void LuAddSmartEraseWindow(QWidget *window, const QColor &color, bool erase);
// Removes the registrations of the window and of every descendant of it.
LU_UTIL_API void LuRemoveSmartEraseWindow(QWidget *window);
// The window itself is registered.
LU_UTIL_API bool LuIsSmartEraseWindow(QWidget *window);

// withChildren: the record also covers every descendant of the window. Adding again updates it.
LU_UTIL_API void LuAddSmartEraseIncludeWindow(QWidget *window, bool withChildren);
// Removes every record that covers the window (its own, and ancestors' records with children).
LU_UTIL_API void LuRemoveSmartEraseIncludeWindow(QWidget *window);
// A record covers the window.
LU_UTIL_API bool LuIsSmartEraseIncludeWindow(QWidget *window);
LU_UTIL_API void LuAddSmartEraseExcludeWindow(QWidget *window, bool withChildren);
LU_UTIL_API void LuRemoveSmartEraseExcludeWindow(QWidget *window);
LU_UTIL_API bool LuIsSmartEraseExcludeWindow(QWidget *window);

// Registers the window and every descendant for double buffering (once each).
LU_UTIL_API void LuDoubleBufferWindow(QWidget *window);
// Registers every descendant of the window.
LU_UTIL_API void LuDoubleBufferChildWindows(QWidget *window);
// Repaints the window's client area at once (through the off-screen picture).
LU_UTIL_API void LuDoubleBufferPaint(QWidget *window);
