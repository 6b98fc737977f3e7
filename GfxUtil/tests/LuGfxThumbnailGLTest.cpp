/*
 * Draws small textures, volumes and cube maps as pictures and compares each with a QImage built by
 * hand. A test fills surfaces with known colours, calls one of the bitmap functions and passes the
 * result to SameImage, whose failure text names the first differing pixel. The expected images are
 * opaque RGB32, so translucency in the source must not reach a colour picture. The last test draws
 * nothing and checks the size and words that describe a texture.
 */
#include "Lu2DTexture.h"
#include "Lu2DTextureVariable.h"
#include "Lu3DTexture.h"
#include "LuCubemap.h"
#include "LuGfxGLTestFixture.h"
#include "LuGfxThumbnail.h"
#include "LuTestHost.h"
#include "LuUnicode.h"

#include <QDir>
#include <QString>
#include <cstring>

namespace {

// Compares two pictures pixel by pixel and reports the first difference.
::testing::AssertionResult SameImage(const QImage &actual, const QImage &expected)
{
    // A null image measures 0 x 0, so without this check it would be reported as a wrong size
    // instead of a refused picture.
    if (actual.isNull()) {
        return ::testing::AssertionFailure() << "no picture";
    }
    // The loops below run over the expected size, and pixel() is only valid inside the image it
    // reads.
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure()
               << "size " << actual.width() << "x" << actual.height() << " instead of "
               << expected.width() << "x" << expected.height();
    }
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            // pixel() returns ARGB whatever the image format, so alpha is compared too. RGB32
            // reads as 0xFF there, and a picture that let 0x80 through would fail even with the
            // right colour.
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is " << LuGfxHex(actual.pixel(x, y))
                       << " instead of " << LuGfxHex(expected.pixel(x, y));
            }
        }
    }
    return ::testing::AssertionSuccess();
}

QImage Solid(int width, int height, uint32_t argb)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Callers may leave out the alpha byte: 0x808080 and 0xFF808080 fill the same grey.
    image.fill(QColor::fromRgb(argb | 0xFF000000u));
    return image;
}

// Quadrants of four colours (top left, top right, bottom left, bottom right); half transparent,
// which the picture must not show.
const uint32_t kQuadrants[4] = {0x80FF0000, 0x8000FF00, 0x800000FF, 0x80FFFF00};

void FillQuadrants(LuSurface &surface)
{
    for (int y = 0; y < surface.GetHeight(); ++y) {
        for (int x = 0; x < surface.GetWidth(); ++x) {
            // The row half adds 2 and the column half adds 0 or 1. On an 8 x 8 surface, pixel (5,
            // 2) takes colour 1 and pixel (3, 6) takes colour 2.
            const int q = (y >= surface.GetHeight() / 2 ? 2 : 0) + (x >= surface.GetWidth() / 2);
            // The raw 32 bits are copied, so the surface must use a four-byte format laid out like
            // the constants.
            std::memcpy(surface.GetPixel(x, y), &kQuadrants[q], 4);
        }
    }
}

QImage Quadrants(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The split follows the picture's own size. At 16 x 12 the edges lie at x = 8 and y =
            // 6 with no mixed colours, so a picture scaled with blending would fail.
            const int q = (y >= height / 2 ? 2 : 0) + (x >= width / 2);
            image.setPixel(x, y, kQuadrants[q] | 0xFF000000u);
        }
    }
    return image;
}

// Pictures the tests make are also written where a person can look at them.
void Keep(const QImage &image, const char *name)
{
    const QString folder = QStringLiteral(LU_GFX_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    image.save(folder + QStringLiteral("/") + QString::fromUtf8(name));
}

} // namespace

