/*
 * Owns a model's top-level meshes and treats them as a group. Validation, statistics and copying
 * walk the list and skip null entries, while LuMeshModel's list helpers handle deletion, bounds
 * and centroid. The box and centroid are cached behind separate dirty flags, both set at
 * construction. Adding or destroying meshes leaves the flags as they are; SetBoundBoxDirty and
 * SetCentroidDirty request a recomputation.
 */
#include "LuMeshModelContainer.h"

#include <new>

namespace {

// Checks a mesh before descending into its children and stops at the first failure. Null children
// count as valid.
bool ValidateTree(const LuMeshModel *mesh)
{
    if (!mesh->ValidateIndices())
        return false;
    for (auto it = mesh->BeginChildren(); it != mesh->EndChildren(); ++it) {
        if (*it && !ValidateTree(*it))
            return false;
    }
    return true;
}

} // namespace

LuMeshModelContainer::LuMeshModelContainer()
    : m_boundBoxDirty(true)
    , m_centroidDirty(true)
    , m_centroid(0.0f, 0.0f, 0.0f)
{}

LuMeshModelContainer::~LuMeshModelContainer()
{
    LuMeshModel::DeleteMeshes(m_models);
}

LuMeshModel *LuMeshModelContainer::CreateNewMeshModel()
{
    return new (std::nothrow) LuMeshModel();
}

bool LuMeshModelContainer::AddMeshModel(LuMeshModel *mesh)
{
    return m_models.PushBack(mesh);
}

void LuMeshModelContainer::DestroyMeshModel(LuMeshModel *mesh)
{
    bool found = false;
    // Erase supplies the next position, so the iterator advances only when nothing was removed.
    // Deletion waits until every duplicate entry is gone, so none is left pointing at freed
    // memory.
    for (auto it = m_models.Begin(); it != m_models.End();) {
        if (*it == mesh) {
            it = m_models.Erase(it);
            found = true;
        } else {
            ++it;
        }
    }
    if (found)
        delete mesh;
}

void LuMeshModelContainer::DestroyAllMeshModels()
{
    LuMeshModel::DeleteMeshes(m_models);
}

bool LuMeshModelContainer::ValidateIndices() const
{
    for (const LuMeshModel *mesh : m_models) {
        if (mesh && !ValidateTree(mesh))
            return false;
    }
    return true;
}

LuBoundBox &LuMeshModelContainer::GetBoundBox()
{
    if (m_boundBoxDirty)
        UpdateBoundBox();
    return m_boundBox;
}

void LuMeshModelContainer::UpdateBoundBox()
{
    m_boundBoxDirty = false;
    // Start from a fresh box, since uniting into the old one could not shrink it.
    m_boundBox = LuBoundBox();
    LuMeshModel::UniteBoxesOf(m_models, m_boundBox);
}

bool LuMeshModelContainer::GetBoundSphere(LuVector3D &center, float &radius)
{
    return LuMeshModel::SphereOfBox(GetBoundBox(), center, radius);
}

LuVector3D &LuMeshModelContainer::GetCentroid()
{
    if (m_centroidDirty)
        UpdateCentroid();
    return m_centroid;
}

void LuMeshModelContainer::UpdateCentroid()
{
    m_centroidDirty = false;
    LuVector3D sum(0.0f, 0.0f, 0.0f);
    int count = 0;
    LuMeshModel::AddPositionsOf(m_models, sum, count);
    if (count != 0)
        m_centroid = sum / static_cast<float>(count);
}

void LuMeshModelContainer::GetGeometryStatistics(int &vertices, int &primitives) const
{
    for (const LuMeshModel *mesh : m_models) {
        if (mesh)
            mesh->GetGeometryStatistics(vertices, primitives);
    }
}

bool LuMeshModelContainer::Copy(LuMeshModelContainer *dest) const
{
    // Copying into itself would append to the list being walked.
    if (!dest || dest == this)
        return false;
    for (const LuMeshModel *mesh : m_models) {
        if (!mesh)
            continue;
        LuMeshModel *copy = dest->CreateNewMeshModel();
        if (!copy)
            return false;
        if (!dest->AddMeshModel(copy)) {
            // The list did not take the mesh, so it is still owned here.
            delete copy;
            return false;
        }
        if (!mesh->Copy(copy, dest))
            return false;
    }
    return true;
}
