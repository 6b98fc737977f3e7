/*
 * Ties nodes of the active workspace to settings branches through one string, the node's name
 * chain. From node to entry, the calls descend from the plug-in branch to the section, the
 * repository and the entry; the Find functions only look, while the Ensure functions add what is
 * absent. From entry to node, the entry's name is matched against the live tree, starting at the
 * workspace. Purging relies on that second direction to tell which entries have lost their node.
 */
#include "LuEditorSettings.h"

#include "ILuApplication.h"
#include "ILuRegistryManager.h"
#include "LuEffectWorkspace.h"
#include "LuRegistryBranch.h"
#include "LuSnapshotUndoOp.h"

#include <new>
#include <string>

namespace {

// The node below (or at) node whose name chain, from node down, is chain: node's name, then for
// each level below "." and a child's name. Only children whose names fit the chain are visited,
// so the search costs the chain's depth times the siblings met, not the size of the tree (a
// name may itself hold a "."; every way of reading the chain is tried).
const LuNode *FindByChain(const LuNode *node, const std::u16string &chain, size_t start)
{
    const LuString<LuWChar> &name = node->GetName();
    const size_t length = static_cast<size_t>(name.GetLength());
    // start never passes chain.size(), which compare would answer with an exception: a child is
    // tried only after a "." was found at end. A name longer than the rest of the chain compares
    // unequal, so end stays within the chain too.
    if (chain.compare(start, length, name.GetBuffer() ? name.GetBuffer() : u"", length) != 0)
        return nullptr;
    const size_t end = start + length;
    if (end == chain.size())
        return node;
    // A name that is merely a prefix stops here: "Pass" against "Pass 2.gloss" gives end 4, where
    // a space stands.
    if (chain[end] != u'.')
        return nullptr;
    // With siblings "A" and "A.B" and the chain "A.B.C", a failure below "A" moves on to "A.B",
    // whose children resume at index 4.
    for (LuNode::const_iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
        if (const LuNode *found = FindByChain(*it, chain, end + 1))
            return found;
    return nullptr;
}

void Announce(int message, LuNode *node, const LuPlugInID *sender)
{
    if (ILuApplication *app = getLuApp())
        app->Broadcast(message, reinterpret_cast<intptr_t>(node), 0, sender);
}

} // namespace

ILuRegistryManager *LuEditorRegistry()
{
    ILuApplication *app = getLuApp();
    return app ? app->GetRegistryManager() : nullptr;
}

LuRegistryBranch *LuEditorLocalPlugInBranch()
{
    ILuRegistryManager *registry = LuEditorRegistry();
    return registry ? registry->GetLocalPlugInBranch() : nullptr;
}

LuRegistryBranch *LuEditorFindSection(const LuWChar *section)
{
    return LuFindRegistryBranch(LuEditorLocalPlugInBranch(), section);
}

LuRegistryBranch *LuEditorEnsureSection(const LuWChar *section, const LuPlugInID *sender)
{
    return LuFindOrAddRegistryBranch(LuEditorLocalPlugInBranch(), section,
                                     LU_REGISTRY_ADD_ANNOUNCED, sender);
}

LuRegistryBranch *LuEditorFindNodeEntry(const LuWChar *section, const LuWChar *repository,
                                        const LuNode *node)
{
    LuRegistryBranch *store = LuFindRegistryBranch(LuEditorFindSection(section), repository);
    // The node is looked at only once the settings are there: without a workspace it may be gone.
    if (!store || !node)
        return nullptr;
    return LuFindRegistryBranch(store, node->GetNameChain().GetBuffer());
}

LuRegistryBranch *LuEditorEnsureNodeEntry(const LuWChar *section, const LuWChar *repository,
                                          const LuNode *node, const LuPlugInID *sender)
{
    // A null node must stop the call here, before a section and a repository are created that
    // would then hold no entry for it.
    if (!node || !LuEditorLocalPlugInBranch())
        return nullptr;
    LuRegistryBranch *store = LuFindOrAddRegistryBranch(
        LuEditorEnsureSection(section, sender), repository, LU_REGISTRY_ADD_ANNOUNCED, sender);
    if (!store)
        return nullptr;
    return LuFindOrAddRegistryBranch(store, node->GetNameChain().GetBuffer(),
                                     LU_REGISTRY_ADD_ANNOUNCED, sender);
}

LuNode *LuEditorFindEntryNode(const LuNode *entry)
{
    ILuApplication *app = getLuApp();
    LuNode *workspace = app ? app->GetWorkspace() : nullptr;
    // An entry without a name has to be turned away before the string below is built, which must
    // not happen from a null buffer.
    if (!workspace || !entry || entry->GetName().GetLength() == 0)
        return nullptr;
    return const_cast<LuNode *>(FindByChain(workspace, entry->GetName().GetBuffer(), 0));
}

bool LuEditorPurgeEntries(const LuWChar *section,
                          std::initializer_list<const LuWChar *> repositories,
                          const LuPlugInID *sender)
{
    ILuApplication *app = getLuApp();
    LuRegistryBranch *branch = LuEditorFindSection(section);
    // Without a workspace LuEditorFindEntryNode answers null for every entry, and the loop below
    // would delete them all.
    if (!app || !branch || !app->GetWorkspace())
        return false;
    const bool undoOpen = app->IsUndoOpOpen();
    bool recorded = false;
    bool deleted = false;
    for (const LuWChar *repository : repositories) {
        LuRegistryBranch *store = LuFindRegistryBranch(branch, repository);
        if (!store)
            continue;
        LuLinkedList<LuNode *> entries = store->GetChildListByType(u"LuRegistryBranch");
        for (LuLinkedList<LuNode *>::iterator it = entries.Begin(); it != entries.End(); ++it) {
            if (LuEditorFindEntryNode(*it))
                continue;
            // The operation has to be made before DeleteChild changes the section. It covers the
            // whole section, so once recorded it serves the remaining repositories too.
            if (undoOpen && !recorded) {
                recorded = app->AddUndoOp(new LuUpdateNodeUndoOp(branch));
            }
            store->DeleteChild(*it);
            deleted = true;
        }
    }
    if (deleted)
        Announce(LU_MSG_NODE_UPDATED, branch, sender);
    // Pairs with the one AddUndoOp that succeeded.
    if (recorded)
        app->EndUndoOp();
    return true;
}

bool LuEditorRenameEntries(const LuWChar *section,
                           std::initializer_list<const LuWChar *> repositories, LuNode *node,
                           const LuString<LuWChar> *oldName)
{
    ILuRegistryManager *registry = LuEditorRegistry();
    // oldName holds the node's own former name, such as "Pass 2", not its chain.
    if (!registry || !node || !oldName || !oldName->GetBuffer() || !LuEditorFindSection(section))
        return false;
    // The registry manager's rename matches whole components of the chain.
    for (const LuWChar *repository : repositories)
        registry->RenameNodeEntries(section, repository, u"LuRegistryBranch", node,
                                    oldName->GetBuffer());
    // True says that the renames were asked for; whether an entry matched is not reported.
    return true;
}
