// A sampler binds a sampler of a high-level shader to a texture object, which it finds by name,
// searching outward from the shader. Samplers are hidden nodes and use LuNode's child rules.
#pragma once

#include "LuNode.h"

class LU_CORE_API LuSampler : public LuNode
{
public:
    // Register -1, unbound, empty name.
    LuSampler();
    LuSampler(const LuWChar *samplerName, int registerIndex);
    ~LuSampler() override;

    // Binds to the nearest texture object of the sampler's name, and follows a rename of the
    // bound object.
    void Update(LuNodeUpdateType updateType, LuNode *sender) override;
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;
    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    // False while no texture object is bound.
    bool IsNodeValid() override;

    int GetRegister() const { return registerIndex; }
    void SetRegister(int index) { registerIndex = index; }
    LuNode *GetTextureObject() { return textureObject; }
    const LuNode *GetTextureObject() const { return textureObject; }

protected:
    // The register only: the copy finds its texture object by name on its next update.
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    LuSampler(const LuSampler &) = delete;
    LuSampler &operator=(const LuSampler &) = delete;

    int registerIndex;
    LuNode *textureObject; // not owned
};