TEST_F(LuGfxGLTest, TexturePicturesMatchPixelByPixel)
{
    Lu2DTexture texture;
    ASSERT_TRUE(texture.Create(LU_PIXEL_FORMAT_A8R8G8B8, 8, 8, 1));
    FillQuadrants(*texture.GetMipmap(0));
    EXPECT_TRUE(SameImage(LuGfxCreate2DTextureBitmap(&texture, 8, 8, false, 0), Quadrants(8, 8)));
    // The 8 x 8 texture is stretched by different factors, 2 across and 1.5 down.
    EXPECT_TRUE(
        SameImage(LuGfxCreate2DTextureBitmap(&texture, 16, 12, false, 0), Quadrants(16, 12)));
    // A size of 0 x 0 asks for the texture's own size.
    EXPECT_TRUE(SameImage(LuGfxCreate2DTextureBitmap(&texture, 0, 0, false, 0), Quadrants(8, 8)));
    // The alpha picture shows alpha 0x80 as grey.
    EXPECT_TRUE(
        SameImage(LuGfxCreate2DTextureBitmap(&texture, 4, 4, true, 0), Solid(4, 4, 0x808080)));

    // Declared before the variable, so it is destroyed after it.
    LuTestHost host;
    Lu2DTextureVariable variable;
    ASSERT_TRUE(variable.Get2DTexture()->Create(LU_PIXEL_FORMAT_A8R8G8B8, 8, 8, 1));
    FillQuadrants(*variable.Get2DTexture()->GetMipmap(0));
    // The picture must equal the one made from a bare texture, so the black background must not
    // show through the half-transparent pixels.
    EXPECT_TRUE(SameImage(LuGfxCreateTextureBitmap(&variable, 8, 8, Qt::black, false, 0, -1),
                          Quadrants(8, 8)));
}

TEST_F(LuGfxGLTest, PicturesClampTheMipLevelAndSlice)
{
    // With one colour per level, the picture's colour alone tells which level was read, whatever
    // size it was scaled to.
    const uint32_t levelColours[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    Lu2DTexture texture;
    ASSERT_TRUE(texture.Create(LU_PIXEL_FORMAT_A8R8G8B8, 8, 8, 3));
    for (int level = 0; level < 3; ++level) {
        LuGfxFillColor(*texture.GetMipmap(level), levelColours[level]);
    }
    struct MipCase
    {
        int requested;
        int shown;
    };
    // The levels run from 0 to 2: a request of 10 ends at 2 and a request of -1 at 0.
    for (const MipCase &c : {MipCase{10, 2}, MipCase{-1, 0}, MipCase{1, 1}, MipCase{2, 2}}) {
        SCOPED_TRACE(c.requested);
        EXPECT_TRUE(SameImage(LuGfxCreate2DTextureBitmap(&texture, 4, 4, false, c.requested),
                              Solid(4, 4, levelColours[c.shown])));
    }

    Lu3DTexture volume;
    ASSERT_TRUE(volume.Create(LU_PIXEL_FORMAT_X8R8G8B8, 4, 4, 8, 1));
    for (int slice = 0; slice < 8; ++slice) {
        // Slice 3 becomes 0xFF5A0015: red 90 and blue 21. Slice 7 reaches red 210, so no channel
        // overflows into the next.
        const uint32_t colour = 0xFF000000u | uint32_t(slice * 30) << 16 | uint32_t(slice * 7);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                std::memcpy(volume.GetMipmap(0)->GetVoxel(x, y, slice), &colour, 4);
            }
        }
    }
    struct SliceCase
    {
        int requested;
        int shown;
    };
    // A negative slice means the middle one, 8 / 2 = 4, unlike a negative mip level, which means
    // the first. Too large a slice is cut to the last, 7.
    for (const SliceCase &c :
         {SliceCase{-1, 4}, SliceCase{20, 7}, SliceCase{0, 0}, SliceCase{3, 3}}) {
        SCOPED_TRACE(c.requested);
        const uint32_t colour = uint32_t(c.shown * 30) << 16 | uint32_t(c.shown * 7);
        // The volume has a single mip level, so the requested level 5 must fall back to 0 as well.
        EXPECT_TRUE(SameImage(LuGfxCreate3DTextureBitmap(&volume, 4, 4, false, 5, c.requested),
                              Solid(4, 4, colour)));
    }
}

