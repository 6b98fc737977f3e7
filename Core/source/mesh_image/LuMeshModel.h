// One mesh of a loaded model: vertex attributes, an index list with its topology, child meshes
// with local and world transforms, and cached bounds and centroid.
//
// Loaders fill a mesh in this order: SetNumVertices on the vertex array, CreateVertexElementArray
// for each attribute, write the buffers, SetPrimitiveType, SetNumIndices and write the indices,
// ValidateIndices (a mesh whose indices fail is not kept), set the local transform, AddChild or
// LuMeshModelContainer::AddMeshModel, then optionally ComputeNormals and ComputeTangents.
//
// Nothing marks the bounds, the centroid or the world transforms stale by itself: callers
// set the dirty flags after changing vertices and call NotifyTMChange after changing a local
// transform or the hierarchy.
#pragma once

#include "LuBoundBox.h"
#include "LuCoreAPI.h"
#include "LuLinkedList.h"
#include "LuMatrix4x4.h"
#include "LuPrimitiveType.h"
#include "LuVector3D.h"
#include "LuVertexArray.h"

class LuMeshModel;
class LuMeshModelContainer;

typedef LuLinkedList<LuMeshModel *> LuMeshModelList;

struct LuMeshMergeTable;

class LU_CORE_API LuMeshModel
{
public:
    // Name "NoName", no parent, no vertices or indices, triangle list, identity transforms,
    // empty bounds, centroid (0, 0, 0).
    LuMeshModel();
    // Frees the indices and deletes every child (each once, even when listed twice) and the
    // vertex array.
    virtual ~LuMeshModel();

    // A mesh owns its children and buffers; geometry is duplicated with Copy.
    LuMeshModel(const LuMeshModel &) = delete;
    LuMeshModel &operator=(const LuMeshModel &) = delete;

    // The 8-bit name, at most 127 characters; longer names are cut.
    const char *GetName() const { return m_name; }
    void SetName(const char *name);

    LuVertexArray *GetVertexArray() { return &m_vertexArray; }
    const LuVertexArray *GetVertexArray() const { return &m_vertexArray; }

    LuPrimitiveType GetPrimitiveType() const { return m_primitiveType; }
    void SetPrimitiveType(LuPrimitiveType type) { m_primitiveType = type; }

    int GetNumIndices() const { return m_numIndices; }
    unsigned int *GetIndices() { return m_indices; }
    const unsigned int *GetIndices() const { return m_indices; }
    // A new index array of count entries (none when count <= 0), holding the first
    // min(old, count) entries when keep is set. False, with nothing changed, when memory runs
    // out or the byte size exceeds the 32-bit limit.
    bool SetNumIndices(int count, bool keepContents);
    // True when every index names a vertex of this mesh (below GetNumVertices). Loaders call
    // it once after writing the indices; nothing but the index list is read.
    bool ValidateIndices() const;

    // Primitives described by the index list: n (points), n / 2 (lines), n - 1 (line strip),
    // n / 3 (triangles), n - 2 (fan, strip), 0 for other types; negative for too few indices,
    // so that loops over the primitives do nothing.
    int GetNumPrimitives() const;
    // Writes the one, two or three vertex numbers of primitive p (p below GetNumPrimitives,
    // room for three entries). Fans share the first index; odd strip triangles keep the index
    // order (their winding is reversed). Nothing is written for other types.
    void GetIndicesForPrimitive(int primitive, unsigned int *out) const;

    LuMeshModel *GetParent() { return m_parent; }
    const LuMeshModel *GetParent() const { return m_parent; }
    // Sets the parent pointer only.
    void SetParent(LuMeshModel *parent) { m_parent = parent; }

    int GetNumChildren() const { return m_children.GetCount(); }
    LuMeshModelList::iterator BeginChildren() { return m_children.Begin(); }
    LuMeshModelList::iterator EndChildren() { return m_children.End(); }
    LuMeshModelList::const_iterator BeginChildren() const { return m_children.Begin(); }
    LuMeshModelList::const_iterator EndChildren() const { return m_children.End(); }
    // Appends child (owned from now on) and makes this mesh its parent. False only when the
    // list cannot grow.
    bool AddChild(LuMeshModel *child);
    // Removes every entry of child, clears its parent and deletes it when destroy is set. A mesh
    // that is not a child of this one is left alone.
    void RemoveChild(LuMeshModel *child, bool destroy);
    // Erases the entry at position (clearing the child's parent, or deleting the child when
    // destroy is set) and returns the position of the next entry.
    LuMeshModelList::iterator RemoveChild(LuMeshModelList::iterator position, bool destroy);
    // Deletes every child and empties the list.
    void RemoveAllChildren();

    LuMatrix4x4 &GetLocalTM() { return m_localTM; }
    const LuMatrix4x4 &GetLocalTM() const { return m_localTM; }
    // The local transform followed by the parent's world transform (local x parent world in
    // the row-vector convention; the local transform alone for a mesh without parent), the
    // same order in which bounds and centroids take a child into its parent's space.
    // Recomputed only when marked stale.
    const LuMatrix4x4 &GetWorldTM();
    // Marks the world transform of this mesh and of every descendant stale.
    void NotifyTMChange();

