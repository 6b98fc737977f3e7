// Turns mouse drags in an effect viewer into camera motion: rotation about the point the camera
// looks at, panning in the camera's own plane, and moving towards or away from that point. The
// viewer passes the previous and the current mouse position and the camera's world matrix,
// which is changed in place (rows: side, up, viewing direction, position). Math in the row-vector
// convention of LuMatrix4x4. Input that would make the result meaningless (a zero field of view,
// an empty viewport, the camera at its target) leaves the camera unchanged: a camera matrix
// never receives NaN or infinity from here.
#pragma once

#include "LuMatrix4x4.h"
#include "LuPoint.h"
#include "LuUtilAPI.h"
#include "LuVector3D.h"
#include "LuWindowPlacementData.h"

// 0: the Direct3D viewer (left-handed); 1: the OpenGL viewer (right-handed). Only the horizontal
// pan direction depends on it.
enum LuCoordinateSystem : int {
    LU_COORDINATE_SYSTEM_LEFT_HANDED = 0,
    LU_COORDINATE_SYSTEM_RIGHT_HANDED = 1
};

class LU_UTIL_API LuUtilTrackball
{
public:
    explicit LuUtilTrackball(LuCoordinateSystem coordinateSystem);
    LuUtilTrackball(const LuUtilTrackball &other) = default;
    LuUtilTrackball &operator=(const LuUtilTrackball &other) = default;
    virtual ~LuUtilTrackball();

    // Rotates the camera about target by the angle between the drag's two ends as seen from
    // target (at most 90 degrees per call). viewport is the viewer's client rectangle, fov the
    // field of view in degrees; nearPlane and farPlane are not used.
    void RotateCamera(const LuRect &viewport, const LuVector3D &target,
                      const LuMatrix4x4 &viewMatrix, const LuMatrix4x4 &projectionMatrix,
                      float nearPlane, float farPlane, float fov, const LuPoint &from,
                      const LuPoint &to, LuMatrix4x4 &camera) const;
    // Moves the camera in its own x and y by the drag times its distance to target times 0.001.
    void PanCamera(const LuVector3D &target, const LuPoint &from, const LuPoint &to,
                   LuMatrix4x4 &camera) const;
    // Moves the camera towards target by (to.y - from.y) * distance * 0.001 (away when
    // negative). A wheel step is given as from (0, 0), to (0, amount).
    void ZoomCamera(const LuVector3D &target, const LuPoint &from, const LuPoint &to,
                    LuMatrix4x4 &camera) const;

private:
    // Screen point to view space: centred and scaled to -1 .. 1 (y up), then times matrix.
    static void ScreenToViewSpace(const LuRect &viewport, const LuMatrix4x4 &matrix, float, float,
                                  const LuVector3D &point, LuVector3D &result);
    static void viewToWorldSpace(const LuMatrix4x4 &matrix, const LuVector3D &point,
                                 LuVector3D &result);

    LuCoordinateSystem m_coordinateSystem;
};
