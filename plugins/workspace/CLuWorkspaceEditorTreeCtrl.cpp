/*
 * Shows the workspace tree model in a Qt view and turns mouse, keyboard and drop input into
 * changes of that model. The model holds the selection, expansion and caret; ApplyStates copies
 * them to the view, and the view's signals carry user changes back unless syncing is set. Left and
 * right mouse buttons bypass Qt's handling and go through OnTreeMouseButton and OnTreeMouseMove,
 * which select, start a node drag or draw a selection band. BeginTreeChange and EndTreeChange must
 * enclose each rebuild of the tree.
 */
#include "CLuWorkspaceEditorTreeCtrl.h"

#include "ILuApplication.h"
#include "LuBuiltInPlugInIDs.h"
#include "LuDropFiles.h"
#include "LuEffectWorkspace.h"
#include "LuSuspendRedrawWindow.h"
#include "LuVariable.h"
#include "LuWindowMessage.h"
#include "LuWorkspaceDragDrop.h"
#include "LuWorkspaceFileDrop.h"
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
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <algorithm>
#include <unordered_map>

namespace {

// Numbered requests other windows may post to the tree: scroll a node's item to the top, select
// a node's item later. Both join the model's coalesced requests.
const unsigned int kScrollToTopMessage = 2258;
const unsigned int kSelectLaterMessage = 2259;

// Reads the stored flags at each call, so a change made on the preferences page takes effect at
// the next paint or size request.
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
    // A colour or a texture alone reserves room for both squares, since paint draws one for colour
    // and one for alpha. A row 16 pixels high needs 6 + 32 = 38.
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
    // The label gets its own narrower rectangle so that long text is cut off before the swatches.
    // In a very narrow column the width stops at 0.
    QStyleOptionViewItem label = opt;
    label.rect.setWidth(qMax(0, opt.rect.width() - swatches));
    // During a node drag the target under the cursor is highlighted and the dragged items fade.
    unsigned state = 0;
    if (auto *items = qobject_cast<const LuWorkspaceTreeItemModel *>(index.model()))
        if (LuWorkspaceTreeItem *item = items->ItemOf(index))
            state = item->state;
    if (state & LU_TREE_DROP_HILITED)
        label.state |= QStyle::State_Selected;
    // The reduced opacity ends with the label; the overlay and the swatches below are drawn at
    // full strength.
    painter->save();
    if (state & LU_TREE_CUT)
        painter->setOpacity(0.5);
    QStyledItemDelegate::paint(painter, label, index);
    painter->restore();

