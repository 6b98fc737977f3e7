// A model node: names a geometry file (relative to the workspace file, or absolute), keeps the
// handedness of its coordinates and owns the geometry that the host's geometry loaders read
// from it. Loading is lazy: the next general update after the file name changed (or the node
// was read from a file) loads it, and only inside the host's active workspace.
#pragma once

#include "LuMediaFile.h"
#include "LuNode.h"

class LuMeshModelContainer;

enum LuModelOrientation {
    LU_MODEL_ORIENTATION_LHS = 0, // left-handed model coordinates
    LU_MODEL_ORIENTATION_RHS = 1  // right-handed
};

class LU_CORE_API LuModelData : public LuNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuModelData)

public:
    // Named "Model", with an empty container and the orientation of the general preferences.
    LuModelData();
    LuModelData(const LuWChar *nodeName, const LuWChar *file);
    // Deletes the container.
    ~LuModelData() override;

    // General updates and the node's own updates repair a missing file while the host is busy
    // and load the file when it is idle; a file whose last load failed is read again only once
    // its name or its modification time has changed.
    void Update(LuNodeUpdateType type, LuNode *sender) override;
    // FILE_NAME (required), ORIENTATION (optional); the node is left not loaded.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;
    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    // An empty file name is valid; otherwise the file must exist and a geometry loader must
    // accept it.
    bool IsNodeValid() override;

    const LuString<LuWChar> &GetFileName() const { return fileName; }
    // Null or the stored name changes nothing. Otherwise stores the name and, unless broadcasts
    // are blocked, marks the node not loaded; with notify (host idle, broadcasts open) the
    // parent's subtree is told of the value change, which reloads the node. A new non-empty
    // name drops the node's LuPlugInData child.
    void SetFileName(const LuWChar *file, bool notify);
    // The absolute, canonical file name; at most maxChars - 1 characters and a terminator.
    void GetFullFileName(LuWChar *out, int maxChars) const;
    // The media file as template transfers see it: the stored name and the resolved one.
    bool GetMediaFileName(LuString<LuWChar> *stored, LuString<LuWChar> *full) override;
    void SetMediaFileName(const LuWChar *file) override { SetFileName(file, true); }

    // Null after a copy without geometry until the next load.
    LuMeshModelContainer *GetMeshContainer() { return meshContainer; }
    const LuMeshModelContainer *GetMeshContainer() const { return meshContainer; }
    // True when a container exists or an empty one could be made.
    bool CreateMeshModelContainer();
    // Reads the file into a new container through the host's geometry loaders. An empty file
    // name only marks the node loaded; outside the active workspace nothing is read. Both
    // answer true; otherwise the result is the loader's.
    bool LoadModel();
    bool IsLoaded() const { return loaded; }

    // Plain accessors: no notification, no reload.
    LuModelOrientation GetOrientation() const { return orientation; }
    void SetOrientation(LuModelOrientation value) { orientation = value; }

protected:
    // File name and orientation; dest loses its geometry and is not loaded. With
    // copyDescription dest also takes the loaded flag and a deep copy of the geometry.
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    // Model nodes are duplicated with Clone and CopyNodeData only: a member-wise copy would
    // leave two nodes owning one container.
    LuModelData(const LuModelData &) = delete;
    LuModelData &operator=(const LuModelData &) = delete;

    void Construct(const LuWChar *file);

    LuString<LuWChar> fileName;
    LuMeshModelContainer *meshContainer;
    bool loaded;
    LuModelOrientation orientation;
    LuMediaLoadFailure loadFailure;
};
