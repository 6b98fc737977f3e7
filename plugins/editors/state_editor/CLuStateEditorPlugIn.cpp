#include "CLuStateEditorPlugIn.h"

#include "CLuStateEditorModule.h"
#include "CLuStateEditorTabCtrl.h"
#include "CLuStateEditorWnd.h"
#include "ILuApplication.h"
#include "LuEditorSettings.h"
#include "LuMessageType.h"
#include "LuNode.h"
#include "LuRegistryBranch.h"

namespace {

const LuWChar *const kNodeRepository = u"NodeRepository";
const LuWChar *const kEditNodeRepository = u"EditNodeRepository";

void Announce(int message, LuNode *node)
{
    if (ILuApplication *app = getLuApp())
        app->Broadcast(message, reinterpret_cast<intptr_t>(node), 0, nullptr);
}

// Deletes the repository's entries that name no node of the active workspace; true when any
// went.
bool DeleteMissing(LuRegistryBranch *repository)
{
    if (!repository)
        return false;
    bool deleted = false;
    for (int i = repository->GetNumChildren() - 1; i >= 0; --i) {
        LuNode *entry = repository->GetChild(i);
        if (entry && !LuEditorFindEntryNode(entry)) {
            repository->DeleteChild(entry);
            deleted = true;
        }
    }
    return deleted;
}

} // namespace

CLuStateEditorPlugIn::CLuStateEditorPlugIn(const LuWChar *type, const LuPlugInID &id)
    : LuEditorPlugIn(id, {type}, u"State Editor", false)
    , nodeType(type)
    , section(std::u16string(type) + u"Editor")
{}

CLuStateEditorPlugIn::~CLuStateEditorPlugIn() = default;

LuEditorModule *CLuStateEditorPlugIn::CreateModule(LuNode *node)
{
    return new CLuStateEditorModule(&host, node, section.c_str());
}

QWidget *CLuStateEditorPlugIn::OpenEditor(QWidget *parent, LuNode *node)
{
    CLuStateEditorModule *open = static_cast<CLuStateEditorModule *>(host.FindModule(node));
    QWidget *window = LuEditorPlugIn::OpenEditor(parent, node);
    // An editor that was open already shows the node's pass and container.
    if (open && window)
        if (CLuStateEditorWnd *editor = open->GetStateWindow())
            editor->SelectNode(node);
    return window;
}

void CLuStateEditorPlugIn::HandleOwnMessage(int message, intptr_t param1, intptr_t param2)
{
    switch (message) {
    case LU_MSG_NODE_REMOVED:
        LuEditorPurgeEntries(section.c_str(), {kEditNodeRepository, kNodeRepository}, nullptr);
        break;
    case LU_MSG_NODE_RENAMED:
        LuEditorRenameEntries(section.c_str(), {kNodeRepository, kEditNodeRepository},
                              reinterpret_cast<LuNode *>(param1),
                              reinterpret_cast<const LuString<LuWChar> *>(param2));
        break;
    case LU_MSG_WORKSPACE_LOADED:
        RestoreOpenEditorList();
        break;
    case LU_MSG_SAVE_STATE:
        SaveOpenEditorList();
        break;
    default:
        break;
    }
}

bool CLuStateEditorPlugIn::SaveOpenEditorList()
{
    LuRegistryBranch *repository = LuEditorEnsureBranch(
        LuEditorEnsureSection(section.c_str(), nullptr), kEditNodeRepository, nullptr);
    if (!repository)
        return false;
    repository->DeleteAllChildren();
    Announce(LU_MSG_NODE_UPDATED, repository);
    LuModuleManager &modules = host.GetModules();
    for (LuModuleManager::iterator it = modules.BeginModule(); it != modules.EndModule(); ++it) {
        CLuStateEditorWnd *window = static_cast<CLuStateEditorModule *>(*it)->GetStateWindow();
        if (!window || window->IsClosing())
            continue;
        window->SavePlacement();
        LuNode *container = window->TabCtrl() ? window->TabCtrl()->GetShownContainer() : nullptr;
        if (!container)
            continue;
        LuRegistryBranch *entry = new LuRegistryBranch;
        entry->SetName(container->GetNameChain().GetBuffer());
        if (!repository->AddChild(entry)) {
            delete entry;
            return false;
        }
        Announce(LU_MSG_NODE_ADDED, entry);
    }
    return true;
}

bool CLuStateEditorPlugIn::RestoreOpenEditorList()
{
    ILuApplication *app = getLuApp();
    LuRegistryBranch *branch = LuEditorFindSection(section.c_str());
    if (!app || !branch)
        return false;
    bool deleted = false;
    if (LuRegistryBranch *open = LuEditorFindBranch(branch, kEditNodeRepository)) {
        // The names first: opening an editor may rewrite the settings.
        std::vector<std::u16string> names;
        for (LuNode::iterator it = open->BeginChildren(); it != open->EndChildren(); ++it)
            if ((*it)->IsKindOf(u"LuRegistryBranch"))
                names.push_back((*it)->GetName().GetBuffer());
        for (const std::u16string &name : names) {
            LuNode *entry = open->GetFirstChildNamed(name.c_str());
            LuNode *node = entry ? LuEditorFindEntryNode(entry) : nullptr;
            if (node) {
                app->OpenEditor(node, this);
            } else if (entry) {
                open->DeleteChild(entry);
                deleted = true;
            }
        }
    }
    deleted = DeleteMissing(LuEditorFindBranch(branch, kNodeRepository)) || deleted;
    if (deleted)
        Announce(LU_MSG_NODE_UPDATED, branch);
    return true;
}
