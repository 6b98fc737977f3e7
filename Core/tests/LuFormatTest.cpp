/*
 * Checks a printf-style formatter for 8-bit and UTF-16 strings: numbers, text conversion,
 * pointers, unknown directives, small buffers and locale. Most cases go through F or W, which pass
 * their arguments to FormatChecked; it runs the formatter three times and requires the passes to
 * agree, so these cases test measuring and truncation too. ExpectCases compares the results with
 * written-out text. Many floating-point results are also compared with snprintf, which serves as a
 * reference while the process is in the "C" locale.
 */
#include "LuFormat.h"

#include "LuUnicode.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <iterator>
#include <locale.h>
#include <string>
#include <vector>

namespace {

// Formats through one va_list three times: measuring, writing in full and writing into a
// buffer that is too small. The passes must agree; the full result is returned.
template <typename C> std::basic_string<C> FormatChecked(const C *format, va_list args)
{
    // A null buffer with capacity 0 asks for the length alone, without the terminator. The same
    // va_list goes into all three calls, so this relies on LuFormatV reading from a copy and
    // leaving the caller's list where it was.
    int measured = LuFormatV(static_cast<C *>(nullptr), 0, format, args);
    if (measured < 0) {
        ADD_FAILURE() << "format could not be measured";
        return std::basic_string<C>();
    }
    // The filler is not zero, so a missing terminator shows up in the check below.
    std::vector<C> full(static_cast<size_t>(measured) + 1, static_cast<C>('#'));
    int written = LuFormatV(full.data(), measured + 1, format, args);
    EXPECT_EQ(written, measured) << "writing pass disagrees with measuring pass";
    EXPECT_EQ(full[static_cast<size_t>(measured)], 0) << "not terminated";
    std::basic_string<C> result(full.data(), static_cast<size_t>(measured));

    // Room for half the text and a terminator: a result of 5 units gets a capacity of 5 / 2 + 1 =
    // 3, which holds 2 characters. The vector has one more unit, whose filler must survive.
    int small = measured / 2 + 1;
    std::vector<C> cut(static_cast<size_t>(small) + 1, static_cast<C>('#'));
    // Even when the text is cut, the return value is the full length.
    EXPECT_EQ(LuFormatV(cut.data(), small, format, args), measured);
    EXPECT_EQ(std::basic_string<C>(cut.data()), result.substr(0, static_cast<size_t>(small - 1)))
        << "truncated result is not a prefix";
    EXPECT_EQ(cut[static_cast<size_t>(small)], static_cast<C>('#')) << "wrote past the capacity";
    return result;
}

// 8-bit format; the result as it is.
std::string F(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = FormatChecked(format, args);
    va_end(args);
    return result;
}

// UTF-16 format; the result as UTF-8 for comparison.
std::string W(const char16_t *format, ...)
{
    va_list args;
    va_start(args, format);
    std::u16string result = FormatChecked(format, args);
    va_end(args);
    return LuUtf16ToUtf8(result);
}

// Both texts are complete before ExpectCases runs, because F and W are called while the list is
// being built. A failure inside FormatChecked therefore carries no case number.
struct Case
{
    std::string actual;
    std::string expected;
};

void ExpectCases(const std::vector<Case> &cases)
{
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i << ": " << cases[i].expected);
        EXPECT_EQ(cases[i].actual, cases[i].expected);
    }
}

// The C library's own result in the "C" locale, as a reference for the floating-point forms.
std::string Reference(const char *format, double value)
{
    // The longest reference asked for is 1/3 with 1500 decimals, 1502 characters. A result that
    // did not fit would be cut by snprintf and no longer be a reference.
    char buffer[4096];
    std::snprintf(buffer, sizeof(buffer), format, value);
    return buffer;
}

} // namespace

