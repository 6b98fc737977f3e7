/*
 * Answers questions about pixel formats from two constant tables, one for image pixels and one for
 * Direct3D 9 render targets. The first is indexed directly by enum value, with out-of-range values
 * caught before the read, and the size and DXT queries build on one another. Text is turned back
 * into a format by a linear search. The second table is addressed by row number, while a lookup by
 * code scans it.
 */
#include "LuPixelFormat.h"

namespace {

// Row order must follow the enum value for value. The array size is fixed at LU_NUM_PIXEL_FORMATS,
// so a forgotten last row would still compile, as a null name that the name search would then
// dereference.
struct PixelFormatRow
{
    const LuWChar *name;
    int bitsPerPixel;
};

// Indexed by LuPixelFormatType. The surface and the volume both size their pixels from here.
const PixelFormatRow kPixelFormats[LU_NUM_PIXEL_FORMATS] = {
    {u"Default from File", 0},
    {u"24 bit R8G8B8", 24},
    {u"32 bit A8R8G8B8", 32},
    {u"32 bit X8R8G8B8", 32},
    {u"16 bit R5G6B5", 16},
    {u"16 bit X1R5G5B5", 16},
    {u"16 bit A1R5G5B5", 16},
    {u"16 bit A4R4G4B4", 16},
    {u"8 bit R3G3B2", 8},
    {u"8 bit A8", 8},
    {u"16 bit A8R3G3B2", 16},
    {u"16 bit X4R4G4B4", 16},
    {u"32 bit A2B10G10R10", 32},
    {u"32 bit A8B8G8R8", 32},
    {u"32 bit X8B8G8R8", 32},
    {u"32 bit G16R16", 32},
    {u"32 bit A2R10G10B10", 32},
    {u"64 bit A16B16G16R16", 64},
    {u"16 bit A8P8", 16},
    {u"8 bit P8", 8},
    {u"8 bit L8", 8},
    {u"16 bit L16", 16},
    {u"16 bit A8L8", 16},
    {u"8 bit A4L4", 8},
    {u"16 bit V8U8", 16},
    {u"16 bit Q8W8V8U8", 32},
    {u"32 bit V16U16", 32},
    {u"64 bit Q16W16V16U16", 64},
    {u"16 bit CxV8U8", 16},
    {u"16 bit L6V5U5", 16},
    {u"32 bit X8L8V8U8", 32},
    {u"32 bit A2W10V10U10", 32},
    {u"Multi Element ARGB8", 8},
    {u"32 bit G8R8_G8B8", 32},
    {u"32 bit R8G8_B8G8", 32},
    {u"Compressed DXT1", 0},
    {u"Compressed DXT2", 0},
    {u"Compressed DXT3", 0},
    {u"Compressed DXT4", 0},
    {u"Compressed DXT5", 0},
    {u"UYVY", 0},
    {u"YUY2", 0},
    {u"16 bit R16F", 16},
    {u"32 bit G16R16F", 32},
    {u"64 bit A16B16G16R16F", 64},
    {u"32 bit R32F", 32},
    {u"64 bit G32R32F", 64},
    {u"128 bit A32B32G32R32F", 128},
};

struct RenderTargetFormatRow
{
    const LuWChar *name;
    uint32_t code;
};

// Direct3D 9 surface formats a renderable texture may take, in the order editors list them.
const RenderTargetFormatRow kRenderTargetFormats[] = {
    {u"R8G8B8", 20},
    {u"A8R8G8B8", 21},
    {u"X8R8G8B8", 22},
    {u"R5G6B5", 23},
    {u"X1R5G5B5", 24},
    {u"A1R5G5B5", 25},
    {u"A4R4G4B4", 26},
    {u"R3G3B2", 27},
    {u"A8", 28},
    {u"A8R3G3B2", 29},
    {u"X4R4G4B4", 30},
    {u"A2B10G10R10", 31},
    {u"A8B8G8R8", 32},
    {u"X8B8G8R8", 33},
    {u"G16R16", 34},
    {u"A2R10G10B10", 35},
    {u"A16B16G16R16", 36},
    {u"A8P8", 40},
    {u"P8", 41},
    {u"L8", 50},
    {u"L16", 81},
    {u"A8L8", 51},
    {u"A4L4", 52},
    {u"V8U8", 60},
    {u"Q8W8V8U8", 63},
    {u"V16U16", 64},
    {u"Q16W16V16U16", 110},
    {u"CxV8U8", 117},
    {u"L6V5U5", 61},
    {u"X8L8V8U8", 62},
    {u"A2W10V10U10", 67},
    {u"R16F", 111},
    {u"G16R16F", 112},
    {u"A16B16G16R16F", 113},
    {u"R32F", 114},
    {u"G32R32F", 115},
    {u"A32B32G32R32F", 116},
};

constexpr int kNumRenderTargetFormats =
    static_cast<int>(sizeof(kRenderTargetFormats) / sizeof(kRenderTargetFormats[0]));
// The row count comes from the initialiser, so adding or dropping a row stops the build here until
// this number is changed too.
static_assert(kNumRenderTargetFormats == 37, "render-target format table has 37 rows");

LuWChar FoldAscii(LuWChar c)
{
    // Only a to z change: for u'd' the sum is 100 - 97 + 65 = 68, which is u'D'. Accented and
    // other non-ASCII letters must match exactly.
    return (c >= u'a' && c <= u'z') ? static_cast<LuWChar>(c - u'a' + u'A') : c;
}

bool EqualIgnoringAsciiCase(const LuWChar *a, const LuWChar *b)
{
    for (; *a && *b; ++a, ++b) {
        if (FoldAscii(*a) != FoldAscii(*b))
            return false;
    }
    // The loop ends when either text does, so equality here means both ended together. P8 against
    // P8x compares the terminator with u'x' and fails.
    return *a == *b;
}

} // namespace

