#include "LuVSKWelder.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace {

const double LU_VSK_EPSILON = 1e-7;
const double LU_VSK_SAME_DIRECTION = 0.3;

double Dot(const double *a, const double *b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Normalises v in place; a vector shorter than 1e-7 becomes fallback.
void Normalize(double *v, const double *fallback)
{
    const double length = std::sqrt(Dot(v, v));
    if (length < LU_VSK_EPSILON) {
        v[0] = fallback[0];
        v[1] = fallback[1];
        v[2] = fallback[2];
        return;
    }
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
}

const double LU_VSK_X_AXIS[3] = {1.0, 0.0, 0.0};
const double LU_VSK_Z_AXIS[3] = {0.0, 0.0, 1.0};

// Orders three places by key, largest first, with the three exchanges (0, 1), (0, 2), (1, 2).
void SortPlaces(int places[3], const double key[3])
{
    const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto &pair : pairs) {
        if (key[places[pair[0]]] < key[places[pair[1]]])
            std::swap(places[pair[0]], places[pair[1]]);
    }
}

// The direction in the triangle along which `along` grows: from corner B to the point of edge
// AC where `across` equals B's, turned towards growing `along`, made orthogonal to n and
// normalised.
void EdgeDirection(const double p[3][3], const double along[3], const double across[3],
                   const int places[3], const double *n, const double *fallback, double *out)
{
    const int a = places[0];
    const int b = places[1];
    const int c = places[2];
    const double span = across[c] - across[a];
    const double s = std::fabs(span) < LU_VSK_EPSILON ? 1.0 : (across[b] - across[a]) / span;
    for (int i = 0; i < 3; ++i)
        out[i] = p[a][i] + s * (p[c][i] - p[a][i]) - p[b][i];
    if (along[a] + s * (along[c] - along[a]) < along[b]) {
        for (int i = 0; i < 3; ++i)
            out[i] = -out[i];
    }
    const double d = Dot(out, n);
    for (int i = 0; i < 3; ++i)
        out[i] -= n[i] * d;
    Normalize(out, fallback);
}

} // namespace

void LuVSKWelder::ComputeTangentFrame(const LuVSKTriangle &triangle, int corner, double tangent[3],
                                      double binormal[3])
{
    double u[3];
    double v[3];
    double p[3][3];
    for (int k = 0; k < 3; ++k) {
        u[k] = triangle.texcoords[k * 2];
        v[k] = triangle.texcoords[k * 2 + 1];
        for (int i = 0; i < 3; ++i)
            p[k][i] = triangle.positions[k * 3 + i];
    }
    if (u[0] == 0.0 && u[1] == 0.0 && u[2] == 0.0) {
        for (int i = 0; i < 3; ++i) {
            tangent[i] = LU_VSK_X_AXIS[i];
            binormal[i] = LU_VSK_Z_AXIS[i];
        }
        return;
    }
    const double n[3] = {triangle.normals[corner * 3], triangle.normals[corner * 3 + 1],
                         triangle.normals[corner * 3 + 2]};
    int places[3] = {0, 1, 2};
    SortPlaces(places, v);
    EdgeDirection(p, u, v, places, n, LU_VSK_X_AXIS, tangent);
    SortPlaces(places, u);
    EdgeDirection(p, v, u, places, n, LU_VSK_Z_AXIS, binormal);
}

