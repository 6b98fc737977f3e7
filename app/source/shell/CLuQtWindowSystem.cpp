/*
 * Carries out the window registry's requests on real widgets. Methods that take a widget pass it
 * through IsWindow before using it, so a pointer to a destroyed widget gives false, an empty text
 * or no action. The menu methods go on to the main frame, fetched anew for each call, and do
 * nothing while there is none.
 */
#include "CLuQtWindowSystem.h"

#include "CLuApplication.h"
#include "CLuMainFrameWindow.h"
#include "LuWindowMessage.h"

#include <QApplication>
#include <QWidget>

CLuQtWindowSystem::CLuQtWindowSystem(CLuApplication *app)
    : application(app)
{}

bool CLuQtWindowSystem::IsWindow(QWidget *window)
{
    // Widgets exist only under a QApplication; the cast is null when there is no application
    // object or one without widgets.
    if (!window || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    // Compares addresses only, so a pointer that no longer names a widget is never followed.
    return QApplication::allWidgets().contains(window);
}

bool CLuQtWindowSystem::IsVisible(QWidget *window)
{
    return IsWindow(window) && window->isVisible();
}

std::u16string CLuQtWindowSystem::GetWindowText(QWidget *window)
{
    return IsWindow(window) ? window->windowTitle().toStdU16String() : std::u16string();
}

QWidget *CLuQtWindowSystem::GetFocusWindow()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    return QApplication::focusWidget();
}

bool CLuQtWindowSystem::Contains(QWidget *ancestor, QWidget *window)
{
    if (!IsWindow(ancestor) || !IsWindow(window))
        return false;
    // isAncestorOf is false for the widget itself, hence the first test. It also stops at window
    // borders: a dialog is not contained in the window that owns it.
    return ancestor == window || ancestor->isAncestorOf(window);
}

void CLuQtWindowSystem::SetFocus(QWidget *window)
{
    if (!IsWindow(window))
        return;
    // The keyboard focus goes to a widget only while its window is active, so the window is
    // activated first.
    window->activateWindow();
    window->setFocus(Qt::OtherFocusReason);
}

void CLuQtWindowSystem::DestroyWindow(QWidget *window)
{
    // Deletes at once, along with all child widgets; the caller's pointer must not be used
    // afterwards.
    if (IsWindow(window))
        delete window;
}

void CLuQtWindowSystem::SendMessage(QWidget *window, unsigned int message, intptr_t wParam,
                                    intptr_t lParam)
{
    if (!IsWindow(window))
        return;
    // close lets the widget's close event refuse, so the window may still be there afterwards.
    if (message == LU_WM_CLOSE)
        window->close();
    else
        LuSendMessage(window, message, wParam, lParam);
}

void CLuQtWindowSystem::AddWindowMenuItem(const LuWindowData &entry)
{
    if (CLuMainFrameWindow *frame = application->GetMainFrame())
        frame->AddWindowMenuItem(entry);
}

void CLuQtWindowSystem::RemoveWindowMenuItem(int commandID)
{
    if (CLuMainFrameWindow *frame = application->GetMainFrame())
        frame->RemoveWindowMenuItem(commandID);
}

void CLuQtWindowSystem::UpdateWindowMenuItem(const LuWindowData &entry)
{
    if (CLuMainFrameWindow *frame = application->GetMainFrame())
        frame->UpdateWindowMenuItem(entry);
}