    // Overlay: drawn over the icon's lower left quarter-to-full area, as an overlay image is.
    int overlay = index.data(LuWorkspaceTreeItemModel::OverlayRole).toInt();
    ILuApplication *app = getLuApp();
    if (overlay > 0 && app) {
        const QIcon *icon = app->GetIcon(LuWorkspaceTreeModel::HostIconForOverlay(overlay), 0);
        if (icon && !icon->isNull()) {
            // Asks the style where it drew the item's icon so that the overlay lands exactly on
            // it. Without a widget a 16 by 16 square at the label's corner is used.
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
    // Limited to the label's right edge, so the swatches fit into the space kept for them.
    // QRect::bottom is the last row inside, so a row 16 high has H = 15: the first square covers R
    // + 5 to R + 20 and the second R + 21 to R + 36.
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
    // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle, hence the
    // reduction by 1.
    painter->drawRect(first.adjusted(0, 0, -1, -1));
    painter->drawRect(second.adjusted(0, 0, -1, -1));
    QRect firstInside = first.adjusted(1, 1, -1, -1);
    QRect secondInside = second.adjusted(1, 1, -1, -1);
    // A texture thumbnail takes precedence over a plain colour. When it has no alpha image the
    // second square keeps only its frame.
    if (!colourImage.isNull()) {
        painter->drawImage(firstInside, colourImage);
        if (!alphaImage.isNull())
            painter->drawImage(secondInside, alphaImage);
    } else if (swatch.isValid()) {
        QColor colour = swatch.value<QColor>();
        // The colour is filled in without its alpha, which the second square shows as a grey: 0 is
        // black and 255 is white.
        painter->fillRect(firstInside, QColor(colour.red(), colour.green(), colour.blue()));
        int grey = colour.alpha();
        painter->fillRect(secondInside, QColor(grey, grey, grey));
    }
    painter->restore();
}

QSize LuWorkspaceTreeDelegate::sizeHint(const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const QStyle *style = option.widget ? option.widget->style() : nullptr;
    // The stored sizes hold only for one style, icon size and font, so a change in any of these
    // empties the table. The limit of 65536 labels keeps it from growing without end as nodes are
    // renamed.
    if (labelStyle != style || labelIconSize != option.decorationSize || labelFont != option.font ||
        labelSizes.size() > 65536) {
        labelSizes.clear();
        labelStyle = style;
        labelIconSize = option.decorationSize;
        labelFont = option.font;
    }
    QSize size;
    const auto *items = qobject_cast<const LuWorkspaceTreeItemModel *>(index.model());
    if (const LuWorkspaceTreeItem *item = items ? items->ItemOf(index) : nullptr) {
        // Each text has up to four sizes: bold adds 1 and an icon adds 2 to the key, so a bold
        // label with an icon uses 3. A new entry is an invalid QSize, which tells that it must
        // still be measured.
        QSize &known = labelSizes[item->text][(item->bold ? 1 : 0) | (items->IconOf(item) ? 2 : 0)];
        if (!known.isValid())
            known = QStyledItemDelegate::sizeHint(option, index);
        // The stored size leaves out the swatches, because their presence depends on the view flag
        // and the node's data, not on the text.
        size = known;
    } else {
        size = QStyledItemDelegate::sizeHint(option, index);
    }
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
    // The command handler reaches the user interface only through these functions, so they must be
    // set before a key or menu command arrives.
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
    // Labels are edited only through the tree's rename command (F2 with one row selected, the
    // menu's Rename), never by the view's own triggers.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets the view take one row's height for all of them instead of measuring each row.
    setUniformRowHeights(true);
    setIconSize(QSize(16, 16));
    setFrameShape(QFrame::StyledPanel);
    // The column is as wide as its widest label and does not stretch to the view's edge, so long
    // labels can be reached by scrolling sideways.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    // While syncing is set the view is only repeating the model's states, so these handlers must
    // not report them back as user actions.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        if (!syncing)
            tree->SetItemExpandedFromView(items->ItemOf(index), true);
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        if (!syncing)
            tree->SetItemExpandedFromView(items->ItemOf(index), false);
    });
    // The item at the top left corner is recorded as the top item, which ApplyStates scrolls back
    // to after a rebuild.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int) {
        if (!syncing)
            tree->SetTopItemFromView(items->ItemOf(indexAt(QPoint(1, 1))));
    });
    // Nodes are dragged by the tree's own mouse handling; files come from outside.
    setDragEnabled(false);
    setAcceptDrops(true);
    // The expand timer fires once, after the pointer has rested on an item for half a second; the
    // scroll timer repeats every 100 ms until it is stopped.
    expandTimer.setSingleShot(true);
    expandTimer.setInterval(500);
    connect(&expandTimer, &QTimer::timeout, this, [this] { OnTreeTimer(kExpandTimerID); });
    scrollTimer.setInterval(100);
    connect(&scrollTimer, &QTimer::timeout, this, [this] { OnTreeTimer(kScrollTimerID); });
    // Queued so that the message box opens only after the item model has returned from the edit
    // that raised the signal.
    connect(items, &LuWorkspaceTreeItemModel::InvalidName, this,
            &CLuWorkspaceEditorTreeCtrl::OnInvalidName, Qt::QueuedConnection);
    // Done last, because the model's callbacks use the item model and the view set up above.
    tree->SetObserver(this);
}

// Qt keeps override cursors on a stack for the whole application, so each one this control has set
// must be taken off again or it would outlive the window. The observer is cleared so that the
// model does not call a destroyed view.
CLuWorkspaceEditorTreeCtrl::~CLuWorkspaceEditorTreeCtrl()
{
    if (forbiddenCursor)
        QApplication::restoreOverrideCursor();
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

// Opens the label editor on the caret item. Nothing happens in the art view or unless exactly one
// item is selected.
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

// `at` is in the viewport's coordinates. The menu is built from the nodes selected at this moment,
// so callers settle the selection first.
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
    // A predefined variable is passed on and left as it is; the return keeps it from being
    // expanded below.
    if (node->IsKindOf(u"LuVariable") && static_cast<LuVariable *>(node)->IsPredefinedVariable()) {
        // Not expanded; the status bar says why no editor opens.
        LuOpenNodeEditor(node, LuMenuID::kOpenPreferred);
        return;
    }
    // The new state is the opposite of the model's, and both the model and the view receive it, so
    // that a later ApplyStates does not undo it.
    bool expand = !item->IsExpanded();
    tree->SetItemExpandedFromView(item, expand);
    setExpanded(index, expand);
    tree->UpdateTreeItem(item, LU_TREE_UPDATE_IMAGE);
    // In the art view a node that artists may not edit still expands or collapses, but no editor
    // opens.
    if (tree->GetViewMode() == LU_VIEW_ART && !node->IsArtistEditable())
        return;
    LuOpenNodeEditor(node, LuMenuID::kOpenPreferred);
}

