/*
 * Puts the workspace tree above a row of tabs and keeps the selected tab and the tree model's view
 * mode in step. A click on a tab sets the mode in the model; SyncTab goes the other way, from the
 * mode to the tab, and runs at each resize.
 */
#include "CLuWorkspaceEditorTabCtrl.h"

#include "CLuWorkspaceEditorTreeCtrl.h"
#include "ILuApplication.h"
#include "LuWorkspaceTreeModel.h"

#include <QIcon>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// Gives an empty icon when there is no application or it has no such icon, so the tab then shows
// only its text.
QIcon HostIcon(int index)
{
    ILuApplication *app = getLuApp();
    const QIcon *icon = app ? app->GetIcon(index, 0) : nullptr;
    return icon ? *icon : QIcon();
}

} // namespace

CLuWorkspaceEditorTabCtrl::CLuWorkspaceEditorTabCtrl(LuWorkspaceTreeModel *treeModel,
                                                     QWidget *parentWidget)
    : QWidget(parentWidget)
    , model(treeModel)
    , tree(new CLuWorkspaceEditorTreeCtrl(treeModel, this))
    , tabs(new QTabBar(this))
{
    setObjectName(QStringLiteral("WorkspaceTabs"));
    tabs->setShape(QTabBar::RoundedSouth);
    tabs->setExpanding(false);
    tabs->addTab(HostIcon(2), QStringLiteral("Effect"));
    tabs->addTab(HostIcon(57), QStringLiteral("Art"));
    ILuApplication *app = getLuApp();
    if (app && app->IsDebugMode())
        tabs->addTab(HostIcon(1), QStringLiteral("Debug"));
    QVBoxLayout *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tree, 1);
    layout->addWidget(tabs);
    // Connected after the tabs are added, because the first tab added to a bar becomes current and
    // would otherwise set the view mode during construction.
    connect(tabs, &QTabBar::currentChanged, this, [this](int tab) {
        model->SetViewMode(tab == 0 ? LU_VIEW_EFFECT : tab == 1 ? LU_VIEW_ART : LU_VIEW_DEBUG);
    });
}

void CLuWorkspaceEditorTabCtrl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    SyncTab();
}

void CLuWorkspaceEditorTabCtrl::SyncTab()
{
    int mode = model->GetViewMode();
    int tab = mode == LU_VIEW_ART ? 1 : mode == LU_VIEW_DEBUG ? 2 : 0;
    // Outside debug mode there is no tab 2, so the current tab stays selected.
    if (tab < tabs->count()) {
        // Without the blocker the change of tab would call SetViewMode again.
        QSignalBlocker block(tabs);
        tabs->setCurrentIndex(tab);
    }
}
