/*
 * Exercises path handling at two levels. The LuPathText tables feed strings through the text
 * functions and need no files. The LuPathFiles fixture builds a small tree in a new temporary
 * folder before a test and removes it afterwards, so tests may delete, rename and overwrite
 * freely. There m_root holds the native byte path, Root() gives the same folder as UTF-16 for the
 * calls under test, and Write and Read go straight to stdio with exact names, so results are
 * checked independently of the functions being tested. Tests that change the working folder must
 * put it back, since it belongs to the whole process.
 */
#include "LuPath.h"

#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Comparisons and traces go through UTF-8 so that a failing case prints readable text instead of a
// list of 16-bit units.
std::string Narrow(const std::u16string &text)
{
    return LuUtf16ToUtf8(text);
}

struct TextCase
{
    std::u16string input;
    std::u16string expected;
};

TEST(LuPathText, AbsoluteAndRelative)
{
    // A drive letter alone makes a path absolute, so "C:x" counts although no separator follows
    // the colon. "1:\x" does not, because a digit is no drive letter. The empty path counts as
    // relative.
    struct Case
    {
        std::u16string path;
        bool absolute;
    } cases[] = {
        {u"", false},
        {u"a", false},
        {u".\\a", false},
        {u"..\\a", false},
        {u"a/b", false},
        {u"\\a", true},
        {u"/home/u", true},
        {u"C:\\x", true},
        {u"c:/x", true},
        {u"C:x", true},
        {u"\\\\server\\share", true},
        {u"//server/share", true},
        {u"1:\\x", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Narrow(c.path));
        // Both predicates are checked on the same row, so they must stay exact opposites, for the
        // empty path too.
        EXPECT_EQ(LuPathIsAbsolute(c.path), c.absolute);
        EXPECT_EQ(LuPathIsRelative(c.path), !c.absolute);
    }
    EXPECT_TRUE(LuPathIsSeparator(u'\\'));
    EXPECT_TRUE(LuPathIsSeparator(u'/'));
    EXPECT_FALSE(LuPathIsSeparator(u':'));
}

TEST(LuPathText, Canonicalize)
{
    // The rows fix three rules. A ".." removes the name before it: in "a\..\..\x" the first one
    // cancels "a", the second finds nothing and stays, giving "..\x". Under a root it is dropped
    // instead, and the share name belongs to the root, so "\\server\share\.." cannot climb to the
    // server. A final "." or ".." leaves a closing separator ("a\b\.." gives "a\"), unless nothing
    // remains at all ("a\.." gives "").
    TextCase cases[] = {
        {u"", u""},
        {u".", u""},
        {u".\\x", u"x"},
        {u"./x", u"x"},
        {u"a\\b\\..\\c", u"a\\c"},
        {u"a/b/../c", u"a/c"},
        {u"a\\.\\b", u"a\\b"},
        {u"a\\b\\..", u"a\\"},
        {u"a\\b\\.", u"a\\b\\"},
        {u"a\\..", u""},
        {u"a\\b\\", u"a\\b\\"},
        {u"a\\\\b//c", u"a\\b\\c"}, // mixed style writes '\'
        {u"a//b", u"a/b"},
        {u"..\\x", u"..\\x"}, // a leading ".." of a relative path stays
        {u"..\\..\\x", u"..\\..\\x"},
        {u"a\\..\\..\\x", u"..\\x"},
        {u"\\..\\x", u"\\x"}, // never above the root
        {u"/a/../../b", u"/b"},
        {u"C:\\..\\x", u"C:\\x"},
        {u"c:/a/./b/../c/", u"c:/a/c/"},
        {u"C:\\", u"C:\\"},
        {u"C:a\\..\\b", u"C:b"},
        {u"\\", u"\\"},
        {u"\\\\server\\share\\..\\x", u"\\\\server\\share\\x"},
        {u"//server/share/a/../b", u"//server/share/b"},
        {u"/home/u/ws/./tex/../a.dds", u"/home/u/ws/a.dds"},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(Narrow(c.input));
        EXPECT_EQ(Narrow(LuPathCanonicalize(c.input)), Narrow(c.expected));
    }
}

