/*
 * Keeps the workspace settings as nodes in the registry tree: boolean variables for the view
 * flags, and a branch per node type that holds the id of its editor as text. Reads look branches
 * up without adding them, while writes add missing branches and replace the old children. The
 * flags pass through a cache shared by the whole process, so later reads don't touch the registry;
 * the editor choice is looked up afresh on each call.
 */
#include "LuWorkspaceProperties.h"

#include "ILuApplication.h"
#include "ILuRegistryManager.h"
#include "LuBooleanVariable.h"
#include "LuRegistryBranch.h"
#include "LuStringVariable.h"
#include "LuWorkspaceNodeKey.h"

namespace {

const LuWChar *const kEditorBranch = u"LuWorkspace";
const LuWChar *const kPropertiesBranch = u"LuWorkspaceProperties";
const LuWChar *const kRepositoryBranch = u"NodeTypeRepository";
const LuWChar *const kPlugInIDEntry = u"LuPlugInID";
const LuWChar *const kFlagNames[4] = {u"ExpandActiveEffect", u"ShowTextureThumbnails",
                                      u"ShowFilePaths", u"ShowExtendedTreeView"};

struct FlagCache
{
    WorkspaceViewFlags flags;
    bool loaded = false;
};

FlagCache &Cache()
{
    static FlagCache cache;
    return cache;
}

// The order must match kFlagNames, because loading and saving pair name i with field i. The index
// isn't checked and must be 0 to 3.
bool *FlagAt(WorkspaceViewFlags &flags, int index)
{
    bool *fields[4] = {&flags.expandActiveEffect, &flags.showTextureThumbnails,
                       &flags.showFilePaths, &flags.showExtendedTreeView};
    return fields[index];
}

LuRegistryBranch *GlobalPlugInBranch()
{
    ILuApplication *app = getLuApp();
    ILuRegistryManager *registry = app ? app->GetRegistryManager() : nullptr;
    return registry ? registry->GetGlobalPlugInBranch() : nullptr;
}

} // namespace

bool GetWorkspaceProperties(WorkspaceViewFlags *flags)
{
    if (!flags)
        return false;
    FlagCache &cache = Cache();
    if (!cache.loaded) {
        cache.flags = WorkspaceViewFlags();
        LuNode *properties = LuFindRegistryBranch(
            LuFindRegistryBranch(GlobalPlugInBranch(), kEditorBranch), kPropertiesBranch);
        // An absent entry leaves its flag at the default, so a partly filled branch still gives
        // four usable values.
        if (properties)
            for (int i = 0; i < 4; ++i)
                if (LuNode *entry =
                        properties->GetFirstChildOfTypeNamed(u"LuBooleanVariable", kFlagNames[i]))
                    *FlagAt(cache.flags, i) = static_cast<LuBooleanVariable *>(entry)->GetValue();
        // Set even when no branch was found: the defaults then stand until a save replaces them.
        cache.loaded = true;
    }
    *flags = cache.flags;
    return true;
}

bool SaveWorkspaceProperties(const WorkspaceViewFlags &flags)
{
    LuNode *properties = LuFindOrAddRegistryBranch(
        LuFindOrAddRegistryBranch(GlobalPlugInBranch(), kEditorBranch, LU_REGISTRY_ADD_SILENTLY),
        kPropertiesBranch, LU_REGISTRY_ADD_SILENTLY);
    if (!properties)
        return false;
    properties->DeleteAllChildren();
    WorkspaceViewFlags copy = flags;
    for (int i = 0; i < 4; ++i) {
        LuBooleanVariable *entry = new LuBooleanVariable(*FlagAt(copy, i));
        entry->SetName(kFlagNames[i]);
        // The branch takes over the entry only when AddChild succeeds, so a refused entry is
        // deleted here.
        if (!properties->AddChild(entry)) {
            delete entry;
            return false;
        }
    }
    // Reached only after all four entries are stored, so a failed save doesn't change the flags
    // that readers get.
    Cache().flags = flags;
    Cache().loaded = true;
    return true;
}

bool SetPreferredEditor(LuNode *node, const LuGUID &plugInID)
{
    if (!node)
        return false;
    LuNode *type = LuFindOrAddRegistryBranch(
        LuFindOrAddRegistryBranch(LuFindOrAddRegistryBranch(GlobalPlugInBranch(), kEditorBranch,
                                                            LU_REGISTRY_ADD_SILENTLY),
                                  kRepositoryBranch, LU_REGISTRY_ADD_SILENTLY),
        node->GetType().GetBuffer(), LU_REGISTRY_ADD_SILENTLY);
    if (!type)
        return false;
    // Clearing first keeps a single entry per type, so the lookup by name can't meet an older
    // choice.
    type->DeleteAllChildren();
    LuStringVariable *entry = new LuStringVariable;
    entry->SetName(kPlugInIDEntry);
    entry->SetValue(FormatNodeIDKey(plugInID).c_str());
    if (!type->AddChild(entry)) {
        delete entry;
        return false;
    }
    return true;
}

bool FindPreferredEditor(LuNode *node, ILuEditorPlugIn **editor)
{
    ILuApplication *app = getLuApp();
    if (!node || !editor || !app)
        return false;
    LuNode *type = LuFindRegistryBranch(
        LuFindRegistryBranch(LuFindRegistryBranch(GlobalPlugInBranch(), kEditorBranch),
                             kRepositoryBranch),
        node->GetType().GetBuffer());
    LuNode *entry =
        type ? type->GetFirstChildOfTypeNamed(u"LuStringVariable", kPlugInIDEntry) : nullptr;
    if (!entry)
        return false;
    LuPlugInID id = ParseNodeIDKey(static_cast<LuStringVariable *>(entry)->GetValue().GetBuffer());
    ILuPlugIn *plugIn = app->FindPlugIn(&id);
    // The cast gives null both for a missing plug-in and for one that isn't an editor. The entry
    // is kept in these cases, so the choice works again once the editor is back.
    ILuEditorPlugIn *found = dynamic_cast<ILuEditorPlugIn *>(plugIn);
    if (!found)
        return false;
    LuPlugInInfo *info = found->GetPlugInInfo();
    bool handles = false;
    // The second limit caps the count the plug-in reports. An editor without info counts as not
    // handling the node.
    for (int i = 0; info && i < info->numNodeTypes && i < LU_PLUGIN_MAX_NODE_TYPES; ++i)
        if (node->IsKindOf(info->nodeTypes[i].GetBuffer()))
            handles = true;
    if (!handles) {
        // Detached before it is deleted, so that the branch doesn't keep a pointer to a freed
        // node.
        type->RemoveChild(entry);
        delete entry;
        return false;
    }
    *editor = found;
    return true;
}
