#include "CLuWorkspaceEditorTreeCtrl.h"

#include "ILuApplication.h"
#include "LuBuiltInPlugInIDs.h"
#include "LuSuspendRedrawWindow.h"
#include "LuVariable.h"
#include "LuWindowMessage.h"
#include "LuWorkspaceNodeEdits.h"
#include "LuWorkspaceOpenEditor.h"
#include "LuWorkspacePrint.h"
#include "LuWorkspaceProperties.h"
#include "LuWorkspaceTreeItemModel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace {

// Numbered requests other windows may post to the tree: scroll a node's item to the top, select
// a node's item later. Both join the model's coalesced requests.
const unsigned int kScrollToTopMessage = 2258;
const unsigned int kSelectLaterMessage = 2259;

bool ExtendedView()
{
    WorkspaceViewFlags flags;
    GetWorkspaceProperties(&flags);
    return flags.showExtendedTreeView;
}

// Width of the swatches right of a label of height h: 6 + 2h for two, 0 for none.
int SwatchWidth(const QModelIndex &index, int h)
{
    if (!ExtendedView())
        return 0;
    bool colour = index.data(LuWorkspaceTreeItemModel::SwatchRole).isValid();
    bool texture = index.data(LuWorkspaceTreeItemModel::ColourThumbnailRole).isValid();
    return colour || texture ? 6 + 2 * h : 0;
}

} // namespace

// --- delegate ---

void LuWorkspaceTreeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    int h = opt.rect.height();
    int swatches = SwatchWidth(index, h);
    QStyleOptionViewItem label = opt;
    label.rect.setWidth(qMax(0, opt.rect.width() - swatches));
    QStyledItemDelegate::paint(painter, label, index);

    // Overlay: drawn over the icon's lower left quarter-to-full area, as an overlay image is.
    int overlay = index.data(LuWorkspaceTreeItemModel::OverlayRole).toInt();
    ILuApplication *app = getLuApp();
    if (overlay > 0 && app) {
        const QIcon *icon = app->GetIcon(LuWorkspaceTreeModel::HostIconForOverlay(overlay), 0);
        if (icon && !icon->isNull()) {
            QRect iconRect = label.widget
                                 ? label.widget->style()->subElementRect(
                                       QStyle::SE_ItemViewItemDecoration, &label, label.widget)
                                 : QRect(label.rect.topLeft(), QSize(16, 16));
            icon->paint(painter, iconRect);
        }
    }
    if (!swatches)
        return;
    // The swatches follow the label's text.
    QFontMetrics metrics(opt.font);
    QRect textRect = label.widget ? label.widget->style()->subElementRect(
                                        QStyle::SE_ItemViewItemText, &label, label.widget)
                                  : label.rect;
    int R = qMin(textRect.left() + metrics.horizontalAdvance(opt.text) + 4, label.rect.right());
    int T = opt.rect.top();
    int B = opt.rect.bottom();
    int H = B - T;
    QRect first(QPoint(R + 5, T + 1), QPoint(R + 5 + H, B));
    QRect second(QPoint(R + 6 + H, T + 1), QPoint(R + 6 + 2 * H, B));
    QVariant swatch = index.data(LuWorkspaceTreeItemModel::SwatchRole);
    QImage colourImage = index.data(LuWorkspaceTreeItemModel::ColourThumbnailRole).value<QImage>();
    QImage alphaImage = index.data(LuWorkspaceTreeItemModel::AlphaThumbnailRole).value<QImage>();
    painter->save();
    painter->setPen(Qt::black);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(first.adjusted(0, 0, -1, -1));
    painter->drawRect(second.adjusted(0, 0, -1, -1));
    QRect firstInside = first.adjusted(1, 1, -1, -1);
    QRect secondInside = second.adjusted(1, 1, -1, -1);
    if (!colourImage.isNull()) {
        painter->drawImage(firstInside, colourImage);
        if (!alphaImage.isNull())
            painter->drawImage(secondInside, alphaImage);
    } else if (swatch.isValid()) {
        QColor colour = swatch.value<QColor>();
        painter->fillRect(firstInside, QColor(colour.red(), colour.green(), colour.blue()));
        int grey = colour.alpha();
        painter->fillRect(secondInside, QColor(grey, grey, grey));
    }
    painter->restore();
}

