// Filling textures from a texture shader (tx_1_0), the way D3DX's FillTextureTX family does:
// the function is evaluated at every texel of every level (every face of a cube map, every
// slice of a volume) and the RGBA results are stored in the texture's own format.
//
// Storing float colours in a Direct3D format goes through OpenGL, which holds every format of
// the layer (LuDx9FormatTable): the colours are uploaded into a texture of the format's GL
// storage and read back in the format's Direct3D memory layout, so each format is written with
// GL's own conversion (rounding, clamping, the S3TC encoder for DXT). Colours map onto a
// format's channels as Direct3D samples them back: luminance formats take the Rec. 709
// luminance of red, green and blue, A8 takes alpha, the bump formats take red and green (and
// blue and alpha) as U and V (and W and Q).
//
// Every call needs the context of the texture's device current (for the shared device of the
// graphics utility library: LuGfxSharedDeviceScope). The caller's GL bindings and pixel store
// state are left as they were.
#pragma once

#include "LuD3DTypes.h"
#include "LuDx9API.h"

#include <cstdint>
#include <vector>

class LuDx9CubeTexture;
class LuDx9Texture;
class LuDx9TextureShader;
class LuDx9VolumeTexture;

// width x height RGBA floats (rows from the top) in format: bytes receives the rows
// LuDx9RowPitch apart (block rows for DXT). False for a format the layer cannot hold, a depth
// format, an empty image or a GL failure.
LU_DX9_API bool LuDx9PackTexels(LuD3DFormat format, unsigned width, unsigned height,
                                const float *rgba, std::vector<uint8_t> *bytes);

// D3DXFillTextureTX, D3DXFillCubeTextureTX and D3DXFillVolumeTextureTX: every level of the
// texture. D3DERR_INVALIDCALL for a null argument or a texture whose levels cannot be locked,
// D3DERR_NOTAVAILABLE for a format that cannot be written, E_FAIL when GL fails. A failure
// after the first level leaves the levels before it filled.
LU_DX9_API LuHResult LuDx9FillTextureTX(LuDx9Texture *texture, LuDx9TextureShader *shader);
LU_DX9_API LuHResult LuDx9FillCubeTextureTX(LuDx9CubeTexture *texture, LuDx9TextureShader *shader);
LU_DX9_API LuHResult LuDx9FillVolumeTextureTX(LuDx9VolumeTexture *texture,
                                              LuDx9TextureShader *shader);
