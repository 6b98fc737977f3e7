/*
 * Turns each registering call into one LuMessageRecord for the process-wide LuMessageInterceptor.
 * The functions differ only in the fields they fill, and its Dispatch reads from these whether to
 * block, redirect, copy or hand over a message.
 */
#include "LuMessageInterception.h"

#include "LuMessageInterceptor.h"

#include <QWidget>

namespace {

void Register(QWidget *window, unsigned int message, LuMessageHandler handler, void *userData,
              QWidget *target, unsigned int targetMessage, bool callOriginal, bool useHandlerStruct)
{
    LuMessageRecord record;
    record.window = window;
    record.message = message;
    record.handler = handler;
    record.userData = userData;
    record.target = target;
    record.targetMessage = targetMessage;
    record.callOriginal = callOriginal;
    record.useHandlerStruct = useHandlerStruct;
    LuMessageInterceptor::Instance().Register(record);
}

} // namespace

void LuInitializeProcessMessage()
{}

void LuUninitializeProcessMessage()
{
    LuMessageInterceptor::Instance().Clear();
}

void LuBlockMessage(QWidget *window, unsigned int message)
{
    // With neither target nor handler, Dispatch blocks the message and answers 0.
    Register(window, message, nullptr, nullptr, nullptr, message, false, false);
}

void LuInterceptMessage(QWidget *target, QWidget *window, unsigned int message)
{
    // callOriginal is false, so the target's answer replaces the window's own handling.
    Register(window, message, nullptr, nullptr, target, message, false, false);
}

void LuForwardMessage(QWidget *target, QWidget *window, unsigned int message)
{
    // callOriginal is true, so the window still handles the message after the target.
    Register(window, message, nullptr, nullptr, target, message, true, false);
}

void LuHandleMessage(QWidget *target, unsigned int targetMessage, void *userData, QWidget *window,
                     unsigned int message)
{
    // The target receives a pointer to the handler struct as wParam, provided targetMessage
    // differs from message.
    Register(window, message, nullptr, userData, target, targetMessage, true, true);
}

void LuHandleMessage(LuMessageHandler handler, void *userData, QWidget *window,
                     unsigned int message)
{
    Register(window, message, handler, userData, nullptr, 0, true, true);
}

void LuResumeDefaultMessageHandling(QWidget *window, unsigned int message)
{
    LuMessageInterceptor::Instance().Remove(window, message);
}
