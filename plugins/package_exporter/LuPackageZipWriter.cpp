/*
 * Builds a zip archive through minizip next to its target and renames it into place at the end.
 * Create opens the handle, AddFileToZip streams one file into it per call, and Commit closes and
 * renames it. Outside that span the handle is null, and adding or committing fails. The temporary
 * path is set just while there is a file to delete, so Abandon can run in every state, and Create
 * and the destructor both rely on that.
 */
#include "LuPackageZipWriter.h"

#include "LuPath.h"
#include "LuUnicode.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

namespace {

const size_t kCopyBlock = 4096;
const int kLevel = 8;
// General-purpose flag bit 11: the entry's name is UTF-8.
const uLong kUtf8NameFlag = 0x800;

// Closes a stdio file when it goes out of scope.
struct LuFileCloser
{
    FILE *file;
    ~LuFileCloser()
    {
        if (file)
            std::fclose(file);
    }
};

} // namespace

LuPackageZipWriter::~LuPackageZipWriter()
{
    Abandon();
}

std::u16string LuPackageZipWriter::EntryName(const std::u16string &pathOrName)
{
    size_t cut = pathOrName.find_last_of(u"\\/");
    return cut == std::u16string::npos ? pathOrName : pathOrName.substr(cut + 1);
}

void LuPackageZipWriter::EntryDate(time_t modified, int &year, int &month, int &day, int &hour,
                                   int &minute, int &second)
{
    std::tm local{};
    localtime_r(&modified, &local);
    year = local.tm_year + 1900, month = local.tm_mon + 1, day = local.tm_mday;
    // The record stores seconds halved, so an odd second is rounded down: 31 / 2 * 2 gives 30.
    hour = local.tm_hour, minute = local.tm_min, second = local.tm_sec / 2 * 2;
    // A date outside the range moves to the nearest end as a whole, not just its year: March 1975
    // becomes 1 January 1980, 0:00:00. The upper end stops at second 58, the last even one.
    if (year < 1980)
        year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    else if (year > 2107)
        year = 2107, month = 12, day = 31, hour = 23, minute = 59, second = 58;
}

bool LuPackageZipWriter::Create(const std::u16string &packagePath)
{
    // An archive still open from an earlier Create is closed and deleted, so one writer can serve
    // several packages in turn.
    Abandon();
    packageNative = LuPathToNative(packagePath);
    if (packageNative.empty() || packageNative.back() == '/')
        return false;
    size_t slash = packageNative.find_last_of('/');
    // The folder keeps its slash: "/a/b.zip" splits into "/a/" and "b.zip", and the pattern
    // becomes "/a/.b.zip.XXXXXX". Without a slash the folder is empty and the path stays relative.
    std::string folder =
        slash == std::string::npos ? std::string() : packageNative.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? packageNative : packageNative.substr(slash + 1);
    // A hidden name of our own in the same folder, so that the final rename stays on one file
    // system and replaces the old package in one step.
    std::string pattern = folder + "." + name + ".XXXXXX";
    int fd = mkstemp(&pattern[0]);
    if (fd < 0)
        return false;
    // mkstemp makes the file private; the package gets the permissions of any new file.
    mode_t mask = umask(0);
    // The mask can be read only by setting it, so the old value is put back at once. With a mask
    // of 022 the file gets 0644.
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    temporaryPath = pattern;
    zip = zipOpen64(temporaryPath.c_str(), APPEND_STATUS_CREATE);
    if (!zip) {
        unlink(temporaryPath.c_str());
        temporaryPath.clear();
        return false;
    }
    return true;
}

LuPackageAddResultType LuPackageZipWriter::AddFileToZip(const std::u16string &path,
                                                        const std::u16string &nameInZip)
{
    if (!zip)
        return LU_PACKAGE_ADD_ARCHIVE_FAILED;
    LuFileCloser source{LuPathOpenFile(path, "rb")};
    if (!source.file)
        return LU_PACKAGE_ADD_SOURCE_UNREADABLE;
    // A folder opens for reading too, but cannot be read.
    struct stat info;
    if (fstat(fileno(source.file), &info) != 0 || !S_ISREG(info.st_mode))
        return LU_PACKAGE_ADD_SOURCE_UNREADABLE;
    std::string name = LuUtf16ToUtf8(EntryName(nameInZip.empty() ? path : nameInZip));
    if (name.empty())
        return LU_PACKAGE_ADD_ARCHIVE_FAILED;
    // Sizes from 4 GiB on need the 64-bit records.
    const int zip64 = static_cast<uint64_t>(info.st_size) >= 0xffffffffULL ? 1 : 0;

    zip_fileinfo record;
    // Zero attributes come from here, and a zero dosDate makes minizip take the date from
    // tmz_date.
    std::memset(&record, 0, sizeof record);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    EntryDate(info.st_mtime, year, month, day, hour, minute, second);
    record.tmz_date.tm_year = static_cast<uInt>(year);
    // minizip counts months from 0, EntryDate from 1.
    record.tmz_date.tm_mon = static_cast<uInt>(month - 1);
    record.tmz_date.tm_mday = static_cast<uInt>(day);
    record.tmz_date.tm_hour = static_cast<uInt>(hour);
    record.tmz_date.tm_min = static_cast<uInt>(minute);
    record.tmz_date.tm_sec = static_cast<uInt>(second);
    if (zipOpenNewFileInZip4_64(zip, name.c_str(), &record, nullptr, 0, nullptr, 0, nullptr,
                                Z_DEFLATED, kLevel, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                Z_DEFAULT_STRATEGY, nullptr, 0, 0, kUtf8NameFlag, zip64) != ZIP_OK)
        return LU_PACKAGE_ADD_ARCHIVE_FAILED;

    char block[kCopyBlock];
    LuPackageAddResultType result = LU_PACKAGE_ADD_OK;
    // A short read ends the copy: 9000 bytes arrive as 4096, 4096 and 808. An empty file writes no
    // data but still gets its entry.
    for (;;) {
        size_t n = std::fread(block, 1, sizeof block, source.file);
        if (n > 0 && zipWriteInFileInZip(zip, block, static_cast<unsigned>(n)) != ZIP_OK) {
            result = LU_PACKAGE_ADD_ARCHIVE_FAILED;
            break;
        }
        if (n < sizeof block) {
            if (std::ferror(source.file))
                result = LU_PACKAGE_ADD_SOURCE_UNREADABLE;
            break;
        }
    }
    // The entry is closed after a failed copy too, and the first failure remains the result.
    if (zipCloseFileInZip(zip) != ZIP_OK && result == LU_PACKAGE_ADD_OK)
        result = LU_PACKAGE_ADD_ARCHIVE_FAILED;
    return result;
}

bool LuPackageZipWriter::Commit()
{
    if (!zip)
        return false;
    bool closed = zipClose(zip, nullptr) == ZIP_OK;
    // zipClose frees the handle even when it fails, so it must not be closed again by Abandon.
    zip = nullptr;
    if (!closed || std::rename(temporaryPath.c_str(), packageNative.c_str()) != 0) {
        unlink(temporaryPath.c_str());
        temporaryPath.clear();
        return false;
    }
    // The file now bears the package's name; with the path cleared, the destructor has nothing to
    // delete.
    temporaryPath.clear();
    return true;
}

void LuPackageZipWriter::Abandon()
{
    if (zip)
        zipClose(zip, nullptr);
    zip = nullptr;
    if (!temporaryPath.empty())
        unlink(temporaryPath.c_str());
    temporaryPath.clear();
}
