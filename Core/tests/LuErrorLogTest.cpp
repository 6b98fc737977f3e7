/*
 * Checks the error log's header, prefixes, formatting, echo to standard output, length limit and
 * record, and what happens when the file cannot be written. A message takes two steps:
 * LuSetupErrorLog stores the source, the line and two flags, and LuErrorLogExact or LuErrorLogText
 * then writes with them. Those settings, the file name and the clock outlast a single call, so the
 * fixture sets them before each test and puts the name and clock back afterwards.
 */
#include "LuErrorLog.h"

#include "LuTestTempDir.h"
#include "LuUnicode.h"

#include <gtest/gtest.h>
#include <string>

namespace {

const char *kRule = "//=====================================================\n";

// Year, month, day, hour and minute. Header() has this date written out, so the two must change
// together.
LuErrorLogTime g_fixedTime = {2026, 7, 4, 0, 5};

void FixedClock(LuErrorLogTime *now)
{
    *now = g_fixedTime;
}

// Points the log at a fresh file in a scratch folder, recreated with a fixed date.
class LuErrorLogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.IsValid());
        m_path = m_dir.Path("Error.txt");
        LuSetErrorLogClock(FixedClock);
        LuSetErrorLogFileName(LuUtf8ToUtf16(m_path).c_str());
        LuSetupErrorLog(u"", 0, false, false);
        // A null message creates the file anew with nothing but the header, so the clock and the
        // file name have to be set first.
        LuErrorLogExact(nullptr);
    }
    void TearDown() override
    {
        // Some tests end while still recording, so the recording is stopped here for them.
        LuErrorLogRecordStop();
        LuSetErrorLogClock(nullptr);
        LuSetErrorLogFileName(u"Error.txt");
    }

    std::string Header() const
    {
        return std::string(kRule) + "// Lumora Error Log Created 7/4/2026 12:05 am\n" + kRule;
    }
    // The log without its three header lines.
    std::string Entries() const
    {
        const std::string text = LuTestTempDir::Read(m_path);
        const std::string header = Header();
        EXPECT_EQ(text.compare(0, header.size(), header), 0) << text;
        return text.size() >= header.size() ? text.substr(header.size()) : std::string();
    }

    LuTestTempDir m_dir;
    std::string m_path;
};

} // namespace

