/*
 * Ties the floating editor to LuRenderableTexture nodes by passing its id, node type and names to
 * the base class, and makes the editor module for a given node on request.
 */
#include "CLuRenderableTextureEditorPlugIn.h"

#include "LuEditorPlugInIDs.h"

CLuRenderableTextureEditorPlugIn::CLuRenderableTextureEditorPlugIn()
    : LuFloatingEditorPlugIn(LU_PLUGIN_ID_RENDERABLE_TEXTURE_EDITOR, {u"LuRenderableTexture"},
                             u"Renderable Texture Editor", u"LuRenderableTextureEditor")
{}

CLuRenderableTextureEditorPlugIn::~CLuRenderableTextureEditorPlugIn() = default;

LuEditorModule *CLuRenderableTextureEditorPlugIn::CreateModule(LuNode *node)
{
    return CLuRenderableTextureEditorModule::MakeFor(&host, node);
}