TEST(LuFormat, Integers)
{
    // A precision of 0 prints no digits for the value 0, so %5.0d leaves five spaces. Short sizes
    // wrap: 65537 as %hd is 65537 - 65536 = 1, and 255 as %hhd is -1. A negative width passed for
    // * aligns to the left, and a negative precision counts as none. I64 and I32 are the Microsoft
    // size prefixes.
    ExpectCases({
        {F("%d|%i", -42, 42), "-42|42"},
        {F("[%5d][%-5d][%05d]", 42, 42, -42), "[   42][42   ][-0042]"},
        {F("%+d % d %+d", 5, 5, -5), "+5  5 -5"},
        {F("%.3d|%.0d|%5.0d|", 7, 0, 0), "007||     |"},
        {F("%08.3d", 7), "     007"}, // a precision turns the zero flag off
        {F("%x %X %#x %#X %#x", 255, 255, 255, 255, 0), "ff FF 0xff 0XFF 0"},
        {F("%o %#o %#o %#.3o", 8, 8, 0, 8), "10 010 0 010"},
        {F("%u", -1), "4294967295"},
        {F("%d", INT_MIN), "-2147483648"},
        {F("%lld %llu", LLONG_MIN, ULLONG_MAX), "-9223372036854775808 18446744073709551615"},
        {F("%I64d %I64x %I32d", -5000000000LL, 0x123456789ALL, 12), "-5000000000 123456789a 12"},
        {F("%ld %lu", -7L, 7UL), "-7 7"},
        {F("%hd %hu %hhd %hhu", 65537, 65535, 255, 257), "1 65535 -1 1"},
        {F("%zu %zd", static_cast<size_t>(123), static_cast<ptrdiff_t>(-4)), "123 -4"},
        {F("[%*d][%-*d][%*d]", 4, 1, 4, 2, -4, 3), "[   1][2   ][3   ]"},
        {F("%.*d|%.*d", 3, 5, -1, 5), "005|5"},
        {F("%#10x|%-#10x|%#010x", 0x1f, 0x1f, 0x1f), "      0x1f|0x1f      |0x0000001f"},
    });
}

TEST(LuFormat, FloatingPoint)
{
    // Rounding works on the stored binary value: 2.675 lies just below its decimal form and gives
    // 2.67, while 2.5 is an exact tie and goes to the even 2. The zero flag does not put zeros
    // before inf. For 1e300 just the length is compared: 301 digits, the point and one decimal
    // make 303.
    ExpectCases({
        {F("%f", 3.14159), "3.141590"},
        {F("%.2f|%.0f|%#.0f", 2.675, 2.5, 3.0), "2.67|2|3."},
        {F("[%10.3f][%-10.1f][%010.2f]", -1.5, 1.25, -3.14159),
         "[    -1.500][1.2       ][-000003.14]"},
        {F("%+.1f % .1f", 1.0, 1.0), "+1.0  1.0"},
        {F("%f %f", -0.0, 0.0), "-0.000000 0.000000"},
        {F("%e|%.2E|%+.0e", 12345.678, 0.000123, 5.0), "1.234568e+04|1.23E-04|+5e+00"},
        {F("%g %g %g %g", 0.0001, 0.00001, 123456789.0, 100000.0),
         "0.0001 1e-05 1.23457e+08 100000"},
        {F("%g %G %#g %.3g", 1.5, 1e-10, 1.0, 2.0 / 3.0), "1.5 1E-10 1.00000 0.667"},
        {F("%g %.0g %#.2g", 0.0, 123.0, 0.5), "0 1e+02 0.50"},
        {F("%f %F %e %g", INFINITY, -INFINITY, NAN, -NAN), "inf -INF nan -nan"},
        {F("[%6f][%-6F][%06f]", INFINITY, NAN, -INFINITY), "[   inf][NAN   ][  -inf]"},
        {F("%a %A %.2a", 1.0, -0.5, 1.0 / 3.0), "0x1p+0 -0X1P-1 0x1.55p-2"},
        {F("%Lf", static_cast<long double>(2.5)), "2.500000"},
        {F("%.1f", 1e300).size() == 303 ? "ok" : "size", "ok"},
        {F("%.20f", 0.1), "0.10000000000000000555"},
    });

    // The C library in its "C" locale is the reference for every combination below.
    const double values[] = {0.0,       -0.0,           1.0,         -1.0,    0.5,     0.1,
                             2.0 / 3.0, 9.9995,         99.5,        1e-5,    1e-4,    123456,
                             1e15,      1e16,           1e21,        1e-300,  DBL_MIN, DBL_MAX,
                             4.9e-324,  0.000123456789, 1234567.891, -8.25e-7};
    // Each format has exactly one directive that takes a double, because F and Reference pass just
    // one value. The values above include negative zero, the smallest subnormal and DBL_MAX.
    const char *formats[] = {"%f",    "%.0f",  "%.3f",  "%#.0f", "%+12.4f", "%-12.2f|", "%012.3f",
                             "%e",    "%.0e",  "%#.0e", "%.10E", "% e",     "%g",       "%.0g",
                             "%.1g",  "%.10g", "%#g",   "%#.3g", "%G",      "%+015g",   "%.17g",
                             "%.30f", "%.40e", "%a",    "%.3a",  "%A"};
    for (const char *format : formats) {
        for (double value : values) {
            SCOPED_TRACE(testing::Message() << format << " of " << value);
            EXPECT_EQ(F(format, value), Reference(format, value));
        }
    }
}

