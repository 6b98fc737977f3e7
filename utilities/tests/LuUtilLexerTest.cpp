/*
 * Tests the lexer by turning its callbacks into short text lines and comparing the joined result
 * with an expected string. The fixture registers the HLSL vocabulary and attaches a recorder; Scan
 * then clears the recorder, parses a text and returns what was reported. Individual tests change
 * the registered entries, separators or receiver, and the lexer works with those settings in later
 * scans. Limits on token length, the place of a token and independence from the C locale are
 * checked in the same way.
 */
#include "ILuUtilLexer.h"
#include "LuUnicode.h"
#include "LuUtilDeclVocabulary.h"

#include <clocale>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Records every report as one short line: kind letter, text or value, and optionally the
// position, line and column.
class Recorder : public ILuUtilLexerCallback
{
public:
    // Off by default, so the expected strings need no places unless a test asks for them.
    bool withPlace = false;
    std::vector<std::string> tokens;

    // The id follows a number sign, so "K:float#87" is the keyword float with id 87. The word is
    // given as it was written in the text, not as it was registered.
    void OnKeyword(const LuWChar *word, int id, int p, int l, int c) override
    {
        Add("K:" + LuUtf16ToUtf8(word) + "#" + std::to_string(id), p, l, c);
    }
    void OnOperator(const LuWChar *text, int id, int p, int l, int c) override
    {
        Add("O:" + LuUtf16ToUtf8(text) + "#" + std::to_string(id), p, l, c);
    }
    void OnIdentifier(const LuWChar *word, int p, int l, int c) override
    {
        Add("I:" + LuUtf16ToUtf8(word), p, l, c);
    }
    void OnString(const LuWChar *text, int p, int l, int c) override
    {
        Add("S:" + LuUtf16ToUtf8(text), p, l, c);
    }
    void OnInteger(int value, int p, int l, int c) override
    {
        Add("N:" + std::to_string(value), p, l, c);
    }
    void OnFloat(double value, int p, int l, int c) override
    {
        std::ostringstream s;
        // A new stream takes over the global C++ locale, which could print a decimal comma. The
        // classic locale keeps the dot, so 1.5 gives "F:1.5".
        s.imbue(std::locale::classic());
        s << "F:" << value;
        Add(s.str(), p, l, c);
    }

    std::string Joined() const
    {
        std::string all;
        for (const std::string &t : tokens)
            all += (all.empty() ? "" : " ") + t;
        return all;
    }

private:
    // Every report passes through here. With places on, x at the start of a text becomes
    // "I:x@1,0,1": position, line, column.
    void Add(std::string token, int p, int l, int c)
    {
        if (withPlace)
            token += "@" + std::to_string(p) + "," + std::to_string(l) + "," + std::to_string(c);
        tokens.push_back(token);
    }
};

class LexerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_lexer = ILuUtilLexer::CreateLexer();
        ASSERT_NE(m_lexer, nullptr);
        LuUtilRegisterVocabulary(*m_lexer, LuUtilHLSLVocabulary());
        // The lexer keeps a pointer to the recorder. TearDown destroys the lexer while the
        // recorder, a member of the fixture, still exists.
        m_lexer->SetCallback(&m_recorder);
    }
    void TearDown() override { ILuUtilLexer::DestroyLexer(m_lexer); }

    // Sets withPlace anew on each call, so a scan with places does not affect the next one. Tokens
    // are cleared first, and the result covers this text only.
    std::string Scan(const std::u16string &text, bool withPlace = false)
    {
        m_recorder.tokens.clear();
        m_recorder.withPlace = withPlace;
        m_lexer->Parse(text.c_str());
        return m_recorder.Joined();
    }

    ILuUtilLexer *m_lexer = nullptr;
    Recorder m_recorder;
};

} // namespace