TEST_F(LuGfxGLTest, AlphaPicturesNeedAlpha)
{
    Lu2DTexture opaque;
    ASSERT_TRUE(opaque.Create(LU_PIXEL_FORMAT_X8R8G8B8, 4, 4, 1));
    // This format stores no alpha, so an alpha picture is refused, while the colour picture of the
    // same texture is still made.
    EXPECT_TRUE(LuGfxCreate2DTextureBitmap(&opaque, 4, 4, true, 0).isNull());
    EXPECT_FALSE(LuGfxCreate2DTextureBitmap(&opaque, 4, 4, false, 0).isNull());
    LuCubemap cube;
    ASSERT_TRUE(cube.Create(LU_PIXEL_FORMAT_R5G6B5, 4, 1));
    EXPECT_TRUE(LuGfxCreateCubemapBitmap(&cube, 32, 32, Qt::white, true, 0).isNull());
    Lu2DTexture empty;
    // A texture on which Create was never called is refused just as a null pointer is.
    EXPECT_TRUE(LuGfxCreate2DTextureBitmap(&empty, 4, 4, false, 0).isNull());
    EXPECT_TRUE(LuGfxCreate2DTextureBitmap(nullptr, 4, 4, false, 0).isNull());
    Lu2DTexture palette;
    // Palette indices have no picture, not even a colour one.
    ASSERT_TRUE(palette.Create(LU_PIXEL_FORMAT_P8, 4, 4, 1));
    EXPECT_TRUE(LuGfxCreate2DTextureBitmap(&palette, 4, 4, false, 0).isNull());
}

// 128 x 100: faces of 25 x 25 below a margin of 12, laid out as a cross on the background.
TEST_F(LuGfxGLTest, CubePictureIsACross)
{
    // Indexed by face number. All six colours differ, so a swapped pair of faces cannot go
    // unnoticed.
    const uint32_t faceColours[6] = {0xFFFF0000, 0xFF00FFFF, 0xFF00FF00,
                                     0xFFFF00FF, 0xFF0000FF, 0xFFFFFF00};
    LuCubemap cube;
    ASSERT_TRUE(cube.Create(LU_PIXEL_FORMAT_A8R8G8B8, 16, 2));
    for (int face = 0; face < 6; ++face) {
        for (int level = 0; level < 2; ++level) {
            // The second level is grey, a colour the expected cross does not contain, so reading
            // the wrong level shows at once.
            LuGfxFillColor(*cube.GetFaceSurface(LuCubemapFaceType(face), level),
                           level == 0 ? faceColours[face] : 0xFF808080);
        }
    }
    const QColor background(0x20, 0x30, 0x40);
    QImage expected(128, 100, QImage::Format_RGB32);
    expected.fill(background);
    // A face is a quarter of the smaller side: 100 / 4 = 25, against 128 / 4 = 32.
    const int e = 25;
    // The three rows of faces take 75 of the 100 lines, and half of the remaining 25 rounds down
    // to 12.
    const int o = 12;
    struct Place
    {
        int face, x, y;
    };
    // Top left corners of the faces. The middle row starts at y = 37 with x = 0, 25, 50 and 75;
    // face 2 sits above face 4 at y = 12 and face 3 below it at y = 62. The 28 columns on the
    // right stay background.
    const Place places[6] = {{1, 0, e + o},     {4, e, e + o}, {0, 2 * e, e + o},
                             {5, 3 * e, e + o}, {2, e, o},     {3, e, 2 * e + o}};
    for (const Place &p : places) {
        for (int y = 0; y < e; ++y) {
            for (int x = 0; x < e; ++x) {
                expected.setPixel(p.x + x, p.y + y, faceColours[p.face]);
            }
        }
    }
    // Level -3 must be clamped to 0, the level with the face colours.
    const QImage picture = LuGfxCreateCubemapBitmap(&cube, 128, 100, background, false, -3);
    Keep(picture, "LuGfxCubeCross.png");
    EXPECT_TRUE(SameImage(picture, expected));

    // Too small for a face: only the background.
    EXPECT_TRUE(SameImage(LuGfxCreateCubemapBitmap(&cube, 3, 9, background, false, 0),
                          Solid(3, 9, 0x203040)));
}

