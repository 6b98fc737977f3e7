/*
 * Uploads core textures into OpenGL texture objects and reads each level back to compare it with
 * the source. The fixture gives every test a context of its own beside the shared device's,
 * because the upload has to land in the texture bound in the caller's context. The tests cover
 * flipped and unflipped 2D levels, compressed data, cube faces and volumes; each binds the texture
 * object to its target before calling the upload.
 */
#include "Lu2DTexture.h"
#include "Lu3DTexture.h"
#include "LuCubemap.h"
#include "LuDx9EglTarget.h"
#include "LuGfxGLTestFixture.h"
#include "LuGfxOGLTexture.h"

#include <cstring>
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <vector>

namespace {

// A viewer's context of its own, current while the test runs, with one texture object.
class LuGfxOGLTextureTest : public LuGfxGLTest
{
protected:
    void SetUp() override
    {
        LuGfxGLTest::SetUp();
        // Create leaves the viewer's context current, so the texture name generated below belongs
        // to it and not to the shared device.
        ASSERT_TRUE(m_viewer.Create(4, 4));
        m_context = eglGetCurrentContext();
        glGenTextures(1, &m_texture);
    }
    void TearDown() override
    {
        // The texture can be deleted only in the context that owns it, so that context is made
        // current first, whatever the test left behind.
        if (m_viewer.MakeCurrent()) {
            glDeleteTextures(1, &m_texture);
        }
    }

