/*
 * Tests the scanner that splits text from memory or from a file into tokens until it returns null.
 * A record keeps the current token and the one after it, along with flags that choose which
 * comments to skip. Most tests set the content, then the flags, and drain the record through Scan,
 * TextsOf or TokensOf to compare the whole token list. The rest check the record's fields
 * directly, cover refused or damaged input, and reuse a record after it was freed.
 */
#include "LuParser.h"

#include "LuTestTempDir.h"
#include "LuUnicode.h"

#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Token
{
    std::u16string text;
    int line;
    // Compares text and line together, so a vector comparison fails on a wrong line number as
    // well.
    bool operator==(const Token &other) const { return text == other.text && line == other.line; }
};

// Lets GoogleTest print a token as readable text and line when a comparison fails.
std::ostream &operator<<(std::ostream &out, const Token &token)
{
    return out << "'" << LuUtf16ToUtf8(token.text) << "'@" << token.line;
}

// The record is large (two 1,024-unit buffers); keep it off the test's stack.
struct Parser
{
    Parser()
        : record(new _LuParser())
    {}
    // The body runs before the unique_ptr member is destroyed, so the parser's content is freed
    // while the record still exists.
    ~Parser() { LuParserFree(record.get()); }
    _LuParser *get() { return record.get(); }
    std::unique_ptr<_LuParser> record;
};

std::vector<std::u16string> TextsOf(_LuParser *parser)
{
    // Each token is copied into a string at once, because the scanner reuses its buffer for the
    // next one.
    std::vector<std::u16string> texts;
    while (const LuWChar *token = LuParserGetNextToken(parser))
        texts.emplace_back(token);
    return texts;
}

std::vector<Token> TokensOf(_LuParser *parser)
{
    std::vector<Token> tokens;
    // tokenLine belongs to the token just returned, so it is read before the next call.
    while (const LuWChar *token = LuParserGetNextToken(parser))
        tokens.push_back({token, parser->tokenLine});
    return tokens;
}

std::vector<std::u16string> Scan(const std::u16string &text, int flags)
{
    Parser parser;
    EXPECT_EQ(LuParserSetContent(parser.get(), text.c_str(), static_cast<int>(text.size())), 1);
    // The flags are set after the content and must still apply to the first token, so setting the
    // content may not scan ahead.
    parser.get()->flags = flags;
    return TextsOf(parser.get());
}

std::u16string Path16(const std::string &path)
{
    return LuUtf8ToUtf16(path);
}

} // namespace

TEST(LuParser, TokenStreams)
{
    struct Case
    {
        // A sum of bits: 1 skips slash-star comments, 2 double-slash comments, 4 those starting
        // with an exclamation mark and 8 those starting with a semicolon. 15 skips all four.
        int flags;
        std::u16string text;
        std::vector<std::u16string> tokens;
    };
    // A number takes one decimal point, so 1.2.3 gives 1.2, a point and 3, and 12ab splits into 12
    // and ab. A minus sign is a token of its own, and an empty string yields no token. In
    // slash-star-slash the star serves both ends, so it is a complete comment and b follows it.
    const Case cases[] = {
        {0, u"a=1.5;", {u"a", u"=", u"1.5", u";"}},
        {8, u"a=1.5;", {u"a", u"=", u"1.5"}},
        {0, u"x 1.2.3", {u"x", u"1.2", u".", u"3"}},
        {0, u"abc_1.x", {u"abc_1", u".", u"x"}},
        {0, u"12ab", {u"12", u"ab"}},
        {0, u"_x9 -5 {}", {u"_x9", u"-", u"5", u"{", u"}"}},
        {0, u"say \"hello world\" now", {u"say", u"hello world", u"now"}},
        {0, u"a \"\" b", {u"a", u"b"}},
        {0, u"\"\"", {}},
        {0, u"a \"x \t/* y\"", {u"a", u"x \t/* y"}},
        // An unclosed string is never returned.
        {0, u"a \"bc", {u"a"}},
        {0, u"a \"", {u"a"}},
        // Each comment style is skipped only when its flag is set.
        {1, u"a /* b \n c */ d", {u"a", u"d"}},
        {0, u"a /* b */", {u"a", u"/", u"*", u"b", u"*", u"/"}},
        {1, u"a /* never closed\n b c", {u"a"}},
        {1, u"a /*/ b", {u"a", u"b"}},
        {2, u"a // b c\nd", {u"a", u"d"}},
        {1, u"a // b", {u"a", u"/", u"/", u"b"}},
        {4, u"a ! b\nc", {u"a", u"c"}},
        {8, u"a ! b\nc", {u"a", u"!", u"b", u"c"}},
        {8, u"x;y\nz", {u"x", u"z"}},
        {4, u"x;y", {u"x", u";", u"y"}},
        {15, u"/* c */ a // c\n! c\n; c\nb", {u"a", u"b"}},
        // The last line needs no line feed; CR LF is white space.
        {0, u"a b", {u"a", u"b"}},
        {15, u"a\r\nb ; c\r\n\r\n", {u"a", u"b"}},
        {0, u"", {}},
        {15, u"  \n\t// only a comment", {}},
        {0, u"x", {u"x"}},
        {0, u"=", {u"="}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "flags " << c.flags << " '" << LuUtf16ToUtf8(c.text) << "'");
        EXPECT_EQ(Scan(c.text, c.flags), c.tokens);
    }
}

