// The edits of the workspace tree that change the structure of the workspace: deleting a node or
// the selection, renaming, the checks of where a node may go, inserting a node into or beside a
// target, moving a node, and reordering a node among its siblings. Each edit changes core nodes,
// records what it did with the host's undo operations and tells the rest of the system through
// the host's broadcasts; the tree's items follow only when those messages come back to the
// model, so no edit changes items itself except to select them.
//
// The object is a light handle on the tree model: make one wherever an edit runs (a command
// handler, the clipboard, the label editor). Every call comes on the user-interface thread.
#pragma once

#include "LuString.h"

#include <vector>

class LuNode;
class LuWorkspaceTreeModel;

class LuWorkspaceNodeEdits
{
public:
    explicit LuWorkspaceNodeEdits(LuWorkspaceTreeModel *tree);

    // --- the selection the edits act on ---
    // The node when exactly one item is selected (every item counted), else null.
    LuNode *GetSingleSelectedNode() const;
    // The selected items' nodes in tree order; with topOnly an item below a selected item is
    // left out, so a selected subtree counts once through its top node.
    std::vector<LuNode *> SelectedNodes(bool topOnly) const;

    // --- deleting and renaming ---
    // Takes the node out of the tree as one undo group "Node Delete Undo". With detachOnly the
    // node stays alive, without a parent, for the caller (a move); otherwise it is deleted.
    void DeleteNode(LuNode *node, bool detachOnly);
    // The same for a list, in one group; the active effect moves to the first effect left
    // beside it, else to the first effect left in the workspace. Nothing for an empty list or
    // one that starts with the workspace. A node listed below another listed node goes with
    // that node.
    void DeleteNodes(const std::vector<LuNode *> &nodes, bool detachOnly);
    // Renames with undo and tells the nodes whose references changed. False, with nothing
    // changed and no message, when the name is not valid for the node among its siblings.
    // Renaming a variable or texture object that shaders refer to writes a warning to the
    // output window (and, the first time in a run, shows it in a box) even when it is refused.
    bool RenameNode(LuNode *node, LuString<LuWChar> newName);

    // --- where a node may go ---
    // Whether source may be placed into target (beside false) or, failing that, beside it
    // under target's parent (beside true). On false, reason says why.
    bool CanDropNodes(LuNode *source, LuNode *target, LuString<LuWChar> *reason, bool *beside,
                      bool ignoreNameConflicts);
    // CanDropNodes for every node of the list; the first refusal gives its reason.
    bool CanDropNodeList(const std::vector<LuNode *> *nodes, LuNode *target,
                         LuString<LuWChar> *reason, bool ignoreNameConflicts);
    // Inserts a node without a parent into target, or beside it under target's parent, with
    // undo. Its pass, stage or slot index is renumbered for the place first. On false the
    // node is still the caller's.
    bool InsertPastedNode(LuNode *target, bool ignoreNameConflicts, LuNode *node);

    // --- moving ---
    // Moves node into or beside target as one undo group "Node Drag and Drop Undo". Nothing
    // when the move is not allowed. When the insertion is refused after all, the node goes back
    // where it was, so it never ends up outside the workspace.
    void MoveNodeByDrag(LuNode *node, LuNode *target);
    // The keyboard's reorder: the caret node moves above its previous sibling item (up) or
    // below its next one, as one undo group "Node Move Up Undo" or "Node Move Down Undo". The
    // two nodes keep their parent and exchange their places (and their pass, stage or slot
    // indices when both are of one kind). False, with nothing done, outside the Effect and
    // Debug views, unless exactly one item is selected, or when there is no such sibling.
    bool MoveCaretNode(bool up);

    // --- the commands on the selection ---
    // Copies the selected top nodes to the clipboard and deletes them; delete only deletes.
    // One undo entry, which also brings the selection back. Nothing in the Art view, without a
    // selection, or when the workspace is selected first.
    void CutSelectedNodes();
    void DeleteSelectedNodes();

    // Broadcasts a node message; after a node added or updated, a tree that had the focus
    // before the message has it again.
    void Broadcast(int message, LuNode *node, intptr_t param2 = 0) const;

private:
    void RemoveSelection(bool cut);
    // Takes a node out for deletion: announces its removal, clears the references to it,
    // removes it and updates its parent; next receives the sibling that followed the node.
    void TakeOutOfParent(LuNode *node, LuNode **next);
    // Records the deletion, then detaches or deletes the node.
    void FinishDeletion(LuNode *node, LuNode *next, bool detachOnly);
    // The active effect after the insertion of node below owner (an effect, or an effect group
    // holding one, becomes active when there was none); otherwise owner is updated.
    void ActivateInsertedEffect(LuNode *node, LuNode *owner);
    // Puts a node that a move took out back in front of next under parent, with undo. False
    // when even that is refused: the node is then deleted (its deletion is recorded already).
    bool PutBack(LuNode *node, LuNode *parent, LuNode *next);
    // Places node right after anchor under their common parent.
    void PlaceAfterSibling(LuNode *node, LuNode *anchor);

    LuWorkspaceTreeModel *tree;
};
