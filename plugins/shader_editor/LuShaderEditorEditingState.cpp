/*
 * Remembers, in the local plug-in registry, which shader was being edited for each effect and
 * where the editor windows stood. A section holds one branch per effect, named by the effect's
 * name chain, with the pass and shader names, a window placement and a sub-branch for the
 * disassembly window. Saving rewrites that branch, and at reopening each branch is resolved back
 * to a live shader through its name. Since the name is the only link to the effect, the removal
 * and rename handlers must run when effects, groups or the workspace change, or the records no
 * longer match.
 */
#include "LuShaderEditorEditingState.h"

#include "ILuApplication.h"
#include "ILuRegistryManager.h"
#include "LuBranchUndoOp.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuPass.h"
#include "LuRegistryBranch.h"
#include "LuRenameNodeUndoOp.h"
#include "LuShader.h"
#include "LuShaderEditorSettings.h"
#include "LuStringVariable.h"

namespace {

const char16_t *const kEditingPass = u"Editing Pass";
const char16_t *const kEditingShader = u"Editing Shader";
const char16_t *const kDisassembly = u"Disassembly";
const int kEditorSize = 650;

ILuRegistryManager *Registry()
{
    ILuApplication *app = getLuApp();
    return app ? app->GetRegistryManager() : nullptr;
}

void Broadcast(int message, LuNode *node)
{
    if (ILuApplication *app = getLuApp())
        app->Broadcast(message, reinterpret_cast<intptr_t>(node), 0, nullptr);
}

// Accepts a null parent or name and returns null, so lookups can be nested without checks between
// them. The cast relies on the search being limited to the branch type.
LuRegistryBranch *ChildBranch(LuNode *parent, const char16_t *name)
{
    LuNode *child =
        parent && name ? parent->GetFirstChildOfTypeNamed(u"LuRegistryBranch", name) : nullptr;
    return static_cast<LuRegistryBranch *>(child);
}

// The child branch, made at the front of parent and announced when missing.
LuRegistryBranch *EnsureChildBranch(LuNode *parent, const char16_t *name)
{
    // Returning the existing branch keeps names unique under the parent and sends no message for
    // it. Unlike ChildBranch, this needs a parent that is not null once the branch is missing.
    if (LuRegistryBranch *existing = ChildBranch(parent, name))
        return existing;
    LuRegistryBranch *branch = new LuRegistryBranch;
    branch->SetName(name);
    // The parent owns the branch once it is added; on refusal it is deleted here and the caller
    // gets null.
    if (!parent->AddChild(branch, parent->GetChild(0))) {
        delete branch;
        return nullptr;
    }
    Broadcast(LU_MSG_NODE_ADDED, branch);
    return branch;
}

// A missing entry reads as an empty string, the same as an entry stored empty.
std::u16string StringEntry(LuNode *branch, const char16_t *name)
{
    LuNode *entry = branch->GetFirstChildOfTypeNamed(u"LuStringVariable", name);
    return entry ? LuStdString(static_cast<LuStringVariable *>(entry)->GetValue())
                 : std::u16string();
}

void AddStringEntry(LuNode *branch, const char16_t *name, const LuString<LuWChar> &value)
{
    LuStringVariable *entry = new LuStringVariable(value.GetBuffer());
    entry->SetName(name);
    // The branch takes the entry over only if it accepts it.
    if (!branch->AddChild(entry))
        delete entry;
}

// The record's branch goes as one undo step (joining the operation open at the time): taken
// out of its section first, so the record of the deletion sees it detached, then deleted.
void DeleteRecord(LuEffect *effect)
{
    // Looked up without creating, so removing an effect that was not edited leaves the registry as
    // it was.
    LuRegistryBranch *branch = LuGetEffectSettingsBranch(effect, false);
    ILuApplication *app = getLuApp();
    if (!branch || !app)
        return;
    LuNode *parent = branch->GetParent();
    // The next sibling is found before the branch is detached, because its index is gone
    // afterwards; the undo record takes it as the position.
    LuNode *next = parent->GetChild(parent->GetChildNodeIndex(branch) + 1);
    parent->RemoveChild(branch);
    bool opened = app->AddUndoOp(new LuDeleteNodeUndoOp(branch, next));
    delete branch;
    if (opened)
        app->EndUndoOp();
    Broadcast(LU_MSG_NODE_UPDATED, parent);
}

void RenameRecord(LuRegistryBranch *branch, const std::u16string &name)
{
    ILuApplication *app = getLuApp();
    if (!app)
        return;
    // The undo record is made while the branch still has its old name, so it has to come before
    // SetName.
    bool opened = app->AddUndoOp(new LuRenameNodeUndoOp(branch, name.c_str()));
    branch->SetName(name.c_str());
    Broadcast(LU_MSG_NODE_UPDATED, branch);
    if (opened)
        app->EndUndoOp();
}

} // namespace

