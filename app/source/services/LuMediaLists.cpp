/*
 * Turns the loaders' file types into file-dialog filters, reads extensions back out of such
 * filters, and uses them to collect loadable files from folders. Rebuild drives the work: it reads
 * a folder's time, compares it with that role's cache, scans on a mismatch through ScanModels or
 * ScanTextures, then merges workspace and default results. A scan passes two tests, first the
 * extension in LuScanMediaFolder and then the loader's own answer for the full path. Cached
 * per-role lists are kept apart from the merged ones, so an unchanged folder costs no scan.
 */
#include "LuMediaLists.h"

#include "LuPath.h"

#include <algorithm>
#include <sys/stat.h>

namespace {

// Changes only a to z, so extensions compare without regard to case for those letters alone; an
// accented letter must match exactly.
std::u16string Upper(std::u16string text)
{
    for (char16_t &c : text)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    return text;
}

// The folder as a full canonical path with a trailing separator.
std::u16string ResolveFolder(const std::u16string &folder)
{
    std::u16string path = folder;
    // The trailing separator added below lets LuScanMediaFolder append a bare file name directly.
    if (LuPathIsRelative(path))
        path = LuPathCombine(LuPathGetCurrentDirectory(), path);
    return LuPathAddSeparator(LuPathCanonicalize(path));
}

} // namespace

std::u16string LuBuildFileFilter(const std::vector<LuMediaFileTypes> &loaders,
                                 std::u16string *firstPattern)
{
    std::u16string body;
    std::u16string collected;
    std::u16string first;
    for (const LuMediaFileTypes &loader : loaders) {
        // A description without a pattern, or the reverse, is left out: three descriptions with
        // two patterns give two pairs.
        size_t count = std::min(loader.descriptions.size(), loader.patterns.size());
        for (size_t i = 0; i < count; ++i) {
            body += loader.descriptions[i] + u"|" + loader.patterns[i] + u"|";
            collected += loader.patterns[i] + u";";
            if (first.empty())
                first = loader.patterns[i];
        }
    }
    if (firstPattern)
        *firstPattern = first.empty() ? std::u16string(u"*.*") : first;
    // One loader with "X files" and "*.x" gives "All supported formats (*.x;)|*.x;|X files|*.x|All
    // Formats (*.*)|*.*||". The combined pattern keeps its final ';', which also makes
    // LuFilterExtensions pass over it.
    std::u16string filter;
    if (!collected.empty())
        filter = u"All supported formats (" + collected + u")|" + collected + u"|";
    return filter + body + u"All Formats (*.*)|*.*||";
}

std::vector<std::u16string> LuFilterExtensions(const std::u16string &filter)
{
    std::vector<std::u16string> entries;
    size_t pos = 0;
    // For "A (*.x;)|*.x;|X|*.x|All|*.*||" the first pattern fails on its ';', the second gives
    // "X", the third fails on its second '*', and the closing '|' ends the loop.
    for (;;) {
        // The description up to its '|', then the pattern's text after its '.'.
        size_t bar = filter.find(u'|', pos);
        if (bar == std::u16string::npos || bar + 1 >= filter.size())
            break;
        size_t patternStart = bar + 1;
        size_t patternEnd = filter.find(u'|', patternStart);
        // A pattern counts only when a '|' follows it, so "X|*.x" gives no entry.
        if (patternEnd == std::u16string::npos)
            break;
        std::u16string pattern = filter.substr(patternStart, patternEnd - patternStart);
        pos = patternEnd + 1;
        // Only "*.ext" names one extension; anything else can match no file.
        if (pattern.size() > 2 && pattern[0] == u'*' && pattern[1] == u'.' &&
            pattern.find_first_of(u";*?.", 2) == std::u16string::npos)
            entries.push_back(Upper(pattern.substr(2)));
        if (pos >= filter.size() || filter[pos] == u'|')
            break;
    }
    return entries;
}

std::vector<std::u16string> LuScanMediaFolder(const std::u16string &folder,
                                              const std::u16string &filter)
{
    std::vector<std::u16string> found;
    if (folder.empty())
        return found;
    std::u16string directory = ResolveFolder(folder);
    std::vector<std::u16string> extensions = LuFilterExtensions(filter);
    if (extensions.empty())
        return found;
    bool ok = false;
    for (const LuDirEntry &entry : LuPathListDirectory(directory, ok)) {
        if (entry.isDirectory)
            continue;
        std::u16string extension = LuPathGetExtension(entry.name);
        if (extension.empty())
            continue;
        extension = Upper(extension);
        for (const std::u16string &wanted : extensions) {
            if (wanted == extension) {
                found.push_back(directory + entry.name);
                // Several loaders may name the same extension; stopping at the first match lists
                // the file once.
                break;
            }
        }
    }
    return found;
}

