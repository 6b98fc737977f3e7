/*
 * Computes the example textures texel by texel from formulas and fixed hash constants, with no
 * state kept between calls, so equal arguments give an equal image. Hash supplies the
 * irregularity, Noise blends it into a smooth field and Fractal adds up three scales of that
 * field. The pattern functions start from Blank, turn such values or plain geometry into colour
 * and pack it with LuMediaARGB. LuMediaMakeMipChain takes a finished image and calls
 * LuMediaDownsample on the last level until a single texel is left.
 */
#include "LuMediaImages.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

// Limits before rounding, because LuMediaARGB keeps just the low eight bits and a value such as
// 264 would wrap to 8. 264.5 gives 255 and -3 gives 0.
int Clamp255(float v)
{
    return static_cast<int>(std::lround(std::min(255.0f, std::max(0.0f, v))));
}

// A repeatable hash of integer lattice points to [0, 1).
float Hash(int x, int y, int z)
{
    // Unsigned, so that the products wrap on overflow; in int the overflow would be undefined.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(z) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // A float holds 24 bits exactly, so even 0xFFFFFF / 16777216 stays below 1 instead of rounding
    // up to it.
    return static_cast<float>(h & 0xFFFFFF) / 16777216.0f;
}

// Keeps 0 and 1 in place and is flat at both, so neighbouring noise cells meet without a crease.
// 0.25 becomes 0.15625.
float Smooth(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

// Value noise on a lattice that wraps every period cells, so the textures tile.
float Noise(float x, float y, float z, int period)
{
    // floor, not a plain cast, so that -0.5 falls in cell -1 and the fractions stay between 0 and
    // 1.
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y)),
        iz = static_cast<int>(std::floor(z));
    float fx = Smooth(x - ix), fy = Smooth(y - iy), fz = Smooth(z - iz);
    auto h = [period](int a, int b, int c) {
        // The % operator keeps the sign of v, so the period is added once: with period 4, -1 gives
        // (-1 + 4) % 4 = 3. period must be positive.
        auto wrap = [period](int v) { return ((v % period) + period) % period; };
        return Hash(wrap(a), wrap(b), wrap(c));
    };
    float result = 0;
    // Visits the eight corners of the cell. Their weights add up to 1, so the result stays in the
    // range of Hash.
    for (int dz = 0; dz < 2; ++dz)
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                result += h(ix + dx, iy + dy, iz + dz) * (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy) *
                          (dz ? fz : 1 - fz);
    return result;
}

// Three octaves of noise, tiling over period cells at the first octave.
float Fractal(float x, float y, float z, int period)
{
    // The weights 0.57, 0.29 and 0.14 add up to 1, which keeps the range of Noise. Each period
    // grows with its coordinates, so the finer octaves repeat over the same distance as the first.
    return 0.57f * Noise(x, y, z, period) + 0.29f * Noise(2 * x, 2 * y, 2 * z, 2 * period) +
           0.14f * Noise(4 * x, 4 * y, 4 * z, 4 * period);
}

LuMediaImage Blank(int width, int height, int depth)
{
    LuMediaImage image;
    image.width = width;
    image.height = height;
    image.depth = depth;
    image.texels.assign(static_cast<size_t>(width) * height * depth, 0);
    return image;
}

} // namespace

uint32_t LuMediaARGB(int a, int r, int g, int b)
{
    return (static_cast<uint32_t>(a & 0xFF) << 24) | (static_cast<uint32_t>(r & 0xFF) << 16) |
           (static_cast<uint32_t>(g & 0xFF) << 8) | static_cast<uint32_t>(b & 0xFF);
}

LuMediaImage LuMediaDownsample(const LuMediaImage &level)
{
    // Halves round down, so the last column or row of an odd side is left out: width 5 gives 2,
    // read from columns 0 to 3.
    const int w = std::max(1, level.width / 2), h = std::max(1, level.height / 2),
              d = std::max(1, level.depth / 2);
    // A side already at 1 is read once, not in pairs; a step of 2 would reach past the image.
    const int sx = level.width > 1 ? 2 : 1, sy = level.height > 1 ? 2 : 1,
              sz = level.depth > 1 ? 2 : 1;
    LuMediaImage out = Blank(w, h, d);
    for (int z = 0; z < d; ++z)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t sum[4] = {0, 0, 0, 0};
                for (int k = 0; k < sz; ++k)
                    for (int j = 0; j < sy; ++j)
                        for (int i = 0; i < sx; ++i) {
                            uint32_t t = level.At(x * sx + i, y * sy + j, z * sz + k);
                            for (int c = 0; c < 4; ++c)
                                sum[c] += (t >> (8 * c)) & 0xFF;
                        }
                // Between 1 and 8 source texels. Adding n / 2 rounds to nearest: a sum of 6 over 4
                // texels gives (6 + 2) / 4 = 2. Channels are summed apart, so none carries into
                // the next.
                const uint32_t n = static_cast<uint32_t>(sx * sy * sz);
                uint32_t texel = 0;
                for (int c = 0; c < 4; ++c)
                    texel |= ((sum[c] + n / 2) / n) << (8 * c);
                out.At(x, y, z) = texel;
            }
    return out;
}