TEST(LuPathText, Combine)
{
    // The joined path is canonicalized as well: "C:\ws\sub\" plus "..\a.dds" first loses "sub" and
    // ends as "C:\ws\a.dds". An absolute file discards the folder, yet is still cleaned, so
    // "D:\x\..\y" becomes "D:\y". An empty file gives the folder with a closing separator.
    struct Case
    {
        std::u16string dir;
        std::u16string file;
        std::u16string expected;
    } cases[] = {
        {u"C:\\ws", u"tex\\a.dds", u"C:\\ws\\tex\\a.dds"},
        {u"C:\\ws\\", u".\\tex\\a.dds", u"C:\\ws\\tex\\a.dds"},
        {u"C:\\ws\\sub\\", u"..\\a.dds", u"C:\\ws\\a.dds"},
        {u"/home/u/ws/", u".\\tex\\a.dds", u"/home/u/ws/tex/a.dds"}, // dir's style wins
        {u"/home/u/ws", u"/etc/x", u"/etc/x"},                       // absolute file
        {u"C:\\ws", u"D:\\x\\..\\y", u"D:\\y"},
        {u"", u".\\a", u"a"},
        {u"/ws", u"", u"/ws/"},
        {u"ws", u"a/b", u"ws/a/b"}, // dir without separator takes file's style
        {u"\\", u"x", u"\\x"},      // no accidental "\\x" server form
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Narrow(c.dir) + " + " + Narrow(c.file));
        EXPECT_EQ(Narrow(LuPathCombine(c.dir, c.file)), Narrow(c.expected));
    }
}

TEST(LuPathText, RelativePathTo)
{
    // The first path is taken as a folder, with or without a closing separator. From "c:\a\b\" to
    // "c:\a\x\t.png" the shared part is "c:\a", so one ".." leaves "b" and "x\t.png" follows.
    // Results use backslashes even when both inputs use '/', and a target below the folder starts
    // with ".\". Equal paths give ".", which keeps them apart from the empty result for paths
    // without a common root.
    struct Case
    {
        std::u16string from;
        std::u16string to;
        std::u16string expected; // empty: no relative path
    } cases[] = {
        {u"c:\\a\\b", u"c:\\a\\b\\t.png", u".\\t.png"},
        {u"c:\\a\\b\\", u"c:\\a\\x\\t.png", u"..\\x\\t.png"},
        {u"c:\\a\\b", u"c:\\x\\t.png", u"..\\..\\x\\t.png"},
        {u"C:\\A\\B", u"c:/a/b/sub/t.png", u".\\sub\\t.png"}, // case and separators ignored
        {u"/home/u/ws/", u"/home/u/ws/tex/a.dds", u".\\tex\\a.dds"},
        {u"/home/u/ws", u"/home/u/S/media/stone.dds", u"..\\S\\media\\stone.dds"},
        {u"/home/u/ws", u"/etc/x", u"..\\..\\..\\etc\\x"},
        {u"/a/b", u"/a/b", u"."},
        {u"/a/b/c", u"/a", u"..\\.."},
        {u"/a/./b/../c", u"/a/c/d", u".\\d"},
        {u"ws\\a", u"ws\\b\\x", u"..\\b\\x"},
        {u"c:\\a", u"d:\\a\\x", u""}, // another drive
        {u"/a", u"c:\\a\\x", u""},    // drive against plain root
        {u"/a", u"a\\x", u""},        // absolute against relative
        {u"a", u"b\\x", u""},         // two relative paths with nothing in common
        {u"\\\\s1\\share", u"\\\\s2\\share\\x", u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Narrow(c.from) + " -> " + Narrow(c.to));
        EXPECT_EQ(Narrow(LuPathRelativePathTo(c.from, c.to)), Narrow(c.expected));
    }
}