TEST(LuFormat, HugeWidthsAndPrecisionsStayBounded)
{
    // Measuring a huge width costs nothing and writes nothing.
    EXPECT_EQ(LuFormat(static_cast<char *>(nullptr), 0, "%2000000000d", 1), 2000000000);
    char buffer[8] = "xxxxxxx";
    // Capacity 4 leaves room for three padding spaces and the terminator, while the return value
    // still reports the full width.
    EXPECT_EQ(LuFormat(buffer, 4, "%2000000000d", 1), 2000000000);
    EXPECT_STREQ(buffer, "   ");
    // A result beyond the range of int cannot be reported.
    EXPECT_EQ(LuFormat(static_cast<char *>(nullptr), 0, "%2000000000d%2000000000d", 1, 2), -1);

    // As a double, 1/3 is a multiple of 2^-54, so its digits end by the 54th decimal. The zeros
    // after that must still be written, up to the 1500th.
    std::string longFraction = F("%.1500f", 1.0 / 3.0);
    EXPECT_EQ(longFraction, Reference("%.1500f", 1.0 / 3.0));
    EXPECT_EQ(F("%.1200e", 0.1), Reference("%.1200e", 0.1));
    // The # flag keeps trailing zeros up to 1300 significant digits; the same format without it
    // drops them.
    EXPECT_EQ(F("%#.1300g", 0.1), Reference("%#.1300g", 0.1));
    EXPECT_EQ(F("%.1300g", 0.1), Reference("%.1300g", 0.1));
}

TEST(LuFormat, NarrowFormatStrings)
{
    const char *nullText = nullptr;
    const char16_t *nullWide = nullptr;
    // In an 8-bit format %s and %hs read 8-bit text, while %S, %ls and %ws read UTF-16 and write
    // UTF-8. Precision counts output bytes: the accented letter of the sample word needs bytes 4
    // and 5, so %.4S stops after "caf", while U+1F600 fits into exactly 4. A null pointer prints
    // (null), which precision cuts as well.
    ExpectCases({
        {F("%s|%5s|%-5s|%.2s", "abc", "abc", "abc", "abc"), "abc|  abc|abc  |ab"},
        {F("%hs %s", "x", nullText), "x (null)"},
        {F("%.3s|%8s", nullText, nullText), "(nu|  (null)"},
        {F("%S|%ls|%ws", u"caf\u00e9", u"\u4e2d", u"w"), "caf\xc3\xa9|\xe4\xb8\xad|w"},
        {F("%S", nullWide), "(null)"},
        {F("%.4S|%.3S", u"caf\u00e9", u"caf\u00e9"), "caf|caf"}, // never half a character
        {F("%.4S", u"\U0001F600"), "\xf0\x9f\x98\x80"},
        {F("%c%c|%3c|%-3c|", 'a', 'b', 'x', 'y'), "ab|  x|y  |"},
        {F("%C|%lc", u'\u00e9', u'\u4e2d'), "\xc3\xa9|\xe4\xb8\xad"},
        {F("%S", u"\xd800x"), "\xef\xbf\xbdx"}, // a lone surrogate becomes U+FFFD
    });
}

