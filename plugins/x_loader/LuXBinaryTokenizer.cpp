/*
 * Turns the binary body of a .x file into the same tokens the parser takes from text. Each call
 * reads a 16-bit code at the current position, then whatever data that code carries, and leaves
 * the position at the next code. Single integers, integer lists and float lists all come out as
 * one kind of token holding doubles. The position never passes the end of the data, which the
 * bounds checks rely on when they subtract it from the size.
 */
#include "LuXBinaryTokenizer.h"

#include <cstring>

namespace {

// Token codes of the binary encoding.
enum : uint16_t {
    LU_XB_NAME = 1,
    LU_XB_STRING = 2,
    LU_XB_INTEGER = 3,
    LU_XB_GUID = 5,
    LU_XB_INTEGER_LIST = 6,
    LU_XB_FLOAT_LIST = 7,
    LU_XB_OBRACE = 10,
    LU_XB_CBRACE = 11,
    LU_XB_OPAREN = 12,
    LU_XB_CPAREN = 13,
    LU_XB_OBRACKET = 14,
    LU_XB_CBRACKET = 15,
    LU_XB_OANGLE = 16,
    LU_XB_CANGLE = 17,
    LU_XB_DOT = 18,
    LU_XB_COMMA = 19,
    LU_XB_SEMICOLON = 20,
    LU_XB_TEMPLATE = 31,
    LU_XB_WORD = 40,
    LU_XB_DWORD = 41,
    LU_XB_FLOAT = 42,
    LU_XB_DOUBLE = 43,
    LU_XB_CHAR = 44,
    LU_XB_UCHAR = 45,
    LU_XB_SWORD = 46,
    LU_XB_SDWORD = 47,
    LU_XB_VOID = 48,
    LU_XB_LPSTR = 49,
    LU_XB_UNICODE = 50,
    LU_XB_CSTRING = 51,
    LU_XB_ARRAY = 52
};

} // namespace

// A float size other than 8 is taken as 4, so the item size that ReadCount divides by is never
// zero.
LuXBinaryTokenizer::LuXBinaryTokenizer(const unsigned char *data, size_t size, int floatSize)
    : m_data(data)
    , m_size(size)
    , m_floatSize(floatSize == 8 ? 8 : 4)
{}

bool LuXBinaryTokenizer::FailHere(const std::string &what)
{
    // The position starts after the 16-byte header, so 16 is added to give an offset in the file:
    // position 0 is reported as byte 16. For a compressed file the offset counts expanded bytes.
    return Fail("byte " + std::to_string(m_pos + 16) + ": " + what);
}

bool LuXBinaryTokenizer::ReadWord(uint16_t &value)
{
    if (m_size - m_pos < 2)
        return FailHere("the file ends inside a token");
    // Low byte first: the bytes 1F 00 give 31, the code of a template.
    value = static_cast<uint16_t>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
    m_pos += 2;
    return true;
}

bool LuXBinaryTokenizer::ReadDWord(uint32_t &value)
{
    if (m_size - m_pos < 4)
        return FailHere("the file ends inside a token");
    // Each byte is widened before it is shifted; a byte of 0x80 or more shifted by 24 as a plain
    // int would overflow into the sign.
    value = static_cast<uint32_t>(m_data[m_pos]) | (static_cast<uint32_t>(m_data[m_pos + 1]) << 8) |
            (static_cast<uint32_t>(m_data[m_pos + 2]) << 16) |
            (static_cast<uint32_t>(m_data[m_pos + 3]) << 24);
    m_pos += 4;
    return true;
}

bool LuXBinaryTokenizer::ReadCount(size_t itemSize, uint32_t &count)
{
    if (!ReadDWord(count))
        return false;
    // Dividing the bytes left avoids a product of count and itemSize that could overflow. With 10
    // bytes left and 4-byte items, 10 / 4 = 2, so a count of 2 passes and 3 is refused.
    if (count > (m_size - m_pos) / itemSize)
        return FailHere("a count of " + std::to_string(count) + " runs past the end of the file");
    return true;
}

