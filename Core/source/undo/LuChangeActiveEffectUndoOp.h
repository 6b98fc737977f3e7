// Undo record for a change of the workspace's active effect, and the step every removal path of
// the undo records takes first: moving the active effect out of a branch about to leave the
// tree.
#pragma once

#include "LuUndoOp.h"

class LuEffect;

class LU_CORE_API LuChangeActiveEffectUndoOp : public LuUndoOp
{
public:
    // Either effect may be null (no active effect).
    LuChangeActiveEffectUndoOp(LuEffect *oldEffect, LuEffect *newEffect);

protected:
    // Makes the previous effect active again and broadcasts the update of its parent (without
    // a previous effect: clears the active effect and broadcasts the update of the workspace).
    void Undo() override;
    // The same with the new effect.
    void Redo() override;

private:
    void Activate(bool hasEffect, const LuNodeID &effectID);

    bool hasOldEffect;
    bool hasNewEffect;
    LuNodeID oldEffectID;
    LuNodeID newEffectID;
};

// Called after branch was taken out of the tree and before it is deleted: when the workspace's
// active effect is branch or lies below it, the workspace picks a replacement among the effects
// still in the tree (preferring the branch's former parent), so that no removal leaves the
// workspace pointing at a deleted effect.
LU_CORE_API void LuUndoMoveActiveEffectOutOf(LuNode *branch);
