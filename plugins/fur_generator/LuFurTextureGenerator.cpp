/*
 * Grows random hairs into eight byte channels, closes the gaps between them and saves the channels
 * four at a time as Targa images. A generation checks the sizes, allocates zeroed channels, then
 * sends each sampled hair through DrawHair, FurDrawSegment and FurSplatPoint, and fills holes
 * last. Drawing and filling reach their target through the shared view, so PointAt has to come
 * before them. The settings must hold still while a generation runs, because DrawHair takes the
 * texture sizes from them again; saving uses the sizes recorded at generation. FurSaveTextures
 * succeeds only when both shells and fins have been generated.
 */
#include "LuFurTextureGenerator.h"

#include "LuFormat.h"
#include "LuFurRandom.h"
#include "LuFurTarga.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <new>

// One hair as drawn from the random sequence: its root, its shape and its length in layers (or
// fin rows).
struct LuFurHair
{
    float rootX, rootY;
    // Used as opacities, not widths: DrawHair blends from the first at the root to the second at
    // the tip and clamps the result to 0..1.
    float startDiam, endDiam;
    // Sideways drift in texels per layer: a step of 0.1 leans the hair 0.8 texels over 8 layers.
    float stepX, stepY;
    // The curl is in full turns over the whole length; the radius, in texels, is the one reached
    // at the tip.
    float curl, curlRadius;
    // Held to 0..layers - 1 by SampleHair, so the last segment ends on the last layer at most.
    float length;
    float density;
};

namespace {

// The position in this table is the channel number, so the order has to match the numbers used in
// DrawHair and FurSaveTextures.
const char *const kChannelNames[LU_FUR_CHANNELS] = {
    "FG_CHANNEL_OPACITY",        "FG_CHANNEL_OFFSET_U",     "FG_CHANNEL_OFFSET_V",
    "FG_CHANNEL_ANISO_X",        "FG_CHANNEL_ANISO_Y",      "FG_CHANNEL_ANISO_Z",
    "FG_CHANNEL_DENSITY_THRESH", "FG_CHANNEL_LENGTH_THRESH"};

// The channels hole filling works on, in order, with the progress position after each.
const int kFilledChannels[] = {3, 4, 5, 1, 2, 6, 7};
// Paired by position with kFilledChannels: FillAllHoles reads both with one index, so they need
// the same number of entries. The values start above 50 because drawing the hairs takes the bar's
// first half.
const int kFillProgress[] = {55, 60, 65, 70, 75, 80, 85};

// Splat modes.
const int kSet = 0;
// Adding spreads a value over the neighbours by distance and accumulates; setting stores it whole
// in each of them, so the last hair drawn wins.
const int kAdd = 1;

// One turn in single precision, as the hair curls are computed.
const float kTwoPi = 6.2831855f;

// Truncation toward zero of a value that may lie far outside the int range.
long long Truncate(float value)
{
    // Written as a negated comparison so that NaN enters this branch too and becomes 0. Converting
    // NaN or an out-of-range float to an integer is undefined in C++.
    if (!(value > -1e15f))
        return value != value ? 0 : static_cast<long long>(-1e15);
    if (value > 1e15f)
        return static_cast<long long>(1e15);
    return static_cast<long long>(value);
}

float Clamp(float value, float low, float high)
{
    return value < low ? low : (value > high ? high : value);
}

// Draws two uniforms for the root and eight Gaussians for the shape, in the order every
// generation depends on (the third Gaussian is drawn and not used).
LuFurHair SampleHair(const LuFurSynthesisSettings &s, int spanX, int spanY, int layers, int index,
                     int count)
{
    LuFurHair hair;
    // Two statements fix which draw becomes x and which y; inside one expression the order of the
    // calls could vary.
    hair.rootX = static_cast<float>(FurUniformRandom() * spanX);
    hair.rootY = static_cast<float>(FurUniformRandom() * spanY);
    double g[8];
    for (double &value : g)
        value = FurGaussianRandom();
    hair.startDiam = static_cast<float>(g[0] * s.startDiamStdDev + s.startDiamMean);
    hair.endDiam = static_cast<float>(g[1] * s.endDiamStdDev + s.endDiamMean);
    hair.stepX = static_cast<float>(g[3] * s.dirXStdDev + s.dirXMean);
    hair.stepY = static_cast<float>(g[4] * s.dirYStdDev + s.dirYMean);
    hair.curl = static_cast<float>(g[5] * s.curlStdDev + s.curlMean);
    hair.curlRadius = static_cast<float>(g[6] * s.endCurlRadiusStdDev + s.endCurlRadiusMean);
    // With 16 layers, mean 0.5 and deviation 0.3, a Gaussian of 0 gives 8 layers, 2 gives 17.6 and
    // is held at 15, and -2 gives -1.6 and is held at 0, which draws nothing.
    hair.length =
        Clamp(static_cast<float>(g[7] * s.lengthStdDev + s.lengthMean) * static_cast<float>(layers),
              0.0f, static_cast<float>(layers - 1));
    // The first hair gets 1 and later ones fall evenly: hair 2500 of 5000 gets 0.5, stored as 127.
    // The count is at least 1 here, since both callers loop below it.
    hair.density = 1.0f - static_cast<float>(index) / static_cast<float>(count);
    return hair;
}

} // namespace

