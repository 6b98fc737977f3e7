// The pixel memory of a surface or a volume, which copies of a texture share: the media cache
// hands every node that names one file the same decoded pixels. Writing goes through Write(),
// which first gives the writer a block of its own when the block is shared, so a holder whose
// pixels must differ gets its own copy and the others keep theirs. A block has an identity that
// changes once it may have been written; what is drawn from pixels (thumbnails) can be kept by
// that identity.
#pragma once

#include "LuCoreAPI.h"

#include <cstdint>

class LU_CORE_API LuPixelMemory
{
public:
    LuPixelMemory() = default;
    ~LuPixelMemory() { Reset(); }
    // Copies share the block.
    LuPixelMemory(const LuPixelMemory &other);
    LuPixelMemory &operator=(const LuPixelMemory &other);

    // Replaces the memory by a zero-filled block of size bytes (size 0: an empty block). False,
    // leaving no memory, when memory runs out.
    bool Allocate(int size);
    // Lets go of the block.
    void Reset();

    // Null without a block.
    const unsigned char *Read() const;
    // The memory for writing: a copy of its own first when the block is shared (running out of
    // memory then throws std::bad_alloc, as the shared allocator does). Null without a block.
    // The identity changes before it is asked for next; a caller that keeps the pointer must not
    // write after asking for the identity.
    unsigned char *Write();

    // Equal for holders of one block with no write since; 0 without a block. Identities are
    // never reused.
    uint64_t GetIdentity() const;
    // Whether another holder shares the block.
    bool IsShared() const;

private:
    struct Block;
    Block *m_block = nullptr;
};
