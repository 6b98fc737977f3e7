// Converting core images to another pixel format and size by drawing them as a textured quad
// on the shared device (LuGfxUtilD3D.h) and reading the result back. Point sampling and
// clamping keep the conversion an exact pixel copy when the size does not change. Each call
// makes and releases its own texture, render target and vertex buffer, and runs inside the
// shared device's context scope, so the caller's current context is left as it was.
#pragma once

#include "LuGfxUtilAPI.h"
#include "LuPixelFormat.h"

class LuSurface;
class LuVolume;

// Draws source into a render target of format x width x height (0 for each: the source's)
// and reads it into destination, which is recreated with that format and size. With
// alphaOnly the source's alpha is written into red, green, blue and alpha. False without a
// shared device, for a format the device cannot sample or render to, and on every device
// failure.
LU_GFX_API bool LuGfxBltSurface(LuSurface *destination, const LuSurface *source,
                                LuPixelFormatType format, int width, int height, bool alphaOnly);

// Converts the first depth slices of source one by one (0 for each argument: the source's
// value); depth may not exceed the source's depth. On failure destination is left empty.
LU_GFX_API bool LuGfxBltVolume(LuVolume *destination, const LuVolume *source,
                               LuPixelFormatType format, int width, int height, int depth);
