// Render states by the viewer's state number (1 to 64): what each number means to OpenGL and how
// its 32-bit value is encoded, in both directions. The numbers and the names the user sees come
// from the host's OpenGL render-state table; both functions work on the current context.
//
// Encodings: float (the bits of a 32-bit float); packed colour (red in bits 24-31 down to alpha
// in bits 0-7); boolean (zero false, anything else true; read back as 0 or 1); comparison (1
// never ... 8 always, GL_NEVER + value - 1); blend factor (1 GL_ZERO ... 15
// GL_SRC_ALPHA_SATURATE); colour mask (bit 0 red ... bit 3 alpha); raw (the GL value itself).
#pragma once

#include <cstdint>

// Applies one state; the result is the error drain's (true when no GL error is pending). Ids
// outside 1 to 64 set nothing.
bool LuGLSetRenderState(int id, uint32_t value);
// Writes the state's current value in the same encoding; an id that is not read leaves *value
// as it was. The result is the error drain's.
bool LuGLGetRenderState(int id, uint32_t *value);

// Packed colour <-> four floats (each byte / 255; each float x 255 truncated, low 8 bits).
void LuGLUnpackColor(uint32_t packed, float rgba[4]);
uint32_t LuGLPackColor(const float rgba[4]);
// Blend factor number <-> GL factor (an unknown number sets GL_ZERO; an unknown factor reads 0).
unsigned int LuGLBlendFactorFromState(uint32_t value);
uint32_t LuGLStateFromBlendFactor(unsigned int factor);
