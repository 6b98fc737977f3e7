/*
 * Holds off a widget's painting for the lifetime of this object, then enables it again and
 * requests a repaint.
 */
#include "LuSuspendRedrawWindow.h"

#include <QWidget>

LuSuspendRedrawWindow::LuSuspendRedrawWindow(QWidget *window)
{
    // Updates already disabled elsewhere stay so, which lets nested objects work: only the
    // outermost enables them.
    if (!window || !window->isVisible() || !window->updatesEnabled())
        return;
    window->setUpdatesEnabled(false);
    m_window = window;
}

LuSuspendRedrawWindow::~LuSuspendRedrawWindow()
{
    if (m_window) {
        m_window->setUpdatesEnabled(true);
        m_window->update();
    }
}
