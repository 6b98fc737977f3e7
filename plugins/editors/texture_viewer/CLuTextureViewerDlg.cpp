#include "CLuTextureViewerDlg.h"

#include "CLuTextureEditCtrl.h"
#include "ILuApplication.h"
#include "LuEditorModule.h"
#include "LuEditorModuleHost.h"
#include "LuMFCMessages.h"
#include "LuMessageType.h"
#include "LuTextureVariable.h"

#include <QPushButton>

namespace {

const int kButtonGap = 4;

LuDockPaneEditorStyle Style(LuEditorModule *module)
{
    LuDockPaneEditorStyle style;
    style.section = u"LuTextureViewer";
    style.paneTitle = u"Texture Viewer";
    style.ownIconCopy = false;
    style.scrollHost = false;
    style.storeOnClose = false;
    style.settingsSender =
        module && module->GetOwner() ? &module->GetOwner()->GetPlugInID() : nullptr;
    return style;
}

} // namespace

CLuTextureViewerDlg::CLuTextureViewerDlg(LuEditorModule *module, LuTextureVariable *edited)
    : CLuDockPaneEditorWindow(module, edited, Style(module), u"Texture Viewer")
    , texture(edited)
{
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setDefault(true);
    SetButtons(ok, cancel);
}

CLuTextureViewerDlg::~CLuTextureViewerDlg() = default;

int CLuTextureViewerDlg::IconIndexOf(const LuNode *node)
{
    if (!node)
        return 19;
    if (node->IsKindOf(u"LuRenderableTexture"))
        return 30;
    if (node->IsKindOf(u"LuCubemapVariable"))
        return 21;
    if (node->IsKindOf(u"Lu3DTextureVariable"))
        return 20;
    return 19;
}

CLuTextureViewerDlg::Layout CLuTextureViewerDlg::LayoutFor(const QSize &client,
                                                           const QSize &buttonSize)
{
    Layout layout;
    layout.control = QRect(0, 0, client.width(),
                           std::max(0, client.height() - buttonSize.height() - kButtonGap));
    const int top = client.height() - buttonSize.height();
    layout.ok = QPoint(client.width() / 2 - buttonSize.width() - 2, top);
    layout.cancel = QPoint(client.width() / 2 + 2, top);
    return layout;
}

bool CLuTextureViewerDlg::Create()
{
    if (!texture)
        return false;
    control = new CLuTextureEditCtrl;
    control->setObjectName(QStringLiteral("texture"));
    if (!control->Create(this, texture, GetOwner() ? &GetOwner()->GetPlugInID() : nullptr))
        return false;
    // Fitted once to the control; from then on the dialog follows the pane.
    OKButton()->adjustSize();
    CancelButton()->resize(OKButton()->size());
    resize(control->width(), control->height() + OKButton()->height() + kButtonGap);
    sized = true;
    LayoutControls();
    if (!CreateDockPane(IconIndexOf(texture)))
        return false;
    snapshot.TakeClone(texture);
    return true;
}

void CLuTextureViewerDlg::LayoutControls()
{
    if (!sized || !control || !OKButton() || !CancelButton())
        return;
    const Layout layout = LayoutFor(size(), OKButton()->size());
    control->setGeometry(layout.control);
    OKButton()->move(layout.ok);
    CancelButton()->move(layout.cancel);
    update();
}

void CLuTextureViewerDlg::resizeEvent(QResizeEvent *event)
{
    CLuDockPaneEditorWindow::resizeEvent(event);
    LayoutControls();
}

bool CLuTextureViewerDlg::OnControlMessage(unsigned int message, intptr_t, intptr_t,
                                           intptr_t *result)
{
    if (message != LU_WIN_MSG_CHILD_RESIZED)
        return false;
    LayoutControls();
    *result = 0;
    return true;
}

void CLuTextureViewerDlg::Refresh(LuNode *node)
{
    if (node != texture)
        return;
    UpdatePaneTitle();
    if (control) {
        control->UpdateTexture(true);
        control->UpdateOrigin();
    }
}

void CLuTextureViewerDlg::OnCancel()
{
    if (texture && snapshot.IsTaken()) {
        undo.Step(texture, 2);
        snapshot.Restore(texture);
        texture->Update(LU_NODE_UPDATE_GENERAL, texture);
        // A restore must reach the viewers whatever the throttle's stamp says.
        if (GetOwner())
            GetOwner()->BroadcastNow(LU_MSG_NODE_UPDATED, texture, true);
        if (control)
            control->UpdateTexture(true);
    }
    CloseEditor();
}
