/*
 * Manages a tree of meshes: index storage, topology, parent links, and cached world transforms,
 * boxes and centroids. Bounds and centroids are gathered from the bottom up, each child's result
 * being moved by its local transform, while world transforms are resolved upwards through the
 * parents. Each cache is recomputed on request when its flag says it is stale. Child lists may
 * hold null entries and duplicates, so the walks skip null and deletion removes repeats first.
 */
#include "LuMeshModel.h"

#include "LuMeshModelContainer.h"
#include "LuVertexData.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

LuMeshModel::LuMeshModel()
    : m_parent(nullptr)
    , m_boundBoxDirty(true)
    , m_centroidDirty(true)
    , m_centroid(0.0f, 0.0f, 0.0f)
    , m_primitiveType(LU_PRIMITIVE_TRIANGLE_LIST)
    , m_numIndices(0)
    , m_indices(nullptr)
    , m_worldTMValid(false)
{
    std::strcpy(m_name, "NoName");
    m_localTM.Identity();
    m_worldTM.Identity();
}

LuMeshModel::~LuMeshModel()
{
    delete[] m_indices;
    DeleteMeshes(m_children);
}

void LuMeshModel::SetName(const char *name)
{
    if (!name)
        name = "";
    // Reads no more than 127 characters of name, which leaves room for the terminator.
    size_t length = strnlen(name, sizeof(m_name) - 1);
    std::memcpy(m_name, name, length);
    m_name[length] = '\0';
}

bool LuMeshModel::SetNumIndices(int count, bool keepContents)
{
    if (count <= 0) {
        delete[] m_indices;
        m_indices = nullptr;
        m_numIndices = 0;
        return true;
    }
    // With 4-byte indices the largest accepted count is 536870911; one more would make 2147483648
    // bytes.
    if (static_cast<long long>(count) * sizeof(unsigned int) > INT_MAX)
        return false;
    // The new array is allocated and filled before the old one is freed, so a failure keeps the
    // old indices. Entries that are not copied over hold indeterminate values until the caller
    // writes them.
    unsigned int *indices = new (std::nothrow) unsigned int[static_cast<size_t>(count)];
    if (!indices)
        return false;
    if (keepContents && m_indices)
        std::memcpy(indices, m_indices,
                    static_cast<size_t>(std::min(count, m_numIndices)) * sizeof(unsigned int));
    delete[] m_indices;
    m_indices = indices;
    m_numIndices = count;
    return true;
}

bool LuMeshModel::ValidateIndices() const
{
    // An empty index list passes, and in a mesh without vertices any index fails.
    unsigned int numVertices = static_cast<unsigned int>(m_vertexArray.GetNumVertices());
    for (int i = 0; i < m_numIndices; ++i) {
        if (m_indices[i] >= numVertices)
            return false;
    }
    return true;
}

int LuMeshModel::GetNumPrimitives() const
{
    int n = m_numIndices;
    switch (m_primitiveType) {
    case LU_PRIMITIVE_POINT_LIST:
        return n;
    case LU_PRIMITIVE_LINE_LIST:
        return n / 2;
    case LU_PRIMITIVE_LINE_STRIP:
        // Five indices join into 4 lines; an empty list gives -1.
        return n - 1;
    case LU_PRIMITIVE_TRIANGLE_LIST:
        return n / 3;
    case LU_PRIMITIVE_TRIANGLE_FAN:
    case LU_PRIMITIVE_TRIANGLE_STRIP:
        return n - 2;
    }
    return 0;
}

