// The core library's pixel-format vocabulary: the 48 pixel formats of the image containers with
// their display names and sizes, the texture shapes and cube faces, and the short names of the
// Direct3D 9 surface formats that renderable textures may use.
#pragma once

#include "LuCoreAPI.h"
#include "LuString.h"

#include <cstdint>

// Pixel formats of LuSurface and LuVolume. The numbering is stored in workspace files and passed
// between libraries; never reorder it. LU_PIXEL_FORMAT_DEFAULT asks a texture loader to keep the
// format stored in the file.
enum LuPixelFormatType {
    LU_PIXEL_FORMAT_DEFAULT = 0,
    LU_PIXEL_FORMAT_R8G8B8 = 1,
    LU_PIXEL_FORMAT_A8R8G8B8 = 2,
    LU_PIXEL_FORMAT_X8R8G8B8 = 3,
    LU_PIXEL_FORMAT_R5G6B5 = 4,
    LU_PIXEL_FORMAT_X1R5G5B5 = 5,
    LU_PIXEL_FORMAT_A1R5G5B5 = 6,
    LU_PIXEL_FORMAT_A4R4G4B4 = 7,
    LU_PIXEL_FORMAT_R3G3B2 = 8,
    LU_PIXEL_FORMAT_A8 = 9,
    LU_PIXEL_FORMAT_A8R3G3B2 = 10,
    LU_PIXEL_FORMAT_X4R4G4B4 = 11,
    LU_PIXEL_FORMAT_A2B10G10R10 = 12,
    LU_PIXEL_FORMAT_A8B8G8R8 = 13,
    LU_PIXEL_FORMAT_X8B8G8R8 = 14,
    LU_PIXEL_FORMAT_G16R16 = 15,
    LU_PIXEL_FORMAT_A2R10G10B10 = 16,
    LU_PIXEL_FORMAT_A16B16G16R16 = 17,
    LU_PIXEL_FORMAT_A8P8 = 18,
    LU_PIXEL_FORMAT_P8 = 19,
    LU_PIXEL_FORMAT_L8 = 20,
    LU_PIXEL_FORMAT_L16 = 21,
    LU_PIXEL_FORMAT_A8L8 = 22,
    LU_PIXEL_FORMAT_A4L4 = 23,
    LU_PIXEL_FORMAT_V8U8 = 24,
    LU_PIXEL_FORMAT_Q8W8V8U8 = 25,
    LU_PIXEL_FORMAT_V16U16 = 26,
    LU_PIXEL_FORMAT_Q16W16V16U16 = 27,
    LU_PIXEL_FORMAT_CXV8U8 = 28,
    LU_PIXEL_FORMAT_L6V5U5 = 29,
    LU_PIXEL_FORMAT_X8L8V8U8 = 30,
    LU_PIXEL_FORMAT_A2W10V10U10 = 31,
    LU_PIXEL_FORMAT_MULTI2_ARGB8 = 32,
    LU_PIXEL_FORMAT_G8R8_G8B8 = 33,
    LU_PIXEL_FORMAT_R8G8_B8G8 = 34,
    LU_PIXEL_FORMAT_DXT1 = 35,
    LU_PIXEL_FORMAT_DXT2 = 36,
    LU_PIXEL_FORMAT_DXT3 = 37,
    LU_PIXEL_FORMAT_DXT4 = 38,
    LU_PIXEL_FORMAT_DXT5 = 39,
    LU_PIXEL_FORMAT_UYVY = 40,
    LU_PIXEL_FORMAT_YUY2 = 41,
    LU_PIXEL_FORMAT_R16F = 42,
    LU_PIXEL_FORMAT_G16R16F = 43,
    LU_PIXEL_FORMAT_A16B16G16R16F = 44,
    LU_PIXEL_FORMAT_R32F = 45,
    LU_PIXEL_FORMAT_G32R32F = 46,
    LU_PIXEL_FORMAT_A32B32G32R32F = 47,
};

// Number of LuPixelFormatType values (0 to LU_NUM_PIXEL_FORMATS - 1).
constexpr int LU_NUM_PIXEL_FORMATS = 48;

// The three texture shapes.
enum LuTextureType {
    LU_TEXTURE_2D = 0,
    LU_TEXTURE_VOLUME = 1,
    LU_TEXTURE_CUBEMAP = 2,
};

// Cube-map faces in the order of Direct3D 9's cube faces and of OpenGL's cube-map targets.
enum LuCubemapFaceType {
    LU_CUBEMAP_FACE_POSITIVE_X = 0,
    LU_CUBEMAP_FACE_NEGATIVE_X = 1,
    LU_CUBEMAP_FACE_POSITIVE_Y = 2,
    LU_CUBEMAP_FACE_NEGATIVE_Y = 3,
    LU_CUBEMAP_FACE_POSITIVE_Z = 4,
    LU_CUBEMAP_FACE_NEGATIVE_Z = 5,
};

constexpr int LU_NUM_CUBEMAP_FACES = 6;

// True for the values 0 to 47.
LU_CORE_API bool LuIsValidPixelFormat(int format);

// Display name of a format ("32 bit A8R8G8B8", "Compressed DXT1" ...), or null for a value
// outside 0 to 47. The text is static.
LU_CORE_API const LuWChar *LuGetPixelFormatName(LuPixelFormatType format);

// Bits per pixel of a format; 0 for the formats whose memory is not described per pixel
// (LU_PIXEL_FORMAT_DEFAULT, the DXT formats, UYVY and YUY2) and for a value outside 0 to 47.
LU_CORE_API int LuGetPixelFormatBitsPerPixel(LuPixelFormatType format);

// Bytes per pixel: (bits + 7) / 8, so 3 for 24-bit formats and 0 for the 0-bit ones.
LU_CORE_API int LuGetPixelFormatBytesPerPixel(LuPixelFormatType format);

// True for the block-compressed formats DXT1 to DXT5 (35 to 39).
LU_CORE_API bool LuIsDXTPixelFormat(LuPixelFormatType format);

// Bytes per 4x4 block: 8 for DXT1, 16 for DXT2 to DXT5, 0 for every other format.
LU_CORE_API int LuGetDXTBlockSize(LuPixelFormatType format);

// Value of the first format whose display name equals the text, ignoring the case of ASCII
// letters; LU_PIXEL_FORMAT_DEFAULT when none does or the text is null.
LU_CORE_API LuPixelFormatType LuFindPixelFormatByName(const LuWChar *text);

// Sets out to the display name of the format. A null out changes nothing; a format outside 0 to
// 47 empties it.
LU_CORE_API void LuPixelFormatTypeToString(LuString<LuWChar> *out, LuPixelFormatType format);

// The format whose display name equals the text ignoring ASCII case (LuFindPixelFormatByName).
LU_CORE_API LuPixelFormatType LuStringToPixelFormatType(const LuString<LuWChar> &text);

// The table of render-target format names: 37 rows {short name, Direct3D 9 format code} in a
// fixed order. Rows are numbered from 0; a row outside the table gives a null name and code 0.
LU_CORE_API int LuGetNumRenderTargetFormats();
LU_CORE_API const LuWChar *LuGetRenderTargetFormatName(int row);
LU_CORE_API uint32_t LuGetRenderTargetFormatCode(int row);

// Short name of a Direct3D 9 format code ("A8R8G8B8" for 21); the last row with that code wins.
// A code that no row has gives an empty text (never null).
LU_CORE_API const LuWChar *LuRenderTargetFormatCodeToName(uint32_t code);
