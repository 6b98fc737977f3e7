// A scalar float shader variable with an optional clamp to [min, max].
#pragma once

#include "LuVariable.h"

class LU_CORE_API LuFloatVariable : public LuVariable
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuFloatVariable)

public:
    // 0.0 in [-1.0, 1.0], not clamped.
    LuFloatVariable();
    // Both apply the clamp once and then send the node base's general update.
    explicit LuFloatVariable(float value);
    LuFloatVariable(float value, bool clamped, float min, float max);
    ~LuFloatVariable() override;

    float GetValue() const { return value; }
    float GetMin() const { return min; }
    float GetMax() const { return max; }
    bool IsClamped() const { return clamped; }

    // Each stores and then sends itself a value-change update, which clamps at once.
    void SetValue(float v);
    void SetMin(float v);
    void SetMax(float v);
    // Stores both as given, without ordering them.
    void SetMinMax(float newMin, float newMax);
    void SetIsClamped(bool flag);

    // Clamps (unless predefined) on a general update or one the node sent itself.
    void Update(LuNodeUpdateType type, LuNode *sender) override;
    // Renames; a variable the predefined list then holds stops clamping.
    void SetName(const LuWChar *newName) override;
    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    // VALUE, MIN, MAX and CLAMP, all required; loading does not clamp.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;

protected:
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    void Init(float v, bool clamp, float lo, float hi);
    void Clamp();

    float value;
    float min;
    float max;
    bool clamped;
};