TEST(LuFormat, WideFormatStrings)
{
    const char *nullText = nullptr;
    const char16_t *nullWide = nullptr;
    // In a UTF-16 format the roles turn round: %s and %c read UTF-16, %S and %C read 8-bit text.
    // Width and precision count UTF-16 units, so the three-letter word under %-6S gets three
    // spaces although it takes five bytes. U+1F600 needs two units: %.1S prints nothing of it and
    // %.2S prints it whole.
    ExpectCases({
        {W(u"%s|%5s|%-5s|%.2s", u"abc", u"abc", u"abc", u"abc"), "abc|  abc|abc  |ab"},
        {W(u"%ls %ws %s", u"l", u"w", nullWide), "l w (null)"},
        {W(u"%S|%hs", "caf\xc3\xa9", "h"), "caf\xc3\xa9|h"},
        {W(u"%S|%hs", nullText, nullText), "(null)|(null)"},
        {W(u"%-6S|", "\xc3\xa9t\xc3\xa9"), "\xc3\xa9t\xc3\xa9   |"}, // width in units
        {W(u"%.1S|%.2S", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"), "|\xf0\x9f\x98\x80"},
        {W(u"%S", "a\xffz"), "a\xef\xbf\xbdz"}, // invalid UTF-8 becomes U+FFFD
        {W(u"%c|%C|%hc|%lc|%wc", u'\u4e2d', 'A', 'B', u'\u00e9', u'w'),
         "\xe4\xb8\xad|A|B|\xc3\xa9|w"},
        {W(u"%s: %d (%.1f%%)", u"\u00e9t\u00e9", -3, 99.95), "\xc3\xa9t\xc3\xa9: -3 (100.0%)"},
        {W(u"%5d|%-#6x|%lld", 42, 255, -9000000000LL), "   42|0xff  |-9000000000"},
    });
}

TEST(LuFormat, PointersPercentAndRefusedDirectives)
{
    // Pointers print as upper-case hex without 0x, padded to two digits per byte. With 8-byte
    // pointers, 16 - 8 = 8 zeros stand before 1234ABCD.
    std::string pointer = F("%p", reinterpret_cast<void *>(0x1234abcdULL));
    EXPECT_EQ(pointer, std::string(2 * sizeof(void *) - 8, '0') + "1234ABCD");
    EXPECT_EQ(F("%p", static_cast<void *>(nullptr)), std::string(2 * sizeof(void *), '0'));
    // Width 20 and the two brackets make 22, since the digits of a pointer fit within the width.
    EXPECT_EQ(F("[%20p]", static_cast<void *>(nullptr)).size(), 22u);
    EXPECT_EQ(W(u"%p", reinterpret_cast<void *>(0xffULL)),
              std::string(2 * sizeof(void *) - 2, '0') + "FF");

    // %5% prints one percent sign without padding. A directive cut off by the end of the string is
    // copied as written.
    ExpectCases({
        {F("100%%"), "100%"},
        {F("%5%|"), "%|"},
        {F("%y|%-3k"), "%y|%-3k"}, // unknown conversions stay as written and take no argument
        {F("%y%d", 5), "%y5"},
        {F("end %"), "end %"},
        {F("end %-5"), "end %-5"},
        {W(u"%q%s", u"x"), "%qx"},
    });

    // %n writes nothing and takes no argument: the pointer is left for %d to misread, but
    // here the next argument is an int, so the output shows the skip.
    int sentinel = 1234;
    EXPECT_EQ(F("a%nb%d", 7, &sentinel), "ab7");
    EXPECT_EQ(sentinel, 1234);
    EXPECT_EQ(W(u"x%ny"), "xy");
}

TEST(LuFormat, BuffersAndNullFormats)
{
    char narrow[8];
    std::fill(std::begin(narrow), std::end(narrow), '#');
    // The capacity includes the terminator, so 4 units hold "abc", and the unit after them keeps
    // its filler.
    EXPECT_EQ(LuFormat(narrow, 4, "abcdef"), 6);
    EXPECT_STREQ(narrow, "abc");
    EXPECT_EQ(narrow[4], '#');

    std::fill(std::begin(narrow), std::end(narrow), '#');
    EXPECT_EQ(LuFormat(narrow, 1, "abc"), 3);
    EXPECT_EQ(narrow[0], 0);
    EXPECT_EQ(narrow[1], '#');

    std::fill(std::begin(narrow), std::end(narrow), '#');
    EXPECT_EQ(LuFormat(narrow, 0, "abc"), 3);
    EXPECT_EQ(narrow[0], '#'); // no room at all: untouched

    std::fill(std::begin(narrow), std::end(narrow), '#');
    // A null format returns -1 but still leaves an empty, terminated string in the buffer.
    EXPECT_EQ(LuFormat(narrow, 8, static_cast<const char *>(nullptr)), -1);
    EXPECT_EQ(narrow[0], 0);

    char16_t wide[4] = {u'#', u'#', u'#', u'#'};
    EXPECT_EQ(LuFormat(wide, 3, u"%d", 12345), 5);
    EXPECT_EQ(std::u16string(wide), u"12");
    EXPECT_EQ(LuFormat(wide, 4, static_cast<const char16_t *>(nullptr)), -1);
    EXPECT_EQ(wide[0], 0);
}

TEST(LuFormat, NumbersIgnoreTheProcessLocale)
{
    locale_t comma = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
    // Nothing has been switched yet, so leaving the test here needs no clean-up.
    ASSERT_TRUE(comma) << "the comma-decimal locale de_DE.UTF-8 is not installed (package "
                          "locales-all), so the check cannot run";
    // Make sure the locale really uses a comma, then format under it both globally and for
    // this thread.
    locale_t previous = uselocale(comma);
    char probe[32];
    std::snprintf(probe, sizeof(probe), "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "the test locale does not switch the decimal point";
    // Copied into a string, because a later setlocale call may overwrite the text this pointer
    // refers to.
    std::string savedGlobal = std::setlocale(LC_ALL, nullptr);
    // uselocale affects this thread alone, so the global locale is changed as well.
    std::setlocale(LC_ALL, "de_DE.UTF-8");

    std::string narrow = F("%.2f %e %g %a %d", 1.5, 1234.5, 0.25, 1.5, 1000000);
    std::string wide = W(u"%.2f %e %g %a %d", 1.5, 1234.5, 0.25, 1.5, 1000000);

    // Both locales are put back before the comparisons, as other tests need the "C" locale for
    // their reference. The thread must also leave the comma locale before it is freed.
    std::setlocale(LC_ALL, savedGlobal.c_str());
    uselocale(previous);
    freelocale(comma);

    EXPECT_EQ(narrow, "1.50 1.234500e+03 0.25 0x1.8p+0 1000000");
    EXPECT_EQ(wide, narrow);
}
