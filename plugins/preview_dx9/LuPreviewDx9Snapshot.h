// The picture a snapshot writes: the back buffer's pixels read in the back buffer's own format
// (the 32-bit, 16-bit and 10-bit colour formats the preferences page offers) and turned into
// the 8-bit colour of a bitmap file.
#pragma once

#include <QImage>
#include <cstdint>

// Bytes one pixel of the format takes in a locked surface; 0 for a format the snapshot does not
// read.
int LuPreviewSnapshotPixelSize(int format);

// The surface's pixels (rows pitch bytes apart, top row first) as an opaque 32-bit image; a null
// image for a format the snapshot does not read or a pitch too small for the width. Only the
// bytes of each row's width pixels are read.
QImage LuPreviewSnapshotImage(int format, const void *bits, int pitch, int width, int height);
