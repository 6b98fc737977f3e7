// The process's one interceptor: it owns the registrations, watches the application's events
// while any registration exists (an application event filter, so any widget can be watched
// without touching it) and follows the destruction of every window and target it names, so no
// registration outlives its widgets.
#pragma once

#include "LuMessageRecordTable.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <map>

class QCoreApplication;
class QWidget;

class LuMessageInterceptor final : public QObject
{
public:
    // Created on first use on the user-interface thread; lives as long as the process.
    static LuMessageInterceptor &Instance();

    void Register(const LuMessageRecord &record);
    void Remove(QObject *window, unsigned int message);
    void Clear();

    const LuMessageRecordTable &Table() const { return m_table; }
    // True while the application event filter is in place.
    bool IsWatching() const { return !m_watchedApplication.isNull(); }

    // Runs the registration that matches a message sent to a widget. True when the widget's own
    // handling must not run; result is then the message's result.
    bool Dispatch(QObject *window, unsigned int message, intptr_t wParam, intptr_t lParam,
                  intptr_t &result);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    LuMessageInterceptor() = default;

    void Track(QObject *object);
    // The widget an object was registered as; objects are looked up rather than cast, because
    // a destroyed window is only a QObject by the time its destruction is reported.
    QWidget *WidgetOf(QObject *object) const;
    // Stops following objects that no record names any more, and stops watching the
    // application once the table is empty.
    void ReleaseUnused();
    void OnDestroyed(QObject *object);

    LuMessageRecordTable m_table;
    struct TrackedObject
    {
        QWidget *widget;
        QMetaObject::Connection connection;
    };
    std::map<QObject *, TrackedObject> m_tracked;
    QPointer<QCoreApplication> m_watchedApplication;
};
