// Texture-shader results stored in Direct3D formats: one colour packed into each kind of format
// gives the bytes Direct3D keeps for it (channel order, luminance, alpha-only, signed, float,
// half float, DXT blocks), and the fill functions write every level, face and slice.
#include "LuDx9FormatTable.h"
#include "LuDx9HlslCompiler.h"
#include "LuDx9TestFixture.h"
#include "LuDx9TextureFill.h"
#include "LuDx9TextureShader.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each byte becomes two digits, high nibble first, in memory order, so 0x5f followed by 0x00 reads
// "5f00". A 16-bit value such as 0xFB26 therefore appears as "26fb". An empty vector gives an
// empty string.
std::string Hex(const std::vector<uint8_t> &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// The colour is in red, green, blue, alpha order whatever the format; only the expected bytes
// follow the format's own layout, including the padding that fills a row up to four bytes.
struct PackCase
{
    const char *name;
    LuD3DFormat format;
    float rgba[4];
    const char *bytes; // hex, memory order
};

// One 565 colour of a DXT1 block's palette as 8-bit channels.
void Expand565(uint16_t c, int rgb[3])
{
    // Red sits in bits 11 to 15, green in 5 to 10 and blue in 0 to 4. The divisions truncate, so
    // 0xF800 gives exactly (255, 0, 0) while a red of 30 gives 246.
    rgb[0] = ((c >> 11) & 31) * 255 / 31;
    rgb[1] = ((c >> 5) & 63) * 255 / 63;
    rgb[2] = (c & 31) * 255 / 31;
}

// A texture shader from HLSL source.
std::unique_ptr<LuDx9TextureShader> MakeShader(const char *source, const char *entry)
{
    // The source is compiled to bytecode first, and the shader object is created from that. A
    // failure in either step is recorded without ending the test, because gtest's fatal assertions
    // cannot be used in a function that returns a value. The caller has to check the pointer
    // before using it.
    std::vector<uint8_t> code;
    std::string messages;
    if (!LuDx9CompileShaderInProcess(source, 0, nullptr, entry, "tx_1_0", 0, &code, &messages,
                                     nullptr)) {
        ADD_FAILURE() << messages;
        return nullptr;
    }
    std::string error;
    std::unique_ptr<LuDx9TextureShader> shader =
        LuDx9TextureShader::Create(code.data(), code.size(), &error);
    EXPECT_TRUE(shader) << error;
    return shader;
}

// Both functions return their own inputs as the colour, so a texel read back tells at which
// position it was evaluated. Plane also puts the texel width in blue, which tells the levels of a
// chain apart.
const char kFunctions[] = R"(
float4 Plane(float2 pos : POSITION, float2 size : PSIZE) : COLOR
{
    return float4(pos.x, pos.y, size.x, 1.0f);
}
float4 Space(float3 pos : POSITION, float3 size : PSIZE) : COLOR
{
    return float4(pos, 1.0f);
}
)";

} // namespace

