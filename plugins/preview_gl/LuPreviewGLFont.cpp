#include "LuPreviewGLFont.h"

#include <cstring>

namespace {

const int kColumns = LU_GL_FONT_COLUMNS;
const int kRows = LU_GL_FONT_ROWS;
const int kScale = 2;
// The letters stand on the bottom seven rows; the two above hold the marks of capitals.
const int kLetterTop = 2;

// Printable ASCII, 0x20 to 0x7E: five columns per glyph, bit 0 of each the top row.
const unsigned char kGlyphs[95][kColumns] = {
    {0x00, 0x00, 0x00, 0x00, 0x00}, // ' '
    {0x00, 0x00, 0x5F, 0x00, 0x00}, // '!'
    {0x00, 0x07, 0x00, 0x07, 0x00}, // '"'
    {0x14, 0x7F, 0x14, 0x7F, 0x14}, // '#'
    {0x24, 0x2A, 0x7F, 0x2A, 0x12}, // '$'
    {0x23, 0x13, 0x08, 0x64, 0x62}, // '%'
    {0x36, 0x49, 0x56, 0x20, 0x50}, // '&'
    {0x00, 0x00, 0x07, 0x00, 0x00}, // '''
    {0x00, 0x1C, 0x22, 0x41, 0x00}, // '('
    {0x00, 0x41, 0x22, 0x1C, 0x00}, // ')'
    {0x14, 0x08, 0x3E, 0x08, 0x14}, // '*'
    {0x08, 0x08, 0x3E, 0x08, 0x08}, // '+'
    {0x00, 0x50, 0x30, 0x00, 0x00}, // ','
    {0x08, 0x08, 0x08, 0x08, 0x08}, // '-'
    {0x00, 0x60, 0x60, 0x00, 0x00}, // '.'
    {0x20, 0x10, 0x08, 0x04, 0x02}, // '/'
    {0x3E, 0x51, 0x49, 0x45, 0x3E}, // '0'
    {0x00, 0x42, 0x7F, 0x40, 0x00}, // '1'
    {0x42, 0x61, 0x51, 0x49, 0x46}, // '2'
    {0x21, 0x41, 0x45, 0x4B, 0x31}, // '3'
    {0x18, 0x14, 0x12, 0x7F, 0x10}, // '4'
    {0x27, 0x45, 0x45, 0x45, 0x39}, // '5'
    {0x3C, 0x4A, 0x49, 0x49, 0x30}, // '6'
    {0x01, 0x71, 0x09, 0x05, 0x03}, // '7'
    {0x36, 0x49, 0x49, 0x49, 0x36}, // '8'
    {0x06, 0x49, 0x49, 0x29, 0x1E}, // '9'
    {0x00, 0x36, 0x36, 0x00, 0x00}, // ':'
    {0x00, 0x56, 0x36, 0x00, 0x00}, // ';'
    {0x08, 0x14, 0x22, 0x41, 0x00}, // '<'
    {0x14, 0x14, 0x14, 0x14, 0x14}, // '='
    {0x00, 0x41, 0x22, 0x14, 0x08}, // '>'
    {0x02, 0x01, 0x51, 0x09, 0x06}, // '?'
    {0x32, 0x49, 0x79, 0x41, 0x3E}, // '@'
    {0x7E, 0x11, 0x11, 0x11, 0x7E}, // 'A'
    {0x7F, 0x49, 0x49, 0x49, 0x36}, // 'B'
    {0x3E, 0x41, 0x41, 0x41, 0x22}, // 'C'
    {0x7F, 0x41, 0x41, 0x22, 0x1C}, // 'D'
    {0x7F, 0x49, 0x49, 0x49, 0x41}, // 'E'
    {0x7F, 0x09, 0x09, 0x09, 0x01}, // 'F'
    {0x3E, 0x41, 0x49, 0x49, 0x7A}, // 'G'
    {0x7F, 0x08, 0x08, 0x08, 0x7F}, // 'H'
    {0x00, 0x41, 0x7F, 0x41, 0x00}, // 'I'
    {0x20, 0x40, 0x41, 0x3F, 0x01}, // 'J'
    {0x7F, 0x08, 0x14, 0x22, 0x41}, // 'K'
    {0x7F, 0x40, 0x40, 0x40, 0x40}, // 'L'
    {0x7F, 0x02, 0x0C, 0x02, 0x7F}, // 'M'
    {0x7F, 0x04, 0x08, 0x10, 0x7F}, // 'N'
    {0x3E, 0x41, 0x41, 0x41, 0x3E}, // 'O'
    {0x7F, 0x09, 0x09, 0x09, 0x06}, // 'P'
    {0x3E, 0x41, 0x51, 0x21, 0x5E}, // 'Q'
    {0x7F, 0x09, 0x19, 0x29, 0x46}, // 'R'
    {0x46, 0x49, 0x49, 0x49, 0x31}, // 'S'
    {0x01, 0x01, 0x7F, 0x01, 0x01}, // 'T'
    {0x3F, 0x40, 0x40, 0x40, 0x3F}, // 'U'
    {0x1F, 0x20, 0x40, 0x20, 0x1F}, // 'V'
    {0x3F, 0x40, 0x38, 0x40, 0x3F}, // 'W'
    {0x63, 0x14, 0x08, 0x14, 0x63}, // 'X'
    {0x07, 0x08, 0x70, 0x08, 0x07}, // 'Y'
    {0x61, 0x51, 0x49, 0x45, 0x43}, // 'Z'
    {0x00, 0x7F, 0x41, 0x41, 0x00}, // '['
    {0x02, 0x04, 0x08, 0x10, 0x20}, // '\'
    {0x00, 0x41, 0x41, 0x7F, 0x00}, // ']'
    {0x04, 0x02, 0x01, 0x02, 0x04}, // '^'
    {0x40, 0x40, 0x40, 0x40, 0x40}, // '_'
    {0x00, 0x01, 0x02, 0x04, 0x00}, // '`'
    {0x20, 0x54, 0x54, 0x54, 0x78}, // 'a'
    {0x7F, 0x48, 0x44, 0x44, 0x38}, // 'b'
    {0x38, 0x44, 0x44, 0x44, 0x20}, // 'c'
    {0x38, 0x44, 0x44, 0x48, 0x7F}, // 'd'
    {0x38, 0x54, 0x54, 0x54, 0x18}, // 'e'
    {0x08, 0x7E, 0x09, 0x01, 0x02}, // 'f'
    {0x0C, 0x52, 0x52, 0x52, 0x3E}, // 'g'
    {0x7F, 0x08, 0x04, 0x04, 0x78}, // 'h'
    {0x00, 0x44, 0x7D, 0x40, 0x00}, // 'i'
    {0x20, 0x40, 0x44, 0x3D, 0x00}, // 'j'
    {0x7F, 0x10, 0x28, 0x44, 0x00}, // 'k'
    {0x00, 0x41, 0x7F, 0x40, 0x00}, // 'l'
    {0x7C, 0x04, 0x18, 0x04, 0x78}, // 'm'
    {0x7C, 0x08, 0x04, 0x04, 0x78}, // 'n'
    {0x38, 0x44, 0x44, 0x44, 0x38}, // 'o'
    {0x7C, 0x14, 0x14, 0x14, 0x08}, // 'p'
    {0x08, 0x14, 0x14, 0x18, 0x7C}, // 'q'
    {0x7C, 0x08, 0x04, 0x04, 0x08}, // 'r'
    {0x48, 0x54, 0x54, 0x54, 0x20}, // 's'
    {0x04, 0x3F, 0x44, 0x40, 0x20}, // 't'
    {0x3C, 0x40, 0x40, 0x20, 0x7C}, // 'u'
    {0x1C, 0x20, 0x40, 0x20, 0x1C}, // 'v'
    {0x3C, 0x40, 0x30, 0x40, 0x3C}, // 'w'
    {0x44, 0x28, 0x10, 0x28, 0x44}, // 'x'
    {0x0C, 0x50, 0x50, 0x50, 0x3C}, // 'y'
    {0x44, 0x64, 0x54, 0x4C, 0x44}, // 'z'
    {0x00, 0x08, 0x36, 0x41, 0x00}, // '{'
    {0x00, 0x00, 0x7F, 0x00, 0x00}, // '|'
    {0x00, 0x41, 0x36, 0x08, 0x00}, // '}'
    {0x08, 0x04, 0x08, 0x10, 0x08}, // '~'
};

// Latin-1 signs and letters that are no letter with a mark: rows from the top, '|' between
// rows, 'X' a set pixel. Seven rows stand where the letters stand; nine fill the whole cell.
struct DrawnGlyph
{
    unsigned int character;
    const char *rows;
};
const DrawnGlyph kDrawn[] = {
    {0xA0, ".....|.....|.....|.....|.....|.....|....."},             // no-break space
    {0xA1, "..X..|.....|..X..|..X..|..X..|..X..|..X.."},             // inverted !
    {0xA2, "..X..|.XXX.|X.X..|X.X..|X.X.X|.XXX.|..X.."},             // cent
    {0xA3, "..XX.|.X..X|.X...|XXX..|.X...|.X..X|XXXX."},             // pound
    {0xA4, ".....|X...X|.XXX.|.X.X.|.XXX.|X...X|....."},             // currency
    {0xA5, "X...X|.X.X.|..X..|XXXXX|..X..|XXXXX|..X.."},             // yen
    {0xA6, "..X..|..X..|..X..|.....|..X..|..X..|..X.."},             // broken bar
    {0xA7, ".XXXX|X....|.XXX.|X...X|.XXX.|....X|XXXX."},             // section
    {0xA8, ".X.X.|.....|.....|.....|.....|.....|....."},             // diaeresis
    {0xA9, ".XXX.|X...X|X.XXX|X.X.X|X.XXX|X...X|.XXX."},             // copyright
    {0xAA, ".XX..|...X.|.XXX.|X..X.|.XXX.|.....|XXXX."},             // feminine ordinal
    {0xAB, ".....|..X.X|.X.X.|X.X..|.X.X.|..X.X|....."},             // left guillemet
    {0xAC, ".....|.....|XXXXX|....X|....X|.....|....."},             // not
    {0xAD, ".....|.....|.....|XXXXX|.....|.....|....."},             // soft hyphen
    {0xAE, ".XXX.|XXX.X|XX.XX|XXX.X|XX.XX|X...X|.XXX."},             // registered
    {0xAF, "XXXXX|.....|.....|.....|.....|.....|....."},             // macron
    {0xB0, ".XX..|X..X.|X..X.|.XX..|.....|.....|....."},             // degree
    {0xB1, "..X..|..X..|XXXXX|..X..|..X..|.....|XXXXX"},             // plus-minus
    {0xB2, "XX...|..X..|.X...|XXX..|.....|.....|....."},             // superscript 2
    {0xB3, "XX...|..X..|.X...|..X..|XX...|.....|....."},             // superscript 3
    {0xB4, "...X.|..X..|.....|.....|.....|.....|....."},             // acute
    {0xB5, ".....|.....|X..X.|X..X.|X..X.|XXX.X|X...."},             // micro
    {0xB6, ".XXXX|XXX.X|XXX.X|.XX.X|..X.X|..X.X|..X.X"},             // pilcrow
    {0xB7, ".....|.....|.....|..X..|.....|.....|....."},             // middle dot
    {0xB8, ".....|.....|.....|.....|.....|..X..|.XX.."},             // cedilla
    {0xB9, ".X...|XX...|.X...|XXX..|.....|.....|....."},             // superscript 1
    {0xBA, ".XX..|X..X.|X..X.|.XX..|.....|XXXX.|....."},             // masculine ordinal
    {0xBB, ".....|X.X..|.X.X.|..X.X|.X.X.|X.X..|....."},             // right guillemet
    {0xBC, "X....|X..X.|X.X..|.X..X|X..XX|..XXX|....X"},             // one quarter
    {0xBD, "X....|X..X.|X.X..|.XXX.|X...X|...X.|..XXX"},             // one half
    {0xBE, "XX...|.X..X|XX.X.|.XX.X|XX.XX|..XXX|....X"},             // three quarters
    {0xBF, "..X..|.....|..X..|.X...|X....|X...X|.XXX."},             // inverted ?
    {0xC6, ".XXXX|X.X..|X.X..|XXXXX|X.X..|X.X..|X.XXX"},             // AE
    {0xC7, ".....|.XXX.|X...X|X....|X....|X...X|.XXX.|..X..|.XX.."}, // C cedilla
    {0xD0, "XXX..|X..X.|X...X|XXX.X|X...X|X..X.|XXX.."},             // Eth
    {0xD7, ".....|X...X|.X.X.|..X..|.X.X.|X...X|....."},             // multiplication
    {0xD8, ".XXX.|X..XX|X.X.X|X.X.X|X.X.X|XX..X|.XXX."},             // O stroke
    {0xDE, "X....|XXXX.|X...X|X...X|XXXX.|X....|X...."},             // Thorn
    {0xDF, ".XX..|X..X.|X..X.|X.X..|X..X.|X..X.|X.X.."},             // sharp s
    {0xE6, ".....|.....|XX.X.|..X.X|.XXXX|X.X..|.X.XX"},             // ae
    {0xE7, ".....|.....|.....|.XXX.|X....|X....|X...X|.XXX.|.XX.."}, // c cedilla
    {0xF0, ".X.X.|..X..|.X.X.|....X|.XXXX|X...X|.XXX."},             // eth
    {0xF7, ".....|..X..|.....|XXXXX|.....|..X..|....."},             // division
    {0xF8, ".....|.....|.XXX.|X..XX|X.X.X|XX..X|.XXX."},             // o stroke
    {0xFE, "X....|X....|XXXX.|X...X|XXXX.|X....|X...."},             // thorn
};

// The marks above letters: per column, bit 0 the upper and bit 1 the lower of two rows.
enum MarkType { GRAVE, ACUTE, CIRCUMFLEX, TILDE, DIAERESIS, RING };
const unsigned char kMarks[][kColumns] = {
    {0, 1, 2, 0, 0}, // grave
    {0, 0, 2, 1, 0}, // acute
    {0, 2, 1, 2, 0}, // circumflex
    {2, 1, 2, 1, 0}, // tilde
    {0, 1, 0, 1, 0}, // diaeresis (one row, apart from the letter)
    {0, 3, 1, 3, 0}, // ring
};

// Latin-1 letters drawn as a letter with a mark: above the capitals in the top two rows, above
// the small letters in the two rows their tops leave free. 'i' stands for the dotless i.
struct MarkedGlyph
{
    unsigned int character;
    char letter;
    MarkType mark;
};
const MarkedGlyph kMarked[] = {
    {0xC0, 'A', GRAVE},      {0xC1, 'A', ACUTE},      {0xC2, 'A', CIRCUMFLEX},
    {0xC3, 'A', TILDE},      {0xC4, 'A', DIAERESIS},  {0xC5, 'A', RING},
    {0xC8, 'E', GRAVE},      {0xC9, 'E', ACUTE},      {0xCA, 'E', CIRCUMFLEX},
    {0xCB, 'E', DIAERESIS},  {0xCC, 'I', GRAVE},      {0xCD, 'I', ACUTE},
    {0xCE, 'I', CIRCUMFLEX}, {0xCF, 'I', DIAERESIS},  {0xD1, 'N', TILDE},
    {0xD2, 'O', GRAVE},      {0xD3, 'O', ACUTE},      {0xD4, 'O', CIRCUMFLEX},
    {0xD5, 'O', TILDE},      {0xD6, 'O', DIAERESIS},  {0xD9, 'U', GRAVE},
    {0xDA, 'U', ACUTE},      {0xDB, 'U', CIRCUMFLEX}, {0xDC, 'U', DIAERESIS},
    {0xDD, 'Y', ACUTE},      {0xE0, 'a', GRAVE},      {0xE1, 'a', ACUTE},
    {0xE2, 'a', CIRCUMFLEX}, {0xE3, 'a', TILDE},      {0xE4, 'a', DIAERESIS},
    {0xE5, 'a', RING},       {0xE8, 'e', GRAVE},      {0xE9, 'e', ACUTE},
    {0xEA, 'e', CIRCUMFLEX}, {0xEB, 'e', DIAERESIS},  {0xEC, 'i', GRAVE},
    {0xED, 'i', ACUTE},      {0xEE, 'i', CIRCUMFLEX}, {0xEF, 'i', DIAERESIS},
    {0xF1, 'n', TILDE},      {0xF2, 'o', GRAVE},      {0xF3, 'o', ACUTE},
    {0xF4, 'o', CIRCUMFLEX}, {0xF5, 'o', TILDE},      {0xF6, 'o', DIAERESIS},
    {0xF9, 'u', GRAVE},      {0xFA, 'u', ACUTE},      {0xFB, 'u', CIRCUMFLEX},
    {0xFC, 'u', DIAERESIS},  {0xFD, 'y', ACUTE},
};

const unsigned char kDotlessI[kColumns] = {0x00, 0x44, 0x7C, 0x40, 0x00};

// A letter of the ASCII table in the cell's columns, standing on its bottom rows.
void Letter(const unsigned char *glyph, uint16_t columns[kColumns])
{
    for (int x = 0; x < kColumns; ++x)
        columns[x] = static_cast<uint16_t>(glyph[x] << kLetterTop);
}

bool Drawn(const DrawnGlyph &drawn, uint16_t columns[kColumns])
{
    int rowCount = 1;
    for (const char *c = drawn.rows; *c; ++c)
        rowCount += *c == '|';
    int row = rowCount == kRows ? 0 : kLetterTop;
    int x = 0;
    for (const char *c = drawn.rows; *c; ++c) {
        if (*c == '|') {
            ++row;
            x = 0;
        } else {
            if (*c == 'X' && x < kColumns && row < kRows)
                columns[x] = static_cast<uint16_t>(columns[x] | (1u << row));
            ++x;
        }
    }
    return true;
}

} // namespace

