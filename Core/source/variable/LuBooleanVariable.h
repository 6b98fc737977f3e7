// A boolean shader variable.
#pragma once

#include "LuVariable.h"

class LU_CORE_API LuBooleanVariable : public LuVariable
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuBooleanVariable)

public:
    // true.
    LuBooleanVariable();
    explicit LuBooleanVariable(bool value);
    ~LuBooleanVariable() override;

    bool GetValue() const { return value; }
    // Store only; no notification. The int form stores value > 0.
    void SetValue(bool v) { value = v; }
    void SetValue(int v) { value = v > 0; }

    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    // VALUE, required.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;

protected:
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    bool value;
};
