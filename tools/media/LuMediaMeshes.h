// Procedural models for the example media: indexed triangle lists with positions, unit normals
// and texture coordinates (top-left origin), wound clockwise seen from outside as Direct3D's
// default culling expects.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct LuMediaMesh
{
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<float, 3>> normals;
    std::vector<std::array<float, 2>> texCoords;
    // A second set of texture coordinates (empty when the mesh has none).
    std::vector<std::array<float, 2>> texCoords2;
    std::vector<std::array<uint32_t, 3>> triangles;
};

// A cube of the given edge length centred on the origin: four vertices per face, each face
// mapped over the whole texture.
LuMediaMesh LuMediaCube(float edge);
// A sphere of slices around the y axis and stacks from pole to pole; u runs once around, v
// from the north pole (0) to the south pole (1).
LuMediaMesh LuMediaSphere(float radius, int slices, int stacks);
// A torus around the y axis: major radius to the tube's centre, minor radius of the tube; u
// runs around the ring twice, v once around the tube.
LuMediaMesh LuMediaTorus(float majorRadius, float minorRadius, int rings, int sides);

// The fins of a furred model: for every edge of its triangles (shared edges once) a quad of two
// vertices at each end, the lower pair with fin coordinate v = 0 and the upper with v = 1, all
// at the edge's own positions with the model's normals (the fur shader raises the upper pair
// along them), u running 0 to 1 along the edge, and the model's texture coordinates as the
// second set. Each quad is there in both windings, so it shows from either side.
LuMediaMesh LuMediaFurFins(const LuMediaMesh &model);
