/*
 * Checks the conversion of offsets between UTF-8 bytes and UTF-16 units in both directions, with
 * the string converter as the measure: a boundary's unit offset must equal the length of the
 * converted text before it. One line of mixed character widths serves the first two tests, and
 * broken UTF-8 the last. Offsets inside a character go back to its start, and offsets outside the
 * text are limited to its ends.
 */
#include "LuMFCTextOffsets.h"

#include "LuUnicode.h"

#include <gtest/gtest.h>

namespace {

// A line with one-, two-, three- and four-byte characters (the last one a surrogate pair).
const std::string kLine = u8"float4 é = tex2D(s, uv); // 日本 \U0001D11E x";

TEST(LuMFCTextOffsets, EveryByteBoundaryAgreesWithTheConverter)
{
    // The loop includes the offset just past the last byte; the 0 used there keeps it from being
    // skipped.
    for (int b = 0; b <= static_cast<int>(kLine.size()); ++b) {
        unsigned char c = b < static_cast<int>(kLine.size()) ? kLine[static_cast<size_t>(b)] : 0;
        // Continuation bytes have the form 10xxxxxx. A prefix cut there would end in a broken
        // character and give no valid length to compare with.
        if ((c & 0xC0) == 0x80)
            continue; // not a character boundary
        SCOPED_TRACE(b);
        int units = static_cast<int>(LuUtf8ToUtf16(kLine.substr(0, static_cast<size_t>(b))).size());
        EXPECT_EQ(LuMFCTextOffsets::Utf8ToUtf16(kLine, b), units);
        EXPECT_EQ(LuMFCTextOffsets::Utf16ToUtf8(kLine, units), b);
    }
}

TEST(LuMFCTextOffsets, OffsetsInsideCharactersAndOutsideTheText)
{
    // Only ASCII stands before the é, so its byte and unit offsets are both 7 and e can serve as
    // either. The later characters need a converted prefix.
    const size_t e = kLine.find(u8"é");
    const size_t kanji = kLine.find(u8"日");
    const size_t clef = kLine.find(u8"\U0001D11E");
    const int clefUnit = static_cast<int>(LuUtf8ToUtf16(kLine.substr(0, clef)).size());
    const int total = static_cast<int>(LuUtf8ToUtf16(kLine).size());
    struct Case
    {
        const char *what;
        bool toUtf16;
        // Bytes in and units out when toUtf16 is set, the reverse otherwise.
        int in;
        int out;
    } cases[] = {
        {"second byte of e-acute", true, static_cast<int>(e + 1), static_cast<int>(e)},
        {"third byte of a kanji", true, static_cast<int>(kanji + 2),
         static_cast<int>(LuUtf8ToUtf16(kLine.substr(0, kanji)).size())},
        {"inside the four-byte clef", true, static_cast<int>(clef + 3), clefUnit},
        {"after the clef", true, static_cast<int>(clef + 4), clefUnit + 2},
        {"negative byte", true, -5, 0},
        {"past the end in bytes", true, 1000, total},
        {"between the surrogates", false, clefUnit + 1, static_cast<int>(clef)},
        {"negative unit", false, -1, 0},
        {"past the end in units", false, 1000, static_cast<int>(kLine.size())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.toUtf16)
            EXPECT_EQ(LuMFCTextOffsets::Utf8ToUtf16(kLine, c.in), c.out);
        else
            EXPECT_EQ(LuMFCTextOffsets::Utf16ToUtf8(kLine, c.in), c.out);
    }
}

TEST(LuMFCTextOffsets, BrokenSequencesCountOneUnitPerByte)
{
    // A lead byte without its continuation and a stray continuation byte: each becomes one
    // replacement character, as the converter makes them.
    const std::string text = "a\xE6z\x80q";
    EXPECT_EQ(LuUtf8ToUtf16(text).size(), 5u);
    for (int b = 0; b <= 5; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(LuMFCTextOffsets::Utf8ToUtf16(text, b), b);
        EXPECT_EQ(LuMFCTextOffsets::Utf16ToUtf8(text, b), b);
    }
    // Null text gives 0 even though the other arguments are not zero.
    EXPECT_EQ(LuMFCTextOffsets::Utf8ToUtf16(nullptr, 4, 2), 0);
}

} // namespace
