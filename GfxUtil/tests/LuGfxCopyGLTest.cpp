/*
 * Checks that pixels survive the copies between core images and device textures, in both
 * directions, with and without turning the image over. A typical test fills a core image with a
 * seeded pattern, uploads it, reads it back and compares bytes; others read the stored level
 * unflipped to see how it lies in the texture. Surfaces come first, then volumes, then whole
 * textures with their levels and faces, and last LuGfxCopyThroughDevice, which does the full trip
 * in one call. Device objects are counted by reference, so the tests release each level and
 * texture they obtain.
 */
#include "Lu2DTexture.h"
#include "Lu3DTexture.h"
#include "LuCubemap.h"
#include "LuDx9.h"
#include "LuDx9Surface.h"
#include "LuDx9Texture.h"
#include "LuGfxContextScope.h"
#include "LuGfxCopy.h"
#include "LuGfxFormat.h"
#include "LuGfxGLTestFixture.h"
#include "LuGfxUtilD3D.h"

#include <cstring>
#include <set>

namespace {

// Adds to the device fixture a scope that is held for the whole test, and helpers to create a
// texture and read one of its levels.
class LuGfxCopyGLTest : public LuGfxGLTest
{
protected:
    void SetUp() override
    {
        LuGfxGLTest::SetUp();
        // Without a current scope the copies below could not be judged, so the test stops here.
        ASSERT_TRUE(m_scope.IsCurrent());
    }

    // The caller owns the returned texture and must release it. EXPECT is used because ASSERT
    // cannot leave a function that returns a value; on failure the pointer is expected to be null,
    // which is why callers test it before use.
    LuDx9Texture *Texture(uint32_t width, uint32_t height, uint32_t levels, LuD3DFormat format)
    {
        LuDx9Texture *texture = nullptr;
        EXPECT_EQ(
            Device()->CreateTexture(width, height, levels, 0, format, LU_D3DPOOL_MANAGED, &texture),
            LU_D3D_OK);
        return texture;
    }

    // The contents of a level, through the copy under test's sibling.
    void Read(LuDx9Texture *texture, uint32_t level, LuSurface &read)
    {
        // GetSurfaceLevel hands out a reference of its own, given back below. The copy is checked
        // with EXPECT so that a failure still reaches the Release. It reads without a flip, so the
        // result shows the rows as they are stored.
        LuDx9Surface *surface = nullptr;
        ASSERT_EQ(texture->GetSurfaceLevel(level, &surface), LU_D3D_OK);
        EXPECT_TRUE(LuGfxSetLuSurface(&read, surface, false));
        surface->Release();
    }

    static bool SameBytes(const unsigned char *a, const unsigned char *b, int count)
    {
        return std::memcmp(a, b, size_t(count)) == 0;
    }

    // As a member it is built before SetUp runs and destroyed after TearDown, so it spans the
    // fixture's own preparation and clean-up too.
    LuGfxSharedDeviceScope m_scope;
};

} // namespace

