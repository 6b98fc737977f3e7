// Every supported texture format: create, lock, write, unlock, read back from GL and sample;
// DXT upload; cube faces in Direct3D's order and orientation; volume slices; offscreen plain
// surfaces.
#include "LuDx9FormatTable.h"
#include "LuDx9TestFixture.h"

#include <cmath>

namespace {

// One row of the format table: the bytes stored for a texel and the RGBA that sampling them must
// give. The size of texel is also the column step in Fill and the length compared on read back, so
// it has to equal the format's bytes per texel, or per block for DXT.
struct FormatCase
{
    LuD3DFormat format;
    std::vector<uint8_t> texel; // one texel, or one 4x4 block for DXT
    float expected[4];          // sampled RGBA after the fixed-function clamp to 0..1
};

// Splits each value low byte first, whatever the host's byte order: 0xF810 becomes 0x10, 0xF8.
// Several values follow one another in memory order, so the first is the channel at the lowest
// address.
std::vector<uint8_t> U16(std::initializer_list<uint16_t> values)
{
    std::vector<uint8_t> bytes;
    for (uint16_t v : values) {
        bytes.push_back(uint8_t(v & 0xFF));
        bytes.push_back(uint8_t(v >> 8));
    }
    return bytes;
}

// Low byte first as in U16. The casts drop the higher bits: 1023 | 512 << 20 | 1 << 30 is
// 0x600003FF and gives FF 03 00 60.
std::vector<uint8_t> U32(uint32_t value)
{
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

// Copies the float's own bytes, so unlike U16 and U32 the result follows the host's byte order.
std::vector<uint8_t> F32(std::initializer_list<float> values)
{
    std::vector<uint8_t> bytes;
    for (float v : values) {
        uint8_t b[4];
        std::memcpy(b, &v, 4);
        bytes.insert(bytes.end(), b, b + 4);
    }
    return bytes;
}

// DXT colour block: colour0 red, colour1 blue, every index 0 (four-colour mode).
const std::vector<uint8_t> kDxtColor = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};

// Takes a by value, so the constant tables passed in stay unchanged while the copy grows. The
// alpha half goes in as a because DXT2 to DXT5 store the 8 alpha bytes before the 8 colour bytes,
// 16 in all.
std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Scales an 8-bit channel to 0..1: 0x80 * k8 is about 0.502.
const float k8 = 1.0f / 255.0f;

// Builds the table by value. Direct3D names packed channels from the high bits down while the
// bytes here start at the low end, so for A8R8G8B8 the bytes 10 20 30 40 are blue, green, red,
// alpha. Channels differ within most rows so that a swapped pair shows up. Colour channels a
// format lacks are expected as 1, except for A8, where they are 0; a missing alpha is 1.
std::vector<FormatCase> Cases()
{
    // DXT3 alpha: 4 bits per texel, all 8; DXT5 alpha: endpoints 0x80 and 0, every index 0.
    const std::vector<uint8_t> dxt3Alpha(8, 0x88);
    const std::vector<uint8_t> dxt5Alpha = {0x80, 0x00, 0, 0, 0, 0, 0, 0};
    // R5G6B5 0xF810 holds red 31, green 0, blue 16, hence 16 / 31. R3G3B2 0xE2 is 111 000 10 in
    // bits, hence red 1 and blue 2 / 3. The two A2 formats put 1023 and 512 at opposite ends of
    // the word and expect the same red and blue, which pins down their opposite channel order. In
    // V8U8, 0x40 is 64 and gives 64 / 127, while 0xC0 is -64 and ends as 0.
    return {
        {LU_D3DFMT_R8G8B8, {0x10, 0x20, 0x30}, {0x30 * k8, 0x20 * k8, 0x10 * k8, 1}},
        {LU_D3DFMT_A8R8G8B8,
         {0x10, 0x20, 0x30, 0x40},
         {0x30 * k8, 0x20 * k8, 0x10 * k8, 0x40 * k8}},
        {LU_D3DFMT_X8R8G8B8, {0x10, 0x20, 0x30, 0x40}, {0x30 * k8, 0x20 * k8, 0x10 * k8, 1}},
        {LU_D3DFMT_R5G6B5, U16({0xF810}), {1, 0, 16 / 31.0f, 1}},
        {LU_D3DFMT_X1R5G5B5, U16({0x7C08}), {1, 0, 8 / 31.0f, 1}},
        {LU_D3DFMT_A1R5G5B5, U16({0x83E0}), {0, 1, 0, 1}},
        {LU_D3DFMT_A4R4G4B4, U16({0x4F08}), {1, 0, 8 / 15.0f, 4 / 15.0f}},
        {LU_D3DFMT_X4R4G4B4, U16({0x0F08}), {1, 0, 8 / 15.0f, 1}},
        {LU_D3DFMT_R3G3B2, {0xE2}, {1, 0, 2 / 3.0f, 1}},
        {LU_D3DFMT_A8, {0x80}, {0, 0, 0, 0x80 * k8}},
        {LU_D3DFMT_A2B10G10R10,
         U32(1023u | (512u << 20) | (1u << 30)),
         {1, 0, 512 / 1023.0f, 1 / 3.0f}},
        {LU_D3DFMT_A8B8G8R8,
         {0x30, 0x20, 0x10, 0x40},
         {0x30 * k8, 0x20 * k8, 0x10 * k8, 0x40 * k8}},
        {LU_D3DFMT_X8B8G8R8, {0x30, 0x20, 0x10, 0x40}, {0x30 * k8, 0x20 * k8, 0x10 * k8, 1}},
        {LU_D3DFMT_G16R16, U16({0xFFFF, 0x8000}), {1, 32768 / 65535.0f, 1, 1}},
        {LU_D3DFMT_A2R10G10B10,
         U32(512u | (1023u << 20) | (2u << 30)),
         {1, 0, 512 / 1023.0f, 2 / 3.0f}},
        {LU_D3DFMT_A16B16G16R16,
         U16({0xFFFF, 0, 0x8000, 0x4000}),
         {1, 0, 32768 / 65535.0f, 16384 / 65535.0f}},
        {LU_D3DFMT_L8, {0x80}, {0x80 * k8, 0x80 * k8, 0x80 * k8, 1}},
        {LU_D3DFMT_A8L8, {0x40, 0x80}, {0x40 * k8, 0x40 * k8, 0x40 * k8, 0x80 * k8}},
        {LU_D3DFMT_L16, U16({0x8000}), {32768 / 65535.0f, 32768 / 65535.0f, 32768 / 65535.0f, 1}},
        // Signed formats: negative components clamp to 0 at the end of the stages.
        {LU_D3DFMT_V8U8, {0x40, 0xC0}, {64 / 127.0f, 0, 1, 1}},
        {LU_D3DFMT_Q8W8V8U8, {0x7F, 0x81, 0x00, 0x40}, {1, 0, 0, 64 / 127.0f}},
        {LU_D3DFMT_V16U16, U16({0x4000, 0xC000}), {16384 / 32767.0f, 0, 1, 1}},
        {LU_D3DFMT_Q16W16V16U16, U16({0x7FFF, 0x8001, 0, 0x4000}), {1, 0, 0, 16384 / 32767.0f}},
        {LU_D3DFMT_R16F, U16({0x3800}), {0.5f, 1, 1, 1}},
        {LU_D3DFMT_G16R16F, U16({0x3800, 0x3400}), {0.5f, 0.25f, 1, 1}},
        {LU_D3DFMT_A16B16G16R16F, U16({0x3C00, 0x3800, 0x0000, 0x3400}), {1, 0.5f, 0, 0.25f}},
        {LU_D3DFMT_R32F, F32({0.75f}), {0.75f, 1, 1, 1}},
        {LU_D3DFMT_G32R32F, F32({0.25f, 0.5f}), {0.25f, 0.5f, 1, 1}},
        {LU_D3DFMT_A32B32G32R32F, F32({0.1f, 0.2f, 0.3f, 0.4f}), {0.1f, 0.2f, 0.3f, 0.4f}},
        {LU_D3DFMT_DXT1, kDxtColor, {1, 0, 0, 1}},
        {LU_D3DFMT_DXT2, Join(dxt3Alpha, kDxtColor), {1, 0, 0, 8 / 15.0f}},
        {LU_D3DFMT_DXT3, Join(dxt3Alpha, kDxtColor), {1, 0, 0, 8 / 15.0f}},
        {LU_D3DFMT_DXT4, Join(dxt5Alpha, kDxtColor), {1, 0, 0, 0x80 * k8}},
        {LU_D3DFMT_DXT5, Join(dxt5Alpha, kDxtColor), {1, 0, 0, 0x80 * k8}},
    };
}

// Writes the texel (or block) into every position of a locked 4 x 4 level.
void Fill(const LuD3DLockedRect &locked, const FormatCase &c, bool compressed)
{
    // A 4 x 4 DXT level is exactly one block, so the compressed case needs a single copy and no
    // pitch.
    uint8_t *bits = static_cast<uint8_t *>(locked.pBits);
    if (compressed) {
        std::memcpy(bits, c.texel.data(), c.texel.size());
        return;
    }
    // Rows are reached through Pitch and not through 4 * texel size, because a row may carry
    // padding: a row of R8G8B8 holds only 12 bytes of texels.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            std::memcpy(bits + size_t(y) * locked.Pitch + size_t(x) * c.texel.size(),
                        c.texel.data(), c.texel.size());
        }
    }
}

} // namespace

