/*
 * Turns textures into opaque 32-bit images and reports their size and kind.
 * LuGfxCreateTextureBitmap picks the maker by texture type. Each maker rejects empty textures,
 * clamps the mip level and hands a surface to Picture, which converts it through LuGfxBltSurface
 * and ToImage. Picture keeps its results in one table shared by the makers, without a lock, so
 * calls must not overlap between threads. A cube map is put together from six such pictures, one
 * per face.
 */
#include "LuGfxThumbnail.h"

#include "Lu2DTexture.h"
#include "Lu3DTexture.h"
#include "LuCubemap.h"
#include "LuGfxConvert.h"
#include "LuGfxFormat.h"
#include "LuRenderableTexture.h"
#include "LuSurface.h"
#include "LuTextureVariable.h"
#include "LuUnicode.h"
#include "LuVolume.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <tuple>

namespace {

// Needs a count of at least 1: with 0 levels the result would be -1, so the callers turn away
// textures without mipmaps first. With 5 levels, level 9 becomes 4 and level -1 becomes 0.
int ClampLevel(int level, int count)
{
    if (level < 0) {
        return 0;
    }
    return level > count - 1 ? count - 1 : level;
}

// The picture of an A8R8G8B8 surface. Its memory order (B, G, R, A) is QImage's 32-bit order;
// the alpha byte is set opaque, since a bitmap shows the colour channels whatever the alpha.
QImage ToImage(const LuSurface &surface)
{
    // The loop below reads four bytes per pixel, which holds for this format only; anything else
    // gives a null image.
    if (surface.GetPixelFormat() != LU_PIXEL_FORMAT_A8R8G8B8 || surface.GetWidth() <= 0 ||
        surface.GetHeight() <= 0 || !surface.GetBuffer()) {
        return QImage();
    }
    QImage image(surface.GetWidth(), surface.GetHeight(), QImage::Format_RGB32);
    if (image.isNull()) {
        return image;
    }
    // Rows are addressed separately on both sides because the surface and the image may pad their
    // rows differently.
    for (int y = 0; y < surface.GetHeight(); ++y) {
        const uint32_t *from = reinterpret_cast<const uint32_t *>(surface.GetScanLine(y));
        QRgb *to = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < surface.GetWidth(); ++x) {
            // For example, 0x00336699 becomes 0xFF336699: the colour stays and only the top byte
            // changes.
            to[x] = from[x] | 0xFF000000u;
        }
    }
    return image;
}

// The pictures made so far, by what they were made from. Every texture node that names one file
// shares its pixels (LuPixelMemory), and the workspace tree asks each of them for the same two
// thumbnails: drawing them goes through the device, so each is drawn once. Pixels that were
// written since have another identity.
struct PictureKey
{
    uint64_t pixels;
    int format;
    int sourceWidth;
    int sourceHeight;
    int width;
    int height;
    bool alphaOnly;
    bool operator<(const PictureKey &o) const
    {
        // Each field has to take part in the order. If alphaOnly were left out, the grey alpha
        // picture and the colour picture of one level would count as the same key and one would be
        // returned for the other.
        return std::tie(pixels, format, sourceWidth, sourceHeight, width, height, alphaOnly) <
               std::tie(o.pixels, o.format, o.sourceWidth, o.sourceHeight, o.width, o.height,
                        o.alphaOnly);
    }
};

// A few hundred pictures are a few megabytes at most; the table starts over beyond that.
const size_t kMaxPictures = 256;

std::map<PictureKey, QImage> &Pictures()
{
    static std::map<PictureKey, QImage> pictures;
    return pictures;
}

// Makes or finds the picture of one surface, which must not be null. The requested size enters the
// key as given, so 0 x 0 and the level's explicit size are two entries even though the pictures
// match.
QImage Picture(const LuSurface *level, int width, int height, bool alphaOnly)
{
    if (alphaOnly && !LuGfxFormatContainsAlpha(level->GetPixelFormat())) {
        return QImage();
    }
    const PictureKey key = {level->GetContentIdentity(),
                            static_cast<int>(level->GetPixelFormat()),
                            level->GetWidth(),
                            level->GetHeight(),
                            width,
                            height,
                            alphaOnly};
    std::map<PictureKey, QImage> &pictures = Pictures();
    // An identity of 0 counts as no identity: such a surface is neither looked up nor stored,
    // since unrelated pixels would otherwise share one key.
    if (key.pixels) {
        auto found = pictures.find(key);
        if (found != pictures.end()) {
            // QImage shares its pixels until one copy is written to, so this copy is cheap and a
            // caller that paints on it does not alter the stored picture.
            return found->second;
        }
    }
    LuSurface work;
    if (!LuGfxBltSurface(&work, level, LU_PIXEL_FORMAT_A8R8G8B8, width, height, alphaOnly)) {
        return QImage();
    }
    QImage image = ToImage(work);
    // Failures are not stored, so a later call tries the conversion again, for instance once a
    // shared device exists.
    if (key.pixels && !image.isNull()) {
        // Storing a 257th picture empties the table first and leaves it with one entry. Images
        // handed out earlier stay valid, because each holds its own share of the pixels.
        if (pictures.size() >= kMaxPictures) {
            pictures.clear();
        }
        pictures.emplace(key, image);
    }
    return image;
}