void CLuWorkspaceEditorTreeCtrl::contextMenuEvent(QContextMenuEvent *event)
{
    // The right button's own handling shows the menu at its release; the event Qt sends at the
    // press would open it too early, before a band or the release has chosen the selection.
    event->accept();
    // A request from the keyboard has no button release to wait for, so the menu opens at once.
    if (event->reason() != QContextMenuEvent::Mouse)
        ShowContextMenu(event->pos());
}

// Must be paired with EndTreeChange. From here on the view's signals are ignored, drawing is
// suspended and the item model is in a reset.
void CLuWorkspaceEditorTreeCtrl::BeginTreeChange()
{
    syncing = true;
    suspend = std::make_unique<LuSuspendRedrawWindow>(this);
    items->BeginReset();
}

void CLuWorkspaceEditorTreeCtrl::EndTreeChange()
{
    // The order matters: indexes can be used again only after the reset, the states are applied
    // while drawing is still suspended, and syncing ends last so that none of this is taken for
    // user input.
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
    // Keeps the earlier value, because EndTreeChange calls this with syncing already set and needs
    // it to stay set.
    bool wasSyncing = syncing;
    syncing = true;
    QItemSelection selection;
    for (LuWorkspaceTreeItem *item : tree->Items()) {
        QModelIndex index = items->IndexOf(item);
        // Only items with children have an expanded state to show.
        if (!item->children.empty() && isExpanded(index) != item->IsExpanded())
            setExpanded(index, item->IsExpanded());
        if (item->IsSelected())
            selection.select(index, index);
    }
    QModelIndex caret = items->IndexOf(tree->CaretItem());
    // NoUpdate moves the caret without touching the selection, which the next call replaces as a
    // whole.
    if (caret.isValid())
        selectionModel()->setCurrentIndex(caret, QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // Comes last, since expanding and collapsing rows moves the item that should be on top.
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

// Unlike ScrollToTop this does not set syncing, so a scroll made here reaches the model, which
// records the new top item.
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

// Calls may nest: each true adds an override cursor and each false removes one. A false without a
// matching true is ignored, so it cannot remove a cursor set elsewhere.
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
    // At least the 16 pixels of the icon: a font 13 high gives 16, one 18 high gives 20.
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
    // Read before the model takes the new selection, or the comparison below could no longer see
    // that the caret has moved. Adding items while the caret stays put is not broadcast.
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
    // Another key between Ctrl+M's press and its release cancels the menu.
    if (event->key() != Qt::Key_M && event->key() != Qt::Key_Control)
        keyMenuPending = false;
    // While a label is being edited the keys belong to the editor and must not delete nodes or
    // move the caret.
    if (state() == QAbstractItemView::EditingState) {
        QTreeView::keyPressEvent(event);
        return;
    }
    bool ctrl = event->modifiers() & Qt::ControlModifier;
    int selected = tree->CountItemsWithState(nullptr, LU_TREE_SELECTED, LU_TREE_SELECTED);
    LuTreeKeyAction action = LuTreeKeyActionFor(event->key(), ctrl, selected, tree->GetViewMode());
    switch (action) {
    case LU_KEY_DELETE:
        // Sent as a command message, so the deletion runs through customEvent and the command
        // handler.
        LuSendMessage(this, LU_WM_COMMAND, LuMenuID::kDelete, 0);
        return;
    case LU_KEY_SELECT_PREVIOUS:
    case LU_KEY_SELECT_NEXT: {
        // Up and Down stay among the caret's siblings.
        QModelIndex caret = currentIndex();
        QModelIndex sibling =
            caret.sibling(caret.row() + (action == LU_KEY_SELECT_NEXT ? 1 : -1), 0);
        // At the first or last sibling the index is invalid and the caret stays. The return below
        // also keeps the view from moving it into another branch.
        if (sibling.isValid())
            if (LuWorkspaceTreeItem *item = items->ItemOf(sibling))
                tree->SelectTreeItem(item, true);
        return;
    }
    case LU_KEY_CONTEXT_MENU: {
        // The key stands for the right button on the caret item's label: the press selects the
        // item, and the key's release opens the menu as the button's release would.
        if (event->isAutoRepeat() || keyMenuPending)
            return;
        QModelIndex caret = items->IndexOf(tree->GetCaretItem());
        QRect label = caret.isValid() ? LabelRect(caret) : QRect();
        // No menu opens for an item that is scrolled out of view.
        if (label.isValid() && viewport()->rect().intersects(label)) {
            keyMenuPoint = label.center();
            keyMenuPending = true;
            // Ctrl is still held here, so NoModifier is passed; with Ctrl the press would not
            // select the item. NoButton keeps the scroll timer from starting.
            OnTreeMouseButton(Qt::NoButton, Qt::NoModifier, keyMenuPoint, true);
        }
        return;
    }
    case LU_KEY_EDIT:
        commands.OnKey(action);
        break; // the view's own handling follows
    case LU_KEY_DEFAULT:
        break;
    default:
        // A key the commands do not use falls through to the view.
        if (commands.OnKey(action))
            return;
        break;
    }
    QTreeView::keyPressEvent(event);
}

void CLuWorkspaceEditorTreeCtrl::keyReleaseEvent(QKeyEvent *event)
{
    // Holding the key down produces releases marked as auto-repeat; only the real one opens the
    // menu, at the point saved when the key was pressed.
    if (keyMenuPending && event->key() == Qt::Key_M && !event->isAutoRepeat()) {
        keyMenuPending = false;
        OnTreeMouseButton(Qt::RightButton, Qt::NoModifier, keyMenuPoint, false);
        return;
    }
    QTreeView::keyReleaseEvent(event);
}

void CLuWorkspaceEditorTreeCtrl::focusOutEvent(QFocusEvent *event)
{
    // The key's release goes elsewhere now; a later M must not open the menu.
    keyMenuPending = false;
    QTreeView::focusOutEvent(event);
}

void CLuWorkspaceEditorTreeCtrl::customEvent(QEvent *event)
{
    if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
        if (message->Message() == LU_WM_COMMAND) {
            // A command of the tree is answered, so that the main frame does not pass it on to
            // the application (whose fallback would press the key of the command again).
            if (commands.OnCommand(static_cast<unsigned>(message->WParam())))
                message->SetResult(1);
            return;
        }
        // For both posted requests WParam carries a node pointer. Messages with other numbers end
        // here without effect.
        LuNode *node = reinterpret_cast<LuNode *>(message->WParam());
        if (message->Message() == kScrollToTopMessage)
            tree->RequestTopItem(node);
        else if (message->Message() == kSelectLaterMessage)
            tree->RequestSelect(node);
        return;
    }
    QTreeView::customEvent(event);
}

