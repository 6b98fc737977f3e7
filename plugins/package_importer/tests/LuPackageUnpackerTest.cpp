// The unpacker on archives built here: hostile ones are refused with the entry they stumble on
// and change nothing anywhere, not even in the target folder; sound ones land whole in the
// target folder, flattened, with zero-size entries kept.
#include "LuPackageUnpacker.h"

#include "LuTestZip.h"
#include "LuUnicode.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads in binary so that bytes compare exactly. A file that cannot be opened gives an empty
// string, the same as an empty file.
std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Everything below a folder: relative path -> "dir", "link:<target>" or the file's bytes.
std::map<std::string, std::string> Snapshot(const std::string &folder)
{
    // The map sorts by path, so two snapshots compare equal whatever order the file system lists
    // the entries in.
    std::map<std::string, std::string> found;
    std::error_code error;
    // The error-code forms do not throw: a folder that cannot be opened gives an empty map. Links
    // to folders are listed but not entered, which is the iterator's default.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::string relative = std::filesystem::relative(it->path(), folder).string();
        // Must be asked before is_directory, which follows links and would report a link to a
        // folder as a plain folder.
        if (it->is_symlink())
            found[relative] = "link:" + std::filesystem::read_symlink(it->path()).string();
        else if (it->is_directory())
            found[relative] = "dir";
        else
            found[relative] = ReadAll(it->path().string());
    }
    return found;
}

