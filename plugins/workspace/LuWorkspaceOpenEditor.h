// Opening workspace nodes in editor plug-ins: Enter and double-click open the editor remembered
// for the node's type (or the host's default), "Edit With" opens a chosen editor and remembers
// it for the type, and a texture preview opens the external file editor.
#pragma once

class LuNode;
class QWidget;

// Opens the node with the preferred editor (command 5453) or the "Edit With" editor at the
// command's index (5454 and on). Predefined variables are not opened. Returns the editor's
// window, or null. Opening changes nothing in the workspace, so it is not marked modified.
QWidget *LuOpenNodeEditor(LuNode *node, unsigned command);
// Opens a texture in the external file editor when the host lists it for the node.
QWidget *LuOpenTexturePreview(LuNode *node);
