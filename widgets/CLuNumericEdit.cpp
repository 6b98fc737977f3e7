/*
 * Keeps the text of a line edit and the float in m_model in step. Typing flows from textEdited,
 * which setText does not emit, into the model and on to the virtual OnUserText. Changes by the
 * program flow from the model through ShowValue into the text and so notify nobody.
 */
#include "CLuNumericEdit.h"

#include "LuMFCMessages.h"
#include "LuWindowMessage.h"

#include <QFocusEvent>
#include <QKeyEvent>

CLuNumericEdit::CLuNumericEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMaxLength(64);
    QObject::connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Read before SetText, so that OnUserText gets false when the new text still stands for
        // the same number.
        const float before = m_model.GetValue();
        m_model.SetText(text.toStdU16String());
        OnUserText(m_model.GetValue() != before);
    });
    ShowValue(true);
}

CLuNumericEdit::~CLuNumericEdit() = default;

void CLuNumericEdit::Init(float value, int digits, bool scientific)
{
    m_model.Init(value, digits, scientific);
    ShowValue(true);
}

void CLuNumericEdit::SetNumericValue(float value)
{
    m_model.SetValue(value);
    ShowValue(false);
}

void CLuNumericEdit::SetNumericDisplayType(bool integer)
{
    m_model.SetIntegerDisplay(integer);
    ShowValue(true);
}

void CLuNumericEdit::SetScientificDisplay(bool scientific)
{
    m_model.SetScientific(scientific);
    ShowValue(true);
}

void CLuNumericEdit::ShowValue(bool force)
{
    // While the user types, text that already reads as the model's value stays: with 2 in the
    // model, a typed "2.0" is left alone if it parses as 2.
    if (!force && hasFocus()) {
        float shown = 0.0f;
        if (LuNumericEditModel::Parse(text().toStdU16String(), shown) &&
            shown == m_model.GetValue())
            return;
    }
    const QString formatted = QString::fromStdU16String(m_model.GetText());
    // setText moves the cursor to the end and drops the selection and undo history, so equal text
    // is not set again.
    if (formatted != text())
        setText(formatted);
}

void CLuNumericEdit::OnUserText(bool)
{
    NotifyChange();
}

void CLuNumericEdit::NotifyChange()
{
    LuSendMessage(parentWidget(), LU_WM_COMMAND, LuMFCCommandParam(m_id, LU_MFC_EN_CHANGE),
                  reinterpret_cast<intptr_t>(static_cast<QWidget *>(this)));
}

bool CLuNumericEdit::event(QEvent *event)
{
    if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
        if (message->Message() == LU_MFC_WM_ACTIVATE) {
            setFocus(Qt::OtherFocusReason);
            selectAll();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CLuNumericEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    ShowValue(true);
}

void CLuNumericEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Forced because the edit still has the focus.
        ShowValue(true);
        selectAll();
    }
    // Enter also goes on to the dialog, whose OK handling decides what it means.
    QLineEdit::keyPressEvent(event);
}