// Tells the user, then selects the same item and opens its label for editing again. If no item has
// the key any longer, nothing follows the message.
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

// --- mouse: selection, node drags, timers ---

bool CLuWorkspaceEditorTreeCtrl::IsTimerRunning(int id) const
{
    if (id == kExpandTimerID)
        return expandTimer.isActive();
    if (id == kScrollTimerID)
        return scrollTimer.isActive();
    return false;
}

LuWorkspaceTreeItem *CLuWorkspaceEditorTreeCtrl::HitTestItem(const QPoint &point,
                                                             bool *onButton) const
{
    if (onButton)
        *onButton = false;
    QModelIndex index = indexAt(point);
    LuWorkspaceTreeItem *item = items->ItemOf(index);
    if (!item)
        return nullptr;
    QRect rect = visualRect(index);
    // With the item's left edge at 40 and an indentation of 20, x from 20 to 39 hits the button of
    // an item with children. Any x below 40 yields no item, so such a click does not select.
    if (point.x() < rect.left()) {
        // Left of the icon lies the branch area; its last indentation step is the button.
        if (onButton)
            *onButton = !item->children.empty() && point.x() >= rect.left() - indentation();
        return nullptr;
    }
    // The item's cell (icon, label and swatches, up to the column's edge) counts as the item.
    return item;
}

void CLuWorkspaceEditorTreeCtrl::MarkItem(LuWorkspaceTreeItem *item, bool selected)
{
    if (LuNode *node = tree->GetNodeFromItem(item))
        tree->SetNodeListItemState({node}, selected ? LU_TREE_SELECTED : 0, LU_TREE_SELECTED,
                                   false);
}

void CLuWorkspaceEditorTreeCtrl::mousePressEvent(QMouseEvent *event)
{
    // Only the other buttons reach the view's own handling. Left and right stay here, so Qt's
    // selection and drag logic cannot interfere with the tree's.
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        QTreeView::mousePressEvent(event);
        return;
    }
    OnTreeMouseButton(event->button(), event->modifiers(), event->position().toPoint(), true);
    event->accept();
}

void CLuWorkspaceEditorTreeCtrl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        QTreeView::mouseReleaseEvent(event);
        return;
    }
    OnTreeMouseButton(event->button(), event->modifiers(), event->position().toPoint(), false);
    event->accept();
}

void CLuWorkspaceEditorTreeCtrl::mouseMoveEvent(QMouseEvent *event)
{
    OnTreeMouseMove(event->buttons(), event->modifiers(), event->position().toPoint());
    event->accept();
}

