// Pixel copies between the core's image containers (LuSurface, LuVolume, the texture shapes)
// and Direct3D surfaces, volumes and textures, optionally upside down. None keeps state.
//
// The Direct3D resources may belong to any device; the caller keeps that device's context
// current (for the shared device of this library: LuGfxSharedDeviceScope). Every copy checks
// that both sides have the same format and size before it moves a byte, and reports a Direct3D
// failure (description, lock, level access, unlock) as false. A partly copied texture stays
// partly copied: the levels copied before a failure keep their new contents.
#pragma once

#include "LuD3DTypes.h"
#include "LuGfxUtilAPI.h"

class Lu2DTexture;
class Lu3DTexture;
class LuCubemap;
class LuDx9BaseTexture;
class LuDx9CubeTexture;
class LuDx9Device;
class LuDx9Surface;
class LuDx9Texture;
class LuDx9Volume;
class LuDx9VolumeTexture;
class LuMatrix4x4;
class LuSurface;
class LuTexture;
class LuVolume;

// Core surface into a Direct3D surface of the same format and size (for a DXT format: the same
// number of 4 x 4 blocks each way). DXT images move as whole blocks and are never flipped.
LU_GFX_API bool LuGfxSetD3DSurface(LuDx9Surface *destination, const LuSurface *source, bool flip);
// Direct3D surface into a core surface, which is (re)created with the surface's format and
// size; false for a Direct3D format the core has no match for.
LU_GFX_API bool LuGfxSetLuSurface(LuSurface *destination, LuDx9Surface *source, bool flip);
// Core volume into a Direct3D volume of the same format and size; flipping reverses both the
// row order and the slice order.
LU_GFX_API bool LuGfxSetD3DVolume(LuDx9Volume *destination, const LuVolume *source, bool flip);
// Direct3D volume into a core volume that the caller has created with the volume's format and
// size.
LU_GFX_API bool LuGfxSetLuVolume(LuVolume *destination, LuDx9Volume *source, bool flip);

// Each level the two textures share (the smaller of the two level counts; none is true), the
// cube form level by level with the six faces in Direct3D's order within each level.
LU_GFX_API bool LuGfxSetD3DTexture2D(LuDx9Texture *destination, const Lu2DTexture *source,
                                     bool flip);
LU_GFX_API bool LuGfxSetD3DTextureCubemap(LuDx9CubeTexture *destination, const LuCubemap *source,
                                          bool flip);
LU_GFX_API bool LuGfxSetD3DTexture3D(LuDx9VolumeTexture *destination, const Lu3DTexture *source,
                                     bool flip);
// The other way, each level the two textures share into the core texture: surfaces take the
// device level's format and size, volumes must already have them (as for the single copies).
LU_GFX_API bool LuGfxSetLuTexture2D(Lu2DTexture *destination, LuDx9Texture *source, bool flip);
LU_GFX_API bool LuGfxSetLuTextureCubemap(LuCubemap *destination, LuDx9CubeTexture *source,
                                         bool flip);
LU_GFX_API bool LuGfxSetLuTexture3D(Lu3DTexture *destination, LuDx9VolumeTexture *source,
                                    bool flip);
// Chooses the copy by the Direct3D texture's resource type; false when the core texture is of
// another kind, or for a resource that is no texture.
LU_GFX_API bool LuGfxSetD3DTexture(LuDx9BaseTexture *destination, const LuTexture *source,
                                   bool flip);

// A core texture through a device: a managed texture of the device gets the image's size,
// levels and format and the image (flipped when asked; cube maps and volumes never are), and
// out is (re)created from what the device holds (its level 0's format and size, its level count)
// and filled from it. *created, when given, tells whether the device texture could be made and
// filled, so a caller can tell an image the device refuses from a failed copy back.
LU_GFX_API bool LuGfxCopyThroughDevice(LuDx9Device *device, const Lu2DTexture &image, bool flip,
                                       Lu2DTexture &out, bool *created = nullptr);
LU_GFX_API bool LuGfxCopyThroughDevice(LuDx9Device *device, const LuCubemap &image, LuCubemap &out,
                                       bool *created = nullptr);
LU_GFX_API bool LuGfxCopyThroughDevice(LuDx9Device *device, const Lu3DTexture &image,
                                       Lu3DTexture &out, bool *created = nullptr);

// Writes source row i into destination row height - 1 - i. The destination must already have
// the source's format and size; false otherwise, and false for DXT images, whose rows are
// blocks and cannot be turned over by moving rows.
LU_GFX_API bool LuGfxFlipSurfaceY(LuSurface *destination, const LuSurface *source);

// Element by element, same row and column (both are row-major): no transposition.
LU_GFX_API void LuGfxConvertMatrix(LuMatrix4x4 &out, const LuD3DMatrix &in);
LU_GFX_API void LuGfxConvertMatrix(LuD3DMatrix &out, const LuMatrix4x4 &in);
