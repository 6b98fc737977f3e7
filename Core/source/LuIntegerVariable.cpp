/*
 * Holds one int with a range and a clamp flag. The setters store first and then call Update with
 * the node itself as sender, which clamps and passes the event on to LuNode::Update. Construction,
 * cloning and loading bypass that path, so value can lie outside the range until an update clamps
 * it. There is no rename handling here: a predefined variable keeps its clamped flag, and Update
 * merely skips the clamp.
 */
#include "LuIntegerVariable.h"

#include "LuNodeXMLValues.h"

#include <new>

using namespace LuNodeXMLValues;

LU_DEFINE_NODE_CHILD_RULE_LIST(LuIntegerVariable);

LuIntegerVariable::LuIntegerVariable()
    : value(0)
    , min(-10)
    , max(10)
    , clamped(false)
{
    SetType(u"LuIntegerVariable");
}

LuIntegerVariable::LuIntegerVariable(int v)
    : value(v)
    , min(-10)
    , max(10)
    , clamped(false)
{
    SetType(u"LuIntegerVariable");
}

// Stores the arguments untouched: 20 with the clamp on and a range of 0 to 10 stays 20 until an
// update brings it down to 10.
LuIntegerVariable::LuIntegerVariable(int v, bool clamp, int lo, int hi)
    : value(v)
    , min(lo)
    , max(hi)
    , clamped(clamp)
{
    SetType(u"LuIntegerVariable");
}

LuIntegerVariable::~LuIntegerVariable() = default;

void LuIntegerVariable::Clamp()
{
    if (!clamped)
        return;
    if (value < min)
        value = min;
    else if (value > max)
        value = max;
}

void LuIntegerVariable::SetValue(int v)
{
    value = v;
    Update(LU_NODE_UPDATE_VALUE, this);
}

void LuIntegerVariable::SetMin(int v)
{
    min = v;
    Update(LU_NODE_UPDATE_VALUE, this);
}

void LuIntegerVariable::SetMax(int v)
{
    max = v;
    Update(LU_NODE_UPDATE_VALUE, this);
}

// Sets both bounds before the one update, so the clamp does not run with a new min beside an old
// max.
void LuIntegerVariable::SetMinMax(int newMin, int newMax)
{
    min = newMin;
    max = newMax;
    Update(LU_NODE_UPDATE_VALUE, this);
}

void LuIntegerVariable::SetIsClamped(bool flag)
{
    clamped = flag;
    Update(LU_NODE_UPDATE_VALUE, this);
}

// A value update sent by another node goes to the base without clamping; a general update clamps
// whoever sent it.
void LuIntegerVariable::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    if ((sender == this || updateType == LU_NODE_UPDATE_GENERAL) && !IsPredefinedVariable())
        Clamp();
    LuNode::Update(updateType, sender);
}

LuNode *LuIntegerVariable::Clone(bool copyDescription)
{
    LuIntegerVariable *copy = new (std::nothrow) LuIntegerVariable();
    if (copy)
        CopyBranch(copy, true, copyDescription);
    return copy;
}

const LuWChar *LuIntegerVariable::GetDescription()
{
    descriptionText =
        DescriptionHeading(u"Integer variable: ", u"Predefined (%s) integer variable: ");
    descriptionText.AppendFormat(u"%d", value);
    return descriptionText.GetBuffer();
}

void LuIntegerVariable::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuVariable::CopyNodeData(dest, copyDescription);
    LuIntegerVariable *variable = dynamic_cast<LuIntegerVariable *>(dest);
    if (!variable)
        return;
    variable->value = value;
    variable->min = min;
    variable->max = max;
    variable->clamped = clamped;
}

// The reads stop at the first failure, and fields read before it keep their new values: without
// MAX, value and min are already replaced.
bool LuIntegerVariable::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    if (!LuVariable::LoadXMLData(doc, path, version))
        return false;
    ILuXMLManager *xml = Manager();
    return GetInt(xml, doc, path, u"VALUE", &value) && GetInt(xml, doc, path, u"MIN", &min) &&
           GetInt(xml, doc, path, u"MAX", &max) && GetBool(xml, doc, path, u"CLAMP", &clamped);
}

bool LuIntegerVariable::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    if (!LuVariable::SaveXMLData(doc, path))
        return false;
    ILuXMLManager *xml = Manager();
    return AddInt(xml, doc, path, u"VALUE", value) && AddInt(xml, doc, path, u"MIN", min) &&
           AddInt(xml, doc, path, u"MAX", max) && AddBool(xml, doc, path, u"CLAMP", clamped);
}
