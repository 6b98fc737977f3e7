// The docking-pane editors' record per node in the workspace's settings: section (the library's
// name) / "NodeRepository" / the node's name chain, holding the node's pane id ("DockPaneID", an
// LuIntegerVariable) and, for editors that keep it, whether the editor's setup section was
// shown ("ShowSetup", an LuBooleanVariable). The pane id stays the node's for as long as its
// entry exists, so the node reopens in the same pane and a restored docking layout brings the
// editor back (restore pane, LU_MSG_RESTORE_PANE).
#pragma once

#include "ILuPlugIn.h"

class LuNode;

struct LuDockPaneRecord
{
    int paneID = 0;
    bool showSetup = true; // kept only with withShowSetup
};

// Reads the node's record; false for a null node or when any level, "DockPaneID" or (with
// withShowSetup) "ShowSetup" is missing: an incomplete entry counts as none.
bool LuFindDockPaneRecord(const LuWChar *section, const LuNode *node, bool withShowSetup,
                          LuDockPaneRecord *record);
// Writes the record: the levels are created when missing (each announced with node added), the
// entry's children are replaced (the entry announced with node updated, each new value with
// node added). False for a null node, without settings, or when a node is refused (the levels
// made so far stay; the refused node is deleted).
bool LuSaveDockPaneRecord(const LuWChar *section, const LuNode *node,
                          const LuDockPaneRecord &record, bool withShowSetup,
                          const LuPlugInID *sender);
