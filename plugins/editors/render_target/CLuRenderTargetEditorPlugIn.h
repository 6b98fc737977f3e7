// The render target editor library: an LuRenderTarget in a floating dialog.
#pragma once

#include "LuEditorModule.h"
#include "LuFloatingEditorPlugIn.h"

class CLuRenderTargetEditorModule : public LuEditorModule
{
public:
    CLuRenderTargetEditorModule(LuEditorModuleHost *owner, LuNode *node);
    bool CreateEditorWindow(QWidget *parent, LuNode *node) override;
};

class CLuRenderTargetEditorPlugIn : public LuFloatingEditorPlugIn
{
public:
    // "RenderTarget Editor" for LuRenderTarget, section "LuRenderTargetEditor".
    CLuRenderTargetEditorPlugIn();
    ~CLuRenderTargetEditorPlugIn() override;

protected:
    LuEditorModule *CreateModule(LuNode *node) override;
};
