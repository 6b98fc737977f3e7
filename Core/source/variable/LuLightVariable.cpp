/*
 * Keeps a light's state in plain members and moves it between callers, other light nodes and XML
 * attributes. Setters and node copying share one null-tolerant array copy, while loading and
 * saving go through the shared XML value helpers. Copying, loading and saving run the LuVariable
 * step first and then handle the light's own members. The type is stored in XML as text, so the
 * enum, its name table and the range check in the setter have to stay in step.
 */
#include "LuLightVariable.h"

#include "LuNodeXMLValues.h"

#include <cstring>
#include <new>

using namespace LuNodeXMLValues;

LU_DEFINE_NODE_CHILD_RULE_LIST(LuLightVariable);

namespace {

// Copies n floats, so 4 means 16 bytes and 3 means 12. A null source leaves dst as it was;
// otherwise both arrays must hold at least n floats, as no length is checked.
void Copy(float *dst, const float *src, int n)
{
    if (src)
        std::memcpy(dst, src, sizeof(float) * static_cast<size_t>(n));
}

// Indexed by LightVariableType, so the order must follow the enum: entry 2 is the spotlight. These
// texts are also the stored file values, and changing one stops files that hold the old text from
// matching on load.
const LuWChar *const kLightTypeNames[] = {u"POSITIONAL", u"DIRECTIONAL", u"SPOTLIGHT"};

} // namespace

LuLightVariable::LuLightVariable()
    : lightType(LU_LIGHT_POSITIONAL)
    , enabled(true)
    , ambient{0.0f, 0.0f, 0.0f, 1.0f}
    , diffuse{1.0f, 1.0f, 1.0f, 1.0f}
    , specular{1.0f, 1.0f, 1.0f, 1.0f}
    , position{0.0f, 0.0f, 0.0f}
    , direction{0.0f, 0.0f, 1.0f}
    , attenuation{0.0f, 0.0f, 0.0f}
    , theta(0.0f)
    , phi(0.0f)
    , range(0.0f)
    , falloff(0.0f)
{
    SetType(u"LuLightVariable");
}

LuLightVariable::~LuLightVariable() = default;

bool LuLightVariable::SetLightVariableType(LightVariableType newType)
{
    // An enum variable can carry a number outside its named values through a cast. Type 3, for
    // example, is turned away here and so never becomes an index into the three-entry name table.
    if (newType < LU_LIGHT_POSITIONAL || newType > LU_LIGHT_SPOTLIGHT)
        return false;
    lightType = newType;
    return true;
}

void LuLightVariable::SetAmbientColor(const float *color)
{
    Copy(ambient, color, 4);
}

void LuLightVariable::SetDiffuseColor(const float *color)
{
    Copy(diffuse, color, 4);
}

void LuLightVariable::SetSpecularColor(const float *color)
{
    Copy(specular, color, 4);
}

void LuLightVariable::SetPosition(const float *v)
{
    Copy(position, v, 3);
}

void LuLightVariable::SetDirection(const float *v)
{
    Copy(direction, v, 3);
}

void LuLightVariable::SetAttenuation(const float *v)
{
    Copy(attenuation, v, 3);
}

LuNode *LuLightVariable::Clone(bool copyDescription)
{
    return CloneAs<LuLightVariable>(copyDescription);
}

const LuWChar *LuLightVariable::GetDescription()
{
    return LuNode::GetDescription();
}

void LuLightVariable::CopyNodeData(LuNode *dest, bool copyDescription)
{
    // The base part is copied before the cast, so a destination that is not a light still receives
    // it.
    LuVariable::CopyNodeData(dest, copyDescription);
    LuLightVariable *light = dynamic_cast<LuLightVariable *>(dest);
    // The cast gives null for another node type. The self test matters because memcpy must not be
    // given overlapping arrays.
    if (!light || light == this)
        return;
    light->lightType = lightType;
    light->enabled = enabled;
    Copy(light->ambient, ambient, 4);
    Copy(light->diffuse, diffuse, 4);
    Copy(light->specular, specular, 4);
    Copy(light->position, position, 3);
    Copy(light->direction, direction, 3);
    Copy(light->attenuation, attenuation, 3);
    light->theta = theta;
    light->phi = phi;
    light->range = range;
    light->falloff = falloff;
}

bool LuLightVariable::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    if (!LuVariable::LoadXMLData(doc, path, version))
        return false;
    ILuXMLManager *xml = Manager();
    if (!GetBool(xml, doc, path, u"LIGHT_ENABLED", &enabled))
        return false;
    LuString<LuWChar> text;
    if (!xml->GetAttribute(doc, path, u"LIGHT_TYPE", &text))
        return false;
    // Compares the text with each table entry: "SPOTLIGHT" matches at t = 2. A text that matches
    // none leaves lightType untouched and loading carries on, whereas a missing attribute has
    // already ended it above.
    for (int t = LU_LIGHT_POSITIONAL; t <= LU_LIGHT_SPOTLIGHT; ++t)
        if (text == kLightTypeNames[t])
            lightType = static_cast<LightVariableType>(t);
    // The chain stops at the first value that cannot be read. Values go straight into the members,
    // so after a false result the light may hold a mix of loaded and earlier values.
    return GetFloats(xml, doc, path, u"AMBIENT", ambient, 4) &&
           GetFloats(xml, doc, path, u"DIFFUSE", diffuse, 4) &&
           GetFloats(xml, doc, path, u"SPECULAR", specular, 4) &&
           GetFloats(xml, doc, path, u"POSITION", position, 3) &&
           GetFloats(xml, doc, path, u"DIRECTION", direction, 3) &&
           GetFloats(xml, doc, path, u"ATTENUATION", attenuation, 3) &&
           GetFloat(xml, doc, path, u"SPOTLIGHT_THETA", &theta) &&
           GetFloat(xml, doc, path, u"SPOTLIGHT_PHI", &phi) &&
           GetFloat(xml, doc, path, u"RANGE", &range) &&
           GetFloat(xml, doc, path, u"FALLOFF", &falloff);
}

bool LuLightVariable::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    if (!LuVariable::SaveXMLData(doc, path))
        return false;
    ILuXMLManager *xml = Manager();
    if (!AddBool(xml, doc, path, u"LIGHT_ENABLED", enabled))
        return false;
    // The setter admits only the three types, so the type is always written.
    if (lightType >= LU_LIGHT_POSITIONAL && lightType <= LU_LIGHT_SPOTLIGHT &&
        !xml->AddAttribute(doc, path, u"LIGHT_TYPE", kLightTypeNames[lightType]))
        return false;
    // Names and element counts here must mirror those in LoadXMLData, which refuses a light when
    // one of them is missing.
    return AddFloats(xml, doc, path, u"AMBIENT", ambient, 4) &&
           AddFloats(xml, doc, path, u"DIFFUSE", diffuse, 4) &&
           AddFloats(xml, doc, path, u"SPECULAR", specular, 4) &&
           AddFloats(xml, doc, path, u"POSITION", position, 3) &&
           AddFloats(xml, doc, path, u"DIRECTION", direction, 3) &&
           AddFloats(xml, doc, path, u"ATTENUATION", attenuation, 3) &&
           AddFloat(xml, doc, path, u"SPOTLIGHT_THETA", theta) &&
           AddFloat(xml, doc, path, u"SPOTLIGHT_PHI", phi) &&
           AddFloat(xml, doc, path, u"RANGE", range) &&
           AddFloat(xml, doc, path, u"FALLOFF", falloff);
}
