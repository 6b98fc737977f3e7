/*
 * Checks how a path is rewritten relative to the workspace folder of the current host. Tests set
 * the folder on a LuTestHost and call the function through Relative, which supplies the output
 * buffer. Paths inside the folder are expected to start with a dot component, paths beside it with
 * one double dot for each folder to leave, and paths on another root unchanged. Cutting at the
 * length limit and null arguments are covered too.
 */
#include "LuCalculateRelativePath.h"

#include "LuPath.h"
#include "LuTestHost.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::u16string Relative(const std::u16string &path, int maxChars = 2047)
{
    // maxChars does not count the terminator, hence the extra element. The filler is not zero, so
    // the end of the string has to be written by the function under test.
    std::vector<LuWChar> out(static_cast<size_t>(maxChars) + 1, u'#');
    LuCalculateRelativePath(out.data(), path.c_str(), maxChars);
    return std::u16string(out.data());
}

std::string Utf8(const std::u16string &text)
{
    // Narrows unit by unit, which is enough for the ASCII paths in the trace messages.
    return std::string(text.begin(), text.end());
}

} // namespace

TEST(LuCalculateRelativePathTest, PathsRelativeToTheWorkspaceFolder)
{
    struct Case
    {
        std::u16string workspace;
        std::u16string path;
        std::u16string expected;
    };
    // From /home/u/ws to /home/other/a.png the common part is /home, so two steps lead up before
    // "other" follows. Results use backslashes even when the input has slashes.
    const Case cases[] = {
        {u"C:\\W\\Effects\\", u"C:\\W\\Effects\\Textures\\Wood.dds", u".\\Textures\\Wood.dds"},
        {u"C:\\W\\Effects\\", u"C:\\W\\Media\\Wood.dds", u"..\\Media\\Wood.dds"},
        // Without the trailing separator the folder is the same.
        {u"C:\\W\\Effects", u"C:\\W\\Effects\\Textures\\Wood.dds", u".\\Textures\\Wood.dds"},
        {u"C:\\W\\Effects", u"C:\\W\\Media\\Wood.dds", u"..\\Media\\Wood.dds"},
        // Components compare without regard to case; "." and ".." of the folder resolve.
        {u"c:\\w\\EFFECTS\\", u"C:\\W\\Effects\\a.fx", u".\\a.fx"},
        {u"C:\\W\\x\\..\\Effects\\.\\", u"C:\\W\\Effects\\a.fx", u".\\a.fx"},
        {u"/home/u/ws", u"/home/u/ws/tex/a.png", u".\\tex\\a.png"},
        {u"/home/u/ws/", u"/home/other/a.png", u"..\\..\\other\\a.png"},
        // Another root: the path stays as it is.
        {u"C:\\W\\Effects\\", u"D:\\Media\\Wood.dds", u"D:\\Media\\Wood.dds"},
        {u"/home/u/ws/", u"C:\\Media\\Wood.dds", u"C:\\Media\\Wood.dds"},
        // No workspace folder: nothing to be relative to.
        {u"", u"C:\\Media\\Wood.dds", u"C:\\Media\\Wood.dds"},
    };
    LuTestHost host;
    for (const Case &c : cases) {
        SCOPED_TRACE(Utf8(c.workspace) + " | " + Utf8(c.path));
        // One host serves all cases, so the folder has to be read again on each call.
        host.workspacePath = c.workspace;
        EXPECT_EQ(Relative(c.path), c.expected);
    }
}

TEST(LuCalculateRelativePathTest, RelativeWorkspaceFolderStartsAtTheCurrentDirectory)
{
    LuTestHost host;
    std::u16string current = LuPathGetCurrentDirectory();
    ASSERT_FALSE(current.empty());
    host.workspacePath = u"Work\\Effects";
    // The names are appended directly, so the current directory must end in a separator.
    EXPECT_EQ(Relative(current + u"Work/Effects/a.fx"), u".\\a.fx");
    EXPECT_EQ(Relative(current + u"Work/Media/b.png"), u"..\\Media\\b.png");
    host.workspacePath = u".\\Work\\..\\Other\\";
    // The folder resolves to "Other" below the current directory, so one step up reaches "Work".
    EXPECT_EQ(Relative(current + u"Work/b.png"), u"..\\Work\\b.png");
}

TEST(LuCalculateRelativePathTest, ResultIsCutAtMaxCharsAndTerminated)
{
    LuTestHost host;
    host.workspacePath = u"C:\\W\\Effects\\";
    struct Case
    {
        std::u16string path;
        int maxChars;
        std::u16string expected;
    };
    const std::u16string longName(3000, u'n');
    // ".\Textures" is exactly 10 characters. In the last two cases "D:\" takes 3 units and the
    // pair units 4 and 5, so a limit of 4 drops the whole pair and 5 keeps it.
    const Case cases[] = {
        // The relative result is cut as well as the plain copy.
        {u"C:\\W\\Effects\\Textures\\Wood.dds", 10, u".\\Textures"},
        {u"D:\\Media\\Wood.dds", 8, u"D:\\Media"},
        {u"D:\\Media\\Wood.dds", 0, u""},
        // Longer than the 260 characters a fixed buffer would assume.
        {u"C:\\W\\Effects\\" + longName, 2047, u".\\" + longName.substr(0, 2045)},
        // Never half a surrogate pair at the end.
        {u"D:\\\xD83D\xDE00x", 4, u"D:\\"},
        {u"D:\\\xD83D\xDE00x", 5, u"D:\\\xD83D\xDE00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.maxChars);
        std::u16string result = Relative(c.path, c.maxChars);
        EXPECT_EQ(result, c.expected);
        EXPECT_LE(result.size(), static_cast<size_t>(c.maxChars));
    }
}

TEST(LuCalculateRelativePathTest, NullArgumentsAndNoHostAreHarmless)
{
    LuWChar out[8] = {u'x', 0};
    LuCalculateRelativePath(nullptr, u"a", 7);
    LuCalculateRelativePath(out, nullptr, 7);
    LuCalculateRelativePath(out, u"abc", -1);
    // The "x" must survive all three calls: a null path or a negative limit writes nothing, not
    // even a terminator.
    EXPECT_EQ(std::u16string(out), u"x");
    // Without a host the path is copied.
    LuCalculateRelativePath(out, u"C:\\a.fx", 7);
    // The path has 7 characters, so it fills the limit and the terminator takes the eighth
    // element.
    EXPECT_EQ(std::u16string(out), u"C:\\a.fx");
}
