// The tabs below the tree that switch its view mode: "Effect", "Art" and, in debug mode only,
// "Debug".
#pragma once

#include <QWidget>

class CLuWorkspaceEditorTreeCtrl;
class LuWorkspaceTreeModel;
class QTabBar;

class CLuWorkspaceEditorTabCtrl final : public QWidget
{
    Q_OBJECT
public:
    static const int kControlID = 77825;

    CLuWorkspaceEditorTabCtrl(LuWorkspaceTreeModel *model, QWidget *parent);

    CLuWorkspaceEditorTreeCtrl *Tree() const { return tree; }
    QTabBar *Tabs() const { return tabs; }
    // Selects the tab of the tree's view mode (mode 1 tab 1, mode 2 tab 2, else tab 0).
    void SyncTab();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    LuWorkspaceTreeModel *model;
    CLuWorkspaceEditorTreeCtrl *tree;
    QTabBar *tabs;
};