void CLuWorkspaceEditorTreeCtrl::hideEvent(QHideEvent *event)
{
    // Losing the mouse ends a drag without a drop.
    if (mouseMode != kMouseNone)
        EndNodeDrag(QPoint(), false);
    // Without this a later mouse move could still count as a drag of the old press.
    captured = false;
    scrollTimer.stop();
    QTreeView::hideEvent(event);
}

bool CLuWorkspaceEditorTreeCtrl::viewportEvent(QEvent *event)
{
    // No tips while a button is down: they would cover the items being dragged over.
    if (event->type() == QEvent::ToolTip && captured) {
        event->ignore();
        return true;
    }
    return QTreeView::viewportEvent(event);
}

void CLuWorkspaceEditorTreeCtrl::OnTreeMouseButton(Qt::MouseButton button,
                                                   Qt::KeyboardModifiers modifiers,
                                                   const QPoint &point, bool down)
{
    // Saved at entry because EndNodeDrag resets the mode, and the release still has to know what
    // it finished.
    int modeAtEntry = mouseMode;
    bool left = button == Qt::LeftButton;
    bool right = button == Qt::RightButton;
    bool ctrl = modifiers & Qt::ControlModifier;
    bool shift = modifiers & Qt::ShiftModifier;
    setFocus();
    if (!down) {
        // Called at each release, even without a drag. After a node drag or a band the release
        // must not also act as a click, hence the returns below.
        EndNodeDrag(point, true);
        captured = false;
        scrollTimer.stop();
        if (modeAtEntry == kMouseDragNodes)
            return;
        if (modeAtEntry == kMouseBand) {
            // A band drawn with the right button ends in the menu of what it selected.
            if (right)
                ShowContextMenu(point);
            return;
        }
    } else {
        pressPoint = point;
        currentPoint = point;
        captured = true;
        QToolTip::hideText();
        if (left)
            scrollTimer.start();
    }
    bool onButton = false;
    LuWorkspaceTreeItem *item = HitTestItem(point, &onButton);
    if (item) {
        // A press on an item that is already selected keeps the whole selection, so that several
        // nodes can be dragged. If no drag follows, the left button's release reduces it to this
        // item. The right button keeps it for the menu.
        if (!ctrl && !shift) {
            if (!item->IsSelected())
                tree->SelectTreeItem(item, true);
            else if (left && !down)
                tree->SelectTreeItem(item, true);
        } else if (shift && !ctrl) {
            if (left && down) {
                LuWorkspaceTreeItem *anchor = tree->GetCaretItem();
                if (anchor && anchor != item) {
                    // From the anchor to the clicked item, through the visible items.
                    std::u16string anchorKey = anchor->Key();
                    // The anchor's key was taken beforehand because selecting the clicked item
                    // moves the caret; the range is then walked from the item found again by that
                    // key.
                    tree->SelectTreeItem(item, true);
                    LuWorkspaceTreeItem *from = tree->FindTreeItem(anchorKey);
                    QModelIndex at = items->IndexOf(from);
                    QModelIndex target = items->IndexOf(item);
                    // With the anchor at y = 40 and the clicked row at 100 the walk goes down, and
                    // in the opposite case up. It ends at the target, or as soon as a row lies
                    // beyond it.
                    int targetY = visualRect(target).top();
                    bool downwards = visualRect(at).top() < targetY;
                    std::vector<LuNode *> marked;
                    while (at.isValid()) {
                        if (LuNode *node = tree->GetNodeFromItem(items->ItemOf(at)))
                            marked.push_back(node);
                        if (at == target)
                            break;
                        at = downwards ? indexBelow(at) : indexAbove(at);
                        if (at.isValid() && (downwards ? visualRect(at).top() > targetY
                                                       : visualRect(at).top() < targetY))
                            break;
                    }
                    tree->SetNodeListItemState(marked, LU_TREE_SELECTED, LU_TREE_SELECTED, false);
                } else {
                    MarkItem(item, true);
                }
            }
        } else if (ctrl && left && down) {
            // Ctrl toggles on the press alone; doing so again at the release would undo it.
            MarkItem(item, !item->IsSelected());
        }
        // The press selected; the menu of the whole selection follows at the release.
        if (right && !down)
            ShowContextMenu(point);
        return;
    }
    if (onButton) {
        // The button reacts to the press only. The signals from setExpanded pass the new state on
        // to the model.
        if (left && down) {
            QModelIndex index = indexAt(point);
            setExpanded(index, !isExpanded(index));
        }
        return;
    }
    // A plain click beside the items clears the selection; with Ctrl or Shift held it is kept.
    if (modeAtEntry != kMouseBand && !ctrl && !shift)
        tree->SetItemStateRecursive(nullptr, nullptr, 0, LU_TREE_SELECTED);
}