// Every format the layer can hold goes through a texture and back unchanged, with and without
// turning it over on the way; the formats it cannot hold are exactly the ones listed here.
TEST_F(LuGfxCopyGLTest, EveryFormatPairRoundTripsThroughATexture)
{
    // These are values of LuPixelFormatType. The comparison below works both ways: a format that
    // stops being held fails, and so does one that becomes held while still listed. Inserting a
    // value in the enumeration shifts the numbers, and this set must follow.
    const std::set<int> notHeld = {10, 18, 19, 23, 28, 29, 30, 31, 32, 33, 34, 40, 41};
    for (int value = 1; value < LU_NUM_PIXEL_FORMATS; ++value) {
        const LuPixelFormatType format = LuPixelFormatType(value);
        SCOPED_TRACE(value);
        const LuD3DFormat d3d = LuGfxToD3DFormat(format);
        const bool held =
            LuGfxGetD3D()->CheckDeviceFormat(0, LU_D3DDEVTYPE_HAL, LU_D3DFMT_X8R8G8B8, 0,
                                             LU_D3DRTYPE_TEXTURE, d3d) == LU_D3D_OK;
        EXPECT_EQ(held, notHeld.count(value) == 0);
        LuDx9Texture *texture = nullptr;
        const LuHResult created =
            Device()->CreateTexture(8, 8, 1, 0, d3d, LU_D3DPOOL_MANAGED, &texture);
        if (!held) {
            // The answer of CheckDeviceFormat and the behaviour of CreateTexture must agree, so a
            // format reported as not held must also fail to be created.
            EXPECT_TRUE(LuFailed(created));
            continue;
        }
        ASSERT_EQ(created, LU_D3D_OK);
        LuSurface source;
        ASSERT_TRUE(source.Create(format, 8, 8));
        // The format value serves as the seed.
        LuGfxFillPattern(source, value);
        LuDx9Surface *level = nullptr;
        ASSERT_EQ(texture->GetSurfaceLevel(0, &level), LU_D3D_OK);

        for (bool flip : {false, true}) {
            SCOPED_TRACE(flip);
            // The same flag is used both ways, so two flips must cancel out. This proves only that
            // the directions match; SurfaceCopiesTurnRowsOver checks what lies in the texture in
            // between.
            ASSERT_TRUE(LuGfxSetD3DSurface(level, &source, flip));
            // The surface starts out empty: LuGfxSetLuSurface gives it the format and size of the
            // level, which the next checks confirm.
            LuSurface back;
            ASSERT_TRUE(LuGfxSetLuSurface(&back, level, flip));
            EXPECT_EQ(back.GetPixelFormat(), format);
            ASSERT_EQ(back.GetTotalSize(), source.GetTotalSize());
            EXPECT_TRUE(SameBytes(back.GetBuffer(), source.GetBuffer(), source.GetTotalSize()));
        }
        level->Release();
        texture->Release();
    }
}

TEST_F(LuGfxCopyGLTest, SurfaceCopiesTurnRowsOver)
{
    LuSurface source;
    // Three rows, so that a flip exchanges the outer two and leaves the middle one in place.
    ASSERT_TRUE(source.Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 3));
    LuGfxFillPattern(source, 1);
    LuDx9Texture *texture = Texture(4, 3, 1, LU_D3DFMT_A8R8G8B8);
    ASSERT_NE(texture, nullptr);
    // A null source must be refused with false.
    EXPECT_FALSE(LuGfxSetD3DTexture2D(texture, nullptr, false));

    LuDx9Surface *level = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), LU_D3D_OK);
    ASSERT_TRUE(LuGfxSetD3DSurface(level, &source, true));
    LuSurface stored;
    Read(texture, 0, stored);
    for (int y = 0; y < 3; ++y) {
        // Stored row 0 must equal source row 2. A row is 4 pixels of 4 bytes, 16 in all.
        EXPECT_TRUE(SameBytes(stored.GetScanLine(y), source.GetScanLine(2 - y), 16)) << y;
    }
    LuSurface flippedBack;
    ASSERT_TRUE(LuGfxSetLuSurface(&flippedBack, level, true));
    EXPECT_TRUE(SameBytes(flippedBack.GetBuffer(), source.GetBuffer(), source.GetTotalSize()));
    level->Release();
    texture->Release();
}

