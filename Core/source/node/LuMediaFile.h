// What model and texture nodes share about the media file they name: the absolute path of a
// stored file name, the active-workspace test that keeps templates and clipboard copies from
// loading, the repair of a missing file's path while a workspace loads, and the memory of a
// failed load that keeps a broken file from being read again on every update.
#pragma once

#include "LuCoreAPI.h"
#include "LuString.h"

#include <cstdint>
#include <functional>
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
// A media node's file names as GetMediaFileName gives them: the stored name, and the full one
// (LuMediaFullFileName, cut to LU_MEDIA_MAX_PATH). Either may be null. Always true.
LU_CORE_API bool LuMediaFileNames(const LuString<LuWChar> &fileName, LuString<LuWChar> *stored,
                                  LuString<LuWChar> *full);

// Loads a media file between the Output pane's lines that tell of it: the "Loading ..."
// message (a format whose one %s is the file as this machine writes it), then "Done" or, when
// load returns false, "FAILED:" and the reason: the file system's, else the one refusal gives
// (a loader's words), else that no loader read the file. load's result is returned.
LU_CORE_API bool LuMediaLoadReported(const LuWChar *message, const std::u16string &fullPath,
                                     const std::function<bool()> &load,
                                     const std::function<LuString<LuWChar>()> &refusal = nullptr);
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

// Which default directory of the preferences a missing file is looked for in.
enum LuMediaKindType { LU_MEDIA_MODEL, LU_MEDIA_TEXTURE };

// Stores a new file name in a media node (nothing for null or the same name): forgets a
// remembered failure; unless broadcasts are blocked marks the node not loaded; with notify
// (host idle, broadcasts open) the node's parent (or the node itself) sends a value update to
// its branch; a non-empty name deletes the settings a generator kept for the old file.
LU_CORE_API void LuMediaSetFileName(LuNode *node, LuString<LuWChar> *fileName, bool *loaded,
                                    LuMediaLoadFailure *failure, const LuWChar *file, bool notify);

// The file part of a media node's general update or its own. While the host is busy (a
// workspace loads) the path of a missing file (one that does not exist, not one that no loader
// reads) is repaired from the kind's default directory;
// otherwise, inside the active workspace, with broadcasts open and not loaded, load runs
// unless the file failed before and has not changed since, and its result is remembered.
// Nothing without a host.
LU_CORE_API void LuMediaUpdateFile(LuNode *node, LuMediaKindType kind, LuString<LuWChar> *fileName,
                                   bool *loaded, LuMediaLoadFailure *failure,
                                   const std::function<bool()> &load);
