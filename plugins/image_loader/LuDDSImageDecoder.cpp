/*
 * Decodes DDS files into 2D, cube-map and volume textures. ReadLayout reads the header, lets
 * ReadPixelFormat choose a source type, and settles whether the bytes are copied as they are or
 * converted to A8R8G8B8. CheckSize then works out from the same Layout whether the file holds the
 * levels it claims, and Decode creates the texture and walks through the data with one advancing
 * pointer, calling FillLevel for each surface or slice. FillLevel copies raw data itself and
 * passes the rest to ConvertLevel. LevelBytes is the measure they share, so it must match the
 * file's packing for each source type.
 */
#include "LuDDSImageDecoder.h"

#include "Lu2DTexture.h"
#include "Lu3DTexture.h"
#include "LuCubemap.h"
#include "LuDDSFlags.h"
#include "LuDx9FormatTable.h"
#include "LuGfxFormat.h"
#include "LuImageRaster.h"

#include <cstring>
#include <vector>

namespace {

using Source = LuDDSImageDecoder::SourceType;
// Local names for the nested source types. Raw data are copied by FillLevel; masks, palette, pairs
// and the two block kinds go through ConvertLevel and come out as 32-bit colour.
constexpr Source LU_DDS_SOURCE_RAW = LuDDSImageDecoder::LU_DDS_SOURCE_RAW;
constexpr Source LU_DDS_SOURCE_MASKS = LuDDSImageDecoder::LU_DDS_SOURCE_MASKS;
constexpr Source LU_DDS_SOURCE_PALETTE = LuDDSImageDecoder::LU_DDS_SOURCE_PALETTE;
constexpr Source LU_DDS_SOURCE_PAIRS = LuDDSImageDecoder::LU_DDS_SOURCE_PAIRS;
constexpr Source LU_DDS_SOURCE_BLOCKS = LuDDSImageDecoder::LU_DDS_SOURCE_BLOCKS;
constexpr Source LU_DDS_SOURCE_CHANNEL_BLOCKS = LuDDSImageDecoder::LU_DDS_SOURCE_CHANNEL_BLOCKS;

// Works at any alignment and on any byte order. The caller must have made sure that four bytes are
// there.
uint32_t Le32(const unsigned char *p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Puts the first character in the lowest byte, the way Le32 reads the four characters from a file,
// so the two results can be compared directly.
constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(a)) |
           static_cast<uint32_t>(static_cast<unsigned char>(b)) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(c)) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(d)) << 24;
}

// Pixel-format flags beyond the ones the reader and writer share.
constexpr uint32_t kAlphaOnly = 0x2;
// These flags select how ReadPixelFormat reads the header: the first goes straight to a palette
// source, the two bump flags take part in the search of the mask table.
constexpr uint32_t kPaletteIndexed8 = 0x20;
constexpr uint32_t kBumpLuminance = 0x40000;
constexpr uint32_t kBumpDuDv = 0x80000;

// ReadLayout tests the unsigned header values against these limits before it narrows them to int,
// so the casts cannot turn a size negative. They also keep the byte counts in CheckSize far inside
// 64 bits.
const int kMaxSide = 16384;
const int kMaxDepth = 8192;

bool Fail(std::u16string &error, const std::u16string &reason)
{
    error = reason;
    return false;
}

// One row of the table that ReadPixelFormat searches. A row matches when the kind flag is present,
// the bit count is equal and all four masks are identical.
struct MaskedFormat
{
    uint32_t flags; // the pixel-format flag that names the kind (RGB, luminance, alpha, bump)
    uint32_t bits;
    // Red, green, blue, alpha, in the order of the header; a zero means that the format has no
    // such channel.
    uint32_t masks[4];
    LuPixelFormatType format;
};

