// Putting the keyboard focus into an editor that has just been opened or activated.
#pragma once

#include <functional>

class QWidget;

// Gives the control that control() returns the focus once the input that opened the editor is
// over: the double-click in the workspace tree that opens an editor is followed by the button's
// release, on which the tree takes the focus back. So the focus moves after the event loop has
// handled the mouse buttons' release (it checks every few milliseconds, for at most a second).
// Nothing happens when window is gone by then or control() gives null.
void LuEditorFocusAfterInput(QWidget *window, std::function<QWidget *()> control);
