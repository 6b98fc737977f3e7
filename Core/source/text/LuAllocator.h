// The shared allocator: every library takes string and list memory from here, so a buffer made
// in one library can be grown or freed by code compiled into another.
#pragma once

#include "LuCoreAPI.h"

// Returns a block of size bytes. Never returns null: exhaustion throws the run-time's
// std::bad_alloc, which nothing in the system catches.
LU_CORE_API unsigned char *LuAllocateBuffer(int size);

// Releases a block from LuAllocateBuffer (or from the allocating LuStr functions); null is
// accepted and does nothing.
LU_CORE_API void LuDeallocateBuffer(unsigned char *block);

// Resizes a block from LuAllocateBuffer to size bytes, keeping its first bytes (as many as both
// sizes hold). The block may move; the returned one replaces it. Never returns null: exhaustion
// throws std::bad_alloc and leaves the old block as it was.
LU_CORE_API unsigned char *LuReallocateBuffer(unsigned char *block, int size);

// The bytes a block from LuAllocateBuffer may hold: at least the size it was asked for, often a
// little more (the heap rounds requests up). Strings grow into that room without reallocating.
// 0 for null.
LU_CORE_API int LuGetBufferSize(const unsigned char *block);
