/*
 * Computes colours, scroll distances, hit codes and sizes for the panels from plain values, with
 * no state kept between calls. The hit codes tie two functions together: the hit test yields an
 * edge, and the resize moves only the right and bottom edges that such a code names. The limits
 * function gives client sizes, which have to be turned into window sizes before they bound a
 * resize of a window rectangle.
 */
#include "LuArtistPanelGeometry.h"

#include <algorithm>
#include <cmath>

int LuArtistSwatchByte(float component)
{
    // Written as a negation so that NaN, for which every comparison is false, also ends here
    // instead of reaching the cast.
    if (!(component > 0.0f))
        return 0;
    if (component >= 1.0f)
        return 255;
    return static_cast<int>(component * 255.0f);
}

void LuArtistSwatchColors(const float rgba[4], uint32_t *color, uint32_t *alpha)
{
    int r = LuArtistSwatchByte(rgba[0]);
    int g = LuArtistSwatchByte(rgba[1]);
    int b = LuArtistSwatchByte(rgba[2]);
    int a = LuArtistSwatchByte(rgba[3]);
    // Each byte is within 0 to 255, so the shifted parts cannot overlap: (1.0, 0.5, 2.0) packs to
    // 0xFF7FFF.
    if (color)
        *color = static_cast<uint32_t>((r << 16) | (g << 8) | b);
    if (alpha)
        *alpha = static_cast<uint32_t>((a << 16) | (a << 8) | a);
}

QPoint LuArtistScrollDelta(const QRect &panel, const QRect &host)
{
    int dx = panel.left() - host.left();
    int top = panel.top() - host.top();
    // Both bottoms are QRect's inclusive ones, so their difference is exact. For a host from y 100
    // to 399 and a panel from 350 to 449, top is 250 and bottom is 50, and the shorter way of 50
    // wins.
    int bottom = panel.bottom() - host.bottom();
    int dy = top;
    if (top >= 0 && bottom <= 0)
        dy = 0;
    else if (top > 0 && bottom > 0 && bottom < top)
        dy = bottom;
    return QPoint(dx, dy);
}

int LuArtistPanelHitTest(const QRect &window, const QPoint &point, bool fixedWidth,
                         bool fixedHeight)
{
    // The shrunk rectangle with exclusive right and bottom edges; a point on any of its edges
    // lies outside.
    int left = window.left() + 16;
    int top = window.top() + 16;
    // Taken from the width because QRect's right() is one less than left plus width; a window 100
    // wide at 0 gives 84.
    int right = window.left() + window.width() - 16;
    int bottom = window.top() + window.height() - 16;
    int x = point.x(), y = point.y();
    // In a window at most 32 high a point can be both above and below; above is tested first and
    // wins, as right wins over left.
    bool above = y <= top, below = y >= bottom;
    int hit;
    if (x >= right)
        hit = above   ? LU_ARTIST_HIT_TOPRIGHT
              : below ? LU_ARTIST_HIT_BOTTOMRIGHT
                      : LU_ARTIST_HIT_RIGHT;
    else if (x <= left)
        hit = above ? LU_ARTIST_HIT_TOPLEFT : below ? LU_ARTIST_HIT_BOTTOMLEFT : LU_ARTIST_HIT_LEFT;
    else
        hit = above ? LU_ARTIST_HIT_TOP : below ? LU_ARTIST_HIT_BOTTOM : LU_ARTIST_HIT_NOWHERE;

    // The two passes run in sequence on the same code, so with both sizes fixed a bottom right
    // corner first becomes the bottom edge and then the plain border.
    if (fixedWidth) {
        switch (hit) {
        case LU_ARTIST_HIT_LEFT:
        case LU_ARTIST_HIT_RIGHT:
            hit = LU_ARTIST_HIT_BORDER;
            break;
        case LU_ARTIST_HIT_TOPLEFT:
        case LU_ARTIST_HIT_TOPRIGHT:
            hit = LU_ARTIST_HIT_TOP;
            break;
        case LU_ARTIST_HIT_BOTTOMLEFT:
        case LU_ARTIST_HIT_BOTTOMRIGHT:
            hit = LU_ARTIST_HIT_BOTTOM;
            break;
        default:
            break;
        }
    }
    if (fixedHeight) {
        switch (hit) {
        case LU_ARTIST_HIT_TOP:
        case LU_ARTIST_HIT_BOTTOM:
            hit = LU_ARTIST_HIT_BORDER;
            break;
        case LU_ARTIST_HIT_TOPLEFT:
        case LU_ARTIST_HIT_BOTTOMLEFT:
            hit = LU_ARTIST_HIT_LEFT;
            break;
        case LU_ARTIST_HIT_TOPRIGHT:
        case LU_ARTIST_HIT_BOTTOMRIGHT:
            hit = LU_ARTIST_HIT_RIGHT;
            break;
        default:
            break;
        }
    }
    return hit;
}

LuArtistLimits LuArtistEditorLimits(int buttonRight, int buttonBottom, const QSize &editorMinimum,
                                    const QSize &editorMaximum, const QSize &noteFrame)
{
    // A button ending at 120 and 20 with an editor minimum of 100 x 50 gives 132 x 74 here, and
    // 134 x 82 once the margins are added.
    int minWidth = std::max(buttonRight, 32 + editorMinimum.width());
    int maxWidth = std::max(buttonRight, 32 + editorMaximum.width());
    int minHeight = std::max(buttonBottom, buttonBottom + 4 + editorMinimum.height());
    int maxHeight = std::max(buttonBottom, buttonBottom + 4 + editorMaximum.height());
    // The note shares the width with the editor, so the wider one counts, but it stacks below it,
    // so its height and a gap of 2 are added.
    if (!noteFrame.isEmpty()) {
        minWidth = std::max(minWidth, 32 + noteFrame.width());
        maxWidth = std::max(maxWidth, 32 + noteFrame.width());
        minHeight += noteFrame.height() + 2;
        maxHeight += noteFrame.height() + 2;
    }
    LuArtistLimits limits;
    limits.minimum = QSize(minWidth + 2, minHeight + 8);
    limits.maximum = QSize(maxWidth + 2, maxHeight + 8);
    return limits;
}

QRect LuArtistResize(const QRect &window, int edge, const QPoint &cursor, const QSize &minimum,
                     const QSize &maximum)
{
    int width = window.width();
    int height = window.height();
    // The upper bound is raised to the minimum where needed, because std::clamp is undefined when
    // its low bound exceeds its high one.
    if (edge == LU_ARTIST_HIT_RIGHT || edge == LU_ARTIST_HIT_BOTTOMRIGHT)
        width = std::clamp(cursor.x() - window.left(), minimum.width(),
                           std::max(minimum.width(), maximum.width()));
    if (edge == LU_ARTIST_HIT_BOTTOM || edge == LU_ARTIST_HIT_BOTTOMRIGHT)
        height = std::clamp(cursor.y() - window.top(), minimum.height(),
                            std::max(minimum.height(), maximum.height()));
    return QRect(window.topLeft(), QSize(std::max(width, 10), std::max(height, 10)));
}
