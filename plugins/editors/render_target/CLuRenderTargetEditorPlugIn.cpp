#include "CLuRenderTargetEditorPlugIn.h"

#include "CLuRenderTargetEditorWindow.h"
#include "LuEditorPlugInIDs.h"

CLuRenderTargetEditorModule::CLuRenderTargetEditorModule(LuEditorModuleHost *plugIn, LuNode *node)
    : LuEditorModule(plugIn, node)
{}

bool CLuRenderTargetEditorModule::CreateEditorWindow(QWidget *parent, LuNode *node)
{
    auto *editor =
        new CLuRenderTargetEditorWindow(this, dynamic_cast<LuRenderTarget *>(node), parent);
    SetWindow(editor);
    return editor->Create();
}

CLuRenderTargetEditorPlugIn::CLuRenderTargetEditorPlugIn()
    : LuFloatingEditorPlugIn(LU_PLUGIN_ID_RENDER_TARGET_EDITOR, {u"LuRenderTarget"},
                             u"RenderTarget Editor", u"LuRenderTargetEditor")
{}

CLuRenderTargetEditorPlugIn::~CLuRenderTargetEditorPlugIn() = default;

LuEditorModule *CLuRenderTargetEditorPlugIn::CreateModule(LuNode *node)
{
    if (!dynamic_cast<LuRenderTarget *>(node))
        return nullptr;
    return new CLuRenderTargetEditorModule(&host, node);
}
