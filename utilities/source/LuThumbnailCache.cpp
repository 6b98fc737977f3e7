/*
 * Keeps loaded thumbnails in memory and hands them back while the file on disk is unchanged. The
 * entries form one list, latest use first: Load moves a hit to the front, adds new thumbnails
 * there and drops the last entry when the list is full. The LuTC functions all work on one cache
 * shared by the whole process.
 */
#include "LuThumbnailCache.h"

#include "LuPath.h"
#include "LuThumbnail.h"

#include <QGuiApplication>
#include <QPointer>
#include <climits>
#include <sys/stat.h>

namespace {

// INT_MIN is handled apart because negating it overflows an int: -96 gives 96, INT_MIN gives
// INT_MAX.
int AbsoluteSize(int value)
{
    if (value == INT_MIN)
        return INT_MAX;
    return value < 0 ? -value : value;
}

// The modification time of a regular file; false when there is none at the path.
bool FileTime(const char16_t *path, int64_t &seconds, int64_t &nanoseconds)
{
    struct stat info = {};
    const std::string native = LuPathToNative(path);
    if (native.empty() || stat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    seconds = static_cast<int64_t>(info.st_mtim.tv_sec);
    nanoseconds = static_cast<int64_t>(info.st_mtim.tv_nsec);
    return true;
}

} // namespace

void LuThumbnailCache::SetThumbSize(int width, int height)
{
    m_thumbWidth = AbsoluteSize(width);
    m_thumbHeight = AbsoluteSize(height);
}

QPixmap LuThumbnailCache::Load(const char16_t *path, bool useCache)
{
    // Pixmaps need a QGuiApplication; with none, or with a plain QCoreApplication, the cast gives
    // null and so the result is a null pixmap.
    if (!path || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QPixmap();
    const std::u16string key(path);

    auto findEntry = [this, &key] {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->path == key)
                return it;
        }
        return m_entries.end();
    };

    int64_t seconds = 0, nanoseconds = 0;
    if (!FileTime(path, seconds, nanoseconds)) {
        // The file is gone, so its entry goes too, even when useCache is false.
        const auto stale = findEntry();
        if (stale != m_entries.end())
            m_entries.erase(stale);
        return QPixmap();
    }

    if (useCache) {
        const auto hit = findEntry();
        if (hit != m_entries.end()) {
            // splice relinks the node without copying the thumbnail. The entry is then the front
            // one, so pop_front below removes exactly this entry if its times differ.
            m_entries.splice(m_entries.begin(), m_entries, hit);
            const Entry &front = m_entries.front();
            if (front.seconds == seconds && front.nanoseconds == nanoseconds)
                return front.thumbnail;
            m_entries.pop_front();
        }
    }

    const QImage image = LuDIBLoad(path);
    // Failures return before anything is stored, so the next call for this path tries the file
    // again.
    if (image.isNull())
        return QPixmap();
    const QImage small = LuDIBThumbnail(image, m_thumbWidth, m_thumbHeight);
    if (small.isNull())
        return QPixmap();
    QPixmap thumbnail = QPixmap::fromImage(small);
    if (thumbnail.isNull())
        return QPixmap();

    // Pixmaps must go before the application that made them: the process's cache empties
    // itself when the application object is destroyed, even if the library's shut-down never
    // ran (once for each application object the process makes).
    static QPointer<QCoreApplication> purgeRegisteredFor;
    // QPointer turns null when the application is destroyed, so a later one registers again even
    // if it has the same address.
    if (purgeRegisteredFor != QCoreApplication::instance()) {
        qAddPostRoutine(LuTCPurgeCache);
        purgeRegisteredFor = QCoreApplication::instance();
    }

    // Hits move to the front, so the last entry is the one unused for longest.
    if (static_cast<int>(m_entries.size()) >= kMaxEntries)
        m_entries.pop_back();
    m_entries.push_front(Entry{key, seconds, nanoseconds, thumbnail});
    return thumbnail;
}

void LuThumbnailCache::Purge()
{
    m_entries.clear();
}

std::vector<std::u16string> LuThumbnailCache::GetPaths() const
{
    std::vector<std::u16string> paths;
    paths.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        paths.push_back(entry.path);
    return paths;
}

LuThumbnailCache &LuTCGetCache()
{
    static LuThumbnailCache cache;
    return cache;
}

void LuTCSetThumbSize(int width, int height)
{
    LuTCGetCache().SetThumbSize(width, height);
}

void LuTCPurgeCache()
{
    LuTCGetCache().Purge();
}

QPixmap LuTCLoadThumbnail(const char16_t *path, int useCache)
{
    return LuTCGetCache().Load(path, useCache != 0);
}
