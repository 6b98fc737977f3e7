/*
 * Switches a model's orientation or a texture's origin between the value read at construction and
 * the value passed in. The two classes are built alike: Undo and Redo differ only in the value
 * they hand to Apply, which finds the node by identity, checks its kind, sets the value and then
 * broadcasts the change.
 */
#include "LuOrientationUndoOp.h"

#include "ILuApplication.h"

// --- model orientation ---

LuModelOrientationChangeUndoOp::LuModelOrientationChangeUndoOp(LuModelData *model,
                                                               LuModelOrientation orientation)
    : LuModelOrientationChangeUndoOp(model, orientation, u"Orientation Change")
{}

LuModelOrientationChangeUndoOp::LuModelOrientationChangeUndoOp(LuModelData *model,
                                                               LuModelOrientation orientation,
                                                               const LuWChar *opName)
    : LuUndoOp(opName)
    , oldOrientation(LU_MODEL_ORIENTATION_LHS)
    , newOrientation(orientation)
{
    // With a model, its present orientation replaces the LHS default and becomes what Undo
    // restores.
    if (model) {
        nodeID = model->GetNodeID();
        oldOrientation = model->GetOrientation();
    }
}

void LuModelOrientationChangeUndoOp::Undo()
{
    ShowExecuting(true);
    Apply(oldOrientation);
    ShowReady();
}

void LuModelOrientationChangeUndoOp::Redo()
{
    ShowExecuting(false);
    Apply(newOrientation);
    ShowReady();
}

void LuModelOrientationChangeUndoOp::Apply(LuModelOrientation value)
{
    LuNode *node = Find(nodeID);
    // The kind check guards the static_cast below, since an identity says nothing about the class
    // of the node found under it.
    if (!node || !node->IsKindOf(u"LuModelData"))
        return;
    // The value is set before the broadcast, so receivers that read the node already see the new
    // orientation.
    static_cast<LuModelData *>(node)->SetOrientation(value);
    BroadcastNode(LU_MSG_MODEL_ORIENTATION_CHANGED, node);
}

// --- texture origin ---

LuTextureOriginChangeUndoOp::LuTextureOriginChangeUndoOp(LuTextureVariable *texture,
                                                         LuTextureOrigin origin)
    : LuTextureOriginChangeUndoOp(texture, origin, u"Orientation Change")
{}

LuTextureOriginChangeUndoOp::LuTextureOriginChangeUndoOp(LuTextureVariable *texture,
                                                         LuTextureOrigin origin,
                                                         const LuWChar *opName)
    : LuUndoOp(opName)
    , oldOrigin(LU_TEXTURE_ORIGIN_TOP_LEFT)
    , newOrigin(origin)
{
    if (texture) {
        nodeID = texture->GetNodeID();
        oldOrigin = texture->GetOrigin();
    }
}

void LuTextureOriginChangeUndoOp::Undo()
{
    ShowExecuting(true);
    Apply(oldOrigin);
    ShowReady();
}

void LuTextureOriginChangeUndoOp::Redo()
{
    ShowExecuting(false);
    Apply(newOrigin);
    ShowReady();
}

void LuTextureOriginChangeUndoOp::Apply(LuTextureOrigin value)
{
    LuNode *node = Find(nodeID);
    // A missing node or one of another kind ends the step without a broadcast; Undo and Redo still
    // set the status text back to ready.
    if (!node || !node->IsKindOf(u"LuTextureVariable"))
        return;
    static_cast<LuTextureVariable *>(node)->SetOrigin(value);
    BroadcastNode(LU_MSG_TEXTURE_ORIGIN_CHANGED, node);
}