TEST(LuPathText, SeparatorsAndParts)
{
    // An empty path stays empty, because a lone separator would turn it into the root. The added
    // separator follows the style of the path: '/' for "/a", but a backslash for the mixed "a/b\c"
    // and for "a", which has no separator to copy.
    TextCase add[] = {
        {u"", u""},      {u"a", u"a\\"},           {u"a\\", u"a\\"},
        {u"/a", u"/a/"}, {u"a/b\\c", u"a/b\\c\\"}, {u"C:", u"C:\\"},
    };
    for (const TextCase &c : add) {
        SCOPED_TRACE("add " + Narrow(c.input));
        EXPECT_EQ(Narrow(LuPathAddSeparator(c.input)), Narrow(c.expected));
    }
    // The separator of a root stays. Without it "/" would become the empty path and "C:\" would
    // shrink to a bare drive.
    TextCase remove[] = {
        {u"a\\", u"a"}, {u"a/", u"a"},      {u"a", u"a"},           {u"\\", u"\\"},
        {u"/", u"/"},   {u"C:\\", u"C:\\"}, {u"C:\\a\\", u"C:\\a"}, {u"", u""},
    };
    for (const TextCase &c : remove) {
        SCOPED_TRACE("remove " + Narrow(c.input));
        EXPECT_EQ(Narrow(LuPathRemoveSeparator(c.input)), Narrow(c.expected));
    }

    // Directory and name joined together give back the input, so the directory keeps its closing
    // separator or drive colon. The extension starts after the last dot of the name, not of the
    // whole path: "dir.d\noext" has none. A name that starts with its only dot is special:
    // ".hidden" has the extension "hidden", but its base name stays ".hidden" instead of becoming
    // empty.
    struct Case
    {
        std::u16string path;
        std::u16string name;
        std::u16string directory;
        std::u16string extension;
        std::u16string base;
    } parts[] = {
        {u"C:\\ws\\tex\\a.dds", u"a.dds", u"C:\\ws\\tex\\", u"dds", u"a"},
        {u"/home/u/m.x", u"m.x", u"/home/u/", u"x", u"m"},
        {u"a\\b/c.tar.gz", u"c.tar.gz", u"a\\b/", u"gz", u"c.tar"},
        {u"noext", u"noext", u"", u"", u"noext"},
        {u"dir.d\\noext", u"noext", u"dir.d\\", u"", u"noext"},
        {u"C:file.luw", u"file.luw", u"C:", u"luw", u"file"},
        {u"folder\\", u"", u"folder\\", u"", u""},
        {u"trailing.", u"trailing.", u"", u"", u"trailing"},
        {u"/p/.hidden", u".hidden", u"/p/", u"hidden", u".hidden"},
    };
    for (const Case &c : parts) {
        SCOPED_TRACE(Narrow(c.path));
        EXPECT_EQ(Narrow(LuPathGetFileName(c.path)), Narrow(c.name));
        EXPECT_EQ(Narrow(LuPathGetDirectory(c.path)), Narrow(c.directory));
        EXPECT_EQ(Narrow(LuPathGetExtension(c.path)), Narrow(c.extension));
        EXPECT_EQ(Narrow(LuPathGetBaseName(c.path)), Narrow(c.base));
    }
}

// A small tree in a fresh temporary folder:
//   root/tex/a.dds, root/tex/B.png, root/Models/m.x, root/sub/, root/z, root/link -> tex
class LuPathFiles : public ::testing::Test
{
protected:
    // A failed ASSERT here makes the test framework skip the test body, so no test runs against a
    // half-built tree.
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array,
        // and m_root may be set only after the call.
        char pattern[] = "/tmp/lupath.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        ASSERT_EQ(mkdir((m_root + "/tex").c_str(), 0777), 0);
        ASSERT_EQ(mkdir((m_root + "/Models").c_str(), 0777), 0);
        ASSERT_EQ(mkdir((m_root + "/sub").c_str(), 0777), 0);
        Write("tex/a.dds", "dds");
        Write("tex/B.png", "png");
        Write("Models/m.x", "xof");
        Write("z", "z");
        // The target is relative, so it is resolved from the folder that holds the link and
        // reaches root/tex.
        ASSERT_EQ(symlink("tex", (m_root + "/link").c_str()), 0);
    }

    // rm removes a symbolic link itself and does not follow it, so links in the tree cannot lead
    // the cleanup elsewhere.
    void TearDown() override
    {
        std::string command = "rm -rf '" + m_root + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }

    // The name is relative to the root and its case is taken literally, so this can create "A.DDS"
    // beside "a.dds". An existing file is truncated, and the parent folder must exist. A failed
    // ASSERT leaves this helper only; the calling test goes on.
    void Write(const std::string &relative, const std::string &content)
    {
        FILE *file = fopen((m_root + "/" + relative).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        fwrite(content.data(), 1, content.size(), file);
        fclose(file);
    }

    // Unlike Write, this takes a full native path. The marker text keeps a missing file apart from
    // an empty one, which the check of empty.txt depends on.
    std::string Read(const std::string &native)
    {
        FILE *file = fopen(native.c_str(), "rb");
        if (!file) {
            return "<missing>";
        }
        std::string content;
        char buffer[256];
        size_t got;
        while ((got = fread(buffer, 1, sizeof(buffer), file)) > 0) {
            content.append(buffer, got);
        }
        fclose(file);
        return content;
    }

    std::u16string Root() const { return LuPathFromNative(m_root); }

    std::string m_root;
};