void LuMeshModel::GetIndicesForPrimitive(int p, unsigned int *out) const
{
    const unsigned int *idx = m_indices;
    switch (m_primitiveType) {
    case LU_PRIMITIVE_POINT_LIST:
        out[0] = idx[p];
        break;
    case LU_PRIMITIVE_LINE_LIST:
        out[0] = idx[2 * p];
        out[1] = idx[2 * p + 1];
        break;
    case LU_PRIMITIVE_LINE_STRIP:
        out[0] = idx[p];
        out[1] = idx[p + 1];
        break;
    case LU_PRIMITIVE_TRIANGLE_LIST:
        out[0] = idx[3 * p];
        out[1] = idx[3 * p + 1];
        out[2] = idx[3 * p + 2];
        break;
    case LU_PRIMITIVE_TRIANGLE_FAN:
        // Primitive 1 of a fan takes entries 0, 2 and 3.
        out[0] = idx[0];
        out[1] = idx[p + 1];
        out[2] = idx[p + 2];
        break;
    case LU_PRIMITIVE_TRIANGLE_STRIP:
        // Neighbouring strip triangles share two entries: primitive 0 takes 0, 1, 2 and primitive
        // 1 takes 1, 2, 3.
        out[0] = idx[p];
        out[1] = idx[p + 1];
        out[2] = idx[p + 2];
        break;
    }
}

bool LuMeshModel::AddChild(LuMeshModel *child)
{
    // The parent is set only once the list has taken the child. On failure the child is untouched
    // and still the caller's, which Copy relies on when it deletes the mesh itself.
    if (!m_children.PushBack(child))
        return false;
    if (child)
        child->SetParent(this);
    return true;
}

void LuMeshModel::RemoveChild(LuMeshModel *child, bool destroy)
{
    bool found = false;
    // The walk goes on after a match so that no duplicate entry is left pointing to a deleted
    // mesh. Erase supplies the next position, as the erased one can no longer be advanced.
    for (auto it = m_children.Begin(); it != m_children.End();) {
        if (*it == child) {
            it = m_children.Erase(it);
            found = true;
        } else {
            ++it;
        }
    }
    // Someone else's mesh is neither detached nor deleted.
    if (!found || !child)
        return;
    child->SetParent(nullptr);
    if (destroy)
        delete child;
}

LuMeshModelList::iterator LuMeshModel::RemoveChild(LuMeshModelList::iterator position, bool destroy)
{
    // Read before Erase, which ends the use of position. Only this one entry goes; a second entry
    // for the same child would remain.
    LuMeshModel *child = *position;
    LuMeshModelList::iterator next = m_children.Erase(position);
    if (child) {
        child->SetParent(nullptr);
        if (destroy)
            delete child;
    }
    return next;
}

void LuMeshModel::RemoveAllChildren()
{
    DeleteMeshes(m_children);
}

const LuMatrix4x4 &LuMeshModel::GetWorldTM()
{
    if (!m_worldTMValid) {
        // The parent brings its own cache up to date first, so one call refreshes every stale
        // ancestor up to the first valid one.
        if (m_parent)
            m_worldTM = m_localTM * m_parent->GetWorldTM();
        else
            m_worldTM = m_localTM;
        m_worldTMValid = true;
    }
    return m_worldTM;
}

void LuMeshModel::NotifyTMChange()
{
    m_worldTMValid = false;
    // Each descendant caches a product that includes this mesh's transform, so the mark has to
    // reach the whole subtree.
    for (LuMeshModel *child : m_children) {
        if (child)
            child->NotifyTMChange();
    }
}

LuBoundBox &LuMeshModel::GetBoundBox()
{
    if (m_boundBoxDirty)
        UpdateBoundBox();
    return m_boundBox;
}

// Recomputes this mesh's box whatever its flag says, but takes children through GetBoundBox, which
// reuses their cached boxes unless they are dirty. After a vertex change, the flag must therefore
// be set on the changed mesh and on each of its ancestors.
void LuMeshModel::UpdateBoundBox()
{
    m_boundBoxDirty = false;
    m_boundBox = LuBoundBox();

    int numVertices = m_vertexArray.GetNumVertices();
    const LuVertexElementArray *positions =
        m_vertexArray.GetVertexElementArray(LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3);
    if (numVertices > 0 && positions && m_numIndices > 0) {
        // Only vertices that a primitive uses count; an index beyond the vertices (a mesh
        // that was never validated) is ignored.
        std::unique_ptr<unsigned char[]> referenced(
            new (std::nothrow) unsigned char[static_cast<size_t>(numVertices)]());
        if (referenced) {
            for (int i = 0; i < m_numIndices; ++i) {
                if (m_indices[i] < static_cast<unsigned int>(numVertices))
                    referenced[m_indices[i]] = 1;
            }
            // Walking the marks instead of the indices reads a vertex shared by several primitives
            // just once.
            for (int v = 0; v < numVertices; ++v) {
                if (referenced[v])
                    m_boundBox.Union(LuReadVertexVector3(positions, v));
            }
        }
    }

    UniteBoxesOf(m_children, m_boundBox);
}

