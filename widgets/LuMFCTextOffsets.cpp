#include "LuMFCTextOffsets.h"

namespace {

// Bytes taken by the UTF-8 sequence that starts with lead, and UTF-16 units of its character.
// Malformed bytes count as one byte and one unit (the converters turn them into U+FFFD).
void SequenceSize(unsigned char lead, int &bytes, int &units)
{
    if (lead < 0x80) {
        bytes = 1;
        units = 1;
    } else if ((lead & 0xE0) == 0xC0) {
        bytes = 2;
        units = 1;
    } else if ((lead & 0xF0) == 0xE0) {
        bytes = 3;
        units = 1;
    } else if ((lead & 0xF8) == 0xF0) {
        bytes = 4;
        units = 2;
    } else {
        bytes = 1;
        units = 1;
    }
}

// The real length of the sequence at text[i]: a truncated or broken sequence ends at the first
// byte that is not a continuation byte.
int CheckedSequence(const char *text, int length, int i, int &units)
{
    int bytes;
    SequenceSize(static_cast<unsigned char>(text[i]), bytes, units);
    for (int k = 1; k < bytes; ++k) {
        if (i + k >= length || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
            units = 1;
            return k;
        }
    }
    return bytes;
}

// Where a walk through the text stopped: bytes read and the UTF-16 units they make.
struct TextPosition
{
    int bytes = 0;
    int units = 0;
};

// Walks the text whole sequence by whole sequence while the next one ends at or before limit,
// counted in bytes or in UTF-16 units; a sequence is never split.
TextPosition WalkTo(const char *text, int length, int limit, bool limitInBytes)
{
    TextPosition at;
    while (at.bytes < length) {
        int units;
        const int bytes = CheckedSequence(text, length, at.bytes, units);
        if ((limitInBytes ? at.bytes + bytes : at.units + units) > limit)
            break;
        at.bytes += bytes;
        at.units += units;
    }
    return at;
}

} // namespace

int LuMFCTextOffsets::Utf8ToUtf16(const char *text, int length, int byteOffset)
{
    if (!text || length <= 0 || byteOffset <= 0)
        return 0;
    return WalkTo(text, length, byteOffset, true).units;
}

int LuMFCTextOffsets::Utf16ToUtf8(const char *text, int length, int utf16Offset)
{
    if (!text || length <= 0 || utf16Offset <= 0)
        return 0;
    return WalkTo(text, length, utf16Offset, false).bytes;
}
