/*
 * Supplies the integer form of the scalar variable: its defaults, type name and description text,
 * while the scalar base keeps the value, flag and limits.
 */
#include "LuIntegerVariable.h"

#include <new>

LU_DEFINE_NODE_CHILD_RULE_LIST(LuIntegerVariable);

LuIntegerVariable::LuIntegerVariable()
    : LuScalarVariable<int>(0, false, -10, 10)
{
    SetType(u"LuIntegerVariable");
}

LuIntegerVariable::LuIntegerVariable(int v)
    : LuScalarVariable<int>(v, false, -10, 10)
{
    SetType(u"LuIntegerVariable");
}

// Passes the arguments on as given; unlike the float form, its body runs no clamp and sends no
// update.
LuIntegerVariable::LuIntegerVariable(int v, bool clamp, int lo, int hi)
    : LuScalarVariable<int>(v, clamp, lo, hi)
{
    SetType(u"LuIntegerVariable");
}

LuIntegerVariable::~LuIntegerVariable() = default;

LuNode *LuIntegerVariable::Clone(bool copyDescription)
{
    return CloneAs<LuIntegerVariable>(copyDescription);
}

const LuWChar *LuIntegerVariable::GetDescription()
{
    descriptionText =
        DescriptionHeading(u"Integer variable: ", u"Predefined (%s) integer variable: ");
    descriptionText.AppendFormat(u"%d", value);
    return descriptionText.GetBuffer();
}
