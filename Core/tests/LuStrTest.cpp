/*
 * Checks the Lu string routines in their 8-bit and 16-bit forms, mostly from tables of inputs and
 * expected results. A row holds narrow text; the test runs the narrow function on it, then widens
 * the text and expects the 16-bit function to agree, so one table pins both. Besides results, the
 * cases fix which buffer positions stay untouched, where a parse stops and what a count of -1, 0
 * or more means.
 */
#include "LuStr.h"

#include <clocale>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// Every case writes into a buffer pre-filled with a marker, so the test sees exactly which
// characters a function wrote, terminators included.
const char kMark = '#';
// Must be the same character as kMark, because the expected narrow strings are widened and
// compared with wide buffers filled with this.
const LuWChar kMarkW = u'#';

// The explicit count keeps embedded terminators and the markers behind them; a string built from
// the pointer alone would stop at the first zero.
std::string Bytes(const char *buffer, int count)
{
    return std::string(buffer, static_cast<size_t>(count));
}

std::u16string Units(const LuWChar *buffer, int count)
{
    return std::u16string(buffer, static_cast<size_t>(count));
}

} // namespace

// A count of -1 copies the whole source, while 0 and -2 write just the terminator. A positive
// count copies at most that many characters and then terminates: "hello" with 3 gives "hel", a
// zero and untouched markers, and "hi" with 5 stops at its own end without padding.
TEST(LuStr, TerminatingCopiesAndConversions)
{
    struct Case
    {
        const char *src;
        int n;
        std::string expected; // the first 7 characters of the destination afterwards
    };
    const Case cases[] = {
        {"hello", 3, std::string("hel\0###", 7)},  {"hello", 0, std::string("\0######", 7)},
        {"hello", -2, std::string("\0######", 7)}, {"hello", -1, std::string("hello\0#", 7)},
        {"hi", 5, std::string("hi\0####", 7)},     {"hello", 5, std::string("hello\0#", 7)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.src) + " n=" + std::to_string(c.n));
        char narrow[8];
        std::memset(narrow, kMark, sizeof narrow);
        LuStrAtoA(narrow, c.src, c.n);
        EXPECT_EQ(Bytes(narrow, 7), c.expected);

        LuWChar wide[8];
        std::fill(wide, wide + 8, kMarkW);
        LuStrAtoW(wide, c.src, c.n);
        std::memset(narrow, kMark, sizeof narrow);
        // Converting back with -1 reads up to the terminator, so only that part can be compared;
        // for "hel" it is 4 characters.
        LuStrWtoA(narrow, wide, -1);
        EXPECT_EQ(Bytes(narrow, 7).substr(0, c.expected.find('\0') + 1),
                  c.expected.substr(0, c.expected.find('\0') + 1));
        EXPECT_EQ(wide[c.expected.find('\0') + 1], kMarkW); // nothing written after the terminator

        LuWChar copy[8];
        std::fill(copy, copy + 8, kMarkW);
        std::u16string src16(c.src, c.src + std::strlen(c.src));
        LuStrWtoW(copy, src16.c_str(), c.n);
        std::memset(narrow, kMark, sizeof narrow);
        LuStrWtoA(narrow, src16.c_str(), c.n);
        EXPECT_EQ(Bytes(narrow, 7), c.expected);
        EXPECT_EQ(Units(copy, 7), std::u16string(c.expected.begin(), c.expected.end()));
    }
}

