// What the shader editor remembers per effect inside the workspace, so that a workspace opened
// again shows the same editors at the same places: the pass and shader being edited, the
// editor window's placement and visibility, and the disassembly view's placement. Each effect
// has the branch LU_LOCAL\LU_PLUGIN\LuShaderEditor\<effect name chain>; the branches follow
// renames of the workspace, effect groups and effects, and go with removed effects, each change
// through the host's undo manager.
#pragma once

#include "LuString.h"
#include "LuWindowPlacementData.h"

#include <string>
#include <vector>

class ILuApplication;
class ILuRegistryManager;
class LuEffect;
class LuNode;
class LuRegistryBranch;
class LuShader;
class QWidget;

// What a new editor frame starts from.
struct LuShaderEditorOpenState
{
    // Editor 650 by 650 wherever the host places it, shown and visible; disassembly the same
    // but not visible.
    LuShaderEditorOpenState();

    LuShader *node = nullptr; // the shader to show; null when none could be resolved
    LuWindowPlacementData placement;
    LuWindowPlacementData disassemblyPlacement;
};

// The effect's branch; with create, missing branches on the way are made (at the front of their
// parent) and announced with LU_MSG_NODE_ADDED. Null without the workspace's LU_PLUGIN branch,
// and without create when the branch does not exist.
LuRegistryBranch *LuGetEffectSettingsBranch(LuEffect *effect, bool create);
// The LuShaderEditor section of the workspace's settings; null when missing.
LuRegistryBranch *LuGetEditingStateSection();

// Fills the record from an effect's branch and resolves the stored pass and shader in the
// active workspace (record->node stays null when they no longer exist).
void LuLoadEditingState(LuRegistryBranch *branch, LuShaderEditorOpenState *record);
// The disassembly view's placement from the branch's "Disassembly" child, when it exists.
void LuLoadDisassemblyPlacement(LuRegistryBranch *branch, LuWindowPlacementData *placement);

// Writes an editor's state: the shader being edited (which gives its pass), the placement of
// window (the editor's MDI sub-window; with hidden the record is stored as not visible, so a
// frame the user closed is not reopened), then the disassembly placement (disassemblyWindow:
// the view's MDI sub-window, null when it is not shown). Nothing without a shader.
void LuSaveEditingState(LuEffect *effect, LuShader *current, QWidget *window, bool hidden,
                        QWidget *disassemblyWindow);
// Writes the "Disassembly" child: the view's window placement when the view exists, else an
// empty child (the view does not come back). Nothing without a shader.
void LuSaveDisassemblyPlacement(LuEffect *effect, LuShader *current, QWidget *disassemblyWindow);

// LU_MSG_NODE_REMOVED: an effect's record, or the records of a group's effects, are deleted.
void LuEditingStateOnNodeRemoved(LuNode *node);
// LU_MSG_NODE_RENAMED: records keyed by a name chain through the renamed workspace, group or
// effect follow the new name.
void LuEditingStateOnNodeRenamed(LuNode *node, const LuString<LuWChar> *previousName);

// The records of every effect whose editor was visible when the workspace was saved and whose
// stored shader still exists, in branch order (LU_MSG_WORKSPACE_LOADED reopens them).
std::vector<LuShaderEditorOpenState> LuCollectEditorsToReopen();

// What a rename does to a record's branch name (a name chain "Workspace.Group.Effect" or
// "Workspace.Effect"). Components are compared whole: renaming "WS" leaves "WS2.Effect" alone.
enum LuEditingStateRenameKind {
    LU_RENAME_WORKSPACE, // the first component
    LU_RENAME_GROUP      // the second component of a chain with three or more
};
// True with the new branch name when the rename concerns the branch.
bool LuRenameEditingStateBranch(LuEditingStateRenameKind kind, const std::u16string &branchName,
                                const std::u16string &oldName, const std::u16string &newName,
                                std::u16string &renamed);
