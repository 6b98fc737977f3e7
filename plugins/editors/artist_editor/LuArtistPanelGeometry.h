// The arithmetic of the artist editor's panels, without windows: the colours of a colour
// panel's swatches, the scroll that brings a panel into view, which border a point of a panel
// grabs, and the size limits of a panel.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>

// A colour component as a swatch byte: the float times 255, truncated, and kept within 0 to 255
// (components outside 0 to 1, and NaN, would otherwise wrap around).
int LuArtistSwatchByte(float component);
// The two swatches of a colour (r, g, b, a): RGB(r, g, b) and RGB(a, a, a), as 0xRRGGBB.
void LuArtistSwatchColors(const float rgba[4], uint32_t *color, uint32_t *alpha);

// How far the scroll host must scroll so that the panel shows, both in screen coordinates:
// horizontally to the panel's left edge; vertically not at all when the panel lies inside the
// host, to its bottom edge when it hangs below and that is the shorter way, else to its top.
QPoint LuArtistScrollDelta(const QRect &panel, const QRect &host);

// Border codes of a panel's hit test (the platform's numbering).
enum LuArtistHit {
    LU_ARTIST_HIT_NOWHERE = 0,
    LU_ARTIST_HIT_LEFT = 10,
    LU_ARTIST_HIT_RIGHT = 11,
    LU_ARTIST_HIT_TOP = 12,
    LU_ARTIST_HIT_TOPLEFT = 13,
    LU_ARTIST_HIT_TOPRIGHT = 14,
    LU_ARTIST_HIT_BOTTOM = 15,
    LU_ARTIST_HIT_BOTTOMLEFT = 16,
    LU_ARTIST_HIT_BOTTOMRIGHT = 17,
    LU_ARTIST_HIT_BORDER = 18 // an edge that does not resize
};

// Which border of the panel (its window rectangle) a screen point grabs: the rectangle shrunk
// by 16 on each side splits the plane into the eight borders and the inside (a point on an edge
// of the shrunk rectangle is outside it). An edge that cannot move becomes a plain border: with
// a fixed width the left and right edges, with a fixed height the top and bottom ones; corners
// fall back to the edge that can move.
int LuArtistPanelHitTest(const QRect &window, const QPoint &point, bool fixedWidth,
                         bool fixedHeight);

// Size limits of a panel's client area (the panel turns them into window sizes).
struct LuArtistLimits
{
    QSize minimum;
    QSize maximum;
};

// The limits of an expanded panel whose edit control reports its own limits (editorMinimum,
// editorMaximum): the name button's right and bottom edge (buttonRight, buttonBottom) bound
// them from below; the control sits 32 to the right and 4 below the button; a notes frame
// (noteFrame empty when there is no note) adds its width and height below; 2 and 8 pixels of
// margin come on the right and at the bottom.
LuArtistLimits LuArtistEditorLimits(int buttonRight, int buttonBottom, const QSize &editorMinimum,
                                    const QSize &editorMaximum, const QSize &noteFrame);

// A panel resized by its border to the cursor: the new right edge (resizing right) within
// left + minimum width and left + maximum width, the bottom likewise; neither size below 10.
QRect LuArtistResize(const QRect &window, int edge, const QPoint &cursor, const QSize &minimum,
                     const QSize &maximum);