// Widening treats the byte as signed: 0xE9 is -23, which becomes 0xFFE9. Narrowing keeps the low
// byte, so 0xFFE9 returns to 0xE9 but 0x20AC is cut to 0xAC.
TEST(LuStr, WidthConversionKeepsLowByteAndWidensSigned)
{
    LuWChar wide[4];
    // The literal is split because a hex escape takes in all hex digits that follow, and the 'a'
    // would become part of the number.
    LuStrAtoW(wide,
              "\xE9"
              "a",
              -1);
    EXPECT_EQ(wide[0], 0xFFE9);
    EXPECT_EQ(wide[1], u'a');
    EXPECT_EQ(wide[2], 0);

    char narrow[4];
    const LuWChar euro[] = {0x20AC, 0xFFE9, 0};
    LuStrWtoA(narrow, euro, -1);
    EXPECT_EQ(static_cast<unsigned char>(narrow[0]), 0xAC);
    EXPECT_EQ(static_cast<unsigned char>(narrow[1]), 0xE9); // 8 -> 16 -> 8 restores the byte
    EXPECT_EQ(narrow[2], 0);

    // The caller releases an allocated result with the free function of the same width. The first
    // unit does not survive the round trip: 0x20AC becomes 0xAC and widens to 0xFFAC.
    char *a = LuStrAllocWtoA(euro);
    EXPECT_EQ(std::strlen(a), 2u);
    EXPECT_EQ(static_cast<unsigned char>(a[0]), 0xAC);
    LuWChar *w = LuStrAllocAtoW(a);
    EXPECT_EQ(w[0], 0xFFAC);
    EXPECT_EQ(w[1], 0xFFE9);
    EXPECT_EQ(w[2], 0);
    LuStrFreeW(w);
    LuStrFreeA(a);

    LuWChar *empty = LuStrAllocAtoW("");
    EXPECT_EQ(empty[0], 0);
    LuStrFreeW(empty);

    char *dup = LuStrDupA("abc");
    char *dup2 = LuStrAllocAtoA(dup);
    EXPECT_STREQ(dup2, "abc");
    EXPECT_NE(dup, dup2);
    LuWChar *dupW = LuStrDupW(u"xyz");
    LuWChar *dupW2 = LuStrAllocWtoW(dupW);
    EXPECT_EQ(std::u16string(dupW2), u"xyz");
    LuStrFreeA(dup);
    LuStrFreeA(dup2);
    LuStrFreeW(dupW);
    LuStrFreeW(dupW2);
    LuStrFreeA(nullptr);
    LuStrFreeW(nullptr);
}

// Unlike the terminating copies, LuStrCopy with a positive count writes exactly that many units: a
// longer source is cut without a terminator, and "hi" with 5 gives two letters and three zeros.
// LuStrCat uses the count only to limit what it takes from the source; it then terminates and does
// not pad.
TEST(LuStr, BoundedCopyAndAppend)
{
    struct Case
    {
        const char *src;
        int n;
        std::string expected; // first 7 units of a '#'-filled destination
    };
    const Case copies[] = {
        {"hello", 3, "hel####"}, // no terminator when the source is longer
        {"hi", 3, std::string("hi\0####", 7)},
        {"hi", 5, std::string("hi\0\0\0##", 7)}, // zero-filled up to n
        {"hello", -1, std::string("hello\0#", 7)},
        {"hello", 0, "#######"}, // untouched
    };
    for (const Case &c : copies) {
        SCOPED_TRACE(std::string("copy ") + c.src + " n=" + std::to_string(c.n));
        char narrow[8];
        std::memset(narrow, kMark, sizeof narrow);
        LuStrCopyA(narrow, c.src, c.n);
        EXPECT_EQ(Bytes(narrow, 7), c.expected);

        LuWChar wide[8];
        std::fill(wide, wide + 8, kMarkW);
        std::u16string src16(c.src, c.src + std::strlen(c.src));
        LuStrCopyW(wide, src16.c_str(), c.n);
        EXPECT_EQ(Units(wide, 7), std::u16string(c.expected.begin(), c.expected.end()));
    }

    const Case appends[] = {
        {"hello", 2, std::string("abhe\0##", 7)},
        {"hello", -1, std::string("abhello", 7)},
        {"hello", 0, std::string("ab\0####", 7)},
        {"x", 4, std::string("abx\0###", 7)},
    };
    for (const Case &c : appends) {
        SCOPED_TRACE(std::string("append ") + c.src + " n=" + std::to_string(c.n));
        char narrow[10];
        std::memset(narrow, kMark, sizeof narrow);
        // Three bytes bring the terminator along, which the append needs to find the end of the
        // existing text.
        std::memcpy(narrow, "ab", 3);
        LuStrCatA(narrow, c.src, c.n);
        EXPECT_EQ(Bytes(narrow, 7), c.expected);

        LuWChar wide[10];
        std::fill(wide, wide + 10, kMarkW);
        std::memcpy(wide, u"ab", sizeof(u"ab"));
        std::u16string src16(c.src, c.src + std::strlen(c.src));
        LuStrCatW(wide, src16.c_str(), c.n);
        EXPECT_EQ(Units(wide, 7), std::u16string(c.expected.begin(), c.expected.end()));
    }
}

