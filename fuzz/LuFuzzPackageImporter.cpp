// Unpacks arbitrary bytes as a package into an empty folder and checks what the importer
// promises whatever the bytes: nothing appears beside the target folder; a refused package
// leaves the target empty and says why; an unpacked one leaves exactly the regular files it
// reports, and the last of them is one of them.
//
// Seed corpus: run with -seed_dir=<dir> once to write a few small packages there (the target
// then exits), for example
//   build-fuzz/fuzz/LuFuzzPackageImporter -seed_dir=corpus-zip
//   build-fuzz/fuzz/LuFuzzPackageImporter corpus-zip -max_total_time=300
#include "LuPackageUnpacker.h"
#include "LuTestZip.h"
#include "LuUnicode.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>

namespace {

struct Fixture
{
    std::string dir;
    std::string input;
    std::string target;
};

Fixture *fixture = nullptr;

LuTestZipEntry Entry(const std::string &name, const std::string &data, int method = Z_DEFLATED)
{
    LuTestZipEntry entry;
    entry.name = name;
    entry.data = data;
    entry.method = method;
    return entry;
}

void WriteSeeds(const std::string &seedDir)
{
    std::filesystem::create_directories(seedDir);
    const std::string document = "<?xml version=\"1.0\"?>\r\n<LUMORA>\r\n <LuEffectWorkspace "
                                 "NAME=\"W\" XML_VERSION=\"Lumora 1.6\"/>\r\n</LUMORA>\r\n";
    LuWriteTestZip(seedDir + "/package.zip",
                   {Entry("teapot.x", "xof 0303txt 0032\n"),
                    Entry("env.dds", std::string(64, '\x7f')), Entry("Glass.luw", document)});
    LuWriteTestZip(seedDir + "/stored.zip",
                   {Entry("sub/dir/a.dds", "folder part", 0), Entry("empty.dds", "", 0),
                    Entry("sub/", "", 0), Entry("b.luw", document, 0)});
    LuWriteTestZip(seedDir + "/names.zip",
                   {Entry(u8"\u015ctone.dds", "utf-8"), Entry("caf\xe9.dds", "latin"),
                    Entry("one/dup.dds", "first"), Entry("two\\dup.dds", "second")});
    LuWriteTestZip(seedDir + "/hostile.zip",
                   {Entry("good.dds", "sound"), Entry("../evil.txt", "evil"),
                    LuTestRawEntry("crc.dds", "data", 0, 4, 1)});
}

void Fail(const char *why)
{
    std::fprintf(stderr, "LuFuzzPackageImporter: %s\n", why);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-seed_dir=", 10) == 0) {
            WriteSeeds((*argv)[i] + 10);
            std::exit(0);
        }
    fixture = new Fixture;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lufuzzpackage-XXXXXX").string();
    if (!mkdtemp(&pattern[0]))
        std::abort();
    fixture->dir = pattern;
    fixture->input = pattern + "/input.zip";
    fixture->target = pattern + "/target";
    std::filesystem::create_directories(fixture->target);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(fixture->dir, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fixture &f = *fixture;
    {
        std::ofstream file(f.input, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    }
    LuPackageUnpacker unpacker;
    LuPackageUnpackResult result =
        unpacker.Unpack(LuUtf8ToUtf16(f.input), LuUtf8ToUtf16(f.target + "/"));

    // Beside the target: only the input.
    std::set<std::string> beside;
    for (const auto &entry : std::filesystem::directory_iterator(f.dir))
        beside.insert(entry.path().filename().string());
    if (beside != std::set<std::string>{"input.zip", "target"})
        Fail("something was written beside the target folder");

    // In the target: exactly the reported files, each a regular file.
    std::set<std::string> found;
    for (const auto &entry : std::filesystem::directory_iterator(f.target)) {
        if (!entry.is_regular_file() || entry.is_symlink())
            Fail("the target holds something other than a regular file");
        found.insert(entry.path().filename().string());
    }
    std::set<std::string> reported;
    for (const std::u16string &file : result.files)
        reported.insert(LuUtf16ToUtf8(file));
    if (result.error != LU_UNPACK_OK) {
        if (!found.empty())
            Fail("a refused package left files in the target");
        if (LuPackageUnpacker::Describe(result, LuUtf8ToUtf16(f.input)).empty())
            Fail("a refused package has no message");
    } else {
        if (found != reported || reported.size() != result.files.size())
            Fail("the files in the target are not the files reported");
        if (!result.lastFile.empty() && !reported.count(LuUtf16ToUtf8(result.lastFile)))
            Fail("the last file is not among the files unpacked");
        if (result.lastFile.empty() != reported.empty())
            Fail("the last file does not match the files unpacked");
    }

    for (const std::string &name : found)
        std::filesystem::remove(f.target + "/" + name);
    return 0;
}
