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
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto *window = static_cast<QWidget *>(watched);
    // Menus and tool tips are windows that never take the activation.
    if (!window->isWindow() || window == mainFrame || window->windowType() == Qt::Popup ||
        window->windowType() == Qt::ToolTip)
        return QObject::eventFilter(watched, event);
    QPointer<QWidget> guarded(window);
    if (type == QEvent::Show) {
        // Only while the program is active: a dialog that opens while another program is in
        // front does not take the activation from it.
        if (window->isModal() && QApplication::activeWindow() &&
            !window->testAttribute(Qt::WA_ShowWithoutActivating))
            QTimer::singleShot(0, this, [this, guarded] { ActivateShown(guarded); });
        return QObject::eventFilter(watched, event);
    }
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

void CLuDialogActivation::ActivateShown(QPointer<QWidget> shown)
{
    if (!shown || !shown->isVisible() || shown->isActiveWindow())
        return;
    QWidget *active = QApplication::activeWindow();
    if (active && active->isModal() && active != shown)
        return;
    shown->activateWindow();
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
