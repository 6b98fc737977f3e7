/*
 * Copies, joins, compares, searches and parses zero-terminated text in 8-bit and UTF-16 form.
 * Templates in the unnamed namespace do the work once for both widths, and the exported functions
 * choose the unit type and the conversion or case folding. Text pointers are read without a null
 * test, so callers must pass real text. Duplicates come from the shared allocator and belong to
 * the caller until released; the only lasting state is the locale used for parsing floating-point
 * numbers.
 */
#include "LuStr.h"

#include "LuAllocator.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <new>
#include <string>

namespace {

// Room for a text of n units and its terminator from the shared allocator, so that a copy can be
// released by LuDeallocateBuffer as well as by LuStrFreeA/W.
template <typename C> C *AllocateText(long long n)
{
    // Computed in 64 bits because the allocator takes an int: 1,073,741,823 UTF-16 units plus the
    // terminator need 2,147,483,648 bytes, one more than an int holds, and throw.
    long long bytes = (n + 1) * static_cast<long long>(sizeof(C));
    if (bytes > INT_MAX)
        throw std::bad_alloc();
    return reinterpret_cast<C *>(LuAllocateBuffer(static_cast<int>(bytes)));
}

// Character conversions between the widths: low byte, or signed widening.
inline char Narrow(LuWChar c)
{
    return static_cast<char>(static_cast<unsigned char>(c & 0xFF));
}
// Bytes from 0x80 up are sign-extended, so 0xE9 becomes 0xFFE9 and not 0x00E9. Narrow takes the
// low byte and so restores the original char.
inline LuWChar Widen(char c)
{
    return static_cast<LuWChar>(static_cast<int16_t>(static_cast<signed char>(c)));
}
inline char Same(char c)
{
    return c;
}
inline LuWChar Same(LuWChar c)
{
    return c;
}

// Unsigned character code, for ordering.
inline unsigned Code(char c)
{
    return static_cast<unsigned char>(c);
}
inline unsigned Code(LuWChar c)
{
    return c;
}

template <class C> int Length(const C *text)
{
    int n = 0;
    while (text[n])
        ++n;
    return n;
}

// The terminating copy group.
template <class D, class S, class F> void TerminatingCopy(D *dest, const S *src, int n, F convert)
{
    int i = 0;
    if (n == -1) {
        for (; src[i]; ++i)
            dest[i] = convert(src[i]);
    } else if (n > 0) {
        for (; i < n && src[i]; ++i)
            dest[i] = convert(src[i]);
    }
    dest[i] = 0;
}

// Unlike TerminatingCopy, a count of zero or more fills exactly n units: "ab" with 5 gives 'a',
// 'b' and three zeros, while "abc" with 3 gets no terminator. Counts below -1 write nothing.
template <class C> void BoundedCopy(C *dest, const C *src, int n)
{
    if (n == -1) {
        int i = 0;
        for (; src[i]; ++i)
            dest[i] = src[i];
        dest[i] = 0;
        return;
    }
    int i = 0;
    for (; i < n && src[i]; ++i)
        dest[i] = src[i];
    for (; i < n; ++i)
        dest[i] = 0;
}

// dest must already be terminated and have room for the added units and a new terminator. src must
// not be dest itself, because the first unit written replaces the terminator that the loop looks
// for.
template <class C> void Append(C *dest, const C *src, int n)
{
    if (n < -1)
        return;
    C *out = dest + Length(dest);
    int i = 0;
    for (; (n == -1 || i < n) && src[i]; ++i)
        out[i] = src[i];
    out[i] = 0;
}

// Folding to upper case also decides the order: '_' (0x5F) sorts after 'a', which is compared as
// 0x41. Letters outside ASCII keep their case.
inline unsigned FoldUpper(unsigned c)
{
    return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
}
inline unsigned NoFold(unsigned c)
{
    return c;
}

// Any negative n means no limit here, and n of 0 makes every pair equal. A text that is a prefix
// of the other sorts first, because its terminator has code 0.
template <class C, class F> int Compare(const C *a, const C *b, int n, F fold)
{
    for (int i = 0; n < 0 || i < n; ++i) {
        unsigned ca = fold(Code(a[i]));
        unsigned cb = fold(Code(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // Both texts ended together; reading on would pass their terminators.
        if (ca == 0)
            break;
    }
    return 0;
}

template <class C> const C *FindChar(const C *text, C c)
{
    for (;; ++text) {
        // Tested before the terminator, so searching for 0 returns the position of the terminator
        // and not null.
        if (*text == c)
            return text;
        if (*text == 0)
            return nullptr;
    }
}

template <class C> const C *FindLastChar(const C *text, C c)
{
    const C *found = nullptr;
    for (;; ++text) {
        if (*text == c)
            found = text;
        if (*text == 0)
            return found;
    }
}

template <class C> const C *FindText(const C *text, const C *pattern)
{
    if (!*pattern)
        return text;
    for (; *text; ++text) {
        int i = 0;
        // A non-zero pattern unit cannot equal the text's terminator, so the comparison stops
        // there and never reads past the text.
        while (pattern[i] && text[i] == pattern[i])
            ++i;
        if (!pattern[i])
            return text;
    }
    return nullptr;
}

template <class C> bool IsSpace(C c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

template <class C> int DigitValue(C c)
{
    unsigned u = Code(c);
    if (u >= '0' && u <= '9')
        return static_cast<int>(u - '0');
    if (u >= 'a' && u <= 'z')
        return static_cast<int>(u - 'a' + 10);
    if (u >= 'A' && u <= 'Z')
        return static_cast<int>(u - 'A' + 10);
    // Larger than the highest base, 36, so such a unit ends the digit loop in any base.
    return 99;
}

// Parsed integer text: sign, magnitude (saturated just above 32 bits) and where parsing ended.
template <class C> struct ParsedInteger
{
    bool ok = false;
    bool negative = false;
    bool overflow = false; // magnitude above 4294967295
    uint64_t magnitude = 0;
    const C *end = nullptr;
};

// Accepts base 0 or 2 to 36. Base 0 is chosen from the text: "0x1F" is read as hexadecimal 31,
// "017" as octal 15 and "17" as decimal.
template <class C> ParsedInteger<C> ParseInteger(const C *text, int base)
{
    ParsedInteger<C> r;
    r.end = text;
    if (base < 0 || base == 1 || base > 36)
        return r;
    const C *p = text;
    while (IsSpace(*p))
        ++p;
    if (*p == '-' || *p == '+') {
        r.negative = *p == '-';
        ++p;
    }
    // The prefix counts only when a hexadecimal digit follows. In "0xg" the "0" alone is parsed
    // and end points at the 'x'.
    if ((base == 0 || base == 16) && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
        DigitValue(p[2]) < 16) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        base = p[0] == '0' ? 8 : 10;
    }
    const C *digits = p;
    for (int d; (d = DigitValue(*p)) < base; ++p) {
        // After an overflow the digits are still consumed, so end lands behind the whole number.
        // Stopping the sum just above 32 bits also keeps the 64-bit magnitude from wrapping.
        if (!r.overflow) {
            r.magnitude = r.magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(d);
            if (r.magnitude > 0xFFFFFFFFull)
                r.overflow = true;
        }
    }
    // Blanks or a sign without digits count as nothing: for " -" the reported end is the start of
    // the text, not the place after the sign.
    if (p == digits)
        return r; // nothing parsed: end stays at text
    r.ok = true;
    r.end = p;
    return r;
}

template <class C> void SetEnd(C **end, const C *at)
{
    if (end)
        *end = const_cast<C *>(at);
}

// Results are clamped to the 32-bit range even where long has 64 bits: "3000000000" gives
// 2147483647. A clamped result looks the same as that number written out.
template <class C> long ToLong(const C *text, C **end, int base)
{
    ParsedInteger<C> r = ParseInteger(text, base);
    SetEnd(end, r.end);
    if (!r.ok)
        return 0;
    if (r.negative) {
        if (r.overflow || r.magnitude > 2147483648ull)
            return -2147483647L - 1;
        return -static_cast<long>(r.magnitude);
    }
    if (r.overflow || r.magnitude > 2147483647ull)
        return 2147483647L;
    return static_cast<long>(r.magnitude);
}

template <class C> unsigned long ToULong(const C *text, C **end, int base)
{
    ParsedInteger<C> r = ParseInteger(text, base);
    SetEnd(end, r.end);
    if (!r.ok)
        return 0;
    if (r.overflow)
        return 4294967295UL;
    // Negation is done in 32 bits so that "-1" gives 4294967295 even where unsigned long is wider.
    // An overflow has already returned the maximum, whatever the sign.
    uint32_t value = static_cast<uint32_t>(r.magnitude);
    if (r.negative)
        value = 0u - value;
    return value;
}

// The "C" locale for number parsing, made once; the process locale may be anything.
locale_t CLocale()
{
    // The static is initialised on first use and kept for the life of the process.
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

double ToDouble(const char *text, char **end)
{
    char *stop = nullptr;
    // When nothing can be parsed, strtod_l returns 0 and sets stop to text.
    double value = strtod_l(text, &stop, CLocale());
    if (end)
        *end = stop;
    return value;
}

LuWChar *DupW(const LuWChar *text)
{
    int n = Length(text);
    LuWChar *copy = AllocateText<LuWChar>(n);
    TerminatingCopy(copy, text, -1, [](LuWChar c) { return c; });
    return copy;
}

char *DupA(const char *text)
{
    int n = Length(text);
    char *copy = AllocateText<char>(n);
    TerminatingCopy(copy, text, -1, [](char c) { return c; });
    return copy;
}

} // namespace

void LuStrWtoA(char *dest, const LuWChar *src, int n)
{
    TerminatingCopy(dest, src, n, Narrow);
}

void LuStrAtoW(LuWChar *dest, const char *src, int n)
{
    TerminatingCopy(dest, src, n, Widen);
}

void LuStrWtoW(LuWChar *dest, const LuWChar *src, int n)
{
    // Same is overloaded for both widths, so the cast is needed to tell the template which one to
    // take.
    TerminatingCopy(dest, src, n, static_cast<LuWChar (*)(LuWChar)>(Same));
}

void LuStrAtoA(char *dest, const char *src, int n)
{
    TerminatingCopy(dest, src, n, static_cast<char (*)(char)>(Same));
}

// Use LuStrAtoA when a terminator is required: this one leaves it out if src has n units or more.
void LuStrCopyA(char *dest, const char *src, int n)
{
    BoundedCopy(dest, src, n);
}

void LuStrCopyW(LuWChar *dest, const LuWChar *src, int n)
{
    BoundedCopy(dest, src, n);
}

void LuStrCatA(char *dest, const char *src, int n)
{
    Append(dest, src, n);
}

void LuStrCatW(LuWChar *dest, const LuWChar *src, int n)
{
    Append(dest, src, n);
}

int LuStrCmpA(const char *a, const char *b, int n)
{
    return Compare(a, b, n, NoFold);
}

int LuStrCmpW(const LuWChar *a, const LuWChar *b, int n)
{
    return Compare(a, b, n, NoFold);
}

int LuStrICmpA(const char *a, const char *b, int n)
{
    return Compare(a, b, n, FoldUpper);
}

int LuStrICmpW(const LuWChar *a, const LuWChar *b, int n)
{
    return Compare(a, b, n, FoldUpper);
}

int LuStrLenA(const char *text)
{
    return Length(text);
}

// Counts UTF-16 units, so a character stored as a surrogate pair counts as two.
int LuStrLenW(const LuWChar *text)
{
    return Length(text);
}

const char *LuStrChrA(const char *text, char c)
{
    return FindChar(text, c);
}

const LuWChar *LuStrChrW(const LuWChar *text, LuWChar c)
{
    return FindChar(text, c);
}

const char *LuStrRChrA(const char *text, char c)
{
    return FindLastChar(text, c);
}

const LuWChar *LuStrRChrW(const LuWChar *text, LuWChar c)
{
    return FindLastChar(text, c);
}

const char *LuStrStrA(const char *text, const char *pattern)
{
    return FindText(text, pattern);
}

const LuWChar *LuStrStrW(const LuWChar *text, const LuWChar *pattern)
{
    return FindText(text, pattern);
}

long LuStrToLongA(const char *text, char **end, int base)
{
    return ToLong(text, end, base);
}

long LuStrToLongW(const LuWChar *text, LuWChar **end, int base)
{
    return ToLong(text, end, base);
}

unsigned long LuStrToULongA(const char *text, char **end, int base)
{
    return ToULong(text, end, base);
}

unsigned long LuStrToULongW(const LuWChar *text, LuWChar **end, int base)
{
    return ToULong(text, end, base);
}

double LuStrToDoubleA(const char *text, char **end)
{
    return ToDouble(text, end);
}

double LuStrToDoubleW(const LuWChar *text, LuWChar **end)
{
    // Numbers are ASCII: copy the leading ASCII run to 8 bits and map the end back by offset.
    // A unit above 0x7F stops the copy, so it can never be mistaken for a digit.
    std::string narrow;
    for (const LuWChar *p = text; *p && *p < 0x80; ++p)
        narrow.push_back(static_cast<char>(*p));
    char *stop = nullptr;
    double value = ToDouble(narrow.c_str(), &stop);
    // One char was copied per unit, so offsets agree: for "2.5 mm" parsing stops at offset 3 and
    // end becomes text + 3.
    SetEnd(end, text + (stop - narrow.c_str()));
    return value;
}

char *LuStrAllocWtoA(const LuWChar *text)
{
    // Narrow yields one char per unit, so the source length is enough room.
    char *copy = AllocateText<char>(Length(text));
    LuStrWtoA(copy, text, -1);
    return copy;
}

LuWChar *LuStrAllocAtoW(const char *text)
{
    LuWChar *copy = AllocateText<LuWChar>(Length(text));
    LuStrAtoW(copy, text, -1);
    return copy;
}

char *LuStrAllocAtoA(const char *text)
{
    return DupA(text);
}

LuWChar *LuStrAllocWtoW(const LuWChar *text)
{
    return DupW(text);
}

char *LuStrDupA(const char *text)
{
    return DupA(text);
}

LuWChar *LuStrDupW(const LuWChar *text)
{
    return DupW(text);
}

// Only for blocks from the shared allocator, such as the copies made above; memory from new or
// malloc must not be passed.
void LuStrFreeA(char *text)
{
    LuDeallocateBuffer(reinterpret_cast<unsigned char *>(text));
}

void LuStrFreeW(LuWChar *text)
{
    LuDeallocateBuffer(reinterpret_cast<unsigned char *>(text));
}
