/*
 * Saves where the open stream editors' windows stand and later finds the maps whose editors should
 * open again. Both directions go through the same section and identify an entry by its map, and
 * the caller supplies the function that opens an editor.
 */
#include "LuStreamPlacements.h"

#include "ILuApplication.h"
#include "ILuEditorWindow.h"
#include "LuEditorModule.h"
#include "LuEditorModuleHost.h"
#include "LuEditorSettings.h"
#include "LuFloatingEditorSettings.h"
#include "LuRegistryBranch.h"
#include "LuWindowPlacementData.h"

// The header's extern declaration gives this constant external linkage. A changed string would no
// longer find entries saved under the old one.
const char16_t kLuStreamEditorSection[] = u"LuStreamEditor";

void LuStoreStreamPlacements(LuEditorModuleHost *modules)
{
    if (!modules)
        return;
    LuModuleManager &all = modules->GetModules();
    for (LuModuleManager::iterator it = all.BeginModule(); it != all.EndModule(); ++it) {
        auto *module = static_cast<LuEditorModule *>(*it);
        // Modules without a window are skipped. The false argument stores the window as still
        // open; true would store it hidden.
        if (ILuEditorWindow *window = module->GetWindow())
            LuSaveEditorPlacement(kLuStreamEditorSection, nullptr, module->GetTopNode(),
                                  window->GetWindowHandle(), false, nullptr);
    }
}

void LuReopenStreamEditors(const std::function<void(LuNode *map)> &open)
{
    ILuApplication *app = getLuApp();
    LuRegistryBranch *section = LuEditorFindSection(kLuStreamEditorSection);
    if (!app || !section || !open)
        return;
    LuLinkedList<LuNode *> entries = section->GetChildListByType(u"LuRegistryBranch");
    for (LuLinkedList<LuNode *>::iterator it = entries.Begin(); it != entries.End(); ++it) {
        LuNode *map = LuEditorFindEntryNode(*it);
        // The entry may now lead to a node of another kind, which must not reach open.
        if (map && !map->IsKindOf(u"LuStreamMap"))
            map = nullptr;
        LuWindowPlacementData placement;
        // The read comes first, so visible is tested only on a placement that was filled in.
        if (map && LuReadEditorPlacement(kLuStreamEditorSection, nullptr, map, &placement) &&
            placement.visible != 0)
            open(map);
    }
}
