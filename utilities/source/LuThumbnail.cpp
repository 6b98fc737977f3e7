/*
 * Loads image files through DevIL into QImages and scales them. The extension alone picks the
 * decoder; the file is then read into memory, decoded, checked for size and copied as RGBA.
 * Failures along the way give a null QImage. DevIL works on a currently bound image, so the load,
 * copy and delete steps must keep their order.
 */
#include "LuThumbnail.h"

#include "LuDevIL.h"
#include "LuPath.h"

#include <IL/il.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr long kMaxFileBytes = 256L * 1024 * 1024;
constexpr long kMaxSide = 16384;
// A limit of its own, since two allowed sides can exceed it: 16384 x 4096 just fits, 16384 x 16384
// does not. At 4 bytes a pixel it caps the copy at 256 MiB.
constexpr long kMaxPixels = 64L * 1024 * 1024;

// The DevIL decoder for an image file's extension; IL_TYPE_UNKNOWN when it is not an image's.
ILenum ImageTypeOf(const char16_t *path)
{
    if (!path)
        return IL_TYPE_UNKNOWN;
    std::u16string extension = LuPathGetExtension(path);
    // Folds ASCII capitals only, which is enough for the extensions compared below.
    for (char16_t &c : extension) {
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    }
    if (extension == u"bmp" || extension == u"dib")
        return IL_BMP;
    if (extension == u"jpg")
        return IL_JPG;
    if (extension == u"png")
        return IL_PNG;
    if (extension == u"tga")
        return IL_TGA;
    if (extension == u"dds")
        return IL_DDS;
    return IL_TYPE_UNKNOWN;
}

// The whole file, or false when it is not a regular file of at most kMaxFileBytes.
bool ReadWholeFile(const char16_t *path, std::vector<unsigned char> &bytes)
{
    FILE *file = LuPathOpenFile(path, "rb");
    if (!file)
        return false;
    struct stat info = {};
    // Asks the open file rather than the path, so the size belongs to the file being read. Empty
    // files are refused.
    bool ok = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
              info.st_size <= kMaxFileBytes;
    if (ok) {
        bytes.resize(static_cast<size_t>(info.st_size));
        // A file that has become shorter since the size was taken gives a short read and counts as
        // a failure.
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return ok;
}

// The bound image as RGBA bytes in a QImage; null when its size is out of bounds or the
// conversion fails.
QImage CopyBoundImage()
{
    const long width = ilGetInteger(IL_IMAGE_WIDTH);
    const long height = ilGetInteger(IL_IMAGE_HEIGHT);
    // Checked before the conversion, which needs memory for the whole image. The sides are tested
    // first, so the product stays at or below 16384 x 16384 and cannot overflow.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        width * height > kMaxPixels)
        return QImage();
    if (!ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE))
        return QImage();
    const ILubyte *data = ilGetData();
    // The copy below relies on these dimensions, so they must be unchanged by the conversion.
    if (!data || ilGetInteger(IL_IMAGE_WIDTH) != width || ilGetInteger(IL_IMAGE_HEIGHT) != height)
        return QImage();
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGBA8888);
    if (image.isNull())
        return QImage();
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // Copies row by row because QImage determines where each of its scan lines starts.
    for (long y = 0; y < height; ++y)
        std::memcpy(image.scanLine(static_cast<int>(y)), data + rowBytes * static_cast<size_t>(y),
                    rowBytes);
    return image;
}

} // namespace

// Looks at the name only: the file is not opened and need not exist.
bool LuDIBIsImageFile(const char16_t *path)
{
    return ImageTypeOf(path) != IL_TYPE_UNKNOWN;
}

QImage LuDIBLoad(const char16_t *path)
{
    const ILenum type = ImageTypeOf(path);
    if (type == IL_TYPE_UNKNOWN)
        return QImage();
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, bytes))
        return QImage();

    LuDevILPrepare();
    ILuint name = 0;
    ilGenImages(1, &name);
    ilBindImage(name);
    QImage image;
    // The size fits ILuint because ReadWholeFile accepts at most kMaxFileBytes. A failed decode
    // leaves the image null and still reaches the cleanup below.
    if (ilLoadL(type, bytes.data(), static_cast<ILuint>(bytes.size())))
        image = CopyBoundImage();
    // The QImage has its own copy of the pixels, so it stays valid after the DevIL image is
    // deleted.
    ilBindImage(0);
    ilDeleteImages(1, &name);
    LuDevILClearErrors();
    return image;
}

QImage LuDIBThumbnail(const QImage &source, int width, int height)
{
    if (source.isNull() || width <= 0 || height <= 0)
        return QImage();
    // Fills exactly the requested size: a 400 x 200 source asked for as 100 x 100 is squeezed to
    // half its relative width.
    return source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