// The count limits how many characters are looked at, so "abc" and "ab" are equal for 2. The
// case-blind form folds ASCII letters to upper case: '_' (95) sorts before 'a' (97) as it stands,
// but after it once that is folded to 'A' (65).
TEST(LuStr, Comparisons)
{
    struct Case
    {
        const char *a;
        const char *b;
        int n;
        int cmp;  // sign of LuStrCmp
        int icmp; // sign of LuStrICmp
    };
    const Case cases[] = {
        {"abc", "abd", 2, 0, 0},    {"abc", "abd", -1, -1, -1}, {"abd", "abc", -1, 1, 1},
        {"abc", "abc", -1, 0, 0},   {"ABC", "abc", -1, -1, 0},  {"abc", "ABC", 3, 1, 0},
        {"ab", "abc", -1, -1, -1},  {"abc", "ab", 2, 0, 0},     {"abc", "xyz", 0, 0, 0},
        {"", "", -1, 0, 0},         {"\xE9", "z", -1, 1, 1}, // unsigned codes: 0xE9 after 'z'
        {"\xE9", "\xC9", -1, 1, 1},                          // only ASCII letters fold
        {"_", "a", -1, -1, 1}, // folding to upper puts '_' after the letters
        {"[", "A", -1, 1, 1},
    };
    auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b + " n=" + std::to_string(c.n));
        EXPECT_EQ(sign(LuStrCmpA(c.a, c.b, c.n)), c.cmp);
        EXPECT_EQ(sign(LuStrICmpA(c.a, c.b, c.n)), c.icmp);
        if (c.n == -1) {
            EXPECT_EQ(LuStrCmpA(c.a, c.b, -1), c.cmp); // exactly -1, 0 or 1
        }

        // Bytes above 0x7F are sign-extended here, 0xE9 to 0xFFE9 and 0xC9 to 0xFFC9. Their order
        // stays the same, so the narrow expectations still hold.
        LuWChar a16[8], b16[8];
        LuStrAtoW(a16, c.a, -1);
        LuStrAtoW(b16, c.b, -1);
        EXPECT_EQ(sign(LuStrCmpW(a16, b16, c.n)), c.cmp);
        EXPECT_EQ(sign(LuStrICmpW(a16, b16, c.n)), c.icmp);
    }

    // 16-bit units compare unsigned beyond the 8-bit range.
    EXPECT_LT(LuStrCmpW(u"a", u"\u20AC", -1), 0);
    EXPECT_EQ(LuStrICmpW(u"\u00E9", u"\u00C9", -1), 1);
}

TEST(LuStr, LengthsAndSearches)
{
    const char *text = "abcabc";
    EXPECT_EQ(LuStrLenA(text), 6);
    EXPECT_EQ(LuStrLenA(""), 0);
    EXPECT_EQ(LuStrChrA(text, 'b'), text + 1);
    EXPECT_EQ(LuStrRChrA(text, 'b'), text + 4);
    EXPECT_EQ(LuStrChrA(text, 'z'), nullptr);
    EXPECT_EQ(LuStrRChrA(text, 'z'), nullptr);
    EXPECT_EQ(LuStrChrA(text, '\0'), text + 6);
    EXPECT_EQ(LuStrStrA(text, "ca"), text + 2);
    EXPECT_EQ(LuStrStrA(text, "cb"), nullptr);
    EXPECT_EQ(LuStrStrA(text, ""), text);
    EXPECT_EQ(LuStrStrA("ab", "abc"), nullptr);

    const LuWChar *wide = u"x\u20ACyx\u20AC";
    EXPECT_EQ(LuStrLenW(wide), 5);
    EXPECT_EQ(LuStrChrW(wide, u'\u20AC'), wide + 1);
    EXPECT_EQ(LuStrRChrW(wide, u'\u20AC'), wide + 4);
    EXPECT_EQ(LuStrChrW(wide, u'\u00AC'), nullptr); // no low-byte matches
    EXPECT_EQ(LuStrStrW(wide, u"yx"), wide + 2);
    EXPECT_EQ(LuStrStrW(wide, u"xx"), nullptr);

    char editable[] = "a.b.c";
    char *dot = LuStrRChrA(editable, '.');
    *dot = 0;
    EXPECT_STREQ(editable, "a.b");
}

