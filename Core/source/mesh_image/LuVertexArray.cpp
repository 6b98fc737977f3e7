/*
 * Keeps the attribute buffers of a mesh in step with one vertex count. A resize has two phases:
 * PrepareResize allocates without touching the array, then CommitResize, which cannot fail, swaps
 * the new buffer in. The list holds owning pointers, so an array taken off it is deleted here as
 * well.
 */
#include "LuVertexArray.h"

#include <cstring>
#include <new>
#include <vector>

LuVertexArray::LuVertexArray()
    : m_numVertices(0)
{}

LuVertexArray::~LuVertexArray()
{
    DestroyAllVertexElementArrays();
}

LuVertexElementArray *LuVertexArray::GetVertexElementArray(LuStreamChannelUsageType usage,
                                                           int usageIndex,
                                                           LuStreamChannelDataType dataType)
{
    for (LuVertexElementArray *array : m_elementArrays) {
        if (array->GetUsage() == usage && array->GetUsageIndex() == usageIndex &&
            array->GetDataType() == dataType)
            return array;
    }
    return nullptr;
}

const LuVertexElementArray *
LuVertexArray::GetVertexElementArray(LuStreamChannelUsageType usage, int usageIndex,
                                     LuStreamChannelDataType dataType) const
{
    // Casting const away is harmless because the other overload only searches the list; the return
    // type makes the result const again.
    return const_cast<LuVertexArray *>(this)->GetVertexElementArray(usage, usageIndex, dataType);
}

bool LuVertexArray::CreateVertexElementArray(LuStreamChannelUsageType usage, int usageIndex,
                                             LuStreamChannelDataType dataType)
{
    if (GetVertexElementArray(usage, usageIndex, dataType))
        return true;

    LuVertexElementArray *array =
        new (std::nothrow) LuVertexElementArray(usage, usageIndex, dataType);
    if (!array)
        return false;
    unsigned char *buffer = nullptr;
    // The array joins the list only once its buffer exists. If either step fails nothing else owns
    // the two allocations, so both are deleted; buffer is still null when PrepareResize was the
    // one to fail.
    if (!array->PrepareResize(m_numVertices, false, buffer) || !m_elementArrays.PushBack(array)) {
        delete[] buffer;
        delete array;
        return false;
    }
    array->CommitResize(m_numVertices, buffer);
    return true;
}

void LuVertexArray::DestroyVertexElementArray(LuStreamChannelUsageType usage, int usageIndex,
                                              LuStreamChannelDataType dataType)
{
    for (auto it = m_elementArrays.Begin(); it != m_elementArrays.End(); ++it) {
        LuVertexElementArray *array = *it;
        if (array->GetUsage() == usage && array->GetUsageIndex() == usageIndex &&
            array->GetDataType() == dataType) {
            // The pointer was read before Erase and the function returns right after, so the
            // iterator is not used again.
            m_elementArrays.Erase(it);
            delete array;
            return;
        }
    }
}

void LuVertexArray::DestroyAllVertexElementArrays()
{
    for (LuVertexElementArray *array : m_elementArrays)
        delete array;
    m_elementArrays.RemoveAll();
}

bool LuVertexArray::SetNumVertices(int count, bool keepContents)
{
    if (count < 0)
        count = 0;

    // Allocate every new buffer first, so that a refusal leaves all arrays as they were.
    std::vector<unsigned char *> buffers;
    // With the room reserved, push_back below does not reallocate and so cannot throw while a
    // fresh buffer is held only by a raw pointer.
    buffers.reserve(static_cast<size_t>(m_elementArrays.GetCount()));
    for (LuVertexElementArray *array : m_elementArrays) {
        unsigned char *buffer = nullptr;
        if (!array->PrepareResize(count, keepContents, buffer)) {
            for (unsigned char *prepared : buffers)
                delete[] prepared;
            return false;
        }
        buffers.push_back(buffer);
    }

    size_t i = 0;
    // Walks the list in the same order as the first loop, so each buffer reaches the array whose
    // stride it was sized for.
    for (LuVertexElementArray *array : m_elementArrays)
        array->CommitResize(count, buffers[i++]);
    m_numVertices = count;
    return true;
}

bool LuVertexArray::Copy(LuVertexArray *dest) const
{
    if (!dest)
        return false;
    if (dest == this)
        return true;
    // Sizing dest first gives its existing arrays and those created below the same vertex count,
    // so each memcpy fits. A failure further down leaves dest with the new count and the arrays
    // copied so far.
    if (!dest->SetNumVertices(m_numVertices, false))
        return false;
    for (const LuVertexElementArray *source : m_elementArrays) {
        if (!dest->CreateVertexElementArray(source->GetUsage(), source->GetUsageIndex(),
                                            source->GetDataType()))
            return false;
        LuVertexElementArray *target = dest->GetVertexElementArray(
            source->GetUsage(), source->GetUsageIndex(), source->GetDataType());
        // 100 vertices of FLOAT3 copy 100 x 12 = 1200 bytes; no vertices or a stride of 0 copy
        // nothing.
        long long bytes = source->ByteSize(m_numVertices);
        if (bytes > 0 && source->GetBuffer())
            std::memcpy(target->GetBuffer(), source->GetBuffer(), static_cast<size_t>(bytes));
    }
    return true;
}
