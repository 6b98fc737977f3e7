/*
 * Stores one attribute as packed bytes whose stride follows from the data type. PrepareResize
 * builds the next buffer without changing the array, and CommitResize installs it and takes
 * ownership. Between the two calls the caller owns the buffer and must either commit or delete it.
 */
#include "LuVertexElementArray.h"

#include <climits>
#include <cstring>
#include <new>

LuVertexElementArray::LuVertexElementArray(LuStreamChannelUsageType usage, int usageIndex,
                                           LuStreamChannelDataType dataType)
    : m_usage(usage)
    , m_usageIndex(usageIndex)
    , m_buffer(nullptr)
    , m_numVertices(0)
    , m_stridePerVertex(LuGetElementSize(dataType))
    , m_dataType(dataType)
{}

LuVertexElementArray::~LuVertexElementArray()
{
    delete[] m_buffer;
}

unsigned char *LuVertexElementArray::GetBuffer(int vertex)
{
    return m_buffer + static_cast<long long>(vertex) * m_stridePerVertex;
}

const unsigned char *LuVertexElementArray::GetBuffer(int vertex) const
{
    return m_buffer + static_cast<long long>(vertex) * m_stridePerVertex;
}

long long LuVertexElementArray::ByteSize(int count) const
{
    if (count <= 0)
        return 0;
    long long bytes = static_cast<long long>(count) * m_stridePerVertex; // at most 2^31 x 16
    // With 16-byte elements 134217727 vertices need 2147483632 bytes and fit; one vertex more
    // reaches 2^31 and gives -1.
    return bytes > INT_MAX ? -1 : bytes;
}

bool LuVertexElementArray::PrepareResize(int count, bool keepContents,
                                         unsigned char *&newBuffer) const
{
    newBuffer = nullptr;
    long long bytes = ByteSize(count);
    if (bytes < 0)
        return false;
    if (bytes == 0)
        return true;
    newBuffer = new (std::nothrow) unsigned char[static_cast<size_t>(bytes)];
    if (!newBuffer)
        return false;
    if (keepContents && m_buffer) {
        // Growing from 3 to 5 vertices keeps 3, shrinking to 2 keeps 2. Bytes beyond the kept ones
        // stay uninitialized.
        long long keep = ByteSize(count < m_numVertices ? count : m_numVertices);
        std::memcpy(newBuffer, m_buffer, static_cast<size_t>(keep));
    }
    return true;
}

void LuVertexElementArray::CommitResize(int count, unsigned char *newBuffer)
{
    delete[] m_buffer;
    m_buffer = newBuffer;
    m_numVertices = count > 0 ? count : 0;
}
