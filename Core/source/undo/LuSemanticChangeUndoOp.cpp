/*
 * Sets a variable's semantic to the stored old or new text and announces it. Undo and Redo share
 * Apply, which finds the variable by identity on each run.
 */
#include "LuSemanticChangeUndoOp.h"

#include "ILuApplication.h"
#include "LuNode.h"
#include "LuVariable.h"

LuSemanticChangeUndoOp::LuSemanticChangeUndoOp(LuVariable *variable, const LuWChar *semantic)
    : LuSemanticChangeUndoOp(variable, semantic, u"Semantic Change")
{}

LuSemanticChangeUndoOp::LuSemanticChangeUndoOp(LuVariable *variable, const LuWChar *semantic,
                                               const LuWChar *opName)
    : LuUndoOp(opName)
{
    // The old semantic is read from the live variable, so constructing the record after the change
    // would make Undo restore the new text. A null variable leaves both texts unset.
    if (variable) {
        variableID = variable->GetNodeID();
        oldSemantic = variable->GetVariableSemantic();
        newSemantic = semantic;
    }
}

void LuSemanticChangeUndoOp::Undo()
{
    ShowExecuting(true);
    Apply(oldSemantic);
    ShowReady();
}

void LuSemanticChangeUndoOp::Redo()
{
    ShowExecuting(false);
    Apply(newSemantic);
    ShowReady();
}

void LuSemanticChangeUndoOp::Apply(const LuString<LuWChar> &semantic)
{
    LuNode *node = Find(variableID);
    if (!node || !node->IsKindOf(u"LuVariable"))
        return;
    static_cast<LuVariable *>(node)->SetVariableSemantic(semantic.GetBuffer());
    BroadcastNode(LU_MSG_SEMANTIC_CHANGED, node);
}
