// The geometry of one model file: a list of top-level meshes with cached bounds and centroid.
// A model node owns one container; geometry loaders fill it.
#pragma once

#include "LuBoundBox.h"
#include "LuCoreAPI.h"
#include "LuMeshModel.h"
#include "LuVector3D.h"

class LU_CORE_API LuMeshModelContainer
{
public:
    LuMeshModelContainer();
    // Deletes every mesh (each once, even when listed twice).
    virtual ~LuMeshModelContainer();

    // The container owns its meshes; geometry is duplicated with Copy.
    LuMeshModelContainer(const LuMeshModelContainer &) = delete;
    LuMeshModelContainer &operator=(const LuMeshModelContainer &) = delete;

    // A new empty mesh, not yet added; null when memory runs out. A derived container may make
    // derived meshes; Copy makes every mesh through this.
    virtual LuMeshModel *CreateNewMeshModel();

    // Appends mesh; the container owns it from now on. False only when the list cannot grow.
    bool AddMeshModel(LuMeshModel *mesh);
    // Removes every entry of mesh and deletes it once. A mesh not in the container is left
    // alone.
    void DestroyMeshModel(LuMeshModel *mesh);
    void DestroyAllMeshModels();

    int GetNumModels() const { return m_models.GetCount(); }
    LuMeshModelList::iterator BeginModel() { return m_models.Begin(); }
    LuMeshModelList::iterator EndModel() { return m_models.End(); }
    LuMeshModelList::const_iterator BeginModel() const { return m_models.Begin(); }
    LuMeshModelList::const_iterator EndModel() const { return m_models.End(); }

    // True when every index of every mesh, at any depth, names a vertex of its mesh. Loaders
    // call it once after filling the container and report the file as damaged when it fails.
    bool ValidateIndices() const;

    void SetBoundBoxDirty(bool dirty) { m_boundBoxDirty = dirty; }
    // The union of the models' non-empty boxes, each transformed by the model's local
    // transform. Updated first when dirty.
    LuBoundBox &GetBoundBox();
    void UpdateBoundBox();
    // As LuMeshModel::GetBoundSphere, over the container's box.
    bool GetBoundSphere(LuVector3D &center, float &radius);

    void SetCentroidDirty(bool dirty) { m_centroidDirty = dirty; }
    // The mean of all positions of set 0 of every mesh, in the container's space. Updated first
    // when dirty.
    LuVector3D &GetCentroid();
    // Recomputes the centroid; a container without vertices keeps the old value.
    void UpdateCentroid();

    // Adds the vertices and triangles of every mesh (see LuMeshModel::GetGeometryStatistics).
    void GetGeometryStatistics(int &vertices, int &primitives) const;

    // Appends to dest a deep copy of every model, made by dest's CreateNewMeshModel. False when
    // memory runs out part way (the models copied so far stay in dest).
    bool Copy(LuMeshModelContainer *dest) const;

private:
    LuMeshModelList m_models;
    bool m_boundBoxDirty;
    LuBoundBox m_boundBox;
    bool m_centroidDirty;
    LuVector3D m_centroid;
};
