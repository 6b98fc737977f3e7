// The texture viewer library: a texture variable (2D, volume, cube map, renderable) in a docking
// pane through the control library's texture edit control. The host places it last among the
// editors of a texture, by its id, so that any other editor is preferred.
#pragma once

#include "CLuTextureViewerDlg.h"
#include "LuDockPaneEditorPlugIn.h"
#include "LuEditorModuleOf.h"

using CLuTextureViewerModule = LuEditorModuleOf<CLuTextureViewerDlg, LuTextureVariable>;

class CLuTextureViewerPlugIn : public LuDockPaneEditorPlugIn
{
public:
    // "Texture Viewer"; drops its own broadcasts, which carry its id.
    CLuTextureViewerPlugIn();
    ~CLuTextureViewerPlugIn() override;

protected:
    LuEditorModule *CreateModule(LuNode *node) override;
};