// Fixture that turns a texture into one RGBA value. Sample2D and Sample3D build a quad with the
// matching vertex layout and Sample draws and reads it. The ASSERT_ macros return from the
// enclosing function without a value, which is why the helpers are void and hand the pixel back
// through out.
class LuDx9GLFormatTest : public LuDx9GLTest
{
protected:
    // Draws the texture over a float target with point sampling and returns the centre pixel.
    void Sample(LuDx9BaseTexture *texture, uint32_t fvf, const void *quad, uint32_t stride,
                float out[4])
    {
        // A float target keeps 10-bit, 16-bit and float channels from being rounded to 8 bits
        // before the comparison. It is created without the lockable flag, so the pixel is fetched
        // through a system-memory copy further down.
        LuDx9Surface *target = nullptr;
        ASSERT_EQ(m_device->CreateRenderTarget(8, 8, LU_D3DFMT_A32B32G32R32F,
                                               LU_D3DMULTISAMPLE_NONE, 0, 0, &target),
                  LU_D3D_OK);
        // GetRenderTarget hands out a reference, which is given back once the old target is bound
        // again.
        LuDx9Surface *previous = nullptr;
        m_device->GetRenderTarget(0, &previous);
        m_device->SetRenderTarget(0, target);
        SetPlainStates();
        // Only the colour target is cleared below, so with depth testing on, old depth values
        // could reject the quad.
        m_device->SetRenderState(LU_D3DRS_ZENABLE, LU_D3DZB_FALSE);
        m_device->SetTexture(0, texture);
        // Selecting the texture argument alone, for colour and for alpha separately, passes the
        // texel through without mixing in a vertex colour. What reaches the target is then the
        // sampled value itself.
        m_device->SetTextureStageState(0, LU_D3DTSS_COLOROP, LU_D3DTOP_SELECTARG1);
        m_device->SetTextureStageState(0, LU_D3DTSS_COLORARG1, LU_D3DTA_TEXTURE);
        m_device->SetTextureStageState(0, LU_D3DTSS_ALPHAOP, LU_D3DTOP_SELECTARG1);
        m_device->SetTextureStageState(0, LU_D3DTSS_ALPHAARG1, LU_D3DTA_TEXTURE);
        m_device->SetSamplerState(0, LU_D3DSAMP_ADDRESSU, LU_D3DTADDRESS_CLAMP);
        m_device->SetSamplerState(0, LU_D3DSAMP_ADDRESSV, LU_D3DTADDRESS_CLAMP);
        m_device->SetFVF(fvf);
        // Clears to zero in all four channels, so a quad that fails to cover the pixel reads back
        // as 0, 0, 0, 0 and not as leftovers.
        m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0, 1.0f, 0);
        ASSERT_EQ(m_device->BeginScene(), LU_D3D_OK);
        EXPECT_EQ(m_device->DrawPrimitiveUP(LU_D3DPT_TRIANGLESTRIP, 2, quad, stride), LU_D3D_OK);
        m_device->EndScene();
        // Unbinds the texture and the target so that the device no longer uses them when they are
        // released here and in the caller.
        m_device->SetTexture(0, nullptr);
        m_device->SetRenderTarget(0, previous);
        previous->Release();

