/*
 * Holds a material as four colours of 4 floats and one power, and carries them between callers,
 * other material nodes and XML attributes. The setters and node copying share a single
 * null-tolerant copy of 4 floats. Copying, loading and saving each let LuVariable do its part
 * before the material's own values follow.
 */
#include "LuMaterialVariable.h"

#include "LuNodeXMLValues.h"

#include <cstring>
#include <new>

using namespace LuNodeXMLValues;

LU_DEFINE_NODE_CHILD_RULE_LIST(LuMaterialVariable);

namespace {

// Leaves dst unchanged for a null source; otherwise src must supply 4 floats, 16 bytes in all.
void Copy4(float *dst, const float *src)
{
    if (src)
        std::memcpy(dst, src, sizeof(float) * 4);
}

} // namespace

LuMaterialVariable::LuMaterialVariable()
    : ambient{0.25f, 0.25f, 0.25f, 1.0f}
    , diffuse{0.75f, 0.75f, 0.75f, 1.0f}
    , specular{1.0f, 1.0f, 1.0f, 1.0f}
    , emissive{0.0f, 0.0f, 0.0f, 0.0f}
    , specularPower(25.0f)
{
    SetType(u"LuMaterialVariable");
}

LuMaterialVariable::~LuMaterialVariable() = default;

void LuMaterialVariable::SetAmbientColor(const float *color)
{
    Copy4(ambient, color);
}

void LuMaterialVariable::SetDiffuseColor(const float *color)
{
    Copy4(diffuse, color);
}

void LuMaterialVariable::SetSpecularColor(const float *color)
{
    Copy4(specular, color);
}

void LuMaterialVariable::SetEmissiveColor(const float *color)
{
    Copy4(emissive, color);
}

LuNode *LuMaterialVariable::Clone(bool copyDescription)
{
    return CloneAs<LuMaterialVariable>(copyDescription);
}

const LuWChar *LuMaterialVariable::GetDescription()
{
    return LuNode::GetDescription();
}

void LuMaterialVariable::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuVariable::CopyNodeData(dest, copyDescription);
    LuMaterialVariable *material = dynamic_cast<LuMaterialVariable *>(dest);
    // Another node type makes the cast null and gets only the base data. Copying onto itself ends
    // here too, since memcpy does not allow overlapping arrays.
    if (!material || material == this)
        return;
    Copy4(material->ambient, ambient);
    Copy4(material->diffuse, diffuse);
    Copy4(material->specular, specular);
    Copy4(material->emissive, emissive);
    material->specularPower = specularPower;
}

bool LuMaterialVariable::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path,
                                     const LuWChar *version)
{
    if (!LuVariable::LoadXMLData(doc, path, version))
        return false;
    ILuXMLManager *xml = Manager();
    // Reads in order and stops at the first failure, so colours read before it stay in the members
    // although false is returned.
    return GetFloats(xml, doc, path, u"AMBIENT", ambient, 4) &&
           GetFloats(xml, doc, path, u"DIFFUSE", diffuse, 4) &&
           GetFloats(xml, doc, path, u"SPECULAR", specular, 4) &&
           GetFloats(xml, doc, path, u"EMISSIVE", emissive, 4) &&
           GetFloat(xml, doc, path, u"SPECULAR_POWER", &specularPower);
}

bool LuMaterialVariable::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    if (!LuVariable::SaveXMLData(doc, path))
        return false;
    ILuXMLManager *xml = Manager();
    // Uses the same names and counts as LoadXMLData; a value added to one has to be added to the
    // other.
    return AddFloats(xml, doc, path, u"AMBIENT", ambient, 4) &&
           AddFloats(xml, doc, path, u"DIFFUSE", diffuse, 4) &&
           AddFloats(xml, doc, path, u"SPECULAR", specular, 4) &&
           AddFloats(xml, doc, path, u"EMISSIVE", emissive, 4) &&
           AddFloat(xml, doc, path, u"SPECULAR_POWER", specularPower);
}