bool LuIsValidPixelFormat(int format)
{
    return format >= 0 && format < LU_NUM_PIXEL_FORMATS;
}

const LuWChar *LuGetPixelFormatName(LuPixelFormatType format)
{
    return LuIsValidPixelFormat(format) ? kPixelFormats[format].name : nullptr;
}

int LuGetPixelFormatBitsPerPixel(LuPixelFormatType format)
{
    return LuIsValidPixelFormat(format) ? kPixelFormats[format].bitsPerPixel : 0;
}

int LuGetPixelFormatBytesPerPixel(LuPixelFormatType format)
{
    return (LuGetPixelFormatBitsPerPixel(format) + 7) / 8;
}

bool LuIsDXTPixelFormat(LuPixelFormatType format)
{
    // Relies on the five DXT values being consecutive in the enum.
    return format >= LU_PIXEL_FORMAT_DXT1 && format <= LU_PIXEL_FORMAT_DXT5;
}

int LuGetDXTBlockSize(LuPixelFormatType format)
{
    if (format == LU_PIXEL_FORMAT_DXT1)
        return 8;
    return LuIsDXTPixelFormat(format) ? 16 : 0;
}

LuPixelFormatType LuFindPixelFormatByName(const LuWChar *text)
{
    if (!text)
        return LU_PIXEL_FORMAT_DEFAULT;
    for (int i = 0; i < LU_NUM_PIXEL_FORMATS; ++i) {
        // Row 0 matches its own display name, so a result of LU_PIXEL_FORMAT_DEFAULT does not tell
        // a caller whether the text was found.
        if (EqualIgnoringAsciiCase(kPixelFormats[i].name, text))
            return static_cast<LuPixelFormatType>(i);
    }
    return LU_PIXEL_FORMAT_DEFAULT;
}

void LuPixelFormatTypeToString(LuString<LuWChar> *out, LuPixelFormatType format)
{
    if (!out)
        return;
    const LuWChar *name = LuGetPixelFormatName(format);
    *out = name ? name : u"";
}

LuPixelFormatType LuStringToPixelFormatType(const LuString<LuWChar> &text)
{
    return LuFindPixelFormatByName(text.GetBuffer());
}

int LuGetNumRenderTargetFormats()
{
    return kNumRenderTargetFormats;
}

const LuWChar *LuGetRenderTargetFormatName(int row)
{
    return (row >= 0 && row < kNumRenderTargetFormats) ? kRenderTargetFormats[row].name : nullptr;
}

uint32_t LuGetRenderTargetFormatCode(int row)
{
    // No row has code 0, so 0 can only mean a row outside the table.
    return (row >= 0 && row < kNumRenderTargetFormats) ? kRenderTargetFormats[row].code : 0;
}

const LuWChar *LuRenderTargetFormatCodeToName(uint32_t code)
{
    // Rows are not in code order (81 sits between 50 and 51), so the whole table is scanned. Code
    // 81 gives L16, and a code such as 37 leaves this empty text in place.
    const LuWChar *name = u"";
    for (const RenderTargetFormatRow &row : kRenderTargetFormats) {
        if (row.code == code)
            name = row.name;
    }
    return name;
}
