// The overlay font's characters and the wrapping of lines wider than the view: every printable
// character of Latin-1 has a glyph (a letter with a mark is the letter with the mark above it),
// and a line is broken where it fits.
#include "LuPreviewGLFont.h"

#include <gtest/gtest.h>

namespace {

int Pixels(const uint16_t columns[LU_GL_FONT_COLUMNS], int firstRow, int lastRow)
{
    int count = 0;
    for (int x = 0; x < LU_GL_FONT_COLUMNS; ++x)
        for (int row = firstRow; row <= lastRow; ++row)
            count += (columns[x] >> row) & 1;
    return count;
}

TEST(LuPreviewGLFontTest, EveryPrintableLatin1CharacterHasAGlyph)
{
    for (unsigned int c = 0; c < 255; ++c) {
        SCOPED_TRACE(c);
        uint16_t columns[LU_GL_FONT_COLUMNS];
        const bool printable = (c >= 0x20 && c <= 0x7E) || c >= 0xA0;
        EXPECT_EQ(printable, LuGLFontGlyph(c, columns));
        const bool blank = c == 0x20 || c == 0xA0 || !printable;
        EXPECT_EQ(blank, Pixels(columns, 0, LU_GL_FONT_ROWS - 1) == 0);
    }
}

TEST(LuPreviewGLFontTest, ALetterWithAMarkIsTheLetterWithTheMarkAboveIt)
{
    struct Case
    {
        unsigned int marked;
        unsigned int letter;
        int markTop; // the two rows the mark takes
    };
    const Case cases[] = {{0xE4, 'a', 2}, {0xC4, 'A', 0}, {0xF6, 'o', 2}, {0xD6, 'O', 0},
                          {0xFC, 'u', 2}, {0xE9, 'e', 2}, {0xC9, 'E', 0}, {0xF1, 'n', 2},
                          {0xC5, 'A', 0}, {0xDD, 'Y', 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.marked);
        uint16_t marked[LU_GL_FONT_COLUMNS], letter[LU_GL_FONT_COLUMNS];
        ASSERT_TRUE(LuGLFontGlyph(c.marked, marked));
        ASSERT_TRUE(LuGLFontGlyph(c.letter, letter));
        EXPECT_EQ(0, Pixels(letter, c.markTop, c.markTop + 1)) << "the rows are free";
        EXPECT_GT(Pixels(marked, c.markTop, c.markTop + 1), 0) << "the mark";
        for (int x = 0; x < LU_GL_FONT_COLUMNS; ++x)
            EXPECT_EQ(letter[x], marked[x] & ~(3u << c.markTop)) << "column " << x;
    }
    // The small i loses its dot (the middle column's top row) under a mark.
    uint16_t i[LU_GL_FONT_COLUMNS], iDot[LU_GL_FONT_COLUMNS];
    ASSERT_TRUE(LuGLFontGlyph(0xEF, i) && LuGLFontGlyph('i', iDot));
    EXPECT_TRUE(iDot[2] & (1u << 2));
    EXPECT_FALSE(i[2] & (1u << 2));
}

TEST(LuPreviewGLFontTest, ALineWiderThanTheViewBreaksWhereItFits)
{
    struct Case
    {
        std::u16string line;
        int fits;
        std::vector<std::u16string> pieces;
    };
    const Case cases[] = {
        {u"2304 triangles and 1225 vertices", 27, {u"2304 triangles and 1225", u"vertices"}},
        {u"2304 triangles and 1225 vertices", 40, {u"2304 triangles and 1225 vertices"}},
        {u"abcdefghij", 4, {u"abcd", u"efgh", u"ij"}},
        {u"ab  cd", 3, {u"ab", u"cd"}},
        {u"abc def", 3, {u"abc", u"def"}},
        {u"", 10, {}},
        {u"abc", 0, {u"a", u"b", u"c"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.line.begin(), c.line.end()) + " in " + std::to_string(c.fits));
        EXPECT_EQ(c.pieces, LuGLWrapLine(c.line, c.fits));
    }
}

} // namespace
