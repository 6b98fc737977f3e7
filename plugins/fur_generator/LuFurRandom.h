// The fur generator's random numbers: one 32-bit linear congruential generator (multiplier
// 1664525, increment 1013904223) whose state starts at 0 when the library is loaded and is never
// reset by the generator, so consecutive generations continue one sequence.
#pragma once

#include <cstdint>

// The next state divided by 2^32: in [0, 1).
double FurUniformRandom();
// Ten consecutive uniform numbers summed, minus 5, times the square root of 1.2 (the
// single-precision 1.2 widened): approximately standard normal.
double FurGaussianRandom();

// The state, and setting it (tests start each case from a known state).
uint32_t LuFurRandomState();
void LuFurSetRandomState(uint32_t state);
