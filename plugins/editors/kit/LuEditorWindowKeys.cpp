/*
 * Maps key presses to the caller's callbacks and forces a commit by moving the focus.
 */
#include "LuEditorWindowKeys.h"

#include <QKeyEvent>
#include <QWidget>

bool LuEditorWindowKey(QKeyEvent *event, const std::function<void()> &ok,
                       const std::function<void()> &cancel)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ok();
        return true;
    case Qt::Key_Escape:
        cancel();
        return true;
    default:
        return false;
    }
}

void LuEditorCommitField(QWidget *window, QWidget *field)
{
    // The detour is needed: setFocus on a field that already has the focus sends no focus-out
    // event.
    window->setFocus(Qt::OtherFocusReason);
    field->setFocus(Qt::OtherFocusReason);
}
