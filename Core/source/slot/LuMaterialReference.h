// The reference inside a material object: it names the material variable it uses and binds to the
// first material variable of that name found from the reference outward through its ancestors.
#pragma once

#include "LuSlotReference.h"

class LuMaterialVariable;

class LU_CORE_API LuMaterialReference : public LuSlotReference
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuMaterialReference)

public:
    // Named "light", as the light reference is; unbound.
    LuMaterialReference();
    explicit LuMaterialReference(const LuWChar *name);
    ~LuMaterialReference() override;

    // Takes the variable's name (a rename the tree is told of), then binds through a general
    // update of itself.
    void SetReference(LuMaterialVariable *variable);

    LuNode *Clone(bool copyDescription) override;
};
