/*
 * Opens a stream map's dialog through a module made for its node, and answers two host messages so
 * that editors left open at a save return after the next load.
 */
#include "CLuStreamEditorPlugIn.h"

#include "ILuApplication.h"
#include "LuEditorPlugInIDs.h"
#include "LuMessageType.h"
#include "LuStreamMap.h"
#include "LuStreamPlacements.h"

CLuStreamEditorPlugIn::CLuStreamEditorPlugIn()
    : LuEditorPlugIn(LU_PLUGIN_ID_STREAM_EDITOR, {u"LuStreamMap"}, u"Stream Editor", false)
{}

CLuStreamEditorPlugIn::~CLuStreamEditorPlugIn() = default;

LuEditorModule *CLuStreamEditorPlugIn::CreateModule(LuNode *node)
{
    return CLuStreamEditorModule::MakeFor(&host, node);
}

void CLuStreamEditorPlugIn::HandleOwnMessage(int message, intptr_t, intptr_t)
{
    if (message == LU_MSG_WORKSPACE_LOADED) {
        ILuApplication *app = getLuApp();
        // With no application object the editors are opened with a null parent window.
        LuReopenStreamEditors([this, app](LuNode *map) {
            OpenEditor(app ? app->GetMDIClientWindow() : nullptr, map);
        });
    } else if (message == LU_MSG_SAVE_STATE) {
        LuStoreStreamPlacements(&host);
    }
}
