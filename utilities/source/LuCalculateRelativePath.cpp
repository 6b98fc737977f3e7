/*
 * Converts file paths to a form relative to the host's workspace folder and finds the default
 * folder for models or textures. Both conversions resolve the workspace anew on each call, so a
 * changed workspace takes effect at once. Where no relative form exists they give back the path
 * they were given.
 */
#include "LuCalculateRelativePath.h"

#include "ILuApplication.h"
#include "LuGeneralPreferenceData.h"
#include "LuPath.h"

#include <algorithm>
#include <string>

namespace {

// The workspace folder as an absolute, canonical folder path with a trailing separator; empty
// when there is no workspace.
std::u16string WorkspaceFolder()
{
    ILuApplication *app = getLuApp();
    const LuWChar *workspacePath = app ? app->GetWorkspacePath() : nullptr;
    if (!workspacePath || !*workspacePath)
        return std::u16string();
    std::u16string folder = LuPathAddSeparator(workspacePath);
    if (LuPathIsRelative(folder))
        folder = LuPathCombine(LuPathGetCurrentDirectory(), folder);
    return LuPathAddSeparator(LuPathCanonicalize(folder));
}

} // namespace

// The buffer must hold maxChars + 1 characters, since the terminator is not counted: 259 needs
// room for 260. The result is complete before the first write, so out and path may be the same
// buffer.
void LuCalculateRelativePath(LuWChar *out, const LuWChar *path, int maxChars)
{
    if (!out || !path || maxChars < 0)
        return;

    std::u16string result;
    std::u16string folder = WorkspaceFolder();
    if (!folder.empty())
        result = LuPathRelativePathTo(folder, path);
    if (result.empty())
        result = path;

    // With maxChars 5 and a surrogate pair at indices 4 and 5, the length drops to 4 and the
    // terminator goes to out[4].
    size_t length = std::min(result.size(), static_cast<size_t>(maxChars));
    // A cut must not leave the first half of a surrogate pair at the end.
    if (length > 0 && length < result.size() && result[length - 1] >= 0xD800 &&
        result[length - 1] <= 0xDBFF)
        --length;
    std::copy(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(length), out);
    out[length] = 0;
}

std::u16string LuStoredMediaPath(const std::u16string &path)
{
    const std::u16string folder = WorkspaceFolder();
    // An empty relative path means that none could be formed.
    const std::u16string relative =
        folder.empty() ? std::u16string() : LuPathRelativePathTo(folder, path);
    return relative.empty() ? path : relative;
}

std::u16string LuDefaultMediaFolder(bool model)
{
    ILuApplication *app = getLuApp();
    if (!app)
        return std::u16string();
    LuGeneralPreferenceData data;
    // Emptied first so that a field the host leaves unfilled reads as an empty string.
    data.defaultModelDirectory[0] = 0;
    data.defaultTextureDirectory[0] = 0;
    app->GetGeneralPreferences(&data);
    // Ends each text within its array even if the host filled it completely; the string
    // construction below reads up to a terminator.
    data.defaultModelDirectory[259] = 0;
    data.defaultTextureDirectory[259] = 0;
    const std::u16string directory =
        model ? data.defaultModelDirectory : data.defaultTextureDirectory;
    if (!directory.empty() && LuPathIsAbsolute(directory))
        return directory;
    // A preference that is empty or relative gives a folder only while a workspace is open.
    if (!app->GetWorkspace())
        return std::u16string();
    std::u16string base = LuPathGetCurrentDirectory();
    const LuWChar *workspace = app->GetWorkspacePath();
    if (workspace && LuPathIsRelative(workspace))
        base = LuPathCombine(base, workspace);
    return LuPathCombine(base, directory);
}