TEST(LuParser, TokenLinesCountFromOneInFiles)
{
    LuTestTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    struct Case
    {
        std::string bytes;
        std::vector<Token> tokens;
    };
    const Case cases[] = {
        {"!one\n!two\n!three\nX", {{u"X", 4}}},
        {"a\nb\n\nc", {{u"a", 1}, {u"b", 2}, {u"c", 4}}},
        {"a\r\nb\r\n", {{u"a", 1}, {u"b", 2}}},
        {"/* x\ny\n*/ a", {{u"a", 3}}},
        // Line feeds inside a quoted string are not counted.
        {"\"a\nb\" c\nd", {{u"a\nb", 1}, {u"c", 1}, {u"d", 2}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        Parser parser;
        EXPECT_EQ(LuParserOpenFile(Path16(dir.Write("lines.txt", c.bytes)).c_str(), parser.get()),
                  1);
        EXPECT_EQ(parser.get()->flags, 0);
        EXPECT_EQ(parser.get()->line, 1);
        // Opening leaves the flags at 0, so they are set here, before the first token is read.
        parser.get()->flags = LU_PARSER_SKIP_ALL_COMMENTS;
        EXPECT_EQ(TokensOf(parser.get()), c.tokens);
    }
}

TEST(LuParser, LookaheadIsReadableAndMatchComparesExactly)
{
    Parser parser;
    const std::u16string text = u"STATE 12 { A 1 }";
    ASSERT_EQ(LuParserSetContent(parser.get(), text.c_str(), static_cast<int>(text.size())), 1);
    // The first call fills both buffers: token with STATE and nextToken with 12.
    ASSERT_NE(LuParserGetNextToken(parser.get()), nullptr);
    EXPECT_EQ(std::u16string(parser.get()->token), u"STATE");
    EXPECT_EQ(std::u16string(parser.get()->nextToken), u"12");
    EXPECT_EQ(LuParserMatchToken(parser.get(), u"STATE"), 1);
    EXPECT_EQ(LuParserMatchToken(parser.get(), u"state"), 0);
    EXPECT_EQ(LuParserMatchToken(parser.get(), u"STAT"), 0);
    EXPECT_EQ(LuParserMatchToken(parser.get(), u"STATES"), 0);
    EXPECT_EQ(LuParserMatchToken(parser.get(), nullptr), 0);

    _LuToken tokens[3];
    // Goes on after STATE, starting with 12 even though that token was already looked ahead. Five
    // tokens remain, so the calls return 3 (12, opening brace, A), then 2 (1, closing brace), then
    // 0.
    EXPECT_EQ(LuParserTokenize(parser.get(), tokens, 3), 3);
    EXPECT_EQ(std::u16string(tokens[0].text), u"12");
    EXPECT_EQ(std::u16string(tokens[2].text), u"A");
    EXPECT_EQ(LuParserTokenize(parser.get(), tokens, 3), 2);
    EXPECT_EQ(std::u16string(tokens[1].text), u"}");
    EXPECT_EQ(LuParserTokenize(parser.get(), tokens, 3), 0);
    EXPECT_EQ(LuParserGetNextToken(parser.get()), nullptr);
}

TEST(LuParser, LongTokensAreCutAndScanningGoesOn)
{
    const std::u16string word(3000, u'w');
    const std::u16string quoted(2000, u'q');
    const std::u16string text = word + u" \"" + quoted + u"\" end";
    const std::vector<std::u16string> tokens = Scan(text, 0);
    ASSERT_EQ(tokens.size(), 3u);
    // One unit of the buffer is kept for the terminator. The rest of the long word is dropped and
    // not returned as further tokens, which is why exactly three tokens come back.
    EXPECT_EQ(tokens[0], std::u16string(LU_PARSER_TOKEN_SIZE - 1, u'w'));
    EXPECT_EQ(tokens[1], std::u16string(LU_PARSER_TOKEN_SIZE - 1, u'q'));
    EXPECT_EQ(tokens[2], u"end");
}

TEST(LuParser, SetContentChecksItsCount)
{
    const std::u16string text = u"a b c";
    struct Case
    {
        int count;
        long result;
        std::vector<std::u16string> tokens;
    };
    // A count of 3 takes only "a b" from the text. The largest count must stop at the terminator
    // just as 100 does.
    const Case cases[] = {
        {3, 1, {u"a", u"b"}},
        {0, 1, {}},
        // Counts past the terminator stop at it.
        {100, 1, {u"a", u"b", u"c"}},
        {INT_MAX, 1, {u"a", u"b", u"c"}},
        // A negative count is refused and leaves the old content.
        {-1, 0, {u"old"}},
        {INT_MIN, 0, {u"old"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        Parser parser;
        // Known content goes in first, so a refused call can be told from one that empties the
        // record.
        ASSERT_EQ(LuParserSetContent(parser.get(), u"old", 3), 1);
        EXPECT_EQ(LuParserSetContent(parser.get(), text.c_str(), c.count), c.result);
        EXPECT_EQ(TextsOf(parser.get()), c.tokens);
    }

    Parser parser;
    EXPECT_EQ(LuParserSetContent(parser.get(), nullptr, 3), 0);
    EXPECT_EQ(LuParserGetNextToken(parser.get()), nullptr);
    EXPECT_EQ(LuParserSetContent(nullptr, u"a", 1), 0);
    const LuWChar embedded[] = {u'a', u' ', 0, u'b', u'c'};
    EXPECT_EQ(LuParserSetContent(parser.get(), embedded, 5), 1);
    // Two units, a and the blank, come before the embedded zero; the requested 5 is not kept.
    EXPECT_EQ(parser.get()->length, 2);
    EXPECT_EQ(TextsOf(parser.get()), std::vector<std::u16string>{u"a"});
}

TEST(LuParser, MalformedAndMissingFiles)
{
    LuTestTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    struct Case
    {
        const char *name;
        std::string bytes;
        std::vector<std::u16string> tokens;
    };
    // The strings with a zero byte state their length, as a plain literal would end at that byte.
    // In nulquote.txt the zero cuts the text before the closing quote, so the string counts as
    // unclosed and only x is returned. The invalid UTF-8 byte becomes the replacement character,
    // which is a token of its own.
    const Case cases[] = {
        {"empty.txt", "", {}},
        // The content ends at the first zero byte; nothing after it is scanned.
        {"nul.txt", std::string("ab \0 cd", 7), {u"ab"}},
        {"nulfirst.txt", std::string("\0abc", 4), {}},
        {"nulquote.txt", std::string("x \"ab\0cd\" y", 11), {u"x"}},
        {"utf8.txt", "name \"h\xC3\xA9llo\"", {u"name", u"h\u00E9llo"}},
        {"bad-utf8.txt", "a \xFF b", {u"a", u"\uFFFD", u"b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Parser parser;
        EXPECT_EQ(LuParserOpenFile(Path16(dir.Write(c.name, c.bytes)).c_str(), parser.get()), 1);
        EXPECT_EQ(TextsOf(parser.get()), c.tokens);
    }

    Parser parser;
    // Opening returns 1 even for a missing file or a null path, so callers can tell only by the
    // null content or by getting no token.
    EXPECT_EQ(LuParserOpenFile(Path16(dir.Path("missing.txt")).c_str(), parser.get()), 1);
    EXPECT_EQ(parser.get()->content, nullptr);
    EXPECT_EQ(LuParserGetNextToken(parser.get()), nullptr);
    EXPECT_EQ(LuParserOpenFile(nullptr, parser.get()), 1);
    EXPECT_EQ(LuParserGetNextToken(parser.get()), nullptr);
    EXPECT_EQ(LuParserGetNextToken(nullptr), nullptr);
}

TEST(LuParser, OpenFileAcceptsEitherSeparatorAndAnyCase)
{
    LuTestTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    const std::string path = dir.Write("States.txt", "RENDER 7 BOOL");
    std::string backslashed = path;
    for (char &c : backslashed) {
        if (c == '/')
            c = '\\';
    }
    // Only the file name changes case; the directory part stays as it is.
    const std::string otherCase = dir.Path("sTATES.TXT");
    for (const std::string &name : {path, backslashed, otherCase}) {
        SCOPED_TRACE(name);
        Parser parser;
        LuParserOpenFile(Path16(name).c_str(), parser.get());
        // The tokens prove that the file was found, since the result of the open is 1 either way.
        EXPECT_EQ(TextsOf(parser.get()), (std::vector<std::u16string>{u"RENDER", u"7", u"BOOL"}));
    }
}

TEST(LuParser, FreeClearsTheRecordForReuse)
{
    Parser parser;
    const std::u16string text = u"a b";
    LuParserSetContent(parser.get(), text.c_str(), 3);
    parser.get()->flags = 15;
    // Reading one token fills both token buffers, so the checks below can see that they are
    // cleared.
    ASSERT_NE(LuParserGetNextToken(parser.get()), nullptr);
    LuParserFree(parser.get());
    EXPECT_EQ(parser.get()->content, nullptr);
    EXPECT_EQ(parser.get()->flags, 0);
    EXPECT_EQ(parser.get()->length, 0);
    // Line numbers go back to 1, not 0, as they count from one.
    EXPECT_EQ(parser.get()->line, 1);
    EXPECT_EQ(parser.get()->tokenLine, 1);
    EXPECT_EQ(parser.get()->token[0], 0);
    EXPECT_EQ(parser.get()->nextToken[0], 0);
    EXPECT_EQ(LuParserGetNextToken(parser.get()), nullptr);

    // The freed record takes new content without further setup, and the Parser destructor then
    // frees it a second time.
    LuParserSetContent(parser.get(), u"c d", 3);
    EXPECT_EQ(TextsOf(parser.get()), (std::vector<std::u16string>{u"c", u"d"}));
}
