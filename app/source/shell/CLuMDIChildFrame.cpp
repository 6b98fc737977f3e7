/*
 * Keeps a plug-in's window, the frame's first direct child, fitted to the frame inside a
 * QMdiSubWindow, and passes activation and focus on to it. Child and sub-window are looked up
 * through Qt's parent links at each use, so either may be absent. WatchSubWindow must be called
 * once the frame sits in its sub-window; from then on the event filter keeps the last geometry
 * that was neither maximized nor minimized.
 */
#include "CLuMDIChildFrame.h"

#include "LuWindowMessage.h"

#include <QChildEvent>
#include <QCloseEvent>
#include <QMdiSubWindow>

CLuMDIChildFrame::CLuMDIChildFrame()
{
    setObjectName(QStringLiteral("CLuMDIChildFrame"));
    setWindowTitle(QStringLiteral("CLuMDIChildFrame"));
    setFocusPolicy(Qt::StrongFocus);
    // The plug-in window covers the client area: nothing to erase.
    setAttribute(Qt::WA_NoSystemBackground);
}

CLuMDIChildFrame::~CLuMDIChildFrame()
{
    // A frame destroyed by its plug-in takes its sub-window along.
    if (QMdiSubWindow *sub = GetSubWindow()) {
        // Detaching first makes the sub-window let go of the frame being destroyed; deleteLater
        // then puts its own deletion off until the event loop runs.
        sub->setWidget(nullptr);
        sub->deleteLater();
    }
}

QMdiSubWindow *CLuMDIChildFrame::GetSubWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

QWidget *CLuMDIChildFrame::GetChildWindow() const
{
    const QList<QWidget *> children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    return children.isEmpty() ? nullptr : children.first();
}

void CLuMDIChildFrame::FitChild()
{
    if (QWidget *child = GetChildWindow())
        child->setGeometry(rect());
}

void CLuMDIChildFrame::ActivateChild()
{
    // Both focusInEvent and a WindowActivate event lead here, so the child can receive this
    // message more than once.
    if (QWidget *child = GetChildWindow())
        LuSendMessage(child, LU_WM_ACTIVATE, 1, 0);
}

QSize CLuMDIChildFrame::sizeHint() const
{
    // A visible frame reports its present size, so that a new layout pass does not ask for another
    // one. Otherwise a child hint of 100 by 300 becomes 200 by 300.
    if (isVisible() && !size().isEmpty())
        return size();
    QWidget *child = GetChildWindow();
    QSize wanted = child ? child->sizeHint() : QSize();
    return wanted.isValid() ? wanted.expandedTo(QSize(200, 150)) : QSize(400, 300);
}

void CLuMDIChildFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FitChild();
}

void CLuMDIChildFrame::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    // ChildAdded can arrive while the child is still being constructed; ChildPolished comes later,
    // when it can be sized.
    if (event->type() == QEvent::ChildPolished)
        FitChild();
}

void CLuMDIChildFrame::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    ActivateChild();
    // The frame passes the keyboard on to its editor, as a frame gives it to its view: to the
    // control inside that last had it, else to the first that takes it.
    QWidget *child = GetChildWindow();
    if (!child)
        return;
    QWidget *target = child->focusWidget();
    if (!target || !child->isAncestorOf(target))
        target = child->focusPolicy() != Qt::NoFocus ? child : nullptr;
    if (!target)
        for (QWidget *inside : child->findChildren<QWidget *>())
            if (inside->isVisible() && inside->isEnabled() &&
                inside->focusPolicy() != Qt::NoFocus) {
                target = inside;
                break;
            }
    // A remembered control may have been hidden or disabled since; the focus then stays on the
    // frame.
    if (target && target->isVisible() && target->isEnabled())
        target->setFocus(event->reason());
}

void CLuMDIChildFrame::closeEvent(QCloseEvent *event)
{
    // Closing the frame closes its sub-window, which deletes both.
    QWidget::closeEvent(event);
    closing = true;
    // Queued, because this handler may be running inside the sub-window's own close. Qt drops the
    // call if the sub-window is deleted first.
    if (QMdiSubWindow *sub = GetSubWindow())
        QMetaObject::invokeMethod(sub, "close", Qt::QueuedConnection);
}

void CLuMDIChildFrame::WatchSubWindow()
{
    if (QMdiSubWindow *sub = GetSubWindow()) {
        sub->installEventFilter(this);
        if (!sub->isMaximized() && !sub->isMinimized())
            normalGeometry = sub->geometry();
    }
}

bool CLuMDIChildFrame::eventFilter(QObject *watched, QEvent *event)
{
    QMdiSubWindow *sub = GetSubWindow();
    // A 300 by 200 sub-window resized to 1000 by 700 while maximized stays recorded as 300 by 200.
    if (watched == sub && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        !sub->isMaximized() && !sub->isMinimized())
        normalGeometry = sub->geometry();
    return QWidget::eventFilter(watched, event);
}

bool CLuMDIChildFrame::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        ActivateChild();
    return QWidget::event(event);
}
