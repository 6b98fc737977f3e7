/*
 * Expands printf-style formats into a caller's buffer, with one template engine for UTF-8 (char)
 * and UTF-16 (char16_t) output. The public functions pass their argument list to FormatCore, which
 * copies plain text, parses each directive into a LuFormatDirective and reads the matching
 * argument with the type its length modifier names. Integers and floating-point values are turned
 * into ASCII pieces that meet in PutNumber, while strings and characters are converted to the
 * output width and go through PutPadded. All output ends in LuFormatSink, which keeps counting
 * after the buffer is full, so the result is the full length and a call without a buffer measures
 * the text. Nothing is kept between calls, and numbers do not depend on the locale because
 * std::to_chars produces them.
 */
#include "LuFormat.h"

#include "LuUnicode.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>

namespace {

// Counts every unit of the result and stores what fits; the count goes on past the end of the
// buffer so that a measuring pass and a writing pass agree.
template <typename C> class LuFormatSink
{
public:
    // One unit is set aside for the terminator, so a capacity of 4 leaves room for 3 units. A null
    // buffer or a capacity of 0 or less gives no buffer and no room, which turns the sink into a
    // pure counter.
    LuFormatSink(C *buffer, int capacity)
        : m_buffer(buffer && capacity > 0 ? buffer : nullptr)
        , m_room(buffer && capacity > 0 ? capacity - 1 : 0)
    {}

    void Put(C c)
    {
        if (m_count < m_room)
            m_buffer[m_count] = c;
        ++m_count;
    }

    // n copies of c; only the part that fits is written, so huge widths cost nothing.
    void Pad(C c, long long n)
    {
        if (n <= 0)
            return;
        // Negative once the count has passed the room; the loop then writes nothing, but the count
        // below still grows by the full n.
        long long writable = m_room - m_count;
        if (writable > n)
            writable = n;
        for (long long i = 0; i < writable; ++i)
            m_buffer[m_count + i] = c;
        m_count += n;
    }

    // Widening is a plain cast per unit, which is right only for ASCII. Other text must already
    // have the sink's unit width, as PutString and PutCharacter ensure by converting first.
    template <typename S> void PutUnits(const S *text, long long n)
    {
        for (long long i = 0; i < n; ++i)
            Put(static_cast<C>(text[i]));
    }

    // Must be the last call, as it puts the terminator after the stored text, or in the reserved
    // last unit when the text was cut. With a capacity of 4, "hello" leaves "hel" and a terminator
    // while Count() gives 5.
    void Finish()
    {
        if (m_buffer)
            m_buffer[m_count < m_room ? m_count : m_room] = 0;
    }

    long long Count() const { return m_count; }

private:
    C *m_buffer;
    // Units that may hold text, terminator excluded. It is signed like m_count so that their
    // difference may go below zero.
    long long m_room;
    long long m_count = 0;
};

enum LuFormatLengthType {
    LU_FORMAT_LENGTH_NONE,
    LU_FORMAT_LENGTH_HH,
    LU_FORMAT_LENGTH_H,
    LU_FORMAT_LENGTH_L,
    LU_FORMAT_LENGTH_LL,
    LU_FORMAT_LENGTH_I32,
    LU_FORMAT_LENGTH_SIZE,
    LU_FORMAT_LENGTH_INTMAX,
    LU_FORMAT_LENGTH_PTRDIFF,
    LU_FORMAT_LENGTH_LONG_DOUBLE,
    LU_FORMAT_LENGTH_WIDE
};

// One conversion directive of a format ("%-08.3ld"): its flags, width, precision and length
// modifier, read before its conversion character.
struct LuFormatDirective
{
    bool left = false;  // '-': pad on the right
    bool plus = false;  // '+': always a sign
    bool space = false; // ' ': a space where the sign of a positive number would be
    bool alt = false;   // '#': 0x prefix, leading octal 0, decimal point kept
    bool zero = false;  // '0': pad numbers with zeros after the sign
    long long width = 0;
    // The difference between -1 and 0 matters: -1 selects the default of six digits for most
    // floating-point forms and leaves zero padding of integers on, while 0 asks for no digits.
    long long precision = -1; // -1: none given
    LuFormatLengthType length = LU_FORMAT_LENGTH_NONE;
};

// The argument list travels by reference inside a struct so that every helper reads the same
// list on every ABI (va_list is an array type on some, a pointer on others).
struct LuFormatArgs
{
    va_list list;
};

// Fetches exactly the type the caller passed, since a wrong type in va_arg is undefined and would
// put later arguments out of step.
long long ReadSigned(LuFormatArgs &args, LuFormatLengthType length)
{
    switch (length) {
    case LU_FORMAT_LENGTH_HH:
        // Variadic char and short arguments arrive promoted to int, so they are read as int and
        // then narrowed: 300 read with hh gives 44.
        return static_cast<signed char>(va_arg(args.list, int));
    case LU_FORMAT_LENGTH_H:
        return static_cast<short>(va_arg(args.list, int));
    case LU_FORMAT_LENGTH_L:
        return va_arg(args.list, long);
    case LU_FORMAT_LENGTH_LL:
        return va_arg(args.list, long long);
    case LU_FORMAT_LENGTH_SIZE:
    case LU_FORMAT_LENGTH_PTRDIFF:
        return va_arg(args.list, std::ptrdiff_t);
    case LU_FORMAT_LENGTH_INTMAX:
        return va_arg(args.list, std::intmax_t);
    default:
        return va_arg(args.list, int);
    }
}

// The unsigned twin of ReadSigned. The narrowing casts drop the sign bits that promotion added, so
// -1 with hh prints as 255 and not as 4294967295.
unsigned long long ReadUnsigned(LuFormatArgs &args, LuFormatLengthType length)
{
    switch (length) {
    case LU_FORMAT_LENGTH_HH:
        return static_cast<unsigned char>(va_arg(args.list, unsigned int));
    case LU_FORMAT_LENGTH_H:
        return static_cast<unsigned short>(va_arg(args.list, unsigned int));
    case LU_FORMAT_LENGTH_L:
        return va_arg(args.list, unsigned long);
    case LU_FORMAT_LENGTH_LL:
        return va_arg(args.list, unsigned long long);
    case LU_FORMAT_LENGTH_SIZE:
        return va_arg(args.list, std::size_t);
    case LU_FORMAT_LENGTH_PTRDIFF:
        return static_cast<unsigned long long>(va_arg(args.list, std::ptrdiff_t));
    case LU_FORMAT_LENGTH_INTMAX:
        return va_arg(args.list, std::uintmax_t);
    default:
        return va_arg(args.list, unsigned int);
    }
}

// A piece of ASCII text: pointer and length, so numbers are built without allocating.
struct LuAsciiPiece
{
    const char *text;
    long long length;

