/*
 * Unpacks a zip archive into an existing folder so that files get their final names only after all
 * file entries have come out whole. Unpack drives two passes over the archive: ReadDirectory
 * checks names, sizes and methods from the central directory, then ExtractEntry streams the
 * contents into a scratch folder inside the target, and a final loop renames them into place. Both
 * passes walk the entries in the same order, which keeps the entry list in step with minizip's
 * cursor. Folders inside the archive are flattened, as only the last part of a name is kept.
 * Failures come back as an error code with a subject, which Describe turns into a message.
 */
#include "LuPackageUnpacker.h"

#include "LuPath.h"
#include "LuUnicode.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <unordered_map>
#include <unzip.h>
#include <vector>
#include <zlib.h>

namespace {

const size_t kReadBlock = 65536;
// Extra room over the deflate ratio for the smallest streams (headers of a few bytes).
const uint64_t kDeflateSlack = 1024;
// "Version made by" host of Unix archivers, whose upper attribute half holds the file mode.
const unsigned kUnixHost = 3;
const int kStored = 0;
const int kDeflated = 8;
// Shown names are cut to this many characters.
const size_t kMaxShownName = 260;

// Both slashes separate on all platforms, so a name written as docs\a.txt is split just like
// docs/a.txt.
bool IsSeparator(char16_t c)
{
    return c == u'/' || c == u'\\';
}

// Closes the archive when it goes out of scope.
struct LuArchiveCloser
{
    unzFile zip;
    ~LuArchiveCloser()
    {
        if (zip)
            unzClose(zip);
    }
};

// The private folder inside the target that holds the unpacked entries until all of them are
// whole; removed with whatever is left in it.
class LuScratchFolder
{
public:
    explicit LuScratchFolder(const std::string &targetNative)
    {
        // Lying inside the target keeps the scratch files on its file system, which the final
        // rename needs. mkdtemp fills in the X characters in place; on failure path stays empty,
        // and IsValid reports that.
        std::string pattern = targetNative + "/.lupackage-XXXXXX";
        if (mkdtemp(&pattern[0]))
            path = pattern;
    }
    ~LuScratchFolder()
    {
        // Files already renamed into the target are gone from here, so their unlink fails without
        // effect. The files must go first, because rmdir removes only an empty folder.
        for (const std::string &file : files)
            unlink(file.c_str());
        if (!path.empty())
            rmdir(path.c_str());
    }
    // A copy would have a second destructor removing the same folder and files.
    LuScratchFolder(const LuScratchFolder &) = delete;
    LuScratchFolder &operator=(const LuScratchFolder &) = delete;

