// A texture variable holding a 2D image (also the base of the renderable texture).
#pragma once

#include "Lu2DTexture.h"
#include "LuTextureVariable.h"

class LU_CORE_API Lu2DTextureVariable : public LuTextureVariable
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(Lu2DTextureVariable)

public:
    // Named "baseMap", no file, an empty image.
    Lu2DTextureVariable();
    // Stores the file name without notification (null: none) and sets the name.
    Lu2DTextureVariable(const LuWChar *nodeName, const LuWChar *file);
    // Deletes the image.
    ~Lu2DTextureVariable() override;

    // Reads the file into the image through the host's texture loaders.
    bool LoadTexture() override;
    const LuTexture *GetTexture() const override { return image; }
    LuTexture *GetTexture() override { return image; }
    // Never null.
    Lu2DTexture *Get2DTexture() { return image; }
    const Lu2DTexture *Get2DTexture() const { return image; }

    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    // An empty file name is valid; otherwise the file exists and a texture loader takes it.
    bool IsNodeValid() override;

protected:
    // Passes "Lu2DTextureVariable." followed by type on to LuTextureVariable.
    void SetType(const LuWChar *type) override;

private:
    Lu2DTexture *image;
};
