#include "LuAllocator.h"

#include <climits>
#include <cstdlib>
#include <malloc.h>
#include <new>

// The heap itself (not operator new[]) so that a block's usable size can be asked for and the
// block resized in place: strings grow into the room their block already has.
unsigned char *LuAllocateBuffer(int size)
{
    // A negative size is a caller's arithmetic fault; hand out an empty block rather than a
    // wrapped-around huge request.
    void *block = std::malloc(size > 0 ? static_cast<std::size_t>(size) : 1);
    if (!block)
        throw std::bad_alloc();
    return static_cast<unsigned char *>(block);
}

void LuDeallocateBuffer(unsigned char *block)
{
    std::free(block);
}

unsigned char *LuReallocateBuffer(unsigned char *block, int size)
{
    // The heap resizes large blocks by remapping their pages instead of copying them.
    void *resized = std::realloc(block, size > 0 ? static_cast<std::size_t>(size) : 1);
    if (!resized)
        throw std::bad_alloc();
    return static_cast<unsigned char *>(resized);
}

int LuGetBufferSize(const unsigned char *block)
{
    if (!block)
        return 0;
    std::size_t usable = malloc_usable_size(const_cast<unsigned char *>(block));
    return usable > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(usable);
}
