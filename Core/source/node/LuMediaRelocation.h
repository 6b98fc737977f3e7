// Finding a moved media file again: a depth-first search of a folder tree for a file name, and
// the substitute path, relative to the workspace folder, for a texture or model file that is
// missing.
#pragma once

#include "LuCoreAPI.h"

// Looks for fileName in folder and, failing that, in each sub-folder in turn, depth first: a
// hit in a folder itself wins over its sub-folders, and a sub-folder is searched fully before
// the next. Entries are visited in sorted order; the name is matched literally (no wildcards),
// with its exact case first and then ignoring ASCII case. Links to folders are followed, but
// no folder is searched twice, so link loops end. A relative folder is taken from the current
// folder, which the search never changes. True with the found file's absolute path in result
// (cut to size characters); false when nothing is found, the folder cannot be read or an
// argument is null (result untouched).
LU_CORE_API bool LuSearchFileTree(const LuWChar *folder, const LuWChar *fileName, LuWChar *result,
                                  int size);

// Looks for the last component of fileName below searchFolder (a relative folder is taken from
// the workspace folder when a workspace exists, else from the current folder). When found,
// fileName (size characters) becomes the found file's path relative to the workspace folder
// (its absolute path when none exists), and with notify the user is told of the substitution
// in a message box. False, with fileName unchanged and no message, when nothing is found or an
// argument is null.
LU_CORE_API bool LuCalculateNewPath(LuWChar *fileName, int size, const LuWChar *searchFolder,
                                    bool notify);
