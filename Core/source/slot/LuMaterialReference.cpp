/*
 * Fits the shared slot reference to materials: both constructors pass the base the same type
 * strings and differ only in the node name, and binding is left to the base's BindTo.
 */
#include "LuMaterialReference.h"

#include "LuMaterialVariable.h"

#include <new>

LU_DEFINE_NODE_CHILD_RULE_LIST(LuMaterialReference);

LuMaterialReference::LuMaterialReference()
    : LuSlotReference(u"LuMaterialReference", u"LuMaterialVariable", u"Material")
{}

LuMaterialReference::LuMaterialReference(const LuWChar *nodeName)
    : LuSlotReference(u"LuMaterialReference", u"LuMaterialVariable", u"Material", nodeName)
{}

LuMaterialReference::~LuMaterialReference() = default;

void LuMaterialReference::SetReference(LuMaterialVariable *variable)
{
    BindTo(variable);
}

LuNode *LuMaterialReference::Clone(bool copyDescription)
{
    return CloneAs<LuMaterialReference>(copyDescription);
}
