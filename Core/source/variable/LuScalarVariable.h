// What the float and integer shader variables share: a value with an optional clamp to
// [min, max], stored as VALUE, MIN, MAX and CLAMP. Built for float and int only (see the
// .cpp); the concrete classes give the type name, the description and the constructors.
#pragma once

#include "LuVariable.h"

template <typename T> class LU_CORE_API LuScalarVariable : public LuVariable
{
public:
    ~LuScalarVariable() override;

    T GetValue() const { return value; }
    T GetMin() const { return min; }
    T GetMax() const { return max; }
    bool IsClamped() const { return clamped; }

    // Each stores and then sends itself a value-change update, which clamps at once.
    void SetValue(T v);
    void SetMin(T v);
    void SetMax(T v);
    // Stores both as given, without ordering them.
    void SetMinMax(T newMin, T newMax);
    void SetIsClamped(bool flag);

    // Clamps (unless predefined) on a general update or one the node sent itself.
    void Update(LuNodeUpdateType type, LuNode *sender) override;
    // VALUE, MIN, MAX and CLAMP, all required; loading does not clamp.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;

protected:
    // Stores only: no clamp, no update.
    LuScalarVariable(T v, bool clamp, T lo, T hi);

    void CopyNodeData(LuNode *dest, bool copyDescription) override;
    // Brings the value into [min, max] while clamped.
    void Clamp();

    T value;
    T min;
    T max;
    bool clamped;
};

extern template class LuScalarVariable<float>;
extern template class LuScalarVariable<int>;