void LuMeshModel::UniteBoxesOf(const LuMeshModelList &meshes, LuBoundBox &box)
{
    for (LuMeshModel *mesh : meshes) {
        if (!mesh)
            continue;
        const LuBoundBox &meshBox = mesh->GetBoundBox();
        // An empty box has no extent to transform, so it must not take part in the union.
        if (!meshBox.IsEmpty())
            box.Union(meshBox * mesh->GetLocalTM());
    }
}

bool LuMeshModel::SphereOfBox(const LuBoundBox &box, LuVector3D &center, float &radius)
{
    if (box.IsEmpty()) {
        center = LuVector3D(0.0f, 0.0f, 0.0f);
        radius = 0.0f;
        return false;
    }
    center = box.GetCenter();
    LuVector3D range = box.GetRange();
    // Extents of 2, 6 and 4 give a radius of 3.
    radius = std::max(range.x, std::max(range.y, range.z)) / 2.0f;
    return true;
}

bool LuMeshModel::GetBoundSphere(LuVector3D &center, float &radius)
{
    return SphereOfBox(GetBoundBox(), center, radius);
}

LuVector3D &LuMeshModel::GetCentroid()
{
    if (m_centroidDirty)
        UpdateCentroid();
    return m_centroid;
}

void LuMeshModel::UpdateCentroid()
{
    m_centroidDirty = false;
    int count = 0;
    LuVector3D sum = GetSumOfAllVertices(count);
    // Guards the division: without vertices the previous centroid stays.
    if (count != 0)
        m_centroid = sum / static_cast<float>(count);
}

LuVector3D LuMeshModel::SumOwnPositions(int &count) const
{
    LuVector3D sum(0.0f, 0.0f, 0.0f);
    int numVertices = m_vertexArray.GetNumVertices();
    const LuVertexElementArray *positions =
        m_vertexArray.GetVertexElementArray(LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3);
    if (positions) {
        for (int v = 0; v < numVertices; ++v)
            sum += LuReadVertexVector3(positions, v);
    }
    count += numVertices;
    return sum;
}

void LuMeshModel::AddPositionsOf(const LuMeshModelList &meshes, LuVector3D &sum, int &count)
{
    for (const LuMeshModel *mesh : meshes) {
        if (!mesh)
            continue;
        // Starts at 0 for each mesh, because the translation below must be scaled by the vertices
        // of this subtree alone, not by the running total.
        int meshCount = 0;
        LuVector3D meshSum = mesh->GetSumOfAllVertices(meshCount);
        // The linear part of the local transform applies to the sum, the translation once per
        // position.
        const LuMatrix4x4 &local = mesh->GetLocalTM();
        const float *translation = local[3];
        // Positions (1, 0, 0) and (2, 0, 0) sum to (3, 0, 0); a translation of (10, 0, 0) adds 20,
        // giving 23 in x, the same as 11 + 12.
        sum += local.TransformVector(meshSum) +
               LuVector3D(translation[0], translation[1], translation[2]) *
                   static_cast<float>(meshCount);
        count += meshCount;
    }
}

LuVector3D LuMeshModel::GetSumOfAllVertices(int &count) const
{
    LuVector3D sum = SumOwnPositions(count);
    AddPositionsOf(m_children, sum, count);
    return sum;
}

