// Welds the corners of VSK triangles into shared vertices. Every corner carries a tangent and
// a binormal derived from its triangle's texture mapping; corners with equal position, normal
// and texture coordinate (within 1e-7) whose tangent frames point the same way (within about
// 73 degrees of the frame gathered so far) become one vertex, whose tangent frame is the
// normalised mean of its corners'. Vertices are numbered in the order of their first corner.
//
// A corner finds its vertex through a hash index of the vertices by the cells their
// components fall in (see Weld), so welding costs the same for every corner, however large
// the mesh: linear in the number of corners. A corner that equals several vertices (possible
// only when they lie within the tolerance of one another without being equal themselves)
// joins the oldest.
#pragma once

#include "LuVSKFile.h"

#include <cstdint>
#include <vector>

struct LuVSKWeldVertex
{
    double position[3];
    double normal[3];
    double uv[2];
    double tangent[3];  // while welding: the sum of the merged corners' tangents
    double binormal[3]; // likewise
    int32_t count;      // corners merged into the vertex
};

class LuVSKWelder
{
public:
    // The tangent and binormal of corner (0, 1 or 2) of a triangle: the tangent points along
    // increasing u and the binormal along increasing v, both in the triangle's plane made
    // orthogonal to the corner's normal. A triangle whose three u are 0 gives (1, 0, 0) and
    // (0, 0, 1).
    static void ComputeTangentFrame(const LuVSKTriangle &triangle, int corner, double tangent[3],
                                    double binormal[3]);

    // 0 when candidate x and weld vertex y are the same vertex, else +1 or -1 (x sorts after or
    // before y in the lexicographic order of the components).
    static int CompareWeldVertex(const LuVSKWeldVertex &x, const LuVSKWeldVertex &y);

    // Welds every corner of the triangles in file order. False when memory runs out.
    bool Weld(const std::vector<LuVSKTriangle> &triangles);

    // The vertices (tangents and binormals averaged and normalised) and three vertex numbers
    // per triangle.
    const std::vector<LuVSKWeldVertex> &GetVertices() const { return m_vertices; }
    const std::vector<uint32_t> &GetCornerVertices() const { return m_corners; }

private:
    std::vector<LuVSKWeldVertex> m_vertices;
    std::vector<uint32_t> m_corners;
};
