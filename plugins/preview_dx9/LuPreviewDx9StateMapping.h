// Older effects keep sampler settings (address modes, filters, mip bias ...) among their
// texture-stage states, numbered as Direct3D 8 did. The viewer sets those on the sampler.
#pragma once

#include <cstdint>

// The sampler-state id of a legacy texture-stage state id (13 to 21 and 25); the largest int for
// any other id.
uint32_t LuPreviewLegacySamplerState(uint32_t textureStageState);
