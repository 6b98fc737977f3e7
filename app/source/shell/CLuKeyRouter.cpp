#include "CLuKeyRouter.h"

#include "CLuWindowRegistry.h"

#include <QApplication>
#include <QEvent>

CLuKeyRouter::CLuKeyRouter(CLuWindowRegistry *(*registry)(), QObject *parent)
    : QObject(parent)
    , getRegistry(registry)
{}

bool CLuKeyRouter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    CLuWindowRegistry *registry = getRegistry();
    if (registry && registry->DialogHoldingFocus(QApplication::focusWidget()))
        event->accept();
    return false;
}