    LuAsciiPiece(const char *t, long long n)
        : text(t)
        , length(n)
    {}
    // Deliberately implicit, so PutFloat can pass its strings straight to PutNumber. The piece
    // only points into the string, which must stay alive and unchanged until the piece has been
    // written.
    LuAsciiPiece(const std::string &s)
        : text(s.data())
        , length(static_cast<long long>(s.size()))
    {}
};

// Writes prefix (sign, 0x), then zeros, then body, trailing zeros and tail, padded to the
// width; the zero flag pads with zeros after the prefix.
template <typename C>
void PutNumber(LuFormatSink<C> &sink, const LuFormatDirective &directive, LuAsciiPiece prefix,
               long long zeros, LuAsciiPiece body, long long trailingZeros, LuAsciiPiece tail,
               bool zeroPadAllowed)
{
    long long total = prefix.length + zeros + body.length + trailingZeros + tail.length;
    long long padding = directive.width > total ? directive.width - total : 0;
    // The padding becomes extra zeros between prefix and body, so the sign or 0x stays in front:
    // "%08.3f" with -3.14159 has 6 units of text and 2 of padding and gives "-003.142". The '-'
    // flag overrides '0'.
    if (directive.zero && !directive.left && zeroPadAllowed) {
        zeros += padding;
        padding = 0;
    }
    if (!directive.left)
        sink.Pad(static_cast<C>(' '), padding);
    sink.PutUnits(prefix.text, prefix.length);
    sink.Pad(static_cast<C>('0'), zeros);
    sink.PutUnits(body.text, body.length);
    sink.Pad(static_cast<C>('0'), trailingZeros);
    sink.PutUnits(tail.text, tail.length);
    if (directive.left)
        sink.Pad(static_cast<C>(' '), padding);
}

// Takes the sign apart from the magnitude so that the whole unsigned 64-bit range prints. isSigned
// is false for the unsigned conversions, which makes them ignore the '+' and ' ' flags.
template <typename C>
void PutInteger(LuFormatSink<C> &sink, const LuFormatDirective &directive,
                unsigned long long magnitude, bool negative, bool isSigned, unsigned base,
                bool upper, bool hexPrefix)
{
    const char *digitSet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // Filled from the end backwards, because division yields the lowest digit first. The longest
    // case, 64 bits in base 8, takes 22 digits.
    char digits[72];
    char *end = digits + sizeof(digits);
    char *first = end;
    for (unsigned long long v = magnitude; v != 0; v /= base)
        *--first = digitSet[v % base];
    // A value of 0 prints one digit unless the precision is explicitly 0.
    if (magnitude == 0 && directive.precision != 0)
        *--first = '0';
    long long count = end - first;

    char prefix[4];
    int prefixLength = 0;
    if (isSigned) {
        if (negative)
            prefix[prefixLength++] = '-';
        else if (directive.plus)
            prefix[prefixLength++] = '+';
        else if (directive.space)
            prefix[prefixLength++] = ' ';
    }
    // Zero gets no prefix, so "%#x" with 0 gives "0".
    if (hexPrefix && directive.alt && magnitude != 0) {
        prefix[prefixLength++] = '0';
        prefix[prefixLength++] = upper ? 'X' : 'x';
    }

    // Precision is a minimum number of digits: "%.5d" with 42 has 2 digits and gets 3 zeros,
    // "00042".
    long long zeros = directive.precision > count ? directive.precision - count : 0;
    // With '#', octal must start with a 0, and one is added only if neither the digits nor the
    // precision supplied it: 8 gives "010", 0 stays "0", and 0 with precision 0 still gives "0".
    // Testing count first keeps *first from being read when there are no digits.
    if (base == 8 && directive.alt && zeros == 0 && (count == 0 || *first != '0'))
        zeros = 1;
    // A given precision turns the zero flag off, so "%08.3d" with 5 is padded with spaces to "
    // 005".
    PutNumber(sink, directive, LuAsciiPiece(prefix, prefixLength), zeros,
              LuAsciiPiece(first, count), 0, LuAsciiPiece("", 0), directive.precision < 0);
}

// Floating-point text as head + zeros + tail, so that absurd precisions do not build absurd
// strings: a double has no non-zero decimal digit beyond the 1100th, so further digits are a
// count of zeros.
struct LuFloatText
{
    // Sign-free digits with their point, if there is one. The zeros are written between head and
    // tail, so they extend the fraction and not the exponent.
    std::string head;
    long long zeros = 0;
    std::string tail; // the exponent part of scientific forms
};

// Each finite double is a multiple of 2^-1074, so its exact decimal expansion ends by the 1074th
// decimal place.
const long long kMaxExactDigits = 1100;

// Converts a finite, non-negative value. The library is asked for at most kMaxExactDigits digits
// and the rest is returned as a count: "%.2000f" with 0.5 gives a head with 1,100 decimals and 900
// zeros. Precision must not be negative here.
LuFloatText ToChars(double magnitude, std::chars_format format, long long precision)
{
    LuFloatText text;
    long long used = precision < kMaxExactDigits ? precision : kMaxExactDigits;
    // Digits before the point (up to 309), the point, the digits asked for and an exponent.
    std::string buffer(static_cast<std::size_t>(used) + 400, '\0');
    std::to_chars_result r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                           format, static_cast<int>(used));
    buffer.resize(r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - buffer.data()) : 0);
    // Splitting off the exponent lets PutNumber place the missing zeros before it. The fixed form
    // has no exponent to look for.
    std::size_t e = format == std::chars_format::fixed ? std::string::npos : buffer.find('e');
    if (e == std::string::npos) {
        text.head = buffer;
    } else {
        text.head = buffer.substr(0, e);
        text.tail = buffer.substr(e);
    }
    text.zeros = precision - used;
    return text;
}

