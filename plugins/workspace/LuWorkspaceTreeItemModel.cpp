/*
 * Presents the workspace tree to Qt views as a one-column item model. It holds no rows of its own:
 * each index carries a pointer to a tree item, and the text, pictures and colours are read from
 * that item when a view asks. Edits go the other way, from setData through a queued call to the
 * tree model's rename, and a refused name comes back as the InvalidName signal. Since indexes hold
 * plain pointers, one must not be used after its item is gone.
 */
#include "LuWorkspaceTreeItemModel.h"

#include "ILuApplication.h"
#include "LuNode.h"
#include "LuWorkspaceProperties.h"
#include "LuWorkspaceTreeModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QIcon>

LuWorkspaceTreeItemModel::LuWorkspaceTreeItemModel(LuWorkspaceTreeModel *treeModel,
                                                   QObject *parentObject)
    : QAbstractItemModel(parentObject)
    , tree(treeModel)
{}

// An invalid index gives null, which callers here must handle, as Qt uses such an index for the
// invisible level above the root.
LuWorkspaceTreeItem *LuWorkspaceTreeItemModel::ItemOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<LuWorkspaceTreeItem *>(index.internalPointer()) : nullptr;
}

// The row is asked of the item each time, so the index fits the item's present position among its
// siblings. Null gives an invalid index.
QModelIndex LuWorkspaceTreeItemModel::IndexOf(LuWorkspaceTreeItem *item) const
{
    return item ? createIndex(item->Row(), 0, item) : QModelIndex();
}

// Makes views read all roles of one row again; a null item emits nothing.
void LuWorkspaceTreeItemModel::ItemChanged(LuWorkspaceTreeItem *item)
{
    QModelIndex at = IndexOf(item);
    if (at.isValid())
        Q_EMIT dataChanged(at, at);
}

const QIcon *LuWorkspaceTreeItemModel::IconOf(const LuWorkspaceTreeItem *item) const
{
    ILuApplication *app = getLuApp();
    int icon = LuWorkspaceTreeModel::HostIconForKey(item->iconKey, item->IsExpanded());
    // The host's icons may be missing (no table yet): then the item has no picture.
    return app ? app->GetIcon(icon, 0) : nullptr;
}

QModelIndex LuWorkspaceTreeItemModel::index(int row, int column,
                                            const QModelIndex &parentIndex) const
{
    if (column != 0 || row < 0)
        return QModelIndex();
    // The tree's root is itself a visible row, the single row 0 below the invalid index. Its
    // children are reached only through the root's own index.
    if (!parentIndex.isValid()) {
        LuWorkspaceTreeItem *root = tree->Root();
        return root && row == 0 ? createIndex(0, 0, root) : QModelIndex();
    }
    LuWorkspaceTreeItem *item = ItemOf(parentIndex);
    // Negative rows were turned away above, so the cast below can't wrap. With three children,
    // rows 0 to 2 give an index and row 3 gives an invalid one.
    if (!item || row >= static_cast<int>(item->children.size()))
        return QModelIndex();
    return createIndex(row, 0, item->children[static_cast<size_t>(row)].get());
}

// The root has no parent item and so answers with an invalid index, which mirrors how index()
// hands out the root.
QModelIndex LuWorkspaceTreeItemModel::parent(const QModelIndex &child) const
{
    LuWorkspaceTreeItem *item = ItemOf(child);
    return item && item->parent ? IndexOf(item->parent) : QModelIndex();
}

int LuWorkspaceTreeItemModel::rowCount(const QModelIndex &parentIndex) const
{
    if (!parentIndex.isValid())
        return tree->Root() ? 1 : 0;
    LuWorkspaceTreeItem *item = ItemOf(parentIndex);
    return item ? static_cast<int>(item->children.size()) : 0;
}

int LuWorkspaceTreeItemModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant LuWorkspaceTreeItemModel::data(const QModelIndex &index, int role) const
{
    LuWorkspaceTreeItem *item = ItemOf(index);
    if (!item)
        return QVariant();
    switch (role) {
    // Both roles give the same text, so the label editor starts with what the row shows.
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdU16String(item->text);
    case Qt::DecorationRole: {
        const QIcon *picture = IconOf(item);
        return picture ? QVariant(*picture) : QVariant();
    }
    case Qt::FontRole:
        if (item->bold) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return QVariant();
    case Qt::ForegroundRole: {
        // Read for each request, so a saved change of the flags shows at the next repaint; the
        // values come from the process-wide cache.
        WorkspaceViewFlags flags;
        GetWorkspaceProperties(&flags);
        if (flags.showExtendedTreeView && item->Overlay() == 2)
            return QBrush(QColor(255, 0, 0));
        return QVariant();
    }
    case Qt::ToolTipRole: {
        // The node's description; asked only of a live node, never while the tree changes.
        ILuApplication *app = getLuApp();
        LuNode *node = tree->GetNodeFromItem(item);
        if (tree->IsUpdating() || !app || !app->GetWorkspace() || !node)
            return QString();
        const LuWChar *description = node->GetDescription();
        return description ? QString::fromStdU16String(description) : QString();
    }
    case OverlayRole:
        return item->Overlay();
    case SwatchRole:
        if (!item->hasColour)
            return QVariant();
        // Colour components can lie outside 0 to 1, which QColor doesn't accept here, so each is
        // clamped: 1.8 becomes 1.0 and -0.2 becomes 0.0.
        return QColor::fromRgbF(
            qBound(0.0f, item->colour[0], 1.0f), qBound(0.0f, item->colour[1], 1.0f),
            qBound(0.0f, item->colour[2], 1.0f), qBound(0.0f, item->colour[3], 1.0f));
    case ColourThumbnailRole:
        return item->colourThumbnail.isNull() ? QVariant() : QVariant(item->colourThumbnail);
    case AlphaThumbnailRole:
        return item->alphaThumbnail.isNull() ? QVariant() : QVariant(item->alphaThumbnail);
    // The icon's number, where the decoration role gives the picture itself.
    case HostIconRole:
        return LuWorkspaceTreeModel::HostIconForKey(item->iconKey, item->IsExpanded());
    default:
        return QVariant();
    }
}

Qt::ItemFlags LuWorkspaceTreeItemModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Labels are edited through the view's own requests only (the rename command, F2).
    if (tree->GetViewMode() != LU_VIEW_ART)
        result |= Qt::ItemIsEditable;
    return result;
}

bool LuWorkspaceTreeItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    LuWorkspaceTreeItem *item = ItemOf(index);
    if (!item || role != Qt::EditRole)
        return false;
    // The rename runs once the view has closed its label editor: it rebuilds rows, which would
    // take the editor away while the view is still finishing with it. The item is found again
    // by its key.
    QString text = value.toString();
    // Key and text are copied into the call instead of the item pointer, because the item may be
    // deleted before the call runs. Passing this as context drops the call if the model is
    // destroyed first.
    std::u16string key = item->Key();
    QMetaObject::invokeMethod(
        this,
        [this, key, text] {
            // An item that has disappeared meanwhile ends the rename silently; only a negative
            // result from the tree reports an invalid name.
            LuWorkspaceTreeItem *renamed = tree->FindTreeItem(key);
            if (renamed && tree->RenameFromLabel(renamed, text.toStdU16String()) < 0)
                Q_EMIT InvalidName(QString::fromStdU16String(key), text);
        },
        Qt::QueuedConnection);
    // The label itself changes only through the rename message coming back.
    return true;
}
