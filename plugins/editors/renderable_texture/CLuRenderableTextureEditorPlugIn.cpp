#include "CLuRenderableTextureEditorPlugIn.h"

#include "CLuRenderableTextureEditorWindow.h"
#include "LuEditorPlugInIDs.h"

CLuRenderableTextureEditorModule::CLuRenderableTextureEditorModule(LuEditorModuleHost *plugIn,
                                                                   LuNode *node)
    : LuEditorModule(plugIn, node)
{}

bool CLuRenderableTextureEditorModule::CreateEditorWindow(QWidget *parent, LuNode *node)
{
    auto *editor = new CLuRenderableTextureEditorWindow(
        this, dynamic_cast<LuRenderableTexture *>(node), parent);
    SetWindow(editor);
    return editor->Create();
}

CLuRenderableTextureEditorPlugIn::CLuRenderableTextureEditorPlugIn()
    : LuFloatingEditorPlugIn(LU_PLUGIN_ID_RENDERABLE_TEXTURE_EDITOR, {u"LuRenderableTexture"},
                             u"Renderable Texture Editor", u"LuRenderableTextureEditor")
{}

CLuRenderableTextureEditorPlugIn::~CLuRenderableTextureEditorPlugIn() = default;

LuEditorModule *CLuRenderableTextureEditorPlugIn::CreateModule(LuNode *node)
{
    if (!dynamic_cast<LuRenderableTexture *>(node))
        return nullptr;
    return new CLuRenderableTextureEditorModule(&host, node);
}
