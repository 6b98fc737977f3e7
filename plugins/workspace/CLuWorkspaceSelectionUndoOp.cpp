/*
 * Saves a selection as node keys and selects those nodes again on undo or on redo, as the flag
 * says. Both directions meet in RestoreSelection, which leaves the work to Select once the tree
 * has settled. Select turns the keys back into nodes through the application, so deleted nodes
 * drop out.
 */
#include "CLuWorkspaceSelectionUndoOp.h"

#include "ILuApplication.h"
#include "LuWorkspaceNodeKey.h"
#include "LuWorkspaceTreeModel.h"

CLuWorkspaceSelectionUndoOp::CLuWorkspaceSelectionUndoOp(LuWorkspaceTreeModel *treeModel,
                                                         const std::vector<LuNode *> *nodes,
                                                         bool undoRestores)
    : LuUndoOp(u"CLuWorkspaceSelectionUndoOp")
    , restoreOnUndo(undoRestores)
{
    if (!treeModel)
        return;
    tree = treeModel->Handle();
    // The handle is already set here, so a record without keys still acts if a view exists later:
    // it selects the root item.
    if (!treeModel->HasView() || !nodes)
        return;
    for (LuNode *node : *nodes)
        keys.push_back(FormatNodeKey(node));
}

CLuWorkspaceSelectionUndoOp::~CLuWorkspaceSelectionUndoOp() = default;

void CLuWorkspaceSelectionUndoOp::Undo()
{
    if (restoreOnUndo)
        RestoreSelection();
}

void CLuWorkspaceSelectionUndoOp::Redo()
{
    if (!restoreOnUndo)
        RestoreSelection();
}

void CLuWorkspaceSelectionUndoOp::RestoreSelection()
{
    std::shared_ptr<LuWorkspaceTreeModel *> handle = tree.lock();
    LuWorkspaceTreeModel *model = handle ? *handle : nullptr;
    if (!model || !model->HasView())
        return;
    // Inside a batch the rebuild at its end would put back the selection it saved.
    std::weak_ptr<LuWorkspaceTreeModel *> weak = tree;
    // The deferred call gets copies of the keys and the handle, so it needs nothing from this
    // record when it runs.
    std::vector<std::u16string> saved = keys;
    model->RunWhenSettled([weak, saved] { Select(weak, saved); });
}

void CLuWorkspaceSelectionUndoOp::Select(const std::weak_ptr<LuWorkspaceTreeModel *> &tree,
                                         const std::vector<std::u16string> &keys)
{
    // Checked again because the model or its view may have gone while the call was waiting.
    std::shared_ptr<LuWorkspaceTreeModel *> handle = tree.lock();
    LuWorkspaceTreeModel *model = handle ? *handle : nullptr;
    ILuApplication *app = getLuApp();
    if (!model || !model->HasView() || !app)
        return;
    std::vector<LuNode *> nodes;
    for (const std::u16string &key : keys) {
        LuNodeID id(ParseNodeIDKey(key.c_str()));
        if (LuNode *node = app->FindNode(&id))
            nodes.push_back(node);
    }
    model->SetItemStateRecursive(nullptr, nullptr, 0, LU_TREE_SELECTED);
    // With keys A, B and C and A deleted, nodes holds B and C: B becomes the caret, then both are
    // marked.
    LuWorkspaceTreeItem *caret = nodes.empty() ? model->Root() : model->FindTreeItem(nodes.front());
    model->SelectTreeItem(caret, true);
    model->SetNodeListItemState(nodes, LU_TREE_SELECTED, LU_TREE_SELECTED, false);
}
