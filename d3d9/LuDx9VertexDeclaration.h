// Vertex declarations: the D3DVERTEXELEMENT9 list, turned into one GL vertex array object whose
// attribute formats are fixed at creation; the device only re-points its stream bindings when
// the bound buffers change.
#pragma once

#include "LuDx9GLName.h"
#include "LuDx9Resource.h"

#include <vector>

// How a declaration type is fed to GL.
struct LuDx9DeclTypeInfo
{
    uint32_t bytes;     // size in the vertex
    int32_t components; // GL size (GL_BGRA for the D3DCOLOR byte order)
    uint32_t glType;
    bool normalized;
};

// The GL form of a declaration type; false for UNUSED and unknown types.
LU_DX9_API bool LuDx9GetDeclTypeInfo(uint32_t type, LuDx9DeclTypeInfo *info);
// The attribute location a (usage, usage index) is fed to, or -1 when no program of the layer
// reads it. Shaders bind their inputs to the same locations by semantic.
LU_DX9_API int LuDx9AttributeLocation(uint32_t usage, uint32_t usageIndex);
// Elements (ending with D3DDECL_END) and stride of a flexible vertex format; false for formats
// the layer does not draw (blend weights, unknown bits).
LU_DX9_API bool LuDx9FvfToElements(uint32_t fvf, std::vector<LuD3DVertexElement9> &elements,
                                   uint32_t *stride);

class LU_DX9_API LuDx9VertexDeclaration final : public LuDx9Resource
{
public:
    // Copies the elements including the end marker; *count gets their number. With elements
    // null only the count is returned.
    LuHResult GetDeclaration(LuD3DVertexElement9 *elements, uint32_t *count);

private:
    friend class LuDx9Device;
    explicit LuDx9VertexDeclaration(LuDx9Device *device);
    ~LuDx9VertexDeclaration() override;
    void ReleaseGL() override;
    void AbandonGL() override;
    void RestoreGL() override;
    // Makes the vertex array object from the elements and forgets the stream bindings.
    bool CreateVertexArray();
    // Validates the list (unique semantics, known types, aligned offsets, streams 0-15).
    bool Create(const LuD3DVertexElement9 *elements);

    std::vector<LuD3DVertexElement9> m_elements; // with the end marker
    LuDx9GLVertexArray m_vao;
    uint64_t m_serial; // identity for the device's binding cache; never reused, unlike names
    uint32_t m_streamMask = 0;                        // streams with elements the programs read
    uint32_t m_streamExtent[LU_DX9_MAX_STREAMS] = {}; // bytes of a vertex those elements span
    bool m_hasPositionT = false;
    bool m_hasColor[2] = {false, false};
    uint32_t m_texCoordMask = 0;
    // Stream bindings the VAO holds now (buffer serial 0: none).
    uint64_t m_boundSerial[LU_DX9_MAX_STREAMS] = {};
    uint32_t m_boundOffset[LU_DX9_MAX_STREAMS] = {};
    uint32_t m_boundStride[LU_DX9_MAX_STREAMS] = {};
    uint64_t m_boundIndexSerial = 0;
};
