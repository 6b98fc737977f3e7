/*
 * Answers what each Direct3D 9 format costs in memory, how it transfers to GL and where it may be
 * used, all from one constant table. A lookup yields a pointer to a table row, and the size
 * helpers work from that row's byte size and compressed flag, with the image size built from row
 * pitch and row count. The support check settles buffer formats by itself, then looks up a row and
 * holds its flags against the requested usage and resource type. Nothing here changes at run time,
 * so the calls need no particular order.
 */
#include "LuDx9FormatTable.h"

#include <epoxy/gl.h>

namespace {

// Short aliases that keep a table row on one line; a row ORs them together to state where its
// format may be used.
constexpr uint32_t T = LU_DX9_FMT_TEXTURE;
constexpr uint32_t V = LU_DX9_FMT_VOLUME;
constexpr uint32_t RT = LU_DX9_FMT_RENDERTARGET;
constexpr uint32_t D = LU_DX9_FMT_DEPTH;
constexpr uint32_t S = LU_DX9_FMT_STENCIL;
constexpr uint32_t C = LU_DX9_FMT_COMPRESSED;
constexpr uint32_t SG = LU_DX9_FMT_SIGNED;
constexpr uint32_t A = LU_DX9_FMT_ALPHA;

// A swizzle names the stored channel, or constant, that a shader receives as red, green, blue and
// alpha, in that order.
#define SWZ_RGBA                                                                                   \
    {                                                                                              \
        GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA                                                        \
    }
// Alpha is forced to one because X8R8G8B8 shares GL_RGBA8 storage with A8R8G8B8: whatever the
// unused byte holds reaches GL's alpha channel and must not be sampled.
#define SWZ_RGB1                                                                                   \
    {                                                                                              \
        GL_RED, GL_GREEN, GL_BLUE, GL_ONE                                                          \
    }
// A G16R16 texel holding 0.25 and 0.5 samples as (0.25, 0.5, 1, 1).
#define SWZ_RG11                                                                                   \
    {                                                                                              \
        GL_RED, GL_GREEN, GL_ONE, GL_ONE                                                           \
    }
// For single-channel float formats; an R32F texel of 0.25 samples as (0.25, 1, 1, 1), unlike L8,
// which repeats its value.
#define SWZ_R111                                                                                   \
    {                                                                                              \
        GL_RED, GL_ONE, GL_ONE, GL_ONE                                                             \
    }
// Luminance is stored in red and spread over the three colour channels, so 0.5 samples as (0.5,
// 0.5, 0.5, 1).
#define SWZ_LUM                                                                                    \
    {                                                                                              \
        GL_RED, GL_RED, GL_RED, GL_ONE                                                             \
    }
// A8L8 goes to GL as two bytes, luminance first, so luminance lands in red and alpha in green;
// alpha must therefore be read from green.
#define SWZ_LUMA                                                                                   \
    {                                                                                              \
        GL_RED, GL_RED, GL_RED, GL_GREEN                                                           \
    }
// The single A8 byte is stored in red and steered to alpha.
#define SWZ_A                                                                                      \
    {                                                                                              \
        GL_ZERO, GL_ZERO, GL_ZERO, GL_RED                                                          \
    }

// Channels a format lacks read as 1 (Direct3D 9's rule), except A8, whose colour reads 0.
// clang-format off
const LuDx9FormatInfo kFormats[] = {
    {LU_D3DFMT_R8G8B8, "R8G8B8", 3, T | V, GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, SWZ_RGB1},
    {LU_D3DFMT_A8R8G8B8, "A8R8G8B8", 4, T | V | RT | A, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, SWZ_RGBA},
    {LU_D3DFMT_X8R8G8B8, "X8R8G8B8", 4, T | V | RT, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, SWZ_RGB1},
    {LU_D3DFMT_R5G6B5, "R5G6B5", 2, T | V | RT, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, SWZ_RGB1},
    {LU_D3DFMT_X1R5G5B5, "X1R5G5B5", 2, T | V | RT, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, SWZ_RGB1},
    {LU_D3DFMT_A1R5G5B5, "A1R5G5B5", 2, T | V | RT | A, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, SWZ_RGBA},
    {LU_D3DFMT_A4R4G4B4, "A4R4G4B4", 2, T | V | RT | A, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, SWZ_RGBA},
    {LU_D3DFMT_R3G3B2, "R3G3B2", 1, T | V, GL_R3_G3_B2, GL_RGB, GL_UNSIGNED_BYTE_3_3_2, SWZ_RGB1},
    {LU_D3DFMT_A8, "A8", 1, T | V | A, GL_R8, GL_RED, GL_UNSIGNED_BYTE, SWZ_A},
    {LU_D3DFMT_X4R4G4B4, "X4R4G4B4", 2, T | V | RT, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, SWZ_RGB1},
    {LU_D3DFMT_A2B10G10R10, "A2B10G10R10", 4, T | V | RT | A, GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, SWZ_RGBA},
    {LU_D3DFMT_A8B8G8R8, "A8B8G8R8", 4, T | V | RT | A, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, SWZ_RGBA},
    {LU_D3DFMT_X8B8G8R8, "X8B8G8R8", 4, T | V | RT, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, SWZ_RGB1},
    {LU_D3DFMT_G16R16, "G16R16", 4, T | V | RT, GL_RG16, GL_RG, GL_UNSIGNED_SHORT, SWZ_RG11},
    {LU_D3DFMT_A2R10G10B10, "A2R10G10B10", 4, T | V | RT | A, GL_RGB10_A2, GL_BGRA, GL_UNSIGNED_INT_2_10_10_10_REV, SWZ_RGBA},
    {LU_D3DFMT_A16B16G16R16, "A16B16G16R16", 8, T | V | RT | A, GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT, SWZ_RGBA},
    {LU_D3DFMT_L8, "L8", 1, T | V, GL_R8, GL_RED, GL_UNSIGNED_BYTE, SWZ_LUM},
    {LU_D3DFMT_A8L8, "A8L8", 2, T | V | A, GL_RG8, GL_RG, GL_UNSIGNED_BYTE, SWZ_LUMA},
    {LU_D3DFMT_L16, "L16", 2, T | V, GL_R16, GL_RED, GL_UNSIGNED_SHORT, SWZ_LUM},
    {LU_D3DFMT_V8U8, "V8U8", 2, T | V | SG, GL_RG8_SNORM, GL_RG, GL_BYTE, SWZ_RG11},
    {LU_D3DFMT_Q8W8V8U8, "Q8W8V8U8", 4, T | V | SG | A, GL_RGBA8_SNORM, GL_RGBA, GL_BYTE, SWZ_RGBA},
    {LU_D3DFMT_V16U16, "V16U16", 4, T | V | SG, GL_RG16_SNORM, GL_RG, GL_SHORT, SWZ_RG11},
    {LU_D3DFMT_Q16W16V16U16, "Q16W16V16U16", 8, T | V | SG | A, GL_RGBA16_SNORM, GL_RGBA, GL_SHORT, SWZ_RGBA},
    {LU_D3DFMT_R16F, "R16F", 2, T | V | RT, GL_R16F, GL_RED, GL_HALF_FLOAT, SWZ_R111},
    {LU_D3DFMT_G16R16F, "G16R16F", 4, T | V | RT, GL_RG16F, GL_RG, GL_HALF_FLOAT, SWZ_RG11},
    {LU_D3DFMT_A16B16G16R16F, "A16B16G16R16F", 8, T | V | RT | A, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, SWZ_RGBA},
    {LU_D3DFMT_R32F, "R32F", 4, T | V | RT, GL_R32F, GL_RED, GL_FLOAT, SWZ_R111},
    {LU_D3DFMT_G32R32F, "G32R32F", 8, T | V | RT, GL_RG32F, GL_RG, GL_FLOAT, SWZ_RG11},
    {LU_D3DFMT_A32B32G32R32F, "A32B32G32R32F", 16, T | V | RT | A, GL_RGBA32F, GL_RGBA, GL_FLOAT, SWZ_RGBA},
    // S3TC cannot be stored in 3D textures, so DXT volumes are not offered.
    {LU_D3DFMT_DXT1, "DXT1", 8, T | C | A, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, SWZ_RGBA},
    {LU_D3DFMT_DXT2, "DXT2", 16, T | C | A, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, SWZ_RGBA},
    {LU_D3DFMT_DXT3, "DXT3", 16, T | C | A, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, SWZ_RGBA},
    {LU_D3DFMT_DXT4, "DXT4", 16, T | C | A, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, SWZ_RGBA},
    {LU_D3DFMT_DXT5, "DXT5", 16, T | C | A, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, SWZ_RGBA},
    // Depth formats. D24X4S4 and D24FS8 get 8 stencil bits and a float depth where GL has no
    // exact match; D15S1 has no counterpart and is not offered.
    {LU_D3DFMT_D16_LOCKABLE, "D16_LOCKABLE", 2, D, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, SWZ_RGBA},
    {LU_D3DFMT_D32, "D32", 4, D, GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, SWZ_RGBA},
    {LU_D3DFMT_D24S8, "D24S8", 4, D | S, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, SWZ_RGBA},
    {LU_D3DFMT_D24X8, "D24X8", 4, D, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, SWZ_RGBA},
    {LU_D3DFMT_D24X4S4, "D24X4S4", 4, D | S, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, SWZ_RGBA},
    {LU_D3DFMT_D16, "D16", 2, D, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, SWZ_RGBA},
    {LU_D3DFMT_D32F_LOCKABLE, "D32F_LOCKABLE", 4, D, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, SWZ_RGBA},
    {LU_D3DFMT_D24FS8, "D24FS8", 4, D | S, GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV, SWZ_RGBA},
};
// clang-format on

} // namespace