    bool IsValid() const { return !path.empty(); }
    // A new file name in the folder, remembered for the clean-up.
    std::string NewFile(size_t index)
    {
        // The name comes from the entry's index, so it is unique within the folder and takes
        // nothing from the archive.
        files.push_back(path + "/" + std::to_string(index));
        return files.back();
    }

private:
    std::string path;
    std::vector<std::string> files;
};

// Writes all of the bytes, resuming after interruptions and partial writes.
bool WriteAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as a failure too, otherwise the loop could spin without
        // progress.
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

uint64_t SaturatingAdd(uint64_t a, uint64_t b)
{
    // The comparison is arranged so that it cannot wrap itself. With a at the maximum minus 1 and
    // b = 5, a plain sum would wrap to 3; here the result is the maximum.
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max()
                                                        : a + b;
}

// The stored name prepared for a message: control characters replaced, long names cut.
std::u16string Shown(const std::u16string &name)
{
    std::u16string shown;
    for (char16_t c : name)
        shown += (c < 0x20 || c == 0x7f) ? u'\xfffd' : c;
    // A name of 300 characters is shown as its first 260 followed by three dots.
    if (shown.size() > kMaxShownName)
        shown = shown.substr(0, kMaxShownName) + u"...";
    return shown;
}

// What the directory pass keeps of an entry for the extraction pass. For a folder entry size and
// crc stay 0.
struct LuEntry
{
    std::u16string name; // the stored name
    std::u16string bare; // the file it writes; empty for a folder entry
    uint64_t size = 0;
    uint32_t crc = 0;
};

// Reads the central directory and checks every entry before anything is written.
LuPackageUnpackErrorType ReadDirectory(unzFile zip, uint64_t archiveSize,
                                       const std::string &targetNative,
                                       std::vector<LuEntry> &entries, uint64_t &totalSize,
                                       std::u16string &subject, unsigned &method)
{
    // The results come back through the reference parameters. subject follows the entry being
    // checked, so an early return leaves it naming the culprit; method is set only for an unknown
    // compression method.
    unz_global_info64 global;
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK)
        return LU_UNPACK_CANNOT_OPEN;
    // An archive without entries is a success with nothing to unpack.
    if (global.number_entry == 0)
        return LU_UNPACK_OK;
    int next = unzGoToFirstFile(zip);
    while (next == UNZ_OK) {
        unz_file_info64 info;
        char nameBytes[LuPackageUnpacker::kMaxNameBytes + 1];
        if (unzGetCurrentFileInfo64(zip, &info, nameBytes, sizeof nameBytes, nullptr, 0, nullptr,
                                    0) != UNZ_OK)
            return LU_UNPACK_CANNOT_OPEN;
        LuEntry entry;
        // minizip reports the full name length even when the buffer held only part of it, so the
        // length is clamped before the bytes are used. The buffer has one byte more than the
        // limit, so a name of exactly kMaxNameBytes still fits.
        size_t length =
            info.size_filename < sizeof nameBytes ? info.size_filename : sizeof nameBytes - 1;
        std::string raw(nameBytes, length);
        entry.name = LuPackageUnpacker::DecodeName(raw);
        subject = entry.name;
        // raw was built by length and not up to the first zero byte, so an embedded zero is still
        // there to be found.
        if (info.size_filename > LuPackageUnpacker::kMaxNameBytes ||
            raw.find('\0') != std::string::npos)
            return LU_UNPACK_BAD_NAME;
        // For example, version 0x0314 gives host 3, and attributes 0xA1FF0000 give mode 0xA1FF,
        // whose type bits 0xA000 mean a symbolic link.
        if ((info.version >> 8) == kUnixHost && ((info.external_fa >> 16) & S_IFMT) == S_IFLNK)
            return LU_UNPACK_LINK;
        // Bit 0 of the general purpose flags marks an encrypted entry.
        if (info.flag & 1)
            return LU_UNPACK_ENCRYPTED;
        LuPackageUnpackErrorType nameError = LuPackageUnpacker::CheckName(entry.name, entry.bare);
        if (nameError != LU_UNPACK_OK)
            return nameError;
        // Folder entries skip these checks, as nothing is extracted for them.
        if (!entry.bare.empty()) {
            // Compressed data lies inside the archive, so it cannot be larger than the archive.
            if (info.compressed_size > archiveSize)
                return LU_UNPACK_IMPLAUSIBLE_SIZE;
            if (info.compression_method == kStored) {
                // Stored data is copied byte for byte, so both sizes must agree. Deflated data
                // gets an upper bound instead: with 0 compressed bytes an entry may declare at
                // most the slack of 1024.
                if (info.uncompressed_size != info.compressed_size)
                    return LU_UNPACK_IMPLAUSIBLE_SIZE;
            } else if (info.compression_method == kDeflated) {
                // compressed_size is at most the archive's size, so this cannot overflow for
                // any archive that fits a file system.
                if (info.compressed_size >
                        std::numeric_limits<uint64_t>::max() / LuPackageUnpacker::kMaxDeflateRatio -
                            kDeflateSlack ||
                    info.uncompressed_size >
                        info.compressed_size * LuPackageUnpacker::kMaxDeflateRatio + kDeflateSlack)
                    return LU_UNPACK_IMPLAUSIBLE_SIZE;
            } else {
                method = static_cast<unsigned>(info.compression_method);
                return LU_UNPACK_UNKNOWN_METHOD;
            }
            // A folder of that name in the target could not be replaced by the file.
            struct stat existing;
            std::string file = targetNative + "/" + LuUtf16ToUtf8(entry.bare);
            // lstat looks at the name itself, so a link to a folder does not count as one: rename
            // replaces the link and leaves the folder behind it alone.
            if (lstat(file.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
                // The obstacle is the file name in the target, so the message shows that instead
                // of the stored path.
                subject = entry.bare;
                return LU_UNPACK_CANNOT_WRITE;
            }
            entry.size = info.uncompressed_size;
            entry.crc = static_cast<uint32_t>(info.crc);
            // Saturating matters because a wrapped sum would look small and pass the free space
            // check in Unpack.
            totalSize = SaturatingAdd(totalSize, entry.size);
        }
        // Folder entries are kept as well, because Unpack advances the archive by one entry for
        // each element of this list.
        entries.push_back(entry);
        next = unzGoToNextFile(zip);
    }
    // All entries passed, so whatever goes wrong from here on is not the fault of the last one
    // checked.
    subject.clear();
    // Only the end-of-list code means that the directory was read completely; any other code means
    // that it broke off.
    return next == UNZ_END_OF_LIST_OF_FILE ? LU_UNPACK_OK : LU_UNPACK_CANNOT_OPEN;
}

// Streams the current entry into file, checking its length and CRC.
LuPackageUnpackErrorType ExtractEntry(unzFile zip, const LuEntry &entry, const std::string &file,
                                      std::vector<char> &block)
{
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return LU_UNPACK_DAMAGED;
    // O_EXCL makes the open fail if the name already exists. The mode is narrowed by the umask,
    // and since rename keeps it, the final file ends up with ordinary permissions.
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        unzCloseCurrentFile(zip);
        return LU_UNPACK_CANNOT_WRITE;
    }
    LuPackageUnpackErrorType error = LU_UNPACK_OK;
    uint64_t written = 0;
    // With a null buffer crc32 returns the starting value of the checksum.
    uLong crc = crc32(0L, Z_NULL, 0);
    for (;;) {
        int n = unzReadCurrentFile(zip, block.data(), static_cast<unsigned>(block.size()));
        if (n < 0) {
            error = LU_UNPACK_DAMAGED;
            break;
        }
        if (n == 0)
            break;
        written += static_cast<uint64_t>(n);
        // Tested before the write, so a stream that yields more than it declared never puts more
        // than entry.size bytes on disk, the amount that the free space check counted.
        if (written > entry.size) {
            error = LU_UNPACK_DAMAGED;
            break;
        }
        crc = crc32(crc, reinterpret_cast<const Bytef *>(block.data()), static_cast<uInt>(n));
        if (!WriteAll(fd, block.data(), static_cast<size_t>(n))) {
            error = LU_UNPACK_CANNOT_WRITE;
            break;
        }
    }
    // Some write errors surface only at close. The first error is kept, so a later one does not
    // hide the cause.
    if (close(fd) != 0 && error == LU_UNPACK_OK)
        error = LU_UNPACK_CANNOT_WRITE;
    // minizip compares the CRC itself once the whole entry was read; the length and our own
    // CRC are checked as well, so that a short entry never passes.
    if (unzCloseCurrentFile(zip) != UNZ_OK && error == LU_UNPACK_OK)
        error = LU_UNPACK_DAMAGED;
    // An entry that declares 100 bytes but ends after 60 is caught here, as 60 differs from 100.
    if (error == LU_UNPACK_OK && (written != entry.size || crc != entry.crc))
        error = LU_UNPACK_DAMAGED;
    return error;
}

} // namespace

