/*
 * Fits the shared slot object to materials: the type strings given to the base decide which
 * reference child belongs in the slot, and the typed methods pass their work on to the base's slot
 * methods.
 */
#include "LuMaterialObject.h"

#include "LuMaterialReference.h"

#include <new>

LU_DEFINE_NODE_CHILD_RULE_LIST(LuMaterialObject);

LuMaterialObject::LuMaterialObject()
    : LuSlotObject(u"LuMaterialObject", u"LuMaterialReference", u"Material")
{}

LuMaterialObject::LuMaterialObject(int slot, const LuWChar *apiText)
    : LuSlotObject(u"LuMaterialObject", u"LuMaterialReference", u"Material", slot, apiText)
{}

LuMaterialObject::~LuMaterialObject() = default;

LuMaterialReference *LuMaterialObject::MaterialReference() const
{
    // The base returns a general type, so a child of another class comes out as null.
    return dynamic_cast<LuMaterialReference *>(SlotReference());
}

bool LuMaterialObject::AddMaterialReference(LuMaterialReference *newReference)
{
    return AddSlotReference(newReference);
}

LuNode *LuMaterialObject::Clone(bool copyDescription)
{
    return CloneAs<LuMaterialObject>(copyDescription);
}