bool LuGLFontGlyph(unsigned int character, uint16_t columns[LU_GL_FONT_COLUMNS])
{
    for (int x = 0; x < kColumns; ++x)
        columns[x] = 0;
    if (character >= 0x20 && character <= 0x7E) {
        Letter(kGlyphs[character - 0x20], columns);
        return true;
    }
    for (const DrawnGlyph &drawn : kDrawn)
        if (drawn.character == character)
            return Drawn(drawn, columns);
    for (const MarkedGlyph &marked : kMarked) {
        if (marked.character != character)
            continue;
        Letter(marked.letter == 'i' ? kDotlessI : kGlyphs[marked.letter - 0x20], columns);
        // Small letters keep the two rows above them free: the mark goes there.
        const int markTop = marked.letter >= 'a' ? kLetterTop : 0;
        for (int x = 0; x < kColumns; ++x)
            columns[x] = static_cast<uint16_t>(columns[x] | (kMarks[marked.mark][x] << markTop));
        return true;
    }
    return false;
}

std::vector<std::u16string> LuGLWrapLine(const std::u16string &line, int maxCharacters)
{
    std::vector<std::u16string> pieces;
    const size_t most = static_cast<size_t>(maxCharacters > 0 ? maxCharacters : 1);
    size_t start = 0;
    while (start < line.size()) {
        if (line.size() - start <= most) {
            pieces.push_back(line.substr(start));
            break;
        }
        size_t end = start + most;
        const size_t blank = line.rfind(u' ', end);
        const bool atBlank = blank != std::u16string::npos && blank > start;
        size_t next = end;
        if (atBlank) {
            next = blank;
            while (next < line.size() && line[next] == u' ')
                ++next;
            end = blank;
            while (end > start && line[end - 1] == u' ')
                --end;
        }
        pieces.push_back(line.substr(start, end - start));
        start = next;
    }
    return pieces;
}

