/*
 * Keeps a number within optional limits, built once for float and once for int. The setters store
 * their field and then call Update with the node itself as sender, and Update applies the clamp
 * before handing the event to LuNode. Copying and loading write the fields directly, so a value
 * outside the limits stays until the next general or own update.
 */
#include "LuScalarVariable.h"

#include "LuNodeXMLValues.h"

using namespace LuNodeXMLValues;

namespace {

// The overloads differ only in the type of v, so the template members can use one name and T picks
// the float or the integer form at compile time.
bool GetScalar(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path, const LuWChar *name,
               float *v)
{
    return GetFloat(xml, doc, path, name, v);
}

bool GetScalar(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path, const LuWChar *name,
               int *v)
{
    return GetInt(xml, doc, path, name, v);
}

bool AddScalar(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path, const LuWChar *name,
               float v)
{
    return AddFloat(xml, doc, path, name, v);
}

bool AddScalar(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path, const LuWChar *name,
               int v)
{
    return AddInt(xml, doc, path, name, v);
}

} // namespace

template <typename T>
LuScalarVariable<T>::LuScalarVariable(T v, bool clamp, T lo, T hi)
    : value(v)
    , min(lo)
    , max(hi)
    , clamped(clamp)
{}

template <typename T> LuScalarVariable<T>::~LuScalarVariable() = default;

template <typename T> void LuScalarVariable<T>::Clamp()
{
    if (!clamped)
        return;
    // With limits 0 and 10, a value of 12 becomes 10, -3 becomes 0, and 10 itself stays.
    if (value < min)
        value = min;
    else if (value > max)
        value = max;
}

template <typename T> void LuScalarVariable<T>::SetValue(T v)
{
    value = v;
    Update(LU_NODE_UPDATE_VALUE, this);
}

template <typename T> void LuScalarVariable<T>::SetMin(T v)
{
    min = v;
    Update(LU_NODE_UPDATE_VALUE, this);
}

template <typename T> void LuScalarVariable<T>::SetMax(T v)
{
    max = v;
    Update(LU_NODE_UPDATE_VALUE, this);
}

template <typename T> void LuScalarVariable<T>::SetMinMax(T newMin, T newMax)
{
    // Both limits are in place before the single update, so the clamp does not see a new minimum
    // beside an old maximum.
    min = newMin;
    max = newMax;
    Update(LU_NODE_UPDATE_VALUE, this);
}

template <typename T> void LuScalarVariable<T>::SetIsClamped(bool flag)
{
    clamped = flag;
    Update(LU_NODE_UPDATE_VALUE, this);
}

template <typename T> void LuScalarVariable<T>::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    // The predefined test comes last because it asks the host's list; updates that cannot clamp
    // skip that query.
    if ((sender == this || updateType == LU_NODE_UPDATE_GENERAL) && !IsPredefinedVariable())
        Clamp();
    LuNode::Update(updateType, sender);
}

template <typename T> void LuScalarVariable<T>::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuVariable::CopyNodeData(dest, copyDescription);
    // A dest of another scalar type, such as int for float, gets only the LuVariable data.
    LuScalarVariable<T> *variable = dynamic_cast<LuScalarVariable<T> *>(dest);
    if (!variable)
        return;
    variable->value = value;
    variable->min = min;
    variable->max = max;
    variable->clamped = clamped;
}

template <typename T>
bool LuScalarVariable<T>::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path,
                                      const LuWChar *version)
{
    if (!LuVariable::LoadXMLData(doc, path, version))
        return false;
    ILuXMLManager *xml = Manager();
    return GetScalar(xml, doc, path, u"VALUE", &value) && GetScalar(xml, doc, path, u"MIN", &min) &&
           GetScalar(xml, doc, path, u"MAX", &max) && GetBool(xml, doc, path, u"CLAMP", &clamped);
}

template <typename T> bool LuScalarVariable<T>::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    if (!LuVariable::SaveXMLData(doc, path))
        return false;
    ILuXMLManager *xml = Manager();
    return AddScalar(xml, doc, path, u"VALUE", value) && AddScalar(xml, doc, path, u"MIN", min) &&
           AddScalar(xml, doc, path, u"MAX", max) && AddBool(xml, doc, path, u"CLAMP", clamped);
}

// The header declares these two instantiations extern, so their member code has to be produced
// here; another T would need a line in both places.
template class LuScalarVariable<float>;
template class LuScalarVariable<int>;