int LuVSKWelder::CompareWeldVertex(const LuVSKWeldVertex &x, const LuVSKWeldVertex &y)
{
    const double xs[8] = {x.position[0], x.position[1], x.position[2], x.normal[0],
                          x.normal[1],   x.normal[2],   x.uv[0],       x.uv[1]};
    const double ys[8] = {y.position[0], y.position[1], y.position[2], y.normal[0],
                          y.normal[1],   y.normal[2],   y.uv[0],       y.uv[1]};
    for (int i = 0; i < 8; ++i) {
        if (std::fabs(xs[i] - ys[i]) > LU_VSK_EPSILON)
            return xs[i] < ys[i] ? 1 : -1;
    }
    const double *const xDirections[2] = {x.tangent, x.binormal};
    const double *const yDirections[2] = {y.tangent, y.binormal};
    for (int d = 0; d < 2; ++d) {
        double a[3] = {xDirections[d][0], xDirections[d][1], xDirections[d][2]};
        double b[3] = {yDirections[d][0], yDirections[d][1], yDirections[d][2]};
        Normalize(a, LU_VSK_X_AXIS);
        Normalize(b, LU_VSK_X_AXIS);
        if (Dot(a, b) < LU_VSK_SAME_DIRECTION)
            return xDirections[d][0] <= yDirections[d][0] ? 1 : -1;
    }
    return 0;
}

namespace {

// Cells of the weld index: each component of position, normal and texture coordinate is cut
// into cells of 2^-12, far wider than the weld tolerance, so equal corners share a cell and a
// corner looks into a neighbouring cell only when a component lies within the tolerance of a
// cell's edge.
const double LU_VSK_CELLS_PER_UNIT = 4096.0;
// Cell edges are moved off the round values (0, 1, halves ...) that normals and texture
// coordinates so often hold, or nearly every corner would also look into a neighbouring cell.
const double LU_VSK_CELL_OFFSET = 0.381966;
// Beyond this magnitude a float's spacing exceeds the tolerance many times over, so only equal
// values weld: each such value is a cell of its own, numbered by its bits above the range of
// the ordinary cells.
const double LU_VSK_LARGEST_CELLED = 1e12;

int64_t CellOf(double value)
{
    if (value != value)
        return 0;
    if (value > LU_VSK_LARGEST_CELLED || value < -LU_VSK_LARGEST_CELLED) {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return static_cast<int64_t>((bits >> 2) | (1ull << 62));
    }
    return static_cast<int64_t>(std::floor(value * LU_VSK_CELLS_PER_UNIT + LU_VSK_CELL_OFFSET));
}

uint64_t HashCells(const int64_t cells[8])
{
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 8; ++i) {
        h ^= static_cast<uint64_t>(cells[i]) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xFF51AFD7ED558CCDull;
    }
    return h ^ (h >> 29);
}

void WeldKey(const LuVSKWeldVertex &v, double key[8])
{
    const double values[8] = {v.position[0], v.position[1], v.position[2], v.normal[0],
                              v.normal[1],   v.normal[2],   v.uv[0],       v.uv[1]};
    for (int i = 0; i < 8; ++i)
        key[i] = values[i];
}

} // namespace

