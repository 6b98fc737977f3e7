// The two-pane status bar under the shader editor's code controls: instruction counts on the
// left (stretching), the caret's line and column on the right (100 pixels).
#pragma once

#include <QWidget>

class QLabel;

// Makes the bar as a child of parent with its two panes; the panes start as "Instruction Count"
// and "Ln 0, Col 0".
QWidget *LuCreateShaderStatusBar(QWidget *parent, QLabel **countPane, QLabel **caretPane);