// Copies face onto image at (x, y), clipped to the image as a bitmap copy is.
void Place(QImage &image, const QImage &face, int x, int y)
{
    // Both images must hold 32-bit pixels, as those from ToImage and the cross do. Clipping is
    // done per row and per pixel, so negative positions are allowed.
    for (int row = 0; row < face.height(); ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= image.height()) {
            continue;
        }
        const QRgb *from = reinterpret_cast<const QRgb *>(face.constScanLine(row));
        QRgb *to = reinterpret_cast<QRgb *>(image.scanLine(ty));
        for (int column = 0; column < face.width(); ++column) {
            const int tx = x + column;
            if (tx >= 0 && tx < image.width()) {
                to[tx] = from[column];
            }
        }
    }
}

} // namespace

QImage LuGfxCreate2DTextureBitmap(const Lu2DTexture *texture, int width, int height, bool alphaOnly,
                                  int mipLevel)
{
    if (!texture || texture->GetNumMipmaps() <= 0 || texture->GetWidth() <= 0 ||
        texture->GetHeight() <= 0) {
        return QImage();
    }
    const int level = ClampLevel(mipLevel, texture->GetNumMipmaps());
    return Picture(texture->GetMipmap(level), width, height, alphaOnly);
}

QImage LuGfxCreate3DTextureBitmap(const Lu3DTexture *texture, int width, int height, bool alphaOnly,
                                  int mipLevel, int slice)
{
    if (!texture || texture->GetNumMipmaps() <= 0 || texture->GetWidth() <= 0 ||
        texture->GetHeight() <= 0 || texture->GetDepth() <= 0) {
        return QImage();
    }
    // The level's own depth is used from here on, not the texture's, because the slice is counted
    // within the chosen mip level.
    const LuVolume *volume = texture->GetMipmap(ClampLevel(mipLevel, texture->GetNumMipmaps()));
    const int depth = volume->GetDepth();
    if (depth <= 0 || !volume->GetBuffer()) {
        return QImage();
    }
    // With a depth of 8, slice -1 gives 4 and slice 20 gives 7; with a depth of 1 both give 0.
    if (slice < 0) {
        slice = depth / 2;
    } else if (slice > depth - 1) {
        slice = depth - 1;
    }
    LuSurface work;
    // The copy below moves the whole size of work, so that size has to equal one slice of the
    // volume; otherwise it would read past the slice or fill work only in part.
    if (!work.Create(volume->GetPixelFormat(), volume->GetWidth(), volume->GetHeight()) ||
        work.GetTotalSize() != volume->GetSlicePitch()) {
        return QImage();
    }
    std::memcpy(work.GetBuffer(), volume->GetSlice(slice), size_t(work.GetTotalSize()));
    // work lives only for this call; the returned image has pixels of its own.
    return Picture(&work, width, height, alphaOnly);
}

QImage LuGfxCreateCubemapBitmap(const LuCubemap *texture, int width, int height,
                                const QColor &background, bool alphaOnly, int mipLevel)
{
    if (!texture || texture->GetNumMipmaps() <= 0 || texture->GetEdgeSize() <= 0 || width <= 0 ||
        height <= 0) {
        return QImage();
    }
    // On a 128 x 96 picture m is 96, e is 24 and o is 12. The row of four faces starts at y = 36
    // and is 96 wide, and the column runs from y = 12 to 84. The cross starts at the left edge, so
    // the 32 columns on the right show background.
    const int m = width < height ? width : height;
    const int e = m / 4;
    const int o = m / 8;
    const int level = ClampLevel(mipLevel, texture->GetNumMipmaps());

    QImage faces[LU_NUM_CUBEMAP_FACES];
    for (int face = 0; face < LU_NUM_CUBEMAP_FACES; ++face) {
        const LuSurface *surface = texture->GetFaceSurface(LuCubemapFaceType(face), level);
        // This is tested before the face size, so an alpha picture of a format without alpha is
        // null even when the faces would be too small to draw.
        if (alphaOnly && !LuGfxFormatContainsAlpha(surface->GetPixelFormat())) {
            return QImage();
        }
        // Faces smaller than a pixel leave only the background.
        if (e > 0) {
            faces[face] = Picture(surface, e, e, alphaOnly);
            // One face that fails gives up the whole picture, so a cross with gaps is not
            // returned.
            if (faces[face].isNull()) {
                return QImage();
            }
        }
    }

    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        return image;
    }
    // Building the colour from its three channels drops any transparency the background has.
    image.fill(QColor(background.red(), background.green(), background.blue()));
    if (e > 0) {
        Place(image, faces[LU_CUBEMAP_FACE_NEGATIVE_X], 0, e + o);
        Place(image, faces[LU_CUBEMAP_FACE_POSITIVE_Z], e, e + o);
        Place(image, faces[LU_CUBEMAP_FACE_POSITIVE_X], 2 * e, e + o);
        Place(image, faces[LU_CUBEMAP_FACE_NEGATIVE_Z], 3 * e, e + o);
        Place(image, faces[LU_CUBEMAP_FACE_POSITIVE_Y], e, o);
        Place(image, faces[LU_CUBEMAP_FACE_NEGATIVE_Y], e, 2 * e + o);
    }
    return image;
}