TEST_F(LuDx9GLTest, TextureFillPacksOneColourIntoEachKindOfFormat)
{
    // 0.2, 0.4, 0.6 and 0.8 are 51, 102, 153 and 204 in 8 bits; no case rounds a half.
    const PackCase cases[] = {
        {"A8R8G8B8: blue, green, red, alpha",
         LU_D3DFMT_A8R8G8B8,
         {0.2f, 0.4f, 0.6f, 0.8f},
         "996633cc"},
        {"X8R8G8B8: the unused byte is full",
         LU_D3DFMT_X8R8G8B8,
         {0.2f, 0.4f, 0.6f, 0.8f},
         "996633ff"},
        {"A8B8G8R8", LU_D3DFMT_A8B8G8R8, {0.2f, 0.4f, 0.6f, 0.8f}, "336699cc"},
        {"R8G8B8: three bytes, padded row", LU_D3DFMT_R8G8B8, {0.2f, 0.4f, 0.6f, 0.8f}, "99663300"},
        // r 31, g 0.4 * 63 = 25, b 0.2 * 31 = 6: 0xFB26 little-endian.
        {"R5G6B5", LU_D3DFMT_R5G6B5, {1.0f, 0.4f, 0.2f, 1.0f}, "26fb0000"},
        {"A4R4G4B4", LU_D3DFMT_A4R4G4B4, {1.0f, 0.0f, 0.2f, 0.4f}, "036f0000"},
        // Rec. 709: 0.2126 * 0.2 + 0.7152 * 0.4 + 0.0722 * 0.6 = 0.3719 -> 95.
        {"L8 takes the luminance", LU_D3DFMT_L8, {0.2f, 0.4f, 0.6f, 0.8f}, "5f000000"},
        {"A8L8", LU_D3DFMT_A8L8, {0.2f, 0.4f, 0.6f, 0.8f}, "5fcc0000"},
        {"A8 takes the alpha", LU_D3DFMT_A8, {0.2f, 0.4f, 0.6f, 0.8f}, "cc000000"},
        {"V8U8: red is U, green is V, signed",
         LU_D3DFMT_V8U8,
         {1.0f, -1.0f, 0.0f, 1.0f},
         "7f810000"},
        {"R32F", LU_D3DFMT_R32F, {0.5f, 0.25f, 0.0f, 1.0f}, "0000003f"},
        {"A16B16G16R16F", LU_D3DFMT_A16B16G16R16F, {0.5f, 1.0f, -2.0f, 0.25f}, "0038003c00c00034"},
    };
    // Each case packs a single texel, so the string covers one whole padded row. For A4R4G4B4, red
    // is 15, green 0, blue 0.2 * 15 = 3 and alpha 0.4 * 15 = 6, which is 0x6F03, stored as 03 6f.
    // In V8U8, 1 becomes 127 (7f) and -1 becomes -127 (81). The half floats 0.5, 1, -2 and 0.25
    // are 0x3800, 0x3C00, 0xC000 and 0x3400.
    for (const PackCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(LuDx9PackTexels(c.format, 1, 1, c.rgba, &bytes));
        EXPECT_EQ(c.bytes, Hex(bytes));
    }
}

