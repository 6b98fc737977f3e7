// A shader variable holding a complete fixed-function material: four colours and the specular
// power.
#pragma once

#include "LuVariable.h"

class LU_CORE_API LuMaterialVariable : public LuVariable
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuMaterialVariable)

public:
    // Ambient (0.25, 0.25, 0.25, 1), diffuse (0.75, 0.75, 0.75, 1), specular white, emissive
    // (0, 0, 0, 0), specular power 25.
    LuMaterialVariable();
    ~LuMaterialVariable() override;

    // The node's own 4 floats, read only.
    const float *GetAmbientColor() const { return ambient; }
    const float *GetDiffuseColor() const { return diffuse; }
    const float *GetSpecularColor() const { return specular; }
    const float *GetEmissiveColor() const { return emissive; }
    // Copy 4 floats; a null pointer changes nothing. No notification.
    void SetAmbientColor(const float *color);
    void SetDiffuseColor(const float *color);
    void SetSpecularColor(const float *color);
    void SetEmissiveColor(const float *color);
    float GetSpecularPower() const { return specularPower; }
    void SetSpecularPower(float power) { specularPower = power; }

    LuNode *Clone(bool copyDescription) override;
    // "type: name".
    const LuWChar *GetDescription() override;
    // Every attribute is required on load.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;

protected:
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float emissive[4];
    float specularPower;
};
