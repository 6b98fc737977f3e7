/*
 * Cuts the text into one token per Next call; m_pos only moves forward and m_line counts the
 * newlines passed, so that an error can name its line. Next skips blanks and comments, then picks
 * a reader from the first character or two, and a reader that succeeds leaves m_pos just past its
 * token. The caller can reuse one token, since Next empties its text and numbers before a reader
 * fills them. A failed call does not step over the bad text, so reading cannot resume after it.
 */
#include "LuXTextTokenizer.h"

#include <charconv>

namespace {

bool IsNameStart(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsNameChar(unsigned char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// Deliberately wider than the grammar of a number: 1.2.3 is taken as one run, which ReadNumber
// refuses, where a narrower set would split it into 1.2 and .3.
bool IsNumberChar(unsigned char c)
{
    return IsDigit(c) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
}

// Longest text a GUID between angle brackets can take, with some room for blanks.
const size_t LU_X_MAX_GUID_TEXT = 64;

} // namespace

LuXTextTokenizer::LuXTextTokenizer(const unsigned char *data, size_t size)
    : m_data(data)
    , m_size(size)
{}

bool LuXTextTokenizer::FailHere(const std::string &what)
{
    return Fail("line " + std::to_string(m_line) + ": " + what);
}

bool LuXTextTokenizer::SkipSpaceAndComments()
{
    while (m_pos < m_size) {
        const unsigned char c = m_data[m_pos];
        if (c == '\n') {
            ++m_line;
            ++m_pos;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++m_pos;
        } else if (c == '#' || (c == '/' && m_pos + 1 < m_size && m_data[m_pos + 1] == '/')) {
            while (m_pos < m_size && m_data[m_pos] != '\n')
                ++m_pos;
        } else {
            return true;
        }
    }
    return true;
}

bool LuXTextTokenizer::Next(LuXToken &token)
{
    SkipSpaceAndComments();
    token.text.clear();
    token.numbers.clear();
    if (m_pos >= m_size) {
        token.type = LU_XTOKEN_END;
        return true;
    }
    const unsigned char c = m_data[m_pos];
    // Past the end this is zero, neither digit nor dot, so a sign or dot as the last byte starts
    // no number.
    const unsigned char next = m_pos + 1 < m_size ? m_data[m_pos + 1] : 0;
    switch (c) {
    case '{':
        ++m_pos;
        token.type = LU_XTOKEN_OBRACE;
        return true;
    case '}':
        ++m_pos;
        token.type = LU_XTOKEN_CBRACE;
        return true;
    case ',':
    case ';':
        ++m_pos;
        token.type = LU_XTOKEN_SEPARATOR;
        return true;
    case '[':
    case ']':
        ++m_pos;
        token.type = LU_XTOKEN_OTHER;
        return true;
    case '"':
        return ReadString(token);
    case '<':
        return ReadGuid(token);
    default:
        break;
    }
    // -5 and -.5 are numbers; a lone sign falls through to the error at the end.
    const bool signedNumber = (c == '-' || c == '+') && (IsDigit(next) || next == '.');
    if (IsDigit(c) || signedNumber || (c == '.' && IsDigit(next)))
        return ReadNumber(token);
    if (c == '.') {
        // The "[...]" of an open template.
        ++m_pos;
        token.type = LU_XTOKEN_OTHER;
        return true;
    }
    if (IsNameStart(c))
        return ReadName(token);
    return FailHere("unexpected character (code " + std::to_string(c) + ")");
}

bool LuXTextTokenizer::ReadNumber(LuXToken &token)
{
    size_t end = m_pos;
    while (end < m_size && IsNumberChar(m_data[end]))
        ++end;
    const char *first = reinterpret_cast<const char *>(m_data + m_pos);
    const char *last = reinterpret_cast<const char *>(m_data + end);
    // from_chars accepts a leading minus but no plus.
    if (*first == '+')
        ++first;
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(first, last, value);
    // The whole run must be used up: for 1.2.3 the conversion stops at the second dot, short of
    // last. A value outside the range of double sets ec instead.
    if (result.ec != std::errc() || result.ptr != last)
        return FailHere("malformed number");
    m_pos = end;
    token.type = LU_XTOKEN_NUMBERS;
    token.numbers.push_back(value);
    return true;
}

bool LuXTextTokenizer::ReadName(LuXToken &token)
{
    const size_t start = m_pos;
    while (m_pos < m_size && IsNameChar(m_data[m_pos]))
        ++m_pos;
    token.text.assign(reinterpret_cast<const char *>(m_data + start), m_pos - start);
    token.type = token.text == "template" ? LU_XTOKEN_TEMPLATE : LU_XTOKEN_NAME;
    return true;
}

bool LuXTextTokenizer::ReadString(LuXToken &token)
{
    // There are no escapes: the next quote ends the string, and a backslash is kept as text. Line
    // breaks are allowed inside.
    const size_t start = ++m_pos;
    while (m_pos < m_size && m_data[m_pos] != '"') {
        if (m_data[m_pos] == '\n')
            ++m_line;
        ++m_pos;
    }
    if (m_pos >= m_size)
        return FailHere("the file ends inside a string");
    token.text.assign(reinterpret_cast<const char *>(m_data + start), m_pos - start);
    ++m_pos;
    token.type = LU_XTOKEN_STRING;
    return true;
}

bool LuXTextTokenizer::ReadGuid(LuXToken &token)
{
    const size_t start = ++m_pos;
    // Stops after 65 characters at most, so a stray < does not scan the rest of the file.
    while (m_pos < m_size && m_data[m_pos] != '>' && m_pos - start <= LU_X_MAX_GUID_TEXT) {
        const unsigned char c = m_data[m_pos];
        const bool hex = IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex && c != '-' && c != ' ' && c != '\t')
            return FailHere("malformed GUID");
        ++m_pos;
    }
    if (m_pos >= m_size || m_data[m_pos] != '>')
        return FailHere("unterminated GUID");
    ++m_pos;
    // The digits are checked but not handed on; text stays empty.
    token.type = LU_XTOKEN_GUID;
    return true;
}