LuMediaMipChain LuMediaMakeMipChain(const LuMediaImage &top)
{
    LuMediaMipChain chain{top};
    while (chain.back().width > 1 || chain.back().height > 1 || chain.back().depth > 1)
        chain.push_back(LuMediaDownsample(chain.back()));
    return chain;
}

LuMediaImage LuMediaBricks(int size)
{
    LuMediaImage image = Blank(size, size, 1);
    const int rows = 8, columns = 4;
    // At size 256 a brick is 32 high and 64 wide, with a joint of 2 texels along its top and left.
    // The even number of rows keeps the half-brick offset in step where the texture repeats.
    const float brickH = static_cast<float>(size) / rows,
                brickW = static_cast<float>(size) / columns;
    const float mortar = std::max(1.0f, size / 128.0f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int row = static_cast<int>(y / brickH);
            float shifted = x + (row % 2 ? brickW / 2 : 0);
            float bx = std::fmod(shifted, brickW), by = std::fmod(static_cast<float>(y), brickH);
            int column = static_cast<int>(shifted / brickW);
            bool joint = bx < mortar || by < mortar;
            // 16 cells across the image and a period of 16 let the grain tile.
            float grain = Fractal(x * 16.0f / size, y * 16.0f / size, 0, 16);
            float r, g, b;
            if (joint) {
                r = g = b = 90 + 40 * grain;
            } else {
                // column % columns gives the two halves of a brick cut by the image edge the same
                // tone. At size 256 in row 1, x = 250 shifts to 282 and column 4, which wraps to
                // 0, the column of x = 10.
                float tone = 0.85f + 0.3f * Hash(row, column % columns, 7);
                r = (170 + 60 * grain) * tone;
                g = (120 + 50 * grain) * tone;
                b = (80 + 30 * grain) * tone;
            }
            image.At(x, y) = LuMediaARGB(255, Clamp255(r), Clamp255(g), Clamp255(b));
        }
    return image;
}

LuMediaImage LuMediaTiles(int size)
{
    LuMediaImage image = Blank(size, size, 1);
    const int tiles = 4;
    // size must be at least 4, or the divisions by tile below fail, and a multiple of 4 for whole
    // tiles.
    const int tile = size / tiles;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int tx = x / tile, ty = y / tile;
            int ex = std::min(x % tile, tile - 1 - x % tile),
                ey = std::min(y % tile, tile - 1 - y % tile);
            // Darkens towards the border and reaches full brightness a tenth of a tile inside.
            // With 16-texel tiles, a texel 1 from the border has edge 1 / 1.6 = 0.625 and shade
            // 0.83.
            float edge = std::min(1.0f, std::min(ex, ey) / (tile / 10.0f));
            float speckle = Hash(x, y, 3) > 0.97f ? 0.8f : 1.0f;
            bool light = (tx + ty) % 2 == 0;
            float r = (light ? 230 : 40) * speckle, g = (light ? 225 : 90) * speckle,
                  b = (light ? 210 : 140) * speckle;
            float shade = 0.55f + 0.45f * edge;
            image.At(x, y) =
                LuMediaARGB(255, Clamp255(r * shade), Clamp255(g * shade), Clamp255(b * shade));
        }
    return image;
}

