/*
 * Shows the wait cursor for as long as an object of this class lives, provided a GUI application
 * exists.
 */
#include "LuUtilWaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

LuUtilWaitCursor::LuUtilWaitCursor()
    : m_shown(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
{
    if (m_shown)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

LuUtilWaitCursor::~LuUtilWaitCursor()
{
    // Qt stacks override cursors, so this pops just the one pushed by the constructor.
    if (m_shown && QCoreApplication::instance())
        QGuiApplication::restoreOverrideCursor();
}
