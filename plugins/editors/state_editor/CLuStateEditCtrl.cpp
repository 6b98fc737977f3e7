#include "CLuStateEditCtrl.h"

#include "LuStateEditorCommands.h"
#include "LuStateValueEditor.h"
#include "LuWindowMessage.h"

#include <QKeyEvent>

CLuStateEditCtrl::CLuStateEditCtrl(QWidget *parent, QWidget *commandTarget, int inputMode)
    : QLineEdit(parent)
    , owner(commandTarget)
    , mode(inputMode)
{
    setObjectName(QStringLiteral("CLuStateEditCtrl"));
}

CLuStateEditCtrl::~CLuStateEditCtrl() = default;

void CLuStateEditCtrl::Close(unsigned int command)
{
    if (closing)
        return;
    closing = true;
    // The list reads the text while the field still exists.
    LuSendMessage(owner, LU_WM_COMMAND, static_cast<intptr_t>(command), 0);
    hide();
    deleteLater();
}

void CLuStateEditCtrl::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        Close(LU_STATE_CMD_EDIT_COMMIT);
        return;
    case Qt::Key_Escape:
        event->accept();
        Close(LU_STATE_CMD_EDIT_CANCEL);
        return;
    default:
        break;
    }
    // Typed characters the mode does not take are dropped; keys without text pass.
    const QString text = event->text();
    for (QChar character : text) {
        if (character.isPrint() && !LuStateEditAcceptsChar(mode, character.unicode())) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void CLuStateEditCtrl::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A popup (the field's own context menu) takes the focus only for a while.
    if (event->reason() != Qt::PopupFocusReason)
        Close(LU_STATE_CMD_EDIT_COMMIT);
}
