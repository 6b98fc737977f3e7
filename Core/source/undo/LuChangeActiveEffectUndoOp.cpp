/*
 * Switches the workspace's active effect back and forth by identity, and hands it on when a branch
 * leaves the tree. Undo and Redo both go through Activate, which looks up the workspace and the
 * recorded identity anew on each run, so the record needs no pointer to an effect that may have
 * been deleted meanwhile. The two flags tell "no effect" apart from an identity that can't be
 * resolved.
 */
#include "LuChangeActiveEffectUndoOp.h"

#include "ILuApplication.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuNode.h"

LuChangeActiveEffectUndoOp::LuChangeActiveEffectUndoOp(LuEffect *oldEffect, LuEffect *newEffect)
    : LuUndoOp(u"Changing active effect")
    , hasOldEffect(oldEffect != nullptr)
    , hasNewEffect(newEffect != nullptr)
{
    if (oldEffect)
        oldEffectID = oldEffect->GetNodeID();
    if (newEffect)
        newEffectID = newEffect->GetNodeID();
}

void LuChangeActiveEffectUndoOp::Undo()
{
    ShowExecuting(true);
    Activate(hasOldEffect, oldEffectID);
    ShowReady();
}

void LuChangeActiveEffectUndoOp::Redo()
{
    ShowExecuting(false);
    Activate(hasNewEffect, newEffectID);
    ShowReady();
}

void LuChangeActiveEffectUndoOp::Activate(bool hasEffect, const LuNodeID &effectID)
{
    ILuApplication *app = getLuApp();
    LuEffectWorkspace *workspace = app ? app->GetWorkspace() : nullptr;
    if (!workspace)
        return;
    if (!hasEffect) {
        workspace->SetActiveEffect(nullptr);
        BroadcastNode(LU_MSG_NODE_UPDATED, workspace);
        return;
    }
    // Unlike a record without an effect, a failed lookup leaves the current active effect in place
    // and sends no broadcast.
    LuNode *node = Find(effectID);
    if (!node || !node->IsKindOf(u"LuEffect"))
        return;
    workspace->SetActiveEffect(static_cast<LuEffect *>(node));
    BroadcastNode(LU_MSG_NODE_UPDATED, node->GetParent());
}

void LuUndoMoveActiveEffectOutOf(LuNode *branch)
{
    ILuApplication *app = getLuApp();
    LuEffectWorkspace *workspace = app ? app->GetWorkspace() : nullptr;
    if (!workspace || !branch)
        return;
    LuEffect *active = workspace->GetActiveEffect();
    if (active && branch->IsParentOf(active))
        workspace->DeleteActiveEffectAndUpdate(branch);
}
