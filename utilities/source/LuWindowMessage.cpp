/*
 * Carries a message number with two parameters through Qt's event system. Sending delivers at once
 * and returns the handler's result, while posting queues the event and reports just that it was
 * queued.
 */
#include "LuWindowMessage.h"

#include <QCoreApplication>
#include <QWidget>

LuMessageEvent::LuMessageEvent(unsigned int message, intptr_t wParam, intptr_t lParam, bool posted)
    : QEvent(MessageEventType())
    , m_message(message)
    , m_wParam(wParam)
    , m_lParam(lParam)
    , m_posted(posted)
{}

LuMessageEvent::~LuMessageEvent() = default;

QEvent::Type LuMessageEvent::MessageEventType()
{
    // The library is one shared copy per process, so every library sees the same number.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// The registered type number identifies the class, which is what makes the static_cast valid.
LuMessageEvent *LuMessageEvent::FromEvent(QEvent *event)
{
    if (!event || event->type() != MessageEventType())
        return nullptr;
    return static_cast<LuMessageEvent *>(event);
}

intptr_t LuSendMessage(QWidget *window, unsigned int message, intptr_t wParam, intptr_t lParam)
{
    if (!window || !QCoreApplication::instance())
        return 0;
    // sendEvent returns after delivery and takes no ownership, so a stack object works and still
    // holds the result.
    LuMessageEvent event(message, wParam, lParam, false);
    QCoreApplication::sendEvent(window, &event);
    return event.Result();
}

bool LuPostMessage(QWidget *window, unsigned int message, intptr_t wParam, intptr_t lParam)
{
    if (!window || !QCoreApplication::instance())
        return false;
    // The event queue takes ownership and deletes the event after delivery, so it must come from
    // the heap.
    QCoreApplication::postEvent(window, new LuMessageEvent(message, wParam, lParam, true));
    return true;
}
