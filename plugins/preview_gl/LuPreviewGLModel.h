// The vertex and index data of one (model data, stream map) pair as OpenGL draws it: one GL
// mesh per mesh of the model, each with one interleaved vertex buffer per stream of the stream
// map and one 32-bit index list, in buffer objects when the driver has them and in client
// memory otherwise. Passes that use the same pair share one resource.
//
// Packing is checked against the model before anything reaches GL: the channels of a stream
// must fit its stride, every index must name a vertex, and a channel whose data type cannot be
// fed to its array is left out, so a draw never reads outside what was uploaded.
#pragma once

#include "LuPreviewGLFunctions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LuMeshModel;
class LuModelData;
class LuStreamMap;

// Where a channel goes when the mesh is drawn.
enum LuGLChannelBindingType {
    LU_GL_BIND_VERTEX = 0,   // position: glVertexPointer
    LU_GL_BIND_COLOR = 1,    // colour: glColorPointer
    LU_GL_BIND_NORMAL = 2,   // normal: glNormalPointer
    LU_GL_BIND_TEXCOORD = 3, // texture coordinate: glTexCoordPointer on unit usage index
    LU_GL_BIND_TANGENT = 4,  // tangent: generic attribute 4
    LU_GL_BIND_BINORMAL = 5  // binormal: generic attribute 3
};

struct LuPreviewGLChannelBinding
{
    GLint components = 0; // GL_BGRA for byte colours stored blue first
    GLenum type = 0;
    int offset = 0;
    bool enabled = false;
    bool normalized = false;
    int usageIndex = 0;
    LuGLChannelBindingType binding = LU_GL_BIND_VERTEX;
};

struct LuPreviewGLVertexStream
{
    GLuint buffer = 0;               // buffer object, 0 when none
    std::vector<unsigned char> data; // client copy, empty once uploaded
    int stride = 0;
    std::vector<LuPreviewGLChannelBinding> bindings;
};

class LuPreviewGLMesh
{
public:
    LuPreviewGLMesh() = default;
    ~LuPreviewGLMesh();
    LuPreviewGLMesh(const LuPreviewGLMesh &) = delete;
    LuPreviewGLMesh &operator=(const LuPreviewGLMesh &) = delete;

    // Builds the streams and indices from the mesh; false (with the reason logged) when the
    // mesh cannot be drawn as the stream map describes it.
    bool Rebuild(LuMeshModel *mesh, LuStreamMap *streamMap, const std::u16string &modelName,
                 bool mirror);
    // Sets up every stream's arrays and draws the mesh once.
    void Draw() const;
    void Release();

    GLenum GetMode() const { return m_mode; }
    int GetIndexCount() const { return m_indexCount; }
    const std::vector<std::unique_ptr<LuPreviewGLVertexStream>> &GetStreams() const
    {
        return m_streams;
    }
    // The indices while they are kept in client memory (without buffer objects).
    const std::vector<uint32_t> &GetClientIndices() const { return m_indices; }

private:
    GLenum m_mode = static_cast<GLenum>(-1);
    int m_indexCount = 0;
    std::vector<std::unique_ptr<LuPreviewGLVertexStream>> m_streams;
    GLuint m_indexBuffer = 0;
    std::vector<uint32_t> m_indices;
};

class LuPreviewGLModelResource
{
public:
    LuPreviewGLModelResource(LuModelData *model, LuStreamMap *streamMap);
    ~LuPreviewGLModelResource();
    LuPreviewGLModelResource(const LuPreviewGLModelResource &) = delete;
    LuPreviewGLModelResource &operator=(const LuPreviewGLModelResource &) = delete;

    // (Re)creates every GL mesh from the model's current meshes and records the file's time.
    void Build();
    void Draw() const;
    // Releases every mesh's buffers but keeps the meshes (before the model file is reloaded).
    void ReleaseBuffers();
    // Releases and deletes every mesh.
    void DeleteMeshes();

    LuModelData *GetModelData() const { return m_model; }
    LuStreamMap *GetStreamMap() const { return m_streamMap; }
    int64_t GetFileTime() const { return m_fileTime; }
    const std::vector<std::unique_ptr<LuPreviewGLMesh>> &GetMeshes() const { return m_meshes; }

private:
    bool BuildMesh(LuMeshModel *mesh, bool mirror);

    LuStreamMap *m_streamMap;
    LuModelData *m_model;
    std::vector<std::unique_ptr<LuPreviewGLMesh>> m_meshes;
    int64_t m_fileTime = 0;
};
