// The scope around a tree edit that changes many nodes (paste, cut, delete, moves): while it
// lives the tree defers every host message to one rebuild, the host's message block is open,
// and, when an undo record is being recorded, begin and end message-block markers surround the
// changes inside it, so that undoing or redoing the record is batched the same way.
#pragma once

#include "LuWorkspaceTreeModel.h"

#include <memory>

class LuUtilMessageBlock;

class TreeEditScope
{
public:
    // Opens the batch, then the message block, then adds the begin marker to the open record.
    explicit TreeEditScope(LuWorkspaceTreeModel *tree);
    // Adds the end marker, closes the message block, then ends the batch (the tree rebuilds).
    ~TreeEditScope();
    TreeEditScope(const TreeEditScope &) = delete;
    TreeEditScope &operator=(const TreeEditScope &) = delete;

private:
    LuWorkspaceTreeModel *tree;
    std::unique_ptr<LuUtilMessageBlock> messageBlock;
    std::unique_ptr<LuWorkspaceTreeModel::BatchGuard> batch;
};