QImage LuGfxCreateTextureBitmap(LuTextureVariable *texture, int width, int height,
                                const QColor &background, bool alphaOnly, int mipLevel, int slice)
{
    if (!texture) {
        return QImage();
    }
    // The load has to come before GetTexture, so that the data fetched below is what the load left
    // behind.
    if (dynamic_cast<LuRenderableTexture *>(texture)) {
        texture->LoadTexture();
    }
    const LuTexture *data = texture->GetTexture();
    if (!data) {
        return QImage();
    }
    // The casts are unchecked and rely on the reported type matching the object's class. A new
    // texture type needs a case here and in LuGfxTexturePictureSize.
    switch (data->GetTextureType()) {
    case LU_TEXTURE_2D:
        return LuGfxCreate2DTextureBitmap(static_cast<const Lu2DTexture *>(data), width, height,
                                          alphaOnly, mipLevel);
    case LU_TEXTURE_VOLUME:
        return LuGfxCreate3DTextureBitmap(static_cast<const Lu3DTexture *>(data), width, height,
                                          alphaOnly, mipLevel, slice);
    case LU_TEXTURE_CUBEMAP:
        return LuGfxCreateCubemapBitmap(static_cast<const LuCubemap *>(data), width, height,
                                        background, alphaOnly, mipLevel);
    default:
        return QImage();
    }
}

bool LuGfxTexturePictureSize(const LuTexture *texture, int *width, int *height)
{
    if (!texture || !width || !height) {
        return false;
    }
    switch (texture->GetTextureType()) {
    case LU_TEXTURE_2D:
        *width = static_cast<const Lu2DTexture *>(texture)->GetWidth();
        *height = static_cast<const Lu2DTexture *>(texture)->GetHeight();
        break;
    case LU_TEXTURE_VOLUME:
        *width = static_cast<const Lu3DTexture *>(texture)->GetWidth();
        *height = static_cast<const Lu3DTexture *>(texture)->GetHeight();
        break;
    // An edge of 64 gives 256 x 256, and at that size the cross has faces of 256 / 4 = 64 pixels,
    // so each texel gets one pixel.
    case LU_TEXTURE_CUBEMAP:
        *width = *height = 4 * static_cast<const LuCubemap *>(texture)->GetEdgeSize();
        break;
    default:
        return false;
    }
    // The outputs are already written at this point, so an empty texture returns false with its
    // sizes stored in them.
    return *width > 0 && *height > 0;
}

bool LuGfxDescribeTexture(const LuTexture *texture, bool renderable, std::u16string *kind,
                          std::u16string *dimensions)
{
    int width = 0, height = 0;
    // The size goes into locals and the strings are assigned only after this test, which is what
    // leaves them alone on failure.
    if (!kind || !dimensions || !LuGfxTexturePictureSize(texture, &width, &height)) {
        return false;
    }
    auto number = [](int n) { return LuIntToUtf16(n); };
    switch (texture->GetTextureType()) {
    case LU_TEXTURE_2D:
        *kind = renderable ? u"Renderable Texture" : u"2D Texture";
        *dimensions = number(width) + u" x " + number(height);
        break;
    case LU_TEXTURE_VOLUME:
        *kind = u"3D Texture";
        *dimensions = number(width) + u" x " + number(height) + u" x " +
                      number(static_cast<const Lu3DTexture *>(texture)->GetDepth());
        break;
    // Only a cube map can get here, because LuGfxTexturePictureSize has already refused other
    // types; the cast depends on that.
    default: {
        const std::u16string edge = number(static_cast<const LuCubemap *>(texture)->GetEdgeSize());
        *kind = u"Cubemap";
        *dimensions = edge + u" x " + edge + u" x " + edge;
        break;
    }
    }
    return true;
}