// The layouts by which a header names each Direct3D 9 format with masks. A format whose alpha
// mask is listed matches only when the header's alpha flag is set.
const MaskedFormat kMaskedFormats[] = {
    {LU_DDPF_RGB, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, LU_PIXEL_FORMAT_A8R8G8B8},
    {LU_DDPF_RGB, 32, {0xFF0000, 0xFF00, 0xFF, 0}, LU_PIXEL_FORMAT_X8R8G8B8},
    {LU_DDPF_RGB, 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, LU_PIXEL_FORMAT_A8B8G8R8},
    {LU_DDPF_RGB, 32, {0xFF, 0xFF00, 0xFF0000, 0}, LU_PIXEL_FORMAT_X8B8G8R8},
    {LU_DDPF_RGB, 32, {0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000}, LU_PIXEL_FORMAT_A2B10G10R10},
    {LU_DDPF_RGB, 32, {0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000}, LU_PIXEL_FORMAT_A2R10G10B10},
    {LU_DDPF_RGB, 32, {0xFFFF, 0xFFFF0000, 0, 0}, LU_PIXEL_FORMAT_G16R16},
    {LU_DDPF_RGB, 24, {0xFF0000, 0xFF00, 0xFF, 0}, LU_PIXEL_FORMAT_R8G8B8},
    {LU_DDPF_RGB, 16, {0xF800, 0x7E0, 0x1F, 0}, LU_PIXEL_FORMAT_R5G6B5},
    {LU_DDPF_RGB, 16, {0x7C00, 0x3E0, 0x1F, 0x8000}, LU_PIXEL_FORMAT_A1R5G5B5},
    {LU_DDPF_RGB, 16, {0x7C00, 0x3E0, 0x1F, 0}, LU_PIXEL_FORMAT_X1R5G5B5},
    {LU_DDPF_RGB, 16, {0xF00, 0xF0, 0xF, 0xF000}, LU_PIXEL_FORMAT_A4R4G4B4},
    {LU_DDPF_RGB, 16, {0xF00, 0xF0, 0xF, 0}, LU_PIXEL_FORMAT_X4R4G4B4},
    {LU_DDPF_RGB, 16, {0xE0, 0x1C, 0x3, 0xFF00}, LU_PIXEL_FORMAT_A8R3G3B2},
    {LU_DDPF_RGB, 8, {0xE0, 0x1C, 0x3, 0}, LU_PIXEL_FORMAT_R3G3B2},
    {LU_DDPF_LUMINANCE, 8, {0xFF, 0, 0, 0}, LU_PIXEL_FORMAT_L8},
    {LU_DDPF_LUMINANCE, 16, {0xFFFF, 0, 0, 0}, LU_PIXEL_FORMAT_L16},
    {LU_DDPF_LUMINANCE, 16, {0xFF, 0, 0, 0xFF00}, LU_PIXEL_FORMAT_A8L8},
    {LU_DDPF_LUMINANCE, 8, {0xF, 0, 0, 0xF0}, LU_PIXEL_FORMAT_A4L4},
    {kAlphaOnly, 8, {0, 0, 0, 0xFF}, LU_PIXEL_FORMAT_A8},
    {kBumpDuDv, 16, {0xFF, 0xFF00, 0, 0}, LU_PIXEL_FORMAT_V8U8},
    {kBumpDuDv, 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, LU_PIXEL_FORMAT_Q8W8V8U8},
    {kBumpDuDv, 32, {0xFFFF, 0xFFFF0000, 0, 0}, LU_PIXEL_FORMAT_V16U16},
    {kBumpDuDv, 32, {0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000}, LU_PIXEL_FORMAT_A2W10V10U10},
    {kBumpLuminance, 16, {0x1F, 0x3E0, 0xFC00, 0}, LU_PIXEL_FORMAT_L6V5U5},
    {kBumpLuminance, 32, {0xFF, 0xFF00, 0xFF0000, 0}, LU_PIXEL_FORMAT_X8L8V8U8},
};

// Whether the device holds the format for this kind of texture at this size.
bool DeviceHolds(LuPixelFormatType format, LuTextureType type, int width, int height)
{
    // A format missing from the table counts as not held. Volumes and other textures have separate
    // flags, so a format can be held for one and not for the other.
    const LuDx9FormatInfo *info = LuDx9FindFormat(LuGfxToD3DFormat(format));
    if (!info ||
        !(info->flags & (type == LU_TEXTURE_VOLUME ? LU_DX9_FMT_VOLUME : LU_DX9_FMT_TEXTURE)))
        return false;
    // Compressed formats need both sides to be multiples of 4. For 6 x 8, (6 | 8) & 3 = 2, so the
    // answer is no and ReadLayout has the blocks decoded to 32-bit colour instead.
    return !(info->flags & LU_DX9_FMT_COMPRESSED) || ((width | height) & 3) == 0;
}

std::u16string FourCCText(uint32_t code)
{
    std::u16string text;
    for (int i = 0; i < 4; ++i) {
        const char16_t c = static_cast<char16_t>((code >> (8 * i)) & 0xFF);
        text += c >= 0x20 && c < 0x7F ? c : u'?';
    }
    return text;
}

