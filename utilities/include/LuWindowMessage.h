// Numbered window messages. A message that one window sends another (the host asking an editor
// frame for its node, an editor asking to be closed, a splitter reporting its new place ...)
// travels as one event type carrying (message, wParam, lParam); the parameters are wide enough
// for pointers. A receiving widget handles it in customEvent (or event): it checks
// LuMessageEvent::IsMessageEvent, reads the three values and, for a sent message, stores its
// answer with SetResult. Message interception (LuMessageInterception.h) works on this path.
#pragma once

#include "LuUtilAPI.h"

#include <QEvent>
#include <cstdint>

class QWidget;

// Standard window messages that cross libraries under their usual numbers. Close and destroy
// are raised by the library itself from the widget's close event and its destruction; the
// others are sent as numbered messages by whoever owns the window concerned.
const unsigned int LU_WM_DESTROY = 0x0002;
// Sent by the host's frame and pane wrappers to the plug-in window inside them when they are
// activated or focused (wParam 1).
const unsigned int LU_WM_ACTIVATE = 0x0006;
const unsigned int LU_WM_CLOSE = 0x0010;
const unsigned int LU_WM_COMMAND = 0x0111;
const unsigned int LU_WM_MDIDESTROY = 0x0221;
const unsigned int LU_WM_EXITSIZEMOVE = 0x0232;
// Files dropped from outside the program: wParam is a LuDropFiles (LuDropFiles.h) that the
// receiver of the posted message owns and deletes.
const unsigned int LU_WM_DROPFILES = 0x0233;
// The system's own edit messages of a text window: what a window gets when an Edit command sent
// to it went unanswered.
const unsigned int LU_WM_CUT = 0x0300;
const unsigned int LU_WM_COPY = 0x0301;
const unsigned int LU_WM_PASTE = 0x0302;

// Asks the active MDI child for the node it edits; the answer is the node's address (0: none).
const unsigned int LU_WIN_MSG_GET_ACTIVE_NODE = 1524;
// An editor frame's own request to be closed.
const unsigned int LU_WIN_MSG_CLOSE_EDITOR = 2028;

class LU_UTIL_API LuMessageEvent : public QEvent
{
public:
    LuMessageEvent(unsigned int message, intptr_t wParam, intptr_t lParam, bool posted);
    ~LuMessageEvent() override;

    // The one event type of every numbered message (registered with Qt once per process).
    static QEvent::Type MessageEventType();
    // The event as a numbered message, or null for any other event.
    static LuMessageEvent *FromEvent(QEvent *event);

    unsigned int Message() const { return m_message; }
    intptr_t WParam() const { return m_wParam; }
    intptr_t LParam() const { return m_lParam; }
    // Posted messages are delivered from the event queue; nobody waits for their result.
    bool IsPosted() const { return m_posted; }

    // The answer a sent message returns to its sender (0 unless the receiver sets one).
    intptr_t Result() const { return m_result; }
    void SetResult(intptr_t result) { m_result = result; }

private:
    unsigned int m_message;
    intptr_t m_wParam;
    intptr_t m_lParam;
    bool m_posted;
    intptr_t m_result = 0;
};

// Delivers the message to the window at once and returns the window's answer; 0 for a null
// window or when no application object exists.
LU_UTIL_API intptr_t LuSendMessage(QWidget *window, unsigned int message, intptr_t wParam,
                                   intptr_t lParam);
// Queues the message for the window; it arrives when the event loop next runs. False for a null
// window or when no application object exists. A posted message reaches the window itself: it
// is never intercepted.
LU_UTIL_API bool LuPostMessage(QWidget *window, unsigned int message, intptr_t wParam,
                               intptr_t lParam);
