#include "CLuStreamEditorPlugIn.h"

#include "CLuStreamEditorWindow.h"
#include "ILuApplication.h"
#include "LuEditorPlugInIDs.h"
#include "LuMessageType.h"
#include "LuStreamMap.h"
#include "LuStreamPlacements.h"

CLuStreamEditorModule::CLuStreamEditorModule(LuEditorModuleHost *plugIn, LuNode *node)
    : LuEditorModule(plugIn, node)
{}

bool CLuStreamEditorModule::CreateEditorWindow(QWidget *parent, LuNode *node)
{
    auto *editor = new CLuStreamEditorWindow(this, dynamic_cast<LuStreamMap *>(node), parent);
    SetWindow(editor);
    return editor->Create();
}

CLuStreamEditorPlugIn::CLuStreamEditorPlugIn()
    : LuEditorPlugIn(LU_PLUGIN_ID_STREAM_EDITOR, {u"LuStreamMap"}, u"Stream Editor", false)
{}

CLuStreamEditorPlugIn::~CLuStreamEditorPlugIn() = default;

LuEditorModule *CLuStreamEditorPlugIn::CreateModule(LuNode *node)
{
    if (!dynamic_cast<LuStreamMap *>(node))
        return nullptr;
    return new CLuStreamEditorModule(&host, node);
}

void CLuStreamEditorPlugIn::HandleOwnMessage(int message, intptr_t, intptr_t)
{
    if (message == LU_MSG_WORKSPACE_LOADED) {
        ILuApplication *app = getLuApp();
        LuReopenStreamEditors([this, app](LuNode *map) {
            OpenEditor(app ? app->GetMDIClientWindow() : nullptr, map);
        });
    } else if (message == LU_MSG_SAVE_STATE) {
        LuStoreStreamPlacements(&host);
    }
}
