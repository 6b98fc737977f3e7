// The base of the high-level shaders (HLSL and GLSL): a shader that also holds samplers, which
// bind its texture samplers to texture objects, and can write declarations into its own code.
#pragma once

#include "LuShader.h"

class LuSampler;

class LU_CORE_API LuHLShader : public LuShader
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuHLShader)
public:
    typedef LuLinkedList<LuSampler *> SamplerList;

    LuHLShader();
    ~LuHLShader() override;

    // Rebuilds the sampler list, then the shader's own upkeep.
    void Update(LuNodeUpdateType updateType, LuNode *sender) override;
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;
    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    bool IsHighLevel() override;

    // --- operations appended by the high-level shaders, in their fixed order ---
    virtual LuSampler *GetSampler(const LuWChar *samplerName);
    virtual void DeleteSampler(const LuWChar *samplerName);
    // Takes ownership of sampler and appends it, replacing a sampler of the same name; the
    // replaced one is deleted only once the new one is in the tree.
    virtual bool AddSampler(LuSampler *sampler);
    virtual void DeleteAllSamplers();
    virtual int GetNumSamplers() const;
    virtual SamplerList::const_iterator BeginSamplers() const;
    virtual SamplerList::iterator BeginSamplers();
    virtual SamplerList::const_iterator EndSamplers() const;
    virtual SamplerList::iterator EndSamplers();
    // Writes the declaration of node (a variable or a texture object) in front of the code;
    // nothing here, the HLSL and GLSL shaders write their own.
    virtual void AddParameterDeclaration(LuNode *node, int registerIndex);

protected:
    void CopyNodeData(LuNode *dest, bool copyDescription) override;
    void SetType(const LuWChar *typeName) override;

    SamplerList samplers; // not owning

private:
    LuHLShader(const LuHLShader &) = delete;
    LuHLShader &operator=(const LuHLShader &) = delete;
};
