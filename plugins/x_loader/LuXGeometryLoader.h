// Loads a .x file into a mesh container the way the geometry loader plug-in promises: one
// LuMeshModel per frame (top-level frames side by side, child frames as child models) with the
// vertex data of the frame's first mesh, faces grouped by material in attribute-table order,
// normals computed when the file has none, tangents and binormals always, and every frame
// transform baked into the vertices so that each model ends with an identity transform.
// Materials, skinning and animation are not taken over.
//
// Messages go to the host's output window (when there is a host) and, for damaged mesh data,
// to the error log.
#pragma once

#include "LuCoreAPI.h"
#include "LuXMesh.h"

class LuMeshModel;
class LuMeshModelContainer;

class LuXGeometryLoader
{
public:
    // Reads fileName and fills models. False, with a message in the output window, only when
    // the file cannot be read as a .x file; a mesh that cannot be copied leaves its model
    // empty, is reported, and the load goes on.
    bool LoadGeometry(const LuWChar *fileName, LuMeshModelContainer *models);

    // The steps after reading: models for the frames, then the transforms baked in. fileName
    // only names the file in messages.
    void LoadFrames(const LuXFrameList &frames, const LuWChar *fileName,
                    LuMeshModelContainer *models);

    // Copies one mesh into model (vertex channels, indices in attribute-table order, computed
    // normals, tangents and binormals). False, with the reason logged, when the mesh cannot be
    // copied; the model keeps what was set so far.
    bool CopyMesh(const LuXMesh &mesh, const LuWChar *fileName, LuMeshModel *model);

    // Bakes every model's world transform into its positions, normals, tangents and binormals
    // and leaves every local transform the identity.
    static void Flatten(LuMeshModelContainer *models);

private:
    void LoadFrame(const LuXFrame &frame, const LuWChar *fileName, LuMeshModelContainer *models,
                   LuMeshModel *parent);
};
