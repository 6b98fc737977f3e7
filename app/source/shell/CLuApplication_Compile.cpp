// The compile commands and the command routing of the compile and view groups.
#include "CLuApplication.h"
#include "LuCompileRequests.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuShader.h"
#include "LuWindowMessage.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

const int kOutputPaneID = 1002;

// The compile sequences over the application: its broadcasts, its output pane and the focus.
class CLuApplicationCompileSteps final : public ILuCompileSteps
{
public:
    explicit CLuApplicationCompileSteps(CLuApplication &application)
        : app(application)
    {}

    void BeginCompile() override
    {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            focus = QApplication::focusWidget();
        app.BeginWaitCursor();
    }
    void EndCompile() override
    {
        if (focus)
            focus->setFocus(Qt::OtherFocusReason);
        app.EndWaitCursor();
    }
    void Broadcast(int message, LuNode *node) override
    {
        app.Broadcast(message, reinterpret_cast<intptr_t>(node), 0, nullptr);
    }
    void BroadcastToViewers(int message, LuNode *node) override
    {
        app.BroadcastToType(LU_PLUGIN_TYPE_EFFECT_VIEWER, message, reinterpret_cast<intptr_t>(node),
                            0, nullptr);
    }
    void ShowOutput() override
    {
        app.CreateOutputWindow();
        app.ShowPane(kOutputPaneID, true);
    }
    void ClearOutput() override { app.ClearOutput(); }

private:
    CLuApplication &app;
    // The focus window may be destroyed by what the compile messages do.
    QPointer<QWidget> focus;
};

} // namespace

void CLuApplication::CompileEffect(LuEffect *effect)
{
    CLuApplicationCompileSteps steps(*this);
    LuRunCompileRequest(steps, effect);
}

void CLuApplication::CompileShader(LuShader *shader)
{
    CLuApplicationCompileSteps steps(*this);
    LuRunCompileRequest(steps, shader);
}

void CLuApplication::CompileAllShaders()
{
    CLuApplicationCompileSteps steps(*this);
    LuRunCompileAllRequest(steps);
}

LuShader *CLuApplication::GetActiveShader()
{
    QMdiArea *area = qobject_cast<QMdiArea *>(GetMDIClientWindow());
    QMdiSubWindow *sub = area ? area->currentSubWindow() : nullptr;
    if (!sub || !workspace)
        return nullptr;
    intptr_t answer = LuSendMessage(sub->widget(), LU_WIN_MSG_GET_ACTIVE_NODE, 0, 0);
    if (!answer)
        answer = LuSendMessage(sub, LU_WIN_MSG_GET_ACTIVE_NODE, 0, 0);
    if (!answer)
        return nullptr;
    // The answer is an address from another library: it is taken only when it is one of the
    // active workspace's shaders.
    LuLinkedList<LuNode *> shaders = workspace->GetDescendantListByType(u"LuShader");
    for (LuLinkedList<LuNode *>::iterator it = shaders.Begin(); it != shaders.End(); ++it)
        if (reinterpret_cast<intptr_t>(*it) == answer)
            return static_cast<LuShader *>(*it);
    return nullptr;
}

void CLuApplication::OnCompileActiveShader()
{
    if (LuShader *shader = GetActiveShader())
        CompileShader(shader);
    else
        OutputText(u"Can't compile shader: no shader selected.\n");
}

void CLuApplication::OnCompileActiveEffect()
{
    LuEffect *effect = workspace ? workspace->GetActiveEffect() : nullptr;
    if (effect)
        CompileEffect(effect);
    else
        OutputText(u"Can't compile shaders in the active effect: no active effect selected.\n");
}