        // GetRenderTargetData needs a system-memory surface of the same size and format as the
        // target.
        LuDx9Surface *copy = nullptr;
        ASSERT_EQ(m_device->CreateOffscreenPlainSurface(8, 8, LU_D3DFMT_A32B32G32R32F,
                                                        LU_D3DPOOL_SYSTEMMEM, &copy),
                  LU_D3D_OK);
        ASSERT_EQ(m_device->GetRenderTargetData(target, copy), LU_D3D_OK);
        LuD3DLockedRect locked;
        ASSERT_EQ(copy->LockRect(&locked, nullptr, LU_D3DLOCK_READONLY), LU_D3D_OK);
        // Pixel (4, 4) of the 8 x 8 target: four rows down, then four texels of 16 bytes, so 64
        // bytes into the row. The 16 bytes copied are the four floats of out, in RGBA order.
        std::memcpy(out, static_cast<uint8_t *>(locked.pBits) + 4 * locked.Pitch + 4 * 16, 16);
        copy->UnlockRect();
        copy->Release();
        target->Release();
    }

    // Stretches the whole texture over the target as a strip: top left, top right, bottom left,
    // bottom right. The pixel read lies at or near the middle of the texture, where the texels of
    // a 4 x 4 level meet. That is harmless because Fill makes all texels equal; a texture with
    // differing texels would need another coordinate.
    void Sample2D(LuDx9BaseTexture *texture, float out[4])
    {
        const LuDx9TexVertex quad[4] = {
            {-1, 1, 0, 0, 0}, {1, 1, 0, 1, 0}, {-1, -1, 0, 0, 1}, {1, -1, 0, 1, 1}};
        Sample(texture, 0x102, quad, sizeof(LuDx9TexVertex), out);
    }

    // The same 3D texture coordinate at every corner: the whole target shows one texel.
    void Sample3D(LuDx9BaseTexture *texture, float u, float v, float w, float out[4])
    {
        // The layout must match the FVF passed below: three position floats, then three coordinate
        // floats, 24 bytes with no gap. The size also serves as the stride.
        struct Vertex
        {
            float x, y, z, u, v, w;
        };
        const Vertex quad[4] = {
            {-1, 1, 0, u, v, w}, {1, 1, 0, u, v, w}, {-1, -1, 0, u, v, w}, {1, -1, 0, u, v, w}};
        // XYZ | TEX1 | TEXCOORDSIZE3(0)
        Sample(texture, 0x102 | (1u << 16), quad, sizeof(Vertex), out);
    }
};

// Checks each format in two independent ways with the same bytes. The dynamic texture proves that
// storage survives the trip to GL and back; the managed one proves that the channels mean the
// right thing when sampled. A wrong swizzle could pass the first check and fail only the second.
TEST_F(LuDx9GLFormatTest, EveryFormatRoundTripsAndSamples)
{
    for (const FormatCase &c : Cases()) {
        const LuDx9FormatInfo *info = LuDx9FindFormat(c.format);
        ASSERT_NE(info, nullptr);
        SCOPED_TRACE(info->name);
        EXPECT_EQ(m_d3d->CheckDeviceFormat(0, LU_D3DDEVTYPE_HAL, LU_D3DFMT_X8R8G8B8, 0,
                                           LU_D3DRTYPE_TEXTURE, c.format),
                  LU_D3D_OK);
        const bool compressed = (info->flags & LU_DX9_FMT_COMPRESSED) != 0;

        // Written through a lock, uploaded, read back from GL through a second lock.
        LuDx9Texture *dynamic = nullptr;
        ASSERT_EQ(m_device->CreateTexture(4, 4, 1, LU_D3DUSAGE_DYNAMIC, c.format,
                                          LU_D3DPOOL_DEFAULT, &dynamic),
                  LU_D3D_OK);
        LuD3DLockedRect locked;
        ASSERT_EQ(dynamic->LockRect(0, &locked, nullptr, 0), LU_D3D_OK);
        // The pitch reported by the lock must agree with the format table's own figure for a row
        // of 4 texels.
        EXPECT_EQ(uint32_t(locked.Pitch), LuDx9RowPitch(*info, 4));
        Fill(locked, c, compressed);
        ASSERT_EQ(dynamic->UnlockRect(0), LU_D3D_OK);
        ASSERT_EQ(dynamic->LockRect(0, &locked, nullptr, LU_D3DLOCK_READONLY), LU_D3D_OK);
        const uint8_t *bits = static_cast<const uint8_t *>(locked.pBits);
        EXPECT_EQ(std::vector<uint8_t>(bits, bits + c.texel.size()), c.texel);
        // Offset of texel (3, 3): with 4-byte texels and a pitch of 16 it is 3 * 16 + 3 * 4 = 60.
        // Checking both the first and the last texel catches a wrong row step. A compressed level
        // has one block only, so the offset stays 0.
        const size_t last = compressed ? 0 : size_t(3) * locked.Pitch + 3 * c.texel.size();
        EXPECT_EQ(std::vector<uint8_t>(bits + last, bits + last + c.texel.size()), c.texel);
        dynamic->UnlockRect(0);
        dynamic->Release();

        // Sampled from a managed texture: channel layout, swizzles and signedness.
        LuDx9Texture *managed = nullptr;
        ASSERT_EQ(m_device->CreateTexture(4, 4, 1, 0, c.format, LU_D3DPOOL_MANAGED, &managed),
                  LU_D3D_OK);
        ASSERT_EQ(managed->LockRect(0, &locked, nullptr, 0), LU_D3D_OK);
        Fill(locked, c, compressed);
        ASSERT_EQ(managed->UnlockRect(0), LU_D3D_OK);
        float sampled[4];
        Sample2D(managed, sampled);
        // A tolerance of 0.01 is about two and a half steps of an 8-bit channel. It absorbs
        // rounding but is far below the gap between swapped channels, such as 0x10 and 0x20, which
        // differ by 0.063.
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(sampled[i], c.expected[i], 0.01f) << "channel "
                                                          << "RGBA"[i];
        }
        managed->Release();
    }
}

