/*
 * Links a high-level shader's sampler to a texture object by name alone: the pointer is neither
 * saved nor copied, and Update searches for the object again. Until an update has found it the
 * sampler counts as invalid.
 */
#include "LuSampler.h"

#include "LuNodeXMLValues.h"

LuSampler::LuSampler()
    : registerIndex(-1)
    , textureObject(nullptr)
{
    LuNode::SetType(u"LuSampler");
    SetIsHidden(true);
    SetName(u"");
}

LuSampler::LuSampler(const LuWChar *samplerName, int registerIndexValue)
    : LuSampler()
{
    registerIndex = registerIndexValue;
    if (samplerName)
        name = samplerName;
}

LuSampler::~LuSampler() = default;

void LuSampler::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    // Must come before the search below: when the bound "base" becomes "base2", a search for the
    // old name would miss it, so the sampler takes the new name and keeps its pointer.
    if (updateType == LU_NODE_UPDATE_RENAME && sender && sender == textureObject) {
        SetName(sender->GetName().GetBuffer());
        LuNode::Update(updateType, sender);
        return;
    }
    // An update from a texture object repeats the search even if it is not the bound one, since it
    // may now be the nearest of that name.
    if (updateType == LU_NODE_UPDATE_GENERAL || sender == this ||
        (sender && sender->IsKindOf(u"LuTextureObject"))) {
        LuNode *found = SearchBackForNodeTypeNamed(u"LuTextureObject", name.GetBuffer());
        textureObject = found == this ? nullptr : found;
    }
    LuNode::Update(updateType, sender);
}

bool LuSampler::IsNodeValid()
{
    if (!textureObject)
        return false;
    return LuNode::IsNodeValid();
}

bool LuSampler::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    if (!LuNode::LoadXMLData(doc, path, version))
        return false;
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    // REGISTER has to be readable or the whole load fails; finding the texture object is left to a
    // later update.
    return xml && LuNodeXMLValues::GetInt(xml, doc, path, u"REGISTER", &registerIndex);
}

bool LuSampler::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    if (!LuNode::SaveXMLData(doc, path))
        return false;
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    return xml && LuNodeXMLValues::AddInt(xml, doc, path, u"REGISTER", registerIndex);
}

LuNode *LuSampler::Clone(bool copyDescription)
{
    return CloneAs<LuSampler>(copyDescription);
}

const LuWChar *LuSampler::GetDescription()
{
    descriptionText = u"Sampler: ";
    descriptionText += name;
    return descriptionText.GetBuffer();
}

void LuSampler::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    if (LuSampler *target = dynamic_cast<LuSampler *>(dest))
        target->registerIndex = registerIndex;
}
