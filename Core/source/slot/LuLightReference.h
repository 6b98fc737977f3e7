// The reference inside a light object: it names the light variable it uses and binds to the
// first light variable of that name found from the reference outward through its ancestors.
#pragma once

#include "LuSlotReference.h"

class LuLightVariable;

class LU_CORE_API LuLightReference : public LuSlotReference
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuLightReference)

public:
    // Named "light"; unbound.
    LuLightReference();
    explicit LuLightReference(const LuWChar *name);
    ~LuLightReference() override;

    // Takes the variable's name (a rename the tree is told of), then binds through a general
    // update of itself.
    void SetReference(LuLightVariable *variable);

    LuNode *Clone(bool copyDescription) override;
};