// The block rule applies to the top level and to lock rectangles, not to the smaller levels of a
// chain: a 2 x 2 texture is refused, yet an 8 x 8 one has levels of 2 and 1.
TEST_F(LuDx9GLFormatTest, CompressedTexturesNeedBlockAlignedSizes)
{
    LuDx9Texture *texture = nullptr;
    EXPECT_EQ(m_device->CreateTexture(2, 2, 1, 0, LU_D3DFMT_DXT1, LU_D3DPOOL_MANAGED, &texture),
              LU_D3DERR_INVALIDCALL);
    // A level count of 0 asks for the full chain.
    ASSERT_EQ(m_device->CreateTexture(8, 8, 0, 0, LU_D3DFMT_DXT5, LU_D3DPOOL_MANAGED, &texture),
              LU_D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 4u); // 8, 4, 2, 1
    LuD3DSurfaceDesc desc;
    texture->GetLevelDesc(3, &desc);
    EXPECT_EQ(desc.Width, 1u);
    LuD3DLockedRect locked;
    // Edges are left, top, right, bottom, the last two exclusive, so this is the lower right
    // block. The lock covers one block, yet the pitch checked below is that of the whole level.
    const LuD3DRect inside = {4, 4, 8, 8};
    // The left edge 2 is not a multiple of 4 and would cut through a block.
    const LuD3DRect unaligned = {2, 0, 8, 4};
    ASSERT_EQ(texture->LockRect(0, &locked, &inside, 0), LU_D3D_OK);
    EXPECT_EQ(locked.Pitch, 32); // two blocks of 16 bytes per block row
    texture->UnlockRect(0);
    EXPECT_EQ(texture->LockRect(0, &locked, &unaligned, 0), LU_D3DERR_INVALIDCALL);
    texture->Release();
}

// Each texel's colour encodes where it was written, then lookups by direction show which texel GL
// picks. A swapped face, a mirrored column and a flipped row each disturb a different channel.
TEST_F(LuDx9GLFormatTest, CubeFacesInDirect3DOrderAndOrientation)
{
    LuDx9CubeTexture *cube = nullptr;
    ASSERT_EQ(m_device->CreateCubeTexture(2, 1, 0, LU_D3DFMT_A8R8G8B8, LU_D3DPOOL_MANAGED, &cube),
              LU_D3D_OK);
    // Texel (x, y) of face f: red names the face, green the column, blue the row.
    for (uint32_t face = 0; face < 6; ++face) {
        LuD3DLockedRect locked;
        ASSERT_EQ(cube->LockRect(LuD3DCubemapFace(face), 0, &locked, nullptr, 0), LU_D3D_OK);
        for (uint32_t y = 0; y < 2; ++y) {
            for (uint32_t x = 0; x < 2; ++x) {
                // Red runs from 0x20 for face 0 to 0xC0 for face 5, so it stays within a byte and
                // is never 0. Texel (1, 0) of face 2 is red 0x60, green 0xC0, blue 0x40.
                const uint32_t texel =
                    LuD3DColorArgb(0xFF, 0x20 * (face + 1), x ? 0xC0 : 0x40, y ? 0xC0 : 0x40);
                std::memcpy(static_cast<uint8_t *>(locked.pBits) + y * locked.Pitch + x * 4, &texel,
                            4);
            }
        }
        ASSERT_EQ(cube->UnlockRect(LuD3DCubemapFace(face), 0), LU_D3D_OK);
    }
    // A lookup direction and the texel it must hit. The component of size 1 selects the face.
    struct Case
    {
        float x, y, z;
        uint32_t face, column, row;
    };
    // Face +Y's top row borders -Z and its bottom row +Z, as in the cross layout of cube maps.
    const Case cases[] = {
        {1, 0.5f, 0.5f, LU_D3DCUBEMAP_FACE_POSITIVE_X, 0, 0},
        {1, -0.5f, -0.5f, LU_D3DCUBEMAP_FACE_POSITIVE_X, 1, 1},
        {-1, 0.5f, -0.5f, LU_D3DCUBEMAP_FACE_NEGATIVE_X, 0, 0},
        {0.5f, 1, -0.5f, LU_D3DCUBEMAP_FACE_POSITIVE_Y, 1, 0},
        {-0.5f, 1, 0.5f, LU_D3DCUBEMAP_FACE_POSITIVE_Y, 0, 1},
        {-0.5f, -1, 0.5f, LU_D3DCUBEMAP_FACE_NEGATIVE_Y, 0, 0},
        {0.5f, -0.5f, 1, LU_D3DCUBEMAP_FACE_POSITIVE_Z, 1, 1},
        {-0.5f, 0.5f, 1, LU_D3DCUBEMAP_FACE_POSITIVE_Z, 0, 0},
        {0.5f, 0.5f, -1, LU_D3DCUBEMAP_FACE_NEGATIVE_Z, 0, 0},
    };
    // The components of 0.5 against a main axis of 1 land at 0.25 or 0.75 of the face, the middle
    // of a texel in a 2 x 2 face. For (1, 0.5, 0.5) on +X the column runs along -Z and the row
    // along -Y, both giving 0.25, hence column 0, row 0.
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "direction " << c.x << ", " << c.y << ", " << c.z);
        float sampled[4];
        Sample3D(cube, c.x, c.y, c.z, sampled);
        EXPECT_NEAR(sampled[0], 0x20 * (c.face + 1) / 255.0f, 0.01f) << "face";
        EXPECT_NEAR(sampled[1], (c.column ? 0xC0 : 0x40) / 255.0f, 0.01f) << "column";
        EXPECT_NEAR(sampled[2], (c.row ? 0xC0 : 0x40) / 255.0f, 0.01f) << "row";
    }
    LuDx9Surface *face = nullptr;
    // Faces are numbered 0 to 5, so 6 is the first value out of range.
    EXPECT_EQ(cube->GetCubeMapSurface(LuD3DCubemapFace(6), 0, &face), LU_D3DERR_INVALIDCALL);
    ASSERT_EQ(cube->GetCubeMapSurface(LU_D3DCUBEMAP_FACE_NEGATIVE_Y, 0, &face), LU_D3D_OK);
    // One reference from creating the cube, one from GetCubeMapSurface and one from this AddRef
    // make 3. The two releases on the face and the one on the cube balance them.
    EXPECT_EQ(face->AddRef(), 3u); // the face shares the cube's references
    face->Release();
    face->Release();
    cube->Release();
}

