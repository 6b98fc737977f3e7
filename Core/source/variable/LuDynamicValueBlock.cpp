/*
 * Manages one calloc block with a single owner. Moving passes the block on and leaves the source
 * empty, while Copy is the explicit way to duplicate the contents.
 */
#include "LuDynamicValueBlock.h"

#include <cstdlib>
#include <cstring>

LuDynamicValueBlock::LuDynamicValueBlock(int count)
{
    if (count > 0)
        data = std::calloc(static_cast<size_t>(count), kElementSize);
}

LuDynamicValueBlock::~LuDynamicValueBlock()
{
    std::free(data);
}

LuDynamicValueBlock::LuDynamicValueBlock(LuDynamicValueBlock &&other) noexcept
    : data(other.data)
{
    // Without this both objects would free the same block.
    other.data = nullptr;
}

LuDynamicValueBlock &LuDynamicValueBlock::operator=(LuDynamicValueBlock &&other) noexcept
{
    // Moving onto itself must not free the block it keeps.
    if (this != &other) {
        std::free(data);
        data = other.data;
        other.data = nullptr;
    }
    return *this;
}

LuDynamicValueBlock LuDynamicValueBlock::Copy(const void *source, int count)
{
    LuDynamicValueBlock block(count);
    if (source && !block.IsEmpty())
        std::memcpy(block.data, source, static_cast<size_t>(count) * kElementSize);
    return block;
}
