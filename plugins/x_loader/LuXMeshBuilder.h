// Interprets a "Mesh" data object and the objects inside it (MeshNormals, MeshTextureCoords,
// MeshVertexColors, MeshMaterialList with its Materials, DeclData) as an LuXMesh:
// - polygons are split into triangle fans;
// - a vertex whose corners name different normals is split, one vertex per distinct
//   (vertex, normal) pair; the first pair met keeps the file's vertex number, later ones are
//   appended after the file's vertices in the order they are met;
// - triangles are sorted by material, keeping file order within a material, and the attribute
//   table lists one range per material in ascending order;
// - the vertex layout is position, normal, colour, then texture coordinates by index, as a
//   fixed-function vertex format orders them; DeclData elements join it, and a layout that no
//   fixed-function format can describe (a tangent, say) is refused.
// Every count is checked against the numbers the object holds before anything is allocated.
#pragma once

#include "LuXDataObject.h"
#include "LuXMesh.h"

#include <string>
#include <unordered_map>

// Named objects of a file, for resolving references (the first object of a name wins).
typedef std::unordered_map<std::string, const LuXDataObject *> LuXObjectIndex;

class LuXMeshBuilder
{
public:
    // False with a message in error when the object is malformed.
    static bool Build(const LuXDataObject &meshObject, const LuXObjectIndex &index, LuXMesh &mesh,
                      std::string &error);
};