// Only a precision of 0 leaves out the point, so this changes "3" to "3." for the '#' flag and
// leaves "3.14" alone.
void EnsurePoint(LuFloatText &text)
{
    if (text.head.find('.') == std::string::npos)
        text.head += '.';
}

// Chooses between fixed and scientific form for %g, where precision counts significant digits:
// none given means 6, and 0 counts as 1.
LuFloatText FormatGeneral(double magnitude, long long precision, bool alt)
{
    long long significant = precision < 0 ? 6 : (precision == 0 ? 1 : precision);
    long long exponent = 0;
    if (magnitude != 0.0) {
        // The exponent is taken from the rounded scientific text and not from a logarithm, because
        // rounding can raise it: 999999.9 at 6 digits becomes 1.00000e+06, so the exponent is 6
        // and the scientific form is used.
        LuFloatText probe = ToChars(magnitude, std::chars_format::scientific, significant - 1);
        exponent = std::strtol(probe.tail.c_str() + 1, nullptr, 10);
    }
    LuFloatText text;
    // The test also keeps the fixed precision at 0 or above. For 0.0001 the exponent is -4, which
    // gives 6 - 1 + 4 = 9 decimals, "0.000100000", later trimmed to "0.0001".
    if (significant > exponent && exponent >= -4)
        text = ToChars(magnitude, std::chars_format::fixed, significant - 1 - exponent);
    else
        text = ToChars(magnitude, std::chars_format::scientific, significant - 1);
    if (alt) {
        EnsurePoint(text);
        return text;
    }
    // Without '#', trailing zeros of the fraction go, and the point with them.
    text.zeros = 0;
    // Zeros are trimmed only behind a point; otherwise 100000 would shrink to "1". For "2.00000"
    // the last unit that is not '0' is the point itself, so it goes too and "2" remains.
    if (text.head.find('.') != std::string::npos) {
        std::size_t last = text.head.find_last_not_of('0');
        if (text.head[last] == '.')
            --last;
        text.head.resize(last + 1);
    }
    return text;
}

