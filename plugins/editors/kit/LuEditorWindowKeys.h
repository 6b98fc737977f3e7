// What Enter and Escape do in an editor window, shared by the docking pane and the floating
// dialog so both answer the keyboard alike.
#pragma once

#include <functional>

class QKeyEvent;
class QWidget;

// Enter (either key) runs ok, Escape runs cancel; false for any other key, which the window
// passes on to its base class.
bool LuEditorWindowKey(QKeyEvent *event, const std::function<void()> &ok,
                       const std::function<void()> &cancel);

// Commits the value field that has the focus: the field loses the focus to window and gets it
// back, so its focus-out handling stores the number it holds and shows it.
void LuEditorCommitField(QWidget *window, QWidget *field);
