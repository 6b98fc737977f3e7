// The window placement a viewer keeps for every effect it has shown, in the workspace's settings
// below the local plug-in branch: <section> / "EffectPlacementRepository" / <the effect's name
// chain>. Each viewer has a section of its own; the entries follow renames through the host's
// registry manager (whole chain components) and are purged when their effect is gone.
#pragma once

#include "LuString.h"

#include <vector>

class LuNode;
class LuRegistryBranch;
struct LuWindowPlacementData;

// The repository of placements inside a viewer's section.
extern const LuWChar kLuViewerPlacementRepository[];

// The stored placement of the effect; false when there is none (or no registry manager).
bool LuViewerLoadEffectPlacement(const LuWChar *section, LuNode *effect,
                                 LuWindowPlacementData *out);
// The effect's entry, emptied for a new placement: each level made when missing (announced as
// added), the old values removed (announced as updated). Null without a registry manager or a
// workspace plug-in branch, or when a level cannot be added.
LuRegistryBranch *LuViewerEmptyEffectPlacement(const LuWChar *section, LuNode *effect);
// Writes the placement into an entry and announces it as updated; false when the registry
// manager refuses it.
bool LuViewerWriteEffectPlacement(LuRegistryBranch *entry, const LuWindowPlacementData &placement);

// Stores the placement as the effect's (emptied entry, then written), with the visible flag 0
// when markHidden. False, and the stored placement left as it was, without a placement to store
// (a window already taken apart has none) or when the entry cannot be made or written.
bool LuViewerSaveEffectPlacement(const LuWChar *section, LuNode *effect,
                                 const LuWindowPlacementData *placement, bool markHidden);

// The entries of the repository, in order, whose effect the active workspace no longer holds:
// every entry when there is no workspace, none without a repository.
std::vector<LuNode *> LuViewerStaleEffectPlacements(LuNode *repository);
