// A pass's binding to a camera: either the camera found by the reference's own name (searched
// from the reference outward through its ancestors) or the active camera of the pass's effect.
#pragma once

#include "LuNode.h"

class LuCamera;

class LU_CORE_API LuCameraReference : public LuNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuCameraReference)

public:
    // Named "Camera"; unbound; not in active-camera mode.
    LuCameraReference();
    explicit LuCameraReference(const LuWChar *name);
    ~LuCameraReference() override;

    // The bound camera (not owned) or null.
    LuCamera *GetReference() const { return reference; }
    // Takes the camera's name (a rename the tree is told of), then binds through a general
    // update of itself.
    void SetReference(LuCamera *camera);
    bool IsUseActiveCamera() const { return useActiveCamera; }
    // Stores the flag, then binds through a general update of itself.
    void SetUseActiveCamera(bool flag);

    // Follows a rename of the bound camera; rebinds on general updates, on its own updates and
    // on updates sent by any camera.
    void Update(LuNodeUpdateType updateType, LuNode *sender) override;
    LuNode *Clone(bool copyDescription) override;
    // "References <camera name>" or "Invalid camera reference".
    const LuWChar *GetDescription() override;
    // False while unbound.
    bool IsNodeValid() override;
    // USE_ACTIVE_CAMERA, optional ("TRUE" exactly sets it); loading unbinds.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;

protected:
    // The active-camera flag; the copy stays unbound until its next update.
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    void Bind();

    LuCamera *reference;
    bool useActiveCamera;
};