void CLuWorkspaceEditorTreeCtrl::OnTreeMouseMove(Qt::MouseButtons buttons,
                                                 Qt::KeyboardModifiers modifiers,
                                                 const QPoint &point)
{
    currentPoint = point;
    if (mouseMode == kMouseDragNodes) {
        UpdateDragHover();
        return;
    }
    if (mouseMode == kMouseBand) {
        UpdateBandSelection();
        return;
    }
    QPoint moved = point - pressPoint;
    // The distance is the sum of both axes: a move by (3, 1) is still a click, one by (3, 2)
    // starts a drag. The press must have come through this control, and no label may be in
    // editing.
    if (std::abs(moved.x()) + std::abs(moved.y()) > 4 && captured &&
        state() != QAbstractItemView::EditingState &&
        (buttons & (Qt::LeftButton | Qt::RightButton)))
        BeginNodeDrag(buttons, modifiers);
}

void CLuWorkspaceEditorTreeCtrl::BeginNodeDrag(Qt::MouseButtons buttons,
                                               Qt::KeyboardModifiers modifiers)
{
    std::vector<LuNode *> dragged;
    // The modifiers and the button decide what kind of drag starts: the left button without Ctrl
    // or Shift moves the selected nodes.
    tree->CollectItemsByState(&dragged, true, nullptr, LU_TREE_SELECTED, LU_TREE_SELECTED);
    if (!dragged.empty() && (buttons & Qt::LeftButton) &&
        !(modifiers & (Qt::ControlModifier | Qt::ShiftModifier))) {
        // The workspace itself cannot be dragged, and the art view allows no moves. The mode stays
        // kMouseNone, so the release is treated as a click.
        if (dragged.front()->IsKindOf(u"LuEffectWorkspace") || tree->GetViewMode() == LU_VIEW_ART)
            return;
        draggedNodes = dragged;
        // The selected state gives way to the cut state, which the delegate draws faded.
        // draggedNodes remembers the nodes so that a cancelled drag can select them again.
        tree->SetItemStateRecursive(nullptr, nullptr, 0, LU_TREE_SELECTED);
        tree->SetNodeListItemState(draggedNodes, LU_TREE_CUT, LU_TREE_CUT, true);
        mouseMode = kMouseDragNodes;
        LuWorkspaceTreeItem *caret = tree->GetCaretItem();
        // Starts with the caret's key, so that no drop feedback appears until the pointer reaches
        // a different item.
        hoverKey = caret ? caret->Key() : std::u16string();
        viewport()->update();
        expandTimer.start();
        return;
    }
    // Any other drag selects by band.
    scrollTimer.stop();
    // The band starts from each item's selection at this moment, stored by key and not by pointer.
    std::vector<std::pair<std::u16string, bool>> selection;
    for (LuWorkspaceTreeItem *item : tree->Items())
        selection.emplace_back(item->Key(), item->IsSelected());
    band.Begin(selection);
    mouseMode = kMouseBand;
    viewport()->update();
}

// The part of a row that holds its icon, text and swatches, used by the band and by the keyboard's
// menu. An item that is not laid out gives an invalid rectangle.
QRect CLuWorkspaceEditorTreeCtrl::LabelRect(const QModelIndex &index) const
{
    QRect cell = visualRect(index);
    if (!cell.isValid())
        return cell;
    // The cell reaches the column's edge; the label ends where the delegate's content does.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int width = itemDelegateForIndex(index)->sizeHint(option, index).width();
    return QRect(cell.left(), cell.top(), qMin(width, cell.width()), cell.height());
}

void CLuWorkspaceEditorTreeCtrl::UpdateBandSelection()
{
    QRect bandRect = LuWorkspaceBandSelection::BandRect(pressPoint, currentPoint);
    std::vector<LuWorkspaceBandSelection::Item> visible;
    // Starts at the first top-level row and follows the rows as displayed, so items in collapsed
    // branches are not visited.
    for (QModelIndex index = items->index(0, 0, QModelIndex()); index.isValid();
         index = indexBelow(index)) {
        LuWorkspaceTreeItem *item = items->ItemOf(index);
        if (!item)
            continue;
        // Only the rows the band reaches need their label's width.
        QRect cell = visualRect(index);
        // A band from y = 30 to 50 reaches a row from 40 to 59 but not one from 60 to 79. Skipping
        // the others avoids a size request for each row at every mouse move.
        bool reached = cell.top() <= bandRect.bottom() && cell.bottom() >= bandRect.top();
        visible.push_back({item->Key(), reached ? LabelRect(index) : cell});
    }
    std::vector<LuWorkspaceBandSelection::Change> changes = band.Apply(visible, bandRect);
    std::unordered_map<const LuWorkspaceTreeItem *, bool> changed;
    for (const LuWorkspaceBandSelection::Change &change : changes)
        if (const LuWorkspaceTreeItem *item = tree->FindTreeItem(change.key))
            changed.emplace(item, change.selected);
    // Items out of sight (in collapsed branches) keep their selection.
    std::vector<LuWorkspaceTreeItem *> selected;
    bool differs = false;
    for (LuWorkspaceTreeItem *item : tree->Items()) {
        auto found = changed.find(item);
        // An item the band did not change keeps the state it has.
        bool on = found != changed.end() ? found->second : item->IsSelected();
        differs = differs || on != item->IsSelected();
        if (on)
            selected.push_back(item);
    }
    // Most mouse moves change nothing, and then the model and view are left alone. The caret is
    // passed unchanged: a band does not move it.
    if (differs) {
        tree->SetSelectionFromView(selected, tree->CaretItem());
        ApplyStates();
    }
    viewport()->update();
}

