// The renderable texture editor library: an LuRenderableTexture in a floating dialog.
#pragma once

#include "CLuRenderableTextureEditorWindow.h"
#include "LuEditorModuleOf.h"
#include "LuFloatingEditorPlugIn.h"

using CLuRenderableTextureEditorModule =
    LuEditorModuleOf<CLuRenderableTextureEditorWindow, LuRenderableTexture>;

class CLuRenderableTextureEditorPlugIn : public LuFloatingEditorPlugIn
{
public:
    // "Renderable Texture Editor" for LuRenderableTexture, section "LuRenderableTextureEditor".
    CLuRenderableTextureEditorPlugIn();
    ~CLuRenderableTextureEditorPlugIn() override;

protected:
    // Renderable textures only.
    LuEditorModule *CreateModule(LuNode *node) override;
};
