#include "LuColorMessage.h"

#include "LuWindowMessage.h"

#include <QWidget>

intptr_t LuColorSendMessage(QWidget *target, unsigned message, intptr_t wParam, intptr_t lParam)
{
    // The colour windows answer directly; any other owner gets the numbered message.
    if (auto *receiver = dynamic_cast<ILuColorMessageReceiver *>(target))
        return receiver->ReceiveColorMessage(message, wParam, lParam);
    return LuSendMessage(target, message, wParam, lParam);
}