template <typename C>
void PutFloat(LuFormatSink<C> &sink, const LuFormatDirective &directive, double value, C conversion)
{
    bool upper = conversion == 'E' || conversion == 'F' || conversion == 'G' || conversion == 'A';
    std::string prefix;
    // signbit also sees the sign of negative zero, which a comparison with 0 would miss, so -0.0
    // keeps its '-'.
    if (std::signbit(value))
        prefix = "-";
    else if (directive.plus)
        prefix = "+";
    else if (directive.space)
        prefix = " ";
    double magnitude = std::fabs(value);

    // Infinity and NaN leave before any digit work, and they are padded with spaces even under the
    // zero flag, so "%06f" never gives "000inf".
    if (!std::isfinite(value)) {
        std::string body = std::isnan(value) ? "nan" : "inf";
        if (upper)
            body = std::isnan(value) ? "NAN" : "INF";
        PutNumber(sink, directive, prefix, 0, body, 0, LuAsciiPiece("", 0), false);
        return;
    }

    LuFloatText text;
    long long precision = directive.precision < 0 ? 6 : directive.precision;
    switch (conversion) {
    case 'f':
    case 'F':
        text = ToChars(magnitude, std::chars_format::fixed, precision);
        if (directive.alt)
            EnsurePoint(text);
        break;
    case 'e':
    case 'E':
        text = ToChars(magnitude, std::chars_format::scientific, precision);
        if (directive.alt)
            EnsurePoint(text);
        break;
    case 'g':
    case 'G':
        // Gets the raw precision, not the one defaulted above, because FormatGeneral applies its
        // own rules for -1 and 0.
        text = FormatGeneral(magnitude, directive.precision, directive.alt);
        break;
    default: { // 'a', 'A'
        char buffer[64];
        // Without a precision the shortest exact hexadecimal form is used. A double's fraction has
        // 52 bits, or 13 hex digits, so a larger precision only adds zeros, and the small buffer
        // is enough for any precision.
        std::to_chars_result r =
            directive.precision < 0
                ? std::to_chars(buffer, buffer + sizeof(buffer), magnitude, std::chars_format::hex)
                : std::to_chars(
                      buffer, buffer + sizeof(buffer), magnitude, std::chars_format::hex,
                      static_cast<int>(directive.precision < 13 ? directive.precision : 13));
        std::string digits(buffer, r.ec == std::errc() ? r.ptr : buffer);
        std::size_t p = digits.find('p');
        text.head = digits.substr(0, p);
        text.tail = p == std::string::npos ? std::string() : digits.substr(p);
        text.zeros = directive.precision > 13 ? directive.precision - 13 : 0;
        // std::to_chars writes no 0x. It joins the prefix, behind the sign, so that zero padding
        // falls after it.
        prefix += "0x";
        break;
    }
    }
    if (upper) {
        // Raises the 0x, the hex digits and the exponent letter together; the lower-case forms are
        // all that was generated.
        for (std::string *part : {&prefix, &text.head, &text.tail})
            for (char &c : *part)
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 'a' + 'A');
    }
    PutNumber(sink, directive, prefix, 0, text.head, text.zeros, text.tail, true);
}

