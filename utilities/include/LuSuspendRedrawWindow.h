// Freezes a window's painting for the object's lifetime: the screen keeps the window's last
// picture while it is rebuilt underneath, and it repaints once when the object is destroyed.
// Nothing happens for a null or hidden window, or for a window that is already frozen (the
// outer scope thaws it).
#pragma once

#include "LuUtilAPI.h"

#include <QPointer>

class QWidget;

class LU_UTIL_API LuSuspendRedrawWindow
{
public:
    explicit LuSuspendRedrawWindow(QWidget *window);
    ~LuSuspendRedrawWindow();
    LuSuspendRedrawWindow(const LuSuspendRedrawWindow &) = delete;
    LuSuspendRedrawWindow &operator=(const LuSuspendRedrawWindow &) = delete;

private:
    QPointer<QWidget> m_window; // set only when this object froze the window
};
