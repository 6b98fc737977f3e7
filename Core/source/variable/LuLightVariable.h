// A shader variable holding a complete fixed-function light: type, enabled flag, colours,
// position, direction, attenuation and the spotlight and range scalars.
#pragma once

#include "LuVariable.h"

class LU_CORE_API LuLightVariable : public LuVariable
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuLightVariable)

public:
    enum LightVariableType {
        LU_LIGHT_POSITIONAL = 0,
        LU_LIGHT_DIRECTIONAL = 1,
        LU_LIGHT_SPOTLIGHT = 2
    };

    // An enabled positional light: ambient (0, 0, 0, 1), diffuse and specular white,
    // direction (0, 0, 1), everything else 0.
    LuLightVariable();
    ~LuLightVariable() override;

    LightVariableType GetLightVariableType() const { return lightType; }
    // A type outside 0 to 2 is refused (false, the type stays): such a light could not be
    // stored in a form that loads again.
    bool SetLightVariableType(LightVariableType type);
    bool IsEnabled() const { return enabled; }
    void SetIsEnabled(bool flag) { enabled = flag; }

    // The node's own arrays (4 or 3 floats), read only.
    const float *GetAmbientColor() const { return ambient; }
    const float *GetDiffuseColor() const { return diffuse; }
    const float *GetSpecularColor() const { return specular; }
    const float *GetPosition() const { return position; }
    const float *GetDirection() const { return direction; }
    const float *GetAttenuation() const { return attenuation; }
    // Copy 4 (colours) or 3 (vectors) floats; a null pointer changes nothing. No notification.
    void SetAmbientColor(const float *color);
    void SetDiffuseColor(const float *color);
    void SetSpecularColor(const float *color);
    void SetPosition(const float *v);
    void SetDirection(const float *v);
    void SetAttenuation(const float *v);

    float GetSpotlightTheta() const { return theta; }
    void SetSpotlightTheta(float v) { theta = v; }
    float GetSpotlightPhi() const { return phi; }
    void SetSpotlightPhi(float v) { phi = v; }
    float GetRange() const { return range; }
    void SetRange(float v) { range = v; }
    float GetFalloff() const { return falloff; }
    void SetFalloff(float v) { falloff = v; }

    LuNode *Clone(bool copyDescription) override;
    // "type: name".
    const LuWChar *GetDescription() override;
    // Every attribute is required on load; an unknown LIGHT_TYPE text keeps the type.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;

protected:
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    LightVariableType lightType;
    bool enabled;
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float position[3];
    float direction[3];
    float attenuation[3];
    float theta;
    float phi;
    float range;
    float falloff;
};