// The limit is tested before the unit is read, so text with a precision needs no terminator within
// that many units. A negative limit means the text runs to its terminator.
template <typename S> long long BoundedLength(const S *text, long long limit)
{
    long long n = 0;
    while ((limit < 0 || n < limit) && text[n])
        ++n;
    return n;
}

// Turns a precision in output units into a limit on input units, keeping -1 as "no limit". The
// extra factor puts a character split by the limit beyond the part that is kept: precision 3 with
// factor 4 reads up to 16 bytes. The comparison keeps the multiplication from overflowing.
long long SaturatedLimit(long long precision, long long factor)
{
    if (precision < 0)
        return -1;
    return precision > LLONG_MAX / 8 ? LLONG_MAX / 2 : precision * factor + factor;
}

// Cuts UTF-8 text to at most limit bytes without splitting a character.
void CutUtf8(std::string &text, long long limit)
{
    if (limit < 0 || static_cast<long long>(text.size()) <= limit)
        return;
    std::size_t end = static_cast<std::size_t>(limit);
    // Steps back while the first dropped byte is a continuation byte. With "aé" (61 C3 A9) and a
    // limit of 2, the byte at 2 is A9, so the end moves to 1 and only "a" stays.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
}

// Cuts UTF-16 text to at most limit units without splitting a surrogate pair.
void CutUtf16(std::u16string &text, long long limit)
{
    if (limit < 0 || static_cast<long long>(text.size()) <= limit)
        return;
    std::size_t end = static_cast<std::size_t>(limit);
    // A high surrogate in the last kept place would lose its partner, so it is dropped as well;
    // the result can be one unit shorter than the limit.
    if (end > 0 && text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF)
        --end;
    text.resize(end);
}