const char *LuFurChannelName(int index)
{
    // An index out of range gives an empty text rather than null, so the result can go straight
    // into a %s format.
    return index >= 0 && index < LU_FUR_CHANNELS ? kChannelNames[index] : "";
}

bool LuFurIsValidSize(int size)
{
    // A power of two has a single bit set: 16 & 15 is 0, while 24 & 23 is 16. Zero would pass that
    // test too, which is why the lower bound is checked.
    return size >= 1 && size <= LU_FUR_MAX_SIZE && (size & (size - 1)) == 0;
}

LuFurTextureGenerator::LuFurTextureGenerator() = default;

LuFurTextureGenerator::~LuFurTextureGenerator() = default;

const uint8_t *LuFurTextureGenerator::ShellChannel(int index) const
{
    // The buffer stays owned by the generator and is released when the next generation allocates,
    // so the pointer must not be kept across one.
    return index >= 0 && index < LU_FUR_CHANNELS ? shells[index].data.get() : nullptr;
}

const uint8_t *LuFurTextureGenerator::FinChannel(int index) const
{
    return index >= 0 && index < LU_FUR_CHANNELS ? fins[index].data.get() : nullptr;
}

void LuFurTextureGenerator::FurReportProgress(const char *format, ...)
{
    char text[2048];
    va_list args;
    va_start(args, format);
    int length = LuFormatV(text, static_cast<int>(sizeof(text)), format, args);
    va_end(args);
    // After a failed format the buffer's content cannot be relied on, so an empty text is shown.
    if (length < 0)
        text[0] = 0;
    if (progress) {
        // The bar moves first because setting the message repaints at once, so both appear
        // together.
        progress->SetProgress(progressPosition);
        progress->SetMessage(text);
    } else {
        std::fputs(text, stdout);
        // Most messages carry no line end, and without the flush they could stay in the output
        // buffer.
        std::fflush(stdout);
    }
}

bool LuFurTextureGenerator::Allocate(Channel (&channels)[LU_FUR_CHANNELS], int width, int height,
                                     int depth)
{
    // The first factor is widened so that the whole product is computed as size_t: 2048 x 2048 x
    // 2048 does not fit an int.
    const size_t texels = static_cast<size_t>(width) * height * depth;
    // The old buffers go first, so that old and new are not held together. The price is that a
    // failed allocation also loses the previous generation.
    for (Channel &channel : channels)
        channel.data.reset();
    for (Channel &channel : channels) {
        // The trailing parentheses zero the buffer. Opacity accumulates from 0, and hole filling
        // takes 0 as the mark of an empty texel.
        channel.data.reset(new (std::nothrow) uint8_t[texels]());
        if (!channel.data) {
            // All or nothing: the accessors and SaveLayers take a null buffer as nothing
            // generated.
            for (Channel &made : channels)
                made.data.reset();
            return false;
        }
    }
    return true;
}

