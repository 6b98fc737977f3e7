/*
 * Hands the base plug-in the viewer's id, title and the four texture classes it edits, and has
 * CLuTextureViewerModule make the module for a node, passing it the address of host.
 */
#include "CLuTextureViewerPlugIn.h"

#include "LuBuiltInPlugInIDs.h"
#include "LuTextureVariable.h"

CLuTextureViewerPlugIn::CLuTextureViewerPlugIn()
    : LuDockPaneEditorPlugIn(LU_PLUGIN_ID_TEXTURE_VIEWER,
                             {u"Lu2DTextureVariable", u"Lu3DTextureVariable", u"LuCubemapVariable",
                              u"LuRenderableTexture"},
                             u"Texture Viewer", true, u"LuTextureViewer", true)
{}

CLuTextureViewerPlugIn::~CLuTextureViewerPlugIn() = default;

LuEditorModule *CLuTextureViewerPlugIn::CreateModule(LuNode *node)
{
    return CLuTextureViewerModule::MakeFor(&host, node);
}
