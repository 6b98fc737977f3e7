// Message interception: a library reacts to a numbered message (LuWindowMessage.h) sent to a
// window it does not own: the message can be blocked, redirected to another window, copied to
// another window before the window itself sees it, or handed to a callback. The close event of
// a watched widget takes part as LU_WM_CLOSE (blocking it keeps the widget open) and its
// destruction as LU_WM_DESTROY (seen by handlers and targets; it cannot be stopped).
//
// Only sent messages are intercepted; a posted message reaches the window itself. A null window
// in a registration watches every widget, message 0 every message. Registering the same window
// and message again replaces that registration; a specific registration and a wildcard one are
// kept apart, and when several match a message the most specific wins: window and message, then
// window with any message, then any window with the message, then any window and message.
// Registrations end with LuResumeDefaultMessageHandling, with the destruction of their window
// or target, or with LuUninitializeProcessMessage. Everything runs on the user-interface thread.
#pragma once

#include "LuUtilAPI.h"

#include <cstdint>

class QWidget;

// Handed to handlers and targets that ask for it (built afresh for each intercepted message).
struct LuMessageHandlerStruct
{
    QWidget *window;      // the watched window that received the message (for LU_WM_DESTROY
                          // it is being destroyed: use it only to compare)
    unsigned int message; // the message received
    intptr_t lParam;      // note the order: lParam before wParam
    intptr_t wParam;
    void *userData; // the registration's user data
    // Starts as the opposite of "the window's own handling also runs"; a handler may change it.
    // When it is true after the handler and the target ran, the window does not see the
    // message and the handler's (or target's) result is the message's result.
    bool handled;
};

typedef intptr_t (*LuMessageHandler)(LuMessageHandlerStruct *info);

// Nothing to prepare; kept so the library's start-up reads as a pair.
LU_UTIL_API void LuInitializeProcessMessage();
// Ends every registration.
LU_UTIL_API void LuUninitializeProcessMessage();

// The message never reaches the window; its sender gets 0.
LU_UTIL_API void LuBlockMessage(QWidget *window, unsigned int message);
// The message goes to target instead of the window; the target's answer is returned. With
// message 0 (every message) the target is sent whichever message arrived; the same holds for
// LuForwardMessage.
LU_UTIL_API void LuInterceptMessage(QWidget *target, QWidget *window, unsigned int message);
// The target receives the message first, then the window, whose answer is returned.
LU_UTIL_API void LuForwardMessage(QWidget *target, QWidget *window, unsigned int message);
// The target is sent targetMessage with wParam = the address of an LuMessageHandlerStruct
// (lParam 0), then the window handles the message (nothing is sent to the target when
// targetMessage is the watched message itself).
LU_UTIL_API void LuHandleMessage(QWidget *target, unsigned int targetMessage, void *userData,
                                 QWidget *window, unsigned int message);
// The handler is called with the structure; then the window handles the message unless the
// handler set handled.
LU_UTIL_API void LuHandleMessage(LuMessageHandler handler, void *userData, QWidget *window,
                                 unsigned int message);
// Ends the registrations of exactly this window and message (wildcards are not expanded).
LU_UTIL_API void LuResumeDefaultMessageHandling(QWidget *window, unsigned int message);
