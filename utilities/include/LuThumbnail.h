// Small pictures of image files: a whole image file decoded through DevIL into a QImage, and a
// picture stretched to a given size. The thumbnail cache (LuThumbnailCache.h) builds on both.
#pragma once

#include "LuUtilAPI.h"

#include <QImage>

// The file extensions that are read as images (compared ignoring case): bmp, dib, jpg, png, tga
// and dds. A file with any other extension is never opened.
LU_UTIL_API bool LuDIBIsImageFile(const char16_t *path);

// The whole image of a file (path in the system's text, resolved through the path module),
// 8-bit RGBA with the top row first; greyscale and palette images come out in full colour. A
// null image when the path is null, the extension is not an image's, the file cannot be read,
// is larger than 256 MiB or its picture larger than 16384 pixels a side or 64 Mi pixels in all,
// or DevIL cannot decode it.
LU_UTIL_API QImage LuDIBLoad(const char16_t *path);

// The whole source stretched (or shrunk) to width x height, smoothly and without keeping the
// aspect ratio; the source is not changed. Null for a null source or a size that is not
// positive.
LU_UTIL_API QImage LuDIBThumbnail(const QImage &source, int width, int height);
