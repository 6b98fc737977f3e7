/*
 * Translates pixel formats between the core and Direct3D 9 through one table, read by index in one
 * direction and searched in the other, so the two directions cannot disagree. Two further
 * functions answer from fixed lists whether a format has alpha or stencil bits. The code keeps no
 * changing state and can be called in any order.
 */
#include "LuGfxFormat.h"

namespace {

// Index: LuPixelFormatType value (1 to 47); entry 0 stands for "keep the file's format".
const LuD3DFormat kToD3D[LU_NUM_PIXEL_FORMATS] = {
    LU_D3DFMT_UNKNOWN,      LU_D3DFMT_R8G8B8,      LU_D3DFMT_A8R8G8B8,
    LU_D3DFMT_X8R8G8B8,     LU_D3DFMT_R5G6B5,      LU_D3DFMT_X1R5G5B5,
    LU_D3DFMT_A1R5G5B5,     LU_D3DFMT_A4R4G4B4,    LU_D3DFMT_R3G3B2,
    LU_D3DFMT_A8,           LU_D3DFMT_A8R3G3B2,    LU_D3DFMT_X4R4G4B4,
    LU_D3DFMT_A2B10G10R10,  LU_D3DFMT_A8B8G8R8,    LU_D3DFMT_X8B8G8R8,
    LU_D3DFMT_G16R16,       LU_D3DFMT_A2R10G10B10, LU_D3DFMT_A16B16G16R16,
    LU_D3DFMT_A8P8,         LU_D3DFMT_P8,          LU_D3DFMT_L8,
    LU_D3DFMT_L16,          LU_D3DFMT_A8L8,        LU_D3DFMT_A4L4,
    LU_D3DFMT_V8U8,         LU_D3DFMT_Q8W8V8U8,    LU_D3DFMT_V16U16,
    LU_D3DFMT_Q16W16V16U16, LU_D3DFMT_CXV8U8,      LU_D3DFMT_L6V5U5,
    LU_D3DFMT_X8L8V8U8,     LU_D3DFMT_A2W10V10U10, LU_D3DFMT_MULTI2_ARGB8,
    LU_D3DFMT_G8R8_G8B8,    LU_D3DFMT_R8G8_B8G8,   LU_D3DFMT_DXT1,
    LU_D3DFMT_DXT2,         LU_D3DFMT_DXT3,        LU_D3DFMT_DXT4,
    LU_D3DFMT_DXT5,         LU_D3DFMT_UYVY,        LU_D3DFMT_YUY2,
    LU_D3DFMT_R16F,         LU_D3DFMT_G16R16F,     LU_D3DFMT_A16B16G16R16F,
    LU_D3DFMT_R32F,         LU_D3DFMT_G32R32F,     LU_D3DFMT_A32B32G32R32F,
};

} // namespace

// Uses the enum value as the table index, so table and enumeration must keep the same order: value
// 2 gives LU_D3DFMT_A8R8G8B8.
LuD3DFormat LuGfxToD3DFormat(LuPixelFormatType format)
{
    const int value = static_cast<int>(format);
    // Keeps values outside the enumeration, negative ones included, from reading past the table.
    if (value < 1 || value >= LU_NUM_PIXEL_FORMATS) {
        return LU_D3DFMT_UNKNOWN;
    }
    return kToD3D[value];
}

LuPixelFormatType LuGfxFromD3DFormat(LuD3DFormat format)
{
    if (format == LU_D3DFMT_UNKNOWN) {
        return LU_PIXEL_FORMAT_DEFAULT;
    }
    // A linear search that starts at 1 to pass over the placeholder entry. No format appears twice
    // in the table, so the first hit is the only one and a round trip returns the value it began
    // with.
    for (int value = 1; value < LU_NUM_PIXEL_FORMATS; ++value) {
        if (kToD3D[value] == format) {
            return static_cast<LuPixelFormatType>(value);
        }
    }
    return LU_PIXEL_FORMAT_DEFAULT;
}

bool LuGfxFormatContainsAlpha(LuPixelFormatType format)
{
    // A format not listed here counts as having no alpha, so a new one with alpha needs its own
    // case. The X formats, such as X8R8G8B8, reach the default because their spare bits carry no
    // alpha.
    switch (format) {
    case LU_PIXEL_FORMAT_A8R8G8B8:
    case LU_PIXEL_FORMAT_A1R5G5B5:
    case LU_PIXEL_FORMAT_A4R4G4B4:
    case LU_PIXEL_FORMAT_A8:
    case LU_PIXEL_FORMAT_A8R3G3B2:
    case LU_PIXEL_FORMAT_A2B10G10R10:
    case LU_PIXEL_FORMAT_A8B8G8R8:
    case LU_PIXEL_FORMAT_A2R10G10B10:
    case LU_PIXEL_FORMAT_A16B16G16R16:
    case LU_PIXEL_FORMAT_A8P8:
    case LU_PIXEL_FORMAT_A8L8:
    case LU_PIXEL_FORMAT_A4L4:
    case LU_PIXEL_FORMAT_Q8W8V8U8:
    case LU_PIXEL_FORMAT_Q16W16V16U16:
    case LU_PIXEL_FORMAT_A2W10V10U10:
    case LU_PIXEL_FORMAT_MULTI2_ARGB8:
    case LU_PIXEL_FORMAT_DXT1:
    case LU_PIXEL_FORMAT_DXT2:
    case LU_PIXEL_FORMAT_DXT3:
    case LU_PIXEL_FORMAT_DXT4:
    case LU_PIXEL_FORMAT_DXT5:
    case LU_PIXEL_FORMAT_A16B16G16R16F:
    case LU_PIXEL_FORMAT_A32B32G32R32F:
        return true;
    default:
        return false;
    }
}

// Takes the raw number, not a core format, as the core table has no depth formats. Depth formats
// without stencil, such as D16 or D24X8, give false.
bool LuGfxDoesFormatHaveStencilBuffer(uint32_t format)
{
    return format == LU_D3DFMT_D15S1 || format == LU_D3DFMT_D24S8 || format == LU_D3DFMT_D24X4S4 ||
           format == LU_D3DFMT_D24FS8;
}
