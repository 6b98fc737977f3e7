/*
 * Keeps a view as a position, a look-at point, an up vector, a field of view and two clip planes,
 * and converts it to and from a matrix. The axis getters derive their vectors from the stored
 * values on each call, and GetCameraMatrix packs them into rows. SetCameraParameters goes the
 * other way and overwrites the stored values. The copy constructor, assignment and CopyNodeData
 * share CopyCameraFields, so a new field belongs there and in both XML lists.
 */
#include "LuCamera.h"

#include "LuNodeXMLValues.h"

#include <new>

using namespace LuNodeXMLValues;

LU_DEFINE_NODE_CHILD_RULE_LIST(LuCamera);

LuCamera::LuCamera()
    : position(0.0f, 0.0f, -200.0f)
    , lookAt(0.0f, 0.0f, 0.0f)
    , up(0.0f, 1.0f, 0.0f)
    , fov(45.0f)
    , nearClip(1.0f)
    , farClip(1000.0f)
{
    SetType(u"LuCamera");
}

// Starts from a default LuNode instead of copying the base, so only the name, the api and the
// camera's own fields come from other.
LuCamera::LuCamera(const LuCamera &other)
    : LuNode()
{
    SetType(u"LuCamera");
    name = other.name;
    api = other.api;
    CopyCameraFields(other);
}

LuCamera &LuCamera::operator=(const LuCamera &other)
{
    if (this != &other) {
        name = other.name;
        api = other.api;
        CopyCameraFields(other);
    }
    return *this;
}

LuCamera::~LuCamera() = default;

void LuCamera::CopyCameraFields(const LuCamera &other)
{
    position = other.position;
    lookAt = other.lookAt;
    up = other.up;
    fov = other.fov;
    nearClip = other.nearClip;
    farClip = other.farClip;
}

LuVector3D LuCamera::GetUp() const
{
    LuVector3D v = up;
    v.Normalize();
    return v;
}

// Returns a unit direction, whereas the lookAt field is a point. With the default camera, (0, 0,
// 0) minus (0, 0, -200) becomes (0, 0, 1).
LuVector3D LuCamera::GetLookAt() const
{
    LuVector3D v = lookAt - position;
    v.Normalize();
    return v;
}

// The result is not normalized: its length is the sine of the angle between up and the view
// direction, so it is 1 only when they are perpendicular and 0 when they are parallel.
LuVector3D LuCamera::GetCross() const
{
    return GetUp().CrossProduct(GetLookAt());
}

LuMatrix4x4 LuCamera::GetCameraMatrix() const
{
    LuMatrix4x4 m;
    m.SetEntries(0.0f);
    // Rows 0 to 2 are the camera's axes and row 3 its position. The fourth column keeps the zeros
    // set above, except for the 1 in the last row.
    LuVector3D rowsXYZ[4] = {GetCross(), GetUp(), GetLookAt(), position};
    for (int r = 0; r < 4; ++r) {
        m[r][0] = rowsXYZ[r].x;
        m[r][1] = rowsXYZ[r].y;
        m[r][2] = rowsXYZ[r].z;
    }
    m[3][3] = 1.0f;
    return m;
}

void LuCamera::SetCameraParameters(const LuMatrix4x4 &matrix, bool keepLookAtDistance)
{
    // Has to be measured before position is overwritten, since it is the distance from the old
    // position to the old target.
    float distance = (lookAt - position).Magnitude();
    LuVector3D newPosition = matrix.TransformPoint(LuVector3D(0.0f, 0.0f, 0.0f));
    LuVector3D newUp = matrix.TransformVector(LuVector3D(0.0f, 1.0f, 0.0f));
    newUp.Normalize();
    position = newPosition;
    up = newUp;
    // Without the flag the target point stays put, so the camera keeps facing it from the new
    // position. For a default camera moved to (0, 0, -50) without rotation, lookAt stays (0, 0,
    // 0); with the flag the old distance of 200 puts it at (0, 0, 150).
    if (!keepLookAtDistance)
        return;
    LuVector3D forward = matrix.TransformVector(LuVector3D(0.0f, 0.0f, 1.0f));
    forward.Normalize();
    lookAt = position + forward * distance;
}

LuNode *LuCamera::Clone(bool copyDescription)
{
    return CloneAs<LuCamera>(copyDescription);
}

const LuWChar *LuCamera::GetDescription()
{
    return LuNode::GetDescription();
}

void LuCamera::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    LuCamera *camera = dynamic_cast<LuCamera *>(dest);
    // A destination that is not a camera gets the base data only.
    if (camera && camera != this)
        camera->CopyCameraFields(*this);
}

bool LuCamera::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    if (!LuNode::LoadXMLData(doc, path, version))
        return false;
    ILuXMLManager *xml = Manager();
    // Each of the twelve attributes is required. The chain stops at the first failure, when the
    // fields before it are already replaced and those after it keep their values.
    return GetFloat(xml, doc, path, u"CAMERA_POSITION_X", &position.x) &&
           GetFloat(xml, doc, path, u"CAMERA_POSITION_Y", &position.y) &&
           GetFloat(xml, doc, path, u"CAMERA_POSITION_Z", &position.z) &&
           GetFloat(xml, doc, path, u"LOOK_AT_VECTOR_X", &lookAt.x) &&
           GetFloat(xml, doc, path, u"LOOK_AT_VECTOR_Y", &lookAt.y) &&
           GetFloat(xml, doc, path, u"LOOK_AT_VECTOR_Z", &lookAt.z) &&
           GetFloat(xml, doc, path, u"UP_VECTOR_X", &up.x) &&
           GetFloat(xml, doc, path, u"UP_VECTOR_Y", &up.y) &&
           GetFloat(xml, doc, path, u"UP_VECTOR_Z", &up.z) &&
           GetFloat(xml, doc, path, u"FOV", &fov) &&
           GetFloat(xml, doc, path, u"NEAR_CLIP_PLANE", &nearClip) &&
           GetFloat(xml, doc, path, u"FAR_CLIP_PLANE", &farClip);
}

bool LuCamera::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    if (!LuNode::SaveXMLData(doc, path))
        return false;
    ILuXMLManager *xml = Manager();
    // The names must match those read in LoadXMLData. LOOK_AT_VECTOR holds the target point as
    // stored, not the direction that GetLookAt returns.
    return AddFloat(xml, doc, path, u"CAMERA_POSITION_X", position.x) &&
           AddFloat(xml, doc, path, u"CAMERA_POSITION_Y", position.y) &&
           AddFloat(xml, doc, path, u"CAMERA_POSITION_Z", position.z) &&
           AddFloat(xml, doc, path, u"LOOK_AT_VECTOR_X", lookAt.x) &&
           AddFloat(xml, doc, path, u"LOOK_AT_VECTOR_Y", lookAt.y) &&
           AddFloat(xml, doc, path, u"LOOK_AT_VECTOR_Z", lookAt.z) &&
           AddFloat(xml, doc, path, u"UP_VECTOR_X", up.x) &&
           AddFloat(xml, doc, path, u"UP_VECTOR_Y", up.y) &&
           AddFloat(xml, doc, path, u"UP_VECTOR_Z", up.z) &&
           AddFloat(xml, doc, path, u"FOV", fov) &&
           AddFloat(xml, doc, path, u"NEAR_CLIP_PLANE", nearClip) &&
           AddFloat(xml, doc, path, u"FAR_CLIP_PLANE", farClip);
}