// Picks how the stored pixels are read from the pixel-format part of the header (at p).
bool ReadPixelFormat(const unsigned char *p, LuDDSImageDecoder::Layout &layout,
                     std::u16string &error)
{
    // p is the start of the header's pixel-format block, 32 bytes long: flags at 4, the
    // four-character code at 8, the bit count at 12 and the four masks from 16 on.
    const uint32_t flags = Le32(p + 4), fourCC = Le32(p + 8), bits = Le32(p + 12);
    uint32_t masks[4] = {Le32(p + 16), Le32(p + 20), Le32(p + 24), Le32(p + 28)};
    // When this flag is set the code alone decides, and neither the masks nor the bit count are
    // looked at.
    if (flags & LU_DDPF_FOURCC) {
        if (fourCC == FourCC('D', 'X', '1', '0'))
            return Fail(error, u"the DDS file has the extended header of Direct3D 10 and later, "
                               u"whose formats Direct3D 9 does not read");
        const uint32_t last = fourCC >> 24;
        // Compares the first three characters and then the digit, so one test covers DXT1 to DXT5.
        if ((fourCC & 0xFFFFFF) == (FourCC('D', 'X', 'T', '1') & 0xFFFFFF) && last >= '1' &&
            last <= '5') {
            // Relies on the five DXT values following each other in the enumeration: for DXT3 the
            // digit adds 2 to the value of DXT1.
            layout.stored =
                static_cast<LuPixelFormatType>(LU_PIXEL_FORMAT_DXT1 + ((fourCC >> 24) - '1'));
            // Blocks are marked for decoding at first. ReadLayout changes this to raw once it
            // knows the size and the texture type and finds that the device holds them.
            layout.source = LU_DDS_SOURCE_BLOCKS;
            return true;
        }
        if (fourCC == FourCC('A', 'T', 'I', '1') || fourCC == FourCC('A', 'T', 'I', '2')) {
            // The stored format is left unset, because these blocks are converted whatever the
            // device holds.
            layout.source = LU_DDS_SOURCE_CHANNEL_BLOCKS;
            layout.blockChannels = fourCC == FourCC('A', 'T', 'I', '1') ? 1 : 2;
            return true;
        }
        // In these four layouts two neighbouring pixels share 4 bytes. The code is kept because
        // ConvertLevel needs it to tell their byte orders apart.
        if (fourCC == FourCC('U', 'Y', 'V', 'Y') || fourCC == FourCC('Y', 'U', 'Y', '2') ||
            fourCC == FourCC('R', 'G', 'B', 'G') || fourCC == FourCC('G', 'R', 'G', 'B')) {
            layout.source = LU_DDS_SOURCE_PAIRS;
            layout.pairCode = fourCC;
            return true;
        }
        // Formats without masks are named by their Direct3D number.
        const LuPixelFormatType numbered =
            fourCC < 256 ? LuGfxFromD3DFormat(static_cast<LuD3DFormat>(fourCC))
                         : LU_PIXEL_FORMAT_DEFAULT;
        // Each pixel is an index byte followed by an alpha byte, so it goes through the palette
        // path with 16 bits rather than being copied.
        if (numbered == LU_PIXEL_FORMAT_A8P8) {
            layout.source = LU_DDS_SOURCE_PALETTE;
            layout.bitCount = 16;
            return true;
        }
        // A format with zero bits per pixel is refused as well, since LevelBytes could not give
        // its rows a size.
        if (numbered != LU_PIXEL_FORMAT_DEFAULT && numbered != LU_PIXEL_FORMAT_P8 &&
            numbered != LU_PIXEL_FORMAT_MULTI2_ARGB8 && LuGetPixelFormatBitsPerPixel(numbered)) {
            layout.stored = numbered;
            layout.source = LU_DDS_SOURCE_RAW;
            return true;
        }
        return Fail(error, LuImageMessage(u"the DDS file's format '%s' (code %u) is not one of "
                                          u"Direct3D 9's",
                                          FourCCText(fourCC).c_str(), fourCC));
    }
    // Looked at only after the four-character code, which wins when a header sets both flags.
    if (flags & kPaletteIndexed8) {
        layout.source = LU_DDS_SOURCE_PALETTE;
        layout.bitCount = 8;
        return true;
    }
    // The fourth mask counts when the header says the pixels have alpha (or, for bump maps,
    // a fourth channel).
    if (!(flags & (LU_DDPF_ALPHAPIXELS | kAlphaOnly | kBumpDuDv)))
        masks[3] = 0;
    // Keeps just the flags that say what the channels mean, so unrelated flags cannot disturb the
    // table search.
    uint32_t kind =
        flags & (LU_DDPF_RGB | LU_DDPF_LUMINANCE | kAlphaOnly | kBumpDuDv | kBumpLuminance);
    // One value named in all three colour masks is luminance, however the header flags it:
    // the repeats are one channel.
    if ((kind & (LU_DDPF_RGB | LU_DDPF_LUMINANCE)) && masks[0] != 0 && masks[1] == masks[0] &&
        masks[2] == masks[0]) {
        // For example, 8-bit pixels with the mask 0xFF three times become {0xFF, 0, 0, 0} and
        // match L8 in the table, even when they are flagged as RGB.
        masks[1] = masks[2] = 0;
        kind = (kind & ~LU_DDPF_RGB) | LU_DDPF_LUMINANCE;
    }
    for (const MaskedFormat &f : kMaskedFormats) {
        if (!(kind & f.flags) || bits != f.bits)
            continue;
        // The comparison takes in the alpha mask, which was cleared above when the header claims
        // no alpha. The same 32-bit colour masks thus give A8R8G8B8 with the alpha flag and
        // X8R8G8B8 without it.
        if (std::memcmp(masks, f.masks, sizeof masks) == 0) {
            layout.stored = f.format;
            layout.source = LU_DDS_SOURCE_RAW;
            return true;
        }
    }
    // Bump maps must stop here: the mask conversion below reads channels as unsigned colour, which
    // would give signed values a wrong meaning.
    if (kind & (kBumpDuDv | kBumpLuminance))
        return Fail(error, u"the DDS file holds signed bump-map data in a layout that is not one "
                           u"of Direct3D 9's");
    // Any other layout of unsigned channels is converted by its masks.
    const bool luminance = (kind & LU_DDPF_LUMINANCE) != 0;
    if (!(kind & (LU_DDPF_RGB | LU_DDPF_LUMINANCE | kAlphaOnly)) ||
        (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return Fail(error, LuImageMessage(u"the DDS pixel format (flags 0x%x, %u bits) is not "
                                          u"read",
                                          flags, bits));
    uint32_t seen = 0;
    for (uint32_t &mask : masks) {
        const LuImageChannel channel(mask);
        // The test for bits below 32 comes first because shifting a 32-bit value by 32 is
        // undefined. For 16-bit pixels a mask of 0x10000 leaves 1 after the shift and is refused.
        if (!channel.IsUsable() || (seen & mask) || (bits < 32 && (mask >> bits) != 0))
            return Fail(error, LuImageMessage(u"the DDS file's channel mask 0x%08x is not a "
                                              u"single run of bits within the pixel",
                                              mask));
        seen |= mask;
    }
    layout.source = LU_DDS_SOURCE_MASKS;
    layout.luminance = luminance;
    layout.bitCount = bits;
    std::memcpy(layout.masks, masks, sizeof masks);
    return true;
}

// Sides halve at each level, rounding down, and stop at 1: 20 x 5 at level 3 is 2 x 1. CheckSize
// uses this before the texture exists, so the sizes must agree with those of the created mipmaps.
int LevelSize(int size, int level)
{
    const int s = size >> level;
    return s > 0 ? s : 1;
}

// One 8-byte block of one channel (DXT5's alpha, ATI1 and ATI2) into 16 values: two end
// values, and six between them (or four, with 0 and 255, when the first is not the larger),
// every division truncating.
void DecodeChannelBlock(const unsigned char *block, unsigned char out[16])
{
    // The end values are bytes 0 and 1. The other six bytes hold sixteen 3-bit codes, least
    // significant bits first, so the loop starts at byte 7 to leave byte 2 lowest.
    const int a0 = block[0], a1 = block[1];
    uint64_t indices = 0;
    for (int i = 7; i >= 2; --i)
        indices = (indices << 8) | block[i];
    for (int k = 0; k < 16; ++k) {
        const int code = static_cast<int>((indices >> (3 * k)) & 7);
        int a;
        if (code == 0)
            a = a0;
        else if (code == 1)
            a = a1;
        else if (a0 > a1)
            a = (a0 * (8 - code) + a1 * (code - 1)) / 7;
        else if (code < 6)
            a = (a0 * (6 - code) + a1 * (code - 1)) / 5;
        else
            a = code == 6 ? 0 : 255;
        out[k] = static_cast<unsigned char>(a);
    }
}

// One DXT block into 16 texels of blue, green, red, alpha, as the device samples such a block
// when it holds it: endpoints widened by repeating their bits, the two colours between them
// weighted 2:1 and 1:2 (or, for DXT1 blocks whose first endpoint is not the larger, their mean
// and transparent black), every division truncating.
void DecodeBlock(LuPixelFormatType format, const unsigned char *block, unsigned char out[64])
{
    const bool dxt1 = format == LU_PIXEL_FORMAT_DXT1;
    // DXT1 blocks are 8 bytes of colour. The other formats have 16 bytes, with 8 bytes of alpha
    // before the colour.
    const unsigned char *colour = dxt1 ? block : block + 8;
    const uint32_t c0 = colour[0] | colour[1] << 8, c1 = colour[2] | colour[3] << 8;
    int palette[4][4];
    const uint32_t ends[2] = {c0, c1};
    for (int e = 0; e < 2; ++e) {
        // Endpoints are 5-6-5 colours with blue in the low bits, so entry 0 of a palette row is
        // blue, as in the output.
        palette[e][0] = LuImageWiden(ends[e] & 31, 5);
        palette[e][1] = LuImageWiden((ends[e] >> 5) & 63, 6);
        palette[e][2] = LuImageWiden((ends[e] >> 11) & 31, 5);
        palette[e][3] = 255;
    }
    // The order of the two raw 16-bit endpoints selects the mode, so they must be compared before
    // widening. Formats other than DXT1 always use four colours.
    const bool fourColours = !dxt1 || c0 > c1;
    for (int i = 0; i < 3; ++i) {
        if (fourColours) {
            // Between 255 and 0 this gives 170 and 85. In the other mode the mean is 127, and the
            // fourth colour is black with alpha 0.
            palette[2][i] = (2 * palette[0][i] + palette[1][i]) / 3;
            palette[3][i] = (palette[0][i] + 2 * palette[1][i]) / 3;
        } else {
            palette[2][i] = (palette[0][i] + palette[1][i]) / 2;
            palette[3][i] = 0;
        }
    }
    palette[2][3] = 255;
    palette[3][3] = fourColours ? 255 : 0;
    // Two bits per texel, the first texel in the lowest bits, row by row through the 4 x 4 block.
    const uint32_t indices = Le32(colour + 4);
    for (int k = 0; k < 16; ++k)
        for (int i = 0; i < 4; ++i)
            out[4 * k + i] = static_cast<unsigned char>(palette[(indices >> (2 * k)) & 3][i]);
    // DXT1 has its alpha from the palette already; for the others the code below replaces the 255
    // written by the loop.
    if (dxt1)
        return;
    if (format == LU_PIXEL_FORMAT_DXT2 || format == LU_PIXEL_FORMAT_DXT3) {
        for (int k = 0; k < 16; ++k)
            out[4 * k + 3] =
                static_cast<unsigned char>(((block[k / 2] >> (4 * (k & 1))) & 15) * 17);
        return;
    }
    // DXT4 and DXT5 remain here, whose alpha half is laid out like a one-channel block.
    unsigned char alpha[16];
    DecodeChannelBlock(block, alpha);
    for (int k = 0; k < 16; ++k)
        out[4 * k + 3] = alpha[k];
}

// One ATI1 or ATI2 block into 16 texels of blue, green, red, alpha.
void DecodeChannelTexels(int channels, const unsigned char *block, unsigned char out[64])
{
    // A single channel is repeated in blue, green and red and so shows as grey. With two, the
    // first block goes to red, the second to green, and blue is 0.
    unsigned char first[16], second[16] = {};
    DecodeChannelBlock(block, first);
    if (channels == 2)
        DecodeChannelBlock(block + 8, second);
    for (int k = 0; k < 16; ++k) {
        out[4 * k + 0] = channels == 2 ? 0 : first[k];
        out[4 * k + 1] = channels == 2 ? second[k] : first[k];
        out[4 * k + 2] = first[k];
        out[4 * k + 3] = 255;
    }
}

// One stored level of width x height (rows packed) into a 32-bit colour surface or volume
// slice whose rows start at `rows` and are `pitch` bytes apart.
void ConvertLevel(const LuDDSImageDecoder::Layout &layout, const unsigned char *palette,
                  const unsigned char *src, int width, int height, unsigned char *rows, long pitch)
{
    if (layout.source == LU_DDS_SOURCE_BLOCKS || layout.source == LU_DDS_SOURCE_CHANNEL_BLOCKS) {
        const bool channels = layout.source == LU_DDS_SOURCE_CHANNEL_BLOCKS;
        const int blockBytes =
            channels ? 8 * layout.blockChannels : LuGetDXTBlockSize(layout.stored);
        // Rounded up, because a partly used block is still stored whole: a width of 6 takes 2
        // blocks per row.
        const int blocksPerRow = (width + 3) / 4;
        for (int by = 0; by < (height + 3) / 4; ++by)
            for (int bx = 0; bx < blocksPerRow; ++bx) {
                const unsigned char *block =
                    src + (static_cast<size_t>(by) * blocksPerRow + bx) * blockBytes;
                unsigned char texels[64];
                if (channels)
                    DecodeChannelTexels(layout.blockChannels, block, texels);
                else
                    DecodeBlock(layout.stored, block, texels);
                // Texels beyond the level's edge are dropped. At a width of 6, columns 2 and 3 of
                // the second block would fall on x = 6 and 7, outside the row.
                for (int k = 0; k < 16; ++k) {
                    const int x = bx * 4 + k % 4, y = by * 4 + k / 4;
                    if (x < width && y < height)
                        std::memcpy(rows + y * pitch + x * 4, texels + 4 * k, 4);
                }
            }
        return;
    }
    // Asking for a height of 1 gives the length of a stored row. This works for masks, palettes
    // and pairs, whose rows are independent; blocks have returned above.
    const uint64_t rowBytes = LuDDSImageDecoder::LevelBytes(layout, width, 1);
    const LuImageChannel channels[4] = {
        LuImageChannel(layout.masks[0]), LuImageChannel(layout.masks[1]),
        LuImageChannel(layout.masks[2]), LuImageChannel(layout.masks[3])};
    for (int y = 0; y < height; ++y) {
        const unsigned char *in = src + rowBytes * y;
        unsigned char *out = rows + y * pitch;
        for (int x = 0; x < width; ++x, out += 4) {
            switch (layout.source) {
            case LU_DDS_SOURCE_MASKS: {
                const unsigned bytes = layout.bitCount / 8;
                // Gathers 1 to 4 bytes, lowest first, so one loop serves 8, 16, 24 and 32-bit
                // pixels.
                uint32_t v = 0;
                for (unsigned b = 0; b < bytes; ++b)
                    v |= static_cast<uint32_t>(in[x * bytes + b]) << (8 * b);
                // Luminance has its single value in the first mask and is spread over the three
                // colour bytes.
                if (layout.luminance) {
                    out[0] = out[1] = out[2] = channels[0].Read(v);
                } else {
                    out[0] = channels[2].Read(v);
                    out[1] = channels[1].Read(v);
                    out[2] = channels[0].Read(v);
                }
                out[3] = channels[3].Read(v, 255);
                break;
            }
            case LU_DDS_SOURCE_PALETTE: {
                // Palette entries are red, green, blue and a flags byte.
                const unsigned index = layout.bitCount == 16 ? in[2 * x] : in[x];
                // The index is one byte, so the entry always lies within the 1024 palette bytes
                // for which ReadLayout moved the data start.
                const unsigned char *entry = palette + 4 * index;
                out[0] = entry[2], out[1] = entry[1], out[2] = entry[0];
                // The entry's own fourth byte is not used as alpha. It comes from the pixel's
                // second byte in 16-bit data and is opaque otherwise.
                out[3] = layout.bitCount == 16 ? in[2 * x + 1] : 255;
                break;
            }
            default: { // pairs
                // Pixels 0 and 1 share bytes 0 to 3, pixels 2 and 3 the next four. Pixel 5 is the
                // second of the pair at byte 8.
                const unsigned char *pair = in + (x / 2) * 4;
                const bool second = (x & 1) != 0;
                const uint32_t code = layout.pairCode;
                if (code == FourCC('R', 'G', 'B', 'G') || code == FourCC('G', 'R', 'G', 'B')) {
                    const bool rgbg = code == FourCC('R', 'G', 'B', 'G');
                    // RGBG stores red, first green, blue, second green; GRGB stores first green,
                    // red, second green, blue. Red and blue serve both pixels, while each has its
                    // own green.
                    out[2] = rgbg ? pair[0] : pair[1];
                    out[1] = rgbg ? pair[second ? 3 : 1] : pair[second ? 2 : 0];
                    out[0] = rgbg ? pair[2] : pair[3];
                } else {
                    const bool uyvy = code == FourCC('U', 'Y', 'V', 'Y');
                    // UYVY stores U, first Y, V, second Y; YUY2 stores first Y, U, second Y, V.
                    // Both pixels use the same U and V, which are centred on 128.
                    const int luma = uyvy ? pair[second ? 3 : 1] : pair[second ? 2 : 0];
                    const int u = (uyvy ? pair[0] : pair[1]) - 128;
                    const int v = (uyvy ? pair[2] : pair[3]) - 128;
                    // Video-range YUV to RGB in fixed point with 8 fraction bits; 298 / 256
                    // stretches luma 16..235 to 0..255. For luma 235 and neutral colour, 298 * 219
                    // = 65262, which rounds to 255.
                    const int c = 298 * (luma - 16);
                    auto clamp = [](int value) {
                        // Adding 128 before the shift rounds to nearest. The limits are needed
                        // because strong colours leave the byte range: luma 235 with u = 127 gives
                        // 511 for blue.
                        value = (value + 128) >> 8;
                        return static_cast<unsigned char>(value < 0     ? 0
                                                          : value > 255 ? 255
                                                                        : value);
                    };
                    out[2] = clamp(c + 409 * v);
                    out[1] = clamp(c - 100 * u - 208 * v);
                    out[0] = clamp(c + 516 * u);
                }
                out[3] = 255;
                break;
            }
            }
        }
    }
}

// Fills one level (surface or volume slice) from the stored bytes.
void FillLevel(const LuDDSImageDecoder::Layout &layout, const unsigned char *palette,
               const unsigned char *src, int width, int height, unsigned char *rows, long pitch,
               long totalBytes)
{
    if (layout.source != LU_DDS_SOURCE_RAW) {
        ConvertLevel(layout, palette, src, width, height, rows, pitch);
        return;
    }
    // Compressed data have no pixel rows to step through, so the level is copied in one piece.
    // This needs totalBytes to equal what LevelBytes gives, by which Decode moves on to the next
    // level.
    if (LuIsDXTPixelFormat(layout.stored)) {
        std::memcpy(rows, src, static_cast<size_t>(totalBytes));
        return;
    }
    // Rows are packed in the file but may be padded in the texture, so they are copied one at a
    // time, each side with its own step.
    const uint64_t rowBytes = LuDDSImageDecoder::LevelBytes(layout, width, 1);
    for (int y = 0; y < height; ++y)
        std::memcpy(rows + y * pitch, src + rowBytes * y, static_cast<size_t>(rowBytes));
}

} // namespace

// Size in the file of one surface or one volume slice, without padding between rows. The sum is
// done in 64 bits because 16384 x 16384 at 16 bytes per pixel is already 2^32 bytes.
uint64_t LuDDSImageDecoder::LevelBytes(const Layout &layout, int width, int height)
{
    const uint64_t w = static_cast<uint64_t>(width), h = static_cast<uint64_t>(height);
    switch (layout.source) {
    case LU_DDS_SOURCE_BLOCKS:
        // Sides are rounded up to whole blocks: 6 x 5 in 8-byte blocks takes 2 * 2 * 8 = 32 bytes,
        // and a 1 x 1 level still takes a full block.
        return ((w + 3) / 4) * ((h + 3) / 4) * LuGetDXTBlockSize(layout.stored);
    case LU_DDS_SOURCE_RAW:
        // ReadLayout marks DXT data as raw when the device holds them, so blocks have to be
        // counted in this case too.
        if (LuIsDXTPixelFormat(layout.stored))
            return ((w + 3) / 4) * ((h + 3) / 4) * LuGetDXTBlockSize(layout.stored);
        // Bits are rounded up to bytes per row, before multiplying by the height. A 24-bit row of
        // 3 pixels is 9 bytes.
        return (w * LuGetPixelFormatBitsPerPixel(layout.stored) + 7) / 8 * h;
    case LU_DDS_SOURCE_PAIRS:
        // An odd last pixel still takes a whole pair: a width of 5 needs 3 * 4 = 12 bytes.
        return (w + 1) / 2 * 4 * h;
    case LU_DDS_SOURCE_CHANNEL_BLOCKS:
        return ((w + 3) / 4) * ((h + 3) / 4) * 8 * static_cast<uint64_t>(layout.blockChannels);
    default:
        // Mask and palette sources are measured by bitCount, which both must therefore have set.
        return (w * layout.bitCount + 7) / 8 * h;
    }
}

bool LuDDSImageDecoder::ReadLayout(const unsigned char *data, size_t size, Layout &layout,
                                   std::u16string &error)
{
    layout = Layout();
    // The 4-byte signature and the 124-byte header make 128 bytes. This one check covers the fixed
    // offsets read here and in ReadPixelFormat.
    if (size < 128 || std::memcmp(data, "DDS", 3) != 0)
        return Fail(error, u"the DDS file ends inside its header");
    const unsigned char *h = data + 4;
    const uint32_t flags = Le32(h + 4);
    // The header has the height before the width.
    const uint32_t height = Le32(h + 8), width = Le32(h + 12), depth = Le32(h + 20);
    const uint32_t mipCount = Le32(h + 24);
    const uint32_t caps1 = Le32(h + 104), caps2 = Le32(h + 108);
    // Comes first because the choices further down depend on the source type and stored format it
    // sets.
    if (!ReadPixelFormat(h + 72, layout, error))
        return false;
    if (caps2 & LU_DDSCAPS2_CUBEMAP) {
        layout.type = LU_TEXTURE_CUBEMAP;
        // Moves the face flags down so that bit f stands for face f, which is how CheckSize and
        // Decode test them.
        layout.faces = (caps2 & LU_DDSCAPS2_CUBEMAP_ALLFACES) >> 10;
        if (width != height)
            return Fail(error, LuImageMessage(u"the DDS cube map's faces are not square (%u x %u)",
                                              width, height));
    } else if ((caps2 & LU_DDSCAPS2_VOLUME) && depth > 0) {
        // A volume flag with a depth of 0 does not count, and the file keeps the layout's initial
        // type.
        layout.type = LU_TEXTURE_VOLUME;
    }
    // The depth field is ignored for anything but volumes, so a stray value there neither fails
    // the limit nor adds slices.
    const uint32_t slices = layout.type == LU_TEXTURE_VOLUME ? depth : 1;
    if (width == 0 || height == 0)
        return Fail(error, LuImageMessage(u"the image has no pixels (%u x %u)", width, height));
    if (width > kMaxSide || height > kMaxSide || slices > kMaxDepth)
        return Fail(
            error, LuImageMessage(u"the image is too large (%u x %u x %u)", width, height, slices));
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);
    layout.depth = static_cast<int>(slices);
    const int chain = LuGetFullMipChainLength(layout.width, layout.height, layout.depth);
    // The mip count is believed only when one of the two flags announces it. A count of 0 or 1
    // leaves the layout's initial number of levels.
    if (((caps1 & LU_DDSCAPS_MIPMAP) || (flags & LU_DDSD_MIPMAPCOUNT)) && mipCount > 1) {
        // A longer chain than the size allows is refused here, before CheckSize loops over the
        // levels and Decode asks for a texture with them.
        if (mipCount > static_cast<uint32_t>(chain))
            return Fail(error, LuImageMessage(u"the DDS file claims %u mip levels; a %d x %d image "
                                              u"has at most %d",
                                              mipCount, layout.width, layout.height, chain));
        layout.levels = static_cast<int>(mipCount);
    }

    // Stored as it is when the device holds the format; converted otherwise.
    if (layout.source == LU_DDS_SOURCE_BLOCKS &&
        DeviceHolds(layout.stored, layout.type, layout.width, layout.height))
        layout.source = LU_DDS_SOURCE_RAW;
    if (layout.source == LU_DDS_SOURCE_RAW) {
        // DXT data never fail here, as those the device cannot hold are still marked as blocks. Of
        // the remaining formats, two can be described by masks and converted.
        if (!DeviceHolds(layout.stored, layout.type, layout.width, layout.height)) {
            switch (layout.stored) {
            case LU_PIXEL_FORMAT_A8R3G3B2:
                layout.masks[0] = 0xE0, layout.masks[1] = 0x1C, layout.masks[2] = 0x3;
                layout.masks[3] = 0xFF00, layout.bitCount = 16;
                layout.source = LU_DDS_SOURCE_MASKS;
                break;
            case LU_PIXEL_FORMAT_A4L4:
                // The second and third masks stay zero, and the luminance flag makes ConvertLevel
                // spread the first channel over all three colours.
                layout.masks[0] = 0xF, layout.masks[3] = 0xF0, layout.bitCount = 8;
                layout.luminance = true;
                layout.source = LU_DDS_SOURCE_MASKS;
                break;
            default:
                return Fail(error, LuImageMessage(u"the DDS file holds %s data, which the device "
                                                  u"cannot hold and which have no colour of "
                                                  u"their own to convert to",
                                                  LuGetPixelFormatName(layout.stored)));
            }
        }
    }
    // Must follow the decisions above, since they can still change the source. Converted data have
    // one output format, the byte order that ConvertLevel writes.
    layout.output = layout.source == LU_DDS_SOURCE_RAW ? layout.stored : LU_PIXEL_FORMAT_A8R8G8B8;

    // The palette, then the data of every stored face, level and slice.
    layout.dataStart = 128;
    if (layout.source == LU_DDS_SOURCE_PALETTE) {
        // The palette is 256 entries of 4 bytes, so pixels start at 128 + 1024 = 1152. Decode
        // takes a paletteStart other than zero as the sign that there is a palette.
        layout.paletteStart = 128;
        layout.dataStart += 1024;
    }
    return true;
}

