// Numbered window messages the editor windows answer besides the controls' own
// (LuMFCMessages.h).
#pragma once

// Asks an editor window to reload its controls from the node at lParam when that node is the
// one it edits; answered 1. Nothing in the program sends it: outside components may.
const unsigned int LU_WIN_MSG_EDITOR_RELOAD = 2227;
