// The two-pane status bar under the shader editor's code controls: instruction counts on the
// left (stretching), the caret's line and column on the right (100 pixels).
#pragma once

#include <QWidget>

class LuHLSLShader;
class LuMFCShaderEditorTextCtrl;
class QLabel;

// Makes the bar as a child of parent with its two panes; the panes start as "Instruction Count"
// and "Ln 0, Col 0".
QWidget *LuCreateShaderStatusBar(QWidget *parent, QLabel **countPane, QLabel **caretPane);

// The caret pane: "Ln %d,Col %d" with the control's 1-based line and column.
void LuShowCaretLine(QLabel *caretPane, LuMFCShaderEditorTextCtrl *control);
// The count pane of an HLSL shader after its last compile: its counts and the limits of its
// target, or "Instruction Count : N/A" when the compile left no disassembly.
void LuShowInstructionCount(QLabel *countPane, LuHLSLShader *shader);
// Lays out a window whose content fills it above its status bar at the bottom.
void LuLayOutAboveStatusBar(QWidget *window, QWidget *content, QWidget *statusBar);
