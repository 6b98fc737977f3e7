// Smooth normals, tangent frames and the merging of coincident vertices.
#include "LuMeshModel.h"
#include "LuVertexData.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace {

// Coincident vertices further apart than this in x, y or z end a run.
const float kSamePositionTolerance = 0.0001f;
// Angles (radians) within which coincident normals / tangents are merged.
const double kNormalMergeAngle = 1.3089791871607304;  // about 75 degrees
const double kTangentMergeAngle = 1.0471833497285843; // about 60 degrees
// A texture-coordinate determinant at most this large gives no tangent contribution.
const float kMinTexCoordArea = 0.00001f;

// Total order on floats for sorting positions: NaN sorts after every number, so that a file
// with NaN coordinates cannot break the sort.
int CompareCoordinate(float a, float b)
{
    bool aNaN = std::isnan(a);
    bool bNaN = std::isnan(b);
    if (aNaN || bNaN)
        return aNaN == bNaN ? 0 : (aNaN ? 1 : -1);
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool SamePosition(const LuVector3D &a, const LuVector3D &b)
{
    return !(std::fabs(a.x - b.x) > kSamePositionTolerance ||
             std::fabs(a.y - b.y) > kSamePositionTolerance ||
             std::fabs(a.z - b.z) > kSamePositionTolerance);
}

void AddToVertex(LuVertexElementArray *array, int vertex, const LuVector3D &v)
{
    LuWriteVertexVector3(array, vertex, LuReadVertexVector3(array, vertex) + v);
}

void SetAll(LuVertexElementArray *array, int count, const LuVector3D &v)
{
    for (int i = 0; i < count; ++i)
        LuWriteVertexVector3(array, i, v);
}

void NormalizeAll(LuVertexElementArray *array, int count)
{
    for (int i = 0; i < count; ++i) {
        LuVector3D v = LuReadVertexVector3(array, i);
        v.Normalize();
        LuWriteVertexVector3(array, i, v);
    }
}

// Walks the position-sorted table in runs of coincident vertices. The first vertex of a run
// seeds the sum; every later vertex of the run whose vector passes the angle test joins it;
// all joined vertices receive the sum. With binormals (tangent form) the binormals of the
// joined vertices are summed alongside. normalizedTest selects the tangent form's test
// (normalised sum against normalised vector) over the normal form's (raw sum against raw
// normal).
void MergeCoincident(const int *table, int n, const LuVertexElementArray *positions,
                     LuVertexElementArray *vectors, LuVertexElementArray *binormals,
                     bool normalizedTest, float threshold, unsigned char *mark)
{
    int i = 0;
    while (i < n - 1) {
        int j = i;
        int v = table[j];
        LuVector3D position = LuReadVertexVector3(positions, v);
        LuVector3D sum = LuReadVertexVector3(vectors, v);
        LuVector3D binormalSum(0.0f, 0.0f, 0.0f);
        if (binormals)
            binormalSum = LuReadVertexVector3(binormals, v);
        mark[j] = 1;

        int k = j + 1;
        for (; k < n; ++k) {
            int w = table[k];
            if (!SamePosition(LuReadVertexVector3(positions, w), position))
                break;
            LuVector3D vector = LuReadVertexVector3(vectors, w);
            float dot;
            if (normalizedTest) {
                LuVector3D a = sum;
                LuVector3D b = vector;
                a.Normalize();
                b.Normalize();
                dot = a.DotProduct(b);
            } else {
                dot = sum.DotProduct(vector);
            }
            if (dot > threshold) {
                sum += vector;
                if (binormals)
                    binormalSum += LuReadVertexVector3(binormals, w);
                mark[k] = 1;
            } else {
                mark[k] = 0;
            }
        }

        for (int m = j; m < k; ++m) {
            if (!mark[m])
                continue;
            LuWriteVertexVector3(vectors, table[m], sum);
            if (binormals)
                LuWriteVertexVector3(binormals, table[m], binormalSum);
        }
        i = k;
    }
}

} // namespace

bool LuMeshModel::IsTriangleMesh() const
{
    return m_primitiveType == LU_PRIMITIVE_TRIANGLE_LIST ||
           m_primitiveType == LU_PRIMITIVE_TRIANGLE_FAN ||
           m_primitiveType == LU_PRIMITIVE_TRIANGLE_STRIP;
}

bool LuMeshModel::ValidateSortedTable(const int *table) const
{
    int n = m_vertexArray.GetNumVertices();
    for (int i = 0; i < n; ++i) {
        if (table[i] < 0 || table[i] >= n)
            return false;
    }
    return true;
}