TEST_F(LuErrorLogTest, HeaderShowsTheDateOnATwelveHourClock)
{
    struct Case
    {
        unsigned hour, minute;
        const char *shown;
    };
    // Hour 0 shows as 12 am and hour 12 as 12 pm, while 13:07 becomes 1:07 pm. Minutes are padded
    // to two digits, hours are not.
    const Case cases[] = {{0, 5, "12:05 am"}, {12, 30, "12:30 pm"}, {23, 59, "11:59 pm"},
                          {13, 7, "1:07 pm"}, {11, 0, "11:00 am"},  {12, 5, "12:05 pm"},
                          {1, 59, "1:59 am"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        g_fixedTime = {2026, 12, 31, c.hour, c.minute};
        LuErrorLogExact(nullptr);
        EXPECT_EQ(LuTestTempDir::Read(m_path), std::string(kRule) +
                                                   "// Lumora Error Log Created 12/31/2026 " +
                                                   c.shown + "\n" + kRule);
    }
    // Header() expects this date, so keeping the last case's date would break later tests in the
    // same process.
    g_fixedTime = {2026, 7, 4, 0, 5};
}

TEST_F(LuErrorLogTest, PrefixNamesTheSourceFileWithoutFolders)
{
    struct Case
    {
        const char16_t *source;
        int line;
        const char *prefix;
    };
    // Backslash, slash and colon all end a folder part, and the last one counts: a\b/c:d.cpp gives
    // d.cpp. The line number is padded to four places and may grow beyond them, as 12345 does. An
    // empty or null source gives no prefix.
    const Case cases[] = {
        {u".\\dir\\unit", 42, "[unit] (line   42): "},
        {u"src/core/LuNode.cpp", 7, "[LuNode.cpp] (line    7): "},
        {u"C:LuPass.cpp", 12345, "[LuPass.cpp] (line 12345): "},
        {u"a\\b/c:d.cpp", 1, "[d.cpp] (line    1): "},
        {u"plain.cpp", -3, "[plain.cpp] (line   -3): "},
        // A separator in the first place stays part of the name.
        {u"\\top.cpp", 9, "[\\top.cpp] (line    9): "},
        {u"", 5, ""},
        {nullptr, 5, ""},
    };
    std::string expected;
    for (const Case &c : cases) {
        EXPECT_FALSE(LuSetupErrorLog(c.source, c.line, false, false));
        LuErrorLogExact(u"abc\n");
        expected += std::string(c.prefix) + "abc\n";
    }
    EXPECT_EQ(Entries(), expected);
}

TEST_F(LuErrorLogTest, PlainModeAndReusedSetUp)
{
    // The last argument turns the prefix off, and this holds until the next set-up.
    LuSetupErrorLog(u"unit.cpp", 3, false, true);
    LuErrorLogExact(u"first\n");
    // A message without a new set-up reuses the last one.
    LuErrorLogExact(u"second\n");
    LuSetupErrorLog(u"unit.cpp", 4, false, false);
    LuErrorLogExact(u"third\n");
    EXPECT_EQ(Entries(), "first\nsecond\n[unit.cpp] (line    4): third\n");
}

TEST_F(LuErrorLogTest, OutsideTextIsNeverAFormat)
{
    LuSetupErrorLog(u"unit.cpp", 1, false, false);
    // LuErrorLogText copies its text unchanged, so even %% keeps both signs.
    LuErrorLogText(u"100%s done %d%%\n");
    LuErrorLogExact(u"%s\n", u"name%n%s");
    // The format is UTF-16, so %s reads UTF-16 text and %S reads UTF-8. The file holds both as
    // UTF-8.
    LuErrorLogExact(u"%d of %s: %S\n", 3, u"caf\u00E9", "\xF0\x9F\x98\x80");
    // A null text adds nothing and keeps the file, whereas LuErrorLogExact(nullptr) starts it
    // again.
    LuErrorLogText(nullptr);
    EXPECT_EQ(Entries(), "[unit.cpp] (line    1): 100%s done %d%%\n"
                         "[unit.cpp] (line    1): name%n%s\n"
                         "[unit.cpp] (line    1): 3 of caf\xC3\xA9: \xF0\x9F\x98\x80\n");
}

TEST_F(LuErrorLogTest, EntriesAreEchoedToStandardOutput)
{
    LuSetupErrorLog(u"echo.cpp", 12, false, false);
    testing::internal::CaptureStdout();
    LuErrorLogText(u"to both\n");
    const std::string echoed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(echoed, "[echo.cpp] (line   12): to both\n");
    EXPECT_EQ(Entries(), echoed);
}

TEST_F(LuErrorLogTest, LongMessagesAreCutAt4095Units)
{
    const std::u16string longText(5000, u'x');
    testing::internal::CaptureStdout();
    LuSetupErrorLog(u"long.cpp", 1, false, true);
    LuErrorLogText(longText.c_str());
    LuErrorLogExact(u"%s", longText.c_str());
    LuSetupErrorLog(u"long.cpp", 1, false, false);
    LuErrorLogText(longText.c_str());
    const std::string echoed = testing::internal::GetCapturedStdout();
    const std::string cut(4095, 'x');
    const std::string prefix = "[long.cpp] (line    1): ";
    // The limit includes the prefix: its 24 characters leave 4095 - 24 = 4071 for the third
    // message.
    EXPECT_EQ(Entries(), cut + cut + prefix + cut.substr(0, 4095 - prefix.size()));
    EXPECT_EQ(echoed, Entries());
}

TEST_F(LuErrorLogTest, RecordKeepsPrefixedMessagesWhileRecording)
{
    // The third argument marks messages for the record. The fourth turns off the prefix in the
    // file, but the record keeps it.
    LuSetupErrorLog(u"rec.cpp", 1, true, true);
    LuErrorLogText(u"before\n");
    LuErrorLogRecordStart();
    LuErrorLogText(u"kept\n");
    LuSetupErrorLog(u"rec.cpp", 2, false, false);
    LuErrorLogText(u"not recorded\n");
    LuSetupErrorLog(u"rec.cpp", 3, true, false);
    LuErrorLogText(u"kept too\n");
    LuErrorLogRecordStop();
    // The set-up still has the record flag on, so it is the stop that keeps this message out.
    LuErrorLogText(u"after\n");
    EXPECT_EQ(std::u16string(LuGetErrorLogRecord()),
              u"[rec.cpp] (line    1): kept\n[rec.cpp] (line    3): kept too\n");
    // Stopping leaves the record readable; starting again empties it.
    LuErrorLogRecordStart();
    EXPECT_EQ(std::u16string(LuGetErrorLogRecord()), u"");
}

TEST_F(LuErrorLogTest, UnwritableLogDropsMessagesAndRetriesLater)
{
    // These folders were never created, so the log file cannot be created either.
    LuSetErrorLogFileName(LuUtf8ToUtf16(m_dir.Path("missing/folder/Error.txt")).c_str());
    LuErrorLogExact(nullptr);
    LuSetupErrorLog(u"x.cpp", 1, false, true);
    LuErrorLogText(u"dropped\n");
    // The first message after a failed creation tries again and creates the file.
    LuSetErrorLogFileName(LuUtf8ToUtf16(m_path).c_str());
    LuErrorLogText(u"written\n");
    // The dropped message is not kept for later: the new file holds just the one written after the
    // name changed.
    EXPECT_EQ(Entries(), "written\n");
}

TEST_F(LuErrorLogTest, NewNameStartsANewFileAndUnwritableLogsStillRecord)
{
    LuSetupErrorLog(u"x.cpp", 1, false, true);
    LuErrorLogText(u"first\n");
    // Pointing the log elsewhere creates the new file with its header on the next message.
    const std::string other = m_dir.Path("Other.txt");
    LuSetErrorLogFileName(LuUtf8ToUtf16(other).c_str());
    LuErrorLogText(u"second\n");
    EXPECT_EQ(LuTestTempDir::Read(other), Header() + "second\n");
    // The earlier file keeps its content and gets nothing of the second message.
    EXPECT_EQ(Entries(), "first\n");

    // A message that cannot reach the file is still recorded.
    LuSetErrorLogFileName(LuUtf8ToUtf16(m_dir.Path("missing/folder/Error.txt")).c_str());
    LuErrorLogRecordStart();
    LuSetupErrorLog(u"y.cpp", 2, true, false);
    LuErrorLogText(u"kept");
    EXPECT_EQ(std::u16string(LuGetErrorLogRecord()), u"[y.cpp] (line    2): kept");
}
