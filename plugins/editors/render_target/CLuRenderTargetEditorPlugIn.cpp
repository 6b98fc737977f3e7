/*
 * Ties render target nodes to their floating editor: the constructor gives the base class the node
 * type and names, and CreateModule builds the module.
 */
#include "CLuRenderTargetEditorPlugIn.h"

#include "LuEditorPlugInIDs.h"

CLuRenderTargetEditorPlugIn::CLuRenderTargetEditorPlugIn()
    : LuFloatingEditorPlugIn(LU_PLUGIN_ID_RENDER_TARGET_EDITOR, {u"LuRenderTarget"},
                             u"RenderTarget Editor", u"LuRenderTargetEditor")
{}

CLuRenderTargetEditorPlugIn::~CLuRenderTargetEditorPlugIn() = default;

LuEditorModule *CLuRenderTargetEditorPlugIn::CreateModule(LuNode *node)
{
    return CLuRenderTargetEditorModule::MakeFor(&host, node);
}
