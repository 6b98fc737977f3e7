#include "LuColorMessage.h"

#include <QWidget>

intptr_t LuColorSendMessage(QWidget *target, unsigned message, intptr_t wParam, intptr_t lParam)
{
    auto *receiver = dynamic_cast<ILuColorMessageReceiver *>(target);
    if (!receiver)
        return 0;
    return receiver->ReceiveColorMessage(message, wParam, lParam);
}
