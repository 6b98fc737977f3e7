// Tokenizer of the text encoding of .x files (the bytes after the 16-byte header).
#pragma once

#include "LuXToken.h"

#include <cstddef>

class LuXTextTokenizer : public LuXTokenizer
{
public:
    // data stays owned by the caller and must outlive the tokenizer.
    LuXTextTokenizer(const unsigned char *data, size_t size);

    bool Next(LuXToken &token) override;

private:
    bool SkipSpaceAndComments();
    bool ReadNumber(LuXToken &token);
    bool ReadName(LuXToken &token);
    bool ReadString(LuXToken &token);
    bool ReadGuid(LuXToken &token);
    bool FailHere(const std::string &what);

    const unsigned char *m_data;
    size_t m_size;
    size_t m_pos = 0;
    int m_line = 1;
};
