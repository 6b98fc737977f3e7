// Run-time model resources: for each pair of model data and stream map, one vertex buffer per
// stream and one index buffer per mesh of the model's tree, laid out as the stream map says; and
// for each stream map the vertex declaration that reads that layout.
#pragma once

#include "LuD3DTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LuDx9Device;
class LuDx9IndexBuffer;
class LuDx9VertexBuffer;
class LuDx9VertexDeclaration;
class LuMeshModel;
class LuModelData;
class LuStreamMap;

// What the packing of one mesh found wrong (empty when nothing); the mesh is left out when
// refused is set.
struct LuPreviewPackingReport
{
    std::vector<std::u16string> lines;
    bool refused = false;
};

// One mesh model of the tree on the device.
class LuPreviewDx9Mesh
{
public:
    LuPreviewDx9Mesh() = default;
    ~LuPreviewDx9Mesh();

    // Builds the buffers; false (nothing kept) when the mesh cannot be drawn. Every channel's
    // data is placed at the offset the vertex declaration reads it from, never past its stream's
    // stride, and a mesh whose indices name a vertex it does not have is refused.
    bool Build(LuMeshModel *model, LuStreamMap *streamMap, const std::u16string &modelName,
               LuDx9Device *device, bool mirror);
    void Draw(LuDx9Device *device);
    void Release();

    LuD3DPrimitiveType GetPrimitiveType() const { return m_primitiveType; }
    int GetPrimitiveCount() const { return m_primitiveCount; }
    int GetVertexCount() const { return m_vertexCount; }
    int GetNumVertexBuffers() const { return int(m_streams.size()); }
    // The stream number a vertex buffer is bound to (its stream's place in the stream map).
    int GetStreamNumber(int buffer) const { return m_streams[size_t(buffer)].number; }
    int GetStride(int buffer) const { return m_streams[size_t(buffer)].stride; }
    LuDx9VertexBuffer *GetVertexBuffer(int buffer) const
    {
        return m_streams[size_t(buffer)].buffer;
    }
    LuDx9IndexBuffer *GetIndexBuffer() const { return m_indices; }
    bool Uses32BitIndices() const { return m_index32; }

private:
    struct Stream
    {
        int number = 0;
        int stride = 0;
        LuDx9VertexBuffer *buffer = nullptr;
    };
    LuPreviewDx9Mesh(const LuPreviewDx9Mesh &) = delete;
    LuPreviewDx9Mesh &operator=(const LuPreviewDx9Mesh &) = delete;

    LuD3DPrimitiveType m_primitiveType = LuD3DPrimitiveType(-1);
    int m_primitiveCount = -1;
    int m_vertexCount = 0;
    std::vector<Stream> m_streams;
    LuDx9IndexBuffer *m_indices = nullptr;
    bool m_index32 = false;
};

class LuPreviewDx9ModelResource
{
public:
    LuPreviewDx9ModelResource(LuModelData *model, LuStreamMap *streamMap);
    ~LuPreviewDx9ModelResource();

    // Rebuilds every mesh from the model data.
    void Build(LuDx9Device *device);
    // One mesh model and, recursively, its children; a mesh that cannot be built is left out.
    bool AddMeshModel(LuDx9Device *device, LuMeshModel *model, bool mirror);
    void Clear();
    void Draw(LuDx9Device *device);
    // Releases the buffers, keeping the meshes.
    void Release();

    LuModelData *GetModelData() const { return m_model; }
    LuStreamMap *GetStreamMap() const { return m_streamMap; }
    int64_t GetFileTime() const { return m_fileTime; }
    int GetNumMeshes() const { return int(m_meshes.size()); }
    LuPreviewDx9Mesh *GetMesh(int index) const { return m_meshes[size_t(index)].get(); }

private:
    LuModelData *m_model;     // not owned
    LuStreamMap *m_streamMap; // not owned
    std::vector<std::unique_ptr<LuPreviewDx9Mesh>> m_meshes;
    int64_t m_fileTime = 0;
};

class LuPreviewDx9StreamMapResource
{
public:
    explicit LuPreviewDx9StreamMapResource(LuStreamMap *streamMap);
    ~LuPreviewDx9StreamMapResource();

    // Builds the declaration: one element per channel of every stream, numbered by the stream's
    // place in the map, at the running offset of its stream.
    void Build(LuDx9Device *device);
    void Release();

    LuStreamMap *GetStreamMap() const { return m_streamMap; }
    LuDx9VertexDeclaration *GetDeclaration() const { return m_declaration; }
    const std::vector<LuD3DVertexElement9> &GetElements() const { return m_elements; }

private:
    LuStreamMap *m_streamMap; // not owned
    std::vector<LuD3DVertexElement9> m_elements;
    LuDx9VertexDeclaration *m_declaration = nullptr;
};

// The Direct3D primitive type of a mesh's (LuPrimitiveType numbering); -1 for an unknown one.
LuD3DPrimitiveType LuPreviewPrimitiveType(int primitiveType);
