#include "LuMessageInterceptor.h"

#include "LuWindowMessage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

LuMessageInterceptor &LuMessageInterceptor::Instance()
{
    // Never deleted: a QObject destroyed during static destruction could outlive Qt's own
    // per-thread data.
    static LuMessageInterceptor *instance = new LuMessageInterceptor;
    return *instance;
}

void LuMessageInterceptor::Register(const LuMessageRecord &record)
{
    m_table.Register(record);
    Track(record.window);
    Track(record.target);
    // Registrations replaced just now may have named objects no record names any more.
    ReleaseUnused();

    QCoreApplication *application = QCoreApplication::instance();
    if (application && m_watchedApplication != application) {
        application->installEventFilter(this);
        m_watchedApplication = application;
    }
}

void LuMessageInterceptor::Remove(QObject *window, unsigned int message)
{
    if (m_table.Remove(window, message))
        ReleaseUnused();
}

void LuMessageInterceptor::Clear()
{
    m_table.Clear();
    ReleaseUnused();
}

void LuMessageInterceptor::Track(QObject *object)
{
    if (!object || m_tracked.count(object))
        return;
    m_tracked[object] = TrackedObject{
        qobject_cast<QWidget *>(object),
        connect(object, &QObject::destroyed, this, [this, object] { OnDestroyed(object); })};
}

QWidget *LuMessageInterceptor::WidgetOf(QObject *object) const
{
    auto it = m_tracked.find(object);
    if (it != m_tracked.end())
        return it->second.widget;
    // Not tracked: a live widget reached through a registration for every window.
    return qobject_cast<QWidget *>(object);
}

void LuMessageInterceptor::ReleaseUnused()
{
    for (auto it = m_tracked.begin(); it != m_tracked.end();) {
        if (m_table.References(it->first)) {
            ++it;
        } else {
            disconnect(it->second.connection);
            it = m_tracked.erase(it);
        }
    }
    if (m_table.IsEmpty() && m_watchedApplication) {
        m_watchedApplication->removeEventFilter(this);
        m_watchedApplication = nullptr;
    }
}

void LuMessageInterceptor::OnDestroyed(QObject *object)
{
    // The registrations of a watched window see its destruction first, as its last message.
    const LuMessageRecord *record = m_table.Find(object, LU_WM_DESTROY);
    if (record && record->window == object) {
        intptr_t ignored = 0;
        Dispatch(object, LU_WM_DESTROY, 0, 0, ignored);
    }
    m_table.Purge(object);
    m_tracked.erase(object); // Qt drops the connection of a destroyed sender itself
    ReleaseUnused();
}

bool LuMessageInterceptor::Dispatch(QObject *window, unsigned int message, intptr_t wParam,
                                    intptr_t lParam, intptr_t &result)
{
    const LuMessageRecord *found = m_table.Find(window, message);
    if (!found)
        return false;
    // A handler may change the registrations (or destroy the target) while it runs.
    const LuMessageRecord record = *found;
    QPointer<QWidget> target = WidgetOf(record.target);

    LuMessageHandlerStruct info{WidgetOf(window), message,         lParam,
                                wParam,           record.userData, !record.callOriginal};

    if (!record.target && !record.handler) {
        result = 0; // blocked
        return true;
    }
    if (record.target == window)
        return false;

    intptr_t answer = 0;
    if (record.useHandlerStruct) {
        if (record.handler)
            answer = record.handler(&info);
        if (target && record.targetMessage != message)
            answer =
                LuSendMessage(target, record.targetMessage, reinterpret_cast<intptr_t>(&info), 0);
    } else if ((record.targetMessage == message || record.message == 0) && target) {
        // A registration for every message relays whichever message arrived.
        answer = LuSendMessage(target, message, wParam, lParam);
    }
    if (info.handled) {
        result = answer;
        return true;
    }
    return false;
}

bool LuMessageInterceptor::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return false;

    if (LuMessageEvent *messageEvent = LuMessageEvent::FromEvent(event)) {
        if (messageEvent->IsPosted())
            return false;
        intptr_t result = 0;
        if (!Dispatch(watched, messageEvent->Message(), messageEvent->WParam(),
                      messageEvent->LParam(), result))
            return false;
        messageEvent->SetResult(result);
        return true;
    }

    if (event->type() == QEvent::Close) {
        intptr_t result = 0;
        if (!Dispatch(watched, LU_WM_CLOSE, 0, 0, result))
            return false;
        // A close event that stays accepted would still close the widget.
        event->ignore();
        return true;
    }
    return false;
}
