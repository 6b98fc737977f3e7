// Tokenizer of the binary encoding of .x files (the bytes after the 16-byte header): 16-bit
// little-endian token codes, some followed by counts and data. Every count is checked against
// the bytes that are left before anything is read or allocated.
#pragma once

#include "LuXToken.h"

#include <cstddef>
#include <cstdint>

class LuXBinaryTokenizer : public LuXTokenizer
{
public:
    // data stays owned by the caller and must outlive the tokenizer. floatSize is 4 or 8, as
    // the file header says, and is the width of every value of a float list.
    LuXBinaryTokenizer(const unsigned char *data, size_t size, int floatSize);

    bool Next(LuXToken &token) override;

private:
    bool ReadWord(uint16_t &value);
    bool ReadDWord(uint32_t &value);
    // Reads a count and checks that count items of itemSize bytes are left.
    bool ReadCount(size_t itemSize, uint32_t &count);
    bool FailHere(const std::string &what);

    const unsigned char *m_data;
    size_t m_size;
    size_t m_pos = 0;
    int m_floatSize;
};
