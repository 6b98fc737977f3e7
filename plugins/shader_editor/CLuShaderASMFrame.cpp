/*
 * Builds the inside of an assembly page and carries code between the shader node and the text
 * control. Create must run first, since it makes the child widgets that the other methods use or
 * check for. SetShader then loads the node's code, and CommitCode writes edited text back. The
 * text control's modified flag links the two: it decides whether a commit does anything, and the
 * tab text is refreshed after the frame changes it.
 */
#include "CLuShaderASMFrame.h"

#include "CLuShaderASMCodeEditor.h"
#include "CLuShaderASMConstantEditor.h"
#include "CLuShaderEditorKernel.h"
#include "CLuShaderPageASM.h"
#include "CLuShaderPassTab.h"
#include "CLuShaderStatusBar.h"
#include "LuGotoShaderLineData.h"
#include "LuShader.h"
#include "LuShaderVersionTable.h"

#include <QLabel>
#include <QResizeEvent>
#include <QSplitter>

namespace {

const int kMinimumListHeight = 40;

} // namespace

CLuShaderASMFrame::CLuShaderASMFrame(CLuShaderPageASM *owner)
    : page(owner)
{
    setObjectName(QStringLiteral("ShaderPageASMFrame"));
}

CLuShaderASMFrame::~CLuShaderASMFrame() = default;

bool CLuShaderASMFrame::Create(CLuShaderEditorCommonData *shared, const QRect &rect)
{
    commonData = shared;
    setParent(page);
    setGeometry(rect);
    statusBar = LuCreateShaderStatusBar(this, &countPane, &caretPane);
    splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("ShaderPageASMSplitter"));
    splitter->setChildrenCollapsible(false);
    constantEditor = new CLuShaderASMConstantEditor(splitter);
    constantEditor->commonData = commonData;
    constantEditor->setMinimumHeight(kMinimumListHeight);
    codeEditor = new CLuShaderASMCodeEditor(splitter);
    codeEditor->SetFrame(this);
    splitter->addWidget(constantEditor);
    splitter->addWidget(codeEditor);
    // Called by hand to place the splitter before its sizes are set; the null event is why
    // resizeEvent tests its argument.
    resizeEvent(nullptr);
    int third = height() / 3;
    // A height of 600 gives 200 for the list and 400 for the code. At 90 the third is 30, so the
    // list asks for 40 and the code for 60; QSplitter fits such a sum to the space it has.
    splitter->setSizes({third > kMinimumListHeight ? third : kMinimumListHeight, height() - third});
    codeEditor->ApplySyntax(LU_SYNTAX_ASM);
    codeEditor->ApplySettings();
    show();
    return true;
}

void CLuShaderASMFrame::resizeEvent(QResizeEvent *event)
{
    if (event)
        QWidget::resizeEvent(event);
    LuLayOutAboveStatusBar(this, splitter, statusBar);
}

void CLuShaderASMFrame::SetShader(LuShader *bound)
{
    shader = bound;
    if (constantEditor)
        constantEditor->SetShader(bound);
    // A null shader has already reached the constant list at this point, but the text control
    // keeps its contents.
    if (!codeEditor || !shader)
        return;
    const LuString<LuWChar> &code = shader->GetShaderCode();
    std::u16string text(code.GetBuffer(), code.GetLength());
    // Equal text is left alone, so binding the same code again does not replace the control's
    // contents.
    if (codeEditor->GetWindowText() != text) {
        codeEditor->SetWindowText(text);
        codeEditor->UpdateVertScrollBar();
    }
    // The flag is cleared after the text is set, so that loading does not count as an edit, and
    // before the tab text is refreshed.
    codeEditor->SetModified(false);
    UpdateTabText();
    UpdateInstructionCountLine();
}

void CLuShaderASMFrame::CommitCode()
{
    // Unedited text is not written back. After a commit the flag is clear, so a second call
    // returns here.
    if (!codeEditor || !shader || !codeEditor->IsModified())
        return;
    shader->SetCode(codeEditor->GetWindowText().c_str());
    shader->SetModified(false);
    codeEditor->SetModified(false);
    UpdateTabText();
}

void CLuShaderASMFrame::SetEditorModified(bool modified)
{
    if (!codeEditor)
        return;
    codeEditor->SetModified(modified);
    UpdateTabText();
}

bool CLuShaderASMFrame::IsModified() const
{
    return codeEditor && codeEditor->IsModified();
}

void CLuShaderASMFrame::UpdateTabText()
{
    if (CLuShaderPassTab *tab = page ? page->GetTab() : nullptr)
        tab->UpdateTabText(page);
}

void CLuShaderASMFrame::GotoLine(const LuGotoShaderLineData *record)
{
    if (!codeEditor || !record)
        return;
    codeEditor->setFocus(Qt::OtherFocusReason);
    codeEditor->HighlightLine(record->line);
}

void CLuShaderASMFrame::UpdateInstructionCountLine()
{
    if (!codeEditor || !countPane)
        return;
    CLuShaderEditorKernel &kernel = GetShaderEditorKernel();
    int version = LuFindAssemblyShaderVersion(shader);
    std::u16string text = codeEditor->GetWindowText();
    LuShaderInstructionCounts counts =
        kernel.CountInstructions(version, text.c_str(), static_cast<int>(text.size()));
    // Both limits stay 0 when no shader is bound and are handed to the formatter as they are.
    int maxOp = 0;
    int maxTex = 0;
    if (shader)
        shader->GetMaxInstructionInfo(maxOp, maxTex);
    countPane->setText(
        QString::fromStdU16String(LuFormatInstructionCount(counts.alu, counts.tex, maxOp, maxTex)));
}

void CLuShaderASMFrame::UpdateCaretLine()
{
    LuShowCaretLine(caretPane, codeEditor);
}

// This and the methods below reach the constant list only. They leave the text control alone; in
// this class its text is replaced only by SetShader.
void CLuShaderASMFrame::OnStructureChanged(LuNode *changed, LuNode *removed)
{
    if (constantEditor)
        constantEditor->OnStructureChanged(changed, removed);
}

void CLuShaderASMFrame::OnVariableAdded(LuNode *node)
{
    if (constantEditor)
        constantEditor->OnVariableAdded(node);
}

void CLuShaderASMFrame::OnVariableRenamed(LuNode *node)
{
    if (constantEditor)
        constantEditor->OnVariableRenamed(node);
}

void CLuShaderASMFrame::OnValueChanged(LuNode *node)
{
    if (constantEditor)
        constantEditor->OnValueChanged(node);
}

void CLuShaderASMFrame::RefreshAllRows()
{
    if (constantEditor)
        constantEditor->RefreshAllRows();
}
