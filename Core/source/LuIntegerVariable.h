// A scalar integer shader variable with an optional clamp to [min, max].
#pragma once

#include "LuVariable.h"

class LU_CORE_API LuIntegerVariable : public LuVariable
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuIntegerVariable)

public:
    // 0 in [-10, 10], not clamped.
    LuIntegerVariable();
    // Neither clamps.
    explicit LuIntegerVariable(int value);
    LuIntegerVariable(int value, bool clamped, int min, int max);
    ~LuIntegerVariable() override;

    int GetValue() const { return value; }
    int GetMin() const { return min; }
    int GetMax() const { return max; }
    bool IsClamped() const { return clamped; }

    // Each stores and then sends itself a value-change update, which clamps at once.
    void SetValue(int v);
    void SetMin(int v);
    void SetMax(int v);
    // Stores both as given, without ordering them.
    void SetMinMax(int newMin, int newMax);
    void SetIsClamped(bool flag);

    // Clamps (unless predefined) on a general update or one the node sent itself.
    void Update(LuNodeUpdateType type, LuNode *sender) override;
    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    // VALUE, MIN, MAX and CLAMP, all required; loading does not clamp.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;

protected:
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    void Clamp();

    int value;
    int min;
    int max;
    bool clamped;
};