void LuFurTextureGenerator::PointAt(Channel &channel, int width, int height, int depth)
{
    view.width = width;
    view.height = height;
    view.depth = depth;
    // The view borrows the buffer and goes stale once Allocate replaces the channel's data.
    view.data = channel.data.get();
}

void LuFurTextureGenerator::FurSplatPoint(float x, float y, float z, float value, int mode)
{
    // Rounding down keeps the fractions in 0..1 for negative positions as well: x = -0.25 lies in
    // cell -1 with fraction 0.75, where truncation would give cell 0 and a negative weight.
    const float fx0 = std::floor(x), fy0 = std::floor(y), fz0 = std::floor(z);
    const long long ix = Truncate(fx0), iy = Truncate(fy0), iz = Truncate(fz0);
    const float fx = x - fx0, fy = y - fy0, fz = z - fz0;
    const float g = value * 255.0f;
    // The masks wrap positions around the texture so that it tiles: at width 32 the mask is 31,
    // and -1 becomes 31 and 32 becomes 0. This holds for powers of two only. A depth of 1 gives
    // mask 0, so both z neighbours fall on the single layer.
    const long long maskX = view.width - 1, maskY = view.height - 1, maskZ = view.depth - 1;
    for (int dz = 0; dz < 2; ++dz)
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
                const size_t index =
                    static_cast<size_t>((ix + dx) & maskX) +
                    static_cast<size_t>(view.width) *
                        (static_cast<size_t>((iy + dy) & maskY) +
                         static_cast<size_t>(view.height) * static_cast<size_t>((iz + dz) & maskZ));
                uint8_t &texel = view.data[index];
                if (mode == kSet) {
                    // A value past 1 (a length threshold of t + 1/N near the hair's end) is held
                    // at 255; its low byte would read as a short hair.
                    const long long set = Truncate(g);
                    texel = static_cast<uint8_t>(set > 255 ? 255 : (set < 0 ? 0 : set));
                } else {
                    // The eight weights add up to 1. With fractions 0.25, 0 and 0, a value of 0.8
                    // (204 of 255) puts 153 into the left texel and 51 into the right one.
                    const float weight =
                        (dx ? fx : 1.0f - fx) * (dy ? fy : 1.0f - fy) * (dz ? fz : 1.0f - fz);
                    // Summed in a wide type and then held to 0..255; in a byte, overlapping hairs
                    // would wrap from opaque back to transparent.
                    const long long sum = texel + Truncate(g * weight);
                    texel = static_cast<uint8_t>(sum > 255 ? 255 : (sum < 0 ? 0 : sum));
                }
            }
}

void LuFurTextureGenerator::FurDrawSegment(float x0, float y0, float z0, float x1, float y1,
                                           float z1, float startValue, float endValue, int mode)
{
    const float dx = x1 - x0, dy = y1 - y0, dz = z1 - z0;
    // The longest axis sets the number of points, one per texel along it: a length of 2.6 gives
    // points at 0, 1 and 2, and one below 0.5 gives none.
    const float m = std::max(std::fabs(dx), std::max(std::fabs(dy), std::fabs(dz)));
    const long long n = Truncate(m + 0.5f);
    if (n <= 0)
        return;
    // Dividing by the length and not by the point count makes each step exactly one texel on the
    // longest axis. The return above keeps a length near zero away from these divisions.
    const float sx = dx / m, sy = dy / m, sz = dz / m, sv = (endValue - startValue) / m;
    float x = x0, y = y0, z = z0, v = startValue;
    // The end point itself is the next segment's start.
    for (long long k = 0; k < n; ++k) {
        FurSplatPoint(x, y, z, v, mode);
        x += sx;
        y += sy;
        z += sz;
        v += sv;
    }
}