// Writes a colour that encodes slice, column and row, then checks it along two paths: by sampling
// one texel and by locking a sub-box of the level.
TEST_F(LuDx9GLFormatTest, VolumeSlicesKeepTheirOrder)
{
    LuDx9VolumeTexture *volume = nullptr;
    ASSERT_EQ(m_device->CreateVolumeTexture(2, 2, 4, 1, 0, LU_D3DFMT_A8R8G8B8, LU_D3DPOOL_MANAGED,
                                            &volume),
              LU_D3D_OK);
    LuD3DLockedBox box;
    ASSERT_EQ(volume->LockBox(0, &box, nullptr, 0), LU_D3D_OK);
    // Two texels of 4 bytes make a row of 8, and two such rows make a slice of 16.
    EXPECT_EQ(box.RowPitch, 8);
    EXPECT_EQ(box.SlicePitch, 16);
    for (uint32_t slice = 0; slice < 4; ++slice) {
        for (uint32_t y = 0; y < 2; ++y) {
            for (uint32_t x = 0; x < 2; ++x) {
                // Red steps by 0x30 per slice, from 0x30 to 0xC0, so neighbouring slices differ by
                // far more than the tolerance.
                const uint32_t texel = LuD3DColorArgb(0xFF, 0x30 * (slice + 1), x * 0x80, y * 0x80);
                std::memcpy(static_cast<uint8_t *>(box.pBits) + slice * box.SlicePitch +
                                y * box.RowPitch + x * 4,
                            &texel, 4);
            }
        }
    }
    ASSERT_EQ(volume->UnlockBox(0), LU_D3D_OK);
    float sampled[4];
    // The coordinates hit texel centres: 0.625 * 4 = 2.5 in depth, 0.75 * 2 = 1.5 across, 0.25 * 2
    // = 0.5 down. Slice 2 has red 0x30 * 3 = 0x90.
    Sample3D(volume, 0.75f, 0.25f, 0.625f, sampled); // slice 2, column 1, row 0
    EXPECT_NEAR(sampled[0], 0x90 / 255.0f, 0.01f);
    EXPECT_NEAR(sampled[1], 0x80 / 255.0f, 0.01f);
    EXPECT_NEAR(sampled[2], 0.0f, 0.01f);
    LuDx9Volume *level = nullptr;
    ASSERT_EQ(volume->GetVolumeLevel(0, &level), LU_D3D_OK);
    LuD3DVolumeDesc desc;
    level->GetDesc(&desc);
    EXPECT_EQ(desc.Depth, 4u);
    // The order is left, top, right, bottom, front, back, with right, bottom and back exclusive.
    const LuD3DBox rowBox = {0, 1, 2, 2, 3, 4}; // row 1 of slice 3
    ASSERT_EQ(level->LockBox(&box, &rowBox, LU_D3DLOCK_READONLY), LU_D3D_OK);
    // pBits of a partial lock points at the first texel of the box, not of the level. That is
    // column 0, row 1, slice 3, so red is 0x30 * 4 = 0xC0 and blue 0x80.
    uint32_t texel = 0;
    std::memcpy(&texel, box.pBits, 4);
    EXPECT_EQ(texel, LuD3DColorArgb(0xFF, 0xC0, 0, 0x80));
    level->UnlockBox();
    level->Release();
    volume->Release();
    // S3TC has no 3D form.
    EXPECT_EQ(
        m_device->CreateVolumeTexture(4, 4, 4, 1, 0, LU_D3DFMT_DXT1, LU_D3DPOOL_MANAGED, &volume),
        LU_D3DERR_INVALIDCALL);
    // The variable still held the address of the released volume before the call, so this shows
    // that a failed creation overwrites the pointer with null.
    EXPECT_EQ(volume, nullptr);
}