// Gives an empty string for a number that is not in the table; Describe then shows the number
// alone.
std::u16string LuPackageUnpacker::MethodName(unsigned method)
{
    // The methods the zip format names besides stored (0) and deflate (8).
    struct Named
    {
        unsigned method;
        const char16_t *name;
    };
    static const Named kNames[] = {
        {1, u"Shrink"},
        {2, u"Reduce"},
        {3, u"Reduce"},
        {4, u"Reduce"},
        {5, u"Reduce"},
        {6, u"Implode"},
        {9, u"Deflate64"},
        {10, u"PKWARE DCL Implode"},
        {12, u"BZIP2"},
        {14, u"LZMA"},
        {16, u"IBM z/OS CMPSC"},
        {18, u"IBM TERSE"},
        {19, u"IBM LZ77"},
        {20, u"Zstandard"},
        {93, u"Zstandard"},
        {94, u"MP3"},
        {95, u"XZ"},
        {96, u"JPEG"},
        {97, u"WavPack"},
        {98, u"PPMd"},
        {99, u"AES encryption"},
    };
    for (const Named &named : kNames)
        if (named.method == method)
            return named.name;
    return std::u16string();
}

// Bytes that are valid UTF-8 are read as such, whatever the entry's flags say. Otherwise each byte
// becomes the character of the same value, so any byte string gives a name: a lone 0xE9 becomes
// U+00E9.
std::u16string LuPackageUnpacker::DecodeName(const std::string &bytes)
{
    if (LuIsValidUtf8(bytes))
        return LuUtf8ToUtf16(bytes);
    std::u16string latin;
    // Without the step through unsigned char, a signed char of 0xE9 would be sign-extended to
    // 0xFFE9.
    for (char c : bytes)
        latin += static_cast<char16_t>(static_cast<unsigned char>(c));
    return latin;
}

