/*
 * Rebuilds a texture's content in a second texture of the same kind, optionally enlarging the
 * sides to powers of two and extending the mip chain. Build picks size, format and level count,
 * creates the target, then fills it level by level, one chain per cube face. Each level is either
 * copied from the source or resampled, and resampling below level 0 reads the target level just
 * written, so levels are filled from largest to smallest. Surfaces and volumes share one resampler
 * through a common view of their memory. Formats that cannot be filtered keep their size and only
 * the levels they already have.
 */
#include "LuImageLevelBuilder.h"

#include "Lu2DTexture.h"
#include "Lu3DTexture.h"
#include "LuCubemap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// One image level seen as rows and slices of bytes.
struct Plane
{
    // Points into the surface's or volume's own buffer; nothing is copied or owned here.
    unsigned char *bytes;
    int width, height, depth;
    int bytesPerPixel;
    long pitch, slicePitch;
};

Plane PlaneOf(LuSurface &s)
{
    return {s.GetBuffer(),
            s.GetWidth(),
            s.GetHeight(),
            1,
            s.GetBytesPerPixel(),
            static_cast<long>(s.GetPitch()),
            static_cast<long>(s.GetPitch()) * s.GetHeight()};
}
Plane PlaneOf(const LuSurface &s)
{
    // Casting const away is harmless here because Resample only reads its source plane.
    return PlaneOf(const_cast<LuSurface &>(s));
}
Plane PlaneOf(LuVolume &v)
{
    return {v.GetBuffer(),        v.GetWidth(), v.GetHeight(),    v.GetDepth(),
            v.GetBytesPerVoxel(), v.GetPitch(), v.GetSlicePitch()};
}
Plane PlaneOf(const LuVolume &v)
{
    return PlaneOf(const_cast<LuVolume &>(v));
}

// Source coordinate of a target texel centre, split into a texel index and a weight.
struct Tap
{
    // The two neighbouring texels to blend; i1 gets weight w1 and i0 gets 1 - w1.
    int i0, i1;
    float w1;
};

Tap TapFor(int target, int targetSize, int sourceSize)
{
    // Halving 8 texels to 4, target 0 gives 0.5 * 8 / 4 - 0.5 = 0.5, an even blend of texels 0 and
    // 1.
    float s = (target + 0.5f) * sourceSize / targetSize - 0.5f;
    // Enlarging puts the outer centres outside the source: 3 texels to 4 gives -0.125 for target 0
    // and 2.125 for target 3. Clamping to 0 and 2 repeats the edge texel instead of reading past
    // the row.
    s = std::max(0.0f, std::min(s, static_cast<float>(sourceSize - 1)));
    const int i0 = static_cast<int>(s);
    return {i0, std::min(i0 + 1, sourceSize - 1), s - i0};
}

// Linear resampling of every byte channel. Halving a side samples between texels 2x and 2x+1,
// which is the box filter of a mip level.
void Resample(const Plane &src, const Plane &dst)
{
    // Also used to step through the source, so both planes must have the same pixel format.
    const int bpp = dst.bytesPerPixel;
    for (int z = 0; z < dst.depth; ++z) {
        const Tap tz = TapFor(z, dst.depth, src.depth);
        for (int y = 0; y < dst.height; ++y) {
            const Tap ty = TapFor(y, dst.height, src.height);
            unsigned char *out = dst.bytes + z * dst.slicePitch + y * dst.pitch;
            for (int x = 0; x < dst.width; ++x) {
                const Tap tx = TapFor(x, dst.width, src.width);
                for (int c = 0; c < bpp; ++c) {
                    auto at = [&](int xi, int yi, int zi) {
                        return static_cast<float>(
                            src.bytes[zi * src.slicePitch + yi * src.pitch + xi * bpp + c]);
                    };
                    auto row = [&](int yi, int zi) {
                        return at(tx.i0, yi, zi) * (1 - tx.w1) + at(tx.i1, yi, zi) * tx.w1;
                    };
                    auto slice = [&](int zi) {
                        return row(ty.i0, zi) * (1 - ty.w1) + row(ty.i1, zi) * ty.w1;
                    };
                    const float v = slice(tz.i0) * (1 - tz.w1) + slice(tz.i1) * tz.w1;
                    // The weights of each blend add up to 1, so the result stays within 0 to 255
                    // and needs rounding but no clamp.
                    out[x * bpp + c] = static_cast<unsigned char>(std::lround(v));
                }
            }
        }
    }
}

template <class Level> bool SameShape(const Level &a, const Level &b)
{
    // The total size also tells apart volumes that differ only in depth, and guarantees that the
    // memcpy in FillChain stays inside both buffers.
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
           a.GetTotalSize() == b.GetTotalSize();
}

