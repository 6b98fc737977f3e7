// Vertex and index buffers. Every buffer keeps a CPU copy of its contents, so a lock never has
// to read back from GL; unlocking uploads the locked range (DISCARD orphans the GL storage
// first, so the GPU can keep reading the old contents).
#pragma once

#include "LuDx9GLName.h"
#include "LuDx9Resource.h"

#include <vector>

class LU_DX9_API LuDx9Buffer : public LuDx9Resource
{
public:
    // offset and size in bytes; size 0 locks from offset to the end.
    LuHResult Lock(uint32_t offset, uint32_t size, void **data, uint32_t flags);
    LuHResult Unlock();

protected:
    LuDx9Buffer(LuDx9Device *device, LuD3DResourceType type, LuD3DPool pool, uint32_t usage,
                uint32_t size);
    ~LuDx9Buffer() override;
    void ReleaseGL() override;
    void AbandonGL() override;
    void RestoreGL() override;
    bool Create();
    // Makes the GL buffer and fills it from the CPU copy.
    bool CreateGL();
    // Called after the contents changed through a lock.
    virtual void ContentsChanged() {}
    const uint8_t *Data() const { return m_data.data(); }

    uint32_t m_usage;
    uint32_t m_size;

private:
    friend class LuDx9Device;
    uint32_t GLName() const { return m_gl.Get(); }
    uint32_t Size() const { return m_size; }
    // Identity for binding caches; unlike GL names it is never reused.
    uint64_t Serial() const { return m_serial; }

    LuDx9GLBuffer m_gl;
    uint64_t m_serial;
    std::vector<uint8_t> m_data;
    bool m_glStale = false; // the CPU copy has changes GL lacks (unlocked without the context)
    bool m_locked = false;
    uint32_t m_lockOffset = 0;
    uint32_t m_lockSize = 0;
    uint32_t m_lockFlags = 0;
};

class LU_DX9_API LuDx9VertexBuffer final : public LuDx9Buffer
{
public:
    LuHResult GetDesc(LuD3DVertexBufferDesc *desc);

private:
    friend class LuDx9Device;
    LuDx9VertexBuffer(LuDx9Device *device, LuD3DPool pool, uint32_t usage, uint32_t size,
                      uint32_t fvf);
    uint32_t m_fvf;
};

class LU_DX9_API LuDx9IndexBuffer final : public LuDx9Buffer
{
public:
    LuHResult GetDesc(LuD3DIndexBufferDesc *desc);
    LuD3DFormat GetFormat() const { return m_format; }

private:
    friend class LuDx9Device;
    LuDx9IndexBuffer(LuDx9Device *device, LuD3DPool pool, uint32_t usage, uint32_t size,
                     LuD3DFormat format);
    void ContentsChanged() override;
    uint32_t IndexSize() const { return m_format == LU_D3DFMT_INDEX32 ? 4 : 2; }
    uint32_t IndexCount() const { return m_size / IndexSize(); }
    // Smallest and largest index of count indices from start (the caller checks the range).
    void RangeBounds(uint32_t start, uint32_t count, uint32_t *smallest, uint32_t *largest) const;

    LuD3DFormat m_format;
    uint32_t m_smallest = 0; // bounds of the whole buffer, kept current on every unlock
    uint32_t m_largest = 0;
};
