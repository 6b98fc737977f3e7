/*
 * Builds the example models as indexed triangle lists: a cube, a sphere and a torus from their
 * parameters, and fins derived from a finished mesh. The three solids append vertices first, then
 * hand the corners of each face or grid cell to the quad helper, which drops collapsed triangles
 * and passes the rest to the triangle helper, where the vertex normals decide the winding. Normals
 * must therefore be in place before a triangle is added. The fins are written without these
 * helpers. No state is kept between calls: each function fills and returns its own mesh.
 */
#include "LuMediaMeshes.h"

#include <cmath>
#include <map>
#include <utility>

namespace {

constexpr float kPi = 3.14159265358979f;

// Appends one vertex and returns its index. The three arrays grow together, so one index serves
// position, normal and texture coordinates alike; texCoords2 stays empty.
uint32_t AddVertex(LuMediaMesh &mesh, std::array<float, 3> p, std::array<float, 3> n,
                   std::array<float, 2> uv)
{
    mesh.positions.push_back(p);
    mesh.normals.push_back(n);
    mesh.texCoords.push_back(uv);
    return static_cast<uint32_t>(mesh.positions.size() - 1);
}

// Adds the triangle wound so that its geometric normal agrees with the vertex normals: in
// Direct3D's left-handed space, cross(b - a, c - a) points toward a viewer who sees a, b, c
// clockwise.
void AddTriangle(LuMediaMesh &mesh, uint32_t a, uint32_t b, uint32_t c)
{
    const auto &pa = mesh.positions[a], &pb = mesh.positions[b], &pc = mesh.positions[c];
    float e1[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
    float e2[3] = {pc[0] - pa[0], pc[1] - pa[1], pc[2] - pa[2]};
    float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                  e1[0] * e2[1] - e1[1] * e2[0]};
    // The face normal is weighed against all three vertex normals. For the first +X triangle of a
    // cube of edge 2, e1 = (0, 0, 2) and e2 = (0, -2, 2) give n = (4, 0, 0) and a dot of 12, so
    // the order a, b, c stays.
    float dot = 0;
    for (uint32_t v : {a, b, c})
        dot += n[0] * mesh.normals[v][0] + n[1] * mesh.normals[v][1] + n[2] * mesh.normals[v][2];
    if (dot >= 0)
        mesh.triangles.push_back({a, b, c});
    else
        mesh.triangles.push_back({a, c, b});
}

// Two triangles of the quad a b c d (in order around it); degenerate ones (at a pole) are
// skipped.
void AddQuad(LuMediaMesh &mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    // Compares positions exactly, not indices: the vertices at a sphere's pole have different
    // indices and texture coordinates but share one place.
    auto same = [&mesh](uint32_t i, uint32_t j) { return mesh.positions[i] == mesh.positions[j]; };
    if (!same(a, b) && !same(b, c) && !same(a, c))
        AddTriangle(mesh, a, b, c);
    if (!same(a, c) && !same(c, d) && !same(a, d))
        AddTriangle(mesh, a, c, d);
}

} // namespace

LuMediaMesh LuMediaCube(float edge)
{
    LuMediaMesh mesh;
    const float h = edge / 2;
    // Each face: its normal and the two axes along which u and v grow.
    struct Face
    {
        std::array<float, 3> n, u, v;
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
    };
    for (const Face &f : faces) {
        uint32_t corner[4];
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            // Maps 0..1 to -1..1 along each axis. With edge 20, corner 0 of the +X face has su =
            // sv = -1 and lands at (10, 10, -10), its upper edge, because v grows downward.
            float su = uv[i][0] * 2 - 1, sv = uv[i][1] * 2 - 1;
            std::array<float, 3> p;
            for (int k = 0; k < 3; ++k)
                p[k] = h * (f.n[k] + su * f.u[k] + sv * f.v[k]);
            corner[i] = AddVertex(mesh, p, f.n, {uv[i][0], uv[i][1]});
        }
        AddQuad(mesh, corner[0], corner[1], corner[2], corner[3]);
    }
    return mesh;
}