// Bytes that deflate cannot shrink.
std::string Noise(size_t size)
{
    std::string bytes(size, '\0');
    // A fixed seed gives the same bytes on each run, so a failing case can be repeated.
    uint32_t state = 12345;
    for (char &c : bytes) {
        // Unsigned arithmetic wraps at 32 bits by definition. From 12345 the first step gives
        // 87628868, whose top byte is 5, the first byte of the result.
        state = state * 1664525u + 1013904223u;
        // Takes the top byte because the low bits of such a generator repeat after a few steps,
        // which deflate could exploit.
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

// Rewrites the compression method that the local and the central header of the named entry
// declare (minizip writes only the methods it knows).
void PatchMethod(const std::string &path, const std::string &name, uint16_t method)
{
    std::string bytes = ReadAll(path);
    // Reads a little-endian 16-bit field, as zip stores them: bytes 08 00 give 8. The casts to
    // unsigned char keep a byte above 0x7f from being sign-extended where char is signed.
    auto u16 = [&](size_t at) {
        return static_cast<size_t>(static_cast<unsigned char>(bytes[at]) |
                                   static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    // Tries each offset for a header signature instead of walking the records, so no record sizes
    // have to be followed. The central header's fixed part is 46 bytes and the local one's 30, so
    // the bound keeps the field reads below inside the string.
    for (size_t at = 0; at + 46 <= bytes.size(); ++at) {
        bool local = bytes.compare(at, 4, "PK\x03\x04") == 0;
        bool central = bytes.compare(at, 4, "PK\x01\x02") == 0;
        // The name follows the fixed part of its header. At an offset without a signature these
        // values mean nothing, but they are still read within bounds and the condition below
        // discards them.
        size_t nameAt = local ? at + 30 : at + 46;
        size_t nameLength = local ? u16(at + 26) : u16(at + 28);
        if ((local || central) && bytes.compare(nameAt, nameLength, name) == 0 &&
            nameLength == name.size()) {
            // The central header has an extra two-byte version field near its start, which moves
            // the method from offset 8 to 10. Both headers are patched so that they go on
            // agreeing. The low byte comes first: method 14 is written as 0e 00.
            size_t field = local ? at + 8 : at + 10;
            bytes[field] = static_cast<char>(method & 0xff);
            bytes[field + 1] = static_cast<char>(method >> 8);
        }
    }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything opens it again.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Compresses with deflate unless told otherwise; method 0 stores the data as it is.
LuTestZipEntry Entry(const std::string &name, const std::string &data, int method = Z_DEFLATED)
{
    LuTestZipEntry entry;
    entry.name = name;
    entry.data = data;
    entry.method = method;
    return entry;
}

// Each test works in its own temporary folder. The target lies two levels down, at unpack/pkg, so
// a name such as ../../outside/secret.txt would reach a real file that is still inside the folder
// the snapshots cover.
class LuPackageUnpackerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lupackageunpack-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer, and pattern holds the real folder name afterwards.
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        root = pattern;
        // A file beside the target that traversing names aim at.
        std::filesystem::create_directories(root + "/outside");
        std::ofstream(root + "/outside/secret.txt") << "secret";
        std::filesystem::create_directories(Target());
    }
    void TearDown() override
    {
        // With an error code, a failed clean-up does not throw and so does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::string Target() const { return root + "/unpack/pkg"; }
    // Lies in the root, outside the target, so that a check for an empty target does not find the
    // package itself.
    std::string Package() const { return root + "/pkg.zip"; }
    // Uses a fresh unpacker for each call and passes the target with a trailing slash.
    LuPackageUnpackResult Unpack()
    {
        LuPackageUnpacker unpacker;
        return unpacker.Unpack(LuUtf8ToUtf16(Package()), LuUtf8ToUtf16(Target() + "/"));
    }

    std::string root;
};

// Absolute, drive-prefixed and traversing names, links, encrypted entries, unusable names,
// damaged data and sizes that the archive cannot hold: each refuses the whole package, even the
// sound entry before it, and nothing changes anywhere below the scratch folder.
TEST_F(LuPackageUnpackerTest, HostilePackagesAreRefusedAndWriteNothingAnywhere)
{
    struct Case
    {
        const char *label;
        LuTestZipEntry entry;
        LuPackageUnpackErrorType error;
    };
    const std::string payload = "payload bytes that must never land anywhere";
    const std::string deflated = LuTestDeflate(payload);
    // Noise keeps its size under deflate, so half of its stream is still about 50000 bytes for
    // 100000 declared. That ratio of about 2 passes the plausibility check, and the cut is found
    // when the data is read.
    const std::string big = Noise(100000);
    const std::string bigDeflated = LuTestDeflate(big);

    // A zip stores a link as an entry whose data is the path it points to, here the file outside
    // the target.
    LuTestZipEntry link = Entry("shortcut.dds", "../../outside/secret.txt", 0);
    // The high byte names the system that wrote the entry; 3 is Unix, which says that the external
    // attributes carry a Unix file mode.
    link.versionMadeBy = 3 << 8;
    // The mode sits in the upper 16 bits: S_IFLNK with 0777 is 0xA1FF, giving 0xA1FF0000. The cast
    // comes before the shift because the result would not fit a signed 32-bit int.
    link.externalAttributes = static_cast<unsigned long>(S_IFLNK | 0777) << 16;
    LuTestZipEntry encrypted =
        LuTestRawEntry("locked.dds", payload, 0, payload.size(), LuTestCrc(payload));
    // Bit 0 of the flags marks an entry as encrypted. The payload is really plain text, so the
    // flag alone must cause the refusal.
    encrypted.flagBase = 1;

    // The error depends on which check a case reaches. The long name has 260 bytes, over the 255
    // of a file name but under the 2047 of a stored name. A declared length 5 bytes off the
    // 43-byte payload is plausible and fails on reading as damaged. The huge sizes fail sooner:
    // even 100 compressed bytes could give at most 103200. A stored entry must declare exactly the
    // bytes it holds, so 86 for 43 is implausible too.
    const std::vector<Case> cases = {
        {"parent folder", Entry("../evil.txt", payload), LU_UNPACK_OUTSIDE_TARGET},
        {"parent folders", Entry("../../outside/secret.txt", payload), LU_UNPACK_OUTSIDE_TARGET},
        {"parent inside a path", Entry("a/../../evil.txt", payload), LU_UNPACK_OUTSIDE_TARGET},
        {"backslash parent", Entry("..\\evil.txt", payload), LU_UNPACK_OUTSIDE_TARGET},
        {"bare parent", Entry("..", payload), LU_UNPACK_OUTSIDE_TARGET},
        {"trailing parent", Entry("sub/..", payload), LU_UNPACK_OUTSIDE_TARGET},
        {"absolute", Entry(root + "/outside/secret.txt", payload), LU_UNPACK_OUTSIDE_TARGET},
        {"absolute backslash", Entry("\\evil.txt", payload), LU_UNPACK_OUTSIDE_TARGET},
        {"server", Entry("\\\\server\\share\\evil.txt", payload), LU_UNPACK_OUTSIDE_TARGET},
        {"drive", Entry("C:\\evil.txt", payload), LU_UNPACK_OUTSIDE_TARGET},
        {"drive with slash", Entry("c:/evil.txt", payload), LU_UNPACK_OUTSIDE_TARGET},
        {"drive-relative", Entry("D:evil.txt", payload), LU_UNPACK_OUTSIDE_TARGET},
        {"link", link, LU_UNPACK_LINK},
        {"encrypted", encrypted, LU_UNPACK_ENCRYPTED},
        {"control character", Entry("a\nb.dds", payload), LU_UNPACK_BAD_NAME},
        {"name too long for a file", Entry(std::string(256, 'n') + ".dds", payload),
         LU_UNPACK_BAD_NAME},
        {"crc mismatch, deflated",
         LuTestRawEntry("crc.dds", deflated, Z_DEFLATED, payload.size(), LuTestCrc(payload) ^ 1),
         LU_UNPACK_DAMAGED},
        {"crc mismatch, stored",
         LuTestRawEntry("crc.dds", payload, 0, payload.size(), LuTestCrc(payload) + 7),
         LU_UNPACK_DAMAGED},
        {"deflate stream cut short",
         LuTestRawEntry("cut.dds", bigDeflated.substr(0, bigDeflated.size() / 2), Z_DEFLATED,
                        big.size(), LuTestCrc(big)),
         LU_UNPACK_DAMAGED},
        {"shorter than declared",
         LuTestRawEntry("short.dds", deflated, Z_DEFLATED, payload.size() + 5, LuTestCrc(payload)),
         LU_UNPACK_DAMAGED},
        {"longer than declared",
         LuTestRawEntry("long.dds", deflated, Z_DEFLATED, payload.size() - 5, LuTestCrc(payload)),
         LU_UNPACK_DAMAGED},
        {"huge declared size",
         LuTestRawEntry("huge.dds", deflated, Z_DEFLATED, 0xf0000000ULL, LuTestCrc(payload)),
         LU_UNPACK_IMPLAUSIBLE_SIZE},
        {"huge declared size in 64-bit records",
         LuTestRawEntry("huge64.dds", deflated, Z_DEFLATED, 1ULL << 42, LuTestCrc(payload)),
         LU_UNPACK_IMPLAUSIBLE_SIZE},
        {"stored size that is not the data's",
         LuTestRawEntry("stored.dds", payload, 0, payload.size() * 2, LuTestCrc(payload)),
         LU_UNPACK_IMPLAUSIBLE_SIZE},
        {"unknown compression",
         LuTestRawEntry("lzma.dds", payload, 0, payload.size(), LuTestCrc(payload)),
         LU_UNPACK_UNKNOWN_METHOD},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts without a package; on the first pass there is nothing to remove, which
        // is not an error.
        std::filesystem::remove(Package());
        // The sound entry comes first, so an unpacker that wrote files as it went would leave
        // good.dds behind.
        ASSERT_TRUE(LuWriteTestZip(Package(), {Entry("good.dds", "sound"), c.entry}));
        // This entry was written as stored data; changing its method number afterwards is what
        // makes it unreadable.
        if (c.entry.name == "lzma.dds")
            PatchMethod(Package(), c.entry.name, 14);
        // Taken after the package is finished and patched, so that the package itself does not
        // count as a change.
        const auto before = Snapshot(root);

        LuPackageUnpackResult result = Unpack();

        EXPECT_EQ(result.error, c.error);
        // The subject is the full stored name, folder part and backslashes included, not the bare
        // file name.
        EXPECT_EQ(LuUtf16ToUtf8(result.subject), c.entry.name);
        EXPECT_TRUE(result.files.empty());
        // Covers the whole root: the file outside, the target and any scratch folder that was not
        // removed.
        EXPECT_EQ(Snapshot(root), before);
        EXPECT_TRUE(std::filesystem::is_empty(Target()));
        const std::string message =
            LuUtf16ToUtf8(LuPackageUnpacker::Describe(result, LuUtf8ToUtf16(Package())));
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(message.rfind("Unable to unpack the package:\n\n" + Package() + "\n\n", 0), 0u)
            << message;
        // The two bad names, one with a line break and one of 260 bytes, are not expected to
        // appear in the message as they stand.
        if (c.error != LU_UNPACK_BAD_NAME) {
            EXPECT_NE(message.find("\"" + c.entry.name + "\""), std::string::npos) << message;
        }
    }
}

// An entry compressed with a method the importer does not read is not called damaged: the
// message names the method.
TEST_F(LuPackageUnpackerTest, AnEntryOfAMethodNotReadNamesTheMethod)
{
    // The last case is a number without a name, for which the message falls back to the bare
    // number.
    struct Case
    {
        unsigned method;
        const char *named;
    } cases[] = {
        {12, "is compressed with BZIP2 (method 12), which the importer does not read."},
        {14, "is compressed with LZMA (method 14), which the importer does not read."},
        {99, "is compressed with AES encryption (method 99), which the importer does not read."},
        {77, "is compressed with method 77, which the importer does not read."},
    };
    const std::string payload = "texels";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        std::filesystem::remove(Package());
        // The entry is stored with a true size and CRC, so the method number patched in below is
        // the one thing that can refuse it.
        ASSERT_TRUE(LuWriteTestZip(
            Package(),
            {LuTestRawEntry("wall.dds", payload, 0, payload.size(), LuTestCrc(payload))}));
        PatchMethod(Package(), "wall.dds", static_cast<uint16_t>(c.method));
        LuPackageUnpackResult result = Unpack();
        EXPECT_EQ(result.error, LU_UNPACK_UNKNOWN_METHOD);
        const std::string message =
            LuUtf16ToUtf8(LuPackageUnpacker::Describe(result, LuUtf8ToUtf16(Package())));
        EXPECT_NE(message.find(std::string("The entry \"wall.dds\" ") + c.named), std::string::npos)
            << message;
        EXPECT_EQ(message.find("damaged"), std::string::npos) << message;
    }
}

// Archives cut short anywhere in their data or directory do not open, and nothing is written.
// (Entry data cut short inside a whole archive is among the hostile packages above.)
TEST_F(LuPackageUnpackerTest, TruncatedArchivesAreRefused)
{
    // The noise keeps the archive above 3000 bytes, so the cuts at a third and at half fall inside
    // the first entry's data.
    ASSERT_TRUE(
        LuWriteTestZip(Package(), {Entry("a.dds", Noise(3000)), Entry("pkg.luw", "<LUMORA/>")}));
    const std::string whole = ReadAll(Package());
    // A zip ends with a record of 22 bytes when it carries no archive comment; a reader starts
    // there to find the directory.
    const size_t endRecord = 22;
    // The lengths are an empty file, one byte less than an end record, two cuts in the data, one
    // inside the directory, one that drops exactly the end record, and one that leaves its first
    // 11 bytes, signature included.
    for (size_t length :
         {size_t(0), size_t(21), whole.size() / 3, whole.size() / 2, whole.size() - endRecord - 10,
          whole.size() - endRecord, whole.size() - endRecord / 2}) {
        SCOPED_TRACE(length);
        // Cuts from the copy in memory, so each round starts from the whole archive and not from
        // the previous cut.
        std::ofstream(Package(), std::ios::binary | std::ios::trunc) << whole.substr(0, length);
        const auto before = Snapshot(root);
        LuPackageUnpackResult result = Unpack();
        EXPECT_EQ(result.error, LU_UNPACK_CANNOT_OPEN);
        EXPECT_EQ(Snapshot(root), before);
        // The message names no entry, since the archive fails before any entry is looked at.
        EXPECT_EQ(LuUtf16ToUtf8(LuPackageUnpacker::Describe(result, LuUtf8ToUtf16(Package()))),
                  "Unable to unpack the package:\n\n" + Package() +
                      "\n\nThe file is not a package, or it is damaged or incomplete.");
    }
    // A missing package gives the same error as a damaged one.
    std::filesystem::remove(Package());
    EXPECT_EQ(Unpack().error, LU_UNPACK_CANNOT_OPEN);
}

TEST_F(LuPackageUnpackerTest, EntriesLandFlattenedAndWholeInTheTarget)
{
    // One repeated letter compresses about as well as deflate allows. At the limit of 1032 to 1
    // these 300000 bytes need at least 291 compressed ones, so this sound entry comes close to the
    // limit and must still pass.
    const std::string large(300000, 'z');
    // The byte e9 followed by a dot is not valid UTF-8, so the name is read one character per byte
    // and becomes café.dds.
    LuTestZipEntry legacy = Entry(std::string("caf\xe9.dds"), "latin");
    // Twelve entries make nine files: the folder entries sub/ and ./ write nothing, and the two
    // dup.dds entries share one name once their folders are dropped.
    ASSERT_TRUE(LuWriteTestZip(
        Package(), {Entry("sub/dir/a.dds", "from a folder"), Entry("sub\\b.x", "backslash folder"),
                    Entry("sub/", ""), Entry("./", ""), Entry("empty.dds", ""),
                    Entry("stored.dds", "kept as it is", 0), Entry("large.dds", large),
                    Entry(u8"\u015ctone.dds", "utf-8"), legacy, Entry("one/dup.dds", "first"),
                    Entry("two/dup.dds", "second"), Entry("pkg.luw", "<LUMORA/>")}));

    LuPackageUnpackResult result = Unpack();

    ASSERT_EQ(result.error, LU_UNPACK_OK) << LuUtf16ToUtf8(result.subject);
    EXPECT_EQ(LuUtf16ToUtf8(result.lastFile), "pkg.luw");
    std::vector<std::string> files;
    for (const std::u16string &file : result.files)
        files.push_back(LuUtf16ToUtf8(file));
    // A name used twice is listed once, and the two folder entries do not appear.
    EXPECT_EQ(files, (std::vector<std::string>{"a.dds", "b.x", "empty.dds", "stored.dds",
                                               "large.dds", u8"\u015ctone.dds", u8"caf\u00e9.dds",
                                               "dup.dds", "pkg.luw"}));
    // For dup.dds the later entry wins, and no folder sub, one or two is made.
    EXPECT_EQ(Snapshot(Target()),
              (std::map<std::string, std::string>{{"a.dds", "from a folder"},
                                                  {"b.x", "backslash folder"},
                                                  {"empty.dds", ""},
                                                  {"stored.dds", "kept as it is"},
                                                  {"large.dds", large},
                                                  {u8"\u015ctone.dds", "utf-8"},
                                                  {u8"caf\u00e9.dds", "latin"},
                                                  {"dup.dds", "second"},
                                                  {"pkg.luw", "<LUMORA/>"}}));
    // New files get the ordinary permissions, not those of a private scratch file.
    struct stat info;
    ASSERT_EQ(stat((Target() + "/a.dds").c_str(), &info), 0);
    // The process's mask can be read only by setting it, so it is set to 0 and put back at once.
    mode_t mask = umask(0);
    umask(mask);
    // With the common mask 022 this expects 0644.
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

// Files and links already in the target are replaced, never written through: a link to a file
// outside stays a path to that untouched file until the rename puts the new file in its place.
TEST_F(LuPackageUnpackerTest, ExistingFilesAndLinksInTheTargetAreReplaced)
{
    std::ofstream(Target() + "/old.dds") << "old";
    std::ofstream(Target() + "/keep.txt") << "not in the package";
    // The link has the name of an entry in the package, so writing through it would change the
    // file outside.
    ASSERT_EQ(symlink((root + "/outside/secret.txt").c_str(), (Target() + "/env.dds").c_str()), 0);
    ASSERT_TRUE(LuWriteTestZip(Package(), {Entry("old.dds", "new"), Entry("env.dds", "packed")}));

    LuPackageUnpackResult result = Unpack();

    ASSERT_EQ(result.error, LU_UNPACK_OK);
    // A link still in place would show here as a value starting with "link:". The file that the
    // package does not mention stays as it was.
    EXPECT_EQ(Snapshot(Target()),
              (std::map<std::string, std::string>{
                  {"env.dds", "packed"}, {"keep.txt", "not in the package"}, {"old.dds", "new"}}));
    EXPECT_EQ(ReadAll(root + "/outside/secret.txt"), "secret");
}

TEST_F(LuPackageUnpackerTest, TheTargetMustBeARealFolderAndFitTheFiles)
{
    // Both entries are sound, so each refusal below comes from the target.
    ASSERT_TRUE(LuWriteTestZip(Package(), {Entry("a.dds", "a"), Entry("pkg.luw", "<LUMORA/>")}));
    LuPackageUnpacker unpacker;

    // A link posing as the target folder.
    ASSERT_EQ(symlink((root + "/outside").c_str(), (root + "/unpack/linked").c_str()), 0);
    // The trailing slash makes the system resolve a final link to the folder behind it, so the
    // unpacker has to recognise the link even in this form.
    LuPackageUnpackResult linked =
        unpacker.Unpack(LuUtf8ToUtf16(Package()), LuUtf8ToUtf16(root + "/unpack/linked/"));
    EXPECT_EQ(linked.error, LU_UNPACK_CANNOT_WRITE);
    EXPECT_EQ(Snapshot(root + "/outside"),
              (std::map<std::string, std::string>{{"secret.txt", "secret"}}));

    // A folder where an entry's file would go.
    std::filesystem::create_directories(Target() + "/a.dds");
    // A rename cannot put a file in the place of a folder, so the entry is blocked although its
    // data is good.
    LuPackageUnpackResult blocked = Unpack();
    EXPECT_EQ(blocked.error, LU_UNPACK_CANNOT_WRITE);
    EXPECT_EQ(LuUtf16ToUtf8(blocked.subject), "a.dds");
    // pkg.luw is absent too: one blocked name keeps the rest of the package out, and no scratch
    // folder remains.
    EXPECT_EQ(Snapshot(Target()), (std::map<std::string, std::string>{{"a.dds", "dir"}}));

    // No such folder.
    EXPECT_EQ(unpacker.Unpack(LuUtf8ToUtf16(Package()), LuUtf8ToUtf16(root + "/missing/")).error,
              LU_UNPACK_CANNOT_WRITE);
}

TEST_F(LuPackageUnpackerTest, NamesDecodeAsUtf8OrAsSingleBytes)
{
    // One bad sequence switches the whole name to single bytes, not just the bad part. Decoding
    // the overlong c0 af as UTF-8 would produce a slash that is not in the stored bytes; read
    // singly it stays two harmless letters. The name with U+1F600 becomes a surrogate pair in
    // UTF-16.
    const struct
    {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"plain.dds", u"plain.dds"},
        {u8"\u015ctone.dds", u"\u015ctone.dds"},
        {u8"\U0001F600.dds", u"\U0001F600.dds"},
        {"caf\xe9.dds", u"caf\u00e9.dds"},               // a lone Latin-1 byte
        {"\xc3\x28.dds", u"\u00c3(.dds"},                // a broken sequence
        {"\xc0\xaf.dds", u"\u00c0\u00af.dds"},           // an overlong '/'
        {"\xed\xa0\x80.dds", u"\u00ed\u00a0\u0080.dds"}, // an encoded surrogate
        {"end\xe2\x82", u"end\u00e2\u0082"},             // cut short
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(LuPackageUnpacker::DecodeName(c.bytes), c.text);
    }
}

} // namespace
