// Pictures of textures for thumbnails, tooltips and the node editors: a 2D texture's mip
// level, one slice of a volume texture, or a cube map laid out as a cross. Each is drawn on
// the shared device (LuGfxConvert.h) and returned as an opaque 32-bit image, top row first,
// as a device-independent bitmap shows it. A null image means no picture: no texture, no
// shared device, a failed conversion, or an alpha picture of a format without alpha.
#pragma once

#include "LuGfxUtilAPI.h"

#include <QColor>
#include <QImage>
#include <string>

class Lu2DTexture;
class Lu3DTexture;
class LuCubemap;
class LuTexture;
class LuTextureVariable;

// The mip level, clamped to the texture's levels, converted to width x height (0: the level's
// size). With alphaOnly the level's alpha is shown as grey.
LU_GFX_API QImage LuGfxCreate2DTextureBitmap(const Lu2DTexture *texture, int width, int height,
                                             bool alphaOnly, int mipLevel);
// One slice of the clamped mip level: the middle one for a negative slice, else the slice
// clamped to the last.
LU_GFX_API QImage LuGfxCreate3DTextureBitmap(const Lu3DTexture *texture, int width, int height,
                                             bool alphaOnly, int mipLevel, int slice);
// The six faces of the clamped mip level on a width x height picture filled with background:
// with m the smaller of width and height, faces of e = m / 4 pixels and a top margin of
// o = m / 8, -X, +Z, +X and -Z in a row at height e + o, +Y above +Z and -Y below it.
LU_GFX_API QImage LuGfxCreateCubemapBitmap(const LuCubemap *texture, int width, int height,
                                           const QColor &background, bool alphaOnly, int mipLevel);
// By the kind of the variable's texture; a renderable texture is read back from the viewers
// first.
LU_GFX_API QImage LuGfxCreateTextureBitmap(LuTextureVariable *texture, int width, int height,
                                           const QColor &background, bool alphaOnly, int mipLevel,
                                           int slice);

// The size of the whole picture LuGfxCreateTextureBitmap makes of the texture: a 2D texture's
// width and height, a volume's slice (its width and height), a cube map's cross (four edges
// both ways). False for no texture or an empty one.
LU_GFX_API bool LuGfxTexturePictureSize(const LuTexture *texture, int *width, int *height);

// What a texture is, in the words its previews use: kind "2D Texture", "3D Texture" or
// "Cubemap" ("Renderable Texture" for a renderable 2D texture) and dimensions "W x H", or
// "W x H x D" for a volume and "E x E x E" for a cube map. False (both left alone) for no
// texture or an empty one.
LU_GFX_API bool LuGfxDescribeTexture(const LuTexture *texture, bool renderable,
                                     std::u16string *kind, std::u16string *dimensions);
