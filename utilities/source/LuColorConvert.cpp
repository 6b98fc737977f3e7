/*
 * Converts a colour between red, green, blue and hue, saturation, value, with hue in degrees and
 * the rest nominally 0 to 1. Both functions work in 60-degree hue sectors, and an output pointer
 * that is null is skipped.
 */
#include "LuColorConvert.h"

#include <algorithm>
#include <cmath>

void RGBtoHSV(float r, float g, float b, float *h, float *s, float *v)
{
    const float maxc = std::max(r, std::max(g, b));
    const float minc = std::min(r, std::min(g, b));
    const float d = maxc - minc;
    float hue = 0.0f;
    float sat = 0.0f;
    if (maxc != 0.0f) {
        sat = d / maxc;
        if (d != 0.0f) {
            // The largest channel sets the base angle and the other two the offset from it: red 1,
            // green 0, blue 0.5 gives -0.5, then -30, then 330 degrees.
            if (r == maxc)
                hue = (g - b) / d;
            else if (g == maxc)
                hue = 2.0f + (b - r) / d;
            else
                hue = 4.0f + (r - g) / d;
            hue *= 60.0f;
            if (hue < 0.0f)
                hue += 360.0f;
        }
    }
    if (h)
        *h = hue;
    if (s)
        *s = sat;
    if (v)
        *v = maxc;
}

void HSVtoRGB(float *r, float *g, float *b, float h, float s, float v)
{
    float red = v, green = v, blue = v;
    // A hue that is not a number takes the same path as 360: the first sector.
    if (!(h < 360.0f))
        h = 0.0f;
    if (s != 0.0f) {
        float f = h * 0.016666668f;
        const float i = std::floor(f);
        f -= i;
        // Hue 90 at full saturation and value lands in sector 1 with f about 0.5, so q is about
        // 0.5 and the result about (0.5, 1, 0).
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        if (i == 0.0f) {
            red = v, green = t, blue = p;
        } else if (i == 1.0f) {
            red = q, green = v, blue = p;
        } else if (i == 2.0f) {
            red = p, green = v, blue = t;
        } else if (i == 3.0f) {
            red = p, green = q, blue = v;
        } else if (i == 4.0f) {
            red = t, green = p, blue = v;
        } else {
            red = v, green = p, blue = q;
        }
    }
    if (r)
        *r = red;
    if (g)
        *g = green;
    if (b)
        *b = blue;
}
