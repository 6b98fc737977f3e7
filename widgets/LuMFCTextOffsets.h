// Offsets between the two encodings the code control deals with: the edit component stores
// UTF-8 and counts positions in bytes, while the system's text, its parsers and its tips count
// UTF-16 code units. Offsets outside the text are clamped to it; an offset inside a multi-byte
// sequence or between the halves of a surrogate pair maps to the start of that character.
#pragma once

#include <string>

class LuMFCTextOffsets
{
public:
    // The UTF-16 index of the character at byteOffset of the UTF-8 text (length bytes).
    static int Utf8ToUtf16(const char *text, int length, int byteOffset);
    // The byte offset in the UTF-8 text (length bytes) of the character at UTF-16 index.
    static int Utf16ToUtf8(const char *text, int length, int utf16Offset);

    static int Utf8ToUtf16(const std::string &text, int byteOffset)
    {
        return Utf8ToUtf16(text.data(), static_cast<int>(text.size()), byteOffset);
    }
    static int Utf16ToUtf8(const std::string &text, int utf16Offset)
    {
        return Utf16ToUtf8(text.data(), static_cast<int>(text.size()), utf16Offset);
    }
};
