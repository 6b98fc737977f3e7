// A 4x4 float matrix variable, stored row by row (element index = row * 4 + column).
#pragma once

#include "LuVariable.h"

class LU_CORE_API LuMatrixVariable : public LuVariable
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuMatrixVariable)

public:
    // The identity.
    LuMatrixVariable();
    explicit LuMatrixVariable(const float values[16]);
    ~LuMatrixVariable() override;

    const float *GetData() const { return elements; }
    int GetNumElements() const { return 16; }
    // Indices are the caller's to respect.
    float GetValue(int index) const { return elements[index]; }
    float GetValue(int row, int column) const { return elements[row * 4 + column]; }

    // Store only; no notification. Indices are the caller's to respect.
    void SetValue(int index, float v) { elements[index] = v; }
    void SetValue(int row, int column, float v) { elements[row * 4 + column] = v; }
    void SetValues(const float values[16]);

    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    // VALUE_0 to VALUE_15, all required.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;

protected:
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    float elements[16];
};
