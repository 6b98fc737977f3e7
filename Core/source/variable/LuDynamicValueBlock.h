// The storage of a dynamic variable's table and limits: zeroed 4-byte elements from the
// run-time heap (calloc and free), owned by the holder and freed with it.
#pragma once

#include "LuCoreAPI.h"

class LU_CORE_API LuDynamicValueBlock
{
public:
    // Every element of every table type takes this many bytes.
    static const int kElementSize = 4;

    LuDynamicValueBlock() = default;
    // count zeroed elements; empty when count is below 1 or the heap refuses.
    explicit LuDynamicValueBlock(int count);
    ~LuDynamicValueBlock();
    LuDynamicValueBlock(LuDynamicValueBlock &&other) noexcept;
    LuDynamicValueBlock &operator=(LuDynamicValueBlock &&other) noexcept;
    LuDynamicValueBlock(const LuDynamicValueBlock &) = delete;
    LuDynamicValueBlock &operator=(const LuDynamicValueBlock &) = delete;

    // A copy of the first count elements of source (count zeroed elements for a null source);
    // empty when the heap refuses.
    static LuDynamicValueBlock Copy(const void *source, int count);

    void *Get() { return data; }
    const void *Get() const { return data; }
    bool IsEmpty() const { return data == nullptr; }

private:
    void *data = nullptr;
};
