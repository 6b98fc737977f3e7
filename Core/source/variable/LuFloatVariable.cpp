/*
 * Applies the clamp once when a float variable is built with a value, then sends the node base's
 * update. The scalar base holds the value, flag and limits; a rename can switch the flag off.
 */
#include "LuFloatVariable.h"

#include <new>

LU_DEFINE_NODE_CHILD_RULE_LIST(LuFloatVariable);

LuFloatVariable::LuFloatVariable()
    : LuScalarVariable<float>(0.0f, false, -1.0f, 1.0f)
{
    SetType(u"LuFloatVariable");
}

LuFloatVariable::LuFloatVariable(float v)
    : LuScalarVariable<float>(v, false, -1.0f, 1.0f)
{
    SetType(u"LuFloatVariable");
    ClampAndAnnounce();
}

LuFloatVariable::LuFloatVariable(float v, bool clamp, float lo, float hi)
    : LuScalarVariable<float>(v, clamp, lo, hi)
{
    SetType(u"LuFloatVariable");
    ClampAndAnnounce();
}

LuFloatVariable::~LuFloatVariable() = default;

void LuFloatVariable::ClampAndAnnounce()
{
    if (!IsPredefinedVariable())
        Clamp();
    // The qualified call bypasses virtual dispatch, so no override of Update runs here.
    LuNode::Update(LU_NODE_UPDATE_GENERAL, this);
}

void LuFloatVariable::SetName(const LuWChar *newName)
{
    // The name is stored first because the predefined test below has to judge the new name, not
    // the old one.
    LuNode::SetName(newName);
    if (IsPredefinedVariable()) {
        clamped = false;
        Update(LU_NODE_UPDATE_VALUE, this);
    }
}

LuNode *LuFloatVariable::Clone(bool copyDescription)
{
    return CloneAs<LuFloatVariable>(copyDescription);
}

const LuWChar *LuFloatVariable::GetDescription()
{
    descriptionText = DescriptionHeading(u"Float variable: ", u"Predefined (%s) float variable: ");
    descriptionText.AppendFormat(u"%f", static_cast<double>(value));
    return descriptionText.GetBuffer();
}