// An 8 x 8 DXT1 image is four blocks of 8 bytes. They must return bit for bit, which decoding and
// compressing again would not promise.
TEST_F(LuGfxCopyGLTest, DxtImagesMoveAsBlocksWithOrWithoutFlip)
{
    LuSurface source;
    ASSERT_TRUE(source.Create(LU_PIXEL_FORMAT_DXT1, 8, 8));
    LuGfxFillPattern(source, 5);
    LuDx9Texture *texture = Texture(8, 8, 1, LU_D3DFMT_DXT1);
    ASSERT_NE(texture, nullptr);
    LuDx9Surface *level = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), LU_D3D_OK);
    for (bool flip : {false, true}) {
        ASSERT_TRUE(LuGfxSetD3DSurface(level, &source, flip));
        LuSurface back;
        ASSERT_TRUE(LuGfxSetLuSurface(&back, level, flip));
        EXPECT_TRUE(SameBytes(back.GetBuffer(), source.GetBuffer(), source.GetTotalSize()));
    }
    level->Release();
    texture->Release();

    // A 2 x 2 image fills the one block of a 4 x 4 level.
    LuSurface small;
    ASSERT_TRUE(small.Create(LU_PIXEL_FORMAT_DXT1, 2, 2));
    LuGfxFillPattern(small, 9);
    LuDx9Texture *four = Texture(4, 4, 1, LU_D3DFMT_DXT1);
    ASSERT_NE(four, nullptr);
    // The pointer is used again here; its earlier surface was released above.
    ASSERT_EQ(four->GetSurfaceLevel(0, &level), LU_D3D_OK);
    EXPECT_TRUE(LuGfxSetD3DSurface(level, &small, false));
    LuSurface back;
    Read(four, 0, back);
    // Eight bytes are one DXT1 block, all the data that either image has.
    EXPECT_TRUE(SameBytes(back.GetBuffer(), small.GetBuffer(), 8));
    level->Release();
    four->Release();
}

// One destination level serves for all the cases, each with a source that differs from it in one
// or more ways.
TEST_F(LuGfxCopyGLTest, CopiesRefuseADestinationOfAnotherFormatOrSize)
{
    LuDx9Texture *texture = Texture(4, 4, 1, LU_D3DFMT_A8R8G8B8);
    ASSERT_NE(texture, nullptr);
    LuDx9Surface *level = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), LU_D3D_OK);
    struct Case
    {
        const char *what;
        LuPixelFormatType format;
        int width, height;
    };
    // X8R8G8B8 has the same 4 bytes per pixel as the destination, so comparing sizes in bytes
    // would let it pass; the format itself must be compared. The 4 x 3 source would fit inside the
    // level but must be refused as well.
    const Case cases[] = {
        {"shorter", LU_PIXEL_FORMAT_A8R8G8B8, 4, 3},
        {"larger", LU_PIXEL_FORMAT_A8R8G8B8, 8, 8},
        {"other format of the same size", LU_PIXEL_FORMAT_X8R8G8B8, 4, 4},
        {"wider pixels", LU_PIXEL_FORMAT_A16B16G16R16, 4, 4},
        {"compressed", LU_PIXEL_FORMAT_DXT1, 4, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LuSurface source;
        ASSERT_TRUE(source.Create(c.format, c.width, c.height));
        LuGfxFillPattern(source, 3);
        EXPECT_FALSE(LuGfxSetD3DSurface(level, &source, false));
        LuSurface stored;
        Read(texture, 0, stored);
        // Relies on the new texture starting out as zeros and on no case having written to it. A
        // partial copy made before the refusal would leave pattern bytes here.
        for (int i = 0; i < stored.GetTotalSize(); ++i) {
            ASSERT_EQ(stored.GetBuffer()[i], 0) << "nothing was written";
        }
    }
    level->Release();
    texture->Release();
}

