// Files dropped on the workspace tree from outside the program. A workspace file among them is
// for the main window, which opens it; every other file that a geometry or texture loader
// accepts becomes a model or texture node under the drop target or its nearest ancestor that may
// own it, all in one undo group.
#pragma once

#include <string>
#include <vector>

class LuNode;
class LuWorkspaceTreeModel;

// The longest path a drop hands on; longer ones are skipped.
const size_t LU_DROPPED_PATH_MAX = 2048;

// Whether the path names a workspace file (".luw", in any case).
bool IsWorkspaceFilePath(const std::u16string &path);

// Adds a node for every file (in drop order) below target, or the workspace when target is
// null, as the undo group "Drop File Undo". Returns the number of nodes added; -1 when there is
// no workspace, in which case nothing is done.
int AddDroppedFiles(LuWorkspaceTreeModel *tree, const std::vector<std::u16string> &files,
                    LuNode *target);
