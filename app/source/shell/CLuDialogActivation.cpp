#include "CLuDialogActivation.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

CLuDialogActivation::CLuDialogActivation(QWidget *frame, QObject *parent)
    : QObject(parent)
    , mainFrame(frame)
{}

bool CLuDialogActivation::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Hide || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto *window = static_cast<QWidget *>(watched);
    // Menus and tool tips are windows that never take the activation.
    if (!window->isWindow() || window == mainFrame || window->windowType() == Qt::Popup ||
        window->windowType() == Qt::ToolTip)
        return QObject::eventFilter(watched, event);
    QPointer<QWidget> guarded(window);
    // Only a window that had the activation gives it away. A modal one is taken to have had it
    // (the user answered it): the window system may not have told Qt yet.
    if (window != QApplication::activeWindow() && !window->isModal())
        return QObject::eventFilter(watched, event);
    QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible())
        owner = mainFrame;
    QPointer<QWidget> target(owner);
    QTimer::singleShot(0, this, [this, guarded, target] { ActivateOwner(guarded, target); });
    return QObject::eventFilter(watched, event);
}

void CLuDialogActivation::ActivateOwner(QPointer<QWidget> closed, QPointer<QWidget> owner)
{
    if (!owner || !owner->isVisible() || (closed && closed->isVisible()))
        return;
    QWidget *active = QApplication::activeWindow();
    if (active && active != closed)
        return;
    owner->activateWindow();
}
