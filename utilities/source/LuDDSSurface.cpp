/*
 * Holds one image, either as rows of pixels or as rows of 4x4 compressed blocks, and converts it
 * to four bytes per pixel. Create picks the layout from the format and fills either the pitch
 * fields or the block fields, leaving the other set at zero. ChangeFormatToRGBA sets up the
 * destination through Create, then decodes blocks, widens luminance bytes or copies. The block
 * decoders pass 16 pixels in a 64-byte array, row by row, each as B, G, R, A.
 */
#include "LuDDSSurface.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

LuDDSSurface::LuDDSSurface()
    : m_pixelFormat(LU_DDS_PF_A8R8G8B8)
    , m_buffer(nullptr)
    , m_width(0)
    , m_height(0)
    , m_pitch(0)
    , m_bytesPerPixel(0)
    , m_blocksPerRow(0)
    , m_blockRows(0)
    , m_blockSize(0)
{}

LuDDSSurface::~LuDDSSurface()
{
    Destroy();
}

void LuDDSSurface::Destroy()
{
    delete[] m_buffer;
    m_buffer = nullptr;
    m_width = m_height = m_pitch = m_bytesPerPixel = 0;
    m_blocksPerRow = m_blockRows = m_blockSize = 0;
}

bool LuDDSSurface::Create(int format, int width, int height)
{
    // The old image goes before any check, so a failed Create leaves an empty surface that already
    // carries the new format.
    Destroy();
    m_pixelFormat = format;
    // An unrecognised format counts as success but gets no buffer and zero sizes, so true alone
    // does not promise pixels.
    if (!IsRGBAFormat(format) && !IsDXTFormat(format) && !IsLuminanceFormat(format))
        return true;
    if (width <= 0 || height <= 0)
        return false;

    long long total = 0;
    int bytesPerPixel = 0, blocksPerRow = 0, blockRows = 0, blockSize = 0;
    if (IsDXTFormat(format)) {
        // Rounds up, so a partial block at the edge gets a whole one: width 5 gives (5 + 3) / 4 =
        // 2 blocks. The 3LL keeps the sum from overflowing near INT_MAX.
        blocksPerRow = static_cast<int>((width + 3LL) / 4);
        blockRows = static_cast<int>((height + 3LL) / 4);
        blockSize = format == LU_DDS_PF_DXT1 ? 8 : 16;
        total = static_cast<long long>(blocksPerRow) * blockRows * blockSize;
    } else {
        bytesPerPixel = IsRGBAFormat(format) ? 4 : 1;
        total = static_cast<long long>(width) * bytesPerPixel * height;
        if (static_cast<long long>(width) * bytesPerPixel > INT_MAX)
            return false;
    }
    // GetTotalSize multiplies the same factors as int, so a larger size has to be refused here.
    if (total > INT_MAX)
        return false;

    // Zero-filled, so that data a file does not supply never shows uninitialised memory.
    unsigned char *buffer = new (std::nothrow) unsigned char[static_cast<size_t>(total)]();
    if (!buffer)
        return false;
    // The fields are set only once the allocation has succeeded; until then they keep the zeros
    // from Destroy.
    m_buffer = buffer;
    m_width = width;
    m_height = height;
    m_bytesPerPixel = bytesPerPixel;
    m_pitch = width * bytesPerPixel;
    m_blocksPerRow = blocksPerRow;
    m_blockRows = blockRows;
    m_blockSize = blockSize;
    return true;
}

int LuDDSSurface::GetTotalSize() const
{
    if (IsDXTFormat())
        return m_blocksPerRow * m_blockRows * m_blockSize;
    return m_pitch * m_height;
}

