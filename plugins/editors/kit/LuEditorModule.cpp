/*
 * Ties an editor window to its node and turns the host's numbered messages into calls on that
 * window. A module whose window pointer is null ignores messages.
 */
#include "LuEditorModule.h"

#include "ILuEditorWindow.h"
#include "LuEditorModuleHost.h"
#include "LuMessageType.h"

LuEditorModule::LuEditorModule(LuEditorModuleHost *plugIn, LuNode *node)
    : owner(plugIn)
{
    SetTopNode(node);
}

LuEditorModule::~LuEditorModule() = default;

void LuEditorModule::CloseWindow()
{
    // The member is cleared before the window is called, so a message or a second CloseWindow that
    // arrives during the closing finds null and does nothing.
    ILuEditorWindow *closing = window;
    window = nullptr;
    if (!closing)
        return;
    closing->DetachModule();
    closing->CloseEditor();
}

int LuEditorModule::MessageHandler(int message, intptr_t param1, intptr_t, const LuPlugInID *)
{
    // The calls below use this local copy, since a window handler may delete the module and its
    // members with it.
    ILuEditorWindow *target = window;
    if (!target)
        return 1;
    if (owner && !owner->IsSendingOwnBroadcast())
        target->OnForeignMessage(message);
    LuNode *node = reinterpret_cast<LuNode *>(param1);
    switch (message) {
    case LU_MSG_NODE_UPDATED:
    case LU_MSG_NODE_VALUE_CHANGED:
        if (!node)
            return 0;
        target->Refresh(node);
        return 1;
    case LU_MSG_NODE_REMOVED:
        if (!node)
            return 0;
        target->OnNodeRemoved(node);
        return 1;
    case LU_MSG_NODE_RENAMED:
        if (!node)
            return 0;
        target->OnNodeRenamed(node);
        return 1;
    case LU_MSG_SAVE_STATE:
        target->OnSaveState();
        return 1;
    default:
        return 1;
    }
}