TEST_F(LexerTest, TokenStreamsWithTheHLSLVocabulary)
{
    struct Case
    {
        const char16_t *text;
        const char *expected;
    };
    // Operators match the longest entry, so "<<=" is one token, while "<=" is not in the
    // vocabulary and splits in two. A number takes one dot at most: "1.2.3" gives 1.2, a dot and
    // 3. Hexadecimal is not read, so "0x1F" gives 0 and a word. Characters such as "#" cannot
    // start a word but can continue one. An integer too large for int is held at 2147483647.
    const Case cases[] = {
        {u"1.0f", "F:1 I:f"},
        {u"0x1F", "N:0 I:x1F"},
        {u"1.2.3", "F:1.2 O:.#34 N:3"},
        {u"1.", "F:1"},
        {u"#include", "I:include"},
        {u"@a $b", "I:a I:b"},
        {u"\u00e9t\u00e9", "I:t\u00e9"}, // a non-ASCII letter cannot start a word
        {u"<<=", "O:<<=#31"},
        {u"<<", "O:<<#30"},
        {u"< <", "O:<#8 O:<#8"},
        {u"a<=b", "I:a O:<#8 O:=#13 I:b"},
        {u"x == y", "I:x O:=#13 O:=#13 I:y"},
        {u"!%^|~", ""},
        {u"a.b", "I:a O:.#34 I:b"},
        {u"a#b a|b", "I:a#b I:a|b"},
        {u"STRUCT Struct struct", "K:STRUCT#44 K:Struct#44 K:struct#44"},
        {u"float Float float4 float4x4", "K:float#87 I:Float K:float4#91 K:float4x4#107"},
        {u"void vs PS return", "K:void#40 K:vs#41 K:PS#42 K:return#43"},
        {u"a // comment\nb", "I:a I:b"},
        {u"a /* x\ny */ b", "I:a I:b"},
        {u"a //", "I:a"},
        {u"a   ", "I:a"},
        {u"a /* open", "I:a"},
        {u"a /*/ b */ c", "I:a I:c"},
        {u"s = \"two\nlines\" t", "I:s O:=#13 S:two\nlines I:t"},
        {u"\"open", "S:open"},
        {u"\"\"", "S:"},
        {u"a\r\nb", "I:a I:b"},   // CR LF scans like LF
        {u"a \r b\r", "I:a I:b"}, // a lone CR is white space
        {u"a\ab", "I:a\ab"},      // character 7 is white space but does not end a word
        {u"", ""},
        {u"99999999999999999999", "N:2147483647"},
        {u"x//=y", "I:x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(LuUtf16ToUtf8(c.text));
        EXPECT_EQ(Scan(c.text), c.expected);
    }
}

TEST_F(LexerTest, ReportsPositionLineAndColumnAfterEachToken)
{
    EXPECT_EQ(Scan(u"ab", true), "I:ab@2,0,2");
    EXPECT_EQ(Scan(u"x\ny = 1.5;", true),
              "I:x@1,0,1 I:y@3,1,1 O:=#13@5,1,3 F:1.5@9,1,7 O:;#5@10,1,8");
    EXPECT_EQ(Scan(u"/* a\nb */\"s\"", true), "S:s@12,1,7");
}

TEST_F(LexerTest, RegistrationRules)
{
    m_lexer->RemoveAll();
    EXPECT_EQ(Scan(u"float <= x"), "I:float I:x") << "RemoveAll drops every entry";

    // The last argument asks for an exact match of case. "kEY" fails the first entry and falls to
    // the second, which ignores case; "KEY" gets 2 as well, because the third entry repeats the
    // second.
    m_lexer->AddKeyword(u"Key", 1, true);
    m_lexer->AddKeyword(u"key", 2, false);
    m_lexer->AddKeyword(u"KEY", 3, false); // a duplicate never replaces the first
    m_lexer->AddOperator(u"-", 10);
    m_lexer->AddOperator(u"->", 11);
    m_lexer->AddOperator(u"-->", 12);
    m_lexer->AddCommentStyle(u"-~-", u"\n");
    EXPECT_EQ(Scan(u"Key kEY KEY"), "K:Key#1 K:kEY#2 K:KEY#2");
    EXPECT_EQ(Scan(u"a->b -~- c\nd"), "I:a O:->#11 I:b O:-#10 O:-#10 I:c I:d")
        << "comment styles added after the last UpdateLookAhead match with the old look-ahead";
    // Needed after a longer delimiter is added. Before it, "-~-" was read as two minus signs with
    // the unregistered "~" dropped; now it opens a comment that hides c up to the line break.
    m_lexer->UpdateLookAhead();
    EXPECT_EQ(Scan(u"a-->b -~- c\nd"), "I:a O:-->#12 I:b I:d");

    // With the space as the only separator a dot no longer ends a word, so "a.b" becomes a single
    // identifier.
    m_lexer->SetSeparators(u" ");
    EXPECT_EQ(Scan(u"a.b c"), "I:a.b I:c");

    m_lexer->SetCallback(nullptr);
    EXPECT_EQ(m_lexer->GetCallback(), nullptr);
    EXPECT_EQ(Scan(u"a b c"), "") << "without a receiver nothing is reported";
}

// Words and strings keep their first 1023 characters and the rest is dropped, not reported as
// another token. The word after each one shows that scanning resumes at the right place.
TEST_F(LexerTest, OverlongCandidatesAreCutNotOverflowed)
{
    const std::u16string longWord(5000, u'w');
    const std::u16string longString = u"\"" + std::u16string(3000, u's') + u"\" z";
    const std::u16string longNumber = std::u16string(2000, u'7') + u".5 q";
    const std::u16string longDelimiter = std::u16string(400, u'%');

    EXPECT_EQ(Scan(longWord + u" tail"), "I:" + std::string(1023, 'w') + " I:tail");
    EXPECT_EQ(Scan(longString), "S:" + std::string(1023, 's') + " I:z");
    // The number is far beyond the range of a double and becomes infinity. The fraction in the
    // next check is too small for a double and becomes 0.
    EXPECT_EQ(Scan(longNumber), "F:inf I:q");
    EXPECT_EQ(Scan(u"0." + std::u16string(1500, u'0') + u"1"), "F:0");

    m_lexer->AddCommentStyle(longDelimiter.c_str(), u"\n");
    m_lexer->UpdateLookAhead();
    // Had the delimiter matched, a would be part of the comment. Instead the percent signs are
    // dropped as unregistered characters and a is reported.
    EXPECT_EQ(Scan(longDelimiter + u" a\nb"), "I:a I:b")
        << "a delimiter longer than the look-ahead never matches";
}

TEST(LuUtilLexer, DestroySetsThePointerToNull)
{
    ILuUtilLexer *lexer = ILuUtilLexer::CreateLexer();
    ASSERT_NE(lexer, nullptr);
    ILuUtilLexer::DestroyLexer(lexer);
    EXPECT_EQ(lexer, nullptr);
    ILuUtilLexer::DestroyLexer(lexer); // null is accepted
    EXPECT_EQ(lexer, nullptr);
}

TEST_F(LexerTest, FloatsIgnoreTheProcessLocale)
{
    const char *previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the storage behind the returned
    // pointer.
    const std::string saved = previous ? previous : "C";
    // Both locales write a decimal comma, and either one will do. If neither can be set, the
    // locale stays unchanged, so leaving the test here needs no restore.
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8") ||
                std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        << "no locale with a decimal comma is installed (package locales-all)";
    const std::string scanned = Scan(u"1.5 0.25");
    // Restored before the comparison, so the later tests run in the old locale whatever the
    // outcome. A conversion that followed the process locale would stop at the dot and read 1.5 as
    // 1.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(scanned, "F:1.5 F:0.25");
}