void CLuWorkspaceEditorTreeCtrl::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    // The band is painted after the rows and lies over them; an alpha of 32 out of 255 keeps the
    // labels readable.
    if (mouseMode != kMouseBand)
        return;
    QRect rect = LuWorkspaceBandSelection::BandRect(pressPoint, currentPoint);
    QColor frame = palette().color(QPalette::Highlight);
    QColor fill = frame;
    fill.setAlpha(32);
    QPainter painter(viewport());
    painter.fillRect(rect, fill);
    painter.setPen(frame);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void CLuWorkspaceEditorTreeCtrl::UpdateDragHover()
{
    LuWorkspaceTreeItem *hit = HitTestItem(currentPoint);
    std::u16string key = hit ? hit->Key() : std::u16string();
    // Moves within the same item end here, so the expand timer runs on and can fire after half a
    // second of rest.
    if (key == hoverKey)
        return;
    if (hit)
        expandTimer.start(); // restarts
    hoverKey = key;
    // The old target loses its highlight before the new one gets it. Items that are being dragged
    // are not highlighted.
    tree->SetItemStateRecursive(nullptr, nullptr, 0, LU_TREE_DROP_HILITED);
    if (hit && !(hit->state & LU_TREE_CUT))
        if (LuNode *node = tree->GetNodeFromItem(hit))
            tree->SetNodeListItemState({node}, LU_TREE_DROP_HILITED, LU_TREE_DROP_HILITED, false);
    ShowDropFeedback(draggedNodes, hit ? tree->GetNodeFromItem(hit) : nullptr);
    viewport()->update();
}

// Shows in the cursor and the status bar whether the dragged nodes may be dropped on hover, and
// returns the answer.
bool CLuWorkspaceEditorTreeCtrl::ShowDropFeedback(const std::vector<LuNode *> &dragged,
                                                  LuNode *hover)
{
    LuString<LuWChar> reason;
    bool acceptable = CanAcceptNodeDrop(tree, dragged, hover, &reason);
    ILuApplication *app = getLuApp();
    if (acceptable) {
        if (forbiddenCursor) {
            QApplication::restoreOverrideCursor();
            forbiddenCursor = false;
        }
        if (app)
            app->SetStatusText(u"");
    } else {
        // The flag keeps a single forbidden cursor on Qt's stack however many refusing items are
        // passed in a row, so one restore is enough.
        if (!forbiddenCursor) {
            QApplication::setOverrideCursor(Qt::ForbiddenCursor);
            forbiddenCursor = true;
        }
        if (app) {
            std::u16string text = u"Workspace Editor: ";
            // The reason may have no text, and adding a null pointer to the string is not allowed.
            text += reason.GetBuffer() ? reason.GetBuffer() : u"";
            app->SetStatusText(text.c_str());
        }
    }
    return acceptable;
}

void CLuWorkspaceEditorTreeCtrl::OnTreeTimer(int id)
{
    if (id == kExpandTimerID) {
        if (mouseMode == kMouseDragNodes && !hoverKey.empty()) {
            LuWorkspaceTreeItem *hover = tree->FindTreeItem(hoverKey);
            // The item may have moved under the pointer since the timer started, so the hit test
            // is repeated. Only a collapsed item with children that is not itself being dragged is
            // opened.
            if (hover && hover == HitTestItem(currentPoint) &&
                !(hover->state & (LU_TREE_EXPANDED | LU_TREE_CUT)) && !hover->children.empty())
                setExpanded(items->IndexOf(hover), true);
        }
        expandTimer.stop();
        return;
    }
    // While the left button is held above or below the view, each tick scrolls by one row. A
    // pointer inside the view leaves next invalid, and nothing moves.
    if (id == kScrollTimerID && mouseMode != kMouseBand) {
        QModelIndex first = indexAt(QPoint(1, 1));
        if (!first.isValid())
            return;
        QModelIndex next;
        if (currentPoint.y() < 0)
            next = indexAbove(first);
        else if (currentPoint.y() > viewport()->height())
            next = indexBelow(first);
        if (next.isValid())
            scrollTo(next, QAbstractItemView::PositionAtTop);
    }
}