TEST_F(LuPathFiles, ToNativeResolvesSeparatorsDrivesAndCase)
{
    // Only separators and letter case change here. The ".." in "/tex/../models/m.x" is kept, since
    // removing it as text could name a different folder when the part before it is a link. Lookup
    // goes name by name: in "/Tex/missing/A.DDS" the first name is corrected to "tex", the second
    // is not found, and the rest keeps its case.
    struct Case
    {
        std::u16string relative; // appended to the root
        std::string expected;    // relative to the root; empty: the input is kept as written
    } cases[] = {
        {u"/tex/a.dds", "/tex/a.dds"},
        {u"\\tex\\a.dds", "/tex/a.dds"},
        {u"/Tex/A.DDS", "/tex/a.dds"},
        {u"\\TEX\\b.PNG", "/tex/B.png"},
        {u"\\models\\M.X", "/Models/m.x"},
        {u"/tex/../models/m.x", "/tex/../Models/m.x"},
        {u"/Tex/missing/A.DDS", "/tex/missing/A.DDS"}, // nothing resolved after a miss
        {u"/SUB/", "/sub/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Narrow(c.relative));
        EXPECT_EQ(LuPathToNative(Root() + c.relative), m_root + c.expected);
    }
    // A drive prefix is dropped, both forms.
    EXPECT_EQ(LuPathToNative(u"C:" + Root() + u"\\TEX\\A.dds"), m_root + "/tex/a.dds");
    // Nothing has to exist for the conversion: the drive goes, the separators turn, and the names
    // stay as written.
    EXPECT_EQ(LuPathToNative(u"c:\\x\\y"), "/x/y");

    // Relative paths resolve against the current folder and stay relative.
    char *saved = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(m_root.c_str()), 0);
    // The leading "." survives as "./", so the result is still relative to the current folder.
    EXPECT_EQ(LuPathToNative(u".\\TEX\\A.DDS"), "./tex/a.dds");
    EXPECT_EQ(LuPathToNative(u"Tex\\a.dds"), "tex/a.dds");
    EXPECT_TRUE(LuPathFileExists(u".\\Models\\M.x"));
    EXPECT_EQ(Narrow(LuPathGetCurrentDirectory()), m_root + "/");
    EXPECT_EQ(chdir(saved), 0);
    free(saved);
}

TEST_F(LuPathFiles, ToNativePrefersTheExactNameThenTheFirstInOrder)
{
    // Two names now match when case is ignored, which needs a case-sensitive file system. An exact
    // match wins. "a.DDS" equals neither name, so the first in byte order is taken: 'A' (0x41)
    // comes before 'a' (0x61). That keeps the result independent of the order in which the system
    // lists the folder.
    Write("tex/A.DDS", "upper");
    EXPECT_EQ(LuPathToNative(Root() + u"/tex/a.dds"), m_root + "/tex/a.dds");
    EXPECT_EQ(LuPathToNative(Root() + u"/tex/A.DDS"), m_root + "/tex/A.DDS");
    EXPECT_EQ(LuPathToNative(Root() + u"/tex/a.DDS"), m_root + "/tex/A.DDS"); // "A" < "a"
}

