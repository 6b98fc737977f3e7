/*
 * Fits the shared slot object to lights: the constructors pass it the node type, the type of the
 * reference child and the name prefix, and the other methods add light types to its calls.
 */
#include "LuLightObject.h"

#include "LuLightReference.h"

#include <new>

LU_DEFINE_NODE_CHILD_RULE_LIST(LuLightObject);

LuLightObject::LuLightObject()
    : LuSlotObject(u"LuLightObject", u"LuLightReference", u"Light")
{}

LuLightObject::LuLightObject(int slot, const LuWChar *apiText)
    : LuSlotObject(u"LuLightObject", u"LuLightReference", u"Light", slot, apiText)
{}

LuLightObject::~LuLightObject() = default;

LuLightReference *LuLightObject::LightReference() const
{
    // Null also when the cached child is of another class.
    return dynamic_cast<LuLightReference *>(SlotReference());
}

bool LuLightObject::AddLightReference(LuLightReference *newReference)
{
    return AddSlotReference(newReference);
}

LuNode *LuLightObject::Clone(bool copyDescription)
{
    return CloneAs<LuLightObject>(copyDescription);
}
