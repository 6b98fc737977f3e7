// The workspace editor's application-wide settings: four view flags and the preferred editor per
// node type, both kept below the editor's own branch "LuWorkspace" of the global plug-in branch.
#pragma once

class ILuApplication;
class ILuEditorPlugIn;
class LuNode;
struct LuGUID;

struct WorkspaceViewFlags
{
    bool expandActiveEffect = true;    // expand the active effect after a load and on activation
    bool showTextureThumbnails = true; // texture previews in the context menu
    bool showFilePaths = true;         // media file paths in the context menu
    bool showExtendedTreeView = true;  // swatches, thumbnails and red invalid nodes in the tree
};

// Copies the flags out: read once per process from the settings (defaults all true, also without
// a registry manager), then the cache. False only for no place to write.
bool GetWorkspaceProperties(WorkspaceViewFlags *flags);
// Replaces the four entries of the settings branch and, on success, the cache.
bool SaveWorkspaceProperties(const WorkspaceViewFlags &flags);
// Remembers the editor for the node's type (one entry per type).
bool SetPreferredEditor(LuNode *node, const LuGUID &plugInID);
// The remembered editor of the node's type. An entry whose editor no longer handles the type is
// removed; false whenever no editor results.
bool FindPreferredEditor(LuNode *node, ILuEditorPlugIn **editor);