QSize LuWorkspaceTreeDelegate::sizeHint(const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Clicks on a swatch count as clicks on the label.
    size.rwidth() += SwatchWidth(index, size.height());
    return size;
}

// --- tree control ---

CLuWorkspaceEditorTreeCtrl::CLuWorkspaceEditorTreeCtrl(LuWorkspaceTreeModel *model,
                                                       QWidget *parentWidget)
    : QTreeView(parentWidget)
    , tree(model)
    , items(new LuWorkspaceTreeItemModel(model, this))
    , commands(model, &menu)
{
    commands.rename = [this] { Rename(); };
    commands.openEditor = [](LuNode *node, unsigned id) { LuOpenNodeEditor(node, id); };
    commands.printShaders = [](LuNode *node) { LuPrintShaders(node); };
    commands.messageBox = [this](const char16_t *text) {
        ILuApplication *app = getLuApp();
        QMessageBox::warning(app && app->GetMainWindow() ? app->GetMainWindow() : this,
                             QStringLiteral("Lumora"), QString::fromStdU16String(text));
        setFocus();
    };
    setObjectName(QStringLiteral("WorkspaceTree"));
    setHeaderHidden(true);
    setModel(items);
    setItemDelegate(new LuWorkspaceTreeDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Clicking an already selected item never starts label editing.
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setUniformRowHeights(true);
    setIconSize(QSize(16, 16));
    setFrameShape(QFrame::StyledPanel);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        if (!syncing)
            tree->SetItemExpandedFromView(items->ItemOf(index), true);
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        if (!syncing)
            tree->SetItemExpandedFromView(items->ItemOf(index), false);
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int) {
        if (!syncing)
            tree->SetTopItemFromView(items->ItemOf(indexAt(QPoint(1, 1))));
    });
    connect(items, &LuWorkspaceTreeItemModel::InvalidName, this,
            &CLuWorkspaceEditorTreeCtrl::OnInvalidName, Qt::QueuedConnection);
    tree->SetObserver(this);
}

CLuWorkspaceEditorTreeCtrl::~CLuWorkspaceEditorTreeCtrl()
{
    tree->SetObserver(nullptr);
    while (waitCursors > 0) {
        --waitCursors;
        QApplication::restoreOverrideCursor();
    }
}

QModelIndex CLuWorkspaceEditorTreeCtrl::IndexOf(LuWorkspaceTreeItem *item) const
{
    return items->IndexOf(item);
}

void CLuWorkspaceEditorTreeCtrl::Rename()
{
    if (tree->GetViewMode() == LU_VIEW_ART)
        return;
    if (tree->CountItemsWithState(nullptr, LU_TREE_SELECTED, LU_TREE_SELECTED) != 1)
        return;
    QModelIndex caret = items->IndexOf(tree->GetCaretItem());
    if (!caret.isValid())
        return;
    // Starting to edit a label changes nothing yet; the rename itself marks the workspace.
    edit(caret);
}

void CLuWorkspaceEditorTreeCtrl::ShowContextMenu(const QPoint &at)
{
    std::vector<LuNode *> nodes = LuWorkspaceNodeEdits(tree).SelectedNodes(false);
    if (!menu.BuildContextMenu(&nodes, tree->GetViewMode() != LU_VIEW_ART))
        return;
    // The tree owns the menu so that the chosen command comes back to it.
    QPoint point = viewport()->mapTo(this, at);
    menu.TrackPopupMenu(0, point.x(), point.y(), this, nullptr);
}

