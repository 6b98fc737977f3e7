// The scene a .x file describes, in the form a Direct3D mesh loader hands it over: a tree of
// frames with their transforms, and per frame the meshes as vertex buffers with a vertex
// declaration, triangle index lists grouped by material (the attribute table) and the
// materials. LuXGeometryLoader copies it into the core's mesh containers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Vertex declaration types and usages, numbered as in Direct3D 9 (the core's stream-channel
// numbering uses the same values for the first eight types).
enum LuXDeclType : uint32_t {
    LU_XDECL_FLOAT1 = 0,
    LU_XDECL_FLOAT2 = 1,
    LU_XDECL_FLOAT3 = 2,
    LU_XDECL_FLOAT4 = 3,
    LU_XDECL_D3DCOLOR = 4,
    LU_XDECL_TYPE_COUNT = 17 // types 0 to 16 exist; 17 marks an unused element
};

enum LuXDeclUsage : uint32_t {
    LU_XDECL_POSITION = 0,
    LU_XDECL_NORMAL = 3,
    LU_XDECL_PSIZE = 4,
    LU_XDECL_TEXCOORD = 5,
    LU_XDECL_TANGENT = 6,
    LU_XDECL_BINORMAL = 7,
    LU_XDECL_COLOR = 10
};

// Bytes of one element of a declaration type; 0 for a value outside 0 to 16.
uint32_t LuXDeclTypeSize(uint32_t type);

struct LuXVertexElement
{
    uint32_t usage;
    uint32_t usageIndex;
    uint32_t type;
    uint32_t offset; // bytes from the start of the vertex
};

// A run of faces that share one material.
struct LuXAttributeRange
{
    uint32_t attributeId;
    uint32_t faceStart;
    uint32_t faceCount;
};

struct LuXMaterial
{
    float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f}; // r, g, b, a
    float power = 0.0f;
    float specular[3] = {0.0f, 0.0f, 0.0f};
    float emissive[3] = {0.0f, 0.0f, 0.0f};
    std::string textureFileName; // empty without a texture
};

struct LuXMesh
{
    std::string name;
    // The elements in vertex order; position (FLOAT3) always comes first.
    std::vector<LuXVertexElement> declaration;
    uint32_t vertexSize = 0; // bytes per vertex
    uint32_t numVertices = 0;
    std::vector<unsigned char> vertices; // numVertices x vertexSize bytes
    // The file's vertex each vertex was made from: a vertex whose corners need different
    // normals is split, and the copies come after the file's vertices.
    std::vector<uint32_t> sourceVertices;
    std::vector<uint32_t> indices;                 // three per triangle, faces sorted by attribute
    std::vector<uint32_t> faceAttributes;          // per triangle
    std::vector<LuXAttributeRange> attributeTable; // ascending attribute ids
    std::vector<LuXMaterial> materials;

    uint32_t GetNumFaces() const { return static_cast<uint32_t>(indices.size() / 3); }
    // The first element of the usage and index, or null.
    const LuXVertexElement *FindElement(uint32_t usage, uint32_t usageIndex) const;
};

struct LuXFrame
{
    std::string name;
    float transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // row by row
    std::vector<LuXMesh> meshes; // in file order; a loader may use only the first
    std::vector<std::unique_ptr<LuXFrame>> children;
};

typedef std::vector<std::unique_ptr<LuXFrame>> LuXFrameList;