bool LuFurTextureGenerator::FurGenerateShells()
{
    progressPosition = 0;
    const LuFurSynthesisSettings &s = settings;
    // A refused size leaves the earlier shells and their recorded sizes in place, while a failed
    // allocation clears both.
    if (!LuFurIsValidSize(s.width) || !LuFurIsValidSize(s.height) || !LuFurIsValidSize(s.depth)) {
        FurReportProgress("Cannot generate the fur shells: the shell texture size %d x %d x %d is "
                          "not a power of two from 1 to %d in every direction.\n",
                          s.width, s.height, s.depth, LU_FUR_MAX_SIZE);
        return false;
    }
    if (!Allocate(shells, s.width, s.height, s.depth)) {
        shellWidth = shellHeight = shellDepth = 0;
        FurReportProgress("Cannot generate the fur shells: not enough memory for %d x %d x %d "
                          "texels.\n",
                          s.width, s.height, s.depth);
        return false;
    }
    shellWidth = s.width;
    shellHeight = s.height;
    shellDepth = s.depth;
    FurReportProgress("Shell Texture Generation: ");
    for (int i = 0; i < s.hairs; ++i) {
        // Where hairs cross, the later one overwrites the set channels, so the texel keeps the
        // lower density value of the two.
        DrawHair(SampleHair(s, s.width, s.height, s.depth, i, s.hairs), false);
        ReportHairProgress("Shell Texture Generation", i, s.hairs);
    }
    FurReportProgress("Shell Texture Generation: 100.0%%\n");
    // Filling has to wait for the last hair, because a filled texel looks no different from a
    // drawn one.
    FillAllHoles(shells, s.width, s.height, s.depth);
    progressPosition = 100;
    FurReportProgress("Finished Fur Shells\n");
    return true;
}

bool LuFurTextureGenerator::FurGenerateFins()
{
    progressPosition = 0;
    const LuFurSynthesisSettings &s = settings;
    if (!LuFurIsValidSize(s.finWidth) || !LuFurIsValidSize(s.finHeight) ||
        !LuFurIsValidSize(s.width)) {
        FurReportProgress("Cannot generate the fur fins: the fin texture size %d x %d (shell width "
                          "%d) is not a power of two from 1 to %d.\n",
                          s.finWidth, s.finHeight, s.width, LU_FUR_MAX_SIZE);
        return false;
    }
    if (!Allocate(fins, s.finWidth, s.finHeight, 1)) {
        finWidth = finHeight = 0;
        FurReportProgress("Cannot generate the fur fins: not enough memory for %d x %d texels.\n",
                          s.finWidth, s.finHeight);
        return false;
    }
    finWidth = s.finWidth;
    finHeight = s.finHeight;
    FurReportProgress("Fin Texture Generation: ");
    // Rows take the place of layers: finHeight is passed as the layer count, so at 32 rows a
    // length of 0.5 becomes 16 rows.
    for (int i = 0; i < s.finHairs; ++i) {
        // The second root coordinate only steers the strand's direction.
        DrawHair(SampleHair(s, s.finWidth, s.finWidth, s.finHeight, i, s.finHairs), true);
        ReportHairProgress("Fin Texture Generation", i, s.finHairs);
    }
    FurReportProgress("Fin Texture Generation: 100.0%%\n");
    FillAllHoles(fins, s.finWidth, s.finHeight, 1);
    progressPosition = 100;
    FurReportProgress("Finished Fur Fins\n");
    return true;
}

