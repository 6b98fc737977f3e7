/*
 * Keeps an undo history as three lists of operations in a layer: open, undoable and redoable. An
 * edit opens an operation, adds or opens more inside it and closes it again; closing the outermost
 * one moves it to the undo list, from where Undo and Redo pass it back and forth. The back of each
 * list is its active end. A nested operation belongs to its parent, so only outermost operations
 * reach the undo and redo lists. The calls work on the current layer and do nothing useful until
 * Initialize or CreateLayers has made one.
 */
#include "CLuUndoManager.h"

#include "LuUndoOp.h"

#include <new>

namespace {

// Deletes every operation of the list, front to back, and empties it.
void DeleteAll(LuLinkedList<LuUndoOp *> *list)
{
    while (!list->IsEmpty()) {
        LuUndoOp *op = *list->Begin();
        // The element leaves the list before its operation is deleted, so the list never holds a
        // pointer to a deleted operation.
        list->Erase(list->Begin());
        delete op;
    }
}

// The position of the list's back element (the list walks forward only); the end position
// for an empty list.
LuLinkedList<LuUndoOp *>::iterator Last(LuLinkedList<LuUndoOp *> *list)
{
    LuLinkedList<LuUndoOp *>::iterator last = list->End();
    for (LuLinkedList<LuUndoOp *>::iterator it = list->Begin(); it != list->End(); ++it)
        last = it;
    return last;
}

// Takes the operation at the back of a non-empty list off it.
LuUndoOp *PopBack(LuLinkedList<LuUndoOp *> *list)
{
    // The list must not be empty: Last would then give the end position, which cannot be
    // dereferenced. The callers test IsEmpty first.
    LuLinkedList<LuUndoOp *>::iterator last = Last(list);
    LuUndoOp *op = *last;
    list->Erase(last);
    return op;
}

} // namespace

// --- layer ---

CLuUndoStackLayer::CLuUndoStackLayer() = default;

CLuUndoStackLayer::~CLuUndoStackLayer()
{
    DeleteRedoList();
    DeleteUndoList();
    DeleteOpenOperations();
}

void CLuUndoStackLayer::DeleteRedoList()
{
    DeleteAll(&redoList);
}

void CLuUndoStackLayer::DeleteUndoList()
{
    DeleteAll(&undoList);
}

void CLuUndoStackLayer::DeleteOpenOperations()
{
    // Only the front operation is deleted. The others on the stack are its descendants through
    // AddChild, so deleting them here as well would free them twice.
    if (!openStack.IsEmpty())
        delete *openStack.Begin();
    openStack.RemoveAll();
}

// --- manager ---

CLuUndoManager::CLuUndoManager()
    : numLayers(0)
    , currentLayer(0)
    , layers(nullptr)
{}

CLuUndoManager::~CLuUndoManager()
{
    DeleteLayers();
}

bool CLuUndoManager::Initialize()
{
    CreateLayers(1);
    return layers != nullptr;
}

void CLuUndoManager::CreateLayers(int count)
{
    DeleteLayers();
    if (count < 1)
        count = 1;
    // When the allocation fails, the fields keep the values DeleteLayers gave them: no layers and
    // a count of 0. Initialize reports that as false.
    layers = new (std::nothrow) CLuUndoStackLayer[count];
    if (!layers)
        return;
    numLayers = count;
    currentLayer = 0;
}

void CLuUndoManager::DeleteLayers()
{
    delete[] layers;
    layers = nullptr;
    numLayers = 0;
    currentLayer = 0;
}

void CLuUndoManager::Uninitialize()
{
    DeleteLayers();
}

CLuUndoStackLayer *CLuUndoManager::Current()
{
    return layers ? &layers[currentLayer] : nullptr;
}

const CLuUndoStackLayer *CLuUndoManager::GetCurrentLayer() const
{
    return layers ? &layers[currentLayer] : nullptr;
}

bool CLuUndoManager::BeginNamedUndoOp(const LuWChar *name)
{
    return BeginUndoOp(new LuUndoOp(name));
}