// A linear scan that compares the format of each row. The result points into static storage, so it
// stays valid for the whole run and an image can keep it instead of copying the row.
const LuDx9FormatInfo *LuDx9FindFormat(LuD3DFormat format)
{
    for (const LuDx9FormatInfo &info : kFormats) {
        if (info.format == format) {
            return &info;
        }
    }
    return nullptr;
}

const LuDx9FormatInfo *LuDx9FormatTable(uint32_t *count)
{
    // A caller that needs just the rows may pass null for the count.
    if (count) {
        *count = sizeof(kFormats) / sizeof(kFormats[0]);
    }
    return kFormats;
}

uint32_t LuDx9RowPitch(const LuDx9FormatInfo &info, uint32_t width)
{
    // A partly covered block still takes a whole one: a DXT1 row 5 pixels wide needs (5 + 3) / 4 =
    // 2 blocks of 8 bytes, 16 in all. Block sizes of 8 and 16 already keep the result a multiple
    // of four.
    if (info.flags & LU_DX9_FMT_COMPRESSED) {
        return ((width + 3) / 4) * info.bytesPerPixel;
    }
    // Rounds up to a multiple of four by adding 3 and clearing the two low bits: 5 pixels of
    // R8G8B8 are 15 bytes, 18 after the addition, 16 after the mask. LuDx9Image sets GL's row
    // alignment to the same four bytes, so both must change together.
    return (width * info.bytesPerPixel + 3) & ~3u;
}

