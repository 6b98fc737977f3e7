// An RGBA colour variable of four floats.
#pragma once

#include "LuVariable.h"

class LU_CORE_API LuColorVariable : public LuVariable
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuColorVariable)

public:
    // (1, 1, 1, 1).
    LuColorVariable();
    LuColorVariable(float r, float g, float b, float a);
    explicit LuColorVariable(const float values[4]);
    // The named forms also set the node's name (LuNode::SetName).
    LuColorVariable(const LuWChar *name, float r, float g, float b, float a);
    LuColorVariable(const LuWChar *name, const float values[4]);
    ~LuColorVariable() override;

    const float *GetValue() const { return color; }
    float GetR() const { return color[0]; }
    float GetG() const { return color[1]; }
    float GetB() const { return color[2]; }
    float GetA() const { return color[3]; }
    // The index (0 to 3) is the caller's to respect.
    float GetChannel(int index) const { return color[index]; }

    // Store only; no notification. The index (0 to 3) is the caller's to respect.
    void SetValue(int index, float v) { color[index] = v; }
    void SetValues(const float values[4]);

    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    // VALUE_0 to VALUE_3 (red, green, blue, alpha), all required.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;

protected:
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    void Init(float r, float g, float b, float a);

    float color[4];
};
