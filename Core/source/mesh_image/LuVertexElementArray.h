// One vertex attribute (position, normal, texture coordinate ...) for every vertex of a mesh.
#pragma once

#include "LuCoreAPI.h"
#include "LuStreamChannelTypes.h"

class LU_CORE_API LuVertexElementArray
{
public:
    // An empty array: no buffer, 0 vertices, stride LuGetElementSize(dataType).
    LuVertexElementArray(LuStreamChannelUsageType usage, int usageIndex,
                         LuStreamChannelDataType dataType);
    // Frees the buffer.
    virtual ~LuVertexElementArray();

    // The array owns its buffer; geometry is duplicated with LuVertexArray::Copy.
    LuVertexElementArray(const LuVertexElementArray &) = delete;
    LuVertexElementArray &operator=(const LuVertexElementArray &) = delete;

    LuStreamChannelUsageType GetUsage() const { return m_usage; }
    int GetUsageIndex() const { return m_usageIndex; }
    LuStreamChannelDataType GetDataType() const { return m_dataType; }
    int GetStridePerVertex() const { return m_stridePerVertex; }
    int GetNumVertices() const { return m_numVertices; }

    // The element bytes, GetNumVertices() x GetStridePerVertex() of them; null when empty.
    // Contents are undefined until written.
    unsigned char *GetBuffer() { return m_buffer; }
    const unsigned char *GetBuffer() const { return m_buffer; }
    // The bytes of one vertex; vertex must lie in 0 .. GetNumVertices() - 1.
    unsigned char *GetBuffer(int vertex);
    const unsigned char *GetBuffer(int vertex) const;

private:
    friend class LuVertexArray;

    // Bytes needed for count vertices of this array, or -1 when the size does not fit a
    // signed 32-bit byte count (the size type of vertex data throughout the system).
    long long ByteSize(int count) const;
    // A buffer for count vertices, holding the first min(old, count) vertices when keep is set.
    // Returns false (and the array is unchanged) when the size is refused or memory runs out.
    // count <= 0 gives no buffer. Split into prepare and commit so that a vertex array can
    // resize all its attributes or none.
    bool PrepareResize(int count, bool keepContents, unsigned char *&newBuffer) const;
    void CommitResize(int count, unsigned char *newBuffer);

    LuStreamChannelUsageType m_usage;
    int m_usageIndex;
    unsigned char *m_buffer;
    int m_numVertices;
    int m_stridePerVertex;
    LuStreamChannelDataType m_dataType;
};