uint32_t LuDx9RowCount(const LuDx9FormatInfo &info, uint32_t height)
{
    // The small end of a mip chain still occupies a block row: heights 1 to 4 give 1, height 5
    // gives 2.
    return (info.flags & LU_DX9_FMT_COMPRESSED) ? (height + 3) / 4 : height;
}

uint64_t LuDx9ImageSize(const LuDx9FormatInfo &info, uint32_t width, uint32_t height,
                        uint32_t depth)
{
    // The cast comes first so that the multiplications run in 64 bits; only the pitch itself is
    // computed in 32. An 8 x 8 DXT5 image has a pitch of 32 and 2 block rows, so 64 bytes.
    return uint64_t(LuDx9RowPitch(info, width)) * LuDx9RowCount(info, height) * depth;
}

uint32_t LuDx9FullMipCount(uint32_t width, uint32_t height, uint32_t depth)
{
    // The largest dimension decides the length, since smaller ones stay at 1 while it goes on
    // halving.
    uint32_t largest = width;
    if (height > largest) {
        largest = height;
    }
    if (depth > largest) {
        largest = depth;
    }
    // Starts at one for the base level and adds one per halving: 256 x 64 x 1 takes eight halvings
    // to reach 1, so 9 levels, and a largest size of 5 goes 5, 2, 1 for 3 levels. A size of zero
    // also gives 1.
    uint32_t levels = 1;
    while (largest > 1) {
        largest >>= 1;
        ++levels;
    }
    return levels;
}

bool LuDx9IsDisplayFormat(LuD3DFormat format)
{
    // Formats with alpha are left out, so A8R8G8B8 is no display format here although it can be
    // rendered to.
    return format == LU_D3DFMT_X8R8G8B8 || format == LU_D3DFMT_R5G6B5 ||
           format == LU_D3DFMT_X1R5G5B5;
}

