/*
 * Draws flat and blended shapes straight into the pixels of a 32-bit RGB image. FillTriangle does
 * the blending, and GradientBands builds its strips from pairs of such triangles; the straight
 * lines are rectangles one pixel thick. Shapes are clipped to the image, and an image that is null
 * or in another format is left untouched.
 */
#include "LuColorRaster.h"

#include <algorithm>
#include <cmath>

namespace {

// Small negative weights still count as inside, so that pixels whose centres lie exactly on a
// shared edge are not lost to rounding of the edge equations.
constexpr double kInsideTolerance = 1e-9;

// Rounds to the nearest byte, so halfway between 0 and 255 gives 128. The limit catches values
// pushed just outside the range by the tolerance on weights.
int RoundChannel(double value)
{
    const long rounded = std::lround(value);
    return static_cast<int>(std::clamp(rounded, 0L, 255L));
}

// The drawing code casts scan lines to QRgb, which requires exactly one 32-bit value per pixel.
bool ImageUsable(const QImage &image)
{
    return !image.isNull() && image.format() == QImage::Format_RGB32;
}

} // namespace

// Each pixel centre is expressed as three weights, one per corner, that add up to 1; the same
// weights mix the corner colours. A centre with a negative weight lies outside.
void LuColorRaster::FillTriangle(QImage &image, const LuColorVertex &a, const LuColorVertex &b,
                                 const LuColorVertex &c)
{
    if (!ImageUsable(image))
        return;
    for (const LuColorVertex *v : {&a, &b, &c}) {
        if (!std::isfinite(v->x) || !std::isfinite(v->y))
            return;
    }
    // This is twice the signed area. Dividing by it cancels the sign, so the corners may come in
    // either turning direction. The negated test below rejects flat triangles and also a result
    // that is not a number.
    const double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (!(std::fabs(area) > 1e-12))
        return;

    const double minX = std::min({a.x, b.x, c.x});
    const double maxX = std::max({a.x, b.x, c.x});
    const double minY = std::min({a.y, b.y, c.y});
    const double maxY = std::max({a.y, b.y, c.y});
    // Pixels whose centres can lie inside: i + 0.5 in [minX, maxX].
    const int x0 = std::max(0, static_cast<int>(std::ceil(minX - 0.5)));
    // For a shape from 0 to 10 the first column is ceil(-0.5) = 0 and the last floor(9.5) = 9, so
    // abutting shapes do not reach into each other's pixels.
    const int x1 = std::min(image.width() - 1, static_cast<int>(std::floor(maxX - 0.5)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(minY - 0.5)));
    const int y1 = std::min(image.height() - 1, static_cast<int>(std::floor(maxY - 0.5)));

    const double ar = LuColorRefRed(a.color), ag = LuColorRefGreen(a.color),
                 ab = LuColorRefBlue(a.color);
    const double br = LuColorRefRed(b.color), bg = LuColorRefGreen(b.color),
                 bb = LuColorRefBlue(b.color);
    const double cr = LuColorRefRed(c.color), cg = LuColorRefGreen(c.color),
                 cb = LuColorRefBlue(c.color);

    for (int py = y0; py <= y1; ++py) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(py));
        const double sy = py + 0.5;
        for (int px = x0; px <= x1; ++px) {
            const double sx = px + 0.5;
            const double wa = ((b.x - sx) * (c.y - sy) - (c.x - sx) * (b.y - sy)) / area;
            const double wb = ((c.x - sx) * (a.y - sy) - (a.x - sx) * (c.y - sy)) / area;
            // Taken as the remainder, so the weights add up to 1 apart from rounding and equal
            // corner colours stay unchanged.
            const double wc = 1.0 - wa - wb;
            if (wa < -kInsideTolerance || wb < -kInsideTolerance || wc < -kInsideTolerance)
                continue;
            row[px] = qRgb(RoundChannel(wa * ar + wb * br + wc * cr),
                           RoundChannel(wa * ag + wb * bg + wc * cg),
                           RoundChannel(wa * ab + wb * bb + wc * cb));
        }
    }
}

