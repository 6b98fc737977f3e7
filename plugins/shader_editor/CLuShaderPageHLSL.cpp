/*
 * Joins an optional target bar and a code frame into one page and treats them as a unit: binding,
 * committing and the modified state take in both. Create decides the layout once, and SetShader
 * then fills the two parts. Changes from outside arrive either as OnShaderValueChanged, which
 * loads the code at once, or as notices that set reloadPending, which EndMessageBlock works off.
 * Commits and SetModified end in UpdateTabText, so that the tab's item shows the new state.
 */
#include "CLuShaderPageHLSL.h"

#include "CLuShaderEditorCommonData.h"
#include "CLuShaderHLSLCodeEditor.h"
#include "CLuShaderHLSLCodeFrame.h"
#include "CLuShaderHLSLConstantEditor.h"
#include "CLuShaderPassTab.h"
#include "LuGotoShaderLineData.h"
#include "LuHLShader.h"
#include "LuPass.h"

#include <QResizeEvent>

namespace {

const int kGap = 5;

} // namespace

CLuShaderPageHLSL::CLuShaderPageHLSL()
{
    setObjectName(QStringLiteral("ShaderPageHLSL"));
}

CLuShaderPageHLSL::~CLuShaderPageHLSL() = default;

bool CLuShaderPageHLSL::Create(CLuShaderPassTab *owner)
{
    tab = owner;
    // Without a bar the code starts 5 pixels down. With a bar 40 high at y 0, bottom() is 39, so
    // the code starts at 39 + 1 + 5 = 45.
    int top = kGap;
    if (commonData && commonData->IsDirectX()) {
        targetBar = new CLuShaderHLSLConstantEditor(this);
        if (targetBar->Create(commonData, 0, 0))
            top = targetBar->geometry().bottom() + 1 + kGap;
    }
    codeFrame = new CLuShaderHLSLCodeFrame(this);
    codeFrame->Create(commonData, QRect(0, top, width(), height() - top));
    return true;
}

void CLuShaderPageHLSL::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the far corner moves; the top left keeps the offset that Create worked out for the bar.
    if (codeFrame)
        codeFrame->setGeometry(QRect(codeFrame->pos(), QPoint(width() - 1, height() - 1)));
}

void CLuShaderPageHLSL::UpdateTabText()
{
    if (tab)
        tab->UpdateTabText(this);
}

void CLuShaderPageHLSL::SetShader(LuShader *bound)
{
    shader = bound;
    if (targetBar)
        targetBar->SetShader(bound);
    if (codeFrame)
        codeFrame->SetShader(bound);
}

void CLuShaderPageHLSL::CommitChanges()
{
    if (!codeFrame)
        return;
    // The tab text comes last because it asks IsModified, which looks at both the bar and the code
    // frame.
    if (targetBar)
        targetBar->Commit();
    codeFrame->CommitCode();
    UpdateTabText();
}

void CLuShaderPageHLSL::GotoLine(const LuGotoShaderLineData *record)
{
    if (codeFrame)
        codeFrame->GotoLine(record);
}

void CLuShaderPageHLSL::OnNodeChanged(LuNode *node)
{
    if (!codeFrame || !codeFrame->GetShader())
        return;
    codeFrame->Refresh();
    LuShader *bound = codeFrame->GetShader();
    // Only the shader itself or the pass directly above it asks for a reload. A null node or an
    // effect can still clear the mark below, but leaves the flag alone. EndMessageBlock alone acts
    // on the flag and BeginMessageBlock clears it, so it counts only when set between the two.
    if (node == bound || (node && node->IsKindOf(u"LuPass") && bound->GetParent() == node))
        reloadPending = true;
    // A compile of the shader reports its errors anew; the old line's mark would mislead.
    if (LuCompileReached(node, bound) && codeFrame->GetEditor())
        codeFrame->GetEditor()->ClearHighlight();
}

void CLuShaderPageHLSL::SetModified(bool modified)
{
    if (!codeFrame)
        return;
    codeFrame->SetEditorModified(modified);
    UpdateTabText();
}

bool CLuShaderPageHLSL::IsModified()
{
    return (targetBar && targetBar->IsModified()) || (codeFrame && codeFrame->IsModified());
}

void CLuShaderPageHLSL::SetActive(bool isActive, bool withFocus)
{
    active = isActive;
    if (active && withFocus && codeFrame && codeFrame->GetEditor())
        codeFrame->GetEditor()->setFocus(Qt::OtherFocusReason);
}

void CLuShaderPageHLSL::UpdateInstructionCount()
{
    // Only the active page renews its line; the tab deactivates the page it hides.
    if (active && codeFrame)
        codeFrame->UpdateInstructionCountLine();
}

void CLuShaderPageHLSL::OnShaderValueChanged(LuShader *changed)
{
    if (!codeFrame)
        return;
    codeFrame->SetShader(changed);
    codeFrame->show();
    // Set after the load, so that the page counts as modified even though its text has just come
    // from the node.
    codeFrame->SetEditorModified(true);
}

void CLuShaderPageHLSL::OnShaderUpdated(LuShader *)
{
    // Outside a block the notice is ignored; inside one, many updates leave just one reload to do.
    if (inMessageBlock)
        reloadPending = true;
}

void CLuShaderPageHLSL::BeginMessageBlock()
{
    reloadPending = false;
    inMessageBlock = true;
}

void CLuShaderPageHLSL::EndMessageBlock()
{
    inMessageBlock = false;
    if (!reloadPending || !codeFrame || !codeFrame->GetShader() || !codeFrame->GetEditor())
        return;
    reloadPending = false;
    const LuString<LuWChar> &code = codeFrame->GetShader()->GetShaderCode();
    // Built with the explicit length, so the comparison covers the whole code even if it holds a
    // zero character.
    std::u16string nodeCode(code.GetBuffer(), code.GetLength());
    if (codeFrame->GetEditor()->GetWindowText() != nodeCode)
        codeFrame->SetShader(codeFrame->GetShader());
    // Runs whether or not the text was loaded again, since the shader may have changed in more
    // than its code.
    codeFrame->Refresh();
}

void CLuShaderPageHLSL::SetTabSize(int size)
{
    if (codeFrame && codeFrame->GetEditor())
        codeFrame->GetEditor()->SetTabSize(size);
}

void CLuShaderPageHLSL::UseSpaceForTabs(bool spaces)
{
    if (codeFrame && codeFrame->GetEditor())
        codeFrame->GetEditor()->UseSpaceForTabs(spaces);
}

void CLuShaderPageHLSL::SetIndentSize(int size)
{
    if (codeFrame && codeFrame->GetEditor())
        codeFrame->GetEditor()->SetIndentSize(size);
}

void CLuShaderPageHLSL::SetActiveFont(const QFont *font)
{
    if (codeFrame && codeFrame->GetEditor())
        codeFrame->GetEditor()->SetActiveFont(font);
}
