// The renderable texture editor library: an LuRenderableTexture in a floating dialog.
#pragma once

#include "LuEditorModule.h"
#include "LuFloatingEditorPlugIn.h"

class CLuRenderableTextureEditorModule : public LuEditorModule
{
public:
    CLuRenderableTextureEditorModule(LuEditorModuleHost *owner, LuNode *node);
    bool CreateEditorWindow(QWidget *parent, LuNode *node) override;
};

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