void LuFurTextureGenerator::DrawHair(const LuFurHair &hair, bool fin)
{
    const LuFurSynthesisSettings &s = settings;
    const float n = hair.length;
    // The fraction of a layer is dropped here but kept in n: a length of 8.6 draws 8 segments, and
    // t ends at 8 / 8.6, just short of the tip's values.
    const int segments = static_cast<int>(n);
    // A hair shorter than one layer draws nothing (and 1 / 0 is never taken).
    if (segments <= 0)
        return;
    float t = 1.0f / n;
    float x0 = hair.rootX, y0 = hair.rootY;
    for (int j = 0; j < segments; ++j) {
        const float opacity = Clamp((1.0f - t) * hair.startDiam + t * hair.endDiam, 0.0f, 1.0f);
        // The radius grows from near 0 with t, so the hair leaves its root without a jump and
        // winds outward. A curl of 0.3 has turned 108 degrees at t = 1.
        const float r = t * hair.curlRadius;
        const float angle = t * hair.curl * kTwoPi;
        // Each end point is computed from the root, not from the previous point, so rounding
        // errors do not build up along the hair.
        const float x1 = hair.rootX + static_cast<float>(j + 1) * hair.stepX + r * std::cos(angle);
        const float y1 = hair.rootY + static_cast<float>(j + 1) * hair.stepY + r * std::sin(angle);
        const float dx = x1 - x0, dy = y1 - y0;
        // A segment climbs one layer, hence the 1 under the root, which also keeps the divisor
        // from reaching zero. An upright segment gets scale 1 and the direction 0.5, 0.5, 1 after
        // the mapping from -1..1 to 0..1.
        const float scale = 1.0f / std::sqrt(dx * dx + dy * dy + 1.0f);
        const float anisoX = (dx * scale + 1.0f) * 0.5f;
        const float anisoY = (dy * scale + 1.0f) * 0.5f;
        const float anisoZ = (scale + 1.0f) * 0.5f;
        // The offsets and the length threshold carry the end point's value at the segment's
        // start and the start point's at its end. Offsets in u are measured in shell texels, for
        // fins too; fins draw no v offset.
        const float uEnd = (x1 - hair.rootX) / static_cast<float>(s.width) + 0.5f;
        const float uStart = (x0 - hair.rootX) / static_cast<float>(s.width) + 0.5f;
        const float vEnd = (y1 - hair.rootY) / static_cast<float>(s.height) + 0.5f;
        const float vStart = (y0 - hair.rootY) / static_cast<float>(s.height) + 0.5f;
        // Opacity alone is added, since coverage may build up from several hairs. The other values
        // belong to one hair, and a sum of two would describe neither.
        const struct
        {
            int channel;
            float start, end;
            int mode;
        } draws[] = {{0, opacity, opacity, kAdd},
                     {3, anisoX, anisoX, kSet},
                     {4, anisoY, anisoY, kSet},
                     {5, anisoZ, anisoZ, kSet},
                     {1, uEnd, uStart, kSet},
                     {2, vEnd, vStart, kSet},
                     {6, hair.density, hair.density, kSet},
                     {7, t + 1.0f / n, t, kSet}};
        const float layer0 = static_cast<float>(j), layer1 = static_cast<float>(j + 1);
        for (const auto &draw : draws) {
            if (fin) {
                if (draw.channel == 2)
                    continue;
                // A fin hair grows down the rows of one layer.
                PointAt(fins[draw.channel], s.finWidth, s.finHeight, 1);
                // The layer number takes the place of y and z stays 0, so the strand's own y
                // reaches a fin only through the direction channels.
                FurDrawSegment(x0, layer0, 0.0f, x1, layer1, 0.0f, draw.start, draw.end, draw.mode);
            } else {
                PointAt(shells[draw.channel], s.width, s.height, s.depth);
                FurDrawSegment(x0, y0, layer0, x1, y1, layer1, draw.start, draw.end, draw.mode);
            }
        }
        t += 1.0f / n;
        // The next segment starts on this end point, which FurDrawSegment left undrawn, so the
        // strand has no gap.
        x0 = x1;
        y0 = y1;
    }
}

void LuFurTextureGenerator::ReportHairProgress(const char *stage, int index, int count)
{
    if (index % 1000 != 0)
        return;
    FurReportProgress("%s: %5.1f%%", stage, 100.0 * static_cast<double>(index) / count);
    // Raised after the report, so the bar shows it with the next message: hair 1000 of 5000 sets
    // it to 10.
    progressPosition =
        static_cast<int>(static_cast<float>(index) / static_cast<float>(count) * 50.0f);
}

