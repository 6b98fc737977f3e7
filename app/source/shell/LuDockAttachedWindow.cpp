/*
 * Hosts another window as its first direct child, keeps that child at its own size and passes
 * activation on to it. Size changes and newly polished children lead to FitChild, while focus and
 * window activation lead to ActivateChild. Create ties the host to a map that it does not own and
 * that must outlive it, because the destructor looks itself up there.
 */
#include "LuDockAttachedWindow.h"

#include "LuWindowMessage.h"

#include <QChildEvent>
#include <QCloseEvent>
#include <QTimer>

LuDockAttachedWindow::LuDockAttachedWindow()
{
    setObjectName(QStringLiteral("LuDockAttachedWindow"));
    setFocusPolicy(Qt::StrongFocus);
}

LuDockAttachedWindow::~LuDockAttachedWindow()
{
    if (!hostMap)
        return;
    auto found = hostMap->find(paneID);
    // Create leaves an existing entry alone, so the id may belong to another host, whose entry
    // must survive this one.
    if (found != hostMap->end() && found->second == this)
        hostMap->erase(found);
}

bool LuDockAttachedWindow::Create(LuPaneHostMap *map, int id, const QString &title)
{
    hostMap = map;
    paneID = id;
    setWindowTitle(title);
    if (hostMap && hostMap->find(paneID) == hostMap->end())
        (*hostMap)[paneID] = this;
    return true;
}

QWidget *LuDockAttachedWindow::GetChildWindow() const
{
    // Direct children only, so widgets nested inside the owner's window are not considered.
    const QList<QWidget *> children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    return children.isEmpty() ? nullptr : children.first();
}

void LuDockAttachedWindow::FitChild()
{
    if (QWidget *child = GetChildWindow())
        child->setGeometry(rect());
}

void LuDockAttachedWindow::ActivateChild()
{
    if (QWidget *child = GetChildWindow())
        LuSendMessage(child, LU_WM_ACTIVATE, 1, 0);
}

void LuDockAttachedWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FitChild();
}

void LuDockAttachedWindow::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    // A window created inside the host fills it from the start.
    if (event->type() == QEvent::ChildPolished)
        FitChild();
}

void LuDockAttachedWindow::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    ActivateChild();
}

void LuDockAttachedWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

bool LuDockAttachedWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        ActivateChild();
    return QWidget::event(event);
}