bool LuXBinaryTokenizer::Next(LuXToken &token)
{
    token.text.clear();
    token.numbers.clear();
    // Running out exactly between two tokens is a normal end, and further calls report it again.
    // One stray byte is not: it gets past this test and fails in ReadWord.
    if (m_pos >= m_size) {
        token.type = LU_XTOKEN_END;
        return true;
    }
    uint16_t code = 0;
    if (!ReadWord(code))
        return false;
    uint32_t count = 0;
    switch (code) {
    // Names and strings share one layout, a 32-bit length and then that many bytes with no
    // terminator, so the length alone delimits the text.
    case LU_XB_NAME:
    case LU_XB_STRING:
        if (!ReadCount(1, count))
            return false;
        token.text.assign(reinterpret_cast<const char *>(m_data + m_pos), count);
        m_pos += count;
        token.type = code == LU_XB_NAME ? LU_XTOKEN_NAME : LU_XTOKEN_STRING;
        if (code == LU_XB_STRING) {
            // A string carries the separator that ends it as one more token code (2 bytes).
            // A separator padded to 4 bytes (as this reader once expected, and a writer that
            // followed it would write) still reads: no token has code 0, so a zero word right
            // after the separator can only be padding.
            uint16_t terminator = 0;
            if (!ReadWord(terminator))
                return false;
            if (terminator != LU_XB_COMMA && terminator != LU_XB_SEMICOLON)
                return FailHere("a string is not ended by a separator");
            // For the bytes 14 00 00 00 the separator is 20 and the two zero bytes after it are
            // skipped. Left in place, they would be read as token code 0 and refused.
            if (m_size - m_pos >= 2 && m_data[m_pos] == 0 && m_data[m_pos + 1] == 0)
                m_pos += 2;
        }
        return true;
    case LU_XB_INTEGER: {
        uint32_t value = 0;
        if (!ReadDWord(value))
            return false;
        token.type = LU_XTOKEN_NUMBERS;
        // Integers are taken as unsigned, so FF FF FF FF becomes 4294967295.
        token.numbers.push_back(value);
        return true;
    }
    case LU_XB_GUID:
        if (m_size - m_pos < 16)
            return FailHere("the file ends inside a GUID");
        // The GUID's value is dropped; the parser needs to know only that one stood here.
        m_pos += 16;
        token.type = LU_XTOKEN_GUID;
        return true;
    case LU_XB_INTEGER_LIST: {
        if (!ReadCount(4, count))
            return false;
        token.numbers.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t value = 0;
            // The result needs no check, because ReadCount has already established that 4 * count
            // bytes are left.
            ReadDWord(value);
            token.numbers[i] = value;
        }
        token.type = LU_XTOKEN_NUMBERS;
        return true;
    }
    case LU_XB_FLOAT_LIST: {
        if (!ReadCount(static_cast<size_t>(m_floatSize), count))
            return false;
        token.numbers.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            if (m_floatSize == 8) {
                double value = 0.0;
                // Copied bytewise because the data may lie at any alignment, which a cast to a
                // double or float pointer would not allow.
                std::memcpy(&value, m_data + m_pos, 8);
                token.numbers[i] = value;
            } else {
                float value = 0.0f;
                std::memcpy(&value, m_data + m_pos, 4);
                token.numbers[i] = value;
            }
            m_pos += static_cast<size_t>(m_floatSize);
        }
        token.type = LU_XTOKEN_NUMBERS;
        return true;
    }
    case LU_XB_OBRACE:
        token.type = LU_XTOKEN_OBRACE;
        return true;
    case LU_XB_CBRACE:
        token.type = LU_XTOKEN_CBRACE;
        return true;
    case LU_XB_COMMA:
    // Both separators become one token type, so the parser cannot tell a comma from a semicolon.
    case LU_XB_SEMICOLON:
        token.type = LU_XTOKEN_SEPARATOR;
        return true;
    case LU_XB_TEMPLATE:
        token.type = LU_XTOKEN_TEMPLATE;
        return true;
    // These codes are recognised so that the parser can step over template declarations; it
    // refuses the resulting token anywhere else.
    case LU_XB_OPAREN:
    case LU_XB_CPAREN:
    case LU_XB_OBRACKET:
    case LU_XB_CBRACKET:
    case LU_XB_OANGLE:
    case LU_XB_CANGLE:
    case LU_XB_DOT:
    case LU_XB_WORD:
    case LU_XB_DWORD:
    case LU_XB_FLOAT:
    case LU_XB_DOUBLE:
    case LU_XB_CHAR:
    case LU_XB_UCHAR:
    case LU_XB_SWORD:
    case LU_XB_SDWORD:
    case LU_XB_VOID:
    case LU_XB_LPSTR:
    case LU_XB_UNICODE:
    case LU_XB_CSTRING:
    case LU_XB_ARRAY:
        token.type = LU_XTOKEN_OTHER;
        return true;
    default:
        // Steps back over the code so that the message points at its first byte: an unknown code
        // at the very start is reported at byte 16, not 18.
        m_pos -= 2;
        return FailHere("unknown token code " + std::to_string(code));
    }
}
