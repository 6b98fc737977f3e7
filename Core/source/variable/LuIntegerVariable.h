// A scalar integer shader variable with an optional clamp to [min, max].
#pragma once

#include "LuScalarVariable.h"

class LU_CORE_API LuIntegerVariable : public LuScalarVariable<int>
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuIntegerVariable)

public:
    // 0 in [-10, 10], not clamped.
    LuIntegerVariable();
    // Neither clamps.
    explicit LuIntegerVariable(int value);
    LuIntegerVariable(int value, bool clamped, int min, int max);
    ~LuIntegerVariable() override;

    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
};