TEST_F(LuGfxCopyGLTest, VolumeCopiesTurnRowsAndSlicesOver)
{
    LuDx9VolumeTexture *texture = nullptr;
    ASSERT_EQ(Device()->CreateVolumeTexture(4, 3, 2, 1, 0, LU_D3DFMT_A8R8G8B8, LU_D3DPOOL_MANAGED,
                                            &texture),
              LU_D3D_OK);
    LuDx9Volume *volume = nullptr;
    ASSERT_EQ(texture->GetVolumeLevel(0, &volume), LU_D3D_OK);
    LuVolume source;
    ASSERT_TRUE(source.Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 3, 2));
    LuGfxFillPattern(source, 11);

    // For a volume the flag reverses the rows within a slice and the order of the slices together.
    ASSERT_TRUE(LuGfxSetD3DVolume(volume, &source, true));
    LuVolume stored;
    // Unlike the surfaces above, the receiving volume is created first, in the format and size of
    // the level.
    ASSERT_TRUE(stored.Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 3, 2));
    ASSERT_TRUE(LuGfxSetLuVolume(&stored, volume, false));
    for (int s = 0; s < 2; ++s) {
        for (int r = 0; r < 3; ++r) {
            // Slice s, row r holds what was slice 1 - s, row 2 - r of the source. Each row is 4
            // voxels of 4 bytes.
            EXPECT_TRUE(SameBytes(stored.GetScanLine(r, s), source.GetScanLine(2 - r, 1 - s), 16))
                << s << "," << r;
        }
    }
    // Source slice 1, row 2 lands in slice 0, row 0.
    EXPECT_TRUE(SameBytes(stored.GetScanLine(0, 0), source.GetScanLine(2, 1), 16));

    LuVolume back;
    ASSERT_TRUE(back.Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 3, 2));
    // Reading with the flag set undoes both reversals, so the bytes match the source again.
    ASSERT_TRUE(LuGfxSetLuVolume(&back, volume, true));
    EXPECT_TRUE(SameBytes(back.GetBuffer(), source.GetBuffer(), source.GetTotalSize()));

    // One slice fewer and one more than the level's two: depth must match exactly, for reading and
    // for writing.
    for (int depth : {1, 3}) {
        SCOPED_TRACE(depth);
        LuVolume other;
        ASSERT_TRUE(other.Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 3, depth));
        EXPECT_FALSE(LuGfxSetLuVolume(&other, volume, false));
        LuGfxFillPattern(other, 2);
        EXPECT_FALSE(LuGfxSetD3DVolume(volume, &other, false));
    }
    volume->Release();
    texture->Release();
}

TEST_F(LuGfxCopyGLTest, TextureCopiesFillTheLevelsBothHave)
{
    Lu2DTexture five;
    // Five levels run from 16 x 16 down to 1 x 1, while the device texture below has only the
    // first three. The copy must succeed on those and ignore the rest.
    ASSERT_TRUE(five.Create(LU_PIXEL_FORMAT_A8R8G8B8, 16, 16, 5));
    for (int level = 0; level < 5; ++level) {
        // A seed per level makes a level that lands in the wrong place show up.
        LuGfxFillPattern(*five.GetMipmap(level), 20 + level);
    }
    LuDx9Texture *three = Texture(16, 16, 3, LU_D3DFMT_A8R8G8B8);
    ASSERT_NE(three, nullptr);
    EXPECT_TRUE(LuGfxSetD3DTexture(three, &five, false));
    for (int level = 0; level < 3; ++level) {
        LuSurface read;
        Read(three, uint32_t(level), read);
        EXPECT_TRUE(SameBytes(read.GetBuffer(), five.GetMipmap(level)->GetBuffer(),
                              five.GetMipmap(level)->GetTotalSize()))
            << level;
    }

    LuCubemap cube;
    ASSERT_TRUE(cube.Create(LU_PIXEL_FORMAT_A8R8G8B8, 16, 1));
    // LuGfxSetD3DTexture accepts any kind of core texture, so it must compare the kinds itself;
    // format and edge length agree here and cannot be the reason for the refusal.
    EXPECT_FALSE(LuGfxSetD3DTexture(three, &cube, false)) << "a cube map is no 2D texture";
    three->Release();
}

