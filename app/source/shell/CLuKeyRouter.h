// Keys go first to the registered dialog-like plug-in windows: while the focus is inside one,
// a key that could trigger a shortcut of the program is claimed for the focused widget, the way
// a dialog takes its keys before the main window's accelerators. The walk over the registry
// also drops the records of dialog windows that are gone. Before any other key can trigger a
// shortcut, the program's command states are brought up to date, so that a command key pressed
// right after an edit (Ctrl+Z after Delete) finds its command enabled, as its menu item would.
#pragma once

#include <QObject>
#include <functional>

class CLuWindowRegistry;

class CLuKeyRouter final : public QObject
{
    Q_OBJECT

public:
    // The registry is looked up through the getter on every key, since it is replaced and
    // freed with the program's windows.
    // beforeShortcut (may be empty) runs before a key is offered to the shortcuts.
    explicit CLuKeyRouter(CLuWindowRegistry *(*registry)(), QObject *parent = nullptr,
                          std::function<void()> beforeShortcut = std::function<void()>());

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CLuWindowRegistry *(*getRegistry)();
    std::function<void()> updateCommands;
};
