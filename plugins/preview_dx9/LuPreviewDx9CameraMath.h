// The viewer's camera mathematics in Direct3D's left-handed, row-vector convention: the projection
// of a camera, the home view, the six standard views, and projecting a point to window pixels.
// The view matrix (LuViewerViewMatrix, left-handed) and fitting the camera to a model's bounds
// (LuViewerFitCamera) are the same for both viewers.
#pragma once

#include "LuMatrix4x4.h"
#include "LuVector3D.h"

class LuCamera;

// The commands of the six standard views.
enum LuPreviewStandardViewType {
    LU_PREVIEW_VIEW_FRONT = 20006,
    LU_PREVIEW_VIEW_BACK = 20007,
    LU_PREVIEW_VIEW_LEFT = 20008,
    LU_PREVIEW_VIEW_RIGHT = 20009,
    LU_PREVIEW_VIEW_TOP = 20010,
    LU_PREVIEW_VIEW_BOTTOM = 20011
};

// The left-handed perspective matrix for a vertical field of view in degrees; the aspect ratio
// is width / height (1 when height is 0).
LuMatrix4x4 LuPreviewProjectionMatrix(float fovDegrees, float width, float height, float nearPlane,
                                      float farPlane);
// The home view: eye (0, 0, -200) looking at the origin, up (0, 1, 0), 45 degrees, clip planes
// 1 and 1000.
void LuPreviewHomeCamera(LuCamera &camera);
// One of the six standard views at the camera's distance from the origin, looking at the
// origin. False for another command.
bool LuPreviewStandardView(LuCamera &camera, int command);
// The window position of a point: (hx + hx * n.x, hy - hy * n.y, n.z) with (hx, hy) the centre of
// a width x height window and n the point's normalised device coordinates. False when the point
// lies behind the eye (w <= 0).
bool LuPreviewProjectToWindow(const LuVector3D &point, const LuMatrix4x4 &view,
                              const LuMatrix4x4 &projection, int width, int height,
                              LuVector3D &out);