TEST_F(LuGfxCopyGLTest, CubeAndVolumeTexturesCopyEveryFaceAndLevel)
{
    LuCubemap cube;
    ASSERT_TRUE(cube.Create(LU_PIXEL_FORMAT_A8R8G8B8, 8, 2));
    for (int level = 0; level < 2; ++level) {
        for (int face = 0; face < 6; ++face) {
            // The seed is unique for each image because there are fewer than ten levels: face 3,
            // level 1 gives 31.
            LuGfxFillPattern(*cube.GetFaceSurface(LuCubemapFaceType(face), level),
                             face * 10 + level);
        }
    }
    LuDx9CubeTexture *d3dCube = nullptr;
    ASSERT_EQ(
        Device()->CreateCubeTexture(8, 2, 0, LU_D3DFMT_A8R8G8B8, LU_D3DPOOL_MANAGED, &d3dCube),
        LU_D3D_OK);
    EXPECT_TRUE(LuGfxSetD3DTexture(d3dCube, &cube, false));
    for (int level = 0; level < 2; ++level) {
        for (int face = 0; face < 6; ++face) {
            SCOPED_TRACE(face * 10 + level);
            LuDx9Surface *surface = nullptr;
            // The same number is cast to the core face type and to the device face type, so the
            // test also requires both to count the faces in the same order.
            ASSERT_EQ(d3dCube->GetCubeMapSurface(LuD3DCubemapFace(face), uint32_t(level), &surface),
                      LU_D3D_OK);
            LuSurface read;
            ASSERT_TRUE(LuGfxSetLuSurface(&read, surface, false));
            surface->Release();
            const LuSurface *expected = cube.GetFaceSurface(LuCubemapFaceType(face), level);
            EXPECT_TRUE(
                SameBytes(read.GetBuffer(), expected->GetBuffer(), expected->GetTotalSize()));
        }
    }
    Lu2DTexture flat;
    ASSERT_TRUE(flat.Create(LU_PIXEL_FORMAT_A8R8G8B8, 8, 8, 1));
    // The reverse mismatch: a 2D image with the size of a cube face is still no cube map.
    EXPECT_FALSE(LuGfxSetD3DTexture(d3dCube, &flat, false));
    d3dCube->Release();

    Lu3DTexture volume;
    // The levels have edges of 4, 2 and 1.
    ASSERT_TRUE(volume.Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 4, 4, 3));
    for (int level = 0; level < 3; ++level) {
        LuGfxFillPattern(*volume.GetMipmap(level), 40 + level);
    }
    LuDx9VolumeTexture *d3dVolume = nullptr;
    ASSERT_EQ(Device()->CreateVolumeTexture(4, 4, 4, 3, 0, LU_D3DFMT_A8R8G8B8, LU_D3DPOOL_MANAGED,
                                            &d3dVolume),
              LU_D3D_OK);
    EXPECT_TRUE(LuGfxSetD3DTexture(d3dVolume, &volume, true));
    LuDx9Volume *level2 = nullptr;
    ASSERT_EQ(d3dVolume->GetVolumeLevel(2, &level2), LU_D3D_OK);
    LuVolume read;
    ASSERT_TRUE(read.Create(LU_PIXEL_FORMAT_A8R8G8B8, 1, 1, 1));
    // Level 2 is a single voxel of 4 bytes, which no flip can change. The check is therefore about
    // the smallest level being reached, not about the order of rows or slices.
    ASSERT_TRUE(LuGfxSetLuVolume(&read, level2, true));
    EXPECT_TRUE(SameBytes(read.GetBuffer(), volume.GetMipmap(2)->GetBuffer(), 4));
    level2->Release();
    d3dVolume->Release();
}

