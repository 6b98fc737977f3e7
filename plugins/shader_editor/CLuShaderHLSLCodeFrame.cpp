/*
 * Holds the code editor and its status bar, and moves shader code between the editor and the bound
 * node. SetShader loads the node's text, and CommitCode writes edited text back and clears the
 * modified flags. WriteCodeToNode writes without clearing them, for callers that need the node up
 * to date in the middle of an edit.
 */
#include "CLuShaderHLSLCodeFrame.h"

#include "CLuShaderEditorCommonData.h"
#include "CLuShaderEditorKernel.h"
#include "CLuShaderHLSLCodeEditor.h"
#include "CLuShaderPageHLSL.h"
#include "CLuShaderStatusBar.h"
#include "LuGotoShaderLineData.h"
#include "LuHLSLShader.h"
#include "LuShaderVersionTable.h"

#include <QLabel>
#include <QResizeEvent>

CLuShaderHLSLCodeFrame::CLuShaderHLSLCodeFrame(CLuShaderPageHLSL *owner)
    : page(owner)
{
    setObjectName(QStringLiteral("CLuShaderHLSLCodeFrame"));
}

CLuShaderHLSLCodeFrame::~CLuShaderHLSLCodeFrame() = default;

bool CLuShaderHLSLCodeFrame::Create(CLuShaderEditorCommonData *shared, const QRect &rect)
{
    commonData = shared;
    // The constructor only remembers the page, so the frame becomes its child here. Qt hides a
    // widget when its parent changes, which is why show() follows at the end.
    setParent(page);
    setGeometry(rect);
    statusBar = LuCreateShaderStatusBar(this, &countPane, &caretPane);
    editor = new CLuShaderHLSLCodeEditor(this);
    // Looks up the language through the page's shared data, not through the argument of Create.
    editor->InitCompletion(this);
    editor->EnableIntelliSense(true);
    editor->ApplySyntax(commonData && commonData->IsOpenGL() ? LU_SYNTAX_GLSL : LU_SYNTAX_HLSL);
    editor->ApplySettings();
    UpdateInstructionCountLine();
    // The geometry was set before the children existed, so they are laid out once by hand; the
    // null event marks this call.
    resizeEvent(nullptr);
    editor->show();
    statusBar->show();
    show();
    return true;
}

void CLuShaderHLSLCodeFrame::resizeEvent(QResizeEvent *event)
{
    if (event)
        QWidget::resizeEvent(event);
    LuLayOutAboveStatusBar(this, editor, statusBar);
}

void CLuShaderHLSLCodeFrame::SetShader(LuShader *bound)
{
    // Null or another kind of shader unbinds the frame and leaves the editor as it is.
    shader = dynamic_cast<LuHLShader *>(bound);
    if (shader)
        shader->SetModified(false);
    if (!editor || !shader)
        return;
    const LuString<LuWChar> &code = shader->GetShaderCode();
    editor->SetWindowText(std::u16string(code.GetBuffer(), code.GetLength()));
    editor->UpdateVertScrollBar();
    editor->show();
    editor->Reparse();
    show();
    // Loading text must not count as an edit, so the flag is cleared after the load and before the
    // tab text is updated.
    editor->SetModified(false);
    page->UpdateTabText();
    UpdateInstructionCountLine();
}

void CLuShaderHLSLCodeFrame::CommitCode()
{
    if (!editor || !shader || !editor->IsModified())
        return;
    WriteCodeToNode();
    shader->SetModified(false);
    editor->SetModified(false);
    page->UpdateTabText();
}

void CLuShaderHLSLCodeFrame::WriteCodeToNode()
{
    if (editor && shader)
        shader->SetCode(editor->GetWindowText().c_str());
}

bool CLuShaderHLSLCodeFrame::IsModified() const
{
    return editor && editor->IsModified();
}

void CLuShaderHLSLCodeFrame::GotoLine(const LuGotoShaderLineData *record)
{
    if (!editor || !record)
        return;
    editor->setFocus(Qt::OtherFocusReason);
    editor->HighlightLine(record->line);
    editor->update();
}

void CLuShaderHLSLCodeFrame::Refresh()
{
    UpdateInstructionCountLine();
    if (editor)
        editor->Reparse();
}

void CLuShaderHLSLCodeFrame::UpdateInstructionCountLine()
{
    if (!countPane)
        return;
    // Only HLSL shaders have counts to show; for others the pane is emptied, so no old numbers
    // remain.
    LuHLSLShader *hlsl = dynamic_cast<LuHLSLShader *>(shader);
    if (!hlsl) {
        countPane->clear();
        return;
    }
    LuShowInstructionCount(countPane, hlsl);
}

void CLuShaderHLSLCodeFrame::UpdateCaretLine()
{
    LuShowCaretLine(caretPane, editor);
}

void CLuShaderHLSLCodeFrame::SetEditorModified(bool modified)
{
    if (!editor)
        return;
    editor->SetModified(modified);
    page->UpdateTabText();
}