TEST_F(LuPathFiles, ExistenceKindsAndTimes)
{
    EXPECT_TRUE(LuPathFileExists(Root() + u"\\TEX\\A.dds"));
    // Existing covers folders too; a caller that needs to tell them apart has to ask
    // LuPathIsDirectory.
    EXPECT_TRUE(LuPathFileExists(Root() + u"/tex"));
    EXPECT_FALSE(LuPathFileExists(Root() + u"/tex/none.dds"));
    EXPECT_FALSE(LuPathFileExists(u""));
    EXPECT_TRUE(LuPathIsDirectory(Root() + u"\\Tex\\"));
    EXPECT_TRUE(LuPathIsDirectory(Root() + u"/link"));
    EXPECT_FALSE(LuPathIsDirectory(Root() + u"/z"));
    EXPECT_FALSE(LuPathIsDirectory(Root() + u"/none"));

    // The first entry sets the access time and the second the modification time. They differ, so
    // returning the wrong one of the two would fail the check.
    struct timespec times[2] = {{1000000000, 0}, {1234567890, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (m_root + "/z").c_str(), times, 0), 0);
    int64_t seconds = 0;
    EXPECT_TRUE(LuPathGetModifiedTime(Root() + u"\\Z", seconds));
    EXPECT_EQ(seconds, 1234567890);
    EXPECT_TRUE(LuPathGetModifiedTime(Root() + u"\\tex\\", seconds));
    EXPECT_FALSE(LuPathGetModifiedTime(Root() + u"/none", seconds));
}

TEST_F(LuPathFiles, OpenFileAcceptsTextModeAndCase)
{
    // The 't' is a Windows-style mode letter that callers may pass here as well.
    FILE *file = LuPathOpenFile(Root() + u"\\TEX\\A.DDS", "rt");
    ASSERT_NE(file, nullptr);
    // The zeroed buffer is larger than the content, so the three bytes read are followed by a
    // terminator for the string comparison, and the count of 3 shows that the file holds nothing
    // more.
    char buffer[8] = {};
    EXPECT_EQ(fread(buffer, 1, sizeof(buffer), file), 3u);
    EXPECT_STREQ(buffer, "dds");
    fclose(file);

    // The file does not exist yet, but its folder is still matched without regard to case, so it
    // lands in the existing "tex" instead of failing or making a second folder.
    file = LuPathOpenFile(Root() + u"\\Tex\\new.txt", "wt");
    ASSERT_NE(file, nullptr);
    fputs("line\n", file);
    fclose(file);
    EXPECT_EQ(Read(m_root + "/tex/new.txt"), "line\n");

    // Opening for writing does not create a missing parent folder, and a null mode is refused
    // instead of being passed on.
    EXPECT_EQ(LuPathOpenFile(Root() + u"/none/x.txt", "wt"), nullptr);
    EXPECT_EQ(LuPathOpenFile(Root() + u"/z", nullptr), nullptr);
}

TEST_F(LuPathFiles, ListDirectory)
{
    Write("sub/b", "");
    Write("sub/B", "");
    Write("sub/a.txt", "");
    // The hex escapes can stand directly before 't', because 't' is no hex digit and so ends the
    // escape.
    Write("sub/\xC3\xA9t\xC3\xA9", ""); // UTF-8 names sort after ASCII
    ASSERT_EQ(mkdir((m_root + "/sub/Dir").c_str(), 0777), 0);
    ASSERT_EQ(symlink("Dir", (m_root + "/sub/dlink").c_str()), 0);
    ASSERT_EQ(symlink("gone", (m_root + "/sub/dangling").c_str()), 0);

    bool ok = false;
    std::vector<LuDirEntry> entries = LuPathListDirectory(Root() + u"\\SUB", ok);
    ASSERT_TRUE(ok);
    // Order is by code unit, so capitals come before small letters: 'B', 'D', then 'a'. The count
    // of seven also shows that "." and ".." are left out. isDirectory follows a link while
    // isSymlink describes the entry itself, so "dlink" has both set. A link without a target is
    // still listed, as a non-folder.
    struct Expected
    {
        std::u16string name;
        bool isDirectory;
        bool isSymlink;
    } expected[] = {
        {u"B", false, false},
        {u"Dir", true, false},
        {u"a.txt", false, false},
        {u"b", false, false},
        {u"dangling", false, true},
        {u"dlink", true, true},
        {u"\u00E9t\u00E9", false, false},
    };
    ASSERT_EQ(entries.size(), sizeof(expected) / sizeof(expected[0]));
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(Narrow(expected[i].name));
        EXPECT_EQ(Narrow(entries[i].name), Narrow(expected[i].name));
        EXPECT_EQ(entries[i].isDirectory, expected[i].isDirectory);
        EXPECT_EQ(entries[i].isSymlink, expected[i].isSymlink);
    }

    // The flag has to be checked, because an empty list alone could also mean an empty folder. A
    // listing that fails clears the flag left true by the call before.
    entries = LuPathListDirectory(Root() + u"/none", ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(entries.empty());
    LuPathListDirectory(Root() + u"/z", ok);
    EXPECT_FALSE(ok);
}