// Refuses names that point outside the target and puts the last part of the others into bare.
// docs/a.txt gives a.txt, docs/ gives an empty string and so counts as a folder, and a/../b is
// refused even though it would resolve to a place inside.
LuPackageUnpackErrorType LuPackageUnpacker::CheckName(const std::u16string &name,
                                                      std::u16string &bare)
{
    bare.clear();
    for (char16_t c : name)
        if (c < 0x20 || c == 0x7f)
            return LU_UNPACK_BAD_NAME;
    if (!name.empty() && IsSeparator(name[0]))
        return LU_UNPACK_OUTSIDE_TARGET;
    // A drive letter is refused with or without a slash after it, so C:a.txt fails like C:\a.txt.
    if (name.size() >= 2 && name[1] == u':' &&
        ((name[0] >= u'A' && name[0] <= u'Z') || (name[0] >= u'a' && name[0] <= u'z')))
        return LU_UNPACK_OUTSIDE_TARGET;
    size_t start = 0;
    for (;;) {
        size_t end = start;
        while (end < name.size() && !IsSeparator(name[end]))
            ++end;
        // Only a part that is exactly two dots is refused; a name such as ..a passes.
        if (name.compare(start, end - start, u"..") == 0)
            return LU_UNPACK_OUTSIDE_TARGET;
        if (end == name.size()) {
            bare = name.substr(start);
            break;
        }
        start = end + 1;
    }
    // A last part of one dot means the folder itself, so a/. is treated as a folder entry.
    if (bare == u".")
        bare.clear();
    // The limit is checked in UTF-8 bytes, the form in which the name reaches the file system. A
    // name of 100 characters that take two bytes each counts as 200.
    if (LuUtf16ToUtf8(bare).size() > kMaxFileNameBytes)
        return LU_UNPACK_BAD_NAME;
    return LU_UNPACK_OK;
}

// The target folder must already exist. The checks that need no extraction come first, so a
// package refused by them leaves the target untouched.
LuPackageUnpackResult LuPackageUnpacker::Unpack(const std::u16string &packagePath,
                                                const std::u16string &targetFolder)
{
    LuPackageUnpackResult result;
    std::string targetNative = LuPathToNative(targetFolder);
    // The trailing slashes go so that lstat sees a link as a link; a target that is a link is
    // refused.
    while (targetNative.size() > 1 && targetNative.back() == '/')
        targetNative.pop_back();
    struct stat targetInfo;
    if (targetNative.empty() || lstat(targetNative.c_str(), &targetInfo) != 0 ||
        !S_ISDIR(targetInfo.st_mode)) {
        result.error = LU_UNPACK_CANNOT_WRITE;
        result.subject = targetFolder;
        return result;
    }

    std::string packageNative = LuPathToNative(packagePath);
    struct stat packageInfo;
    // stat follows links, so the package itself may be reached through one. Anything but a regular
    // file is turned away before minizip opens it, and st_size later bounds the compressed sizes.
    if (stat(packageNative.c_str(), &packageInfo) != 0 || !S_ISREG(packageInfo.st_mode)) {
        result.error = LU_UNPACK_CANNOT_OPEN;
        return result;
    }
    LuArchiveCloser archive{unzOpen64(packageNative.c_str())};
    if (!archive.zip) {
        result.error = LU_UNPACK_CANNOT_OPEN;
        return result;
    }

    std::vector<LuEntry> entries;
    uint64_t totalSize = 0;
    result.error = ReadDirectory(archive.zip, static_cast<uint64_t>(packageInfo.st_size),
                                 targetNative, entries, totalSize, result.subject, result.method);
    if (result.error != LU_UNPACK_OK)
        return result;
    struct statvfs space;
    // If the free space cannot be read, the check is skipped and a full disk shows up as a write
    // error during extraction.
    if (totalSize > 0 && statvfs(targetNative.c_str(), &space) == 0) {
        // Two 64-bit factors fit in 128 bits, so the product of blocks and block size cannot
        // overflow.
        unsigned __int128 available =
            static_cast<unsigned __int128>(space.f_bavail) * space.f_frsize;
        if (totalSize > available) {
            result.error = LU_UNPACK_NO_SPACE;
            return result;
        }
    }

    // From here on each return runs the destructor, which removes the folder and the files still
    // in it.
    LuScratchFolder scratch(targetNative);
    if (!scratch.IsValid()) {
        result.error = LU_UNPACK_CANNOT_WRITE;
        result.subject = targetFolder;
        return result;
    }
    // The unpacked files in entry order; a file written again by a later entry of the same
    // bare name is dropped from its place (emptied) and found through the index, so each entry
    // costs the same however many came before it.
    std::vector<std::pair<std::u16string, std::string>> unpacked;
    std::unordered_map<std::u16string, size_t> unpackedIndex;
    std::vector<char> block(kReadBlock);
    // ReadDirectory left the cursor at the end, so the second pass has to start again from the
    // first entry.
    int next = entries.empty() ? UNZ_END_OF_LIST_OF_FILE : unzGoToFirstFile(archive.zip);
    for (size_t i = 0; i < entries.size(); ++i) {
        const LuEntry &entry = entries[i];
        // Testing the previous move here, and not right after it, means that the end-of-list code
        // following the last entry is not taken for an error.
        if (next != UNZ_OK) {
            result.error = LU_UNPACK_CANNOT_OPEN;
            return result;
        }
        if (!entry.bare.empty()) {
            std::string file = scratch.NewFile(i);
            result.error = ExtractEntry(archive.zip, entry, file, block);
            if (result.error != LU_UNPACK_OK) {
                // A write failure concerns the file in the target, the other errors concern the
                // entry as the archive names it.
                result.subject = result.error == LU_UNPACK_CANNOT_WRITE ? entry.bare : entry.name;
                return result;
            }
            // For the entries a/x, b/y and c/x the third one finds x at position 0: that scratch
            // file is deleted, its name is emptied, and the index now points to position 2. Only y
            // and the later x are renamed in the end.
            const auto earlier = unpackedIndex.find(entry.bare);
            if (earlier != unpackedIndex.end()) {
                std::pair<std::u16string, std::string> &superseded = unpacked[earlier->second];
                unlink(superseded.second.c_str());
                superseded.first.clear();
                earlier->second = unpacked.size();
            } else {
                unpackedIndex.emplace(entry.bare, unpacked.size());
            }
            unpacked.emplace_back(entry.bare, file);
            // Overwritten by each file entry in turn, so it ends up as the last one in archive
            // order, which the importer loads.
            result.lastFile = entry.bare;
        }
        next = unzGoToNextFile(archive.zip);
    }

    // Every entry came out whole: the files take their names.
    for (const auto &file : unpacked) {
        if (file.first.empty())
            continue; // written again by a later entry
        std::string destination = targetNative + "/" + LuUtf16ToUtf8(file.first);
        // rename replaces a file of the same name in one step, so the destination is never seen
        // half written.
        if (std::rename(file.second.c_str(), destination.c_str()) != 0) {
            result.error = LU_UNPACK_CANNOT_WRITE;
            result.subject = file.first;
            // A failed result must not name a file to load.
            result.lastFile.clear();
            return result;
        }
        result.files.push_back(file.first);
    }
    return result;
}