// The parsers keep to 32-bit limits whatever the width of long. Signed results clamp to the
// nearest limit. Unsigned results clamp to 4294967295, and a minus sign wraps a value that fits:
// -42 gives 4294967296 - 42 = 4294967254. Leading blanks, sign and prefix count as consumed, but
// without any digits the end pointer is the start of the text.
TEST(LuStr, IntegerParsing)
{
    struct Case
    {
        const char *text;
        int base;
        long value;
        unsigned long uvalue;
        int consumed; // characters up to the end pointer
    };
    // Base 0 reads the base from the prefix: 0x means 16 and a leading 0 means 8. "zz" in base 36
    // is 35 * 36 + 35 = 1295. Digits past an overflow are still consumed.
    const Case cases[] = {
        {"123", 10, 123, 123, 3},
        {"  -42xyz", 10, -42, 4294967254UL, 5},
        {"+7", 10, 7, 7, 2},
        {"0x1F", 0, 31, 31, 4},
        {"0X1f", 16, 31, 31, 4},
        {"1f", 16, 31, 31, 2},
        {"017", 0, 15, 15, 3},
        {"019", 0, 1, 1, 2}, // octal stops at 9
        {"0", 0, 0, 0, 1},
        {"0x", 0, 0, 0, 1}, // the 0 parses, x does not
        {"0xg", 16, 0, 0, 1},
        {"101", 2, 5, 5, 3},
        {"zz", 36, 1295, 1295, 2},
        {"abc", 10, 0, 0, 0}, // nothing parsed: end is the text itself
        {"  ", 10, 0, 0, 0},
        {"-", 10, 0, 0, 0},
        {"12", 1, 0, 0, 0}, // invalid base
        {"12", 37, 0, 0, 0},
        {"2147483647", 10, 2147483647L, 2147483647UL, 10},
        {"2147483648", 10, 2147483647L, 2147483648UL, 10},
        {"-2147483648", 10, -2147483647L - 1, 2147483648UL, 11},
        {"-2147483649", 10, -2147483647L - 1, 2147483647UL, 11},
        {"4294967295", 10, 2147483647L, 4294967295UL, 10},
        {"4294967296", 10, 2147483647L, 4294967295UL, 10},
        {"-1", 10, -1, 4294967295UL, 2},
        {"99999999999999999999999", 10, 2147483647L, 4294967295UL, 23},
        {"-99999999999999999999999", 10, -2147483647L - 1, 4294967295UL, 24},
        {"0xFFFFFFFF", 0, 2147483647L, 4294967295UL, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " base " + std::to_string(c.base));
        char *end = nullptr;
        EXPECT_EQ(LuStrToLongA(c.text, &end, c.base), c.value);
        EXPECT_EQ(end - c.text, c.consumed);
        end = nullptr;
        EXPECT_EQ(LuStrToULongA(c.text, &end, c.base), c.uvalue);
        EXPECT_EQ(end - c.text, c.consumed);

        LuWChar wide[32];
        LuStrAtoW(wide, c.text, -1);
        LuWChar *endW = nullptr;
        EXPECT_EQ(LuStrToLongW(wide, &endW, c.base), c.value);
        EXPECT_EQ(endW - wide, c.consumed);
        EXPECT_EQ(LuStrToULongW(wide, nullptr, c.base), c.uvalue);
    }

    // A full-width digit is not a digit.
    LuWChar *endW = nullptr;
    EXPECT_EQ(LuStrToLongW(u"1\uFF12", &endW, 10), 1);
    EXPECT_EQ(*endW, u'\uFF12');
}

// The end pointer covers just what forms a number: "1e" consumes 1 because its exponent has no
// digits, and "  -2.25e2x" consumes two blanks and seven characters. Overflow gives HUGE_VAL with
// the sign of the input.
TEST(LuStr, DoubleParsingIgnoresTheProcessLocale)
{
    struct Case
    {
        const char *text;
        double value;
        int consumed;
    };
    const Case cases[] = {
        {"1.5", 1.5, 3},        {"  -2.25e2x", -225.0, 9},
        {".5", 0.5, 2},         {"3,5", 3.0, 1}, // the comma is never a decimal point
        {"1e-3", 0.001, 4},     {"1e", 1.0, 1},
        {"abc", 0.0, 0},        {"", 0.0, 0},
        {"1e999", HUGE_VAL, 5}, {"-1e999", -HUGE_VAL, 6},
    };
    // Switch the process to a locale with a decimal comma when one is installed; parsing must
    // not notice either way.
    const char *previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string it returned.
    std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        char *end = nullptr;
        EXPECT_EQ(LuStrToDoubleA(c.text, &end), c.value);
        EXPECT_EQ(end - c.text, c.consumed);

        LuWChar wide[32];
        LuStrAtoW(wide, c.text, -1);
        LuWChar *endW = nullptr;
        EXPECT_EQ(LuStrToDoubleW(wide, &endW), c.value);
        EXPECT_EQ(endW - wide, c.consumed);
    }
    // The locale belongs to the whole process, so it is put back for later tests. EXPECT does not
    // leave the function, so a failed case still gets here.
    std::setlocale(LC_NUMERIC, saved.c_str());

    EXPECT_TRUE(std::isinf(LuStrToDoubleA("inf", nullptr)));
    EXPECT_TRUE(std::isnan(LuStrToDoubleW(u"NaN", nullptr)));
    LuWChar *endW = nullptr;
    EXPECT_EQ(LuStrToDoubleW(u"2.5\u00E9", &endW), 2.5);
    EXPECT_EQ(*endW, u'\u00E9');
}
