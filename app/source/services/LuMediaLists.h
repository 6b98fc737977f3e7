// The media lists: the model and texture files found in the default media folders and in the
// active workspace's folder, which editors offer for selection, and the file-dialog filters
// built from the loaders' file types. The loaders are reached through ILuMediaLoaders, so the
// lists are built the same way in the program and in tests. Folders are always named by full
// paths: scanning never changes the process's current directory.
#pragma once

#include "LuPixelFormat.h"

#include <cstdint>
#include <string>
#include <vector>

// One loader's file types: description i belongs to pattern i ("*.x").
struct LuMediaFileTypes
{
    std::vector<std::u16string> descriptions;
    std::vector<std::u16string> patterns;
};

// The file-dialog filter of the loaders in list order: "All supported formats (...)" with every
// pattern when there is one, each loader's pairs, then "All Formats (*.*)"; each text followed
// by '|', the whole closed by one more '|'. firstPattern (may be null) receives the first
// pattern of the first loader that reports one, or "*.*".
std::u16string LuBuildFileFilter(const std::vector<LuMediaFileTypes> &loaders,
                                 std::u16string *firstPattern);

// The extensions in upper case of a filter's patterns. Only patterns of the form "*.ext" give
// a usable entry; "*.*", combined patterns ("*.x;*.y") and bare words give entries that match
// no file name.
std::vector<std::u16string> LuFilterExtensions(const std::u16string &filter);

// The files (not folders, not in subfolders) of the folder whose extension, in upper case,
// equals one of the filter's entries, as full paths in name order. A relative folder is taken
// from the current directory without changing it. A missing folder gives an empty list.
std::vector<std::u16string> LuScanMediaFolder(const std::u16string &folder,
                                              const std::u16string &filter);

// The folder's modification time in nanoseconds (0 when it cannot be examined): a file added
// to or removed from the folder changes it.
int64_t LuGetFolderTime(const std::u16string &folder);

// What the lists ask of the loaders (the host's loader front ends).
class ILuMediaLoaders
{
public:
    virtual ~ILuMediaLoaders() = default;
    virtual std::u16string GetGeometryFileFilter() = 0;
    virtual std::u16string GetTextureFileFilter(LuTextureType type) = 0;
    virtual bool CanLoadGeometry(const std::u16string &file) = 0;
    virtual bool CanLoadTexture(LuTextureType type, const std::u16string &file) = 0;
};

// The twelve lists with the four scan caches. A folder is scanned again only when its text or
// its time changed since that role's last scan; the merged lists are rebuilt every time.
class LuMediaLists
{
public:
    // The folders of one rebuild; an empty workspace folder means there is no active workspace
    // (its lists become empty).
    struct Folders
    {
        std::u16string defaultModels;
        std::u16string defaultTextures;
        std::u16string workspace;
    };

    void Rebuild(const Folders &folders, ILuMediaLoaders &loaders);
    // Empties every list and forgets the caches.
    void Clear();

    // The merged lists: the workspace's files first, then the default folder's.
    const std::vector<std::u16string> &GetModels() const { return models; }
    // An empty list for a type outside 0 to 2.
    const std::vector<std::u16string> &GetTextures(int type) const;

    // How many folder scans Rebuild has made (to see the caches work).
    int GetScanCount() const { return scanCount; }

private:
    struct Cache
    {
        std::u16string folder;
        int64_t time = 0;
        bool valid = false;
        bool Matches(const std::u16string &f, int64_t t) const
        {
            return valid && folder == f && time == t;
        }
        void Store(const std::u16string &f, int64_t t)
        {
            folder = f;
            time = t;
            valid = true;
        }
    };

    std::vector<std::u16string> ScanModels(const std::u16string &folder, ILuMediaLoaders &loaders);
    std::vector<std::u16string> ScanTextures(const std::u16string &folder, LuTextureType type,
                                             ILuMediaLoaders &loaders);

    std::vector<std::u16string> defaultModels;
    std::vector<std::u16string> defaultTextures[3];
    std::vector<std::u16string> workspaceModels;
    std::vector<std::u16string> workspaceTextures[3];
    std::vector<std::u16string> models;
    std::vector<std::u16string> textures[3];
    std::vector<std::u16string> empty;
    Cache defaultModelCache;
    Cache workspaceModelCache;
    Cache workspaceTextureCache;
    Cache defaultTextureCache;
    int scanCount = 0;
};
