// Direct3D 9's documented default values of the render, texture-stage and sampler states.
// Pure data: the device starts from these and returns to them on Reset.
#pragma once

#include "LuD3DTypes.h"
#include "LuDx9API.h"

// Number of state ids the device stores (ids 0 .. count-1 are accepted by Set/Get).
constexpr uint32_t LU_DX9_RENDER_STATE_COUNT = 210;
constexpr uint32_t LU_DX9_TEXTURE_STAGE_STATE_COUNT = 33;
constexpr uint32_t LU_DX9_SAMPLER_STATE_COUNT = 14;

// Bit pattern of a float state value.
LU_DX9_API uint32_t LuDx9FloatBits(float value);
LU_DX9_API float LuDx9BitsFloat(uint32_t bits);

// Default of a render state; ZENABLE depends on whether the device has an automatic
// depth-stencil surface. Ids without a documented default start at 0.
LU_DX9_API uint32_t LuDx9DefaultRenderState(uint32_t state, bool autoDepthStencil);
// Default of a texture-stage state of stage 0-7.
LU_DX9_API uint32_t LuDx9DefaultTextureStageState(uint32_t stage, uint32_t state);
// Default of a sampler state (the same for every sampler).
LU_DX9_API uint32_t LuDx9DefaultSamplerState(uint32_t state);
