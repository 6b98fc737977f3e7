#include "LuSemanticChangeUndoOp.h"

#include "ILuApplication.h"
#include "LuNode.h"

// The variable classes join the core library beside these records; until they are part of the
// build no node is a variable and the record changes nothing.
#if LU_CORE_HAS_VARIABLE_NODES
#include "LuVariable.h"
#endif

LuSemanticChangeUndoOp::LuSemanticChangeUndoOp(LuVariable *variable, const LuWChar *semantic)
    : LuSemanticChangeUndoOp(variable, semantic, u"Semantic Change")
{}

LuSemanticChangeUndoOp::LuSemanticChangeUndoOp(LuVariable *variable, const LuWChar *semantic,
                                               const LuWChar *opName)
    : LuUndoOp(opName)
{
#if LU_CORE_HAS_VARIABLE_NODES
    if (variable) {
        variableID = variable->GetNodeID();
        oldSemantic = variable->GetVariableSemantic();
        newSemantic = semantic;
    }
#else
    (void)variable;
    (void)semantic;
#endif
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
#if LU_CORE_HAS_VARIABLE_NODES
    LuNode *node = Find(variableID);
    if (!node || !node->IsKindOf(u"LuVariable"))
        return;
    static_cast<LuVariable *>(node)->SetVariableSemantic(semantic.GetBuffer());
    BroadcastNode(LU_MSG_SEMANTIC_CHANGED, node);
#else
    (void)semantic;
#endif
}
