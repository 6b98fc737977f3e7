// Unpacks a package (a zip archive) into one folder, trusting nothing in the archive:
// - every entry lands in the target folder under its bare name (any folder part of its stored
//   name is dropped); names that are absolute, carry a drive prefix or a ".." segment, contain
//   control characters or are too long for a file, and entries that are links or encrypted,
//   refuse the whole package before anything is written;
// - declared sizes are checked against what the archive and its compression can hold and
//   against the free space of the target;
// - each entry is streamed in blocks into a private scratch folder inside the target, its
//   length and CRC-32 checked; only when every entry came out whole are the files moved to
//   their names (a rename, which replaces an existing file or link but never follows one).
// So a refused package changes nothing in the target folder, and nothing is ever written
// outside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum LuPackageUnpackErrorType {
    LU_UNPACK_OK = 0,
    LU_UNPACK_CANNOT_OPEN,      // not a zip archive, or its directory is damaged or cut short
    LU_UNPACK_OUTSIDE_TARGET,   // an entry's name is absolute, has a drive prefix or ".."
    LU_UNPACK_BAD_NAME,         // an entry's name has control characters or is too long
    LU_UNPACK_LINK,             // an entry is a symbolic link
    LU_UNPACK_ENCRYPTED,        // an entry is encrypted
    LU_UNPACK_IMPLAUSIBLE_SIZE, // an entry declares more data than the archive can hold
    LU_UNPACK_NO_SPACE,         // the entries do not fit the target's free space
    LU_UNPACK_DAMAGED,          // an entry cannot be read, is short, or fails its CRC
    LU_UNPACK_UNKNOWN_METHOD,   // an entry is compressed with a method other than deflate
    LU_UNPACK_CANNOT_WRITE      // the target or a file in it cannot be written
};

struct LuPackageUnpackResult
{
    LuPackageUnpackErrorType error = LU_UNPACK_OK;
    // The entry (or, for LU_UNPACK_CANNOT_WRITE, the file) the error is about.
    std::u16string subject;
    // LU_UNPACK_UNKNOWN_METHOD: the entry's compression method number.
    unsigned method = 0;
    // Bare names of the files written, in the order of the entries that wrote them last.
    std::vector<std::u16string> files;
    // Bare name of the last entry unpacked (the workspace document in a package the exporter
    // wrote); empty when the package held no file.
    std::u16string lastFile;
};

class LuPackageUnpacker
{
public:
    // Longest stored entry name, in bytes.
    static const size_t kMaxNameBytes = 2047;
    // Longest bare file name, in bytes (the file system's limit).
    static const size_t kMaxFileNameBytes = 255;
    // Largest ratio of declared to compressed size that deflate can produce.
    static const uint64_t kMaxDeflateRatio = 1032;

    // Unpacks the package file into targetFolder, which must exist and be a real folder (not a
    // link).
    LuPackageUnpackResult Unpack(const std::u16string &packagePath,
                                 const std::u16string &targetFolder);

    // The message for a failed unpack: what went wrong, naming the package and the entry.
    static std::u16string Describe(const LuPackageUnpackResult &result,
                                   const std::u16string &packagePath);

    // An entry's stored name as text: UTF-8 when it is valid UTF-8, otherwise one character per
    // byte (the single-byte names of older archives).
    static std::u16string DecodeName(const std::string &bytes);
    // The name of a zip compression method ("BZIP2", "LZMA", ...), or "" for a number the zip
    // format does not name.
    static std::u16string MethodName(unsigned method);
    // Why a stored name must not be unpacked (LU_UNPACK_OK when it may); bare receives the name
    // of the file it would write, empty for a folder entry, which writes nothing.
    static LuPackageUnpackErrorType CheckName(const std::u16string &name, std::u16string &bare);
};
