// Paths stored in a workspace are relative to the workspace file's folder.
#pragma once

#include "LuUtilAPI.h"

#include <string>

// Writes path relative to the active workspace's folder into out (".\Textures\Wood.dds",
// "..\Media\Wood.dds"). A relative workspace folder is taken from the current directory. When
// no relative path exists (no workspace, or another root) path itself is written. At most
// maxChars characters are written, then a terminator, so out must hold maxChars + 1 characters
// (a longer result is cut, never between the two halves of a surrogate pair). Nothing happens
// for a null out or path or a negative maxChars.
LU_UTIL_API void LuCalculateRelativePath(LuWChar *out, const LuWChar *path, int maxChars);

// The name a workspace stores for a media file: path relative to the workspace's folder, or
// path itself when there is no relative way (never cut).
LU_UTIL_API std::u16string LuStoredMediaPath(const std::u16string &path);

// The general preferences' default texture folder (model folder with model true) as a full
// path: an absolute one as it is, a relative one below the current folder (joined with the
// workspace's folder while that is relative). Empty for a relative folder without a workspace.
LU_UTIL_API std::u16string LuDefaultMediaFolder(bool model);
