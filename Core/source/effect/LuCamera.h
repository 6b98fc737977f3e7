// A viewpoint stored under an effect: eye position, the point looked at, an up vector, the
// vertical field of view and the clip planes. The viewers turn it into a matrix and, after the
// user moved the view, write it back from one.
#pragma once

#include "LuMatrix4x4.h"
#include "LuNode.h"
#include "LuVector3D.h"

class LU_CORE_API LuCamera : public LuNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuCamera)

public:
    // Eye (0, 0, -200) looking at the origin, up (0, 1, 0), 45 degrees, clip planes 1 and 1000.
    LuCamera();
    // A viewer keeps a camera by value: the copy takes a fresh identity of its own and copies
    // the name, the API and every camera field (never the tree links or the identity).
    LuCamera(const LuCamera &other);
    LuCamera &operator=(const LuCamera &other);
    ~LuCamera() override;

    // Setters store only and send no update.
    void SetPosition(float x, float y, float z) { position = LuVector3D(x, y, z); }
    void SetPosition(const LuVector3D &v) { position = v; }
    void SetLookAt(float x, float y, float z) { lookAt = LuVector3D(x, y, z); }
    void SetLookAt(const LuVector3D &v) { lookAt = v; }
    void SetUp(float x, float y, float z) { up = LuVector3D(x, y, z); }
    void SetUp(const LuVector3D &v) { up = v; }
    void SetFOV(float degrees) { fov = degrees; }
    void SetNearClipPlane(float distance) { nearClip = distance; }
    void SetFarClipPlane(float distance) { farClip = distance; }

    LuVector3D GetPosition() const { return position; }
    LuVector3D GetLookAtPosition() const { return lookAt; }
    // The stored up vector normalised (the stored one may have any length).
    LuVector3D GetUp() const;
    // The view direction: look-at position minus position, normalised.
    LuVector3D GetLookAt() const;
    // Normalised up x view direction: the camera's right axis.
    LuVector3D GetCross() const;
    float GetFOV() const { return fov; }
    float GetNearClipPlane() const { return nearClip; }
    float GetFarClipPlane() const { return farClip; }

    // Camera-to-world for row vectors: rows right, up, direction, position (w column 0, 0, 0,
    // 1). The up row is not made orthogonal to the direction.
    LuMatrix4x4 GetCameraMatrix() const;
    // Position and up from the matrix; with keepLookAtDistance the look-at position moves to
    // the matrix's forward axis at the old eye-to-target distance, otherwise it stays.
    void SetCameraParameters(const LuMatrix4x4 &matrix, bool keepLookAtDistance);

    LuNode *Clone(bool copyDescription) override;
    // The node base's "type: name".
    const LuWChar *GetDescription() override;
    // Twelve attributes, each required on load.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;

protected:
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    void CopyCameraFields(const LuCamera &other);

    LuVector3D position;
    LuVector3D lookAt;
    LuVector3D up;
    float fov;
    float nearClip;
    float farClip;
};
