/*
 * Holds vertex and index data in a CPU array and mirrors it into a GL buffer. The constructor only
 * records the parameters and takes a serial, so Create has to run before the first Lock. Lock
 * hands out a pointer straight into the array and notes the range and flags, from which Unlock
 * decides what to upload. If the context cannot be made current then, an existing GL buffer is
 * marked stale and RestoreGL later uploads it whole.
 */
#include "LuDx9Buffer.h"

#include <cstring>
#include <epoxy/gl.h>
#include <new>

namespace {
uint64_t g_nextBufferSerial = 1;
}

LuDx9Buffer::LuDx9Buffer(LuDx9Device *device, LuD3DResourceType type, LuD3DPool pool,
                         uint32_t usage, uint32_t size)
    : LuDx9Resource(device, type, pool, true)
    , m_usage(usage)
    , m_size(size)
    , m_serial(g_nextBufferSerial++)
{}

LuDx9Buffer::~LuDx9Buffer()
{
    // In a destructor this call resolves to this class's own ReleaseGL, not to an override further
    // down.
    ReleaseGL();
}

void LuDx9Buffer::ReleaseGL()
{
    m_gl.Reset();
}

void LuDx9Buffer::AbandonGL()
{
    m_gl.Release();
}

void LuDx9Buffer::RestoreGL()
{
    // Every pool keeps its contents on the CPU, so what a reset keeps is whole; default-pool
    // buffers never get here (a reset needs them released).
    if (!m_gl) {
        // CreateGL uploads the whole array itself, so new storage needs no second copy.
        CreateGL();
    } else if (m_glStale) {
        glNamedBufferSubData(m_gl.Get(), 0, GLsizeiptr(m_size), m_data.data());
    }
    m_glStale = false;
}

bool LuDx9Buffer::Create()
{
    // Running out of memory becomes a false return instead of an exception. The array starts
    // zero-filled.
    try {
        m_data.assign(m_size, 0);
    } catch (const std::bad_alloc &) {
        return false;
    }
    return CreateGL();
}

bool LuDx9Buffer::CreateGL()
{
    GLuint name = 0;
    glCreateBuffers(1, &name);
    m_gl.Reset(name);
    const GLenum usage = (m_usage & LU_D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glNamedBufferData(name, GLsizeiptr(m_size), m_data.data(), usage);
    return name != 0;
}

LuHResult LuDx9Buffer::Lock(uint32_t offset, uint32_t size, void **data, uint32_t flags)
{
    // Locks do not nest: a second Lock before Unlock fails and leaves *data untouched.
    if (!data || m_locked) {
        return LU_D3DERR_INVALIDCALL;
    }
    *data = nullptr;
    // An offset equal to m_size passes and can only give an empty lock. Larger ones must stop
    // here, or the subtraction below would wrap.
    if (offset > m_size) {
        return LU_D3DERR_INVALIDCALL;
    }
    if (size == 0) {
        size = m_size - offset;
    }
    // Added in 64 bits because a 32-bit sum could wrap: offset 16 with size 0xFFFFFFF8 would come
    // out as 8 and pass.
    if (uint64_t(offset) + size > m_size) {
        return LU_D3DERR_INVALIDCALL;
    }
    m_locked = true;
    m_lockOffset = offset;
    m_lockSize = size;
    m_lockFlags = flags;
    *data = m_data.data() + offset;
    return LU_D3D_OK;
}

LuHResult LuDx9Buffer::Unlock()
{
    if (!m_locked) {
        return LU_D3DERR_INVALIDCALL;
    }
    m_locked = false;
    // Nothing was written, so both the index bounds and the upload can be skipped.
    if ((m_lockFlags & LU_D3DLOCK_READONLY) || m_lockSize == 0) {
        return LU_D3D_OK;
    }
    // Runs before the GL checks, so index bounds follow the CPU copy even when the upload is put
    // off.
    ContentsChanged();
    if (!m_gl || !MakeDeviceCurrent()) {
        // Without GL storage the CPU copy is all there is; a reset uploads it.
        m_glStale = bool(m_gl);
        return LU_D3D_OK;
    }
    // New storage has undefined contents, so the whole array is sent, not just the locked range.
    // For 100 bytes locked at 200 in a 1000-byte buffer, this branch uploads 1000 bytes and the
    // other uploads 100.
    if ((m_lockFlags & LU_D3DLOCK_DISCARD) && (m_usage & LU_D3DUSAGE_DYNAMIC)) {
        glNamedBufferData(m_gl.Get(), GLsizeiptr(m_size), nullptr, GL_DYNAMIC_DRAW);
        glNamedBufferSubData(m_gl.Get(), 0, GLsizeiptr(m_size), m_data.data());
    } else {
        glNamedBufferSubData(m_gl.Get(), GLintptr(m_lockOffset), GLsizeiptr(m_lockSize),
                             m_data.data() + m_lockOffset);
    }
    return LU_D3D_OK;
}

LuDx9VertexBuffer::LuDx9VertexBuffer(LuDx9Device *device, LuD3DPool pool, uint32_t usage,
                                     uint32_t size, uint32_t fvf)
    : LuDx9Buffer(device, LU_D3DRTYPE_VERTEXBUFFER, pool, usage, size)
    , m_fvf(fvf)
{}

LuHResult LuDx9VertexBuffer::GetDesc(LuD3DVertexBufferDesc *desc)
{
    if (!desc) {
        return LU_D3DERR_INVALIDCALL;
    }
    *desc = {LU_D3DFMT_VERTEXDATA, LU_D3DRTYPE_VERTEXBUFFER, m_usage, GetPool(), m_size, m_fvf};
    return LU_D3D_OK;
}

LuDx9IndexBuffer::LuDx9IndexBuffer(LuDx9Device *device, LuD3DPool pool, uint32_t usage,
                                   uint32_t size, LuD3DFormat format)
    : LuDx9Buffer(device, LU_D3DRTYPE_INDEXBUFFER, pool, usage, size)
    , m_format(format)
{}

void LuDx9IndexBuffer::ContentsChanged()
{
    RangeBounds(0, IndexCount(), &m_smallest, &m_largest);
}

void LuDx9IndexBuffer::RangeBounds(uint32_t start, uint32_t count, uint32_t *smallest,
                                   uint32_t *largest) const
{
    // Low starts at the maximum so that the first index replaces it: 5, 2, 9 gives 2 and 9. A
    // count of 0 gives 0 for both. The start is counted in indices, not bytes.
    uint32_t low = 0xFFFFFFFFu, high = 0;
    if (IndexSize() == 4) {
        const uint32_t *indices = reinterpret_cast<const uint32_t *>(Data()) + start;
        for (uint32_t i = 0; i < count; ++i) {
            low = indices[i] < low ? indices[i] : low;
            high = indices[i] > high ? indices[i] : high;
        }
    } else {
        const uint16_t *indices = reinterpret_cast<const uint16_t *>(Data()) + start;
        for (uint32_t i = 0; i < count; ++i) {
            low = indices[i] < low ? indices[i] : low;
            high = indices[i] > high ? indices[i] : high;
        }
    }
    *smallest = count ? low : 0;
    *largest = high;
}

LuHResult LuDx9IndexBuffer::GetDesc(LuD3DIndexBufferDesc *desc)
{
    if (!desc) {
        return LU_D3DERR_INVALIDCALL;
    }
    *desc = {m_format, LU_D3DRTYPE_INDEXBUFFER, m_usage, GetPool(), m_size};
    return LU_D3D_OK;
}