std::u16string LuPackageUnpacker::Describe(const LuPackageUnpackResult &result,
                                           const std::u16string &packagePath)
{
    std::u16string subject = u"\"" + Shown(result.subject) + u"\"";
    std::u16string reason;
    switch (result.error) {
    case LU_UNPACK_OK:
        // Success has no message, so the caller gets an empty string.
        return std::u16string();
    case LU_UNPACK_CANNOT_OPEN:
        reason = u"The file is not a package, or it is damaged or incomplete.";
        break;
    case LU_UNPACK_OUTSIDE_TARGET:
        reason = u"The entry " + subject + u" would be written outside the unpacking folder.";
        break;
    case LU_UNPACK_BAD_NAME:
        reason = u"The entry " + subject + u" has a name that cannot be used for a file.";
        break;
    case LU_UNPACK_LINK:
        reason = u"The entry " + subject + u" is a link.";
        break;
    case LU_UNPACK_ENCRYPTED:
        reason = u"The entry " + subject + u" is encrypted.";
        break;
    case LU_UNPACK_IMPLAUSIBLE_SIZE:
        reason = u"The entry " + subject + u" declares a size that the package cannot hold.";
        break;
    case LU_UNPACK_NO_SPACE:
        reason = u"The unpacking folder does not have enough free space.";
        break;
    case LU_UNPACK_DAMAGED:
        reason = u"The entry " + subject + u" is damaged.";
        break;
    case LU_UNPACK_UNKNOWN_METHOD: {
        const std::u16string number = LuUtf8ToUtf16(std::to_string(result.method));
        const std::u16string name = MethodName(result.method);
        // Method 12 reads "BZIP2 (method 12)", while method 7, which has no name in the table,
        // reads "method 7".
        reason = u"The entry " + subject + u" is compressed with " +
                 (name.empty() ? u"method " + number : name + u" (method " + number + u")") +
                 u", which the importer does not read.";
        break;
    }
    case LU_UNPACK_CANNOT_WRITE:
        reason = u"The file " + subject + u" cannot be written.";
        break;
    }
    return u"Unable to unpack the package:\n\n" + packagePath + u"\n\n" + reason;
}
