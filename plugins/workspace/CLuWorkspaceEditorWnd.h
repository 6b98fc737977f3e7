// The workspace pane's window object: it lives as long as the plug-in, owns the tree model and
// makes the pane's widget inside whatever pane host it is given. Host messages reach the tree
// only through OnNodeEvent, and only while the widget exists.
#pragma once

#include "LuWorkspaceTreeModel.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>

class CLuWorkspaceEditorTabCtrl;
class CLuWorkspaceEditorTreeCtrl;

// The widget made inside the pane host (window 77824): the tabs with the tree.
class CLuWorkspaceEditorPane final : public QWidget
{
    Q_OBJECT
public:
    static const int kWindowID = 77824;

    CLuWorkspaceEditorPane(LuWorkspaceTreeModel *model, QWidget *paneHost);
    ~CLuWorkspaceEditorPane() override;

    CLuWorkspaceEditorTabCtrl *TabCtrl() const { return tabCtrl; }
    CLuWorkspaceEditorTreeCtrl *Tree() const;

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    CLuWorkspaceEditorTabCtrl *tabCtrl;
};

class CLuWorkspaceEditorWnd
{
public:
    static const int kPaneID = 1000;

    CLuWorkspaceEditorWnd();
    virtual ~CLuWorkspaceEditorWnd();
    CLuWorkspaceEditorWnd(const CLuWorkspaceEditorWnd &) = delete;
    CLuWorkspaceEditorWnd &operator=(const CLuWorkspaceEditorWnd &) = delete;

    // Makes the pane widget inside the host (replacing an earlier one), registers the host with
    // the application and builds the tree. False for no host.
    bool Create(QWidget *paneHost);
    // Null before Create and after the widget is gone.
    CLuWorkspaceEditorPane *Widget() const { return pane.data(); }
    CLuWorkspaceEditorTreeCtrl *Tree() const;
    LuWorkspaceTreeModel *Model() { return &model; }

    virtual int OnNodeEvent(int message, intptr_t param1, intptr_t param2, const void *sender);

private:
    LuWorkspaceTreeModel model;
    QPointer<CLuWorkspaceEditorPane> pane;
};