// The way back: a core texture receives each level it shares with the device texture, cube
// faces and volume slices included, and a null side is refused.
TEST_F(LuGfxCopyGLTest, DeviceTexturesCopyBackTheLevelsBothHave)
{
    Lu2DTexture source;
    ASSERT_TRUE(source.Create(LU_PIXEL_FORMAT_A8R8G8B8, 16, 8, 3));
    for (int level = 0; level < 3; ++level) {
        LuGfxFillPattern(*source.GetMipmap(level), 60 + level);
    }
    LuDx9Texture *flat = Texture(16, 8, 3, LU_D3DFMT_A8R8G8B8);
    ASSERT_NE(flat, nullptr);
    // Uploaded without a flip and read back below with one, so the result must be the source
    // turned over once. Using the flag on both sides would cancel it out.
    ASSERT_TRUE(LuGfxSetD3DTexture2D(flat, &source, false));
    Lu2DTexture two;
    // One level fewer than the device texture: the shared two must be filled and the call must
    // still succeed.
    ASSERT_TRUE(two.Create(LU_PIXEL_FORMAT_A8R8G8B8, 16, 8, 2));
    EXPECT_TRUE(LuGfxSetLuTexture2D(&two, flat, true));
    for (int level = 0; level < 2; ++level) {
        SCOPED_TRACE(level);
        LuSurface turned;
        ASSERT_TRUE(turned.Create(LU_PIXEL_FORMAT_A8R8G8B8, source.GetMipmap(level)->GetWidth(),
                                  source.GetMipmap(level)->GetHeight()));
        // LuGfxFlipSurfaceY builds the expected image separately for each level, since the rows of
        // a level are reversed within its own height: 8 rows, then 4.
        ASSERT_TRUE(LuGfxFlipSurfaceY(&turned, source.GetMipmap(level)));
        EXPECT_TRUE(SameBytes(two.GetMipmap(level)->GetBuffer(), turned.GetBuffer(),
                              turned.GetTotalSize()));
    }
    EXPECT_FALSE(LuGfxSetLuTexture2D(nullptr, flat, false));
    EXPECT_FALSE(LuGfxSetLuTexture2D(&two, nullptr, false));
    flat->Release();

    LuCubemap cube;
    ASSERT_TRUE(cube.Create(LU_PIXEL_FORMAT_A8R8G8B8, 8, 2));
    for (int level = 0; level < 2; ++level) {
        for (int face = 0; face < 6; ++face) {
            LuGfxFillPattern(*cube.GetFaceSurface(LuCubemapFaceType(face), level),
                             face * 10 + level);
        }
    }
    LuDx9CubeTexture *d3dCube = nullptr;
    ASSERT_EQ(
        Device()->CreateCubeTexture(8, 2, 0, LU_D3DFMT_A8R8G8B8, LU_D3DPOOL_MANAGED, &d3dCube),
        LU_D3D_OK);
    // From here the functions for one kind of texture are called directly, where the earlier test
    // went through the general LuGfxSetD3DTexture.
    ASSERT_TRUE(LuGfxSetD3DTextureCubemap(d3dCube, &cube, false));
    LuCubemap cubeBack;
    // The receiving cube map is created beforehand with matching format, edge and levels; the copy
    // fills what is there.
    ASSERT_TRUE(cubeBack.Create(LU_PIXEL_FORMAT_A8R8G8B8, 8, 2));
    EXPECT_TRUE(LuGfxSetLuTextureCubemap(&cubeBack, d3dCube, false));
    for (int level = 0; level < 2; ++level) {
        for (int face = 0; face < 6; ++face) {
            SCOPED_TRACE(face * 10 + level);
            const LuSurface *expected = cube.GetFaceSurface(LuCubemapFaceType(face), level);
            EXPECT_TRUE(
                SameBytes(cubeBack.GetFaceSurface(LuCubemapFaceType(face), level)->GetBuffer(),
                          expected->GetBuffer(), expected->GetTotalSize()));
        }
    }
    d3dCube->Release();

    Lu3DTexture volume;
    ASSERT_TRUE(volume.Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 4, 4, 3));
    for (int level = 0; level < 3; ++level) {
        LuGfxFillPattern(*volume.GetMipmap(level), 80 + level);
    }
    LuDx9VolumeTexture *d3dVolume = nullptr;
    ASSERT_EQ(Device()->CreateVolumeTexture(4, 4, 4, 3, 0, LU_D3DFMT_A8R8G8B8, LU_D3DPOOL_MANAGED,
                                            &d3dVolume),
              LU_D3D_OK);
    ASSERT_TRUE(LuGfxSetD3DTexture3D(d3dVolume, &volume, false));
    Lu3DTexture volumeBack;
    ASSERT_TRUE(volumeBack.Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 4, 4, 3));
    EXPECT_TRUE(LuGfxSetLuTexture3D(&volumeBack, d3dVolume, false));
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        // Sizes are taken from the source level, so a level that was left unfilled or filled from
        // a neighbour fails the comparison.
        EXPECT_TRUE(SameBytes(volumeBack.GetMipmap(level)->GetBuffer(),
                              volume.GetMipmap(level)->GetBuffer(),
                              volume.GetMipmap(level)->GetTotalSize()));
    }
    d3dVolume->Release();
}

