#include "LuPow2.h"

#include <cstdint>

bool LuIsNumberPow2(int n)
{
    // Unsigned, so that n - 1 cannot overflow for the most negative int.
    unsigned int u = static_cast<unsigned int>(n);
    return (u & (u - 1u)) == 0u;
}

int LuGetCeilingPow2(int n)
{
    // Doubling up to n rather than halving n: halving with integer division rounds down at
    // every step and gives 4 for 5. 64-bit, so the loop ends for every int.
    std::uint64_t power = 1;
    while (power < static_cast<std::uint64_t>(n < 1 ? 1 : n))
        power <<= 1;
    return static_cast<int>(power);
}

template <class Real> static Real CeilingPow2(Real x)
{
    // Doubling is exact in binary floating point, so this equals counting the halvings of x
    // while it stays above 1. An infinite x ends the loop at infinity; NaN gives 1.
    Real power = 1;
    while (power < x)
        power *= 2;
    return power;
}

float LuGetCeilingPow2(float x)
{
    return CeilingPow2(x);
}

double LuGetCeilingPow2(double x)
{
    return CeilingPow2(x);
}
