/*
 * Fits the shared slot reference to lights: the constructors tell the base which variable class to
 * look for, and SetReference accepts only a light variable before handing it to the base's BindTo.
 */
#include "LuLightReference.h"

#include "LuLightVariable.h"

#include <new>

LU_DEFINE_NODE_CHILD_RULE_LIST(LuLightReference);

LuLightReference::LuLightReference()
    : LuSlotReference(u"LuLightReference", u"LuLightVariable", u"Light")
{}

LuLightReference::LuLightReference(const LuWChar *nodeName)
    : LuSlotReference(u"LuLightReference", u"LuLightVariable", u"Light", nodeName)
{}

LuLightReference::~LuLightReference() = default;

void LuLightReference::SetReference(LuLightVariable *variable)
{
    BindTo(variable);
}

LuNode *LuLightReference::Clone(bool copyDescription)
{
    return CloneAs<LuLightReference>(copyDescription);
}