LuMediaImage LuMediaSkyFace(int face, int size)
{
    LuMediaImage image = Blank(size, size, 1);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Direction through the texel centre, by Direct3D's cube face conventions.
            float s = 2.0f * (x + 0.5f) / size - 1.0f, t = 2.0f * (y + 0.5f) / size - 1.0f;
            float dx = 0, dy = 0, dz = 0;
            // A face number outside 0 to 4 is drawn as face 5.
            switch (face) {
            case 0:
                dx = 1;
                dy = -t;
                dz = -s;
                break;
            case 1:
                dx = -1;
                dy = -t;
                dz = s;
                break;
            case 2:
                dx = s;
                dy = 1;
                dz = t;
                break;
            case 3:
                dx = s;
                dy = -1;
                dz = -t;
                break;
            case 4:
                dx = s;
                dy = -t;
                dz = 1;
                break;
            default:
                dx = -s;
                dy = -t;
                dz = -1;
                break;
            }
            float len = std::sqrt(dx * dx + dy * dy + dz * dz);
            // Sine of the height above the horizon: 1 straight up, 0 level, -1 straight down. It
            // depends on the direction alone, so colours meet at the edges between faces.
            float up = dy / len;
            float r, g, b;
            if (up >= 0) {
                float k = std::pow(up, 0.6f);
                r = 200 - 150 * k;
                g = 220 - 110 * k;
                b = 250 - 30 * k;
            } else {
                // The ground reaches its darkest colour at up = -1/3 and stays there further down.
                float k = std::min(1.0f, -up * 3);
                r = 120 - 60 * k;
                g = 100 - 50 * k;
                b = 80 - 40 * k;
            }
            // Lines of constant longitude and latitude every 30 degrees.
            float lon = std::atan2(dz, dx) * 180 / kPi, lat = std::asin(up) * 180 / kPi;
            // remainder measures to the nearest multiple on either side: 59.5 gives -0.5 and
            // counts as on the line at 60. fmod would give 29.5 and lose that half of the line.
            float dl = std::fabs(std::remainder(lon, 30.0f)),
                  dt = std::fabs(std::remainder(lat, 30.0f));
            if (dl < 0.6f || dt < 0.6f) {
                r *= 0.8f;
                g *= 0.8f;
                b *= 0.8f;
            }
            image.At(x, y) = LuMediaARGB(255, Clamp255(r), Clamp255(g), Clamp255(b));
        }
    return image;
}

LuMediaImage LuMediaWoodVolume(int size)
{
    LuMediaImage image = Blank(size, size, size);
    for (int z = 0; z < size; ++z)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // u and w are centred on 0, so the rings surround an axis through the middle of
                // the block, parallel to y.
                float u = (x + 0.5f) / size - 0.5f, v = (y + 0.5f) / size,
                      w = (z + 0.5f) / size - 0.5f;
                float turbulence = Fractal(u * 4 + 2, v * 4, w * 4 + 2, 4);
                // One ring per unit: the factor 10 puts five between the axis and the middle of a
                // side, and turbulence shifts them by up to one and a half.
                float radius = std::sqrt(u * u + w * w) * 10 + 1.5f * turbulence;
                float ring = 0.5f + 0.5f * std::sin(radius * 2 * kPi);
                // Cubing narrows the dark bands: 0.5 falls to 0.125, while the peak stays at 1.
                ring = std::pow(ring, 3.0f);
                float r = 200 - 80 * ring, g = 140 - 70 * ring, b = 80 - 50 * ring;
                image.At(x, y, z) = LuMediaARGB(255, Clamp255(r), Clamp255(g), Clamp255(b));
            }
    return image;
}

LuMediaImage LuMediaFurColor(int size)
{
    LuMediaImage image = Blank(size, size, 1);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
            float patch = Fractal(u * 6, v * 6, 0.5f, 6);
            float shade = patch > 0.55f ? 0.45f : 1.0f;
            // 64 cells across against 4 down stretch the noise into thin streaks along v, which
            // dim the colour by a tenth at most.
            float streak = 0.9f + 0.1f * Noise(u * 64, v * 4, 1.5f, 64);
            image.At(x, y) =
                LuMediaARGB(255, Clamp255(205 * shade * streak), Clamp255(140 * shade * streak),
                            Clamp255(80 * shade * streak));
        }
    return image;
}

LuMediaImage LuMediaFurDensity(int size)
{
    LuMediaImage image = Blank(size, size, 1);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
            // The fixed 0.35 keeps the density from falling below 89 of 255, so no spot is empty.
            int d = Clamp255(255 * (0.35f + 0.65f * Fractal(u * 8, v * 8, 2.5f, 8)));
            image.At(x, y) = LuMediaARGB(255, d, d, d);
        }
    return image;
}

LuMediaImage LuMediaFurStrand(int size)
{
    LuMediaImage image = Blank(size, size, 1);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The lookup's axes: the tangent against the light and against the view.
            float tl = 2.0f * (x + 0.5f) / size - 1.0f, tv = 2.0f * (y + 0.5f) / size - 1.0f;
            // tl is a cosine, so this is the matching sine; max keeps a rounding error from giving
            // sqrt a negative number.
            float sinL = std::sqrt(std::max(0.0f, 1.0f - tl * tl));
            float sinV = std::sqrt(std::max(0.0f, 1.0f - tv * tv));
            float diffuse = sinL;
            // The base is 1 where tv = -tl, as at 0.6 and -0.6: 0.8 * 0.8 + 0.36. The power keeps
            // the highlight narrow, since 0.9 already falls to about 0.03.
            float specular = std::pow(std::max(0.0f, sinL * sinV - tl * tv), 32.0f);
            int d = Clamp255(255 * diffuse);
            // Highlight in alpha and diffuse light in the colour channels, so one texture read
            // yields both.
            image.At(x, y) = LuMediaARGB(Clamp255(255 * specular), d, d, d);
        }
    return image;
}
