/*
 * Holds one float with a range and a clamp flag. A setter stores its field raw and calls Update
 * with the node itself as sender; Update clamps first and then hands the event to LuNode::Update,
 * so the base handles it with the final value. Predefined variables skip the clamp. Cloning and
 * XML loading write the fields directly, so a value outside the range can stand until a later
 * update.
 */
#include "LuFloatVariable.h"

#include "LuNodeXMLValues.h"

#include <new>

using namespace LuNodeXMLValues;

LU_DEFINE_NODE_CHILD_RULE_LIST(LuFloatVariable);

LuFloatVariable::LuFloatVariable()
{
    SetType(u"LuFloatVariable");
    value = 0.0f;
    min = -1.0f;
    max = 1.0f;
    clamped = false;
}

LuFloatVariable::LuFloatVariable(float v)
{
    SetType(u"LuFloatVariable");
    Init(v, false, -1.0f, 1.0f);
}

LuFloatVariable::LuFloatVariable(float v, bool clamp, float lo, float hi)
{
    SetType(u"LuFloatVariable");
    Init(v, clamp, lo, hi);
}

LuFloatVariable::~LuFloatVariable() = default;

// Clamps by hand because it calls the base update directly, bypassing this class's Update, where
// the clamp otherwise happens.
void LuFloatVariable::Init(float v, bool clamp, float lo, float hi)
{
    value = v;
    min = lo;
    max = hi;
    clamped = clamp;
    if (!IsPredefinedVariable())
        Clamp();
    LuNode::Update(LU_NODE_UPDATE_GENERAL, this);
}

// With a range of -1 to 1, a value of 3 becomes 1 and 0.5 stays. The lower bound is tested first,
// so with min 5 and max 2 a value of 3 becomes 5.
void LuFloatVariable::Clamp()
{
    if (!clamped)
        return;
    if (value < min)
        value = min;
    else if (value > max)
        value = max;
}

void LuFloatVariable::SetValue(float v)
{
    value = v;
    Update(LU_NODE_UPDATE_VALUE, this);
}

void LuFloatVariable::SetMin(float v)
{
    min = v;
    Update(LU_NODE_UPDATE_VALUE, this);
}

// The clamp overwrites value: lowering max to 2 turns a clamped 5 into 2, and raising it again
// does not bring 5 back.
void LuFloatVariable::SetMax(float v)
{
    max = v;
    Update(LU_NODE_UPDATE_VALUE, this);
}

void LuFloatVariable::SetMinMax(float newMin, float newMax)
{
    min = newMin;
    max = newMax;
    Update(LU_NODE_UPDATE_VALUE, this);
}

void LuFloatVariable::SetIsClamped(bool flag)
{
    clamped = flag;
    Update(LU_NODE_UPDATE_VALUE, this);
}

void LuFloatVariable::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    if ((sender == this || updateType == LU_NODE_UPDATE_GENERAL) && !IsPredefinedVariable())
        Clamp();
    LuNode::Update(updateType, sender);
}

void LuFloatVariable::SetName(const LuWChar *newName)
{
    // The base rename must come first, because the predefined check below has to see the new name.
    LuNode::SetName(newName);
    if (IsPredefinedVariable()) {
        clamped = false;
        Update(LU_NODE_UPDATE_VALUE, this);
    }
}

LuNode *LuFloatVariable::Clone(bool copyDescription)
{
    LuFloatVariable *copy = new (std::nothrow) LuFloatVariable();
    if (copy)
        CopyBranch(copy, true, copyDescription);
    return copy;
}

const LuWChar *LuFloatVariable::GetDescription()
{
    descriptionText = DescriptionHeading(u"Float variable: ", u"Predefined (%s) float variable: ");
    descriptionText.AppendFormat(u"%f", static_cast<double>(value));
    return descriptionText.GetBuffer();
}

void LuFloatVariable::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuVariable::CopyNodeData(dest, copyDescription);
    LuFloatVariable *variable = dynamic_cast<LuFloatVariable *>(dest);
    if (!variable)
        return;
    variable->value = value;
    variable->min = min;
    variable->max = max;
    variable->clamped = clamped;
}

bool LuFloatVariable::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    if (!LuVariable::LoadXMLData(doc, path, version))
        return false;
    ILuXMLManager *xml = Manager();
    return GetFloat(xml, doc, path, u"VALUE", &value) && GetFloat(xml, doc, path, u"MIN", &min) &&
           GetFloat(xml, doc, path, u"MAX", &max) && GetBool(xml, doc, path, u"CLAMP", &clamped);
}

bool LuFloatVariable::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    if (!LuVariable::SaveXMLData(doc, path))
        return false;
    ILuXMLManager *xml = Manager();
    return AddFloat(xml, doc, path, u"VALUE", value) && AddFloat(xml, doc, path, u"MIN", min) &&
           AddFloat(xml, doc, path, u"MAX", max) && AddBool(xml, doc, path, u"CLAMP", clamped);
}
