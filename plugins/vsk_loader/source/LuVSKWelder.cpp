/*
 * Turns separate triangle corners into shared vertices with averaged tangent frames. Weld builds a
 * candidate vertex for each corner, takes its tangent and binormal from ComputeTangentFrame, and
 * searches m_order, a list of vertex numbers sorted by CompareWeldVertex. A match adds the
 * candidate's directions to the vertex found; otherwise the candidate is appended and its number
 * inserted into m_order. The sums become unit vectors only after the last corner, so the vertices
 * are final only once Weld has returned.
 */
#include "LuVSKWelder.h"

#include <cmath>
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
    // These exchanges order any three keys: keys 0, 0, 1 turn the places 0, 1, 2 into 2, 1, 0.
    // Equal keys are not exchanged.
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
    // With `across` 1 at A and 0 at B and C, span is -1 and s is 1, so the point on AC is C
    // itself. Where all three values are nearly equal the division has no meaning; s = 1 then
    // gives the edge from B to C.
    const double s = std::fabs(span) < LU_VSK_EPSILON ? 1.0 : (across[b] - across[a]) / span;
    for (int i = 0; i < 3; ++i)
        out[i] = p[a][i] + s * (p[c][i] - p[a][i]) - p[b][i];
    // The line through B can be followed either way. For B = (1, 0, 0) with u = 1 and the point
    // (0, 0, 0) with u = 0, out is (-1, 0, 0), and 0 < 1 turns it into (1, 0, 0).
    if (along[a] + s * (along[c] - along[a]) < along[b]) {
        for (int i = 0; i < 3; ++i)
            out[i] = -out[i];
    }
    // Takes away the part of out that lies along n. The result is orthogonal to n only if n has
    // unit length.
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
    // u grows at constant v along the tangent, so the corners are ordered by v for it and by u for
    // the binormal.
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
        // The first component more than 1e-7 apart decides. A smaller x gives 1, which places it
        // behind y, so m_order runs from large components to small ones.
        if (std::fabs(xs[i] - ys[i]) > LU_VSK_EPSILON)
            return xs[i] < ys[i] ? 1 : -1;
    }
    const double *const xDirections[2] = {x.tangent, x.binormal};
    const double *const yDirections[2] = {y.tangent, y.binormal};
    for (int d = 0; d < 2; ++d) {
        // Works on copies: y's directions are running sums while welding and must keep their
        // length for the mean.
        double a[3] = {xDirections[d][0], xDirections[d][1], xDirections[d][2]};
        double b[3] = {yDirections[d][0], yDirections[d][1], yDirections[d][2]};
        Normalize(a, LU_VSK_X_AXIS);
        Normalize(b, LU_VSK_X_AXIS);
        if (Dot(a, b) < LU_VSK_SAME_DIRECTION)
            return xDirections[d][0] <= yDirections[d][0] ? 1 : -1;
    }
    return 0;
}

bool LuVSKWelder::Weld(const std::vector<LuVSKTriangle> &triangles)
{
    m_vertices.clear();
    m_order.clear();
    m_corners.clear();
    // Each corner adds at most one entry to each list, so the capacity reserved here lasts for the
    // whole loop and nothing below has to allocate.
    try {
        // Sized for the worst case, three vertices per triangle, before welding begins.
        m_vertices.reserve(triangles.size() * 3);
        m_order.reserve(triangles.size() * 3);
        m_corners.reserve(triangles.size() * 3);
    } catch (const std::bad_alloc &) {
        return false;
    }

    for (const LuVSKTriangle &triangle : triangles) {
        for (int k = 0; k < 3; ++k) {
            LuVSKWeldVertex candidate;
            for (int i = 0; i < 3; ++i) {
                candidate.position[i] = triangle.positions[k * 3 + i];
                candidate.normal[i] = triangle.normals[k * 3 + i];
            }
            candidate.uv[0] = triangle.texcoords[k * 2];
            candidate.uv[1] = triangle.texcoords[k * 2 + 1];
            candidate.count = 1;
            ComputeTangentFrame(triangle, k, candidate.tangent, candidate.binormal);

            const size_t n = m_vertices.size();
            if (n == 0) {
                m_vertices.push_back(candidate);
                m_order.push_back(0);
                m_corners.push_back(0);
                continue;
            }
            // Binary search in m_order between low and high. With two vertices it probes entry 1,
            // then entry 0 if the candidate sorts before entry 1. Once next equals probe, the sign
            // of result tells on which side of probe the candidate belongs.
            size_t low = 0;
            size_t high = n;
            size_t probe = n / 2;
            int result = -1;
            while (high != low) {
                result = CompareWeldVertex(candidate, m_vertices[m_order[probe]]);
                if (result == 0)
                    break;
                if (result < 0)
                    high = probe;
                else
                    low = probe;
                const size_t next = low + (high - low) / 2;
                if (next == probe)
                    break;
                probe = next;
            }
            if (result == 0) {
                LuVSKWeldVertex &vertex = m_vertices[m_order[probe]];
                for (int i = 0; i < 3; ++i) {
                    vertex.tangent[i] += candidate.tangent[i];
                    vertex.binormal[i] += candidate.binormal[i];
                }
                ++vertex.count;
                m_corners.push_back(m_order[probe]);
                continue;
            }
            const uint32_t added = static_cast<uint32_t>(n);
            m_vertices.push_back(candidate);
            m_corners.push_back(added);
            // Only the sorted numbers shift. The vertices stay where they are, so the numbers
            // already in m_corners remain valid.
            m_order.insert(m_order.begin() +
                               static_cast<std::ptrdiff_t>(result < 0 ? probe : probe + 1),
                           added);
        }
    }

    // Dividing by count does not turn a direction, but it makes the 1e-7 limit in Normalize apply
    // to the mean instead of the sum.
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