// Walks through combinations of pool, usage and lockable flag, most of them expected to be
// refused. Textures that were created are released before the variable is used again.
TEST_F(LuDx9GLFormatTest, LockRulesFollowPoolAndUsage)
{
    LuDx9Texture *texture = nullptr;
    LuD3DLockedRect locked;
    ASSERT_EQ(m_device->CreateTexture(4, 4, 1, 0, LU_D3DFMT_A8R8G8B8, LU_D3DPOOL_DEFAULT, &texture),
              LU_D3D_OK);
    // A default-pool texture without the dynamic usage cannot be locked; the round-trip tests
    // above pass LU_D3DUSAGE_DYNAMIC for this reason.
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), LU_D3DERR_INVALIDCALL);
    texture->Release();
    ASSERT_EQ(m_device->CreateTexture(4, 4, 1, LU_D3DUSAGE_RENDERTARGET, LU_D3DFMT_A8R8G8B8,
                                      LU_D3DPOOL_DEFAULT, &texture),
              LU_D3D_OK);
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), LU_D3DERR_INVALIDCALL);
    texture->Release();
    // Render target and dynamic usage both belong to the default pool, so the managed pool is
    // refused at creation and not later at the lock.
    EXPECT_EQ(m_device->CreateTexture(4, 4, 1, LU_D3DUSAGE_RENDERTARGET, LU_D3DFMT_A8R8G8B8,
                                      LU_D3DPOOL_MANAGED, &texture),
              LU_D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->CreateTexture(4, 4, 1, LU_D3DUSAGE_DYNAMIC, LU_D3DFMT_A8R8G8B8,
                                      LU_D3DPOOL_MANAGED, &texture),
              LU_D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->CreateTexture(4, 4, 4, 0, LU_D3DFMT_A8R8G8B8, LU_D3DPOOL_MANAGED, &texture),
              LU_D3DERR_INVALIDCALL); // a 4 x 4 chain has 3 levels
    // AUTOGENMIPMAP on a format that cannot render: one level, and the caller is told.
    ASSERT_EQ(m_device->CreateTexture(8, 8, 0, LU_D3DUSAGE_AUTOGENMIPMAP, LU_D3DFMT_L8,
                                      LU_D3DPOOL_MANAGED, &texture),
              LU_D3DOK_NOAUTOGEN);
    // The count of 0 would normally give 4 levels for 8 x 8.
    EXPECT_EQ(texture->GetLevelCount(), 1u);
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), LU_D3D_OK);
    // The refused second lock must leave the first one open, as the successful unlock after it
    // shows. The next unlock then has nothing left to close.
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), LU_D3DERR_INVALIDCALL); // twice
    EXPECT_EQ(texture->UnlockRect(0), LU_D3D_OK);
    EXPECT_EQ(texture->UnlockRect(0), LU_D3DERR_INVALIDCALL);
    texture->Release();
    // A render target is lockable only when created so.
    LuDx9Surface *target = nullptr;
    ASSERT_EQ(m_device->CreateRenderTarget(4, 4, LU_D3DFMT_A8R8G8B8, LU_D3DMULTISAMPLE_NONE, 0, 1,
                                           &target),
              LU_D3D_OK);
    // The fill happens on the device, so reading it through the lock shows that a lock fetches
    // what was rendered.
    m_device->ColorFill(target, nullptr, 0xFF123456);
    ASSERT_EQ(target->LockRect(&locked, nullptr, LU_D3DLOCK_READONLY), LU_D3D_OK);
    uint32_t texel = 0;
    std::memcpy(&texel, locked.pBits, 4);
    EXPECT_EQ(texel, 0xFF123456u);
    target->UnlockRect();
    target->Release();
    ASSERT_EQ(m_device->CreateRenderTarget(4, 4, LU_D3DFMT_A8R8G8B8, LU_D3DMULTISAMPLE_NONE, 0, 0,
                                           &target),
              LU_D3D_OK);
    EXPECT_EQ(target->LockRect(&locked, nullptr, 0), LU_D3DERR_INVALIDCALL);
    target->Release();
    // Multisampled targets are not offered.
    EXPECT_EQ(m_device->CreateRenderTarget(4, 4, LU_D3DFMT_A8R8G8B8, LU_D3DMULTISAMPLE_4_SAMPLES, 0,
                                           0, &target),
              LU_D3DERR_INVALIDCALL);
}

// Copies a two-coloured surface to an off-centre place in the back buffer. The different halves
// reveal a vertical flip and the offset reveals a wrong origin.
TEST_F(LuDx9GLFormatTest, OffscreenPlainSurfaceStretchesIntoTheBackBuffer)
{
    LuDx9Surface *icon = nullptr;
    ASSERT_EQ(m_device->CreateOffscreenPlainSurface(16, 16, LU_D3DFMT_A8R8G8B8, LU_D3DPOOL_DEFAULT,
                                                    &icon),
              LU_D3D_OK);
    LuD3DLockedRect locked;
    ASSERT_EQ(icon->LockRect(&locked, nullptr, 0), LU_D3D_OK);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Rows 0 to 7 are red and rows 8 to 15 blue.
            const uint32_t texel = y < 8 ? 0xFFFF0000 : 0xFF0000FF;
            std::memcpy(static_cast<uint8_t *>(locked.pBits) + y * locked.Pitch + x * 4, &texel, 4);
        }
    }
    ASSERT_EQ(icon->UnlockRect(), LU_D3D_OK);
    LuDx9Surface *backBuffer = nullptr;
    m_device->GetBackBuffer(0, 0, LU_D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    // The rectangle is 16 x 16 like the source, so nothing is scaled. Right and bottom are
    // exclusive: it covers columns 20 to 35 and rows 30 to 45, which is why (35, 45) is the last
    // blue pixel and (19, 30) keeps the clear colour.
    const LuD3DRect at = {20, 30, 36, 46};
    ASSERT_EQ(m_device->StretchRect(icon, nullptr, backBuffer, &at, LU_D3DTEXF_NONE), LU_D3D_OK);
    const LuDx9Pixels pixels = ReadSurface(backBuffer);
    EXPECT_COLOR(pixels.At(20, 30), 0xFFFF0000u);
    EXPECT_COLOR(pixels.At(35, 45), 0xFF0000FFu);
    EXPECT_COLOR(pixels.At(19, 30), 0xFF000000u);
    // A destination that leaves the back buffer is expected to be refused, not clipped.
    const LuD3DRect outside = {60, 60, 70, 70};
    EXPECT_EQ(m_device->StretchRect(icon, nullptr, backBuffer, &outside, LU_D3DTEXF_NONE),
              LU_D3DERR_INVALIDCALL);
    backBuffer->Release();
    icon->Release();
}

