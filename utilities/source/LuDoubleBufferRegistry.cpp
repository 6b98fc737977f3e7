/*
 * Keeps a list of widgets and installs itself as event filter on each. AddWindow and the resize
 * handler both lead through AddChildWindows to AddOne, which skips widgets already listed. Entries
 * are weak pointers that turn null when a widget dies; lookups purge those first.
 */
#include "LuDoubleBufferRegistry.h"

#include <QEvent>
#include <algorithm>

LuDoubleBufferRegistry &LuDoubleBufferRegistry::Instance()
{
    // Never deleted: a QObject destroyed during static destruction could outlive Qt's own
    // per-thread data.
    static LuDoubleBufferRegistry *registry = new LuDoubleBufferRegistry;
    return *registry;
}

void LuDoubleBufferRegistry::DropDestroyed()
{
    m_windows.erase(std::remove_if(m_windows.begin(), m_windows.end(),
                                   [](const QPointer<QWidget> &w) { return w.isNull(); }),
                    m_windows.end());
}

bool LuDoubleBufferRegistry::Contains(QWidget *window)
{
    DropDestroyed();
    return window && std::find(m_windows.begin(), m_windows.end(), window) != m_windows.end();
}

int LuDoubleBufferRegistry::Count()
{
    DropDestroyed();
    return static_cast<int>(m_windows.size());
}

void LuDoubleBufferRegistry::AddOne(QWidget *window)
{
    // Contains is also false for null, so callers must pass a real widget.
    if (Contains(window))
        return;
    m_windows.push_back(window);
    window->installEventFilter(this);
}

void LuDoubleBufferRegistry::AddWindow(QWidget *window)
{
    if (!window)
        return;
    AddOne(window);
    AddChildWindows(window);
}

void LuDoubleBufferRegistry::AddChildWindows(QWidget *window)
{
    if (!window)
        return;
    // findChildren searches the whole subtree by default but leaves out the window itself, which
    // AddWindow adds separately.
    const QList<QWidget *> descendants = window->findChildren<QWidget *>();
    for (QWidget *descendant : descendants)
        AddOne(descendant);
}

void LuDoubleBufferRegistry::Clear()
{
    for (const QPointer<QWidget> &window : m_windows) {
        // A widget may have died since the last purge, leaving a null entry.
        if (window)
            window->removeEventFilter(this);
    }
    m_windows.clear();
}

bool LuDoubleBufferRegistry::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched->isWidgetType())
        AddChildWindows(static_cast<QWidget *>(watched));
    // Returning false lets the event go on to the widget.
    return false;
}
