// A numbered light slot of a pass. It holds one light reference child, which names the light
// variable the slot uses.
#pragma once

#include "LuSlotObject.h"

class LuLightReference;

class LU_CORE_API LuLightObject : public LuSlotObject
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuLightObject)

public:
    // Index 0, named "Light 0".
    LuLightObject();
    // Named "Light <index>", with the API given.
    LuLightObject(int index, const LuWChar *apiText);
    ~LuLightObject() override;

    // The cached reference child, or null.
    LuLightReference *LightReference() const;
    // Puts the reference in the place of the current one. The current reference is deleted
    // only once the new one was accepted; when the new one is refused (false) the object keeps
    // its reference and the new one stays the caller's.
    bool AddLightReference(LuLightReference *newReference);
    // Deletes the reference child (nothing when none) and clears the cache.
    void DeleteLightReference() { DeleteSlotReference(); }

    LuNode *Clone(bool copyDescription) override;
};