// Clears two bands of depth to known values and reads them back through a lock. D24S8 goes through
// the same steps to show that its lock is refused.
TEST_F(LuDx9GLFormatTest, LockableDepthFormatsReadBack)
{
    struct Case
    {
        LuD3DFormat format;
        bool lockable;
    };
    const Case cases[] = {
        {LU_D3DFMT_D16_LOCKABLE, true}, {LU_D3DFMT_D32F_LOCKABLE, true}, {LU_D3DFMT_D24S8, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        LuDx9Surface *depth = nullptr;
        ASSERT_EQ(m_device->CreateDepthStencilSurface(kWidth, kHeight, c.format,
                                                      LU_D3DMULTISAMPLE_NONE, 0, 0, &depth),
                  LU_D3D_OK);
        ASSERT_EQ(m_device->SetDepthStencilSurface(depth), LU_D3D_OK);
        const LuD3DRect top = {0, 0, kWidth, 8};
        // The full clear has to come first, or it would overwrite the band in the top 8 rows.
        // Unequal bands make a flipped read back visible.
        m_device->Clear(0, nullptr, LU_D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        m_device->Clear(1, &top, LU_D3DCLEAR_ZBUFFER, 0, 0.25f, 0);
        LuD3DLockedRect locked;
        const LuHResult hr = depth->LockRect(&locked, nullptr, LU_D3DLOCK_READONLY);
        EXPECT_EQ(hr, c.lockable ? LU_D3D_OK : LU_D3DERR_INVALIDCALL);
        // Only the lockable formats have data to check, and only a successful lock may be
        // unlocked.
        if (hr == LU_D3D_OK) {
            const uint8_t *bits = static_cast<const uint8_t *>(locked.pBits);
            float first = 0, below = 0;
            if (c.format == LU_D3DFMT_D16_LOCKABLE) {
                // D16 stores depth as a fraction of 65535, so 0.25 is held as about 16384. The
                // D32F branch copies the float as it is.
                first = float(*reinterpret_cast<const uint16_t *>(bits)) / 65535.0f;
                below =
                    float(*reinterpret_cast<const uint16_t *>(bits + 8 * locked.Pitch)) / 65535.0f;
            } else {
                std::memcpy(&first, bits, 4);
                std::memcpy(&below, bits + 8 * locked.Pitch, 4);
            }
            EXPECT_NEAR(first, 0.25f, 0.001f); // row 0 is the top row
            EXPECT_NEAR(below, 1.0f, 0.001f);
            depth->UnlockRect();
        }
        // Detaches the surface before its release, so the next format starts with no depth surface
        // bound.
        m_device->SetDepthStencilSurface(nullptr);
        depth->Release();
    }
}

// Gives each face a single DXT1 block of its own colour, so this checks that compressed data
// reaches the right face. Orientation within a face is not covered, since all 16 texels are equal.
TEST_F(LuDx9GLFormatTest, CompressedCubeFaces)
{
    LuDx9CubeTexture *cube = nullptr;
    ASSERT_EQ(m_device->CreateCubeTexture(4, 1, 0, LU_D3DFMT_DXT1, LU_D3DPOOL_MANAGED, &cube),
              LU_D3D_OK);
    // One block per face: colour0 a pure R5G6B5 colour, every index 0.
    const uint16_t colors[6] = {0xF800, 0x07E0, 0x001F, 0xFFE0, 0xF81F, 0x07FF};
    for (uint32_t face = 0; face < 6; ++face) {
        LuD3DLockedRect locked;
        ASSERT_EQ(cube->LockRect(LuD3DCubemapFace(face), 0, &locked, nullptr, 0), LU_D3D_OK);
        // The colour goes in low byte first: 0x07E0 becomes E0 07. The second colour and the index
        // bits are zero, and index 0 selects the first colour in either DXT1 mode.
        uint8_t block[8] = {uint8_t(colors[face]), uint8_t(colors[face] >> 8), 0, 0, 0, 0, 0, 0};
        std::memcpy(locked.pBits, block, 8);
        ASSERT_EQ(cube->UnlockRect(LuD3DCubemapFace(face), 0), LU_D3D_OK);
    }
    // Listed in Direct3D's face order, +X, -X, +Y, -Y, +Z, -Z, so the same index picks the
    // direction and the expected colour.
    const float directions[6][3] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                    {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (uint32_t face = 0; face < 6; ++face) {
        SCOPED_TRACE(face);
        float sampled[4];
        Sample3D(cube, directions[face][0], directions[face][1], directions[face][2], sampled);
        // Unpacks 5, 6 and 5 bits with their own maxima: 0xFFE0 gives 31, 63 and 0, which is
        // yellow.
        EXPECT_NEAR(sampled[0], (colors[face] >> 11) / 31.0f, 0.01f);
        EXPECT_NEAR(sampled[1], ((colors[face] >> 5) & 63) / 63.0f, 0.01f);
        EXPECT_NEAR(sampled[2], (colors[face] & 31) / 31.0f, 0.01f);
    }
    cube->Release();
}

// Clears each face as a render target, then checks the result by sampling and by reading a face
// back. Making only +Y red shows whether the vertical faces are exchanged.
TEST_F(LuDx9GLFormatTest, RenderIntoACubeFace)
{
    LuDx9CubeTexture *cube = nullptr;
    ASSERT_EQ(m_device->CreateCubeTexture(8, 1, LU_D3DUSAGE_RENDERTARGET, LU_D3DFMT_A8R8G8B8,
                                          LU_D3DPOOL_DEFAULT, &cube),
              LU_D3D_OK);
    LuDx9Surface *previous = nullptr;
    m_device->GetRenderTarget(0, &previous);
    // The clears touch colour only, so no depth surface is needed. It stays detached for the rest
    // of the test, and Sample draws with depth testing off.
    m_device->SetDepthStencilSurface(nullptr);
    for (uint32_t face = 0; face < 6; ++face) {
        LuDx9Surface *surface = nullptr;
        ASSERT_EQ(cube->GetCubeMapSurface(LuD3DCubemapFace(face), 0, &surface), LU_D3D_OK);
        ASSERT_EQ(m_device->SetRenderTarget(0, surface), LU_D3D_OK);
        m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET,
                        face == LU_D3DCUBEMAP_FACE_POSITIVE_Y ? 0xFFFF0000 : 0xFF0000FF, 1.0f, 0);
        // The device holds its own reference to the bound target, so the local one can go at once.
        surface->Release();
    }
    // Takes the last face off the device before the cube is sampled, because a surface must not be
    // render target and texture source at the same time.
    m_device->SetRenderTarget(0, previous);
    previous->Release();
    float sampled[4];
    // The component with the largest magnitude picks the face, so 1.0 in y selects +Y despite the
    // small x and z. The call with -1.0 selects -Y, which was cleared to blue.
    Sample3D(cube, 0.1f, 1.0f, 0.2f, sampled);
    EXPECT_NEAR(sampled[0], 1.0f, 0.01f);
    EXPECT_NEAR(sampled[2], 0.0f, 0.01f);
    Sample3D(cube, 0.1f, -1.0f, 0.2f, sampled);
    EXPECT_NEAR(sampled[0], 0.0f, 0.01f);
    EXPECT_NEAR(sampled[2], 1.0f, 0.01f);
    // The face reads back through a system-memory surface.
    LuDx9Surface *face = nullptr;
    ASSERT_EQ(cube->GetCubeMapSurface(LU_D3DCUBEMAP_FACE_POSITIVE_Y, 0, &face), LU_D3D_OK);
    LuDx9Surface *copy = nullptr;
    ASSERT_EQ(m_device->CreateOffscreenPlainSurface(8, 8, LU_D3DFMT_A8R8G8B8, LU_D3DPOOL_SYSTEMMEM,
                                                    &copy),
              LU_D3D_OK);
    // The copy matches the face in size and format, as this call requires.
    ASSERT_EQ(m_device->GetRenderTargetData(face, copy), LU_D3D_OK);
    LuD3DLockedRect locked;
    ASSERT_EQ(copy->LockRect(&locked, nullptr, LU_D3DLOCK_READONLY), LU_D3D_OK);
    uint32_t texel = 0;
    std::memcpy(&texel, locked.pBits, 4);
    EXPECT_EQ(texel, 0xFFFF0000u);
    copy->UnlockRect();
    copy->Release();
    face->Release();
    cube->Release();
}

// Numbers the 12 texels of a 2 x 2 x 3 volume and expects the same numbers after the upload to GL
// and the read back. The depth of 3 differs from width and height, so mixing up the dimensions
// would show.
TEST_F(LuDx9GLFormatTest, DynamicVolumeRoundTripsThroughGL)
{
    LuDx9VolumeTexture *volume = nullptr;
    ASSERT_EQ(m_device->CreateVolumeTexture(2, 2, 3, 1, LU_D3DUSAGE_DYNAMIC, LU_D3DFMT_A8R8G8B8,
                                            LU_D3DPOOL_DEFAULT, &volume),
              LU_D3D_OK);
    LuD3DLockedBox box;
    // Discard gives up the old contents, so the loop has to write all 12 texels.
    ASSERT_EQ(volume->LockBox(0, &box, nullptr, LU_D3DLOCK_DISCARD), LU_D3D_OK);
    for (uint32_t i = 0; i < 12; ++i) {
        const uint32_t texel = 0xFF000000u | i;
        // Index i maps to slice i / 4, row (i / 2) % 2 and column i % 2: texel 7 is slice 1, row
        // 1, column 1. The read loop below must use the same mapping.
        std::memcpy(static_cast<uint8_t *>(box.pBits) + (i / 4) * box.SlicePitch +
                        ((i / 2) % 2) * box.RowPitch + (i % 2) * 4,
                    &texel, 4);
    }
    ASSERT_EQ(volume->UnlockBox(0), LU_D3D_OK);
    // The pitches are taken afresh from this second lock, since box is filled in again.
    ASSERT_EQ(volume->LockBox(0, &box, nullptr, LU_D3DLOCK_READONLY), LU_D3D_OK);
    for (uint32_t i = 0; i < 12; ++i) {
        uint32_t texel = 0;
        std::memcpy(&texel,
                    static_cast<uint8_t *>(box.pBits) + (i / 4) * box.SlicePitch +
                        ((i / 2) % 2) * box.RowPitch + (i % 2) * 4,
                    4);
        EXPECT_EQ(texel, 0xFF000000u | i) << i;
    }
    volume->UnlockBox(0);
    volume->Release();
}
