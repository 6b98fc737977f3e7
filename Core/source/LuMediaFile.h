// What model and texture nodes share about the media file they name: the absolute path of a
// stored file name, the active-workspace test that keeps templates and clipboard copies from
// loading, the repair of a missing file's path while a workspace loads, and the memory of a
// failed load that keeps a broken file from being read again on every update.
#pragma once

#include "LuCoreAPI.h"
#include "LuString.h"

#include <cstdint>
#include <string>

class LuNode;
struct LuGeneralPreferenceData;

// Longest path the media nodes handle, terminator included; longer paths are cut.
const int LU_MEDIA_MAX_PATH = 2048;

// The stored name made absolute and canonical. A relative name (one that names no drive, no
// server and no root with '/'; a single leading '\' is joined like a relative name, as stored
// workspaces expect) is joined to the active workspace's directory, which is first made
// absolute against the current directory when it is relative; one separator stays between
// them. out receives at most maxChars - 1 characters and a terminating zero.
LU_CORE_API void LuMediaFullFileName(const LuWChar *fileName, LuWChar *out, int maxChars);
LU_CORE_API std::u16string LuMediaFullFileName(const LuWChar *fileName);

// The nearest node at or above node that is a kind of LuEffectWorkspace; null when none.
LU_CORE_API LuNode *LuMediaWorkspaceOf(LuNode *node);
// True when that workspace is the host's active one. Templates, clipboard copies and other
// detached trees answer false.
LU_CORE_API bool LuMediaIsInActiveWorkspace(LuNode *node);

// The host's general preferences; false (data untouched) without a host.
LU_CORE_API bool LuMediaGetPreferences(LuGeneralPreferenceData *data);

// Looks for a file of the stored name's file name below searchRoot and, when one is found,
// replaces fileName with its path (relative to the workspace where possible) after telling the
// user. False, with fileName unchanged, when nothing is found.
LU_CORE_API bool LuMediaRepairPath(LuString<LuWChar> *fileName, const LuWChar *searchRoot);

// Deletes the node's first LuPlugInData child (settings a generator kept for the old content).
LU_CORE_API void LuMediaDeletePlugInData(LuNode *node);

// The state of a file whose last load failed: its absolute path and modification time (or
// that it was missing). A new load is worth trying only when either has changed since.
class LU_CORE_API LuMediaLoadFailure
{
public:
    // Remembers that loading fullPath failed just now.
    void Remember(const std::u16string &fullPath);
    void Forget() { failed = false; }
    // True when a failure is remembered for this path and the file has not changed since.
    bool IsUnchanged(const std::u16string &fullPath) const;

private:
    static bool ModifiedTime(const std::u16string &path, int64_t *seconds);

    bool failed = false;
    std::u16string path;
    bool existed = false;
    int64_t modified = 0;
};