namespace {

struct Colour
{
    int b, g, r, a;
};

// 5:6:5 to 8 bits per component by the fixed factors 255/31 and 255/63, truncated.
Colour Expand565(unsigned value)
{
    Colour c;
    // 7.96875 is 255/32 and 3.984375 is 255/64, so a full field of 31 gives 247 and one of 63
    // gives 251.
    c.r = static_cast<int>(static_cast<float>((value >> 11) & 31) * 7.96875f);
    c.g = static_cast<int>(static_cast<float>((value >> 5) & 63) * 3.984375f);
    c.b = static_cast<int>(static_cast<float>(value & 31) * 7.96875f);
    c.a = 255;
    return c;
}

int Limit(int v)
{
    return v > 255 ? 255 : v;
}

int Mix(int a, float wa, int b, float wb)
{
    return Limit(static_cast<int>(wa * static_cast<float>(a) + wb * static_cast<float>(b)));
}

// Decodes the 8-byte colour block. threeColour permits the DXT1 mode with transparent black.
void DecodeColourBlock(const unsigned char *block, bool threeColour, unsigned char out[64])
{
    const unsigned c0v = block[0] | (block[1] << 8);
    const unsigned c1v = block[2] | (block[3] << 8);
    Colour palette[4];
    palette[0] = Expand565(c0v);
    palette[1] = Expand565(c1v);
    const Colour &c0 = palette[0];
    const Colour &c1 = palette[1];
    // The raw 16-bit values choose the mode, not the expanded colours. Formats with their own
    // alpha pass false, so for them the order of the two colours has no effect.
    if (threeColour && c0v <= c1v) {
        palette[2] = {(c0.b + c1.b) / 2, (c0.g + c1.g) / 2, (c0.r + c1.r) / 2, 255};
        palette[3] = {0, 0, 0, 0};
    } else {
        const float two = 0.6666667f, one = 0.33333334f;
        palette[2] = {Mix(c0.b, two, c1.b, one), Mix(c0.g, two, c1.g, one),
                      Mix(c0.r, two, c1.r, one), 255};
        palette[3] = {Mix(c0.b, one, c1.b, two), Mix(c0.g, one, c1.g, two),
                      Mix(c0.r, one, c1.r, two), 255};
    }
    for (int k = 0; k < 16; ++k) {
        // Each index byte holds one row, leftmost pixel in the lowest two bits: pixel 6 is in
        // block[5], shifted right by 4.
        const int index = (block[4 + k / 4] >> (2 * (k % 4))) & 3;
        const Colour &c = palette[index];
        out[k * 4 + 0] = static_cast<unsigned char>(c.b);
        out[k * 4 + 1] = static_cast<unsigned char>(c.g);
        out[k * 4 + 2] = static_cast<unsigned char>(c.r);
        out[k * 4 + 3] = static_cast<unsigned char>(c.a);
    }
}

uint64_t ReadLittleEndian(const unsigned char *bytes, int count)
{
    uint64_t value = 0;
    // Runs from the last byte to the first so that the first ends up lowest: 0x34, 0x12 gives
    // 0x1234.
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

} // namespace

void LuDDSSurface::DecodeDXTBlock(int format, const unsigned char *block, unsigned char out[64])
{
    if (format == LU_DDS_PF_DXT1) {
        DecodeColourBlock(block, true, out);
        return;
    }
    // The alpha data fills the first 8 bytes and the colours the next 8. Colours must be decoded
    // first, because that step writes alpha 255, which the code below replaces.
    DecodeColourBlock(block + 8, false, out);
    if (format == LU_DDS_PF_DXT2 || format == LU_DDS_PF_DXT3) {
        const uint64_t alpha = ReadLittleEndian(block, 8);
        // Multiplying by 17 spreads 0 .. 15 evenly over 0 .. 255: 8 becomes 136 and 15 becomes
        // 255.
        for (int k = 0; k < 16; ++k)
            out[k * 4 + 3] = static_cast<unsigned char>(((alpha >> (4 * k)) & 15) * 17);
        return;
    }
    const int a0 = block[0], a1 = block[1];
    int palette[8] = {a0, a1, 0, 0, 0, 0, 0, 0};
    // The order of the two end values selects six blended steps, or four plus fixed 0 and 255.
    // Adding 3 (or 2) rounds to nearest: with 255 and 0, entry 2 is (6 * 255 + 3) / 7 = 219.
    if (a0 > a1) {
        for (int i = 1; i <= 6; ++i)
            palette[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
    } else {
        for (int i = 1; i <= 4; ++i)
            palette[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
        palette[6] = 0;
        palette[7] = 255;
    }
    const uint64_t indices = ReadLittleEndian(block + 2, 6);
    for (int k = 0; k < 16; ++k)
        out[k * 4 + 3] = static_cast<unsigned char>(palette[(indices >> (3 * k)) & 7]);
}

bool LuDDSSurface::ChangeFormatToRGBA(LuDDSSurface *destination) const
{
    // Converting in place is refused because Create would free the source before it was read.
    if (!destination || destination == this)
        return false;
    if (!destination->Create(LU_DDS_PF_A8R8G8B8, m_width, m_height))
        return false;
    if (!m_buffer)
        return true;

    if (IsDXTFormat()) {
        unsigned char pixels[64];
        for (int by = 0; by < m_blockRows; ++by) {
            for (int bx = 0; bx < m_blocksPerRow; ++bx) {
                DecodeDXTBlock(m_pixelFormat, GetDXTBlock(bx, by), pixels);
                for (int k = 0; k < 16; ++k) {
                    const int x = bx * 4 + k % 4, y = by * 4 + k / 4;
                    // Edge blocks reach past the image: at width 5 the second block covers x = 4
                    // .. 7, and only x = 4 is stored.
                    if (x < m_width && y < m_height)
                        std::memcpy(destination->GetPixel(x, y), pixels + k * 4, 4);
                }
            }
        }
    } else if (IsLuminanceFormat()) {
        for (int y = 0; y < m_height; ++y) {
            const unsigned char *source = GetScanLine(y);
            unsigned char *target = destination->GetScanLine(y);
            // The luminance goes into all four bytes, alpha included, so 128 becomes 128, 128,
            // 128, 128.
            for (int x = 0; x < m_width; ++x)
                std::memset(target + x * 4, source[x], 4);
        }
    } else {
        // Source and destination both use 4 bytes per pixel and the same dimensions, so the sizes
        // match. The channel order is copied as it is.
        std::memcpy(destination->GetBuffer(), m_buffer, static_cast<size_t>(GetTotalSize()));
    }
    return true;
}
