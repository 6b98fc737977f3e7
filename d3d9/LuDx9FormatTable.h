// Which Direct3D 9 formats this layer holds, and how each one is stored in OpenGL. Pure data:
// nothing here needs a GL context.
#pragma once

#include "LuD3DTypes.h"
#include "LuDx9API.h"

enum LuDx9FormatFlagType : uint32_t {
    LU_DX9_FMT_TEXTURE = 0x1,      // 2D and cube textures, surfaces
    LU_DX9_FMT_VOLUME = 0x2,       // volume textures
    LU_DX9_FMT_RENDERTARGET = 0x4, // colour-renderable (render targets, back buffers, blending)
    LU_DX9_FMT_DEPTH = 0x8,        // depth-stencil surfaces
    LU_DX9_FMT_STENCIL = 0x10,     // the depth format carries stencil bits
    LU_DX9_FMT_COMPRESSED = 0x20,  // 4x4 blocks (DXT)
    LU_DX9_FMT_SIGNED = 0x40,      // bump-map formats: stored as signed normalised
    LU_DX9_FMT_ALPHA = 0x80,       // has an alpha channel
};

// How a D3D format lives in GL. Rows are stored in D3D order (row 0 is the top row) and bytes
// in D3D's memory layout; glFormat/glType describe that layout to GL, the swizzle fills the
// channels that the D3D format lacks the way Direct3D 9 samples them.
struct LuDx9FormatInfo
{
    LuD3DFormat format;
    const char *name;       // the D3DFMT_ name without prefix
    uint32_t bytesPerPixel; // bytes per pixel; for compressed formats bytes per 4x4 block
    uint32_t flags;         // LuDx9FormatFlagType bits
    uint32_t glInternalFormat;
    uint32_t glFormat;   // 0 for compressed formats
    uint32_t glType;     // 0 for compressed formats
    uint32_t swizzle[4]; // GL_TEXTURE_SWIZZLE_R/G/B/A
};

// The entry of a format, or null when the layer cannot hold it.
LU_DX9_API const LuDx9FormatInfo *LuDx9FindFormat(LuD3DFormat format);
// Every supported format, in table order; count in *count.
LU_DX9_API const LuDx9FormatInfo *LuDx9FormatTable(uint32_t *count);

// Bytes of one row of pixels (one row of 4x4 blocks for compressed formats), 4-byte aligned.
LU_DX9_API uint32_t LuDx9RowPitch(const LuDx9FormatInfo &info, uint32_t width);
// Number of rows (block rows for compressed formats) of an image of this height.
LU_DX9_API uint32_t LuDx9RowCount(const LuDx9FormatInfo &info, uint32_t height);
// Size of a width x height x depth image.
LU_DX9_API uint64_t LuDx9ImageSize(const LuDx9FormatInfo &info, uint32_t width, uint32_t height,
                                   uint32_t depth);
// Length of the full mip chain of an image of this size.
LU_DX9_API uint32_t LuDx9FullMipCount(uint32_t width, uint32_t height, uint32_t depth);
// Size of a mip level: max(1, size >> level).
inline uint32_t LuDx9MipSize(uint32_t size, uint32_t level)
{
    uint32_t s = level < 32 ? size >> level : 0;
    return s ? s : 1;
}

// IDirect3D9::CheckDeviceFormat for this layer (adapter format, usage, resource type, format).
LU_DX9_API LuHResult LuDx9CheckFormat(LuD3DFormat adapterFormat, uint32_t usage,
                                      LuD3DResourceType type, LuD3DFormat format);
// True for the display formats the adapter can report.
LU_DX9_API bool LuDx9IsDisplayFormat(LuD3DFormat format);