void CLuWorkspaceEditorTreeCtrl::RestoreDraggedSelection()
{
    // Needs draggedNodes as it was at the start of the drag, so EndNodeDrag clears the list only
    // after this call.
    if (draggedNodes.empty())
        return;
    tree->SetItemStateRecursive(nullptr, nullptr, 0, LU_TREE_SELECTED);
    if (LuWorkspaceTreeItem *first = tree->FindTreeItem(draggedNodes.front()))
        tree->SelectTreeItem(first, true);
    // SelectTreeItem has selected the first node for the caret; this marks the complete group
    // again.
    tree->SetNodeListItemState(draggedNodes, LU_TREE_SELECTED, LU_TREE_SELECTED, false);
}

// Ends any mouse mode and resets what belongs to it. With drop false, as when the view is hidden,
// the nodes stay where they are.
void CLuWorkspaceEditorTreeCtrl::EndNodeDrag(const QPoint &point, bool drop)
{
    band.Clear();
    if (mouseMode == kMouseDragNodes) {
        // Both states go first: the drop rebuilds the tree.
        tree->SetItemStateRecursive(nullptr, nullptr, 0, LU_TREE_CUT | LU_TREE_DROP_HILITED);
        // A copy, so that the list handed to the drop does not change if draggedNodes does.
        std::vector<LuNode *> dragged = draggedNodes;
        bool dropped = false;
        if (drop) {
            LuWorkspaceTreeItem *item = HitTestItem(point);
            LuNode *node = item ? tree->GetNodeFromItem(item) : nullptr;
            if (node) {
                tree->SelectTreeItem(item, true);
                LuString<LuWChar> reason;
                // The rules are checked again at the release, because the item under the pointer
                // need not be the one last shown in the feedback.
                if (!dragged.empty() && !dragged.front()->IsKindOf(u"LuEffectWorkspace") &&
                    CanAcceptNodeDrop(tree, dragged, node, &reason)) {
                    DropNodesOnTarget(tree, dragged, node);
                    dropped = true;
                }
            }
        }
        // A cancelled or refused drop gives the dragged nodes their selection back.
        if (!dropped)
            RestoreDraggedSelection();
        if (ILuApplication *app = getLuApp())
            app->SetStatusText(u"");
        if (forbiddenCursor) {
            QApplication::restoreOverrideCursor();
            forbiddenCursor = false;
        }
    } else if (mouseMode == kMouseBand) {
        viewport()->update();
    }
    draggedNodes.clear();
    mouseMode = kMouseNone;
    hoverKey.clear();
    expandTimer.stop();
}

// --- files dropped from outside the program ---

void CLuWorkspaceEditorTreeCtrl::dragEnterEvent(QDragEnterEvent *event)
{
    // Only data with URLs is accepted, which is how files from other programs arrive; dropEvent
    // then keeps the local ones.
    if (event->mimeData() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CLuWorkspaceEditorTreeCtrl::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CLuWorkspaceEditorTreeCtrl::dropEvent(QDropEvent *event)
{
    ILuApplication *app = getLuApp();
    // Files can be added only to an open workspace.
    if (!app || !app->GetWorkspace() || !event->mimeData()) {
        event->ignore();
        return;
    }
    std::vector<std::u16string> paths;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile().toStdU16String());
    QPoint point = event->position().toPoint();
    // The first path that names a workspace decides: the whole drop goes to the main window and
    // nothing is added to this tree. Only when there is no such path do the files go to the node
    // below.
    for (const std::u16string &path : paths) {
        if (path.size() > LU_DROPPED_PATH_MAX || !IsWorkspaceFilePath(path))
            continue;
        // The main window opens workspaces; it receives the whole drop and owns it.
        auto *drop = new LuDropFiles;
        drop->paths = paths;
        drop->x = point.x();
        drop->y = point.y();
        // The drop changes owner only if the message was posted; otherwise it is deleted here.
        if (!LuPostMessage(app->GetMainWindow(), LU_WM_DROPFILES, reinterpret_cast<intptr_t>(drop),
                           0))
            delete drop;
        event->acceptProposedAction();
        return;
    }
    // Stays null when the files land beside the items.
    LuNode *target = nullptr;
    if (LuWorkspaceTreeItem *item = HitTestItem(point))
        target = tree->GetNodeFromItem(item);
    SetWaitCursor(true);
    AddDroppedFiles(tree, paths, target);
    SetWaitCursor(false);
    event->acceptProposedAction();
}