GLuint LuGLBuildFontLists(const LuGLEntryPoints &gl)
{
    const GLsizei count = 255;
    GLuint base = gl.glGenLists(count);
    if (base == 0)
        return 0;
    // glBitmap rows run from the bottom up, each row's bytes left to right, most significant
    // bit first; rows are packed without padding.
    const int width = kColumns * kScale;
    const int height = kRows * kScale;
    const int rowBytes = (width + 7) / 8;
    GLint alignment = 4;
    gl.glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    unsigned char bitmap[kRows * kScale * 2];
    for (GLsizei c = 0; c < count; ++c) {
        std::memset(bitmap, 0, sizeof(bitmap));
        uint16_t glyph[kColumns];
        if (LuGLFontGlyph(static_cast<unsigned int>(c), glyph)) {
            for (int y = 0; y < height; ++y) {
                const int glyphRow = kRows - 1 - y / kScale; // bottom row first
                for (int x = 0; x < width; ++x)
                    if (glyph[x / kScale] & (1 << glyphRow))
                        bitmap[y * rowBytes + x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
            }
        }
        gl.glNewList(base + static_cast<GLuint>(c), GL_COMPILE);
        gl.glBitmap(width, height, 0.0f, 0.0f, static_cast<GLfloat>(LU_GL_FONT_ADVANCE), 0.0f,
                    bitmap);
        gl.glEndList();
    }
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return base;
}
