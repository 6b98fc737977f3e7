// A scalar float shader variable with an optional clamp to [min, max].
#pragma once

#include "LuScalarVariable.h"

class LU_CORE_API LuFloatVariable : public LuScalarVariable<float>
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuFloatVariable)

public:
    // 0.0 in [-1.0, 1.0], not clamped.
    LuFloatVariable();
    // Both apply the clamp once and then send the node base's general update.
    explicit LuFloatVariable(float value);
    LuFloatVariable(float value, bool clamped, float min, float max);
    ~LuFloatVariable() override;

    // Renames; a variable the predefined list then holds stops clamping.
    void SetName(const LuWChar *newName) override;
    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;

private:
    void ClampAndAnnounce();
};
