/*
 * Connects the dynamic variable editor to its host: the plug-in makes a module for a
 * LuDynamicVariable, and the module hands value changes to its window. Messages that arrive
 * without a window or a node, and other kinds of message, go to the base class.
 */
#include "CLuDynamicVariableEditorPlugIn.h"

#include "CLuDynamicVariableEditorWindow.h"
#include "LuEditorModuleHost.h"
#include "LuEditorPlugInIDs.h"
#include "LuMessageType.h"

#include <new>

int CLuDynamicVariableEditorModule::MessageHandler(int message, intptr_t param1, intptr_t param2,
                                                   const LuPlugInID *sender)
{
    auto *editor = static_cast<CLuDynamicVariableEditorWindow *>(GetWindow());
    if (editor && message == LU_MSG_NODE_VALUE_CHANGED && param1) {
        // The owner's own broadcast is not reported as foreign, yet it still refreshes the values
        // below.
        if (GetOwner() && !GetOwner()->IsSendingOwnBroadcast())
            editor->OnForeignMessage(message);
        editor->RefreshValues(reinterpret_cast<LuNode *>(param1));
        return 1;
    }
    return LuEditorModule::MessageHandler(message, param1, param2, sender);
}

CLuDynamicVariableEditorPlugIn::CLuDynamicVariableEditorPlugIn()
    : LuDockPaneEditorPlugIn(LU_PLUGIN_ID_DYNAMIC_VARIABLE_EDITOR, {u"LuDynamicVariable"},
                             u"Dynamic Variable Editor", false, u"LuDynamicVariableEditor", false)
{}

CLuDynamicVariableEditorPlugIn::~CLuDynamicVariableEditorPlugIn() = default;

LuEditorModule *CLuDynamicVariableEditorPlugIn::CreateModule(LuNode *node)
{
    // Null answers both a node of another type and a failed allocation.
    if (!dynamic_cast<LuDynamicVariable *>(node))
        return nullptr;
    return new (std::nothrow) CLuDynamicVariableEditorModule(&host, node);
}
