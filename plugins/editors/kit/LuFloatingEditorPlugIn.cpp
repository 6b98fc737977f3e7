/*
 * Translates four host messages into calls on the settings helpers, passing the library's section
 * each time, and ignores the rest.
 */
#include "LuFloatingEditorPlugIn.h"

#include "LuEditorSettings.h"
#include "LuFloatingEditorSettings.h"
#include "LuMessageType.h"

// settingsSection is kept as a pointer, not copied, so the string must outlive the plug-in.
LuFloatingEditorPlugIn::LuFloatingEditorPlugIn(const LuPlugInID &id,
                                               std::initializer_list<const LuWChar *> nodeTypes,
                                               const LuWChar *name, const LuWChar *settingsSection)
    : LuEditorPlugIn(id, nodeTypes, name, false)
    , section(settingsSection)
{}

LuFloatingEditorPlugIn::~LuFloatingEditorPlugIn() = default;

void LuFloatingEditorPlugIn::HandleOwnMessage(int message, intptr_t param1, intptr_t param2)
{
    switch (message) {
    case LU_MSG_NODE_REMOVED:
        // The message's node is not consulted: entries are looked up in the tree, so those of its
        // removed descendants go as well.
        LuEditorPurgeEntries(section, {u"EditNodeRepository", u"NodeRepository"}, nullptr);
        break;
    case LU_MSG_NODE_RENAMED:
        LuEditorRenameEntries(section, {u"NodeRepository", u"EditNodeRepository"},
                              reinterpret_cast<LuNode *>(param1),
                              reinterpret_cast<const LuString<LuWChar> *>(param2));
        break;
    case LU_MSG_WORKSPACE_LOADED:
        LuRestoreOpenEditorList(section, this, nullptr);
        break;
    case LU_MSG_SAVE_STATE:
        LuSaveOpenEditorList(section, &host, nullptr);
        break;
    default:
        break;
    }
}