// Rewrites the buffers of this mesh only; children keep their vertices and local transforms. An
// absent position or normal array is skipped.
void LuMeshModel::TransformVertices(const LuMatrix4x4 &m)
{
    int numVertices = m_vertexArray.GetNumVertices();
    LuVertexElementArray *positions =
        m_vertexArray.GetVertexElementArray(LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3);
    if (positions) {
        for (int v = 0; v < numVertices; ++v)
            LuWriteVertexVector3(positions, v, m.TransformPoint(LuReadVertexVector3(positions, v)));
    }
    LuVertexElementArray *normals =
        m_vertexArray.GetVertexElementArray(LU_USAGE_NORMAL, 0, LU_DATA_TYPE_FLOAT3);
    if (normals) {
        for (int v = 0; v < numVertices; ++v)
            LuWriteVertexVector3(normals, v, m.TransformVector(LuReadVertexVector3(normals, v)));
    }
}

void LuMeshModel::GetGeometryStatistics(int &vertices, int &primitives) const
{
    // Adds to the caller's totals, so they must be initialised before the first call; the
    // recursion passes the same two variables down.
    vertices += m_vertexArray.GetNumVertices();
    int triangles = 0;
    switch (m_primitiveType) {
    case LU_PRIMITIVE_TRIANGLE_LIST:
        triangles = m_numIndices / 3;
        break;
    case LU_PRIMITIVE_TRIANGLE_FAN:
    case LU_PRIMITIVE_TRIANGLE_STRIP:
        triangles = m_numIndices - 2;
        break;
    default:
        break;
    }
    // A fan or strip with one index gives -1, which must not lower the total gathered so far.
    if (triangles > 0)
        primitives += triangles;

    for (const LuMeshModel *child : m_children) {
        if (child)
            child->GetGeometryStatistics(vertices, primitives);
    }
}

// Works from the top down and stops at the first failure, leaving in dest whatever was copied up
// to then. Copied children are appended after those dest already has.
bool LuMeshModel::Copy(LuMeshModel *dest, LuMeshModelContainer *container) const
{
    if (!dest || dest == this)
        return false;

    dest->m_localTM = m_localTM;
    dest->NotifyTMChange();
    if (!m_vertexArray.Copy(&dest->m_vertexArray))
        return false;
    if (!dest->SetNumIndices(m_numIndices, true))
        return false;
    // With no indices both arrays may be null, so the copy is skipped.
    if (m_numIndices > 0)
        std::memcpy(dest->m_indices, m_indices,
                    static_cast<size_t>(m_numIndices) * sizeof(unsigned int));

    for (const LuMeshModel *child : m_children) {
        if (!child)
            continue;
        LuMeshModel *copy =
            container ? container->CreateNewMeshModel() : new (std::nothrow) LuMeshModel();
        if (!copy)
            return false;
        // Attached before its contents are copied, so if the recursion fails the partial copy
        // already belongs to dest and is freed with it. Only a copy that could not be attached is
        // deleted here.
        if (!dest->AddChild(copy)) {
            delete copy;
            return false;
        }
        if (!child->Copy(copy, container))
            return false;
    }
    return true;
}

void LuMeshModel::DeleteMeshes(LuMeshModelList &list)
{
    // Collect first: a mesh listed twice must be deleted once, and deleting may not disturb
    // the walk over the list.
    std::vector<LuMeshModel *> meshes;
    meshes.reserve(static_cast<size_t>(list.GetCount()));
    for (LuMeshModel *mesh : list) {
        if (mesh)
            meshes.push_back(mesh);
    }
    list.RemoveAll();
    // Sorting brings equal pointers together, which std::unique needs to drop repeats: a, b, a
    // becomes a, a, b and then a, b.
    std::sort(meshes.begin(), meshes.end());
    meshes.erase(std::unique(meshes.begin(), meshes.end()), meshes.end());
    // Each destructor calls DeleteMeshes on its own list, so the whole subtree goes. Repeats are
    // recognised within one list only, so a mesh must not be listed under two parents.
    for (LuMeshModel *mesh : meshes)
        delete mesh;
}
