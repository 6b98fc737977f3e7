/*
 * Watches for ShortcutOverride, which Qt sends before it tries a key as a shortcut, and either
 * claims the key or refreshes the command states.
 */
#include "CLuKeyRouter.h"

#include "CLuWindowRegistry.h"

#include <QApplication>
#include <QEvent>
#include <utility>

CLuKeyRouter::CLuKeyRouter(CLuWindowRegistry *(*registry)(), QObject *parent,
                           std::function<void()> beforeShortcut)
    : QObject(parent)
    , getRegistry(registry)
    , updateCommands(std::move(beforeShortcut))
{}

bool CLuKeyRouter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    CLuWindowRegistry *registry = getRegistry();
    if (registry && registry->DialogHoldingFocus(QApplication::focusWidget()))
        event->accept();
    else if (updateCommands)
        updateCommands();
    // The event is not swallowed; accepting it is what claims the key.
    return false;
}
