/*
 * Converts between UTF-16 and UTF-8 one code point at a time: a loop decodes the next code point,
 * substitutes U+FFFD where the input is broken, and appends the result through LuAppendUtf8 or
 * AppendUtf16. LuIsValidUtf8 runs the same DecodeUtf8 as the conversion, so both agree on what is
 * malformed. The string overloads pass an explicit length, so zero characters inside the text are
 * converted and do not end it.
 */
#include "LuUnicode.h"

namespace {

const char32_t kReplacement = 0xFFFD;

void AppendUtf16(std::u16string &out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // U+1F600 leaves 0xF600 here: its upper ten bits are 0x3D and its lower ten 0x200, giving
        // D83D DE00. The result is a valid pair only up to 0x10FFFF, which DecodeUtf8 ensures.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

// Code units to convert: `count`, or up to the terminating zero when count is negative.
template <class Char> long UnitCount(const Char *text, long count)
{
    if (count < 0) {
        count = 0;
        while (text[count])
            ++count;
    }
    return count;
}

// Decodes the sequence at s[i] (i < count): the number of bytes it takes, and in c its code
// point. A malformed, truncated or overlong sequence or an encoded surrogate gives U+FFFD and
// false (a truncated sequence takes only the bytes before the one that broke it).
long DecodeUtf8(const unsigned char *s, long i, long count, char32_t &c, bool &valid)
{
    const unsigned char b = s[i];
    valid = true;
    if (b < 0x80) {
        c = b;
        return 1;
    }
    int extra;
    // The smallest code point that needs this many bytes. C0 AF decodes to 0x2F, below 0x80, and
    // is thereby recognised as overlong.
    char32_t minimum;
    if ((b & 0xE0) == 0xC0) {
        extra = 1, c = b & 0x1F, minimum = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2, c = b & 0x0F, minimum = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3, c = b & 0x07, minimum = 0x10000;
    } else {
        // A continuation byte or 0xF8 to 0xFF cannot start a sequence. One byte is still consumed,
        // so the calling loops move on.
        c = kReplacement;
        valid = false;
        return 1;
    }
    for (long j = 1; j <= extra; ++j) {
        // The length test comes first so that nothing past count is read. The byte that breaks the
        // sequence is left for the next call: E2 82 41 returns 2, and 41 is then decoded as 'A'.
        if (i + j >= count || (s[i + j] & 0xC0) != 0x80) {
            c = kReplacement;
            valid = false;
            return j;
        }
        c = (c << 6) | (s[i + j] & 0x3F);
    }
    // These sequences are complete, so all their bytes are consumed for a single U+FFFD: ED A0 80,
    // for instance, decodes to the surrogate 0xD800.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = kReplacement;
        valid = false;
    }
    return extra + 1;
}

} // namespace

std::string LuUtf16ToUtf8(const char16_t *text, long count)
{
    std::string out;
    if (!text)
        return out;
    count = UnitCount(text, count);
    out.reserve(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra increment keeps
                // the low half from being read again as a lone surrogate.
                c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            } else {
                c = kReplacement;
            }
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            c = kReplacement;
        }
        LuAppendUtf8(out, c);
    }
    return out;
}

std::string LuUtf16ToUtf8(const std::u16string &text)
{
    return LuUtf16ToUtf8(text.data(), static_cast<long>(text.size()));
}

std::u16string LuUtf8ToUtf16(const char *text, long count)
{
    std::u16string out;
    if (!text)
        return out;
    count = UnitCount(text, count);
    // Enough for the whole result, since a sequence never yields more UTF-16 units than it has
    // bytes.
    out.reserve(static_cast<size_t>(count));
    const unsigned char *s = reinterpret_cast<const unsigned char *>(text);
    for (long i = 0; i < count;) {
        char32_t c;
        bool valid;
        i += DecodeUtf8(s, i, count, c, valid);
        AppendUtf16(out, c);
    }
    return out;
}

bool LuIsValidUtf8(const std::string &text)
{
    const unsigned char *s = reinterpret_cast<const unsigned char *>(text.data());
    const long count = static_cast<long>(text.size());
    for (long i = 0; i < count;) {
        char32_t c;
        bool valid;
        i += DecodeUtf8(s, i, count, c, valid);
        if (!valid)
            return false;
    }
    return true;
}

std::u16string LuUtf8ToUtf16(const std::string &text)
{
    return LuUtf8ToUtf16(text.data(), static_cast<long>(text.size()));
}

void LuAppendIntUtf16(std::u16string &out, long long value)
{
    // Unsigned arithmetic: the most negative value has no positive counterpart.
    unsigned long long magnitude = static_cast<unsigned long long>(value);
    if (value < 0) {
        out += u'-';
        // Subtraction wraps modulo 2^64, so -5, held as 2^64 - 5, becomes 5.
        magnitude = 0ull - magnitude;
    }
    // The largest magnitude, 2^63, has 19 digits, so the buffer cannot overflow.
    char16_t digits[20];
    int count = 0;
    // The body runs before the test so that zero still produces one digit. Digits come out lowest
    // first and are copied in reverse below.
    do {
        digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    while (count)
        out += digits[--count];
}

std::u16string LuIntToUtf16(long long value)
{
    std::u16string text;
    LuAppendIntUtf16(text, value);
    return text;
}

// The lead byte carries the top bits and each following byte six more: U+20AC becomes E2 82 AC.
void LuAppendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