// Pictures are kept by the identity of the pixels they show: textures that share pixels get the
// same picture, and a texture whose pixels were written since gets a picture of what it holds
// now, while the one it shared them with keeps its own.
TEST_F(LuGfxGLTest, PicturesFollowWrittenPixels)
{
    Lu2DTexture original;
    ASSERT_TRUE(original.Create(LU_PIXEL_FORMAT_A8R8G8B8, 8, 8, 1));
    FillQuadrants(*original.GetMipmap(0));
    Lu2DTexture copy;
    ASSERT_TRUE(copy.CopyFrom(original));
    // Both textures are pictured before anything is written, so the later calls would reveal a
    // kept picture that is out of date.
    EXPECT_TRUE(SameImage(LuGfxCreate2DTextureBitmap(&copy, 8, 8, false, 0), Quadrants(8, 8)));
    EXPECT_TRUE(SameImage(LuGfxCreate2DTextureBitmap(&original, 8, 8, false, 0), Quadrants(8, 8)));

    const uint32_t green = 0xFF00FF00;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            std::memcpy(copy.GetMipmap(0)->GetPixel(x, y), &green, 4);
    EXPECT_TRUE(SameImage(LuGfxCreate2DTextureBitmap(&copy, 8, 8, false, 0), Solid(8, 8, green)));
    // Writing to the copy must not change the pixels or the picture of the texture it came from.
    EXPECT_TRUE(SameImage(LuGfxCreate2DTextureBitmap(&original, 8, 8, false, 0), Quadrants(8, 8)));

    // Written in place, without sharing: the picture follows too.
    const uint32_t blue = 0xFF0000FF;
    // One changed pixel is enough to require a new picture.
    std::memcpy(original.GetMipmap(0)->GetPixel(0, 0), &blue, 4);
    QImage changed = Quadrants(8, 8);
    changed.setPixel(0, 0, blue);
    EXPECT_TRUE(SameImage(LuGfxCreate2DTextureBitmap(&original, 8, 8, false, 0), changed));
}

// The whole picture's size and the words previews use: a volume is pictured by one slice, a
// cube map by its cross; an empty texture is not described.
TEST(LuGfxTextureDescriptionTest, SizesAndWordsByKind)
{
    Lu2DTexture flat;
    ASSERT_TRUE(flat.Create(LU_PIXEL_FORMAT_A8R8G8B8, 64, 16, 1));
    Lu3DTexture volume;
    ASSERT_TRUE(volume.Create(LU_PIXEL_FORMAT_A8R8G8B8, 32, 8, 4, 1));
    // Its picture is four faces wide and equally high, 4 x 16 = 64 each way, although the cross
    // fills only three rows.
    LuCubemap cube;
    ASSERT_TRUE(cube.Create(LU_PIXEL_FORMAT_A8R8G8B8, 16, 1));
    Lu2DTexture empty;
    const struct
    {
        const LuTexture *texture;
        bool renderable;
        int width, height;
        const char16_t *kind, *dimensions;
    } cases[] = {
        {&flat, false, 64, 16, u"2D Texture", u"64 x 16"},
        {&flat, true, 64, 16, u"Renderable Texture", u"64 x 16"},
        {&volume, false, 32, 8, u"3D Texture", u"32 x 8 x 4"},
        {&cube, false, 64, 64, u"Cubemap", u"16 x 16 x 16"},
        {&empty, false, 0, 0, u"", u""},
        {nullptr, false, 0, 0, u"", u""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(LuUtf16ToUtf8(c.kind));
        int width = 0, height = 0;
        std::u16string kind, dimensions;
        // A width of 0 in the table marks a texture that both functions must refuse.
        const bool known = c.width > 0;
        EXPECT_EQ(known, LuGfxTexturePictureSize(c.texture, &width, &height));
        EXPECT_EQ(known, LuGfxDescribeTexture(c.texture, c.renderable, &kind, &dimensions));
        // After a refusal the outputs are not compared, so their contents are left open.
        if (!known)
            continue;
        EXPECT_EQ(c.width, width);
        EXPECT_EQ(c.height, height);
        EXPECT_EQ(std::u16string(c.kind), kind);
        EXPECT_EQ(std::u16string(c.dimensions), dimensions);
    }
}
