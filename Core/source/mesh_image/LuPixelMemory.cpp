/*
 * Keeps a byte buffer that copies of the object share until one of them writes. Write first gives
 * a shared holder its own duplicate, and the last release frees the block. Each block carries an
 * identity number for noticing changed contents: Write marks the block, and the next GetIdentity
 * call turns that mark into a new number.
 */
#include "LuPixelMemory.h"

#include <atomic>
#include <cstring>
#include <new>

// The header sits in front of the bytes in one allocation; its size keeps the bytes aligned for
// any pixel type.
struct alignas(16) LuPixelMemory::Block
{
    std::atomic<int> holders{1};
    std::atomic<bool> written{false};
    std::atomic<uint64_t> identity{0};
    int size = 0;

    unsigned char *Bytes() { return reinterpret_cast<unsigned char *>(this + 1); }
    static Block *Make(int size, bool zero);
    void Release();
};

namespace {

// Counting starts at 1, which leaves 0 for an object without a block.
uint64_t NextIdentity()
{
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

} // namespace

LuPixelMemory::Block *LuPixelMemory::Block::Make(int size, bool zero)
{
    void *raw = ::operator new(sizeof(Block) + static_cast<size_t>(size), std::nothrow);
    if (!raw)
        return nullptr;
    Block *block = new (raw) Block;
    block->size = size;
    block->identity = NextIdentity();
    if (zero && size > 0)
        std::memset(block->Bytes(), 0, static_cast<size_t>(size));
    return block;
}

void LuPixelMemory::Block::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last holder.
    // Acquire-release ordering makes other holders' earlier accesses complete before the memory is
    // freed.
    if (holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        this->~Block();
        ::operator delete(this);
    }
}

LuPixelMemory::LuPixelMemory(const LuPixelMemory &other)
    : m_block(other.m_block)
{
    if (m_block)
        m_block->holders.fetch_add(1, std::memory_order_relaxed);
}

LuPixelMemory &LuPixelMemory::operator=(const LuPixelMemory &other)
{
    if (other.m_block)
        other.m_block->holders.fetch_add(1, std::memory_order_relaxed);
    Reset();
    m_block = other.m_block;
    return *this;
}

bool LuPixelMemory::Allocate(int size)
{
    Reset();
    if (size < 0)
        return false;
    // A size of 0 still makes a block, so Read then returns a non-null pointer.
    m_block = Block::Make(size, true);
    return m_block != nullptr;
}

void LuPixelMemory::Reset()
{
    if (m_block)
        m_block->Release();
    m_block = nullptr;
}

const unsigned char *LuPixelMemory::Read() const
{
    return m_block ? m_block->Bytes() : nullptr;
}

unsigned char *LuPixelMemory::Write()
{
    if (!m_block)
        return nullptr;
    if (m_block->holders.load(std::memory_order_acquire) > 1) {
        // Zeroing is skipped because the copy below overwrites every byte. If allocation fails,
        // the exception leaves this object on the shared block.
        Block *own = Block::Make(m_block->size, false);
        if (!own)
            throw std::bad_alloc();
        if (m_block->size > 0)
            std::memcpy(own->Bytes(), m_block->Bytes(), static_cast<size_t>(m_block->size));
        m_block->Release();
        m_block = own;
    }
    m_block->written.store(true, std::memory_order_relaxed);
    return m_block->Bytes();
}

uint64_t LuPixelMemory::GetIdentity() const
{
    if (!m_block)
        return 0;
    // Several writes between two calls cost one new number. Bytes changed after this call need
    // another Write call to be noticed.
    if (m_block->written.exchange(false, std::memory_order_relaxed))
        m_block->identity = NextIdentity();
    return m_block->identity;
}

bool LuPixelMemory::IsShared() const
{
    return m_block && m_block->holders.load(std::memory_order_acquire) > 1;
}