void LuFurTextureGenerator::FillAllHoles(Channel (&channels)[LU_FUR_CHANNELS], int width,
                                         int height, int depth)
{
    if (settings.holeFilling != 1)
        return;
    FurReportProgress("Filling Holes for Mipmapping:\n");
    for (size_t k = 0; k < sizeof(kFilledChannels) / sizeof(kFilledChannels[0]); ++k) {
        // FurFillHoles takes the channel's name from this number and its texels from the view, so
        // the two have to be set together.
        currentChannel = kFilledChannels[k];
        PointAt(channels[currentChannel], width, height, depth);
        // The result is not used, so an empty channel does not stop the others. Channel 2 of the
        // fins is such a case, as DrawHair skips it.
        FurFillHoles(1);
        progressPosition = kFillProgress[k];
    }
    FurReportProgress("\n\n");
}

bool LuFurTextureGenerator::FurFillHoles(int radius)
{
    const char *name = LuFurChannelName(currentChannel);
    FurReportProgress("Channel %s: Hole Filling...", name);
    const int w = view.width, h = view.height, d = view.depth;
    if (d < 1 || w < 1 || h < 1 || !view.data) {
        FurReportProgress("Warning: Texture is Empty!\n");
        return false;
    }
    auto percent = [](long long done, long long total) {
        return total > 0 ? 100.0 * static_cast<double>(done) / static_cast<double>(total) : 0.0;
    };
    for (;;) {
        long long seen = 0, filled = 0, empty = 0;
        for (int z = 0; z < d; ++z)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    if (y == h - 1 && x == w - 1)
                        FurReportProgress("Channel %s, Layer %d, Pixels Filled @%6.1f%%", name, z,
                                          percent(seen + filled, seen + filled + empty));
                    uint8_t &texel =
                        view.data[static_cast<size_t>(x) +
                                  static_cast<size_t>(w) *
                                      (static_cast<size_t>(y) +
                                       static_cast<size_t>(h) * static_cast<size_t>(z))];
                    // A stored 0 counts as a hole even if a hair put it there. Texels filled by
                    // earlier passes count as seen.
                    if (texel) {
                        ++seen;
                        continue;
                    }
                    float weights = 0.0f, sum = 0.0f;
                    for (int dz = -radius; dz <= radius; ++dz)
                        for (int dy = -radius; dy <= radius; ++dy)
                            for (int dx = -radius; dx <= radius; ++dx) {
                                // Neighbours wrap like the splats do, so the filled texture still
                                // tiles; in z the first and last layers are neighbours.
                                const size_t index =
                                    static_cast<size_t>((x + dx) & (w - 1)) +
                                    static_cast<size_t>(w) *
                                        (static_cast<size_t>((y + dy) & (h - 1)) +
                                         static_cast<size_t>(h) *
                                             static_cast<size_t>((z + dz) & (d - 1)));
                                const uint8_t value = view.data[index];
                                if (!value)
                                    continue;
                                // The weight falls with the squared distance: about 1 beside the
                                // texel, 0.5 and 0.33 on the diagonals. A neighbour of 200 at
                                // distance 1 and one of 100 at a flat diagonal give 166. The small
                                // addend keeps the divisor above zero.
                                const float weight =
                                    1.0f / static_cast<float>(dx * dx + dy * dy + dz * dz + 0.0001);
                                weights += weight;
                                sum += weight * value;
                            }
                    if (weights > 0.0f) {
                        // Later texels of the same pass see the new value.
                        texel = static_cast<uint8_t>(Truncate(sum / weights));
                        ++filled;
                    } else {
                        ++empty;
                    }
                }
        // Filling needs at least one texel with a value, so none seen means that the channel is
        // blank and further passes could not change it.
        if (seen == 0) {
            FurReportProgress("Warning: Texture is Empty!\n");
            return false;
        }
        FurReportProgress("Channel %s: Pixels Filled: %6.1f%%", name,
                          percent(seen + filled, seen + filled + empty));
        if (empty == 0) {
            FurReportProgress("Channel %s: Hole Filling Complete!", name);
            return true;
        }
        // Filling spreads from every texel that holds a value; a pass that filled nothing
        // would repeat for ever.
        if (filled == 0)
            return false;
    }
}

