/*
 * Keeps two sets of records for a library in the workspace's settings, window placements and open
 * editors, both keyed by the node's name chain. On saving, LuSaveOpenEditorList walks the modules,
 * has each window store its own placement and writes the node's chain as an entry. On loading,
 * LuRestoreOpenEditorList turns those chains back into nodes and asks the host to open their
 * editors. Writing a placement creates the branches it needs, while reading one creates nothing.
 */
#include "LuFloatingEditorSettings.h"

#include "ILuApplication.h"
#include "ILuEditorWindow.h"
#include "ILuRegistryManager.h"
#include "LuEditorModule.h"
#include "LuEditorModuleHost.h"
#include "LuEditorSettings.h"
#include "LuRegistryBranch.h"
#include "LuWindowPlacementData.h"

#include <new>

namespace {

const LuWChar kPlacements[] = u"NodeRepository";
const LuWChar kOpenList[] = u"EditNodeRepository";

void Announce(int message, LuNode *node, const LuPlugInID *sender)
{
    if (ILuApplication *app = getLuApp())
        app->Broadcast(message, reinterpret_cast<intptr_t>(node), 0, sender);
}

} // namespace

namespace {

// The node's entry: section / repository / chain, or section / chain without a repository.
LuRegistryBranch *FindEntry(const LuWChar *section, const LuWChar *repository, const LuNode *node)
{
    if (repository)
        return LuEditorFindNodeEntry(section, repository, node);
    LuRegistryBranch *branch = LuEditorFindSection(section);
    return branch && node ? LuFindRegistryBranch(branch, node->GetNameChain().GetBuffer())
                          : nullptr;
}

LuRegistryBranch *EnsureEntry(const LuWChar *section, const LuWChar *repository, const LuNode *node,
                              const LuPlugInID *sender)
{
    if (repository)
        return LuEditorEnsureNodeEntry(section, repository, node, sender);
    // Tested before the section is created, so that a null node leaves no new section behind.
    if (!node || !LuEditorLocalPlugInBranch())
        return nullptr;
    LuRegistryBranch *branch = LuEditorEnsureSection(section, sender);
    return branch ? LuFindOrAddRegistryBranch(branch, node->GetNameChain().GetBuffer(),
                                              LU_REGISTRY_ADD_ANNOUNCED, sender)
                  : nullptr;
}

} // namespace

bool LuSaveEditorPlacement(const LuWChar *section, const LuWChar *repository, const LuNode *node,
                           QWidget *window, bool hidden, const LuPlugInID *sender)
{
    ILuRegistryManager *registry = LuEditorRegistry();
    LuRegistryBranch *entry = EnsureEntry(section, repository, node, sender);
    if (!registry || !entry || !window)
        return false;
    // From here the old values are gone; if the window's placement cannot be read, the entry stays
    // behind empty.
    entry->DeleteAllChildren();
    Announce(LU_MSG_NODE_UPDATED, entry, sender);
    LuWindowPlacementData placement;
    if (!registry->GetWindowPlacementData(window, &placement))
        return false;
    // This overrides only towards invisible: with hidden false, the visibility read from the
    // window stands.
    if (hidden)
        placement.visible = 0;
    if (!registry->WriteWindowPlacement(entry, &placement))
        return false;
    Announce(LU_MSG_NODE_UPDATED, entry, sender);
    return true;
}

bool LuReadEditorPlacement(const LuWChar *section, const LuWChar *repository, const LuNode *node,
                           LuWindowPlacementData *placement)
{
    ILuRegistryManager *registry = LuEditorRegistry();
    LuRegistryBranch *entry = FindEntry(section, repository, node);
    return registry && entry && placement && registry->ReadWindowPlacement(entry, placement);
}

bool LuSaveOpenEditorList(const LuWChar *section, LuEditorModuleHost *modules,
                          const LuPlugInID *sender)
{
    LuRegistryBranch *list = LuFindOrAddRegistryBranch(
        LuEditorEnsureSection(section, sender), kOpenList, LU_REGISTRY_ADD_ANNOUNCED, sender);
    if (!list || !modules)
        return false;
    // The list is rebuilt from nothing each time, so an editor closed since the last save drops
    // out.
    list->DeleteAllChildren();
    Announce(LU_MSG_NODE_UPDATED, list, sender);
    LuModuleManager &all = modules->GetModules();
    for (LuModuleManager::iterator it = all.BeginModule(); it != all.EndModule(); ++it) {
        // The cast is unchecked: the manager's list must hold LuEditorModule objects only.
        auto *module = static_cast<LuEditorModule *>(*it);
        ILuEditorWindow *window = module->GetWindow();
        LuNode *node = module->GetTopNode();
        if (!window || !node)
            continue;
        window->SavePlacement();
        LuRegistryBranch *entry = new (std::nothrow) LuRegistryBranch;
        // When memory runs out only this editor goes unlisted; the walk continues with the next
        // module.
        if (!entry)
            continue;
        // LuEditorFindEntryNode matches this same string against the tree on loading, so a node
        // renamed in between is found only if its entry was renamed too.
        entry->SetName(node->GetNameChain().GetBuffer());
        // A refused entry still belongs to this function and is deleted here; an accepted one is
        // left to the list.
        if (!list->AddChild(entry)) {
            delete entry;
            continue;
        }
        Announce(LU_MSG_NODE_ADDED, entry, sender);
    }
    return true;
}

bool LuRestoreOpenEditorList(const LuWChar *section, ILuEditorPlugIn *plugIn,
                             const LuPlugInID *sender)
{
    ILuApplication *app = getLuApp();
    LuRegistryBranch *branch = LuEditorFindSection(section);
    if (!app || !branch)
        return false;
    bool deleted = false;
    if (LuRegistryBranch *list = LuFindRegistryBranch(branch, kOpenList)) {
        LuLinkedList<LuNode *> entries = list->GetChildListByType(u"LuRegistryBranch");
        // The loop walks this local list, since DeleteChild below changes the children of the
        // branch itself.
        for (LuLinkedList<LuNode *>::iterator it = entries.Begin(); it != entries.End(); ++it) {
            if (LuNode *node = LuEditorFindEntryNode(*it)) {
                app->OpenEditor(node, plugIn);
            } else {
                list->DeleteChild(*it);
                deleted = true;
            }
        }
    }
    if (LuRegistryBranch *store = LuFindRegistryBranch(branch, kPlacements)) {
        LuLinkedList<LuNode *> entries = store->GetChildListByType(u"LuRegistryBranch");
        for (LuLinkedList<LuNode *>::iterator it = entries.Begin(); it != entries.End(); ++it) {
            if (!LuEditorFindEntryNode(*it)) {
                // Unlike LuEditorPurgeEntries, this function records no undo operation for its
                // deletions.
                store->DeleteChild(*it);
                deleted = true;
            }
        }
    }
    // One announcement of the section stands for the deletions in both repositories.
    if (deleted)
        Announce(LU_MSG_NODE_UPDATED, branch, sender);
    return true;
}