void CLuWorkspaceEditorTreeCtrl::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The view's own double-click handling (expansion, label editing) never runs.
    if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier) || !getLuApp())
        return;
    QModelIndex index = indexAt(event->position().toPoint());
    LuWorkspaceTreeItem *item = items->ItemOf(index);
    if (!item)
        return;
    setFocus();
    tree->SelectTreeItem(item, true);
    LuNode *node = tree->GetNodeFromItem(item);
    if (!node)
        return;
    if (node->IsKindOf(u"LuVariable") && static_cast<LuVariable *>(node)->IsPredefinedVariable())
        return;
    bool expand = !item->IsExpanded();
    tree->SetItemExpandedFromView(item, expand);
    setExpanded(index, expand);
    tree->UpdateTreeItem(item, LU_TREE_UPDATE_IMAGE);
    if (tree->GetViewMode() == LU_VIEW_ART && !node->IsArtistEditable())
        return;
    LuOpenNodeEditor(node, LuMenuID::kOpenPreferred);
}

void CLuWorkspaceEditorTreeCtrl::contextMenuEvent(QContextMenuEvent *event)
{
    ShowContextMenu(event->pos());
}

void CLuWorkspaceEditorTreeCtrl::BeginTreeChange()
{
    syncing = true;
    suspend = std::make_unique<LuSuspendRedrawWindow>(this);
    items->BeginReset();
}

void CLuWorkspaceEditorTreeCtrl::EndTreeChange()
{
    items->EndReset();
    ApplyStates();
    suspend.reset();
    syncing = false;
}

void CLuWorkspaceEditorTreeCtrl::TreeItemChanged(LuWorkspaceTreeItem *item)
{
    items->ItemChanged(item);
}

void CLuWorkspaceEditorTreeCtrl::TreeStatesChanged()
{
    ApplyStates();
}

