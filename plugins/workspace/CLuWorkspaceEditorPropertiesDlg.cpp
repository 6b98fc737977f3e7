/*
 * Shows the stored view flags as check boxes and writes them back when the sheet is confirmed. The
 * constructor builds the page and reads the flags once; after that the check boxes alone hold the
 * user's choices. customEvent passes the sheet's OK to OnOK, which stores the flags and then has
 * the workspace tree rebuilt.
 */
#include "CLuWorkspaceEditorPropertiesDlg.h"

#include "CLuWorkspacePlugIn.h"
#include "LuUiServices.h"
#include "LuWindowMessage.h"
#include "LuWorkspaceProperties.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

CLuWorkspaceEditorPropertiesDlg::CLuWorkspaceEditorPropertiesDlg(CLuWorkspacePlugIn *owner,
                                                                 QWidget *parentWidget)
    : QWidget(parentWidget)
    , plugIn(owner)
{
    QGroupBox *treeGroup = new QGroupBox(QStringLiteral("Workspace Tree"), this);
    // Created without a parent: adding a check box to the group's layout hands it to the group
    // box, which then deletes it.
    expandActive =
        new QCheckBox(QStringLiteral("Auto-Expand Effect Nodes when set to Active Effect"));
    extendedView = new QCheckBox(QStringLiteral("Show Extended Tree View"));
    QVBoxLayout *treeLayout = new QVBoxLayout(treeGroup);
    treeLayout->addWidget(expandActive);
    treeLayout->addWidget(extendedView);
    QGroupBox *menuGroup = new QGroupBox(QStringLiteral("Workspace Menu"), this);
    textureThumbnails = new QCheckBox(QStringLiteral("Show texture thumbnails"));
    filePaths = new QCheckBox(QStringLiteral("Show file paths"));
    QVBoxLayout *menuLayout = new QVBoxLayout(menuGroup);
    menuLayout->addWidget(textureThumbnails);
    menuLayout->addWidget(filePaths);
    QVBoxLayout *layout = new QVBoxLayout(this);
    layout->addWidget(treeGroup);
    layout->addWidget(menuGroup);
    layout->addStretch(1);

    WorkspaceViewFlags flags;
    GetWorkspaceProperties(&flags);
    expandActive->setChecked(flags.expandActiveEffect);
    textureThumbnails->setChecked(flags.showTextureThumbnails);
    filePaths->setChecked(flags.showFilePaths);
    extendedView->setChecked(flags.showExtendedTreeView);
}

void CLuWorkspaceEditorPropertiesDlg::customEvent(QEvent *event)
{
    LuMessageEvent *message = LuMessageEvent::FromEvent(event);
    // FromEvent gives null for an event that is not a host message. Such events and other messages
    // go on to QWidget.
    if (!message || message->Message() != LU_WM_COMMAND) {
        QWidget::customEvent(event);
        return;
    }
    // Cancel keeps the flags as they were saved: nothing to undo on the page.
    if (message->WParam() == LU_IDOK)
        OnOK();
    // Both buttons are marked as answered, although Cancel changes nothing.
    if (message->WParam() == LU_IDOK || message->WParam() == LU_IDCANCEL)
        message->SetResult(1);
}

void CLuWorkspaceEditorPropertiesDlg::OnOK()
{
    WorkspaceViewFlags flags;
    flags.expandActiveEffect = expandActive->isChecked();
    flags.showTextureThumbnails = textureThumbnails->isChecked();
    flags.showFilePaths = filePaths->isChecked();
    flags.showExtendedTreeView = extendedView->isChecked();
    // Saved before the rebuild, because the tree's painting code reads the stored flags and not
    // these check boxes.
    SaveWorkspaceProperties(flags);
    // Without a workspace window there is no tree to refresh; the flags are saved all the same.
    if (plugIn && plugIn->Window().Widget()) {
        LuWorkspaceTreeModel *model = plugIn->Window().Model();
        // The guard lives to the end of the block and so spans the rebuild.
        LuWorkspaceTreeModel::UpdateGuard guard(model);
        model->RebuildTree(true);
    }
}
