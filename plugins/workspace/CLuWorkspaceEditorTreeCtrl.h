// The tree view of the workspace pane: a thin QTreeView over the tree model. It shows the model's
// items and states after every change and reports the user's expansion, selection and scrolling
// back to the model; everything else is the model's.
#pragma once

#include "LuWorkspaceBandSelection.h"
#include "LuWorkspaceCommands.h"
#include "LuWorkspaceMenus.h"
#include "LuWorkspaceTreeModel.h"

#include <QFont>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class LuSuspendRedrawWindow;
class LuWorkspaceTreeItemModel;

// Draws an item as the view does, then its overlay over the icon and, in the extended view, the
// colour and alpha swatches right of the label.
class LuWorkspaceTreeDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // Label sizes by text, weight and icon. Measuring a label lays its text out, and the view's
    // column follows its contents: every layout measures up to a thousand rows again. The sizes
    // hold for one font, icon size and style; any other empties the table.
    mutable std::unordered_map<std::u16string, std::array<QSize, 4>> labelSizes; // [bold|icon]
    mutable QFont labelFont;
    mutable QSize labelIconSize;
    mutable const QStyle *labelStyle = nullptr;
};

class CLuWorkspaceEditorTreeCtrl final : public QTreeView, public LuWorkspaceTreeObserver
{
    Q_OBJECT
public:
    static const int kControlID = 77826;
    // The drag timers: expanding the item held under the cursor, scrolling past the edges.
    static const int kExpandTimerID = 1234;
    static const int kScrollTimerID = 1235;
    // Mouse modes: none, dragging nodes, band selection.
    enum { kMouseNone = 0, kMouseDragNodes = 1, kMouseBand = 2 };

    CLuWorkspaceEditorTreeCtrl(LuWorkspaceTreeModel *model, QWidget *parent);
    ~CLuWorkspaceEditorTreeCtrl() override;

    LuWorkspaceTreeModel *TreeModel() const { return tree; }
    LuWorkspaceTreeItemModel *ItemModel() const { return items; }
    QModelIndex IndexOf(LuWorkspaceTreeItem *item) const;
    // The rename command: edits the caret item's label when exactly one item is selected.
    void Rename();
    // Builds the context menu for the selection and shows it at a point of the viewport; the
    // chosen command comes back as a command message.
    void ShowContextMenu(const QPoint &at);
    CLuWorkspaceEditorMenu &ContextMenu() { return menu; }
    LuWorkspaceCommands &Commands() { return commands; }

    // LuWorkspaceTreeObserver
    void BeginTreeChange() override;
    void EndTreeChange() override;
    void TreeItemChanged(LuWorkspaceTreeItem *item) override;
    void TreeStatesChanged() override;
    void ScrollToTop(LuWorkspaceTreeItem *item) override;
    void EnsureVisible(LuWorkspaceTreeItem *item) override;
    void SchedulePendingRequests() override;
    void SetWaitCursor(bool on) override;
    int ItemHeight() override;
    bool HasTreeFocus() override { return hasFocus(); }
    void FocusTree() override { setFocus(); }

    int MouseMode() const { return mouseMode; }
    bool IsTimerRunning(int id) const;
    // What the timers do; called by them and by tests.
    void OnTreeTimer(int id);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void customEvent(QEvent *event) override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;

private:
    void ApplyStates();
    void OnInvalidName(const QString &key, const QString &text);

    // The mouse: selection by button, dragging of nodes, band selection.
    void OnTreeMouseButton(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                           const QPoint &point, bool down);
    void OnTreeMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                         const QPoint &point);
    void BeginNodeDrag(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void UpdateDragHover();
    bool ShowDropFeedback(const std::vector<LuNode *> &dragged, LuNode *hover);
    void EndNodeDrag(const QPoint &point, bool drop);
    // Mouse mode 2: the items the band crosses take the inverse of their selection at its start.
    void UpdateBandSelection();
    // The item's icon and label (and swatches) in viewport coordinates: what a band must cross.
    QRect LabelRect(const QModelIndex &index) const;
    // The item whose icon or label is at the point (null elsewhere); onButton tells whether the
    // point is on an item's expand button instead.
    LuWorkspaceTreeItem *HitTestItem(const QPoint &point, bool *onButton = nullptr) const;
    void MarkItem(LuWorkspaceTreeItem *item, bool selected);
    void RestoreDraggedSelection();

    int mouseMode = kMouseNone;
    bool captured = false;
    QPoint pressPoint;
    QPoint currentPoint;
    std::vector<LuNode *> draggedNodes;
    std::u16string hoverKey;       // the item under the cursor during a node drag
    LuWorkspaceBandSelection band; // the selection at the band's start
    // Ctrl+M pressed: its release opens the menu, as a right button's release does.
    bool keyMenuPending = false;
    QPoint keyMenuPoint;
    QTimer expandTimer;
    QTimer scrollTimer;
    bool forbiddenCursor = false;

    LuWorkspaceTreeModel *tree;
    LuWorkspaceTreeItemModel *items;
    std::unique_ptr<LuSuspendRedrawWindow> suspend;
    bool syncing = false; // the view is being set from the model: no reports back
    int waitCursors = 0;
    CLuWorkspaceEditorMenu menu; // kept after it closes: commands read their targets from it
    LuWorkspaceCommands commands;
};