// Through the device and back: the copy has the device texture's format, size and levels and
// the image's pixels (a 2D image turned over when asked); a missing device makes nothing.
TEST_F(LuGfxCopyGLTest, ImagesComeBackThroughTheDevice)
{
    Lu2DTexture flat;
    ASSERT_TRUE(flat.Create(LU_PIXEL_FORMAT_A8R8G8B8, 16, 8, 3));
    for (int level = 0; level < 3; ++level) {
        LuGfxFillPattern(*flat.GetMipmap(level), 70 + level);
    }
    for (const bool flip : {false, true}) {
        SCOPED_TRACE(flip);
        // Left empty on purpose: LuGfxCopyThroughDevice has to give it format, size and levels.
        // The flag starts as false so that a true value can only come from the call.
        Lu2DTexture back;
        bool created = false;
        ASSERT_TRUE(LuGfxCopyThroughDevice(Device(), flat, flip, back, &created));
        EXPECT_TRUE(created);
        ASSERT_EQ(back.GetNumMipmaps(), 3);
        EXPECT_EQ(back.GetPixelFormat(), LU_PIXEL_FORMAT_A8R8G8B8);
        for (int level = 0; level < 3; ++level) {
            LuSurface expected;
            ASSERT_TRUE(expected.Create(LU_PIXEL_FORMAT_A8R8G8B8, flat.GetMipmap(level)->GetWidth(),
                                        flat.GetMipmap(level)->GetHeight()));
            // The expected image is made without the device, so the comparison does not depend on
            // the copies being tested.
            if (flip) {
                ASSERT_TRUE(LuGfxFlipSurfaceY(&expected, flat.GetMipmap(level)));
            } else {
                std::memcpy(expected.GetBuffer(), flat.GetMipmap(level)->GetBuffer(),
                            size_t(expected.GetTotalSize()));
            }
            ASSERT_EQ(back.GetMipmap(level)->GetTotalSize(), expected.GetTotalSize());
            EXPECT_TRUE(SameBytes(back.GetMipmap(level)->GetBuffer(), expected.GetBuffer(),
                                  expected.GetTotalSize()));
        }
    }

    LuCubemap cube;
    ASSERT_TRUE(cube.Create(LU_PIXEL_FORMAT_A8R8G8B8, 8, 2));
    for (int face = 0; face < 6; ++face) {
        // Only level 1 gets a pattern, and that level is compared below, so a copy that stops
        // after the first level does not pass.
        LuGfxFillPattern(*cube.GetFaceSurface(LuCubemapFaceType(face), 1), 80 + face);
    }
    LuCubemap cubeBack;
    ASSERT_TRUE(LuGfxCopyThroughDevice(Device(), cube, cubeBack));
    ASSERT_EQ(cubeBack.GetEdgeSize(), 8);
    ASSERT_EQ(cubeBack.GetNumMipmaps(), 2);
    const LuSurface *face5 = cube.GetFaceSurface(LU_CUBEMAP_FACE_NEGATIVE_Z, 1);
    EXPECT_TRUE(SameBytes(cubeBack.GetFaceSurface(LU_CUBEMAP_FACE_NEGATIVE_Z, 1)->GetBuffer(),
                          face5->GetBuffer(), face5->GetTotalSize()));

    Lu3DTexture volume;
    ASSERT_TRUE(volume.Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 4, 2, 2));
    LuGfxFillPattern(*volume.GetMipmap(0), 90);
    Lu3DTexture volumeBack;
    ASSERT_TRUE(LuGfxCopyThroughDevice(Device(), volume, volumeBack));
    // The level count is checked along with the depth, although only level 0 was given a pattern
    // and is compared.
    ASSERT_EQ(volumeBack.GetDepth(), 2);
    ASSERT_EQ(volumeBack.GetNumMipmaps(), 2);
    EXPECT_TRUE(SameBytes(volumeBack.GetMipmap(0)->GetBuffer(), volume.GetMipmap(0)->GetBuffer(),
                          volume.GetMipmap(0)->GetTotalSize()));

    // Starts as true this time: the call must clear it when there is no device, not merely leave
    // it alone.
    bool created = true;
    Lu2DTexture none;
    EXPECT_FALSE(LuGfxCopyThroughDevice(nullptr, flat, false, none, &created));
    EXPECT_FALSE(created);
}
