// Small images for the loader and saver tests: textures filled with patterns that show swapped
// channels, rows, slices, faces and levels, and the comparison of two images as 32-bit colour.
#pragma once

#include "Lu2DTexture.h"
#include "Lu3DTexture.h"
#include "LuCubemap.h"

#include <string>
#include <vector>

// A byte pattern that differs in every channel, row, slice and image (seed).
void LuTestFill(unsigned char *bytes, long count, int seed);
void LuTestFill(LuSurface &surface, int seed);
void LuTestFill(LuVolume &volume, int seed);
// Smooth 32-bit colour (a gradient per channel), which JPEG keeps close.
void LuTestFillSmooth(LuSurface &surface);
// Every level (and face) filled with its own pattern.
void LuTestFill(Lu2DTexture &texture);
void LuTestFill(LuCubemap &cube);
void LuTestFill(Lu3DTexture &volume);
// DXT blocks whose two colour endpoints are equal, so each block decodes to one colour.
void LuTestFillSolidBlocks(LuSurface &surface);

// The largest difference of any byte between the two images as 32-bit colour (alpha compared
// only when withAlpha); -1 when the sizes differ or a format does not convert.
int LuTestMaxDifference(const LuSurface &a, const LuSurface &b, bool withAlpha);
// Byte-for-byte equality of two surfaces or volumes of the same shape.
bool LuTestSameBytes(const LuSurface &a, const LuSurface &b);
bool LuTestSameBytes(const LuVolume &a, const LuVolume &b);
