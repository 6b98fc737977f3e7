// A four-component float vector variable. One [min, max] pair bounds all four components; a
// normalised vector keeps x, y, z at unit length (w is never touched).
#pragma once

#include "LuVariable.h"

class LU_CORE_API LuVectorVariable : public LuVariable
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuVectorVariable)

public:
    // (0, 0, 0, 1) in [-10.0, 10.0], neither clamped nor normalised.
    LuVectorVariable();
    LuVectorVariable(float x, float y, float z, float w);
    LuVectorVariable(float x, float y, float z, float w, bool clamped, bool normalized, float min,
                     float max);
    explicit LuVectorVariable(const float values[4]);
    ~LuVectorVariable() override;

    const float *GetData() const { return data; }
    // Index 0 to 3; anything else answers 0.
    float GetValue(int index) const;
    float GetMin() const { return min; }
    float GetMax() const { return max; }
    bool IsClamped() const { return clamped; }
    bool IsNormalized() const { return normalized; }

    // Each stores and then sends itself a value-change update, which clamps and normalises at
    // once. SetValue ignores an index outside 0 to 3 (nothing stored, nothing sent).
    void SetValue(int index, float v);
    void SetValues(float x, float y, float z, float w);
    void SetValues(const float values[4]);
    void SetMin(float v);
    void SetMax(float v);
    void SetMinMax(float newMin, float newMax);
    void SetIsClamped(bool flag);
    void SetIsNormalized(bool flag);
    // Scales x, y, z to unit length (a zero vector stays); no notification.
    void Normalize();

    void Update(LuNodeUpdateType type, LuNode *sender) override;
    // Renames; a variable the predefined list then holds stops clamping and normalising.
    void SetName(const LuWChar *newName) override;
    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    // VALUE_0 to VALUE_3, MIN, MAX, CLAMP, NORMALIZE; all required; loading does not clamp.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;

protected:
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    void Init(float x, float y, float z, float w, bool clamp, bool normalize, float lo, float hi);

    float data[4];
    float min;
    float max;
    bool clamped;
    bool normalized;
};