    void SetBoundBoxDirty(bool dirty) { m_boundBoxDirty = dirty; }
    // The box of the positions of set 0 referenced by the index list, united with each child's
    // non-empty box transformed by the child's local transform. Updated first when dirty.
    LuBoundBox &GetBoundBox();
    void UpdateBoundBox();
    // Center and radius (half the largest extent) of the box; false, center (0, 0, 0) and
    // radius 0 for an empty box.
    bool GetBoundSphere(LuVector3D &center, float &radius);

    void SetCentroidDirty(bool dirty) { m_centroidDirty = dirty; }
    // The mean of all positions of set 0 of this mesh and its descendants (each in this mesh's
    // space). Updated first when dirty.
    LuVector3D &GetCentroid();
    // Recomputes the centroid; a mesh tree without vertices keeps the old value.
    void UpdateCentroid();
    // The sum of the positions of set 0 of this mesh and its descendants, in this mesh's space;
    // adds the number of vertices summed to count.
    LuVector3D GetSumOfAllVertices(int &count) const;

    // Transforms every position of set 0 (position, 0, FLOAT3) as a point and every normal of
    // set 0 (normal, 0, FLOAT3) as a direction. Normals are not renormalised, no flag changes.
    void TransformVertices(const LuMatrix4x4 &m);

    // Adds the vertex count of this mesh and its descendants to vertices, and their triangles
    // (n / 3 for lists, n - 2 for fans and strips, never below 0) to primitives. Point and line
    // meshes add no primitives.
    void GetGeometryStatistics(int &vertices, int &primitives) const;

    // Smooth vertex normals into (normal, usageIndex, FLOAT3) from (position, usageIndex,
    // FLOAT3): each triangle's unit face normal is added to its three vertices, coincident
    // vertices whose normals lie within about 75 degrees are merged when fixDegenerates is set,
    // and every normal is normalised. sortedVertexIndices is a table from
    // CreateSortedVertexIndices, or null to build one for the call.
    // False, with nothing changed, when an array is missing, the mesh is not a triangle mesh,
    // an index or a table entry lies outside the vertices, or memory runs out.
    bool ComputeNormals(int usageIndex, int *sortedVertexIndices, bool fixDegenerates);
    // Per-vertex tangents (tangent, usageIndex, FLOAT3) and, when present, binormals (binormal,
    // usageIndex, FLOAT3) from positions, texture coordinates (FLOAT2) and the triangles;
    // coincident vertices whose tangents lie within about 60 degrees are merged, and the
    // results normalised. A normal array (FLOAT3) must exist. False, with nothing changed, in
    // the same cases as ComputeNormals.
    bool ComputeTangents(int usageIndex, int *sortedVertexIndices);

    // A new table of the vertex numbers 0 .. GetNumVertices() - 1 sorted by position (x, then
    // y, then z, exact comparison), positions read as consecutive three-float vectors. Null
    // when positions is null or holds fewer than GetNumVertices() three-float vectors, when
    // the mesh has no vertices, or when memory runs out. Free it with DestroySortedVertexIndices.
    int *CreateSortedVertexIndices(const LuVertexElementArray *positions) const;
    static void DestroySortedVertexIndices(int *table);

    // Deep copy into dest: the local transform (dest's world transforms are marked stale), the
    // vertex array, the indices, and a copy of every child made by container's
    // CreateNewMeshModel (plain LuMeshModel when container is null). dest keeps its own name,
    // primitive type, bounds and centroid. False when memory runs out part way.
    bool Copy(LuMeshModel *dest, LuMeshModelContainer *container) const;

private:
    friend class LuMeshModelContainer;

    // Sum of the positions of set 0 of this mesh alone; adds its vertex count to count.
    LuVector3D SumOwnPositions(int &count) const;
    // Deletes every distinct mesh of list once (a mesh may be listed more than once) and
    // empties the list.
    static void DeleteMeshes(LuMeshModelList &list);
    // What a parent (mesh or container) gathers from the meshes of its list, each moved into
    // the parent's space by its local transform: the union of their bounding boxes, and the
    // sum of all their positions (added to sum, their number to count).
    static void UniteBoxesOf(const LuMeshModelList &meshes, LuBoundBox &box);
    static void AddPositionsOf(const LuMeshModelList &meshes, LuVector3D &sum, int &count);
    // The bounding sphere of a box, as GetBoundSphere describes it.
    static bool SphereOfBox(const LuBoundBox &box, LuVector3D &center, float &radius);
    // Shared checks of ComputeNormals and ComputeTangents; see the .cpp.
    bool IsTriangleMesh() const;
    bool ValidateSortedTable(const int *table) const;
    bool PrepareMerge(int *sortedVertexIndices, const LuVertexElementArray *positions,
                      LuMeshMergeTable &merge) const;

    char m_name[128];
    LuMeshModel *m_parent;
    bool m_boundBoxDirty;
    LuBoundBox m_boundBox;
    bool m_centroidDirty;
    LuVector3D m_centroid;
    LuVertexArray m_vertexArray;
    LuPrimitiveType m_primitiveType;
    int m_numIndices;
    unsigned int *m_indices;
    LuMeshModelList m_children;
    bool m_worldTMValid;
    LuMatrix4x4 m_localTM;
    LuMatrix4x4 m_worldTM;
};
