// Pixel-exact drawing for the colour windows: triangles whose colour is interpolated between
// their corners (the gradient fill the wheel and the sliders are made of), solid rectangles,
// lines and the dotted focus frame. Everything draws into a QImage of format RGB32 without a
// display, and the same inputs always give the same pixels.
#pragma once

#include "LuUtilAPI.h"

#include <QImage>
#include <cstdint>
#include <vector>

// Colours in this module are Windows-style 0x00BBGGRR values (red in the low byte), the form in
// which the picker's messages carry them; the top byte is ignored.
inline uint32_t LuColorRef(int r, int g, int b)
{
    return (static_cast<uint32_t>(b & 0xFF) << 16) | (static_cast<uint32_t>(g & 0xFF) << 8) |
           static_cast<uint32_t>(r & 0xFF);
}
inline int LuColorRefRed(uint32_t c)
{
    return static_cast<int>(c & 0xFF);
}
inline int LuColorRefGreen(uint32_t c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
inline int LuColorRefBlue(uint32_t c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}
// The colour as a QImage pixel (opaque).
inline QRgb LuColorRefToRgb(uint32_t c)
{
    return qRgb(LuColorRefRed(c), LuColorRefGreen(c), LuColorRefBlue(c));
}

struct LuColorVertex
{
    double x = 0.0; // in pixels; the centre of pixel (i, j) is (i + 0.5, j + 0.5)
    double y = 0.0;
    uint32_t color = 0; // 0x00BBGGRR
};

class LU_UTIL_API LuColorRaster
{
public:
    // Fills every pixel whose centre lies inside the triangle or on its edges. A pixel's colour
    // is the corners' colours weighted by the barycentric coordinates of its centre, each channel
    // rounded to the nearest integer. Degenerate triangles draw nothing; pixels outside the image
    // are skipped.
    static void FillTriangle(QImage &image, const LuColorVertex &a, const LuColorVertex &b,
                             const LuColorVertex &c);

    // Fills the rectangle [x, x + width) x [y, y + height), clipped to the image.
    static void FillRect(QImage &image, int x, int y, int width, int height, uint32_t color);

    // A horizontal line from x0 to x1 (x1 excluded) at row y, and a vertical one from y0 to y1
    // (y1 excluded) at column x; clipped to the image.
    static void HorizontalLine(QImage &image, int x0, int x1, int y, uint32_t color);
    static void VerticalLine(QImage &image, int x, int y0, int y1, uint32_t color);

    // A one-pixel dotted frame around the whole image (every other pixel set), the mark of a
    // window that has the keyboard focus.
    static void FocusFrame(QImage &image, uint32_t color);

    // Gradient bands across the whole image: with n colours, n - 1 bands of equal size (integer
    // boundaries i * length / (n - 1)), band i running from colour i to colour i + 1 as two
    // triangles. Horizontal bands run left to right; vertical ones bottom to top (colour 0 at
    // the bottom). Fewer than two colours draw nothing.
    static void GradientBands(QImage &image, bool vertical, const std::vector<uint32_t> &colors);
};
