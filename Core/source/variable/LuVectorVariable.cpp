/*
 * Holds four floats, one pair of limits and two flags, and corrects the floats on the update path.
 * A setter stores its raw input and then calls Update with the object itself as sender; Update
 * clamps, then normalises, then passes the message to LuNode. Construction, copying and loading
 * write the fields directly, so values brought in that way stay as given until the next own or
 * general update. Predefined variables skip both corrections.
 */
#include "LuVectorVariable.h"

#include "LuNodeXMLValues.h"

#include <cmath>
#include <new>

using namespace LuNodeXMLValues;

LU_DEFINE_NODE_CHILD_RULE_LIST(LuVectorVariable);

LuVectorVariable::LuVectorVariable()
{
    Init(0.0f, 0.0f, 0.0f, 1.0f, false, false, -10.0f, 10.0f);
}

LuVectorVariable::LuVectorVariable(float x, float y, float z, float w)
{
    Init(x, y, z, w, false, false, -10.0f, 10.0f);
}

LuVectorVariable::LuVectorVariable(float x, float y, float z, float w, bool clamp, bool normalize,
                                   float lo, float hi)
{
    // Init only stores: a vector built with x = 20, limits -10 to 10 and clamp set still reads 20
    // until an update arrives.
    Init(x, y, z, w, clamp, normalize, lo, hi);
}

LuVectorVariable::LuVectorVariable(const float values[4])
{
    // Precondition: values points to at least four floats.
    Init(values[0], values[1], values[2], values[3], false, false, -10.0f, 10.0f);
}

LuVectorVariable::~LuVectorVariable() = default;

void LuVectorVariable::Init(float x, float y, float z, float w, bool clamp, bool normalize,
                            float lo, float hi)
{
    SetType(u"LuVectorVariable");
    data[0] = x;
    data[1] = y;
    data[2] = z;
    data[3] = w;
    min = lo;
    max = hi;
    clamped = clamp;
    normalized = normalize;
}

float LuVectorVariable::GetValue(int index) const
{
    return index >= 0 && index < 4 ? data[index] : 0.0f;
}

void LuVectorVariable::SetValue(int index, float v)
{
    if (index < 0 || index > 3)
        return;
    data[index] = v;
    // Sent after the store so that Update works on the new value. With normalising on, the other
    // components can change too: SetValue(0, 1) on (0, 1, 0) gives about (0.707, 0.707, 0).
    Update(LU_NODE_UPDATE_VALUE, this);
}

void LuVectorVariable::SetValues(float x, float y, float z, float w)
{
    data[0] = x;
    data[1] = y;
    data[2] = z;
    data[3] = w;
    // One update after all four stores; four SetValue calls would rescale half-written vectors in
    // between.
    Update(LU_NODE_UPDATE_VALUE, this);
}

void LuVectorVariable::SetValues(const float values[4])
{
    if (!values)
        return;
    SetValues(values[0], values[1], values[2], values[3]);
}

void LuVectorVariable::SetMin(float v)
{
    min = v;
    Update(LU_NODE_UPDATE_VALUE, this);
}

void LuVectorVariable::SetMax(float v)
{
    max = v;
    Update(LU_NODE_UPDATE_VALUE, this);
}

void LuVectorVariable::SetMinMax(float newMin, float newMax)
{
    // Both limits are in place before the single update, so clamping never sees one old and one
    // new limit. They are stored unsorted; the caller keeps newMin at or below newMax.
    min = newMin;
    max = newMax;
    Update(LU_NODE_UPDATE_VALUE, this);
}

void LuVectorVariable::SetIsClamped(bool flag)
{
    // Clearing the flag does not bring back earlier values, because clamping overwrites data.
    clamped = flag;
    Update(LU_NODE_UPDATE_VALUE, this);
}

void LuVectorVariable::SetIsNormalized(bool flag)
{
    normalized = flag;
    Update(LU_NODE_UPDATE_VALUE, this);
}