// Pads with spaces only, as the zero flag has no effect on text. The width is compared with n in
// output units, not characters, so an accented letter that takes two bytes in UTF-8 counts as two.
template <typename C, typename S>
void PutPadded(LuFormatSink<C> &sink, const LuFormatDirective &directive, const S *units,
               long long n)
{
    long long padding = directive.width > n ? directive.width - n : 0;
    if (!directive.left)
        sink.Pad(static_cast<C>(' '), padding);
    sink.PutUnits(units, n);
    if (directive.left)
        sink.Pad(static_cast<C>(' '), padding);
}

// A string argument of either width, converted to the width of the format.
template <typename C>
void PutString(LuFormatSink<C> &sink, const LuFormatDirective &directive, LuFormatArgs &args,
               bool wideArg)
{
    // Stands in for a null string in either width. It obeys the precision too, so "%.3s" with null
    // gives "(nu".
    static const char kNull[] = "(null)";
    if (wideArg) {
        const char16_t *text = va_arg(args.list, const char16_t *);
        if (!text) {
            PutPadded(sink, directive, kNull, BoundedLength(kNull, directive.precision));
            return;
        }
        if constexpr (sizeof(C) == 2) {
            PutPadded(sink, directive, text, BoundedLength(text, directive.precision));
        } else {
            // Each unit gives at least one byte, so precision units are all that can show.
            std::string utf8 = LuUtf16ToUtf8(text, BoundedLength(text, directive.precision));
            CutUtf8(utf8, directive.precision);
            PutPadded(sink, directive, utf8.data(), static_cast<long long>(utf8.size()));
        }
    } else {
        const char *text = va_arg(args.list, const char *);
        if (!text) {
            PutPadded(sink, directive, kNull, BoundedLength(kNull, directive.precision));
            return;
        }
        if constexpr (sizeof(C) == 1) {
            PutPadded(sink, directive, text, BoundedLength(text, directive.precision));
        } else {
            // A character takes at most four bytes; read no further than precision needs.
            std::u16string utf16 =
                LuUtf8ToUtf16(text, BoundedLength(text, SaturatedLimit(directive.precision, 4)));
            CutUtf16(utf16, directive.precision);
            PutPadded(sink, directive, utf16.data(), static_cast<long long>(utf16.size()));
        }
    }
}

// The length is passed explicitly, so a character of value 0 is written and counted like any
// other. Precision is ignored.
template <typename C>
void PutCharacter(LuFormatSink<C> &sink, const LuFormatDirective &directive, LuFormatArgs &args,
                  bool wideArg)
{
    // Both character types are promoted to int when passed through "...", so one read serves both
    // widths.
    int value = va_arg(args.list, int);
    if (wideArg) {
        char16_t unit = static_cast<char16_t>(value);
        if constexpr (sizeof(C) == 2) {
            PutPadded(sink, directive, &unit, 1);
        } else {
            std::string utf8 = LuUtf16ToUtf8(&unit, 1);
            PutPadded(sink, directive, utf8.data(), static_cast<long long>(utf8.size()));
        }
    } else {
        char byte = static_cast<char>(value);
        if constexpr (sizeof(C) == 1) {
            PutPadded(sink, directive, &byte, 1);
        } else {
            std::u16string utf16 = LuUtf8ToUtf16(&byte, 1);
            PutPadded(sink, directive, utf16.data(), static_cast<long long>(utf16.size()));
        }
    }
}

long long ReadCount(LuFormatArgs &args)
{
    return va_arg(args.list, int);
}

template <typename C> bool IsDigit(C c)
{
    return c >= '0' && c <= '9';
}

// Reads a run of digits and leaves p behind it; no digits give 0, so "%.f" means precision 0. Once
// the value reaches INT_MAX it stops growing, but the remaining digits are still consumed, and the
// result is held at INT_MAX.
template <typename C> long long ParseNumber(const C *&p)
{
    long long n = 0;
    while (IsDigit(*p)) {
        if (n < INT_MAX)
            n = n * 10 + (*p - '0');
        ++p;
    }
    return n < INT_MAX ? n : INT_MAX;
}

