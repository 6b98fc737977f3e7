// A texture variable holding a cube map.
#pragma once

#include "LuCubemap.h"
#include "LuTextureVariable.h"

class LU_CORE_API LuCubemapVariable : public LuTextureVariable
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuCubemapVariable)

public:
    // Named "cubeMap", no file, an empty image.
    LuCubemapVariable();
    // Stores the file name without notification (null: none) and sets the name.
    LuCubemapVariable(const LuWChar *nodeName, const LuWChar *file);
    // Deletes the image.
    ~LuCubemapVariable() override;

    // Reads the file into the image through the host's texture loaders.
    bool LoadTexture() override;
    const LuTexture *GetTexture() const override { return image; }
    LuTexture *GetTexture() override { return image; }
    // Never null.
    LuCubemap *GetCubemap() { return image; }
    const LuCubemap *GetCubemap() const { return image; }

    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    // An empty file name is valid; otherwise the file exists and a texture loader takes it.
    bool IsNodeValid() override;

private:
    LuCubemap *image;
};
