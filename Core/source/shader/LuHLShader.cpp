/*
 * Keeps a list of the sampler children beside the constant list of LuShader and finds, replaces
 * and deletes samplers through it. The child nodes are what counts; the list is a cache that
 * Update refills from them. Adding therefore goes through the tree and leaves the listing to an
 * update, while deleting takes the entry out of the list before the node goes.
 */
#include "LuHLShader.h"

#include "LuNodeXMLValues.h"
#include "LuSampler.h"

LU_DEFINE_NODE_CHILD_RULE_LIST(LuHLShader);

LuHLShader::LuHLShader()
{
    LuShader::SetType(u"LuHLShader");
}

LuHLShader::~LuHLShader() = default;

void LuHLShader::SetType(const LuWChar *typeName)
{
    // A type name grows from the inside out: "LuHLSLShader" becomes "LuHLShader.LuHLSLShader" here
    // and "LuShader.LuHLShader.LuHLSLShader" in the base.
    LuString<LuWChar> chain(u"LuHLShader.");
    chain += typeName;
    LuShader::SetType(chain.GetBuffer());
}

bool LuHLShader::IsHighLevel()
{
    return true;
}

void LuHLShader::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    // Apart from general updates, only those from the shader itself or a direct child count. The
    // sender may be null, hence the test before GetParent().
    if (updateType == LU_NODE_UPDATE_GENERAL || sender == this ||
        (sender && sender->GetParent() == this))
        CollectChildren(&samplers);
    LuShader::Update(updateType, sender);
}

LuSampler *LuHLShader::GetSampler(const LuWChar *samplerName)
{
    if (!samplerName)
        return nullptr;
    for (SamplerList::iterator it = samplers.Begin(); it != samplers.End(); ++it)
        if ((*it)->GetName() == samplerName)
            return *it;
    return nullptr;
}

void LuHLShader::DeleteSampler(const LuWChar *samplerName)
{
    // The qualified call searches this class's own list, even where a derived class overrides
    // GetSampler.
    if (LuSampler *sampler = LuHLShader::GetSampler(samplerName)) {
        samplers.Remove(sampler);
        DeleteListed(sampler);
    }
}

bool LuHLShader::AddSampler(LuSampler *sampler)
{
    if (!sampler)
        return false;
    LuSampler *replaced = LuHLShader::GetSampler(sampler->GetName().GetBuffer());
    // Adding a sampler that is already listed must not delete it afterwards.
    if (replaced == sampler)
        replaced = nullptr;
    if (!AddChild(sampler, nullptr))
        return false;
    if (replaced) {
        samplers.Remove(replaced);
        DeleteListed(replaced);
    }
    return true;
}

void LuHLShader::DeleteAllSamplers()
{
    while (!samplers.IsEmpty()) {
        // Begin() is read again each round because deleting a child rebuilds the list and would
        // leave a held iterator stale.
        LuSampler *sampler = *samplers.Begin();
        samplers.Remove(sampler);
        DeleteListed(sampler);
    }
}

int LuHLShader::GetNumSamplers() const
{
    return samplers.GetCount();
}

LuHLShader::SamplerList::const_iterator LuHLShader::BeginSamplers() const
{
    return samplers.Begin();
}

LuHLShader::SamplerList::iterator LuHLShader::BeginSamplers()
{
    return samplers.Begin();
}

LuHLShader::SamplerList::const_iterator LuHLShader::EndSamplers() const
{
    return samplers.End();
}

LuHLShader::SamplerList::iterator LuHLShader::EndSamplers()
{
    return samplers.End();
}

void LuHLShader::AddParameterDeclaration(LuNode *, int)
{}

const LuWChar *LuHLShader::GetDescription()
{
    descriptionText = pixelShader ? u"HL Pixel Shader" : u"HL Vertex Shader";
    return descriptionText.GetBuffer();
}

bool LuHLShader::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    if (!LuShader::LoadXMLData(doc, path, version))
        return false;
    if (!IsVersion10(version))
        return true;
    // Older files kept the declarations apart from the code; they go in front of it, as they
    // stand.
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    LuString<LuWChar> declarations;
    // The block is optional: if it cannot be read, the code stays as loaded and the call still
    // succeeds.
    if (xml && xml->GetAttribute(doc, path, u"DECLARATION_BLOCK", &declarations)) {
        declarations += code;
        code = declarations;
    }
    return true;
}

bool LuHLShader::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    return LuShader::SaveXMLData(doc, path);
}

LuNode *LuHLShader::Clone(bool copyDescription)
{
    return CloneAs<LuHLShader>(copyDescription);
}

void LuHLShader::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuShader::CopyNodeData(dest, copyDescription);
}
