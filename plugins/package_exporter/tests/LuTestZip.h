// Zip archives for the package tests: written entry by entry with minizip, where an entry may
// lie about itself (raw data with a declared size and CRC of the test's choosing, a link's
// file mode, an encryption flag), and read back entry by entry with what each one declares.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unzip.h>
#include <vector>
#include <zip.h>
#include <zlib.h>

struct LuTestZipEntry
{
    std::string name;          // stored as given (bytes)
    std::string data;          // the content (compressed by the writer unless raw)
    int method = Z_DEFLATED;   // 0 stored, 8 deflated
    bool raw = false;          // data is written as it stands, with the declared size and CRC
    uint64_t declaredSize = 0; // raw only
    uint32_t declaredCrc = 0;  // raw only
    unsigned long versionMadeBy = 0;
    unsigned long externalAttributes = 0;
    unsigned long flagBase = 0;
    int zip64 = 0;
};

// Raw deflate data (no zlib header) of the bytes, as a zip entry holds it.
inline std::string LuTestDeflate(const std::string &bytes)
{
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    deflateInit2(&stream, 8, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 16, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

inline uint32_t LuTestCrc(const std::string &bytes)
{
    return static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef *>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// An entry whose stored data and declared size and CRC are given as they are.
inline LuTestZipEntry LuTestRawEntry(const std::string &name, const std::string &stored, int method,
                                     uint64_t declaredSize, uint32_t declaredCrc)
{
    LuTestZipEntry entry;
    entry.name = name;
    entry.data = stored;
    entry.method = method;
    entry.raw = true;
    entry.declaredSize = declaredSize;
    entry.declaredCrc = declaredCrc;
    entry.zip64 = declaredSize >= 0xffffffffULL ? 1 : 0;
    return entry;
}

inline bool LuWriteTestZip(const std::string &path, const std::vector<LuTestZipEntry> &entries)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const LuTestZipEntry &entry : entries) {
        zip_fileinfo info;
        std::memset(&info, 0, sizeof info);
        info.external_fa = entry.externalAttributes;
        ok = ok &&
             zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0,
                                     nullptr, entry.method, entry.method ? 8 : 0, entry.raw ? 1 : 0,
                                     -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0,
                                     entry.versionMadeBy, entry.flagBase, entry.zip64) == ZIP_OK;
        if (ok && !entry.data.empty())
            ok = zipWriteInFileInZip(zip, entry.data.data(),
                                     static_cast<unsigned>(entry.data.size())) == ZIP_OK;
        if (ok)
            ok = (entry.raw ? zipCloseFileInZipRaw64(zip, entry.declaredSize, entry.declaredCrc)
                            : zipCloseFileInZip(zip)) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

struct LuTestZipContent
{
    std::string name;
    unsigned long flag = 0;
    unsigned long method = 0;
    unsigned long dosDate = 0;
    unsigned long externalAttributes = 0;
    unsigned long extraBytes = 0;
    unsigned long commentBytes = 0;
    std::string data;
    bool whole = false; // read to the end with a matching CRC
};

// Every entry in order; empty when the archive does not open.
inline std::vector<LuTestZipContent> LuReadTestZip(const std::string &path)
{
    std::vector<LuTestZipContent> entries;
    unzFile zip = unzOpen64(path.c_str());
    if (!zip)
        return entries;
    for (int next = unzGoToFirstFile(zip); next == UNZ_OK; next = unzGoToNextFile(zip)) {
        unz_file_info64 info;
        char name[4096];
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
            UNZ_OK)
            break;
        LuTestZipContent entry;
        entry.name.assign(name, info.size_filename < sizeof name ? info.size_filename : 0);
        entry.flag = info.flag;
        entry.method = info.compression_method;
        entry.dosDate = info.dosDate;
        entry.externalAttributes = info.external_fa;
        entry.extraBytes = info.size_file_extra;
        entry.commentBytes = info.size_file_comment;
        if (unzOpenCurrentFile(zip) == UNZ_OK) {
            char block[4096];
            int n;
            while ((n = unzReadCurrentFile(zip, block, sizeof block)) > 0)
                entry.data.append(block, static_cast<size_t>(n));
            entry.whole = unzCloseCurrentFile(zip) == UNZ_OK && n == 0;
        }
        entries.push_back(entry);
    }
    unzClose(zip);
    return entries;
}
