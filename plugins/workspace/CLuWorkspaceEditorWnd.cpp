/*
 * Builds the pane's widget inside a host and passes host messages to the tree model, which
 * outlives each widget. Create replaces an earlier pane, registers the host with the application
 * and then sends the reset that fills the tree. The pane is held by a QPointer, which turns null
 * when the host deletes its child, so the other methods test it before use.
 */
#include "CLuWorkspaceEditorWnd.h"

#include "CLuWorkspaceEditorTabCtrl.h"
#include "CLuWorkspaceEditorTreeCtrl.h"
#include "ILuApplication.h"
#include "LuGfxThumbnail.h"
#include "LuSmartErase.h"

#include <QIcon>
#include <QLayout>
#include <QVBoxLayout>

namespace {

QIcon PaneIcon()
{
    ILuApplication *app = getLuApp();
    const QIcon *icon = app ? app->GetIcon(2, 0) : nullptr;
    return icon ? *icon : QIcon();
}

} // namespace

CLuWorkspaceEditorPane::CLuWorkspaceEditorPane(LuWorkspaceTreeModel *model, QWidget *paneHost)
    : QWidget(paneHost)
    , tabCtrl(new CLuWorkspaceEditorTabCtrl(model, this))
{
    setObjectName(QStringLiteral("Workspace"));
    setWindowTitle(QStringLiteral("Workspace"));
    QVBoxLayout *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabCtrl);
    setFocusProxy(tabCtrl->Tree());
}

// Looks the host up by pane ID and unregisters it, whether the pane is being replaced or dies with
// its host.
CLuWorkspaceEditorPane::~CLuWorkspaceEditorPane()
{
    ILuApplication *app = getLuApp();
    if (app)
        if (QWidget *host = app->FindPane(CLuWorkspaceEditorWnd::kPaneID))
            app->UnregisterWindow(host);
}

CLuWorkspaceEditorTreeCtrl *CLuWorkspaceEditorPane::Tree() const
{
    return tabCtrl->Tree();
}

void CLuWorkspaceEditorPane::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    tabCtrl->Tree()->setFocus();
}

CLuWorkspaceEditorWnd::CLuWorkspaceEditorWnd()
{
    model.SetThumbnailMaker([](LuTextureVariable *texture, int width, int height, bool alpha) {
        return LuGfxCreateTextureBitmap(texture, width, height, QColor(255, 255, 255), alpha, 0,
                                        -1);
    });
}

CLuWorkspaceEditorWnd::~CLuWorkspaceEditorWnd()
{
    // The pane holds a pointer to the model, a member destroyed after this body, so the widget has
    // to go first.
    delete pane.data();
}

CLuWorkspaceEditorTreeCtrl *CLuWorkspaceEditorWnd::Tree() const
{
    return pane ? pane->Tree() : nullptr;
}

bool CLuWorkspaceEditorWnd::Create(QWidget *paneHost)
{
    if (!paneHost)
        return false;
    // The old pane goes before the host is registered below: its destructor unregisters that same
    // host and would undo the new registration.
    delete pane.data();
    pane = new CLuWorkspaceEditorPane(&model, paneHost);
    // The pane fills its host whether or not the host already lays out its child.
    if (QLayout *layout = paneHost->layout())
        layout->addWidget(pane);
    else {
        // This layout stays on the host, so a later Create for the same host takes the branch
        // above.
        QVBoxLayout *fill = new QVBoxLayout(paneHost);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(pane);
    }
    QIcon icon = PaneIcon();
    if (ILuApplication *app = getLuApp()) {
        app->SetPaneIcon(kPaneID, icon);
        app->SetPaneTitle(kPaneID, u"Workspace");
        // Kind 3: a pane host, listed in the Window menu.
        app->RegisterWindow(paneHost, 3, true, icon, false, kPaneID);
    }
    LuAddSmartEraseWindow(pane->TabCtrl(), pane->palette().color(QPalette::Button), true);
    pane->show();
    // Comes last because OnNodeEvent drops a reset while there is no pane.
    OnNodeEvent(LU_MSG_WORKSPACE_RESET, 0, 0, nullptr);
    return true;
}

int CLuWorkspaceEditorWnd::OnNodeEvent(int message, intptr_t param1, intptr_t param2,
                                       const void *sender)
{
    // Without the widget only the end of a message block still counts: a batch opened while the
    // pane existed must close, or the next pane would start inside it.
    if (!pane && message != LU_MSG_END_MESSAGE_BLOCK)
        return 0;
    return model.OnNodeEvent(message, param1, param2, sender);
}
