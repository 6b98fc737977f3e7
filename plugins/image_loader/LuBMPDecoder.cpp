/*
 * Turns a bitmap file held in memory into a 32-bit raster. ReadLayout checks the headers and fills
 * a Layout; Decode calls it first, builds the palette from it, creates the raster, and then either
 * hands run-length data to DecodeRunLength or unpacks the fixed-size rows itself. The raster's
 * bytes are blue, green, red, alpha, and files stored bottom row first are turned over so that
 * raster row 0 is the top. Nothing is kept between calls. A failure returns false with the reason
 * in the error string, and by then the raster may be partly filled.
 */
#include "LuBMPDecoder.h"

#include <cstring>

namespace {

// Builds the value byte by byte, so neither the machine's byte order nor the alignment of p
// matters: bytes 34 12 (hex) give 0x1234. The caller must have checked that the bytes exist.
uint32_t Le16(const unsigned char *p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}
uint32_t Le32(const unsigned char *p)
{
    return Le16(p) | Le16(p + 2) << 16;
}

// Values of the compression field in Windows headers. OS/2 2.x headers give 3 and 4 other
// meanings, so ReadLayout refuses those before it compares with these names.
enum : uint32_t {
    kPlain = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitfields = 3,
    kJpeg = 4,
    kPng = 5,
    kAlphaBitfields = 6,
};

bool Fail(std::u16string &error, const std::u16string &reason)
{
    error = reason;
    return false;
}

// Run-length data: runs and absolute stretches of palette indices, with end-of-line,
// end-of-bitmap and skip codes. Pixels the data never reach stay transparent black, as common
// decoders leave them. Runs past the end of a row are cut at the row's end.
bool DecodeRunLength(const unsigned char *data, size_t size, const LuBMPDecoder::Layout &layout,
                     const unsigned char (*palette)[4], LuImageRaster &image, std::u16string &error)
{
    // This clearing is what makes skipped pixels transparent: put writes alpha 255 only where a
    // pixel is really drawn.
    std::memset(image.pixels.data(), 0, image.pixels.size());
    const bool fourBit = layout.compression == kRle4;
    size_t pos = layout.dataOffset;
    long x = 0, row = 0; // row 0 is the bottom row
    // Draws one pixel and steps right. The index is checked before it is used, as the palette
    // array has 256 entries but only paletteColours of them are filled. The callers test x against
    // the width first, so indices past a row's end are neither drawn nor checked.
    auto put = [&](unsigned index) -> bool {
        if (index >= layout.paletteColours)
            return Fail(error, LuImageMessage(u"a pixel refers to colour %u of a palette of %u "
                                              u"colours",
                                              index, layout.paletteColours));
        if (x < layout.width && row < layout.height) {
            // Turns the bottom-up row over: with a height of 10, row 0 goes to y = 9.
            unsigned char *p =
                image.Pixel(static_cast<int>(x), layout.height - 1 - static_cast<int>(row));
            std::memcpy(p, palette[index], 3);
            p[3] = 255;
        }
        ++x;
        return true;
    };
    while (pos + 2 <= size) {
        const unsigned count = data[pos], code = data[pos + 1];
        pos += 2;
        // A count other than zero is a run. With 4-bit data the two halves of the code byte
        // alternate, high half first: bytes 05 1A (hex) draw 1, A, 1, A, 1.
        if (count != 0) {
            for (unsigned i = 0; i < count; ++i) {
                const unsigned index = fourBit ? (i & 1 ? code & 15 : code >> 4) : code;
                if (x < layout.width && !put(index))
                    return false;
            }
            // put stops at the width, but an earlier skip code can have moved x beyond it, so x is
            // brought back here.
            x = x < layout.width ? x : layout.width;
            continue;
        }
        if (code == 0) {
            x = 0;
            ++row;
        } else if (code == 1) {
            return true;
        } else if (code == 2) {
            // A skip code has two more bytes, the steps right and up. Both are unsigned, so the
            // position never moves back.
            if (pos + 2 > size)
                break;
            x += data[pos];
            row += data[pos + 1];
            pos += 2;
        } else {
            // An absolute stretch: code, here at least 3, is the number of pixels that follow.
            // Five 4-bit pixels take (5 + 1) / 2 = 3 bytes.
            const size_t bytes = fourBit ? (code + 1) / 2 : code;
            if (bytes > size - pos)
                break;
            for (unsigned i = 0; i < code; ++i) {
                const unsigned char b = data[pos + (fourBit ? i / 2 : i)];
                const unsigned index = fourBit ? (i & 1 ? b & 15 : b >> 4) : b;
                if (x < layout.width && !put(index))
                    return false;
            }
            // Stretches are padded to an even length, so 3 bytes advance pos by 4. The padding
            // byte was not part of the size check; if it is absent, pos ends one past size and the
            // loop condition stops the reading.
            pos += (bytes + 1) & ~static_cast<size_t>(1);
        }
        // Only end-of-line and skip codes change the row. Once it passes the top of the image
        // nothing more can be drawn, so data without an end-of-bitmap code still count as complete
        // here.
        if (row >= layout.height)
            return true; // everything below the data's end is drawn
    }
    return Fail(error, u"the bitmap's run-length data end before the end-of-bitmap code");
}

} // namespace