void LuVectorVariable::Normalize()
{
    // The wider type matters for extreme input: 1e30 squared overflows a float, and 1e-30 squared
    // would vanish and pass for a zero vector.
    long double x = data[0], y = data[1], z = data[2];
    long double length = std::sqrt(x * x + y * y + z * z);
    // A zero vector has no direction, and dividing by its length would produce NaN.
    if (length == 0.0L)
        return;
    long double scale = 1.0L / length;
    data[0] = static_cast<float>(x * scale);
    data[1] = static_cast<float>(y * scale);
    data[2] = static_cast<float>(z * scale);
}

void LuVectorVariable::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    // Value changes reported by other nodes leave the numbers alone.
    if ((sender == this || updateType == LU_NODE_UPDATE_GENERAL) && !IsPredefinedVariable()) {
        // Clamping covers w as well and comes first, so unit length has the last word: with limits
        // 2 to 10, (2, 2, 2) ends near 0.577 per component, below min.
        if (clamped)
            for (float &v : data) {
                if (v < min)
                    v = min;
                else if (v > max)
                    v = max;
            }
        if (normalized)
            Normalize();
    }
    LuNode::Update(updateType, sender);
}

void LuVectorVariable::SetName(const LuWChar *newName)
{
    LuNode::SetName(newName);
    // Asked only after the base class has stored the new name, so the answer fits that name.
    if (IsPredefinedVariable()) {
        clamped = false;
        Update(LU_NODE_UPDATE_VALUE, this);
        normalized = false;
        Update(LU_NODE_UPDATE_VALUE, this);
    }
}

LuNode *LuVectorVariable::Clone(bool copyDescription)
{
    return CloneAs<LuVectorVariable>(copyDescription);
}

const LuWChar *LuVectorVariable::GetDescription()
{
    descriptionText =
        DescriptionHeading(u"Float[4] vector:\n", u"Predefined (%s) float[4] vector:\n");
    descriptionText.AppendFormat(u"%f, %f, %f, %f", static_cast<double>(data[0]),
                                 static_cast<double>(data[1]), static_cast<double>(data[2]),
                                 static_cast<double>(data[3]));
    // The pointer refers to descriptionText, which the next call rewrites.
    return descriptionText.GetBuffer();
}

void LuVectorVariable::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuVariable::CopyNodeData(dest, copyDescription);
    // A destination of another class receives only the base class data.
    LuVectorVariable *variable = dynamic_cast<LuVectorVariable *>(dest);
    if (!variable)
        return;
    for (int i = 0; i < 4; ++i)
        variable->data[i] = data[i];
    variable->min = min;
    variable->max = max;
    variable->clamped = clamped;
    variable->normalized = normalized;
}

bool LuVectorVariable::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    if (!LuVariable::LoadXMLData(doc, path, version))
        return false;
    ILuXMLManager *xml = Manager();
    // Reading stops at the first attribute that fails, and the fields after it keep their previous
    // values.
    return GetFloats(xml, doc, path, u"VALUE", data, 4) && GetFloat(xml, doc, path, u"MIN", &min) &&
           GetFloat(xml, doc, path, u"MAX", &max) && GetBool(xml, doc, path, u"CLAMP", &clamped) &&
           GetBool(xml, doc, path, u"NORMALIZE", &normalized);
}

bool LuVectorVariable::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    if (!LuVariable::SaveXMLData(doc, path))
        return false;
    ILuXMLManager *xml = Manager();
    // Names must match those in LoadXMLData, which needs every one of them.
    return AddFloats(xml, doc, path, u"VALUE", data, 4) && AddFloat(xml, doc, path, u"MIN", min) &&
           AddFloat(xml, doc, path, u"MAX", max) && AddBool(xml, doc, path, u"CLAMP", clamped) &&
           AddBool(xml, doc, path, u"NORMALIZE", normalized);
}
