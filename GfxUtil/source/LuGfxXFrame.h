// The frame hierarchy that is written to a .x file: frames with a name, a transform, an
// optional mesh and child frames. Internal to the library.
#pragma once

#include "LuD3DTypes.h"

#include <memory>
#include <string>
#include <vector>

// A mesh as the .x file holds it: one vertex stream laid out by a declaration (positions,
// normals and two texture-coordinate sets at most) and triangles of three indices each.
struct LuGfxXMesh
{
    std::vector<LuD3DVertexElement9> declaration; // ends with the end marker
    uint32_t stride = 0;                          // bytes per vertex
    uint32_t numVertices = 0;
    std::vector<uint8_t> vertices; // numVertices x stride bytes
    uint32_t numFaces = 0;
    // Index width: 32-bit whenever an index can exceed 16 bits, i.e. for more than 65535
    // vertices, so no index is ever cut.
    bool indices32 = false;
    std::vector<uint32_t> indices; // numFaces x 3

    // The element of this usage, usage index and type, or null.
    const LuD3DVertexElement9 *FindElement(uint8_t usage, uint8_t usageIndex, uint8_t type) const;
};

struct LuGfxXFrame
{
    std::string name; // empty: an unnamed frame
    LuD3DMatrix transform = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    std::unique_ptr<LuGfxXMesh> mesh;
    std::vector<std::unique_ptr<LuGfxXFrame>> children;
};

typedef std::vector<std::unique_ptr<LuGfxXFrame>> LuGfxXFrameList;

// The text of a .x file holding the frames (top-level frames are siblings): header, then
// Frame, FrameTransformMatrix, Mesh, MeshNormals, MeshTextureCoords and, for the second
// texture-coordinate set, DeclData. Numbers are written with '.' whatever the locale.
std::string LuGfxWriteXText(const LuGfxXFrameList &frames);
