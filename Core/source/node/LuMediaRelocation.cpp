/*
 * Finds a missing media file by name in a folder tree and rewrites the stored path to point at the
 * hit. LuCalculateNewPath works out a base folder and a search root, takes the last component of
 * the stored name and passes it to LuSearchFileTree, which starts the recursive SearchFolder. A
 * set of resolved folder paths is shared by the whole recursion. Results travel as strings and are
 * cut to the caller's buffer only at the end, so a failed search leaves that buffer as it was.
 */
#include "LuMediaRelocation.h"

#include "ILuApplication.h"
#include "LuPath.h"
#include "LuUiServices.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// Paths are handled in buffers of this many characters.
const size_t kMaxPathChars = 2048;

// text must not be null; both public functions test their arguments before calling this.
std::u16string Text(const LuWChar *text, size_t maxChars)
{
    std::u16string result(text);
    if (result.size() > maxChars)
        result.resize(maxChars);
    return result;
}

void CopyCut(const std::u16string &text, LuWChar *buffer, int size)
{
    // With no room even for the terminator nothing is written. Otherwise one place is kept for it:
    // size 4 turns "abcdef" into "abc" and a zero.
    if (size <= 0)
        return;
    size_t count = std::min(text.size(), static_cast<size_t>(size - 1));
    text.copy(buffer, count);
    buffer[count] = 0;
}

bool EqualIgnoringAsciiCase(const std::u16string &a, const std::u16string &b)
{
    // Equal lengths also keep b[i] in range in the loop below.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        // Only A to Z are folded, so "WOOD.dds" equals "wood.dds" while accented letters must
        // match exactly.
        if (x >= u'A' && x <= u'Z')
            x = static_cast<char16_t>(x - u'A' + u'a');
        if (y >= u'A' && y <= u'Z')
            y = static_cast<char16_t>(y - u'A' + u'a');
        if (x != y)
            return false;
    }
    return true;
}

// A relative path made absolute against base (itself made absolute against the current
// folder), canonicalised.
std::u16string Absolute(const std::u16string &path, const std::u16string &base)
{
    // An absolute path ignores base altogether.
    if (LuPathIsAbsolute(path))
        return LuPathCanonicalize(path);
    std::u16string root = base;
    if (LuPathIsRelative(root))
        root = LuPathCombine(LuPathGetCurrentDirectory(), root);
    return LuPathCombine(root, path);
}

// folder is absolute. visited holds the resolved path of every folder searched so far.
bool SearchFolder(const std::u16string &folder, const std::u16string &fileName,
                  std::set<std::u16string> &visited, std::u16string &found)
{
    std::u16string real;
    // insert reports false for a path already in the set, so a link back to a parent folder ends
    // here instead of recursing forever. A folder that cannot be resolved is skipped the same way.
    if (!LuPathRealPath(folder, real) || !visited.insert(real).second)
        return false;
    bool ok = false;
    std::vector<LuDirEntry> entries = LuPathListDirectory(folder, ok);
    if (!ok)
        return false;
    const LuDirEntry *hit = nullptr;
    for (const LuDirEntry &entry : entries)
        if (entry.name == fileName) {
            hit = &entry;
            break;
        }
    // The second pass runs only after the whole list had no exact match; a single mixed pass could
    // pick "WOOD.dds" although "wood.dds" follows it.
    if (!hit)
        for (const LuDirEntry &entry : entries)
            if (EqualIgnoringAsciiCase(entry.name, fileName)) {
                hit = &entry;
                break;
            }
    if (hit) {
        // The name is taken from the directory entry, so the path carries the case used on disk,
        // not the case asked for.
        found = LuPathCombine(folder, hit->name);
        return true;
    }
    for (const LuDirEntry &entry : entries)
        if (entry.isDirectory && SearchFolder(LuPathAddSeparator(LuPathCombine(folder, entry.name)),
                                              fileName, visited, found))
            return true;
    return false;
}

} // namespace

bool LuSearchFileTree(const LuWChar *folder, const LuWChar *fileName, LuWChar *result, int size)
{
    if (!folder || !fileName || !result)
        return false;
    std::u16string name(fileName);
    if (name.empty())
        return false;
    std::u16string root =
        LuPathAddSeparator(Absolute(Text(folder, kMaxPathChars), LuPathGetCurrentDirectory()));
    std::set<std::u16string> visited;
    std::u16string found;
    if (!SearchFolder(root, name, visited, found))
        return false;
    CopyCut(found, result, size);
    return true;
}

bool LuCalculateNewPath(LuWChar *fileName, int size, const LuWChar *searchFolder, bool notify)
{
    if (!fileName || !searchFolder)
        return false;

    // The workspace folder, absolute; the current folder when there is no workspace.
    std::u16string base = LuPathGetCurrentDirectory();
    ILuApplication *app = getLuApp();
    if (app && app->GetWorkspace()) {
        // A null workspace path keeps the current folder as base.
        if (const LuWChar *path = app->GetWorkspacePath())
            base = LuPathAddSeparator(Absolute(Text(path, kMaxPathChars - 1), base));
    }

    // A relative search folder is taken from the process's current folder, not the workspace:
    // template transfers pass the effect directory ".\Examples\", the program's examples.
    std::u16string root = LuPathAddSeparator(
        Absolute(Text(searchFolder, kMaxPathChars), LuPathGetCurrentDirectory()));
    std::u16string missing(fileName);
    // The stored folders play no part in the search: "textures/wood.dds" is looked for as
    // "wood.dds".
    std::u16string name = LuPathGetFileName(missing);

    LuWChar found[kMaxPathChars];
    if (!LuSearchFileTree(root.c_str(), name.c_str(), found, static_cast<int>(kMaxPathChars - 1)))
        return false;
    std::u16string foundPath(found);

    std::u16string newPath = LuPathRelativePathTo(base, foundPath);
    // An empty relative path would erase the stored name, so the absolute path is kept instead.
    if (newPath.empty())
        newPath = foundPath;

    if (notify) {
        // The message shows full paths on both sides, while the stored name may become relative.
        std::u16string missingPath =
            LuPathIsRelative(missing) ? LuPathCombine(base, missing) : missing;
        std::u16string text = u"Lumora did not find the specified file:\n\n\t(" + missingPath +
                              u")\n\nLumora will substitute the missing file with the following "
                              u"file:\n\n\t(" +
                              foundPath +
                              u")\n\nAll subsequent saves will use this adjusted file path.";
        LuGetUiServices()->MessageBox(text, u"Lumora", LU_MB_OK | LU_MB_ICONINFORMATION);
    }

    CopyCut(newPath, fileName, size);
    return true;
}
