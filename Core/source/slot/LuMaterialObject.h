// A numbered material slot of a pass. It holds one material reference child, which names the material
// variable the slot uses.
#pragma once

#include "LuSlotObject.h"

class LuMaterialReference;

class LU_CORE_API LuMaterialObject : public LuSlotObject
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuMaterialObject)

public:
    // Index 0, named "Material 0".
    LuMaterialObject();
    // Named "Material <index>", with the API given.
    LuMaterialObject(int index, const LuWChar *apiText);
    ~LuMaterialObject() override;

    // The cached reference child, or null.
    LuMaterialReference *MaterialReference() const;
    // Puts the reference in the place of the current one. The current reference is deleted
    // only once the new one was accepted; when the new one is refused (false) the object keeps
    // its reference and the new one stays the caller's.
    bool AddMaterialReference(LuMaterialReference *newReference);
    // Deletes the reference child (nothing when none) and clears the cache.
    void DeleteMaterialReference() { DeleteSlotReference(); }

    LuNode *Clone(bool copyDescription) override;
};