    // A level of the bound texture of target as 0xAARRGGBB values, top row first as stored.
    std::vector<uint32_t> Level(GLenum target, int level, int count)
    {
        std::vector<uint32_t> pixels(size_t(count), 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // BGRA in unsigned bytes puts blue first in memory, which read as a little-endian 32-bit
        // value is 0xAARRGGBB, the same layout as LuGfxPixel returns.
        glGetTexImage(target, level, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    GLint LevelValue(GLenum target, int level, GLenum what)
    {
        // Starts at -1, so a query that fails cannot be mistaken for a size of 0.
        GLint value = -1;
        glGetTexLevelParameteriv(target, level, what, &value);
        return value;
    }

    LuDx9EglTarget m_viewer;
    EGLContext m_context = EGL_NO_CONTEXT;
    GLuint m_texture = 0;
};

void Numbered(LuSurface &surface, uint32_t base)
{
    for (int y = 0; y < surface.GetHeight(); ++y) {
        for (int x = 0; x < surface.GetWidth(); ++x) {
            // Each row starts 16 higher, so the last hex digit is the column and the one before it
            // the row: with base 0x80102000, pixel (3, 2) is 0x80102023.
            const uint32_t value = base + uint32_t(y * 16 + x);
            std::memcpy(surface.GetPixel(x, y), &value, 4);
        }
    }
}

} // namespace

TEST_F(LuGfxOGLTextureTest, TwoDimensionalLevelsArriveUpsideDownWhenAsked)
{
    Lu2DTexture texture;
    ASSERT_TRUE(texture.Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 4, 3));
    for (int level = 0; level < 3; ++level) {
        // The level goes into the red byte, so level 1 starts at 0x80112000 and a mix-up of levels
        // shows as well as one of rows.
        Numbered(*texture.GetMipmap(level), 0x80102000u + uint32_t(level) * 0x10000u);
    }
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // Both passes load into the same texture object, so the second must replace every level of the
    // first.
    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip);
        ASSERT_TRUE(LuGfxSetOGLTexture(&texture, flip, nullptr));
        EXPECT_EQ(eglGetCurrentContext(), m_context) << "the upload went to the caller's context";
        for (int level = 0; level < 3; ++level) {
            const int size = 4 >> level;
            EXPECT_EQ(LevelValue(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH), size);
            EXPECT_EQ(LevelValue(GL_TEXTURE_2D, level, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8);
            const std::vector<uint32_t> pixels = Level(GL_TEXTURE_2D, level, size * size);
            const LuSurface *core = texture.GetMipmap(level);
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    // With a size of 4 and flipping on, row 0 comes from row 3 and row 1 from row
                    // 2.
                    const int from = flip ? size - 1 - y : y;
                    ASSERT_EQ(pixels[size_t(y * size + x)], LuGfxPixel(*core, x, from))
                        << level << ": " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(LuGfxOGLTextureTest, CompressedLevelsArriveAsRGBA8)
{
    Lu2DTexture texture;
    ASSERT_TRUE(texture.Create(LU_PIXEL_FORMAT_DXT5, 8, 8, 3));
    // Every block: alpha 0x80 (both end points), colour 0 pure green, all indices 0.
    const unsigned char block[16] = {0x80, 0x80, 0, 0, 0, 0, 0, 0, 0xE0, 0x07, 0, 0, 0, 0, 0, 0};
    for (int level = 0; level < 3; ++level) {
        LuSurface *surface = texture.GetMipmap(level);
        // Steps by the 16 bytes of a DXT5 block. The 2 x 2 level still takes up one whole block.
        for (int offset = 0; offset < surface->GetTotalSize(); offset += 16) {
            std::memcpy(surface->GetBuffer() + offset, block, 16);
        }
    }
    glBindTexture(GL_TEXTURE_2D, m_texture);
    ASSERT_TRUE(LuGfxSetOGLTexture(&texture, false, nullptr));
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        const int size = 8 >> level;
        EXPECT_EQ(LevelValue(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH), size);
        EXPECT_EQ(LevelValue(GL_TEXTURE_2D, level, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8);
        for (uint32_t pixel : Level(GL_TEXTURE_2D, level, size * size)) {
            // The colour bytes E0 07 form 0x07E0, full green in 5-6-5 bits, which expands to
            // 00FF00; with the alpha of 0x80 this gives 0x8000FF00.
            ASSERT_EQ(pixel, 0x8000FF00u);
        }
    }
}

TEST_F(LuGfxOGLTextureTest, CubeFacesGoToTheirTargets)
{
    LuCubemap cube;
    ASSERT_TRUE(cube.Create(LU_PIXEL_FORMAT_X8R8G8B8, 4, 2));
    for (int face = 0; face < 6; ++face) {
        for (int level = 0; level < 2; ++level) {
            // Each face and level gets its own colour with a zero top byte: face 2, level 1 is
            // 0x00303031. The upload must fill in the unused byte as opaque, so 0xFF303031 is
            // expected back.
            LuGfxFillColor(*cube.GetFaceSurface(LuCubemapFaceType(face), level),
                           0x00101010u * uint32_t(face + 1) + uint32_t(level));
        }
    }
    glBindTexture(GL_TEXTURE_CUBE_MAP, m_texture);
    // Flipping is on, but each face has a single colour, so this test shows only that faces and
    // levels reach the right target.
    ASSERT_TRUE(LuGfxSetOGLTexture(&cube, true, nullptr));
    for (int face = 0; face < 6; ++face) {
        for (int level = 0; level < 2; ++level) {
            SCOPED_TRACE(face * 10 + level);
            const int size = 4 >> level;
            const uint32_t expected =
                0xFF000000u | (0x00101010u * uint32_t(face + 1) + uint32_t(level));
            for (uint32_t pixel :
                 Level(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), level, size * size)) {
                ASSERT_EQ(pixel, expected);
            }
        }
    }
}

TEST_F(LuGfxOGLTextureTest, VolumesNeedTheTexImage3DEntryPoint)
{
    Lu3DTexture volume;
    ASSERT_TRUE(volume.Create(LU_PIXEL_FORMAT_A8R8G8B8, 2, 2, 2, 1));
    const uint32_t voxels[8] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004,
                                0xFF000005, 0xFF000006, 0xFF000007, 0xFF000008};
    std::memcpy(volume.GetMipmap(0)->GetBuffer(), voxels, sizeof(voxels));
    glBindTexture(GL_TEXTURE_3D, m_texture);
    // Without the function pointer a volume is refused, even though the context itself supports 3D
    // textures.
    EXPECT_FALSE(LuGfxSetOGLTexture(&volume, false, nullptr));
    EXPECT_EQ(LevelValue(GL_TEXTURE_3D, 0, GL_TEXTURE_WIDTH), 0) << "nothing was loaded";

    ASSERT_TRUE(LuGfxSetOGLTexture(&volume, false, epoxy_glTexImage3D));
    EXPECT_EQ(LevelValue(GL_TEXTURE_3D, 0, GL_TEXTURE_DEPTH), 2);
    const std::vector<uint32_t> pixels = Level(GL_TEXTURE_3D, 0, 8);
    // The voxels are numbered through both slices, so a swapped row or slice would show.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(pixels[size_t(i)], voxels[i]) << i;
    }
    EXPECT_FALSE(LuGfxSetOGLTexture(nullptr, false, epoxy_glTexImage3D));
}
