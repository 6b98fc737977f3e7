/*
 * Every draw advances one shared state, so a Gaussian number uses up ten steps of the same
 * sequence.
 */
#include "LuFurRandom.h"

#include <cmath>

namespace {

uint32_t g_state = 0;

} // namespace

double FurUniformRandom()
{
    g_state = g_state * 1664525u + 1013904223u;
    return static_cast<double>(g_state) / 4294967296.0;
}

double FurGaussianRandom()
{
    double sum = 0.0;
    for (int i = 0; i < 10; ++i)
        sum += FurUniformRandom();
    // Ten uniforms have mean 5 and variance 10/12; the factor brings the variance to 1.
    return (sum - 5.0) * std::sqrt(static_cast<double>(1.2f));
}

uint32_t LuFurRandomState()
{
    return g_state;
}

void LuFurSetRandomState(uint32_t state)
{
    g_state = state;
}