// The rectangle is cut to the image: x = -5 with width 10 fills columns 0 to 4.
void LuColorRaster::FillRect(QImage &image, int x, int y, int width, int height, uint32_t color)
{
    if (!ImageUsable(image) || width <= 0 || height <= 0)
        return;
    const long left = std::max<long>(0, x);
    const long top = std::max<long>(0, y);
    const long right = std::min<long>(image.width(), static_cast<long>(x) + width);
    const long bottom = std::min<long>(image.height(), static_cast<long>(y) + height);
    const QRgb pixel = LuColorRefToRgb(color);
    for (long py = top; py < bottom; ++py) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(static_cast<int>(py)));
        // A rectangle wholly beside the image gives right below left; the max turns that into an
        // empty range instead of a backward one.
        std::fill(row + left, row + std::max(left, right), pixel);
    }
}

// The end x1 is not drawn, so a line from x - 5 to x + 6 covers 11 pixels centred on x.
// VerticalLine treats y1 the same way.
void LuColorRaster::HorizontalLine(QImage &image, int x0, int x1, int y, uint32_t color)
{
    if (x1 > x0)
        FillRect(image, x0, y, x1 - x0, 1, color);
}

void LuColorRaster::VerticalLine(QImage &image, int x, int y0, int y1, uint32_t color)
{
    if (y1 > y0)
        FillRect(image, x, y0, 1, y1 - y0, color);
}

// Colours every second pixel along the four edges, giving a dotted frame. A non-null image is at
// least one pixel in each direction, so w - 1 and h - 1 are valid.
void LuColorRaster::FocusFrame(QImage &image, uint32_t color)
{
    if (!ImageUsable(image))
        return;
    const int w = image.width();
    const int h = image.height();
    const QRgb pixel = LuColorRefToRgb(color);
    for (int x = 0; x < w; x += 2) {
        image.setPixel(x, 0, pixel);
        image.setPixel(x, h - 1, pixel);
    }
    for (int y = 0; y < h; y += 2) {
        image.setPixel(0, y, pixel);
        image.setPixel(w - 1, y, pixel);
    }
}

// Each neighbouring pair of colours makes one band, so at least two are needed. The first colour
// lies at the left, or at the bottom when vertical.
void LuColorRaster::GradientBands(QImage &image, bool vertical, const std::vector<uint32_t> &colors)
{
    if (!ImageUsable(image) || colors.size() < 2)
        return;
    const long bands = static_cast<long>(colors.size()) - 1;
    const double w = image.width();
    const double h = image.height();
    const long length = vertical ? image.height() : image.width();
    for (long i = 0; i < bands; ++i) {
        // Whole-number division puts the cuts on pixel edges, with no gaps and the last one
        // exactly at the end: seven colours over 200 pixels cut at 0, 33, 66, 100, 133, 166 and
        // 200. A band of zero length is dropped by FillTriangle as flat.
        const double from = static_cast<double>(i * length / bands);
        const double to = static_cast<double>((i + 1) * length / bands);
        const uint32_t c0 = colors[static_cast<size_t>(i)];
        const uint32_t c1 = colors[static_cast<size_t>(i + 1)];
        if (vertical) {
            // Band i rises from the bottom edge: from h - from up to h - to.
            const LuColorVertex lowLeft{0.0, h - from, c0}, lowRight{w, h - from, c0};
            const LuColorVertex highLeft{0.0, h - to, c1}, highRight{w, h - to, c1};
            // The two triangles share a diagonal. Colour varies only along the band's direction,
            // so both give the same colour there and no seam shows.
            FillTriangle(image, lowLeft, lowRight, highLeft);
            FillTriangle(image, lowRight, highRight, highLeft);
        } else {
            const LuColorVertex topStart{from, 0.0, c0}, bottomStart{from, h, c0};
            const LuColorVertex topEnd{to, 0.0, c1}, bottomEnd{to, h, c1};
            FillTriangle(image, topStart, topEnd, bottomStart);
            FillTriangle(image, topEnd, bottomEnd, bottomStart);
        }
    }
}
