// The pictures of the texture state editor's strip: the fixed pictures of texture objects
// without a picture of their own, and the marks that tell the kind of texture an object refers
// to (plain, or highlighted for the shown container). Drawn here, 64 x 64 pixels.
#pragma once

#include <QImage>

const int LU_STATE_THUMB_SIZE = 64;

// The picture of an object whose texture has no picture: renderable true for a renderable
// texture, false for no texture or another kind of node.
QImage LuStateFixedPicture(bool renderable);
// The picture with the mark of a kind (LuStateThumbnailKind, 1 to 5) drawn in its lower left
// corner; current: the highlighted mark of the shown container.
QImage LuStateMarkedPicture(const QImage &picture, int kind, bool current);
