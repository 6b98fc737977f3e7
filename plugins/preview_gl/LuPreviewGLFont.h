// The overlay font: display lists of glBitmap glyphs made from a bitmap font compiled into the
// viewer, so the overlays look the same wherever the program runs. Each printable ASCII glyph
// is 5 x 7 pixels drawn twice the size in a 12 x 16 cell whose bottom edge is the raster
// position; every other character advances by a blank cell.
#pragma once

#include "LuPreviewGLFunctions.h"

// Horizontal advance of one character, in pixels.
const int LU_GL_FONT_ADVANCE = 12;
// Height of a glyph above the raster position, in pixels.
const int LU_GL_FONT_HEIGHT = 14;

// Makes 255 display lists for the characters 0 to 254 in the current context; list base + c
// draws character c. Returns the base, 0 when GL gave no lists.
GLuint LuGLBuildFontLists(const LuGLEntryPoints &gl);
// The 5 columns of a glyph (bit 0 the top row); null for a character without one.
const unsigned char *LuGLFontGlyph(unsigned int character);
