/*
 * Runs whole command lines through LuParseCommandLine and compares the flags and path it leaves in
 * LuCommandLineInfo with a table. A second test goes the other way round first: LuJoinCommandLine
 * builds one line from separate arguments, and the parser must take it apart again. The two
 * functions have to agree on quoting, because a blank ends an unquoted path.
 */
#include "LuCommandLine.h"

#include <gtest/gtest.h>

namespace {

std::string Utf8(const std::u16string &text)
{
    // Each UTF-16 unit is cut to one char, which keeps only ASCII intact; the lines and paths
    // compared here are all ASCII.
    return std::string(text.begin(), text.end());
}

} // namespace

TEST(LuCommandLineTest, SwitchesAreReadWithoutLetterCase)
{
    struct Case
    {
        const char16_t *line;
        bool showLogo;
        bool showHelp;
        bool openFile;
        const char16_t *path;
    };
    const Case cases[] = {
        {u"", true, false, false, u""},
        {u"/NOLOGO", false, false, false, u""},
        {u"/nologo", false, false, false, u""},
        {u"/NoLoGo", false, false, false, u""},
        {u"/?", true, true, false, u""},
        {u"/help", true, true, false, u""},
        {u"/HELP /NOLOGO", false, true, false, u""},
        {u"/OPEN a.luw", true, false, true, u"a.luw"},
        {u"/open \"/tmp/my work/a b.luw\"", true, false, true, u"/tmp/my work/a b.luw"},
        {u"/OPEN", true, false, false, u""},
        {u"/OPEN    ", true, false, false, u""},
        {u"/NOLOGO /OPEN x.luw", false, false, true, u"x.luw"},
        {u"/OPEN x.luw /NOLOGO", false, false, true, u"x.luw"},
        // The path of /OPEN is not read as a switch, even when it starts with '/'.
        {u"/OPEN /NOLOGO", true, false, true, u"/NOLOGO"},
        {u"/OPEN /home/a.luw /help", true, true, true, u"/home/a.luw"},
        // A quote left open runs to the end of the line.
        {u"/OPEN \"open end.luw", true, false, true, u"open end.luw"},
        {u"/FOO /BAR", true, false, false, u""},
        {u"/NOLOGOX", true, false, false, u""},
        {u"words /", true, false, false, u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Utf8(c.line));
        // A new info for each row, so rows without a known switch, such as "/FOO /BAR", check the
        // defaults: logo shown, no help, no file.
        LuCommandLineInfo info;
        LuParseCommandLine(c.line, info);
        EXPECT_EQ(info.showLogo, c.showLogo);
        EXPECT_EQ(info.showHelp, c.showHelp);
        EXPECT_EQ(info.openFile, c.openFile);
        EXPECT_EQ(Utf8(info.path), Utf8(c.path));
    }
}

TEST(LuCommandLineTest, ArgumentsWithBlanksStayOneWordAfterJoining)
{
    LuCommandLineInfo info;
    // Without quotes added by the join, /OPEN would take only "/tmp/with" as its path.
    LuParseCommandLine(LuJoinCommandLine({u"/NOLOGO", u"/OPEN", u"/tmp/with blank/w.luw"}), info);
    EXPECT_FALSE(info.showLogo);
    EXPECT_TRUE(info.openFile);
    EXPECT_EQ(Utf8(info.path), "/tmp/with blank/w.luw");
    EXPECT_EQ(Utf8(LuJoinCommandLine({u"a", u"b c"})), "a \"b c\"");
}
