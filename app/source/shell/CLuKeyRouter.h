// Keys go first to the registered dialog-like plug-in windows: while the focus is inside one,
// a key that could trigger a shortcut of the program is claimed for the focused widget, the way
// a dialog takes its keys before the main window's accelerators. The walk over the registry
// also drops the records of dialog windows that are gone.
#pragma once

#include <QObject>

class CLuWindowRegistry;

class CLuKeyRouter final : public QObject
{
    Q_OBJECT

public:
    // The registry is looked up through the getter on every key, since it is replaced and
    // freed with the program's windows.
    explicit CLuKeyRouter(CLuWindowRegistry *(*registry)(), QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CLuWindowRegistry *(*getRegistry)();
};
