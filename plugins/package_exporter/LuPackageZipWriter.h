// Writes one package archive: a zip file whose entries carry bare UTF-8 names (flagged as UTF-8
// in each entry's general-purpose bits), each deflated at level 8 and dated with its file's
// modification time, with zero attributes, no extra fields and no comments. The archive is built in a temporary file in
// the target's folder and takes the target's name only when Commit succeeds, so a failed export
// leaves no partial package behind and an older package of that name stays intact.
#pragma once

#include <ctime>
#include <string>

enum LuPackageAddResultType {
    LU_PACKAGE_ADD_OK = 0,
    LU_PACKAGE_ADD_SOURCE_UNREADABLE = 1, // the file to store cannot be opened or read
    LU_PACKAGE_ADD_ARCHIVE_FAILED = 2     // the archive refused the entry or its data
};

class LuPackageZipWriter
{
public:
    LuPackageZipWriter() = default;
    // Abandons an archive that was not committed.
    ~LuPackageZipWriter();
    LuPackageZipWriter(const LuPackageZipWriter &) = delete;
    LuPackageZipWriter &operator=(const LuPackageZipWriter &) = delete;

    // Starts a package that Commit will store at packagePath. False when the folder cannot take
    // the temporary archive.
    bool Create(const std::u16string &packagePath);
    bool IsOpen() const { return zip != nullptr; }

    // Stores the file at path under nameInZip (empty: the path's own name), without any folder
    // part, copying it in blocks of 4096 bytes. The file is opened before the entry is made, so
    // a file that cannot be read leaves no entry.
    LuPackageAddResultType AddFileToZip(const std::u16string &path,
                                        const std::u16string &nameInZip);

    // Closes the archive and moves it to the package path, replacing an older file there.
    // False (and nothing left on disk) when closing or moving fails.
    bool Commit();
    // Closes the archive and deletes it.
    void Abandon();

    // The entry name a path or name is stored under: the text after the last '\' or '/'.
    static std::u16string EntryName(const std::u16string &pathOrName);
    // A zip entry's date and time (local time, two-second steps) for a file time: the year
    // kept within the 1980 to 2107 the record can hold.
    static void EntryDate(time_t modified, int &year, int &month, int &day, int &hour, int &minute,
                          int &second);

private:
    void *zip = nullptr;       // minizip's archive handle while open
    std::string temporaryPath; // native path of the archive being written
    std::string packageNative; // native path Commit moves it to
};
