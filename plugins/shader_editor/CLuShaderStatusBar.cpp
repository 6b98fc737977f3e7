/*
 * Builds the shader editor's status bar and keeps its two panes and its place in the window up to
 * date. The creator hands back pointers to the panes, which the caller passes to the two show
 * functions after a caret move or a compile. The bar's parent owns the widgets, so the returned
 * pointers last only as long as it does.
 */
#include "CLuShaderStatusBar.h"

#include "CLuShaderCodeControl.h"
#include "CLuShaderEditorKernel.h"
#include "LuHLSLShader.h"
#include "LuShaderVersionTable.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

QWidget *LuCreateShaderStatusBar(QWidget *parent, QLabel **countPane, QLabel **caretPane)
{
    QWidget *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("ShaderStatusBar"));
    QHBoxLayout *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(2);
    QLabel *count = new QLabel(QStringLiteral("Instruction Count"), bar);
    count->setObjectName(QStringLiteral("InstructionCountPane"));
    count->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    count->setMinimumWidth(40);
    QLabel *caret = new QLabel(QString::fromUtf16(LU_CARET_LINE_INITIAL), bar);
    caret->setObjectName(QStringLiteral("CaretPane"));
    caret->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    caret->setFixedWidth(100);
    layout->addWidget(count, 1);
    layout->addWidget(caret, 0);
    // Pins the height the panes ask for, which LuLayOutAboveStatusBar later reads back.
    bar->setFixedHeight(bar->sizeHint().height());
    *countPane = count;
    *caretPane = caret;
    return bar;
}

void LuShowCaretLine(QLabel *caretPane, LuMFCShaderEditorTextCtrl *control)
{
    if (!caretPane || !control)
        return;
    caretPane->setText(QString::fromStdU16String(
        LuFormatCaretLine(control->GetCurRow() + 1, control->GetCurColumn() + 1)));
}

void LuShowInstructionCount(QLabel *countPane, LuHLSLShader *shader)
{
    if (!countPane || !shader)
        return;
    // Tested before any counting, so a shader without disassembly is not passed to the kernel.
    if (LuIsDisassemblyUnavailable(shader->GetDisassemblyCode().GetBuffer())) {
        countPane->setText(QString::fromUtf16(LU_INSTRUCTION_COUNT_NA));
        return;
    }
    LuShaderInstructionCounts counts = GetShaderEditorKernel().CountShaderInstructions(shader);
    int maxOp = 0;
    int maxTex = 0;
    shader->GetMaxInstructionInfo(maxOp, maxTex);
    countPane->setText(
        QString::fromStdU16String(LuFormatInstructionCount(counts.alu, counts.tex, maxOp, maxTex)));
}

void LuLayOutAboveStatusBar(QWidget *window, QWidget *content, QWidget *statusBar)
{
    if (!window || !content || !statusBar)
        return;
    int barHeight = statusBar->height();
    // In a window 400 high, a bar of 20 sits at y 380 and the content gets the 380 above it.
    statusBar->setGeometry(0, window->height() - barHeight, window->width(), barHeight);
    content->setGeometry(0, 0, window->width(), window->height() - barHeight);
}
