// The undo record that brings the tree's selection back: cut, delete and paste open one around
// their changes and add a second inside, so that undoing selects what was selected before the
// edit and redoing selects what the edit selected. It keeps the nodes by their keys only and the
// tree by a handle that expires with it, so it restores whatever of the selection still exists.
#pragma once

#include "LuUndoOp.h"

#include <memory>
#include <string>
#include <vector>

class LuNode;
class LuWorkspaceTreeModel;

class CLuWorkspaceSelectionUndoOp : public LuUndoOp
{
public:
    // Keeps the keys of nodes in list order; nothing is kept without a tree view or a list.
    // restoreOnUndo: the selection comes back on undo (true) or on redo (false).
    CLuWorkspaceSelectionUndoOp(LuWorkspaceTreeModel *tree, const std::vector<LuNode *> *nodes,
                                bool restoreOnUndo);
    ~CLuWorkspaceSelectionUndoOp() override;

    // Selects the kept nodes that still exist: the first one (the root item when none exists)
    // as the caret with notification, then all of them; while the tree defers host messages,
    // once it has rebuilt. Nothing once the tree view is gone.
    void RestoreSelection();

protected:
    void Undo() override;
    void Redo() override;

private:
    static void Select(const std::weak_ptr<LuWorkspaceTreeModel *> &tree,
                       const std::vector<std::u16string> &keys);

    std::weak_ptr<LuWorkspaceTreeModel *> tree;
    std::vector<std::u16string> keys;
    bool restoreOnUndo;
};