LuShaderEditorOpenState::LuShaderEditorOpenState()
{
    placement.width = kEditorSize;
    placement.height = kEditorSize;
    placement.showStatus = LU_SW_SHOW;
    placement.visible = 1;
    // Copied after the fields above are set, so both windows start with the same size and state;
    // the disassembly window differs only in starting hidden.
    disassemblyPlacement = placement;
    disassemblyPlacement.visible = 0;
}

LuRegistryBranch *LuGetEditingStateSection()
{
    ILuRegistryManager *registry = Registry();
    return registry ? ChildBranch(registry->GetLocalPlugInBranch(), LU_SHADER_EDITOR_SECTION)
                    : nullptr;
}

// Finds the effect's record by name chain. With create false nothing is added and null means there
// is no record; with create true the section and the branch are made as needed, and null means no
// effect, no registry or a refused child.
LuRegistryBranch *LuGetEffectSettingsBranch(LuEffect *effect, bool create)
{
    ILuRegistryManager *registry = Registry();
    LuRegistryBranch *plugIns = registry ? registry->GetLocalPlugInBranch() : nullptr;
    if (!effect || !plugIns)
        return nullptr;
    const LuWChar *chain = effect->GetNameChain().GetBuffer();
    if (!create)
        return ChildBranch(ChildBranch(plugIns, LU_SHADER_EDITOR_SECTION), chain);
    LuRegistryBranch *section = EnsureChildBranch(plugIns, LU_SHADER_EDITOR_SECTION);
    return section ? EnsureChildBranch(section, chain) : nullptr;
}

// Fills a record in two independent parts: the placements from the registry, then the shader by
// walking from effect to pass to shader. If a step of that walk fails, the placements stay loaded
// and the node is null.
void LuLoadEditingState(LuRegistryBranch *branch, LuShaderEditorOpenState *record)
{
    ILuRegistryManager *registry = Registry();
    if (!branch || !record)
        return;
    std::u16string passName = StringEntry(branch, kEditingPass);
    std::u16string shaderName = StringEntry(branch, kEditingShader);
    if (registry) {
        registry->ReadWindowPlacement(branch, &record->placement);
        if (LuRegistryBranch *disassembly = ChildBranch(branch, kDisassembly))
            registry->ReadWindowPlacement(disassembly, &record->disassemblyPlacement);
    }
    // Cleared first so that an early return below cannot leave a shader from an earlier load.
    record->node = nullptr;
    ILuApplication *app = getLuApp();
    LuEffectWorkspace *workspace = app ? app->GetWorkspace() : nullptr;
    // The branch's own name is the effect's name chain, so it serves as the search path in the
    // workspace.
    LuNode *effect =
        workspace ? workspace->GetDescendant(branch->GetName().GetBuffer(), true) : nullptr;
    // The type is checked at each level, since another kind of node may now carry the stored name.
    if (!effect || !effect->IsKindOf(u"LuEffect"))
        return;
    LuNode *pass = effect->GetChild(passName.c_str());
    if (!pass || !pass->IsKindOf(u"LuPass"))
        return;
    LuNode *shader = pass->GetChild(shaderName.c_str());
    if (shader && shader->IsKindOf(u"LuShader"))
        record->node = static_cast<LuShader *>(shader);
}

// Reads just the disassembly window's placement; without a stored sub-branch the caller's values
// stay as they are.
void LuLoadDisassemblyPlacement(LuRegistryBranch *branch, LuWindowPlacementData *placement)
{
    ILuRegistryManager *registry = Registry();
    if (LuRegistryBranch *disassembly = ChildBranch(branch, kDisassembly))
        if (registry && placement)
            registry->ReadWindowPlacement(disassembly, placement);
}

void LuSaveEditingState(LuEffect *effect, LuShader *current, QWidget *window, bool hidden,
                        QWidget *disassemblyWindow)
{
    ILuRegistryManager *registry = Registry();
    if (!current || !registry)
        return;
    LuRegistryBranch *branch = LuGetEffectSettingsBranch(effect, true);
    if (!branch)
        return;
    // Starts from an empty branch so that old entries do not pile up beside the new ones. This
    // drops the disassembly sub-branch as well, which is why that placement is saved last.
    branch->DeleteAllChildren();
    LuNode *pass = current->GetParent();
    AddStringEntry(branch, kEditingPass, pass ? pass->GetName() : LuString<LuWChar>());
    AddStringEntry(branch, kEditingShader, current->GetName());
    LuWindowPlacementData placement;
    // The placement is fetched and written in two steps so that the visible flag can be changed in
    // between. With visible at 0, LuCollectEditorsToReopen passes over the record.
    if (registry->GetWindowPlacementData(window, &placement)) {
        if (hidden)
            placement.visible = 0;
        registry->WriteWindowPlacement(branch, &placement);
    }
    Broadcast(LU_MSG_NODE_UPDATED, branch);
    LuSaveDisassemblyPlacement(effect, current, disassemblyWindow);
}

