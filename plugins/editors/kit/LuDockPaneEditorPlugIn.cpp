/*
 * Handles the host messages that concern a dock-pane editor library as a whole rather than one
 * open editor. It keeps the per-node settings entries in step with removed and renamed nodes,
 * closes the editors on request, and reopens an editor for a pane the host restores. That last
 * path goes from a pane id through the stored entries to a node, and from there to a new module.
 */
#include "LuDockPaneEditorPlugIn.h"

#include "ILuApplication.h"
#include "ILuEditorWindow.h"
#include "LuEditorModule.h"
#include "LuEditorSettings.h"
#include "LuIntegerVariable.h"
#include "LuMessageType.h"
#include "LuRegistryBranch.h"

LuDockPaneEditorPlugIn::LuDockPaneEditorPlugIn(const LuPlugInID &id,
                                               std::initializer_list<const LuWChar *> nodeTypes,
                                               const LuWChar *name, bool dropOwnMessages,
                                               const LuWChar *settingsSection, bool ownSender)
    : LuEditorPlugIn(id, nodeTypes, name, dropOwnMessages)
    , section(settingsSection)
    , settingsOwnSender(ownSender)
{}

LuDockPaneEditorPlugIn::~LuDockPaneEditorPlugIn() = default;

const LuPlugInID *LuDockPaneEditorPlugIn::GetSettingsSender() const
{
    return settingsOwnSender ? &info.plugInID : nullptr;
}

void LuDockPaneEditorPlugIn::HandleOwnMessage(int message, intptr_t param1, intptr_t param2)
{
    switch (message) {
    case LU_MSG_NODE_REMOVED:
        // The purge is not told which node went; it gets just the section and its two
        // repositories.
        LuEditorPurgeEntries(section, {u"EditNodeRepository", u"NodeRepository"},
                             GetSettingsSender());
        break;
    case LU_MSG_NODE_RENAMED:
        LuEditorRenameEntries(section, {u"NodeRepository", u"EditNodeRepository"},
                              reinterpret_cast<LuNode *>(param1),
                              reinterpret_cast<const LuString<LuWChar> *>(param2));
        break;
    case LU_MSG_RESTORE_PANE:
        RestoreDockPane(static_cast<int>(param1));
        break;
    case LU_MSG_CLOSE_EDITORS:
        host.CloseAllEditors();
        break;
    default:
        break;
    }
}

bool LuDockPaneEditorPlugIn::RestoreDockPane(int paneID)
{
    ILuApplication *app = getLuApp();
    LuRegistryBranch *store = LuFindRegistryBranch(LuEditorFindSection(section), u"NodeRepository");
    if (!app || !store)
        return false;
    LuLinkedList<LuNode *> entries = store->GetChildListByType(u"LuRegistryBranch");
    for (LuLinkedList<LuNode *>::iterator it = entries.Begin(); it != entries.End(); ++it) {
        LuNode *node = LuEditorFindEntryNode(*it);
        if (!node) {
            // An entry that no longer leads to a node is dropped during the search, and the
            // broadcast reports the changed branch.
            store->DeleteChild(*it);
            app->Broadcast(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(store), 0,
                           GetSettingsSender());
            continue;
        }
        // The cast gives null when the entry has no such variable, and the entry is then passed
        // over. When pane 12 is restored, an entry holding 11 is skipped and the first one holding
        // 12 decides the result.
        auto *stored = dynamic_cast<LuIntegerVariable *>(
            (*it)->GetFirstChildOfTypeNamed(u"LuIntegerVariable", u"DockPaneID"));
        if (!stored || stored->GetValue() != paneID)
            continue;
        // A node that already has a module keeps it: the restore reports false instead of opening
        // a second editor.
        if (host.FindModule(node))
            return false;
        // The window finds the pane the host is restoring (FindPane) and settles in it.
        LuEditorModule *module = host.OpenModule(
            app->GetMainWindow(), node, [this](LuNode *edited) { return CreateModule(edited); });
        return module != nullptr;
    }
    return false;
}