// Later steps rest on what earlier ones have checked: header size, then dimensions and
// compression, masks, palette and data offset. On success the palette lies wholly inside the file
// and dataOffset is below size, which Decode relies on when it reads the entries and subtracts. On
// failure the layout may be half filled.
bool LuBMPDecoder::ReadLayout(const unsigned char *data, size_t size, Layout &layout,
                              std::u16string &error)
{
    layout = Layout();
    // The 14-byte file header and the 4 bytes of the header size that follows it must be there
    // before either is read.
    if (size < 18 || data[0] != 'B' || data[1] != 'M')
        return Fail(error, u"the bitmap file ends inside its header");
    layout.dataOffset = Le32(data + 10);
    layout.headerSize = Le32(data + 14);
    const uint32_t hs = layout.headerSize;
    // The 12-byte header has 16-bit dimensions at other offsets and 3-byte palette entries, hence
    // the separate branch below.
    const bool core = hs == 12;
    const bool known = core || (hs >= 16 && hs <= 64) || hs == 108 || hs == 124;
    if (!known)
        return Fail(error, LuImageMessage(u"the bitmap header has an unknown size (%u bytes)", hs));
    if (size < 14 + static_cast<size_t>(hs))
        return Fail(error, u"the bitmap file ends inside its header");
    const unsigned char *h = data + 14;
    // Held in 64 bits so that negating the lowest 32-bit height cannot overflow.
    long long width, height;
    if (core) {
        width = Le16(h + 4);
        height = Le16(h + 6);
        layout.bitCount = Le16(h + 10);
        layout.paletteEntryBytes = 3;
    } else {
        width = static_cast<int32_t>(Le32(h + 4));
        height = static_cast<int32_t>(Le32(h + 8));
        layout.bitCount = Le16(h + 14);
        // A 16-byte header ends before the compression field, so its pixels are taken as plain.
        layout.compression = hs >= 20 ? Le32(h + 16) : kPlain;
    }
    // OS/2 2.x headers (sizes other than Windows' 40, 52, 56) number their codings otherwise.
    const bool os2 = !core && hs != 40 && hs != 52 && hs != 56 && hs != 108 && hs != 124;
    // Must come before the general checks: 3 would otherwise be taken for channel masks, and 4
    // below for an embedded JPEG.
    if (os2 && layout.compression == 3)
        return Fail(error, u"the bitmap uses OS/2 Huffman coding, which is not read");
    if (os2 && layout.compression == 4)
        return Fail(error, u"the bitmap uses OS/2 24-bit run-length coding, which is not read");
    if (layout.compression == kJpeg || layout.compression == kPng)
        return Fail(error, LuImageMessage(u"the bitmap holds an embedded %s image, which is not "
                                          u"read",
                                          layout.compression == kJpeg ? u"JPEG" : u"PNG"));
    // A negative height marks rows stored from the top down. From here on the height is positive
    // and topDown holds the direction.
    if (height < 0) {
        height = -height;
        layout.topDown = true;
    }
    const uint32_t bits = layout.bitCount;
    const uint32_t c = layout.compression;
    const bool valid = (c == kPlain && (bits == 1 || bits == 2 || bits == 4 || bits == 8 ||
                                        bits == 16 || bits == 24 || bits == 32)) ||
                       (c == kRle8 && bits == 8) || (c == kRle4 && bits == 4) ||
                       ((c == kBitfields || c == kAlphaBitfields) && (bits == 16 || bits == 32));
    if (!valid)
        return Fail(error, LuImageMessage(u"the bitmap stores %u bits per pixel with compression "
                                          u"%u, which is not read",
                                          bits, c));
    // DecodeRunLength takes row 0 as the bottom row and never looks at topDown.
    if ((c == kRle8 || c == kRle4) && layout.topDown)
        return Fail(error, u"the bitmap's run-length data are stored top row first, which the "
                           u"format does not allow");
    if (width <= 0 || height <= 0)
        return Fail(error, LuImageMessage(u"the image has no pixels (%lld x %lld)", width, height));
    if (width > 65535 || height > 65535)
        return Fail(error, LuImageMessage(u"the image is too large (%lld x %lld)", width, height));
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);

    // Channel masks: inside the header from 52 bytes on, else after a 40-byte header.
    if (c == kBitfields || c == kAlphaBitfields) {
        const size_t count = c == kAlphaBitfields ? 4 : 3;
        size_t at;
        if (hs >= 52) {
            at = 14 + 40;
        } else {
            // Masks after a shorter header are not covered by the header size check, so they need
            // one of their own.
            at = 14 + static_cast<size_t>(hs);
            if (size < at + 4 * count)
                return Fail(error, u"the bitmap file ends inside its channel masks");
        }
        for (size_t i = 0; i < count; ++i)
            layout.masks[i] = Le32(data + at + 4 * i);
        // Headers from 56 bytes on have a field for the alpha mask, which is read even when the
        // compression value announces just three masks.
        if (hs >= 56)
            layout.masks[3] = Le32(data + 14 + 52);
        uint32_t seen = 0;
        for (uint32_t mask : layout.masks) {
            // Masks may not share bits, which seen tracks, and in 16-bit pixels they may not reach
            // past bit 15.
            const LuImageChannel channel(mask);
            if (!channel.IsUsable() || (seen & mask) || (bits == 16 && mask > 0xFFFF))
                return Fail(error, LuImageMessage(u"the bitmap's channel mask 0x%08x is not a "
                                                  u"single run of bits within the pixel",
                                                  mask));
            seen |= mask;
        }
        layout.alpha = layout.masks[3] != 0;
    } else if (bits == 16) {
        // Without masks, 16-bit pixels are five bits per channel with the top bit unused. The
        // alpha mask stays zero, here and for the 32-bit default below.
        layout.masks[0] = 0x7C00, layout.masks[1] = 0x03E0, layout.masks[2] = 0x001F;
    } else if (bits == 32) {
        layout.masks[0] = 0xFF0000, layout.masks[1] = 0xFF00, layout.masks[2] = 0xFF;
    }
    if (c == kRle8 || c == kRle4)
        layout.alpha = true; // skipped pixels are transparent

    // The palette follows the header (and the masks of a 40-byte header).
    layout.paletteStart = 14 + hs;
    // Three masks take 12 bytes and four take 16, so the palette position after a 40-byte header
    // with three masks is 14 + 40 + 12 = 66.
    if (hs == 40 && (c == kBitfields || c == kAlphaBitfields))
        layout.paletteStart += c == kAlphaBitfields ? 16 : 12;
    // The colour count lies at offset 32 of the header, so shorter headers state none, and 0 means
    // as many as the bits allow.
    const uint32_t stated = !core && hs >= 36 ? Le32(h + 32) : 0;
    // Images of more bits may list a palette for displays of fewer colours; it is not used.
    if (stated > 256)
        return Fail(error, LuImageMessage(u"the bitmap states a palette of %u colours", stated));
    if (bits <= 8) {
        const uint32_t most = 1u << bits;
        uint32_t colours = most;
        if (stated != 0) {
            colours = stated;
            if (colours > most)
                return Fail(error, LuImageMessage(u"the bitmap's palette of %u colours is larger "
                                                  u"than %u bits can index",
                                                  colours, bits));
        }
        // Files that state no count may hold fewer entries than the bits allow: as many as
        // fit before the pixel data.
        const uint32_t room =
            layout.dataOffset > layout.paletteStart
                ? (layout.dataOffset - layout.paletteStart) / layout.paletteEntryBytes
                : 0;
        // For example, an 8-bit image with its palette at 54 and its data at 118 has room for (118
        // - 54) / 4 = 16 colours, not 256. A pixel with index 16 or more is then refused while
        // decoding.
        if (colours > room)
            colours = room;
        if (colours == 0)
            return Fail(error, u"the bitmap's palette is missing");
        layout.paletteColours = colours;
    }
    if (layout.dataOffset <
            layout.paletteStart + layout.paletteColours * layout.paletteEntryBytes ||
        layout.dataOffset >= size)
        return Fail(error,
                    LuImageMessage(u"the bitmap's pixel data would start at byte %u, "
                                   u"outside the file of %llu bytes or inside its headers",
                                   layout.dataOffset, static_cast<unsigned long long>(size)));
    return true;
}

