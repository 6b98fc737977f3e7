/*
 * Stores one window placement per effect in the registry, under section, repository and the
 * effect's name chain, and lists entries whose effect is gone. Saving empties the entry, then
 * writes it, and each of the two steps broadcasts an update. Loading only searches and adds no
 * branches. The functions reach the registry through the application and fail without one.
 */
#include "LuViewerPlacement.h"

#include "ILuApplication.h"
#include "ILuRegistryManager.h"
#include "LuEffectWorkspace.h"
#include "LuRegistryBranch.h"
#include "LuWindowPlacementData.h"

const LuWChar kLuViewerPlacementRepository[] = u"EffectPlacementRepository";

namespace {

ILuRegistryManager *Registry()
{
    ILuApplication *app = getLuApp();
    return app ? app->GetRegistryManager() : nullptr;
}

void AnnounceUpdate(LuNode *node)
{
    if (ILuApplication *app = getLuApp())
        app->Broadcast(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(node), 0, nullptr);
}

} // namespace

bool LuViewerLoadEffectPlacement(const LuWChar *section, LuNode *effect, LuWindowPlacementData *out)
{
    ILuRegistryManager *registry = Registry();
    if (!effect || !out || !registry)
        return false;
    // The lookups are nested from the section inwards, and only the last result is tested here.
    LuRegistryBranch *entry = LuFindRegistryBranch(
        LuFindRegistryBranch(LuFindRegistryBranch(registry->GetLocalPlugInBranch(), section),
                             kLuViewerPlacementRepository),
        effect->GetNameChain().GetBuffer());
    return entry && registry->ReadWindowPlacement(entry, out);
}

LuRegistryBranch *LuViewerEmptyEffectPlacement(const LuWChar *section, LuNode *effect)
{
    ILuRegistryManager *registry = Registry();
    LuRegistryBranch *local = registry ? registry->GetLocalPlugInBranch() : nullptr;
    if (!local || !effect)
        return nullptr;
    // Missing levels are created on the way down, with the same name chain as key that loading
    // searches for.
    LuRegistryBranch *entry = LuFindOrAddRegistryBranch(
        LuFindOrAddRegistryBranch(
            LuFindOrAddRegistryBranch(local, section, LU_REGISTRY_ADD_ANNOUNCED),
            kLuViewerPlacementRepository, LU_REGISTRY_ADD_ANNOUNCED),
        effect->GetNameChain().GetBuffer(), LU_REGISTRY_ADD_ANNOUNCED);
    if (!entry)
        return nullptr;
    // Old values go first, so nothing from an earlier placement survives beside the new one.
    entry->DeleteAllChildren();
    AnnounceUpdate(entry);
    return entry;
}

bool LuViewerWriteEffectPlacement(LuRegistryBranch *entry, const LuWindowPlacementData &placement)
{
    ILuRegistryManager *registry = Registry();
    // The update is broadcast only after a successful write, so listeners are not told of a failed
    // one.
    if (!entry || !registry || !registry->WriteWindowPlacement(entry, &placement))
        return false;
    AnnounceUpdate(entry);
    return true;
}

bool LuViewerSaveEffectPlacement(const LuWChar *section, LuNode *effect,
                                 const LuWindowPlacementData *placement, bool markHidden)
{
    // Tested before the entry is emptied, so a null placement leaves the stored one intact.
    if (!placement)
        return false;
    LuRegistryBranch *entry = LuViewerEmptyEffectPlacement(section, effect);
    if (!entry)
        return false;
    // The hidden mark goes into a copy; the caller's placement keeps its visible value.
    LuWindowPlacementData data = *placement;
    if (markHidden)
        data.visible = 0;
    return LuViewerWriteEffectPlacement(entry, data);
}

std::vector<LuNode *> LuViewerStaleEffectPlacements(LuNode *repository)
{
    std::vector<LuNode *> stale;
    if (!repository)
        return stale;
    ILuApplication *app = getLuApp();
    LuEffectWorkspace *workspace = app ? app->GetWorkspace() : nullptr;
    // The loop only collects and removes nothing, so the child indices hold while it runs. The
    // returned pointers still belong to the repository.
    for (int i = 0; i < repository->GetNumChildren(); ++i) {
        LuNode *entry = repository->GetChild(i);
        if (!entry->IsKindOf(u"LuRegistryBranch"))
            continue;
        // An entry is kept out of the list when the workspace has a descendant of its name;
        // without a workspace no name can match, so each registry branch is listed.
        if (workspace && workspace->GetDescendant(entry->GetName().GetBuffer(), true))
            continue;
        stale.push_back(entry);
    }
    return stale;
}
