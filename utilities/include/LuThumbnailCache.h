// Thumbnails of image files behind a cache of at most 128 entries, so that lists of texture
// files can show them without decoding every file on every repaint. An entry is keyed by the
// file's path and its modification time to the nanosecond: a file changed on disk is decoded
// again. The least recently used entry leaves first.
//
// Thumbnails are shared pixmaps: the cache and every caller hold references to the same
// picture, so an entry that is evicted, replaced or purged never leaves a caller with a
// picture that has gone.
#pragma once

#include "LuUtilAPI.h"

#include <QPixmap>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

class LU_UTIL_API LuThumbnailCache
{
public:
    static constexpr int kMaxEntries = 128;

    // Thumbnails made from now on are |width| x |height| (64 x 64 at first); cached ones keep
    // their size.
    void SetThumbSize(int width, int height);
    int GetThumbWidth() const { return m_thumbWidth; }
    int GetThumbHeight() const { return m_thumbHeight; }

    // The thumbnail of an image file, or a null pixmap: for a null path, a file that does not
    // exist (its entry, if any, is dropped), a file that is no image or cannot be decoded, or
    // when no QGuiApplication exists (pixmaps need one). With useCache, an entry for the same
    // path and modification time is used again and becomes the most recently used; an entry
    // whose time differs is dropped and the file decoded again. Without useCache the file is
    // always decoded into a new entry, in front of any older one for the same path.
    QPixmap Load(const char16_t *path, bool useCache);

    // Drops every entry.
    void Purge();

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // The cached paths, most recently used first.
    std::vector<std::u16string> GetPaths() const;

private:
    struct Entry
    {
        std::u16string path;
        int64_t seconds = 0;
        int64_t nanoseconds = 0;
        QPixmap thumbnail;
    };

    std::list<Entry> m_entries; // most recently used first
    int m_thumbWidth = 64;
    int m_thumbHeight = 64;
};

// The process's thumbnail cache; the library's shut-down purges it.
LU_UTIL_API LuThumbnailCache &LuTCGetCache();
LU_UTIL_API void LuTCSetThumbSize(int width, int height);
LU_UTIL_API void LuTCPurgeCache();
// The thumbnail of the file through the process's cache (see LuThumbnailCache::Load).
LU_UTIL_API QPixmap LuTCLoadThumbnail(const char16_t *path, int useCache);