// Expects a layout that ReadLayout has accepted. Bytes left over after the image data are allowed;
// only too few are an error.
bool LuDDSImageDecoder::CheckSize(size_t size, const Layout &layout, std::u16string &error)
{
    const size_t at = layout.dataStart;
    uint64_t needed = 0;
    // Adds up the levels of one face or volume. A 4 x 4 DXT1 image with 3 levels needs 8 + 8 + 8 =
    // 24 bytes, as the small levels still take a block each.
    for (int level = 0; level < layout.levels; ++level)
        needed +=
            LevelBytes(layout, LevelSize(layout.width, level), LevelSize(layout.height, level)) *
            static_cast<uint64_t>(LevelSize(layout.depth, level));
    if (layout.type == LU_TEXTURE_CUBEMAP) {
        int stored = 0;
        // Cube maps may store fewer than six faces, so the sum is multiplied by the number of
        // faces flagged; with all six, the 24 bytes above become 144.
        for (int f = 0; f < 6; ++f)
            stored += (layout.faces >> f) & 1;
        needed *= static_cast<uint64_t>(stored);
    }
    // The order matters: size - at would wrap round if the data start lay past the end of the
    // file.
    if (at > size || needed > size - at)
        return Fail(error,
                    LuImageMessage(u"the DDS file is cut short: its image data need %llu "
                                   u"bytes, the file holds %llu",
                                   static_cast<unsigned long long>(needed),
                                   static_cast<unsigned long long>(size > at ? size - at : 0)));
    return true;
}

