// The base of every undo record: a named operation that may hold child operations and is undone
// and redone as a whole. The plain class is the named container that groups several operations;
// concrete kinds override Undo and Redo (and their destructor), nothing else.
//
// An operation never keeps a pointer to a live tree node: it keeps identities and looks the
// nodes up through the host every time it runs, and keeps detached snapshots made with
// LuNode::Clone. Only the host's undo manager calls ExecuteUndo and ExecuteRedo, and only on
// top-level operations.
#pragma once

#include "LuCoreAPI.h"
#include "LuLinkedList.h"
#include "LuNodeID.h"
#include "LuString.h"

#include <cstdint>

class LuNode;

class LU_CORE_API LuUndoOp
{
public:
    typedef LuLinkedList<LuUndoOp *>::iterator iterator;
    typedef LuLinkedList<LuUndoOp *>::const_iterator const_iterator;

    // A null name gives an empty name.
    explicit LuUndoOp(const LuWChar *opName);
    // Deletes every child operation.
    virtual ~LuUndoOp();

    // Status "Executing undo: <name>...", the children last first, then this operation's own
    // Undo; status "Ready" and the operation counts as undone.
    virtual void ExecuteUndo();
    // Status "Executing redo: <name>...", this operation's own Redo, then the children first to
    // last; status "Ready" and the operation no longer counts as undone.
    virtual void ExecuteRedo();

    // Appends op and takes ownership of it (null is ignored).
    void AddChild(LuUndoOp *op);
    // Removes every occurrence of op from the children and deletes it.
    void RemoveChild(LuUndoOp *op);
    void RemoveAllChildren();
    int GetNumChildren() const { return children.GetCount(); }
    iterator BeginChild() { return children.Begin(); }
    iterator EndChild() { return children.End(); }
    const_iterator BeginChild() const { return children.Begin(); }
    const_iterator EndChild() const { return children.End(); }

    LuString<LuWChar> GetOpName() const { return name; }
    bool IsUndone() const { return undone; }

    LuUndoOp(const LuUndoOp &) = delete;
    LuUndoOp &operator=(const LuUndoOp &) = delete;

protected:
    // This operation's own change; nothing in the plain container.
    virtual void Undo();
    virtual void Redo();

    void UndoChildren();
    void RedoChildren();

    // --- helpers for the concrete kinds ---
    // "Executing undo: <name>..." or "Executing redo: <name>..." in the host's status bar.
    void ShowExecuting(bool undo) const;
    // "Ready" in the host's status bar.
    static void ShowReady();
    // Asks every editor plug-in to write its pending edits into the nodes.
    static void RequestCommit();
    // The live node registered under id, or null (no host, null identity, no such node).
    static LuNode *Find(const LuNodeID &id);
    // Broadcasts message for node (first parameter) with a null sender.
    static void BroadcastNode(int message, LuNode *node, intptr_t param2 = 0);
    // Clears the identities of a snapshot and its branch, then deletes it: a snapshot carries
    // the identities of live nodes, and its destructor must not unregister them.
    static void DeleteSnapshot(LuNode *snapshot);

    LuLinkedList<LuUndoOp *> children;
    bool undone;
    LuString<LuWChar> name;
};