// Fills the levels of one chain: copies while the source has a level of the same shape,
// filters from the level above otherwise (or from the source's top level for level 0).
template <class Level, class GetSource, class GetTarget>
bool FillChain(int sourceLevels, int targetLevels, bool filter, GetSource source, GetTarget target)
{
    for (int level = 0; level < targetLevels; ++level) {
        Level &out = *target(level);
        if (level < sourceLevels && SameShape(*source(level), out)) {
            std::memcpy(out.GetBuffer(), source(level)->GetBuffer(), out.GetTotalSize());
            continue;
        }
        if (!filter)
            return false;
        // A 6 x 6 source with one level, enlarged to 8 x 8, fills level 0 from the source and the
        // 4 x 4 level from the new 8 x 8 one.
        Resample(level == 0 ? PlaneOf(*source(0)) : PlaneOf(*target(level - 1)), PlaneOf(out));
    }
    return true;
}

} // namespace

bool LuImageLevelBuilder::CanFilter(LuPixelFormatType format)
{
    // Resample blends byte by byte, which is only right where each channel fills a whole byte.
    switch (format) {
    case LU_PIXEL_FORMAT_R8G8B8:
    case LU_PIXEL_FORMAT_A8R8G8B8:
    case LU_PIXEL_FORMAT_X8R8G8B8:
    case LU_PIXEL_FORMAT_A8:
    case LU_PIXEL_FORMAT_A8B8G8R8:
    case LU_PIXEL_FORMAT_X8B8G8R8:
    case LU_PIXEL_FORMAT_L8:
    case LU_PIXEL_FORMAT_A8L8:
        return true;
    default:
        return false;
    }
}

int LuImageLevelBuilder::NextPowerOfTwo(int n)
{
    int p = 1;
    // 5 gives 8, 8 stays 8, and anything below 2 gives 1. The bound at 1 << 30 keeps the shift
    // from overflowing.
    while (p < n && p < (1 << 30))
        p <<= 1;
    return p;
}

bool LuImageLevelBuilder::Build(const LuTexture &source, LuTexture &target, bool powerOfTwo,
                                bool fullChain)
{
    if (source.GetTextureType() != target.GetTextureType())
        return false;
    const LuPixelFormatType format = source.GetPixelFormat();
    const bool filter = CanFilter(format);
    // Enlarging needs resampling, so other formats keep their sides even when powers of two are
    // asked for.
    auto side = [&](int n) { return filter && powerOfTwo ? NextPowerOfTwo(n) : n; };

    if (source.GetTextureType() == LU_TEXTURE_2D) {
        const Lu2DTexture &src = static_cast<const Lu2DTexture &>(source);
        Lu2DTexture &dst = static_cast<Lu2DTexture &>(target);
        const int width = side(src.GetWidth()), height = side(src.GetHeight());
        int levels = fullChain ? LuGetFullMipChainLength(width, height, 1) : 1;
        // Missing levels cannot be computed without filtering, so the chain stops where the
        // source's does.
        if (!filter)
            levels = std::min(levels, src.GetNumMipmaps());
        // The level count is tested first, so an empty source fails before the target is
        // re-created.
        if (src.GetNumMipmaps() < 1 || !dst.Create(format, width, height, levels))
            return false;
        return FillChain<LuSurface>(
            src.GetNumMipmaps(), levels, filter, [&](int l) { return src.GetMipmap(l); },
            [&](int l) { return dst.GetMipmap(l); });
    }
    if (source.GetTextureType() == LU_TEXTURE_CUBEMAP) {
        const LuCubemap &src = static_cast<const LuCubemap &>(source);
        LuCubemap &dst = static_cast<LuCubemap &>(target);
        const int edge = side(src.GetEdgeSize());
        int levels = fullChain ? LuGetFullMipChainLength(edge, edge, 1) : 1;
        if (!filter)
            levels = std::min(levels, src.GetNumMipmaps());
        if (src.GetNumMipmaps() < 1 || !dst.Create(format, edge, levels))
            return false;
        // Each face is filtered on its own, without blending across cube edges. A failure returns
        // at once, with earlier faces already filled.
        for (int f = 0; f < LU_NUM_CUBEMAP_FACES; ++f) {
            const LuCubemapFaceType face = static_cast<LuCubemapFaceType>(f);
            if (!FillChain<LuSurface>(
                    src.GetNumMipmaps(), levels, filter,
                    [&](int l) { return src.GetFaceSurface(face, l); },
                    [&](int l) { return dst.GetFaceSurface(face, l); }))
                return false;
        }
        return true;
    }
    const Lu3DTexture &src = static_cast<const Lu3DTexture &>(source);
    Lu3DTexture &dst = static_cast<Lu3DTexture &>(target);
    const int width = side(src.GetWidth()), height = side(src.GetHeight()),
              depth = side(src.GetDepth());
    int levels = fullChain ? LuGetFullMipChainLength(width, height, depth) : 1;
    if (!filter)
        levels = std::min(levels, src.GetNumMipmaps());
    if (src.GetNumMipmaps() < 1 || !dst.Create(format, width, height, depth, levels))
        return false;
    return FillChain<LuVolume>(
        src.GetNumMipmaps(), levels, filter, [&](int l) { return src.GetMipmap(l); },
        [&](int l) { return dst.GetMipmap(l); });
}