bool LuFurTextureGenerator::SaveLayers(const Channel (&channels)[LU_FUR_CHANNELS],
                                       const int order[4], int width, int height, int depth,
                                       const std::string &base, const char *kind, bool numbered)
{
    // Checked ahead of the first write, so a missing generation creates no file.
    for (int c = 0; c < 4; ++c)
        if (!channels[order[c]].data)
            return false;
    const size_t texels = static_cast<size_t>(width) * height * depth;
    std::unique_ptr<uint8_t[]> packed(new (std::nothrow) uint8_t[texels * 4]);
    if (!packed)
        return false;
    for (size_t i = 0; i < texels; ++i)
        for (int c = 0; c < 4; ++c)
            packed[i * 4 + static_cast<size_t>(c)] = channels[order[c]].data[i];
    bool all = true;
    const size_t layerBytes = static_cast<size_t>(width) * height * 4;
    for (int layer = 0; layer < depth; ++layer) {
        LuFurTargaImage image;
        // The cast loses nothing, since the recorded sizes are at most 2048.
        image.width = static_cast<uint16_t>(width);
        image.height = static_cast<uint16_t>(height);
        image.bitsPerPixel = 32;
        // Layers lie one behind the other: at 128 x 128 a layer takes 65536 bytes, so layer 3
        // starts at 196608.
        image.pixels = packed.get() + layerBytes * static_cast<size_t>(layer);
        // Every write is attempted, whatever the ones before did.
        all = WriteTarga(&image, LuFurTextureFileName(base, kind, numbered ? layer : -1).c_str()) &&
              all;
    }
    return all;
}

bool LuFurTextureGenerator::FurSaveTextures(const std::string &basePath)
{
    const int aniso[4] = {3, 4, 5, 0};
    const int offset[4] = {1, 2, 6, 7};
    bool all =
        SaveLayers(shells, aniso, shellWidth, shellHeight, shellDepth, basePath, "Aniso", true);
    // The call stands to the left of the && so that an earlier failure cannot skip it.
    all =
        SaveLayers(shells, offset, shellWidth, shellHeight, shellDepth, basePath, "Offset", true) &&
        all;
    all = SaveLayers(fins, aniso, finWidth, finHeight, 1, basePath, "AnisoFin", false) && all;
    all = SaveLayers(fins, offset, finWidth, finHeight, 1, basePath, "OffsetFin", false) && all;
    FurReportProgress(all ? "Saved fur textures" : "Error saving fur textures");
    return all;
}

std::string LuFurTextureFileName(const std::string &basePath, const char *kind, int layer)
{
    char suffix[64];
    // A negative layer selects the fin form. Two digits are a minimum: layer 5 gives "-e05" and
    // layer 100 gives "-e100".
    if (layer >= 0)
        LuFormat(suffix, static_cast<int>(sizeof(suffix)), "%s-e%02d.tga", kind, layer);
    else
        LuFormat(suffix, static_cast<int>(sizeof(suffix)), "%s.tga", kind);
    return basePath + suffix;
}

std::vector<std::string> LuFurTextureFileNames(const std::string &basePath, int depth)
{
    std::vector<std::string> files;
    // The aniso layers come first, then the offset layers, in the order FurSaveTextures writes
    // them. A depth of 16 gives 34 names with the two fin files.
    for (const char *kind : {"Aniso", "Offset"})
        for (int layer = 0; layer < depth; ++layer)
            files.push_back(LuFurTextureFileName(basePath, kind, layer));
    files.push_back(LuFurTextureFileName(basePath, "AnisoFin", -1));
    files.push_back(LuFurTextureFileName(basePath, "OffsetFin", -1));
    return files;
}