LuMediaMesh LuMediaSphere(float radius, int slices, int stacks)
{
    LuMediaMesh mesh;
    for (int i = 0; i <= stacks; ++i) {
        float v = static_cast<float>(i) / stacks, theta = v * kPi;
        for (int j = 0; j <= slices; ++j) {
            float u = static_cast<float>(j) / slices, phi = u * 2 * kPi;
            std::array<float, 3> n = {std::sin(theta) * std::cos(phi), std::cos(theta),
                                      std::sin(theta) * std::sin(phi)};
            // sin(kPi) is not exactly 0 in floating point, so the south pole's vertices would lie
            // slightly apart and AddQuad would keep sliver triangles. Setting the normal outright
            // makes them equal.
            if (i == 0 || i == stacks)
                n = {0, i == 0 ? 1.0f : -1.0f, 0};
            AddVertex(mesh, {radius * n[0], radius * n[1], radius * n[2]}, n, {u, v});
        }
    }
    // Each row has slices + 1 vertices: the last column repeats the first one's place with u = 1
    // instead of 0, so the texture does not run backwards across the seam.
    const uint32_t row = static_cast<uint32_t>(slices + 1);
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            uint32_t a = i * row + j;
            AddQuad(mesh, a, a + 1, a + row + 1, a + row);
        }
    return mesh;
}

LuMediaMesh LuMediaTorus(float majorRadius, float minorRadius, int rings, int sides)
{
    LuMediaMesh mesh;
    for (int i = 0; i <= rings; ++i) {
        float u = static_cast<float>(i) / rings, phi = u * 2 * kPi;
        for (int j = 0; j <= sides; ++j) {
            float v = static_cast<float>(j) / sides, theta = v * 2 * kPi;
            std::array<float, 3> n = {std::cos(theta) * std::cos(phi), std::sin(theta),
                                      std::cos(theta) * std::sin(phi)};
            // Distance from the y axis: with radii 10 and 4 it runs from 14 on the outside (theta
            // = 0) to 6 on the inside (theta = pi).
            float r = majorRadius + minorRadius * std::cos(theta);
            AddVertex(mesh, {r * std::cos(phi), minorRadius * std::sin(theta), r * std::sin(phi)},
                      n, {2 * u, v});
        }
    }
    const uint32_t row = static_cast<uint32_t>(sides + 1);
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < sides; ++j) {
            uint32_t a = i * row + j;
            AddQuad(mesh, a, a + 1, a + row + 1, a + row);
        }
    return mesh;
}

LuMediaMesh LuMediaFurFins(const LuMediaMesh &model)
{
    LuMediaMesh fins;
    // Edges are found by their end positions, so the seams of the model's texture (vertices at
    // one place with two texture coordinates) give one fin, not two.
    std::map<std::pair<std::array<float, 3>, std::array<float, 3>>, bool> seen;
    for (const auto &triangle : model.triangles)
        for (int k = 0; k < 3; ++k) {
            uint32_t a = triangle[k], b = triangle[(k + 1) % 3];
            auto key = std::make_pair(model.positions[a], model.positions[b]);
            // Neighbouring triangles walk a shared edge in opposite directions, so the ends are
            // sorted to give both the same key.
            if (key.second < key.first)
                std::swap(key.first, key.second);
            if (key.first == key.second || seen.count(key))
                continue;
            seen[key] = true;
            uint32_t corner[4];
            const uint32_t ends[4] = {a, b, b, a};
            const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
            for (int i = 0; i < 4; ++i) {
                fins.positions.push_back(model.positions[ends[i]]);
                fins.normals.push_back(model.normals[ends[i]]);
                fins.texCoords.push_back({u[i], v[i]});
                fins.texCoords2.push_back(model.texCoords[ends[i]]);
                corner[i] = static_cast<uint32_t>(fins.positions.size() - 1);
            }
            // Written directly because corners 0 and 3, and 1 and 2, still share a position:
            // AddQuad would drop both triangles as degenerate. The last two repeat the first two
            // with reversed winding.
            fins.triangles.push_back({corner[0], corner[1], corner[2]});
            fins.triangles.push_back({corner[0], corner[2], corner[3]});
            fins.triangles.push_back({corner[0], corner[2], corner[1]});
            fins.triangles.push_back({corner[0], corner[3], corner[2]});
        }
    return fins;
}