int64_t LuGetFolderTime(const std::u16string &folder)
{
    // Empty text means that there is no folder, so it must not reach ResolveFolder and be taken as
    // a relative path.
    if (folder.empty())
        return 0;
    struct stat info;
    if (stat(LuPathToNative(ResolveFolder(folder)).c_str(), &info) != 0)
        return 0;
    // Widened before the multiplication so that the product is computed in 64 bits: 2 s and 5 ns
    // give 2000000005.
    return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

const std::vector<std::u16string> &LuMediaLists::GetTextures(int type) const
{
    return type >= 0 && type < 3 ? textures[type] : empty;
}

// The scan count goes back to 0 as well, and the next Rebuild finds no valid cache.
void LuMediaLists::Clear()
{
    *this = LuMediaLists();
}

std::vector<std::u16string> LuMediaLists::ScanModels(const std::u16string &folder,
                                                     ILuMediaLoaders &loaders)
{
    std::vector<std::u16string> list;
    if (folder.empty())
        return list;
    // Counted after the empty check: no workspace costs no scan, while a named folder that does
    // not exist still counts as one.
    ++scanCount;
    for (const std::u16string &file : LuScanMediaFolder(folder, loaders.GetGeometryFileFilter()))
        if (loaders.CanLoadGeometry(file))
            list.push_back(file);
    return list;
}

std::vector<std::u16string> LuMediaLists::ScanTextures(const std::u16string &folder,
                                                       LuTextureType type, ILuMediaLoaders &loaders)
{
    std::vector<std::u16string> list;
    if (folder.empty())
        return list;
    ++scanCount;
    for (const std::u16string &file : LuScanMediaFolder(folder, loaders.GetTextureFileFilter(type)))
        if (loaders.CanLoadTexture(type, file))
            list.push_back(file);
    return list;
}

void LuMediaLists::Rebuild(const Folders &folders, ILuMediaLoaders &loaders)
{
    // The time is read before the scan. A file added while the scan runs then leaves an older time
    // in the cache, and the next Rebuild scans again; read afterwards, the change could be missed.
    int64_t defaultModelTime = LuGetFolderTime(folders.defaultModels);
    if (!defaultModelCache.Matches(folders.defaultModels, defaultModelTime)) {
        defaultModels = ScanModels(folders.defaultModels, loaders);
        defaultModelCache.Store(folders.defaultModels, defaultModelTime);
    }
    int64_t workspaceTime = LuGetFolderTime(folders.workspace);
    if (!workspaceModelCache.Matches(folders.workspace, workspaceTime)) {
        workspaceModels = ScanModels(folders.workspace, loaders);
        workspaceModelCache.Store(folders.workspace, workspaceTime);
    }
    // Both comparisons must come before the Store calls, which would make them match and skip the
    // scans. Textures have their own caches because the model step has already stored the same
    // workspace folder. A first Rebuild with three named folders makes 8 scans: 2 for models and 2
    // times 3 for textures.
    bool workspaceChanged = !workspaceTextureCache.Matches(folders.workspace, workspaceTime);
    int64_t defaultTextureTime = LuGetFolderTime(folders.defaultTextures);
    bool defaultChanged = !defaultTextureCache.Matches(folders.defaultTextures, defaultTextureTime);
    workspaceTextureCache.Store(folders.workspace, workspaceTime);
    defaultTextureCache.Store(folders.defaultTextures, defaultTextureTime);
    for (int type = 0; type < 3; ++type) {
        LuTextureType textureType = static_cast<LuTextureType>(type);
        if (workspaceChanged)
            workspaceTextures[type] = ScanTextures(folders.workspace, textureType, loaders);
        if (defaultChanged)
            defaultTextures[type] = ScanTextures(folders.defaultTextures, textureType, loaders);
    }

    // Duplicates stay: a folder that is both the workspace's and a default lists its files twice.
    models = workspaceModels;
    models.insert(models.end(), defaultModels.begin(), defaultModels.end());
    for (int type = 0; type < 3; ++type) {
        textures[type] = workspaceTextures[type];
        textures[type].insert(textures[type].end(), defaultTextures[type].begin(),
                              defaultTextures[type].end());
    }
}
