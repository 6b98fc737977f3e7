// The records of the host's render-state tables that the state manager hands out by pointer.
// The core library reads none of their fields; the host fills them and editors and viewers read
// them. A record stays at its address for the whole run (records are never removed).
#pragma once

#include "ILuStateManager.h"

#include <cstdint>
#include <vector>

// Names hold at most 63 characters and a terminator.
const int LU_STATE_NAME_SIZE = 64;

// One named value of a state.
struct LuStateValueInfo
{
    LuWChar name[LU_STATE_NAME_SIZE];
    uint32_t value;
};

// One state: its name, its number in its API, what its 32 value bits mean, and its named values
// in ascending order of value (compared unsigned), no value twice.
struct LuStateInfo
{
    LuWChar name[LU_STATE_NAME_SIZE];
    uint32_t id;
    LuStateValueType type;
    std::vector<LuStateValueInfo> values;
};