void LuSaveDisassemblyPlacement(LuEffect *effect, LuShader *current, QWidget *disassemblyWindow)
{
    ILuRegistryManager *registry = Registry();
    if (!current || !registry)
        return;
    LuRegistryBranch *branch = LuGetEffectSettingsBranch(effect, true);
    LuRegistryBranch *disassembly = branch ? EnsureChildBranch(branch, kDisassembly) : nullptr;
    // Without a window the sub-branch exists but gets no placement.
    if (!disassembly || !disassemblyWindow)
        return;
    registry->SaveWindowPlacement(disassembly, disassemblyWindow);
    Broadcast(LU_MSG_NODE_UPDATED, disassembly);
}

void LuEditingStateOnNodeRemoved(LuNode *node)
{
    if (LuEffect *effect = dynamic_cast<LuEffect *>(node)) {
        // The record is found by the effect's name chain at the time of this call.
        DeleteRecord(effect);
    } else if (LuEffectGroup *group = dynamic_cast<LuEffectGroup *>(node)) {
        // Removing a group takes its effects along, so each one's record is deleted in turn.
        for (int i = 0; i < group->GetNumEffects(); ++i)
            DeleteRecord(group->GetEffect(i));
    }
}

bool LuRenameEditingStateBranch(LuEditingStateRenameKind kind, const std::u16string &branchName,
                                const std::u16string &oldName, const std::u16string &newName,
                                std::u16string &renamed)
{
    // Branch names have the form workspace.group.effect. A name without a dot fits neither kind of
    // rename and is refused.
    size_t first = branchName.find(u'.');
    if (first == std::u16string::npos)
        return false;
    if (kind == LU_RENAME_WORKSPACE) {
        // The length test keeps a longer old name from matching on its beginning alone. With old
        // name Work and new name Main, Work.Group.Effect becomes Main.Group.Effect, while
        // Work2.Group.Effect is left alone.
        if (branchName.compare(0, first, oldName) != 0 || first != oldName.size())
            return false;
        renamed = newName + branchName.substr(first);
        return true;
    }
    // The group is the part between the first two dots, and something must follow the second.
    // Renaming Group to Set turns Work.Group.Effect into Work.Set.Effect; whatever stands before
    // and after is copied unchanged.
    size_t second = branchName.find(u'.', first + 1);
    if (second == std::u16string::npos || second + 1 >= branchName.size())
        return false;
    if (branchName.substr(first + 1, second - first - 1) != oldName)
        return false;
    renamed = branchName.substr(0, first + 1) + newName + branchName.substr(second);
    return true;
}

// Expects the node to carry its new name already, with the old one passed in, because the records
// are still filed under the old name.
void LuEditingStateOnNodeRenamed(LuNode *node, const LuString<LuWChar> *previousName)
{
    LuRegistryBranch *section = LuGetEditingStateSection();
    if (!section || !node || !previousName)
        return;
    std::u16string oldName = LuStdString(*previousName);
    std::u16string newName = LuStdString(node->GetName());

    if (dynamic_cast<LuEffect *>(node)) {
        LuNode *parent = node->GetParent();
        if (!parent)
            return;
        // Only the last part of an effect's chain has changed, so the old chain is its parent's
        // present chain plus the old name. That leads to one branch, and no walk is needed.
        std::u16string chain = LuStdString(parent->GetNameChain()) + u"." + oldName;
        if (LuRegistryBranch *branch = ChildBranch(section, chain.c_str()))
            RenameRecord(branch, LuStdString(node->GetNameChain()));
        return;
    }
    LuEditingStateRenameKind kind;
    if (dynamic_cast<LuEffectWorkspace *>(node))
        kind = LU_RENAME_WORKSPACE;
    else if (dynamic_cast<LuEffectGroup *>(node))
        kind = LU_RENAME_GROUP;
    else
        return;
    // The names are collected first: renaming a branch must not disturb the walk.
    std::vector<std::pair<LuRegistryBranch *, std::u16string>> renames;
    for (LuNode::iterator it = section->BeginChildren(); it != section->EndChildren(); ++it) {
        LuRegistryBranch *branch = dynamic_cast<LuRegistryBranch *>(*it);
        std::u16string renamed;
        if (branch && LuRenameEditingStateBranch(kind, LuStdString(branch->GetName()), oldName,
                                                 newName, renamed))
            renames.emplace_back(branch, renamed);
    }
    // Each rename is its own undo step unless an operation is already open, in which case they all
    // join it.
    for (auto &rename : renames)
        RenameRecord(rename.first, rename.second);
}

std::vector<LuShaderEditorOpenState> LuCollectEditorsToReopen()
{
    std::vector<LuShaderEditorOpenState> records;
    LuRegistryBranch *section = LuGetEditingStateSection();
    if (!section)
        return records;
    for (LuNode::iterator it = section->BeginChildren(); it != section->EndChildren(); ++it) {
        LuRegistryBranch *branch = dynamic_cast<LuRegistryBranch *>(*it);
        if (!branch)
            continue;
        LuShaderEditorOpenState record;
        LuLoadEditingState(branch, &record);
        // Leaves out records whose effect, pass or shader can no longer be found, and editors that
        // were hidden when saved. They are only skipped here; their branches stay in the registry.
        if (record.node && record.placement.visible)
            records.push_back(record);
    }
    return records;
}
