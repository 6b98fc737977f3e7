// A single-precision float and its 32 bits, one as the other (state values, message parameters
// and files keep floats as their bits).
#pragma once

#include <cstdint>
#include <cstring>

inline float LuBitsToFloat(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline uint32_t LuFloatToBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
