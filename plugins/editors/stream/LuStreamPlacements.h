// The stream mapping editor's placement records: in the workspace's plug-in branch, the section
// "LuStreamEditor" holds one branch per stream map, named by its name chain, with the eight
// placement entries. An editor open when the workspace is saved is stored visible and reopens
// when the workspace is loaded; one closed before is stored hidden when it closed.
#pragma once

#include <functional>

class LuEditorModuleHost;
class LuNode;

// The section's name.
extern const char16_t kLuStreamEditorSection[];

// Stores the placement of every open editor's window as it stands (message 40).
void LuStoreStreamPlacements(LuEditorModuleHost *modules);
// Calls open for each stream map whose stored placement is accepted and visible (message 33).
// Entries of vanished maps stay.
void LuReopenStreamEditors(const std::function<void(LuNode *map)> &open);