int *LuMeshModel::CreateSortedVertexIndices(const LuVertexElementArray *positions) const
{
    int n = m_vertexArray.GetNumVertices();
    if (!positions || n <= 0 || !positions->GetBuffer())
        return nullptr;
    long long available =
        static_cast<long long>(positions->GetNumVertices()) * positions->GetStridePerVertex();
    if (available < static_cast<long long>(n) * 3 * static_cast<long long>(sizeof(float)))
        return nullptr;

    std::unique_ptr<LuVector3D[]> points(new (std::nothrow) LuVector3D[static_cast<size_t>(n)]);
    int *table = new (std::nothrow) int[static_cast<size_t>(n)];
    if (!points || !table) {
        delete[] table;
        return nullptr;
    }
    const unsigned char *bytes = positions->GetBuffer();
    for (int i = 0; i < n; ++i) {
        float f[3];
        std::memcpy(f, bytes + static_cast<size_t>(i) * sizeof(f), sizeof(f));
        points[i] = LuVector3D(f[0], f[1], f[2]);
        table[i] = i;
    }
    const LuVector3D *p = points.get();
    std::sort(table, table + n, [p](int a, int b) {
        int c = CompareCoordinate(p[a].x, p[b].x);
        if (c == 0)
            c = CompareCoordinate(p[a].y, p[b].y);
        if (c == 0)
            c = CompareCoordinate(p[a].z, p[b].z);
        return c < 0;
    });
    return table;
}

void LuMeshModel::DestroySortedVertexIndices(int *table)
{
    delete[] table;
}

// What merging coincident vertices needs: the position-sorted table (the caller's, or one built
// for the call and freed with this object) and a mark per vertex.
struct LuMeshMergeTable
{
    int *table = nullptr;
    bool ownTable = false;
    std::unique_ptr<unsigned char[]> mark;

    LuMeshMergeTable() = default;
    LuMeshMergeTable(const LuMeshMergeTable &) = delete;
    LuMeshMergeTable &operator=(const LuMeshMergeTable &) = delete;
    ~LuMeshMergeTable()
    {
        if (ownTable)
            LuMeshModel::DestroySortedVertexIndices(table);
    }
};

// Takes the caller's sorted table after checking it, or builds one; false when the check fails
// or memory runs out.
bool LuMeshModel::PrepareMerge(int *sortedVertexIndices, const LuVertexElementArray *positions,
                               LuMeshMergeTable &merge) const
{
    if (sortedVertexIndices) {
        if (!ValidateSortedTable(sortedVertexIndices))
            return false;
        merge.table = sortedVertexIndices;
    } else {
        merge.table = CreateSortedVertexIndices(positions);
        if (!merge.table)
            return false;
        merge.ownTable = true;
    }
    const int n = m_vertexArray.GetNumVertices();
    merge.mark.reset(new (std::nothrow) unsigned char[static_cast<size_t>(n)]);
    return merge.mark != nullptr;
}

bool LuMeshModel::ComputeNormals(int usageIndex, int *sortedVertexIndices, bool fixDegenerates)
{
    LuVertexElementArray *positions =
        m_vertexArray.GetVertexElementArray(LU_USAGE_POSITION, usageIndex, LU_DATA_TYPE_FLOAT3);
    LuVertexElementArray *normals =
        m_vertexArray.GetVertexElementArray(LU_USAGE_NORMAL, usageIndex, LU_DATA_TYPE_FLOAT3);
    if (!positions || !normals)
        return false;
    // Only triangles have face normals; index lists are checked once here so that a mesh
    // that was never validated cannot lead outside its vertices.
    if (!IsTriangleMesh() || !ValidateIndices())
        return false;

    int n = m_vertexArray.GetNumVertices();
    LuMeshMergeTable merge;
    if (fixDegenerates && n > 0 && !PrepareMerge(sortedVertexIndices, positions, merge))
        return false;

    SetAll(normals, n, LuVector3D(0.0f, 0.0f, 0.0f));

    int numPrimitives = GetNumPrimitives();
    bool strip = m_primitiveType == LU_PRIMITIVE_TRIANGLE_STRIP;
    for (int p = 0; p < numPrimitives; ++p) {
        unsigned int abc[3];
        GetIndicesForPrimitive(p, abc);
        int a = static_cast<int>(abc[0]);
        int b = static_cast<int>(abc[1]);
        int c = static_cast<int>(abc[2]);
        LuVector3D pa = LuReadVertexVector3(positions, a);
        LuVector3D face = (LuReadVertexVector3(positions, b) - pa)
                              .CrossProduct(LuReadVertexVector3(positions, c) - pa);
        face.Normalize();
        // Odd strip triangles run the other way round; flip them so that a flat strip has one
        // facing.
        if (strip && (p & 1))
            face = face * -1.0f;
        AddToVertex(normals, a, face);
        AddToVertex(normals, b, face);
        AddToVertex(normals, c, face);
    }

    if (merge.table) {
        float threshold = static_cast<float>(std::cos(kNormalMergeAngle));
        MergeCoincident(merge.table, n, positions, normals, nullptr, false, threshold,
                        merge.mark.get());
    }

    NormalizeAll(normals, n);
    return true;
}

