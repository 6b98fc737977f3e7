// The render target editor library: an LuRenderTarget in a floating dialog.
#pragma once

#include "CLuRenderTargetEditorWindow.h"
#include "LuEditorModuleOf.h"
#include "LuFloatingEditorPlugIn.h"

using CLuRenderTargetEditorModule = LuEditorModuleOf<CLuRenderTargetEditorWindow, LuRenderTarget>;

class CLuRenderTargetEditorPlugIn : public LuFloatingEditorPlugIn
{
public:
    // "RenderTarget Editor" for LuRenderTarget, section "LuRenderTargetEditor".
    CLuRenderTargetEditorPlugIn();
    ~CLuRenderTargetEditorPlugIn() override;

protected:
    LuEditorModule *CreateModule(LuNode *node) override;
};