// Both checks run before the texture is touched, so a damaged header or a short file leaves it
// unchanged. After them src can advance by LevelBytes without further tests, as long as the levels
// are visited in the way CheckSize counted them.
bool LuDDSImageDecoder::Decode(const unsigned char *data, size_t size, LuTexture *texture,
                               std::u16string &error)
{
    Layout layout;
    if (!ReadLayout(data, size, layout, error) || !CheckSize(size, layout, error))
        return false;
    // The casts below are unchecked and depend on this comparison of types.
    if (!texture || texture->GetTextureType() != layout.type)
        return Fail(error, u"the file holds another kind of texture than the one asked for");
    const unsigned char *palette = layout.paletteStart ? data + layout.paletteStart : nullptr;
    const unsigned char *src = data + layout.dataStart;
    const std::u16string noMemory = u"no memory for the texture";

    if (layout.type == LU_TEXTURE_VOLUME) {
        Lu3DTexture &volume = static_cast<Lu3DTexture &>(*texture);
        if (!volume.Create(layout.output, layout.width, layout.height, layout.depth, layout.levels))
            return Fail(error, noMemory);
        // A volume stores all slices of one level before the next level begins. The depth shrinks
        // with the level too, so it is taken from the mipmap.
        for (int level = 0; level < layout.levels; ++level) {
            LuVolume &out = *volume.GetMipmap(level);
            const uint64_t sliceBytes = LevelBytes(layout, out.GetWidth(), out.GetHeight());
            const long outSlice = out.GetSlicePitch();
            for (int z = 0; z < out.GetDepth(); ++z, src += sliceBytes)
                FillLevel(layout, palette, src, out.GetWidth(), out.GetHeight(),
                          out.GetBuffer() + outSlice * z, out.GetPitch(), outSlice);
        }
        return true;
    }
    // Fills one surface and moves src past it. As src is shared by reference, the calls must come
    // in the file's own order.
    auto fill = [&](LuSurface &out) {
        FillLevel(layout, palette, src, out.GetWidth(), out.GetHeight(), out.GetBuffer(),
                  out.GetPitch(), out.GetTotalSize());
        src += LevelBytes(layout, out.GetWidth(), out.GetHeight());
    };
    if (layout.type == LU_TEXTURE_CUBEMAP) {
        LuCubemap &cube = static_cast<LuCubemap &>(*texture);
        if (!cube.Create(layout.output, layout.width, layout.levels))
            return Fail(error, noMemory);
        // Faces the file does not store stay zero.
        for (int f = 0; f < LU_NUM_CUBEMAP_FACES; ++f) {
            // Skips the face without moving src, because the file has no bytes for it and the next
            // stored face follows directly.
            if (!((layout.faces >> f) & 1))
                continue;
            // A cube map stores a face with its whole mip chain before the next face, so the level
            // loop is the inner one.
            for (int level = 0; level < layout.levels; ++level)
                fill(*cube.GetFaceSurface(static_cast<LuCubemapFaceType>(f), level));
        }
        return true;
    }
    Lu2DTexture &flat = static_cast<Lu2DTexture &>(*texture);
    if (!flat.Create(layout.output, layout.width, layout.height, layout.levels))
        return Fail(error, noMemory);
    // Levels are stored from the largest to the smallest, with nothing between them.
    for (int level = 0; level < layout.levels; ++level)
        fill(*flat.GetMipmap(level));
    return true;
}
