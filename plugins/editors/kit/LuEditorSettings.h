// The editors' records in the active workspace's settings: below the workspace's plug-in branch
// (LU_REGISTRY / LU_LOCAL / LU_PLUGIN) each library keeps a section of its own whose
// repositories ("NodeRepository", "EditNodeRepository" ...) hold one branch per node, named by
// the node's name chain. These helpers find and create the sections and entries (one branch at a
// time: LuFindRegistryBranch, LuFindOrAddRegistryBranch) and keep the entries in step with the tree: entries of removed nodes are purged, entries of renamed nodes renamed.
//
// Every branch they create is announced with node added (4), every rewritten one with node
// updated (1), with the given sender. Nothing here reports to the user: without a registry
// manager or a workspace plug-in branch every operation does nothing and answers false or null.
#pragma once

#include "ILuPlugIn.h"
#include "LuRegistryBranch.h"
#include "LuString.h"

#include <initializer_list>

class ILuRegistryManager;
class LuNode;

// The host's registry manager; null without a host or a manager.
ILuRegistryManager *LuEditorRegistry();
// The active workspace's plug-in branch; null when any level is missing.
LuRegistryBranch *LuEditorLocalPlugInBranch();

// The library's section below the workspace's plug-in branch.
LuRegistryBranch *LuEditorFindSection(const LuWChar *section);
LuRegistryBranch *LuEditorEnsureSection(const LuWChar *section, const LuPlugInID *sender);

// The entry of a node in a repository of the section: section / repository / name chain.
LuRegistryBranch *LuEditorFindNodeEntry(const LuWChar *section, const LuWChar *repository,
                                        const LuNode *node);
// The same, every missing level created and announced.
LuRegistryBranch *LuEditorEnsureNodeEntry(const LuWChar *section, const LuWChar *repository,
                                          const LuNode *node, const LuPlugInID *sender);

// The node of the active workspace whose name chain is the entry's name; null when none.
LuNode *LuEditorFindEntryNode(const LuNode *entry);

// Deletes, in each named repository of the section in turn, the entries whose names name no
// node of the active workspace. When an undo operation is open, the section is recorded
// (LuUpdateNodeUndoOp) before the first deletion, so that undoing the removal of a node brings
// its entries back; a removal outside an undo operation purges them for good. When anything
// went, the section is announced (node updated). False when the section or the workspace is
// missing.
bool LuEditorPurgeEntries(const LuWChar *section,
                          std::initializer_list<const LuWChar *> repositories,
                          const LuPlugInID *sender);

// Follows the rename of node (oldName: its name before) in each named repository of the
// section: the entry of the node and those of its descendants are renamed, matching whole
// components of the name chain only ("A" renames "A" and "A.B", never "AB" or "X.A"). Changed
// entries are announced (node updated). False for null arguments or a missing section.
bool LuEditorRenameEntries(const LuWChar *section,
                           std::initializer_list<const LuWChar *> repositories, LuNode *node,
                           const LuString<LuWChar> *oldName);