void CLuWorkspaceEditorTreeCtrl::ApplyStates()
{
    bool wasSyncing = syncing;
    syncing = true;
    QItemSelection selection;
    for (LuWorkspaceTreeItem *item : tree->Items()) {
        QModelIndex index = items->IndexOf(item);
        if (isExpanded(index) != item->IsExpanded())
            setExpanded(index, item->IsExpanded());
        if (item->IsSelected())
            selection.select(index, index);
    }
    QModelIndex caret = items->IndexOf(tree->CaretItem());
    if (caret.isValid())
        selectionModel()->setCurrentIndex(caret, QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (LuWorkspaceTreeItem *top = tree->TopItem())
        scrollTo(items->IndexOf(top), QAbstractItemView::PositionAtTop);
    syncing = wasSyncing;
}

void CLuWorkspaceEditorTreeCtrl::ScrollToTop(LuWorkspaceTreeItem *item)
{
    bool wasSyncing = syncing;
    syncing = true;
    scrollTo(items->IndexOf(item), QAbstractItemView::PositionAtTop);
    syncing = wasSyncing;
}

void CLuWorkspaceEditorTreeCtrl::EnsureVisible(LuWorkspaceTreeItem *item)
{
    scrollTo(items->IndexOf(item), QAbstractItemView::EnsureVisible);
}

void CLuWorkspaceEditorTreeCtrl::SchedulePendingRequests()
{
    // One queued call runs whatever requests have gathered by then; it is dropped with the view.
    QMetaObject::invokeMethod(
        this, [this] { tree->RunPendingRequests(); }, Qt::QueuedConnection);
}

void CLuWorkspaceEditorTreeCtrl::SetWaitCursor(bool on)
{
    if (on) {
        ++waitCursors;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (waitCursors > 0) {
        --waitCursors;
        QApplication::restoreOverrideCursor();
    }
}

int CLuWorkspaceEditorTreeCtrl::ItemHeight()
{
    return qMax(16, fontMetrics().height() + 2);
}

void CLuWorkspaceEditorTreeCtrl::selectionChanged(const QItemSelection &selected,
                                                  const QItemSelection &deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    if (syncing)
        return;
    std::vector<LuWorkspaceTreeItem *> chosen;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        if (LuWorkspaceTreeItem *item = items->ItemOf(index))
            chosen.push_back(item);
    LuWorkspaceTreeItem *before = tree->CaretItem();
    LuWorkspaceTreeItem *current = items->ItemOf(currentIndex());
    tree->SetSelectionFromView(chosen, current);
    // The user moved the caret: the other windows follow the selection.
    if (current && current != before)
        if (LuNode *node = tree->GetNodeFromItem(current))
            if (ILuApplication *app = getLuApp())
                app->Broadcast(LU_MSG_SELECTION_CHANGED, reinterpret_cast<intptr_t>(node), 0,
                               &LU_PLUGIN_ID_WORKSPACE);
}

void CLuWorkspaceEditorTreeCtrl::keyPressEvent(QKeyEvent *event)
{
    if (state() == QAbstractItemView::EditingState) {
        QTreeView::keyPressEvent(event);
        return;
    }
    bool ctrl = event->modifiers() & Qt::ControlModifier;
    int selected = tree->CountItemsWithState(nullptr, LU_TREE_SELECTED, LU_TREE_SELECTED);
    LuTreeKeyAction action = LuTreeKeyActionFor(event->key(), ctrl, selected, tree->GetViewMode());
    switch (action) {
    case LU_KEY_DELETE:
        LuSendMessage(this, LU_WM_COMMAND, kDeleteCommand, 0);
        return;
    case LU_KEY_SELECT_PREVIOUS:
    case LU_KEY_SELECT_NEXT: {
        // Up and Down stay among the caret's siblings.
        QModelIndex caret = currentIndex();
        QModelIndex sibling =
            caret.sibling(caret.row() + (action == LU_KEY_SELECT_NEXT ? 1 : -1), 0);
        if (sibling.isValid())
            if (LuWorkspaceTreeItem *item = items->ItemOf(sibling))
                tree->SelectTreeItem(item, true);
        return;
    }
    case LU_KEY_CONTEXT_MENU: {
        QRect rect = visualRect(currentIndex());
        if (rect.isValid()) {
            tree->SelectTreeItem(items->ItemOf(currentIndex()), true);
            ShowContextMenu(rect.center());
        }
        return;
    }
    case LU_KEY_EDIT:
        commands.OnKey(action);
        break; // the view's own handling follows
    case LU_KEY_DEFAULT:
        break;
    default:
        if (commands.OnKey(action))
            return;
        break;
    }
    QTreeView::keyPressEvent(event);
}

void CLuWorkspaceEditorTreeCtrl::customEvent(QEvent *event)
{
    if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
        if (message->Message() == LU_WM_COMMAND) {
            commands.OnCommand(static_cast<unsigned>(message->WParam()));
            return;
        }
        LuNode *node = reinterpret_cast<LuNode *>(message->WParam());
        if (message->Message() == kScrollToTopMessage)
            tree->RequestTopItem(node);
        else if (message->Message() == kSelectLaterMessage)
            tree->RequestSelect(node);
        return;
    }
    QTreeView::customEvent(event);
}

void CLuWorkspaceEditorTreeCtrl::OnInvalidName(const QString &key, const QString &text)
{
    QString message = QStringLiteral("Node name (\"%1\") is invalid, or already defined.\n"
                                     "Please enter a new name.")
                          .arg(text);
    ILuApplication *app = getLuApp();
    QMessageBox::warning(app && app->GetMainWindow() ? app->GetMainWindow() : this,
                         QStringLiteral("Lumora"), message);
    setFocus();
    // Found again by key: the tree may have been rebuilt while the message box was open.
    if (LuWorkspaceTreeItem *item = tree->FindTreeItem(key.toStdU16String())) {
        tree->SelectTreeItem(item, true);
        edit(items->IndexOf(item));
    }
}
