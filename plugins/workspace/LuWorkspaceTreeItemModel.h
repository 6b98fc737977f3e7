// The Qt face of the tree model: rows are the model's items, the item pointer is the index's
// internal pointer. It only reads what the items cache, so painting never reaches a node.
#pragma once

#include <QAbstractItemModel>

class LuWorkspaceTreeModel;
class QIcon;
struct LuWorkspaceTreeItem;

class LuWorkspaceTreeItemModel final : public QAbstractItemModel
{
    Q_OBJECT
public:
    // Extra roles the delegate reads.
    enum Role {
        OverlayRole = Qt::UserRole + 1, // int 0 to 7
        SwatchRole,                     // QColor of a colour variable (invalid when none)
        ColourThumbnailRole,            // QImage
        AlphaThumbnailRole,             // QImage
        HostIconRole                    // int: the host icon index of the item's image
    };

    explicit LuWorkspaceTreeItemModel(LuWorkspaceTreeModel *tree, QObject *parent = nullptr);

    LuWorkspaceTreeItem *ItemOf(const QModelIndex &index) const;
    QModelIndex IndexOf(LuWorkspaceTreeItem *item) const;
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    void ItemChanged(LuWorkspaceTreeItem *item);
    // The picture an item shows; null when the host has none.
    const QIcon *IconOf(const LuWorkspaceTreeItem *item) const;

    QModelIndex index(int row, int column, const QModelIndex &parent) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent) const override;
    int columnCount(const QModelIndex &parent) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

Q_SIGNALS:
    // The label editor produced a name the node may not take.
    void InvalidName(const QString &key, const QString &text);

private:
    LuWorkspaceTreeModel *tree;
};
