#include "LuAllocator.h"

#include <cstddef>

unsigned char *LuAllocateBuffer(int size)
{
    // A negative size is a caller's arithmetic fault; hand out an empty block rather than a
    // wrapped-around huge request.
    return new unsigned char[size > 0 ? static_cast<std::size_t>(size) : 0];
}

void LuDeallocateBuffer(unsigned char *block)
{
    delete[] block;
}
