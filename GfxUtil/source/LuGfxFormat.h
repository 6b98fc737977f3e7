// The correspondence between the core's pixel formats and Direct3D 9 formats, and the two format
// questions the viewers and loaders ask. Pure tables: no device needed.
#pragma once

#include "LuD3DTypes.h"
#include "LuGfxUtilAPI.h"
#include "LuPixelFormat.h"

#include <cstdint>

// The Direct3D format of a core format; 0 (D3DFMT_UNKNOWN) for LU_PIXEL_FORMAT_DEFAULT and for
// any value outside the table.
LU_GFX_API LuD3DFormat LuGfxToD3DFormat(LuPixelFormatType format);
// The exact inverse; 0 (LU_PIXEL_FORMAT_DEFAULT) for a Direct3D format without a match.
LU_GFX_API LuPixelFormatType LuGfxFromD3DFormat(LuD3DFormat format);
// True for the formats that carry alpha (the Q channel of the bump formats Q8W8V8U8 and
// Q16W16V16U16 and DXT1's one-bit alpha count).
LU_GFX_API bool LuGfxFormatContainsAlpha(LuPixelFormatType format);
// True for the depth formats with stencil bits: D15S1, D24S8, D24X4S4, D24FS8.
LU_GFX_API bool LuGfxDoesFormatHaveStencilBuffer(uint32_t format);
