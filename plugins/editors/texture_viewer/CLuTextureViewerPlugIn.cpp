#include "CLuTextureViewerPlugIn.h"

#include "CLuTextureViewerDlg.h"
#include "LuBuiltInPlugInIDs.h"
#include "LuTextureVariable.h"

CLuTextureViewerModule::CLuTextureViewerModule(LuEditorModuleHost *plugIn, LuNode *node)
    : LuEditorModule(plugIn, node)
{}

bool CLuTextureViewerModule::CreateEditorWindow(QWidget *, LuNode *node)
{
    auto *editor = new CLuTextureViewerDlg(this, dynamic_cast<LuTextureVariable *>(node));
    SetWindow(editor);
    return editor->Create();
}

CLuTextureViewerPlugIn::CLuTextureViewerPlugIn()
    : LuDockPaneEditorPlugIn(LU_PLUGIN_ID_TEXTURE_VIEWER,
                             {u"Lu2DTextureVariable", u"Lu3DTextureVariable", u"LuCubemapVariable",
                              u"LuRenderableTexture"},
                             u"Texture Viewer", true, u"LuTextureViewer", true)
{}

CLuTextureViewerPlugIn::~CLuTextureViewerPlugIn() = default;

LuEditorModule *CLuTextureViewerPlugIn::CreateModule(LuNode *node)
{
    if (!dynamic_cast<LuTextureVariable *>(node))
        return nullptr;
    return new CLuTextureViewerModule(&host, node);
}
