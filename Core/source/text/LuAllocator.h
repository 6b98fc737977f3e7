// The shared allocator: every library takes string and list memory from here, so a buffer made
// in one library can be grown or freed by code compiled into another.
#pragma once

#include "LuCoreAPI.h"

// Returns a block of size bytes (array allocation). Never returns null: exhaustion throws the
// run-time's std::bad_alloc, which nothing in the system catches.
LU_CORE_API unsigned char *LuAllocateBuffer(int size);

// Releases a block from LuAllocateBuffer (or from the allocating LuStr functions); null is
// accepted and does nothing.
LU_CORE_API void LuDeallocateBuffer(unsigned char *block);