// The tests run from general to specific and the first refusal is final. The automatic mipmap test
// has to come last, because its answer is a success code and must not hide a refusal that a later
// test would give.
LuHResult LuDx9CheckFormat(LuD3DFormat adapterFormat, uint32_t usage, LuD3DResourceType type,
                           LuD3DFormat format)
{
    if (!LuDx9IsDisplayFormat(adapterFormat)) {
        return LU_D3DERR_NOTAVAILABLE;
    }
    // Buffers are answered before the table lookup because their formats have no rows in it and
    // would otherwise be refused as unknown.
    if (type == LU_D3DRTYPE_VERTEXBUFFER) {
        return format == LU_D3DFMT_VERTEXDATA ? LU_D3D_OK : LU_D3DERR_NOTAVAILABLE;
    }
    if (type == LU_D3DRTYPE_INDEXBUFFER) {
        return (format == LU_D3DFMT_INDEX16 || format == LU_D3DFMT_INDEX32)
                   ? LU_D3D_OK
                   : LU_D3DERR_NOTAVAILABLE;
    }
    const LuDx9FormatInfo *info = LuDx9FindFormat(format);
    if (!info) {
        return LU_D3DERR_NOTAVAILABLE;
    }
    // Features this layer does not offer: sRGB conversion, displacement maps and the
    // fixed-function bump-environment stages.
    const uint32_t unsupported = LU_D3DUSAGE_DMAP | LU_D3DUSAGE_QUERY_SRGBREAD |
                                 LU_D3DUSAGE_QUERY_SRGBWRITE | LU_D3DUSAGE_QUERY_LEGACYBUMPMAP;
    // One of these bits is enough to refuse the whole query, even when the format would pass on
    // its other usage bits.
    if (usage & unsupported) {
        return LU_D3DERR_NOTAVAILABLE;
    }
    const bool isDepth = (info->flags & LU_DX9_FMT_DEPTH) != 0;
    const bool wantsDepth = (usage & LU_D3DUSAGE_DEPTHSTENCIL) != 0;
    // The two must agree in both directions: D24S8 without the depth-stencil usage is refused, and
    // so is A8R8G8B8 with it.
    if (isDepth != wantsDepth) {
        return LU_D3DERR_NOTAVAILABLE;
    }
    const bool renderable = (info->flags & LU_DX9_FMT_RENDERTARGET) != 0;
    switch (type) {
    case LU_D3DRTYPE_SURFACE:
        // Plain surfaces are the one resource type that accepts a depth format; the texture and
        // volume cases below turn it down.
        if (isDepth) {
            return LU_D3D_OK;
        }
        break;
    case LU_D3DRTYPE_TEXTURE:
    case LU_D3DRTYPE_CUBETEXTURE:
        // A depth format that reaches this point did ask for depth-stencil usage, yet it is still
        // refused as a texture.
        if (isDepth || !(info->flags & LU_DX9_FMT_TEXTURE)) {
            return LU_D3DERR_NOTAVAILABLE;
        }
        break;
    case LU_D3DRTYPE_VOLUME:
    case LU_D3DRTYPE_VOLUMETEXTURE:
        // Volumes have a flag of their own because the DXT rows can be textures but not volumes.
        // Render-target usage is refused for them even when the format is renderable, as with
        // A8R8G8B8.
        if (!(info->flags & LU_DX9_FMT_VOLUME) || (usage & LU_D3DUSAGE_RENDERTARGET)) {
            return LU_D3DERR_NOTAVAILABLE;
        }
        break;
    default:
        return LU_D3DERR_NOTAVAILABLE;
    }
    // The blending query relies on the render-target flag too, so R32F passes both questions and
    // L8 fails both.
    if ((usage & (LU_D3DUSAGE_RENDERTARGET | LU_D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING)) &&
        !renderable) {
        return LU_D3DERR_NOTAVAILABLE;
    }
    // Mipmap generation needs a renderable format on a 2D or cube texture. Otherwise the answer is
    // still a success code, telling the caller that the resource is possible but its levels will
    // not be generated: a DXT1 texture query with this usage ends here.
    if ((usage & LU_D3DUSAGE_AUTOGENMIPMAP) &&
        (!renderable || type == LU_D3DRTYPE_SURFACE || type == LU_D3DRTYPE_VOLUMETEXTURE ||
         type == LU_D3DRTYPE_VOLUME)) {
        return LU_D3DOK_NOAUTOGEN;
    }
    return LU_D3D_OK;
}
