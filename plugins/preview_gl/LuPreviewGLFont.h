// The overlay font: display lists of glBitmap glyphs made from a bitmap font compiled into the
// viewer, so the overlays look the same wherever the program runs. It covers the characters the
// window's lists stand for, 0 to 254: printable ASCII and the Latin-1 signs and letters (U+00A0
// to U+00FE); control characters advance by a blank cell. A glyph is 5 x 9 pixels drawn twice
// the size in a 12-pixel-wide cell whose bottom edge is the raster position: letters stand on
// the bottom seven rows, the marks of capitals (Ä, É ...) take the two above.
#pragma once

#include "LuPreviewGLFunctions.h"

#include <cstdint>
#include <string>
#include <vector>

// Horizontal advance of one character, in pixels.
const int LU_GL_FONT_ADVANCE = 12;
// Columns and rows of a glyph.
const int LU_GL_FONT_COLUMNS = 5;
const int LU_GL_FONT_ROWS = 9;
// Height of a glyph above the raster position, in pixels (its rows drawn twice the size).
const int LU_GL_FONT_HEIGHT = 2 * LU_GL_FONT_ROWS;

// Makes 255 display lists for the characters 0 to 254 in the current context; list base + c
// draws character c. Returns the base, 0 when GL gave no lists.
GLuint LuGLBuildFontLists(const LuGLEntryPoints &gl);
// The columns of a glyph (bit 0 the top row); false, with every column empty, for a character
// without one.
bool LuGLFontGlyph(unsigned int character, uint16_t columns[LU_GL_FONT_COLUMNS]);
// A line of text in pieces of at most maxCharacters characters (at least one), broken after the
// last blank that fits, or inside a word longer than a piece; the blanks at a break are dropped.
// An empty line gives no piece.
std::vector<std::u16string> LuGLWrapLine(const std::u16string &line, int maxCharacters);
