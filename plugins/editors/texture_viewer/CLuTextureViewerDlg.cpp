/*
 * Shows a texture's edit control in a docking pane and lets Cancel take back what was changed
 * through it. Create builds the control, sizes the dialog around it once, docks the dialog and
 * then clones the texture into the snapshot. Later size changes, of the dialog or reported by the
 * control, go through LayoutControls. Refresh and Activate replace the snapshot, so OnCancel
 * compares the texture with the latest clone and restores it from there.
 */
#include "CLuTextureViewerDlg.h"

#include "CLuTextureEditCtrl.h"
#include "ILuApplication.h"
#include "LuEditorModule.h"
#include "LuEditorModuleHost.h"
#include "LuMFCMessages.h"
#include "LuMessageType.h"
#include "LuSnapshotUndoOp.h"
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

// With a 300 x 250 client and 75 x 23 buttons the control gets 250 - 23 - 4 = 223 rows and both
// buttons start at y 227, OK at x 150 - 75 - 2 = 73 and Cancel at 150 + 2 = 152. The 2 pixels on
// either side of the middle add up to kButtonGap, so the two must change together.
CLuTextureViewerDlg::Layout CLuTextureViewerDlg::LayoutFor(const QSize &client,
                                                           const QSize &buttonSize)
{
    Layout layout;
    layout.control = QRect(0, 0, client.width(),
                           std::max(0, client.height() - buttonSize.height() - kButtonGap));
    // Not clamped as the control's height is: a client 20 high puts buttons 23 high at y -3.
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
    // Until this is set LayoutControls returns at once, so a resize event during the fitting above
    // cannot squeeze the control into a size not yet fitted to it.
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
    snapshot.TakeClone(texture);
    UpdatePaneTitle();
    if (control) {
        control->UpdateTexture(true);
        control->UpdateOrigin();
    }
}

void CLuTextureViewerDlg::Activate()
{
    if (texture)
        snapshot.TakeClone(texture);
    CLuDockPaneEditorWindow::Activate();
}

// Children are compared by their number alone, not by their contents. When the snapshot holds no
// texture the cast gives null and the answer is false, so Cancel then closes without restoring or
// adding an undo step.
bool CLuTextureViewerDlg::DiffersFromSnapshot() const
{
    const auto *before = dynamic_cast<const LuTextureVariable *>(snapshot.Get());
    return before && texture &&
           (before->GetFileName() != texture->GetFileName() ||
            before->GetOrigin() != texture->GetOrigin() ||
            before->GetNumChildren() != texture->GetNumChildren());
}

void CLuTextureViewerDlg::OnCancel()
{
    ILuApplication *app = getLuApp();
    if (app && DiffersFromSnapshot()) {
        // One step that Undo takes back whole, the texture's children with it.
        const bool opened = app->AddUndoOp(new LuUpdateNodeUndoOp(texture, u"Texture Viewer"));
        // Runs after the undo step is added, so that the restore falls inside it, and whether or
        // not the step was opened; only an opened step is ended.
        snapshot.RestoreBranch(texture);
        if (opened)
            app->EndUndoOp();
        app->SetModified(true);
        if (control)
            control->UpdateTexture(true);
    }
    CloseEditor();
}