TEST_F(LuDx9GLTest, TextureFillPacksRowsTopFirstAndCompressesDxt)
{
    // 2 x 2 texels: the top row black, the bottom row white; rows 4-byte aligned (L8: 2 bytes
    // of texels, 2 of padding).
    const float rows[] = {0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(LuDx9PackTexels(LU_D3DFMT_L8, 2, 2, rows, &bytes));
    EXPECT_EQ("00000000ffff0000", Hex(bytes));

    // One 4 x 4 block of pure red: whatever endpoints the encoder picks, every texel decodes
    // to red.
    std::vector<float> red(16 * 4, 0.0f);
    // Green and blue keep the zeros the vector was filled with; alpha is set so that the block is
    // opaque as well as red.
    for (int i = 0; i < 16; ++i) {
        red[i * 4] = 1.0f;
        red[i * 4 + 3] = 1.0f;
    }
    ASSERT_TRUE(LuDx9PackTexels(LU_D3DFMT_DXT1, 4, 4, red.data(), &bytes));
    // The vector still held the eight bytes of the L8 image, so this size also shows that packing
    // replaces the old content instead of appending to it. The decoding below reads bytes 0 to 7
    // and needs all of them.
    ASSERT_EQ(8u, bytes.size());
    // A DXT1 block starts with two little-endian 565 endpoints, followed by 32 bits of palette
    // indices.
    uint16_t c0 = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    uint16_t c1 = static_cast<uint16_t>(bytes[2] | (bytes[3] << 8));
    int p0[3], p1[3];
    Expand565(c0, p0);
    Expand565(c1, p1);
    // The top byte is widened to unsigned before its shift, since 0x80 or more moved up by 24 bits
    // does not fit a signed int.
    uint32_t indices = static_cast<uint32_t>(bytes[4] | (bytes[5] << 8) | (bytes[6] << 16)) |
                       (static_cast<uint32_t>(bytes[7]) << 24);
    // Texel 0 uses the lowest two bits, texel 1 the next two, and so on. The order of the
    // endpoints selects the palette: with c0 > c1, indices 2 and 3 are the one-third blends;
    // otherwise 2 is the midpoint and 3 is black, which would fail the red check.
    for (int texel = 0; texel < 16; ++texel) {
        int index = (indices >> (texel * 2)) & 3;
        int rgb[3];
        for (int ch = 0; ch < 3; ++ch) {
            if (index == 0)
                rgb[ch] = p0[ch];
            else if (index == 1)
                rgb[ch] = p1[ch];
            else if (index == 2)
                rgb[ch] = c0 > c1 ? (2 * p0[ch] + p1[ch]) / 3 : (p0[ch] + p1[ch]) / 2;
            else
                rgb[ch] = c0 > c1 ? (p0[ch] + 2 * p1[ch]) / 3 : 0;
        }
        // The limits are tighter than they look: an endpoint red of 30 expands to 246 and fails,
        // and one step of blue gives 8 and fails, while one step of green gives 4 and passes.
        EXPECT_GE(rgb[0], 250) << "texel " << texel;
        EXPECT_LE(rgb[1], 5) << "texel " << texel;
        EXPECT_LE(rgb[2], 5) << "texel " << texel;
    }
}

TEST_F(LuDx9GLTest, TextureFillRefusesWhatCannotBeStored)
{
    const float texel[4] = {1, 1, 1, 1};
    std::vector<uint8_t> bytes;
    // The four packing calls differ in one respect each from a call that could succeed, so each
    // checks its own reason for refusal.
    EXPECT_FALSE(LuDx9PackTexels(LU_D3DFMT_D24S8, 1, 1, texel, &bytes)) << "depth format";
    EXPECT_FALSE(LuDx9PackTexels(LU_D3DFMT_UNKNOWN, 1, 1, texel, &bytes)) << "unknown format";
    EXPECT_FALSE(LuDx9PackTexels(LU_D3DFMT_A8R8G8B8, 0, 1, texel, &bytes)) << "empty image";
    EXPECT_FALSE(LuDx9PackTexels(LU_D3DFMT_A8R8G8B8, 1, 1, nullptr, &bytes)) << "no colours";
    // Texture and shader are both null here, so these calls do not tell which of the two arguments
    // caused the refusal.
    EXPECT_EQ(LU_D3DERR_INVALIDCALL, LuDx9FillTextureTX(nullptr, nullptr));
    EXPECT_EQ(LU_D3DERR_INVALIDCALL, LuDx9FillCubeTextureTX(nullptr, nullptr));
    EXPECT_EQ(LU_D3DERR_INVALIDCALL, LuDx9FillVolumeTextureTX(nullptr, nullptr));
}

TEST_F(LuDx9GLTest, TextureFillWritesEveryLevelFaceAndSlice)
{
    std::unique_ptr<LuDx9TextureShader> plane = MakeShader(kFunctions, "Plane");
    std::unique_ptr<LuDx9TextureShader> space = MakeShader(kFunctions, "Space");
    ASSERT_TRUE(plane && space);

    // 4 x 2, full chain (4x2, 2x1, 1x1): texel (x, y) of a level holds the texel centre's
    // position in red and green and the texel width in blue.
    LuDx9Texture *texture = nullptr;
    // A level count of 0 asks for the full chain. The count is asserted next because the table
    // below reads level 2.
    ASSERT_EQ(LU_D3D_OK, m_device->CreateTexture(4, 2, 0, 0, LU_D3DFMT_A8R8G8B8, LU_D3DPOOL_MANAGED,
                                                 &texture));
    ASSERT_EQ(3u, texture->GetLevelCount());
    ASSERT_EQ(LU_D3D_OK, LuDx9FillTextureTX(texture, plane.get()));
    // Each row names a level, a texel in it and the expected value as 0xAARRGGBB. In level 0,
    // texel (0, 0) has its centre at 0.5 / 4 = 0.125 and 0.5 / 2 = 0.25; times 255 these are
    // 31.875 and 63.75, rounded to 0x20 and 0x40.
    const struct
    {
        uint32_t level, x, y, argb;
    } texels[] = {
        // (0.125, 0.25, 0.25) and (0.875, 0.75, 0.25) of 255, rounded.
        {0, 0, 0, 0xFF204040},
        {0, 3, 1, 0xFFDFBF40},
        // 2 x 1: (0.25, 0.5, 0.5) and (0.75, 0.5, 0.5).
        {1, 0, 0, 0xFF408080},
        {1, 1, 0, 0xFFBF8080},
        // 1 x 1: (0.5, 0.5, 1).
        {2, 0, 0, 0xFF8080FF},
    };
    for (const auto &t : texels) {
        SCOPED_TRACE(testing::Message() << "level " << t.level << " texel " << t.x << "," << t.y);
        LuD3DLockedRect locked{};
        ASSERT_EQ(LU_D3D_OK, texture->LockRect(t.level, &locked, nullptr, LU_D3DLOCK_READONLY));
        uint32_t value = 0;
        // Rows are Pitch bytes apart, which may be more than width * 4. The value is copied out
        // before the unlock, as the pointer is valid only while the level is locked.
        std::memcpy(&value, static_cast<uint8_t *>(locked.pBits) + t.y * locked.Pitch + t.x * 4, 4);
        texture->UnlockRect(t.level);
        EXPECT_COLOR(value, t.argb);
    }
    texture->Release();

    // Cube face +X (face 0): the direction through texel (0, 0) of a 2 x 2 face is
    // (1, 0.5, 0.5), stored as (1, 0.5, 0.5) in the float format.
    LuDx9CubeTexture *cube = nullptr;
    ASSERT_EQ(LU_D3D_OK, m_device->CreateCubeTexture(2, 1, 0, LU_D3DFMT_A32B32G32R32F,
                                                     LU_D3DPOOL_MANAGED, &cube));
    ASSERT_EQ(LU_D3D_OK, LuDx9FillCubeTextureTX(cube, space.get()));
    // The centre of texel (0, 0) is at 0.25 on both axes of the face, which is 0.5 away from the
    // middle when the face spans -1 to 1. The signs differ from face to face, so a swapped face or
    // a mirrored axis shows up. The float format keeps the negative values.
    const float faceCorner[6][3] = {{1, 0.5f, 0.5f},   {-1, 0.5f, -0.5f}, {-0.5f, 1, -0.5f},
                                    {-0.5f, -1, 0.5f}, {-0.5f, 0.5f, 1},  {0.5f, 0.5f, -1}};
    for (int face = 0; face < 6; ++face) {
        SCOPED_TRACE(testing::Message() << "face " << face);
        LuD3DLockedRect locked{};
        ASSERT_EQ(LU_D3D_OK, cube->LockRect(static_cast<LuD3DCubemapFace>(face), 0, &locked,
                                            nullptr, LU_D3DLOCK_READONLY));
        float value[4];
        // Texel (0, 0) is at the start of the locked face, so no pitch is needed.
        std::memcpy(value, locked.pBits, sizeof(value));
        cube->UnlockRect(static_cast<LuD3DCubemapFace>(face), 0);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(faceCorner[face][c], value[c], 1e-5) << "channel " << c;
    }
    cube->Release();

    // Volume 2 x 2 x 4: slice z holds (z + 0.5) / 4 in blue.
    LuDx9VolumeTexture *volume = nullptr;
    ASSERT_EQ(LU_D3D_OK, m_device->CreateVolumeTexture(2, 2, 4, 1, 0, LU_D3DFMT_A32B32G32R32F,
                                                       LU_D3DPOOL_MANAGED, &volume));
    ASSERT_EQ(LU_D3D_OK, LuDx9FillVolumeTextureTX(volume, space.get()));
    LuD3DLockedBox box{};
    ASSERT_EQ(LU_D3D_OK, volume->LockBox(0, &box, nullptr, LU_D3DLOCK_READONLY));
    // One lock covers all slices. The offset leads to texel (1, 1) of slice z: one row down and 16
    // bytes, one texel of four floats, to the right. Its centre is 1.5 / 2 = 0.75 on both axes,
    // and blue runs from 0.125 in slice 0 to 0.875 in slice 3.
    for (int z = 0; z < 4; ++z) {
        float value[4];
        std::memcpy(value,
                    static_cast<uint8_t *>(box.pBits) + z * box.SlicePitch + box.RowPitch + 16,
                    sizeof(value));
        EXPECT_NEAR(0.75f, value[0], 1e-5) << "slice " << z;
        EXPECT_NEAR(0.75f, value[1], 1e-5) << "slice " << z;
        EXPECT_NEAR((z + 0.5f) / 4, value[2], 1e-5) << "slice " << z;
    }
    volume->UnlockBox(0);
    volume->Release();
}
