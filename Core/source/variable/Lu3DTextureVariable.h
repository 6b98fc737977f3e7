// A texture variable holding a volume texture.
#pragma once

#include "Lu3DTexture.h"
#include "LuTextureVariable.h"

class LU_CORE_API Lu3DTextureVariable : public LuTextureVariable
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(Lu3DTextureVariable)

public:
    // Named "volumeMap", no file, an empty image.
    Lu3DTextureVariable();
    // Stores the file name without notification (null: none) and sets the name.
    Lu3DTextureVariable(const LuWChar *nodeName, const LuWChar *file);
    // Deletes the image.
    ~Lu3DTextureVariable() override;

    // Reads the file into the image through the host's texture loaders.
    bool LoadTexture() override;
    const LuTexture *GetTexture() const override { return image; }
    LuTexture *GetTexture() override { return image; }
    // Never null.
    Lu3DTexture *Get3DTexture() { return image; }
    const Lu3DTexture *Get3DTexture() const { return image; }

    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    // An empty file name is valid; otherwise the file exists and a texture loader takes it.
    bool IsNodeValid() override;

private:
    Lu3DTexture *image;
};