TEST_F(LuPathFiles, RealPathResolvesLinks)
{
    std::u16string viaLink;
    std::u16string direct;
    ASSERT_TRUE(LuPathRealPath(Root() + u"/link", viaLink));
    ASSERT_TRUE(LuPathRealPath(Root() + u"\\Tex\\", direct));
    // The two results are compared with each other and not with m_root, so the check also holds
    // where the temporary folder is itself reached through a link.
    EXPECT_EQ(viaLink, direct);
    EXPECT_TRUE(LuPathIsAbsolute(direct));
    EXPECT_FALSE(LuPathRealPath(Root() + u"/none", direct));
}

TEST_F(LuPathFiles, CreateDeleteRename)
{
    EXPECT_TRUE(LuPathCreateDirectory(Root() + u"\\new"));
    EXPECT_TRUE(LuPathIsDirectory(Root() + u"/new"));
    EXPECT_FALSE(LuPathCreateDirectory(Root() + u"\\new"));     // exists
    EXPECT_FALSE(LuPathCreateDirectory(Root() + u"\\a\\b\\c")); // parent missing

    EXPECT_FALSE(LuPathDeleteFile(Root() + u"\\sub")); // never a folder
    EXPECT_TRUE(LuPathIsDirectory(Root() + u"\\sub"));
    EXPECT_TRUE(LuPathDeleteFile(Root() + u"\\Z"));
    EXPECT_FALSE(LuPathFileExists(Root() + u"/z"));
    EXPECT_FALSE(LuPathDeleteFile(Root() + u"/z"));

    // Saving through a temporary file: the rename replaces the old file.
    Write("tex/save.tmp", "new");
    Write("tex/save.luw", "old");
    // The target is written in another case but must resolve to the existing "save.luw". Otherwise
    // a second file "Save.luw" would appear and the old content would still be read below.
    EXPECT_TRUE(LuPathRename(Root() + u"\\tex\\save.tmp", Root() + u"\\TEX\\Save.luw"));
    EXPECT_EQ(Read(m_root + "/tex/save.luw"), "new");
    EXPECT_FALSE(LuPathFileExists(Root() + u"/tex/save.tmp"));
    EXPECT_FALSE(LuPathRename(Root() + u"/none", Root() + u"/other"));

    // A whole file written at once replaces the old one; a write that cannot be finished keeps
    // it and leaves no temporary file.
    EXPECT_TRUE(LuPathWriteFileReplacing(Root() + u"\\TEX\\Save.luw", "newer", 5));
    EXPECT_EQ(Read(m_root + "/tex/save.luw"), "newer");
    // A null pointer is accepted together with length 0 and still produces a file, which is then
    // empty.
    EXPECT_TRUE(LuPathWriteFileReplacing(Root() + u"/tex/empty.txt", nullptr, 0));
    EXPECT_EQ(Read(m_root + "/tex/empty.txt"), "");
    EXPECT_FALSE(LuPathWriteFileReplacing(Root() + u"/missing/a.txt", "x", 1));
    EXPECT_FALSE(LuPathWriteFileReplacing(Root() + u"/sub", "x", 1)); // a folder stays
    EXPECT_TRUE(LuPathIsDirectory(Root() + u"/sub"));
    EXPECT_FALSE(LuPathWriteFileReplacing(u"", "x", 1));
    // Temporary files are recognised by a "~" in the name, which no file made by this test has.
    // Both folders are searched because the refused write onto "/sub" has the root as its parent,
    // while the successful ones went to "tex".
    for (const std::u16string &folder : {Root(), Root() + u"/tex"}) {
        bool listed = false;
        size_t temporaries = 0;
        for (const LuDirEntry &entry : LuPathListDirectory(folder, listed))
            temporaries += entry.name.find(u"~") == std::u16string::npos ? 0 : 1;
        EXPECT_TRUE(listed);
        EXPECT_EQ(temporaries, 0u);
    }
}

