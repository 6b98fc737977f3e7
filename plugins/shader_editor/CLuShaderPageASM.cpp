/*
 * Passes the tab's calls on to one CLuShaderASMFrame, which does the work; the page itself keeps
 * little more than the pointers to its tab, shader and shared state, and whether it is active.
 * Create makes the frame, so calls that come earlier do nothing to it, and SetShader then binds
 * the node. New constants and samplers refresh the rows, a finished compile renews the counts, and
 * CommitChanges has the frame commit its code.
 */
#include "CLuShaderPageASM.h"

#include "CLuShaderASMCodeEditor.h"
#include "CLuShaderASMFrame.h"
#include "CLuShaderPassTab.h"

#include <QResizeEvent>

CLuShaderPageASM::CLuShaderPageASM()
{
    setObjectName(QStringLiteral("ShaderPageASM"));
}

CLuShaderPageASM::~CLuShaderPageASM() = default;

bool CLuShaderPageASM::Create(CLuShaderPassTab *owner)
{
    tab = owner;
    // The frame is a Qt child of the page and is deleted with it, which is why the destructor has
    // nothing to do.
    frame = new CLuShaderASMFrame(this);
    frame->Create(commonData, rect());
    return true;
}

void CLuShaderPageASM::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // QRect takes the bottom right corner as inclusive: a page of 400 by 300 gives (399, 299). The
    // frame's top left corner stays where it is.
    if (frame)
        frame->setGeometry(QRect(frame->pos(), QPoint(width() - 1, height() - 1)));
}

void CLuShaderPageASM::SetShader(LuShader *bound)
{
    shader = bound;
    if (frame) {
        frame->SetShader(bound);
        // Must follow the binding, so that the line is made for the new shader.
        frame->UpdateInstructionCountLine();
    }
}

void CLuShaderPageASM::CommitChanges()
{
    if (frame)
        frame->CommitCode();
}

void CLuShaderPageASM::OnStructureChanged(LuNode *changed, LuNode *removed)
{
    if (frame)
        frame->OnStructureChanged(changed, removed);
}

void CLuShaderPageASM::GotoLine(const LuGotoShaderLineData *record)
{
    if (frame)
        frame->GotoLine(record);
}

void CLuShaderPageASM::OnNodeChanged(LuNode *node)
{
    if (!frame)
        return;
    // The counts are renewed whatever node was compiled; only the mark depends on the node.
    frame->UpdateInstructionCountLine();
    // A compile of the shader reports its errors anew; the old line's mark would mislead.
    if (LuCompileReached(node, frame->GetShader()) && frame->GetCodeEditor())
        frame->GetCodeEditor()->ClearHighlight();
}

void CLuShaderPageASM::SetModified(bool modified)
{
    if (frame)
        frame->SetEditorModified(modified);
}

bool CLuShaderPageASM::IsModified()
{
    return frame && frame->IsModified();
}

void CLuShaderPageASM::SetActive(bool isActive, bool withFocus)
{
    active = isActive;
    // The focus goes to the text, not to the page widget, and only on request, so a page can be
    // shown without taking the focus from elsewhere.
    if (active && withFocus && frame && frame->GetCodeEditor())
        frame->GetCodeEditor()->setFocus(Qt::OtherFocusReason);
}

void CLuShaderPageASM::OnVariableAdded(LuNode *variable)
{
    if (frame)
        frame->OnVariableAdded(variable);
}

void CLuShaderPageASM::OnVariableRenamed(LuNode *variable, const LuString<LuWChar> *)
{
    if (frame)
        frame->OnVariableRenamed(variable);
}

void CLuShaderPageASM::OnValueChanged(LuNode *node)
{
    if (frame)
        frame->OnValueChanged(node);
}

void CLuShaderPageASM::OnShaderValueChanged(LuShader *)
{
    // The argument can be ignored because CLuShaderPassTab sends this call only to the page whose
    // shader it names.
    if (frame)
        frame->RefreshAllRows();
}

void CLuShaderPageASM::OnShaderUpdated(LuShader *)
{
    if (frame)
        frame->RefreshAllRows();
}

void CLuShaderPageASM::OnShaderConstantAdded(LuShaderConstant *constant)
{
    // The tab sends new constants to both pages without asking whose they are, so the rows are
    // refreshed for any constant but null.
    if (frame && constant)
        frame->RefreshAllRows();
}

void CLuShaderPageASM::OnSamplerAdded(LuSampler *sampler)
{
    if (frame && sampler)
        frame->RefreshAllRows();
}

void CLuShaderPageASM::SetTabSize(int size)
{
    if (frame && frame->GetCodeEditor())
        frame->GetCodeEditor()->SetTabSize(size);
}

void CLuShaderPageASM::UseSpaceForTabs(bool spaces)
{
    if (frame && frame->GetCodeEditor())
        frame->GetCodeEditor()->UseSpaceForTabs(spaces);
}

void CLuShaderPageASM::SetIndentSize(int size)
{
    if (frame && frame->GetCodeEditor())
        frame->GetCodeEditor()->SetIndentSize(size);
}

void CLuShaderPageASM::SetActiveFont(const QFont *font)
{
    if (frame && frame->GetCodeEditor())
        frame->GetCodeEditor()->SetActiveFont(font);
}