bool CLuUndoManager::BeginUndoOp(LuUndoOp *op)
{
    if (!op)
        return false;
    CLuUndoStackLayer *layer = Current();
    if (!layer) {
        // Nothing could own it.
        delete op;
        return false;
    }
    if (!layer->openStack.IsEmpty()) {
        // The parent must be looked up before op is pushed; afterwards the back of the stack would
        // be op itself.
        LuUndoOp *innermost = *Last(&layer->openStack);
        if (innermost)
            innermost->AddChild(op);
    }
    return layer->openStack.PushBack(op);
}

bool CLuUndoManager::AddUndoOp(LuUndoOp *op)
{
    if (!op)
        return false;
    CLuUndoStackLayer *layer = Current();
    LuUndoOp *innermost = nullptr;
    if (layer && !layer->openStack.IsEmpty())
        innermost = *Last(&layer->openStack);
    if (!innermost) {
        // A finished operation with no group to join: nothing would ever own it.
        delete op;
        return false;
    }
    innermost->AddChild(op);
    return true;
}

void CLuUndoManager::EndUndoOp()
{
    CLuUndoStackLayer *layer = Current();
    if (!layer || layer->openStack.IsEmpty())
        return;
    // With a count of 1 the outermost operation is closing, and ownership goes to the undo list.
    // With A open and B inside it, the first call only takes B off the stack, since A owns it; the
    // second puts A on the undo list.
    if (layer->openStack.GetCount() == 1) {
        layer->undoList.PushBack(*layer->openStack.Begin());
        layer->DeleteRedoList();
    }
    PopBack(&layer->openStack);
}

void CLuUndoManager::Undo()
{
    CLuUndoStackLayer *layer = Current();
    if (!layer || layer->undoList.IsEmpty())
        return;
    // The operation is in neither list while it executes. With A, B, C undoable, two calls leave A
    // in the undo list and C, B in the redo list, so Redo takes B first.
    LuUndoOp *op = PopBack(&layer->undoList);
    op->ExecuteUndo();
    layer->redoList.PushBack(op);
}

void CLuUndoManager::Redo()
{
    CLuUndoStackLayer *layer = Current();
    if (!layer || layer->redoList.IsEmpty())
        return;
    LuUndoOp *op = PopBack(&layer->redoList);
    op->ExecuteRedo();
    layer->undoList.PushBack(op);
}

bool CLuUndoManager::CanUndo() const
{
    const CLuUndoStackLayer *layer = GetCurrentLayer();
    return layer && !layer->undoList.IsEmpty();
}

bool CLuUndoManager::CanRedo() const
{
    const CLuUndoStackLayer *layer = GetCurrentLayer();
    return layer && !layer->redoList.IsEmpty();
}

namespace {

LuString<LuWChar> LastName(const LuLinkedList<LuUndoOp *> &list)
{
    const LuUndoOp *last = nullptr;
    for (LuLinkedList<LuUndoOp *>::const_iterator it = list.Begin(); it != list.End(); ++it)
        last = *it;
    return last ? last->GetOpName() : LuString<LuWChar>();
}

} // namespace

LuString<LuWChar> CLuUndoManager::GetUndoName() const
{
    const CLuUndoStackLayer *layer = GetCurrentLayer();
    return layer ? LastName(layer->undoList) : LuString<LuWChar>();
}

LuString<LuWChar> CLuUndoManager::GetRedoName() const
{
    const CLuUndoStackLayer *layer = GetCurrentLayer();
    return layer ? LastName(layer->redoList) : LuString<LuWChar>();
}

bool CLuUndoManager::IsUndoOpOpen() const
{
    const CLuUndoStackLayer *layer = GetCurrentLayer();
    if (!layer || layer->openStack.IsEmpty())
        return false;
    LuLinkedList<LuUndoOp *>::const_iterator last = layer->openStack.Begin();
    for (LuLinkedList<LuUndoOp *>::const_iterator it = layer->openStack.Begin();
         it != layer->openStack.End(); ++it)
        last = it;
    return *last != nullptr;
}

void CLuUndoManager::ClearAll()
{
    if (!layers)
        return;
    // Every layer above 0 is emptied on the way down, and layer 0 after the loop.
    while (currentLayer > 0) {
        layers[currentLayer].DeleteRedoList();
        layers[currentLayer].DeleteUndoList();
        --currentLayer;
    }
    layers[0].DeleteRedoList();
    layers[0].DeleteUndoList();
}
