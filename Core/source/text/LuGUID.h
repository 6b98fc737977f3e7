// The 16-byte globally unique identifier that node identities and plug-in identifiers carry.
#pragma once

#include "LuCoreAPI.h"

#include <cstring>

// Laid out as the platform's GUID: 32-bit, 16-bit and 16-bit fields, then eight bytes.
struct LuGUID
{
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};

static_assert(sizeof(LuGUID) == 16, "a GUID is 16 bytes");

// Identifiers are equal when their 16 bytes are equal, compared byte by byte.
inline bool LuIsEqualGUID(const LuGUID &a, const LuGUID &b)
{
    return std::memcmp(&a, &b, sizeof(LuGUID)) == 0;
}

inline bool operator==(const LuGUID &a, const LuGUID &b)
{
    return LuIsEqualGUID(a, b);
}

inline bool operator!=(const LuGUID &a, const LuGUID &b)
{
    return !LuIsEqualGUID(a, b);
}
