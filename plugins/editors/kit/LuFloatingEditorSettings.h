// The floating editors' records in the workspace's settings, below the library's section:
//   "NodeRepository" / <name chain>        where the node's editor window last stood (the eight
//                                          placement entries of the registry manager);
//   "EditNodeRepository" / <name chain>    one empty entry per editor open at the last save,
//                                          reopened when the workspace is loaded again.
#pragma once

#include "ILuPlugIn.h"

class LuEditorModuleHost;
class LuNode;
class QWidget;
struct LuWindowPlacementData;

// Stores the window's placement as the node's entry in the repository of the section (null
// repository: the entry stands in the section itself), its children replaced and the entry
// announced before and after; hidden: the record says the window is not visible. False without
// settings or a node, or when the placement cannot be read.
bool LuSaveEditorPlacement(const LuWChar *section, const LuWChar *repository, const LuNode *node,
                           QWidget *window, bool hidden, const LuPlugInID *sender);
// Reads the node's stored placement; false when there is none or the registry manager rejects
// it (a position off the virtual screen). Nothing is created.
bool LuReadEditorPlacement(const LuWChar *section, const LuWChar *repository, const LuNode *node,
                           LuWindowPlacementData *placement);
// Rewrites "EditNodeRepository" with one entry per module that has a window, in list order,
// each window's placement stored first. False without settings.
bool LuSaveOpenEditorList(const LuWChar *section, LuEditorModuleHost *modules,
                          const LuPlugInID *sender);
// For each entry of "EditNodeRepository": the node it names gets its editor through open (the
// host's OpenEditor with this plug-in); an entry whose node is gone is deleted, and so are the
// "NodeRepository" entries of vanished nodes. The section is announced when anything went.
// False without the section.
bool LuRestoreOpenEditorList(const LuWChar *section, ILuEditorPlugIn *plugIn,
                             const LuPlugInID *sender);