TEST_F(LuPathFiles, CopyFile)
{
    // 0640 is set explicitly so that it differs from what a newly created file would usually get.
    // The copy shows these bits only if the mode is carried over from the source.
    chmod((m_root + "/tex/a.dds").c_str(), 0640);
    EXPECT_TRUE(LuPathCopyFile(Root() + u"\\Tex\\A.dds", Root() + u"\\sub\\copy.dds", true));
    EXPECT_EQ(Read(m_root + "/sub/copy.dds"), "dds");
    struct stat st;
    ASSERT_EQ(stat((m_root + "/sub/copy.dds").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // failIfExists leaves an existing target alone.
    Write("sub/keep", "keep");
    EXPECT_FALSE(LuPathCopyFile(Root() + u"/tex/a.dds", Root() + u"/sub/keep", true));
    EXPECT_EQ(Read(m_root + "/sub/keep"), "keep");
    EXPECT_TRUE(LuPathCopyFile(Root() + u"/tex/a.dds", Root() + u"/sub/keep", false));
    EXPECT_EQ(Read(m_root + "/sub/keep"), "dds");

    // A copy onto itself (also through another case or a link) fails and loses nothing.
    EXPECT_FALSE(LuPathCopyFile(Root() + u"/tex/a.dds", Root() + u"/TEX/A.DDS", false));
    EXPECT_FALSE(LuPathCopyFile(Root() + u"/tex/a.dds", Root() + u"/link/a.dds", false));
    EXPECT_EQ(Read(m_root + "/tex/a.dds"), "dds");

    EXPECT_FALSE(LuPathCopyFile(Root() + u"/none", Root() + u"/sub/x", false));
    EXPECT_FALSE(LuPathCopyFile(Root() + u"/tex", Root() + u"/sub/x", false)); // a folder
    EXPECT_FALSE(LuPathCopyFile(Root() + u"/z", Root() + u"/sub", false));     // onto a folder
    EXPECT_FALSE(LuPathCopyFile(Root() + u"/z", Root() + u"/none/x", false));
    // No temporary file is left behind by the failed copies.
    bool ok = false;
    std::vector<LuDirEntry> entries = LuPathListDirectory(Root() + u"/sub", ok);
    ASSERT_TRUE(ok);
    // Just the two successful targets may remain. The copies refused for "/sub/x" must leave
    // neither that file nor a partial one.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(Narrow(entries[0].name), "copy.dds");
    EXPECT_EQ(Narrow(entries[1].name), "keep");
}

TEST(LuPathProcess, ModuleDirectoryHoldsTheTestProgram)
{
    // The folder ends with a separator, so a file name can be appended directly. The name checked
    // here must match the built test program, so renaming that program means changing this line.
    std::u16string dir = LuPathGetModuleDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), u'/');
    EXPECT_TRUE(LuPathFileExists(dir + u"LuSystemTests"));
}

} // namespace

TEST(LuPathText, PathsAreShownWithThisMachinesSeparator)
{
    // Only the separators are replaced for display. No name is looked up on disk, the case stays,
    // and a leading ".\" becomes "./" instead of being removed, so the files need not exist.
    struct Case
    {
        const char16_t *stored;
        const char16_t *shown;
    };
    const Case cases[] = {
        {u"\\tmp\\w\\Media\\base.tga", u"/tmp/w/Media/base.tga"},
        {u".\\Media\\Cube.x", u"./Media/Cube.x"},
        {u"/already/native", u"/already/native"},
        {u"mixed\\and/both", u"mixed/and/both"},
        {u"", u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(LuUtf16ToUtf8(c.stored));
        EXPECT_EQ(LuPathForDisplay(c.stored), c.shown);
    }
}
