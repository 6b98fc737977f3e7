// Undo record for a change of a variable's semantic.
#pragma once

#include "LuUndoOp.h"

class LuVariable;

class LU_CORE_API LuSemanticChangeUndoOp : public LuUndoOp
{
public:
    // Made before the semantic changes; a null variable gives a record that does nothing.
    LuSemanticChangeUndoOp(LuVariable *variable, const LuWChar *newSemantic);
    LuSemanticChangeUndoOp(LuVariable *variable, const LuWChar *newSemantic, const LuWChar *opName);

protected:
    // Sets the old (new) semantic and broadcasts the semantic change for the variable.
    void Undo() override;
    void Redo() override;

private:
    void Apply(const LuString<LuWChar> &semantic);

    LuNodeID variableID;
    LuString<LuWChar> oldSemantic;
    LuString<LuWChar> newSemantic;
};
