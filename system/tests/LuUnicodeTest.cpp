/*
 * Checks the conversions between UTF-8 and UTF-16, the validity test for UTF-8 and the writing of
 * integers as UTF-16 text. Conversion does not fail on malformed input: it puts U+FFFD in place of
 * the bad part and carries on, and validity is defined by the same rule.
 */
#include "LuUnicode.h"

#include <gtest/gtest.h>

TEST(LuUnicode, RoundTripsAndReplacements)
{
    // The rows cover sequences of one to four bytes. The last needs two UTF-16 units, a surrogate
    // pair.
    struct Case
    {
        const char *utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"caf\xC3\xA9", u"caf\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(LuUtf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(LuUtf16ToUtf8(c.utf16), c.utf8);
    }

    // Malformed input never loses the rest of the text.
    EXPECT_EQ(LuUtf8ToUtf16("a\xC3"), u"a\uFFFD");
    // The lead byte expects a continuation byte. The 'z' is none, so it is kept as text instead of
    // being swallowed with the broken sequence.
    EXPECT_EQ(LuUtf8ToUtf16("a\xC3z"), u"a\uFFFDz");
    EXPECT_EQ(LuUtf8ToUtf16("\xC0\xAF"), u"\uFFFD");     // overlong '/'
    // Three bad bytes give a single replacement here, not three.
    EXPECT_EQ(LuUtf8ToUtf16("\xED\xA0\x80"), u"\uFFFD"); // encoded surrogate
    EXPECT_EQ(LuUtf8ToUtf16("\xFF"), u"\uFFFD");
    // The high surrogate is followed by 'y' instead of its second half. The closing 0 ends the
    // text, as the array is passed without a length.
    const char16_t lone[] = {u'x', 0xD800, u'y', 0};
    EXPECT_EQ(LuUtf16ToUtf8(lone), "x\xEF\xBF\xBDy");
    EXPECT_EQ(LuUtf16ToUtf8(nullptr), "");
    EXPECT_EQ(LuUtf8ToUtf16(nullptr), u"");
}

// Exactly the text the converter takes without a replacement is valid.
TEST(LuUnicode, ValidUtf8IsWhatConvertsWithoutReplacement)
{
    const struct
    {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"\xC3\xA9t\xC3\xA9", true}, // été
        {"\xEF\xBF\xBD", true},      // U+FFFD written out is itself valid
        {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF
        {"\xC3", false},             // cut short
        {"a\xC3z", false},           // broken by a plain byte
        {"\xC0\xAF", false},         // overlong '/'
        {"\xE0\x80\xAF", false},     // overlong '/' in three bytes
        {"\xED\xA0\x80", false},     // encoded surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xFF", false},
        {"\x80", false}, // a continuation byte alone
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(LuIsValidUtf8(c.bytes), c.valid);
        // A U+FFFD in the result normally betrays bad input. The one row that spells it out in
        // valid bytes has to be excepted.
        EXPECT_EQ(LuUtf8ToUtf16(c.bytes).find(u'\uFFFD') == std::u16string::npos ||
                      c.bytes == "\xEF\xBF\xBD",
                  c.valid);
    }
}

TEST(LuUnicode, IntegersAsDecimalDigits)
{
    // The smallest value has no positive counterpart in the type, so negating it before taking
    // digits would overflow. It is written as a subtraction because its digits alone do not fit a
    // long long literal.
    struct Case
    {
        long long value;
        std::u16string text;
    } cases[] = {
        {0, u"0"},
        {7, u"7"},
        {-1, u"-1"},
        {10, u"10"},
        {1000, u"1000"},
        {2147483647LL, u"2147483647"},
        {-2147483648LL, u"-2147483648"},
        {9223372036854775807LL, u"9223372036854775807"},
        {-9223372036854775807LL - 1, u"-9223372036854775808"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(LuIntToUtf16(c.value), c.text);
        // Starting from "[" shows that the digits are appended and the existing text is kept.
        std::u16string appended = u"[";
        LuAppendIntUtf16(appended, c.value);
        EXPECT_EQ(appended, u"[" + c.text);
    }
}
