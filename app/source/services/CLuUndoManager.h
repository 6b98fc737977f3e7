// The host's undo history: closed operations that can be undone, undone operations that can be
// redone, and the stack of operations still open while an edit is being recorded. Editors reach
// it only through the host interface, whose undo operations forward to it one to one.
#pragma once

#include "LuLinkedList.h"
#include "LuString.h"

class LuUndoOp;

// One independent history.
class CLuUndoStackLayer
{
public:
    CLuUndoStackLayer();
    // Deletes the operations of the redo list, then of the undo list. An operation still open
    // is deleted with the outermost open one (which owns the nested ones), so an edit that was
    // never closed does not leak.
    virtual ~CLuUndoStackLayer();

    // Deletes the redo list's operations, front to back.
    void DeleteRedoList();
    void DeleteUndoList();
    // Deletes the outermost open operation (and with it the nested ones) and empties the stack.
    void DeleteOpenOperations();

    LuLinkedList<LuUndoOp *> undoList;  // closed; oldest at the front, next to undo at the back
    LuLinkedList<LuUndoOp *> redoList;  // undone; next to redo at the back
    LuLinkedList<LuUndoOp *> openStack; // open; outermost at the front, innermost at the back
};

class CLuUndoManager
{
public:
    // No layers.
    CLuUndoManager();
    virtual ~CLuUndoManager();

    // One empty layer, current. Always true.
    bool Initialize();
    // Replaces the layers by count empty ones (at least one) and makes layer 0 current.
    void CreateLayers(int count);
    void DeleteLayers();
    void Uninitialize();

    // Opens a new plain container operation with that name.
    bool BeginNamedUndoOp(const LuWChar *name);
    // Opens op (ownership passes here): it becomes a child of the innermost open operation,
    // when there is one, and then the innermost itself. False for a null op or without layers.
    bool BeginUndoOp(LuUndoOp *op);
    // Adds a finished op as a child of the innermost open operation without opening it.
    // Without an open operation nothing could own it, so it is deleted (false).
    bool AddUndoOp(LuUndoOp *op);
    // Closes the innermost open operation; closing the outermost puts it at the back of the
    // undo list and deletes every redoable operation. Nothing open: nothing happens.
    void EndUndoOp();

    // Undoes the last closed operation and moves it to the redo list.
    void Undo();
    // Redoes the last undone operation and moves it back to the undo list.
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    bool IsUndoOpOpen() const;
    // The names of the operations Undo and Redo would act on next; empty when there is none.
    LuString<LuWChar> GetUndoName() const;
    LuString<LuWChar> GetRedoName() const;

    // Empties the undo and redo lists of every layer from the current one down to layer 0 and
    // leaves layer 0 current. Open operations stay open.
    void ClearAll();

    int GetNumLayers() const { return numLayers; }
    // The current layer (null without layers); for inspection.
    const CLuUndoStackLayer *GetCurrentLayer() const;

private:
    CLuUndoStackLayer *Current();

    int numLayers;
    int currentLayer;
    CLuUndoStackLayer *layers;
};