template <typename C> int FormatCore(C *buffer, int capacity, const C *format, va_list source)
{
    LuFormatSink<C> sink(buffer, capacity);
    if (!format) {
        sink.Finish();
        return -1;
    }
    LuFormatArgs args;
    // Works on a copy so that the caller's list stays where it was and can be used for a second
    // pass, measuring first and writing next. The copy is ended after the loop, which has no early
    // return.
    va_copy(args.list, source);

    const C *p = format;
    while (*p) {
        if (*p != '%') {
            sink.Put(*p++);
            continue;
        }
        const C *directiveText = p++;
        LuFormatDirective directive;
        // Flags may come in any order and may repeat. A '0' here is always a flag, so the width
        // starts at the first other digit: "%08d" is the zero flag and width 8.
        for (;; ++p) {
            if (*p == '-')
                directive.left = true;
            else if (*p == '+')
                directive.plus = true;
            else if (*p == ' ')
                directive.space = true;
            else if (*p == '#')
                directive.alt = true;
            else if (*p == '0')
                directive.zero = true;
            else
                break;
        }
        if (*p == '*') {
            ++p;
            long long width = ReadCount(args);
            // A negative width argument means left alignment: "%*d" with -5 and 42 gives "42   ".
            // Negating in long long is also right for INT_MIN.
            if (width < 0) {
                directive.left = true;
                width = -width;
            }
            directive.width = width;
        } else {
            directive.width = ParseNumber(p);
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                ++p;
                long long precision = ReadCount(args);
                // A negative precision argument counts as no precision at all.
                directive.precision = precision < 0 ? -1 : precision;
            } else {
                directive.precision = ParseNumber(p);
            }
        }
        switch (*p) {
        case 'h':
            ++p;
            directive.length = LU_FORMAT_LENGTH_H;
            if (*p == 'h') {
                ++p;
                directive.length = LU_FORMAT_LENGTH_HH;
            }
            break;
        case 'l':
            ++p;
            directive.length = LU_FORMAT_LENGTH_L;
            if (*p == 'l') {
                ++p;
                directive.length = LU_FORMAT_LENGTH_LL;
            }
            break;
        case 'w':
            ++p;
            directive.length = LU_FORMAT_LENGTH_WIDE;
            break;
        case 'I':
            ++p;
            // p[1] is read only after p[0] has matched, so a format that ends right after the 'I'
            // is not read past its terminator.
            if (p[0] == '6' && p[1] == '4') {
                p += 2;
                directive.length = LU_FORMAT_LENGTH_LL;
            } else if (p[0] == '3' && p[1] == '2') {
                p += 2;
                directive.length = LU_FORMAT_LENGTH_I32;
            } else {
                directive.length = LU_FORMAT_LENGTH_SIZE;
            }
            break;
        case 'z':
            ++p;
            directive.length = LU_FORMAT_LENGTH_SIZE;
            break;
        case 'j':
            ++p;
            directive.length = LU_FORMAT_LENGTH_INTMAX;
            break;
        case 't':
            ++p;
            directive.length = LU_FORMAT_LENGTH_PTRDIFF;
            break;
        case 'L':
            ++p;
            directive.length = LU_FORMAT_LENGTH_LONG_DOUBLE;
            break;
        default:
            break;
        }

        C conversion = *p;
        if (conversion == 0) {
            // A directive cut off by the end of the format is copied as it stands.
            sink.PutUnits(directiveText, p - directiveText);
            break;
        }
        ++p;
        bool wideLength =
            directive.length == LU_FORMAT_LENGTH_L || directive.length == LU_FORMAT_LENGTH_WIDE;
        bool narrowLength = directive.length == LU_FORMAT_LENGTH_H;
        switch (conversion) {
        case 'd':
        case 'i': {
            long long value = ReadSigned(args, directive.length);
            // Adding 1 before negating avoids signed overflow for the smallest value, whose
            // magnitude does not fit in a long long; the 1 is added back in unsigned arithmetic.
            unsigned long long magnitude = value < 0
                                               ? static_cast<unsigned long long>(-(value + 1)) + 1u
                                               : static_cast<unsigned long long>(value);
            PutInteger(sink, directive, magnitude, value < 0, true, 10, false, false);
            break;
        }
        case 'u':
            PutInteger(sink, directive, ReadUnsigned(args, directive.length), false, false, 10,
                       false, false);
            break;
        case 'x':
        case 'X':
            PutInteger(sink, directive, ReadUnsigned(args, directive.length), false, false, 16,
                       conversion == 'X', true);
            break;
        case 'o':
            PutInteger(sink, directive, ReadUnsigned(args, directive.length), false, false, 8,
                       false, false);
            break;
        case 'p': {
            // Pointers print at a fixed width of upper-case hex digits without 0x, 16 of them
            // where pointers have 8 bytes. Only the '-' flag and the width from the format still
            // count.
            LuFormatDirective pointerDirective = directive;
            pointerDirective.alt = false;
            pointerDirective.plus = false;
            pointerDirective.space = false;
            pointerDirective.zero = false;
            pointerDirective.precision = static_cast<long long>(2 * sizeof(void *));
            std::uintptr_t address = reinterpret_cast<std::uintptr_t>(va_arg(args.list, void *));
            PutInteger(sink, pointerDirective, address, false, false, 16, true, false);
            break;
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A': {
            // A long double must be fetched as its own type to keep the list in step; it is then
            // printed with double precision.
            double value = directive.length == LU_FORMAT_LENGTH_LONG_DOUBLE
                               ? static_cast<double>(va_arg(args.list, long double))
                               : va_arg(args.list, double);
            PutFloat(sink, directive, value, conversion);
            break;
        }
        case 's':
        case 'c':
        case 'S':
        case 'C': {
            // Lower case takes the format's own width, upper case the other one; h and l/w
            // name the width explicitly.
            bool lower = conversion == 's' || conversion == 'c';
            // In a UTF-16 format %s reads UTF-16 and %S reads UTF-8; in a char format it is the
            // reverse. With %ls or %hs the format's own width no longer matters.
            bool wideArg = wideLength
                               ? true
                               : (narrowLength ? false : (lower ? sizeof(C) == 2 : sizeof(C) == 1));
            if (conversion == 's' || conversion == 'S')
                PutString(sink, directive, args, wideArg);
            else
                PutCharacter(sink, directive, args, wideArg);
            break;
        }
        case '%':
            sink.Put(static_cast<C>('%'));
            break;
        case 'n':
            // Writing through an argument pointer is refused outright.
            break;
        default:
            // An unknown conversion is copied whole, so "%-5y" appears as written. Its conversion
            // character consumes no argument.
            sink.PutUnits(directiveText, p - directiveText);
            break;
        }
    }
    va_end(args.list);
    sink.Finish();
    // The full length, not the stored one: a result of capacity or more means the text was cut. A
    // length that does not fit gives -1, though the buffer still holds the terminated beginning.
    return sink.Count() > INT_MAX - 1 ? -1 : static_cast<int>(sink.Count());
}

} // namespace

// The args list is left for the caller to end, and it is not advanced, since FormatCore reads from
// its own copy.
int LuFormatV(char16_t *buffer, int capacity, const char16_t *format, va_list args)
{
    return FormatCore(buffer, capacity, format, args);
}

int LuFormatV(char *buffer, int capacity, const char *format, va_list args)
{
    return FormatCore(buffer, capacity, format, args);
}

int LuFormat(char16_t *buffer, int capacity, const char16_t *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = FormatCore(buffer, capacity, format, args);
    va_end(args);
    return result;
}

int LuFormat(char *buffer, int capacity, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = FormatCore(buffer, capacity, format, args);
    va_end(args);
    return result;
}