// ReadLayout must succeed before anything else is read, since the offsets and counts used here
// come from it. The raster is created only after that, so a bad header costs no pixel memory.
bool LuBMPDecoder::Decode(const unsigned char *data, size_t size, LuImageRaster &image,
                          std::u16string &error)
{
    Layout layout;
    if (!ReadLayout(data, size, layout, error))
        return false;
    unsigned char palette[256][4] = {};
    for (uint32_t i = 0; i < layout.paletteColours; ++i) {
        const unsigned char *entry = data + layout.paletteStart + i * layout.paletteEntryBytes;
        // Files store entries as blue, green, red, the raster's own order, so they are copied
        // straight. A fourth byte, where present, is ignored and the colour is opaque.
        palette[i][0] = entry[0], palette[i][1] = entry[1], palette[i][2] = entry[2];
        palette[i][3] = 255;
    }
    if (!image.Create(layout.width, layout.height))
        return Fail(error,
                    LuImageMessage(u"no memory for a %d x %d image", layout.width, layout.height));
    if (layout.compression == kRle8 || layout.compression == kRle4)
        return DecodeRunLength(data, size, layout, palette, image, error);

    // Rows are padded to whole 4-byte units. A 24-bit row of 5 pixels has 120 bits, so (120 + 31)
    // / 32 * 4 = 16 bytes, of which 15 hold pixels.
    const size_t rowBytes = (static_cast<size_t>(layout.width) * layout.bitCount + 31) / 32 * 4;
    const size_t available = size - layout.dataOffset;
    // The last row may lack its padding.
    const size_t lastRow = (static_cast<size_t>(layout.width) * layout.bitCount + 7) / 8;
    if (available < rowBytes * (layout.height - 1) + lastRow)
        return Fail(error, LuImageMessage(u"the bitmap is cut short: %d rows need %llu bytes, "
                                          u"the file holds %llu",
                                          layout.height,
                                          static_cast<unsigned long long>(rowBytes * layout.height),
                                          static_cast<unsigned long long>(available)));
    const LuImageChannel channels[4] = {
        LuImageChannel(layout.masks[0]), LuImageChannel(layout.masks[1]),
        LuImageChannel(layout.masks[2]), LuImageChannel(layout.masks[3])};
    const uint32_t bits = layout.bitCount;
    for (int row = 0; row < layout.height; ++row) {
        const unsigned char *src = data + layout.dataOffset + rowBytes * row;
        const int y = layout.topDown ? row : layout.height - 1 - row;
        for (int x = 0; x < layout.width; ++x) {
            unsigned char *out = image.Pixel(x, y);
            if (bits <= 8) {
                // Pixels are packed from the high bits down. With 2 bits, pixel 5 starts at bit
                // 10: byte 1, shifted right by 8 - 2 - 2 = 4.
                const unsigned index =
                    (src[x * bits / 8] >> (8 - bits - (x * bits) % 8)) & ((1u << bits) - 1);
                if (index >= layout.paletteColours)
                    return Fail(error, LuImageMessage(u"a pixel refers to colour %u of a palette "
                                                      u"of %u colours",
                                                      index, layout.paletteColours));
                std::memcpy(out, palette[index], 4);
            } else if (bits == 24) {
                // The alpha byte is not written here and stays as the new raster holds it.
                out[0] = src[3 * x], out[1] = src[3 * x + 1], out[2] = src[3 * x + 2];
            } else {
                const uint32_t v = bits == 16 ? Le16(src + 2 * x) : Le32(src + 4 * x);
                // The masks are in red, green, blue order and the raster starts with blue, hence
                // the crossed indices.
                out[0] = channels[2].Read(v);
                out[1] = channels[1].Read(v);
                out[2] = channels[0].Read(v);
                out[3] = channels[3].Read(v, 255);
            }
        }
    }
    return true;
}