bool LuMeshModel::ComputeTangents(int usageIndex, int *sortedVertexIndices)
{
    LuVertexElementArray *positions =
        m_vertexArray.GetVertexElementArray(LU_USAGE_POSITION, usageIndex, LU_DATA_TYPE_FLOAT3);
    LuVertexElementArray *normals =
        m_vertexArray.GetVertexElementArray(LU_USAGE_NORMAL, usageIndex, LU_DATA_TYPE_FLOAT3);
    LuVertexElementArray *texCoords =
        m_vertexArray.GetVertexElementArray(LU_USAGE_TEXCOORD, usageIndex, LU_DATA_TYPE_FLOAT2);
    LuVertexElementArray *tangents =
        m_vertexArray.GetVertexElementArray(LU_USAGE_TANGENT, usageIndex, LU_DATA_TYPE_FLOAT3);
    LuVertexElementArray *binormals =
        m_vertexArray.GetVertexElementArray(LU_USAGE_BINORMAL, usageIndex, LU_DATA_TYPE_FLOAT3);
    if (!positions || !normals || !texCoords || !tangents)
        return false;
    if (!IsTriangleMesh() || !ValidateIndices())
        return false;

    int n = m_vertexArray.GetNumVertices();
    LuMeshMergeTable merge;
    if (n > 0 && !PrepareMerge(sortedVertexIndices, positions, merge))
        return false;

    const LuVector3D zero(0.0f, 0.0f, 0.0f);
    SetAll(tangents, n, zero);
    if (binormals)
        SetAll(binormals, n, zero);

    int numPrimitives = GetNumPrimitives();
    for (int p = 0; p < numPrimitives; ++p) {
        unsigned int abc[3];
        GetIndicesForPrimitive(p, abc);
        int corner[3] = {static_cast<int>(abc[0]), static_cast<int>(abc[1]),
                         static_cast<int>(abc[2])};
        LuVector3D pos[3];
        LuVector2D uv[3];
        for (int i = 0; i < 3; ++i) {
            pos[i] = LuReadVertexVector3(positions, corner[i]);
            uv[i] = LuReadVertexVector2(texCoords, corner[i]);
        }

        float tangentDelta[3] = {0.0f, 0.0f, 0.0f};
        float binormalDelta[3] = {0.0f, 0.0f, 0.0f};
        const float LuVector3D::*axes[3] = {&LuVector3D::x, &LuVector3D::y, &LuVector3D::z};
        for (int k = 0; k < 3; ++k) {
            // Edges in (position coordinate, u, v) space; their cross product gives the
            // change of this coordinate along u and v.
            LuVector3D e1(pos[1].*axes[k] - pos[0].*axes[k], uv[1].x - uv[0].x, uv[1].y - uv[0].y);
            LuVector3D e2(pos[2].*axes[k] - pos[0].*axes[k], uv[2].x - uv[0].x, uv[2].y - uv[0].y);
            LuVector3D abcPlane = e1.CrossProduct(e2);
            if (std::fabs(abcPlane.x) > kMinTexCoordArea) {
                tangentDelta[k] = -abcPlane.y / abcPlane.x;
                binormalDelta[k] = -abcPlane.z / abcPlane.x;
            }
        }
        LuVector3D tangent(tangentDelta[0], tangentDelta[1], tangentDelta[2]);
        LuVector3D binormal(binormalDelta[0], binormalDelta[1], binormalDelta[2]);
        for (int i = 0; i < 3; ++i) {
            AddToVertex(tangents, corner[i], tangent);
            if (binormals)
                AddToVertex(binormals, corner[i], binormal);
        }
    }

    if (merge.table) {
        float threshold = static_cast<float>(std::cos(kTangentMergeAngle));
        MergeCoincident(merge.table, n, positions, tangents, binormals, true, threshold,
                        merge.mark.get());
    }

    NormalizeAll(tangents, n);
    if (binormals)
        NormalizeAll(binormals, n);
    return true;
}