bool LuVSKWelder::Weld(const std::vector<LuVSKTriangle> &triangles)
{
    m_vertices.clear();
    m_corners.clear();
    std::vector<uint32_t> buckets; // per hash slot: 1 + the newest vertex of the slot, or 0
    std::vector<uint32_t> chain;   // per vertex: 1 + the next older vertex of its slot, or 0
    size_t mask = 0;
    try {
        // Sized for the worst case, three vertices per triangle, before welding begins.
        const size_t worst = triangles.size() * 3;
        m_vertices.reserve(worst);
        m_corners.reserve(worst);
        chain.reserve(worst);
        size_t slots = 16;
        while (slots < worst * 2)
            slots *= 2;
        buckets.assign(slots, 0);
        mask = slots - 1;
    } catch (const std::bad_alloc &) {
        return false;
    }

    // The slot of a corner's own cell is fetched from memory a few corners ahead of its use:
    // on a large mesh the index is far larger than the processor's caches, and waiting for
    // each slot in turn would make every corner cost a trip to memory.
    const size_t corners = triangles.size() * 3;
    auto homeSlot = [&](size_t corner) {
        const LuVSKTriangle &t = triangles[corner / 3];
        const int k = static_cast<int>(corner % 3);
        const double key[8] = {t.positions[k * 3], t.positions[k * 3 + 1], t.positions[k * 3 + 2],
                               t.normals[k * 3],   t.normals[k * 3 + 1],   t.normals[k * 3 + 2],
                               t.texcoords[k * 2], t.texcoords[k * 2 + 1]};
        int64_t cells[8];
        for (int i = 0; i < 8; ++i)
            cells[i] = CellOf(key[i]);
        return &buckets[HashCells(cells) & mask];
    };
    const size_t kAhead = 16;
    for (size_t ahead = 0; ahead < kAhead && ahead < corners; ++ahead)
        __builtin_prefetch(homeSlot(ahead), 1);
    size_t corner = 0;
    for (const LuVSKTriangle &triangle : triangles) {
        for (int k = 0; k < 3; ++k, ++corner) {
            if (corner + kAhead < corners)
                __builtin_prefetch(homeSlot(corner + kAhead), 1);
            LuVSKWeldVertex candidate;
            for (int i = 0; i < 3; ++i) {
                candidate.position[i] = triangle.positions[k * 3 + i];
                candidate.normal[i] = triangle.normals[k * 3 + i];
            }
            candidate.uv[0] = triangle.texcoords[k * 2];
            candidate.uv[1] = triangle.texcoords[k * 2 + 1];
            candidate.count = 1;
            ComputeTangentFrame(triangle, k, candidate.tangent, candidate.binormal);

            // The candidate's cell, and for each component lying within the tolerance of its
            // cell's edge the neighbouring cell on that side as well.
            double key[8];
            WeldKey(candidate, key);
            int64_t home[8];
            int neighbour[8];
            int spread = 0;
            for (int i = 0; i < 8; ++i) {
                home[i] = CellOf(key[i]);
                neighbour[i] = 0;
                if (CellOf(key[i] - LU_VSK_EPSILON) != home[i])
                    neighbour[i] = -1;
                else if (CellOf(key[i] + LU_VSK_EPSILON) != home[i])
                    neighbour[i] = 1;
                if (neighbour[i] != 0)
                    ++spread;
            }
            // The oldest vertex in those cells that the comparison finds equal.
            uint32_t match = UINT32_MAX;
            const int combinations = 1 << spread;
            for (int combination = 0; combination < combinations; ++combination) {
                int64_t cells[8];
                for (int i = 0, bit = 0; i < 8; ++i) {
                    cells[i] = home[i];
                    if (neighbour[i] != 0 && ((combination >> bit++) & 1))
                        cells[i] += neighbour[i];
                }
                for (uint32_t link = buckets[HashCells(cells) & mask]; link != 0;
                     link = chain[link - 1]) {
                    const uint32_t vertex = link - 1;
                    if (vertex < match && CompareWeldVertex(candidate, m_vertices[vertex]) == 0)
                        match = vertex;
                }
            }
            if (match != UINT32_MAX) {
                LuVSKWeldVertex &vertex = m_vertices[match];
                for (int i = 0; i < 3; ++i) {
                    vertex.tangent[i] += candidate.tangent[i];
                    vertex.binormal[i] += candidate.binormal[i];
                }
                ++vertex.count;
                m_corners.push_back(match);
                continue;
            }
            const uint32_t added = static_cast<uint32_t>(m_vertices.size());
            m_vertices.push_back(candidate);
            m_corners.push_back(added);
            uint32_t &slot = buckets[HashCells(home) & mask];
            chain.push_back(slot);
            slot = added + 1;
        }
    }

    for (LuVSKWeldVertex &vertex : m_vertices) {
        for (int i = 0; i < 3; ++i) {
            vertex.tangent[i] /= vertex.count;
            vertex.binormal[i] /= vertex.count;
        }
        Normalize(vertex.tangent, LU_VSK_X_AXIS);
        Normalize(vertex.binormal, LU_VSK_X_AXIS);
    }
    return true;
}
