/*
 * Turns mouse input into camera changes and works out the camera, bounds, view matrix and size for
 * showing an effect's passes. A button and mode map to a drag type, then the trackball works on a
 * copy of the camera matrix that is written back to the camera. Fitting goes from the pass list
 * through the union of model bounds to the camera's setters. No state is kept here between calls,
 * and of the functions that change a camera only LuViewerFitToModels broadcasts the change; after
 * the others that is left to the caller.
 */
#include "LuViewerCamera.h"

#include "ILuApplication.h"
#include "LuCamera.h"
#include "LuCameraReference.h"
#include "LuEffect.h"
#include "LuMeshModelContainer.h"
#include "LuModelData.h"
#include "LuPass.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuUtilTrackball.h"

#include <algorithm>
#include <cmath>

namespace {

const float kDegreesToRadians = 0.017453292f;

} // namespace

LuViewerDragType LuViewerLeftButtonDrag(int cameraMode, bool control)
{
    switch (cameraMode) {
    case LU_VIEWER_CAMERA_ROTATE:
        return LU_VIEWER_DRAG_ROTATE;
    case LU_VIEWER_CAMERA_MOVE:
        return LU_VIEWER_DRAG_PAN;
    case LU_VIEWER_CAMERA_ZOOM:
        return LU_VIEWER_DRAG_ZOOM;
    case LU_VIEWER_CAMERA_OVERLOADED:
        return control ? LU_VIEWER_DRAG_PAN : LU_VIEWER_DRAG_ROTATE;
    // Mouse input mode (5) and any unlisted value, such as 0, end here.
    default:
        return LU_VIEWER_DRAG_NONE;
    }
}

LuViewerDragType LuViewerMiddleButtonDrag(int cameraMode)
{
    return cameraMode == LU_VIEWER_CAMERA_OVERLOADED ? LU_VIEWER_DRAG_ZOOM : LU_VIEWER_DRAG_NONE;
}

void LuViewerDragCamera(const LuUtilTrackball &trackball, LuCamera &camera, LuViewerDragType drag,
                        const LuRect &viewport, const LuMatrix4x4 &view,
                        const LuMatrix4x4 &projection, const LuPoint &from, const LuPoint &to)
{
    // The trackball gets this local copy, so the camera changes only through SetCameraParameters,
    // and a drag type without a case leaves it untouched.
    LuMatrix4x4 matrix = camera.GetCameraMatrix();
    const LuVector3D target = camera.GetLookAtPosition();
    switch (drag) {
    case LU_VIEWER_DRAG_ROTATE:
        trackball.RotateCamera(viewport, target, view, projection, camera.GetNearClipPlane(),
                               camera.GetFarClipPlane(), camera.GetFOV(), from, to, matrix);
        camera.SetCameraParameters(matrix, false);
        break;
    case LU_VIEWER_DRAG_PAN:
        // Panning moves the look-at point with the camera.
        trackball.PanCamera(target, from, to, matrix);
        camera.SetCameraParameters(matrix, true);
        break;
    case LU_VIEWER_DRAG_ZOOM:
        trackball.ZoomCamera(target, from, to, matrix);
        camera.SetCameraParameters(matrix, false);
        break;
    default:
        break;
    }
}

void LuViewerWheelZoom(const LuUtilTrackball &trackball, LuCamera &camera, int length)
{
    LuMatrix4x4 matrix = camera.GetCameraMatrix();
    // A wheel turn has no start and end position, so two points are made up whose only difference
    // is the length in y.
    const LuPoint from = {0, 0};
    const LuPoint to = {0, length};
    trackball.ZoomCamera(camera.GetLookAtPosition(), from, to, matrix);
    camera.SetCameraParameters(matrix, false);
}

bool LuViewerFitCamera(LuCamera &camera, const LuBoundBox &bounds)
{
    if (bounds.IsEmpty())
        return false;
    LuVector3D centre = bounds.GetCenter();
    LuVector3D extent = bounds.GetMax() - bounds.GetMin();
    float size = std::max(extent.x, std::max(extent.y, extent.z));
    float a = camera.GetFOV() * 0.5f * kDegreesToRadians;
    // The distance below divides by this sine, so a field of view of 0 stops here, before any
    // setter has run.
    if (std::sin(a) <= 0.0f)
        return false;
    float half = size * 0.5f;
    // A cube of side size, seen face on, has its front face at distance d, where half of it spans
    // half the view angle; c adds the way on to its centre. With a field of view of 90 and size 2,
    // half is 1, d is 1, c is 2, the near plane 0.5 and the far plane 22.
    float d = std::cos(a) * half / std::sin(a);
    float c = half + d;
    // Read before the setters run, because stepping back from the centre needs the old view
    // direction.
    LuVector3D look = camera.GetLookAt();
    camera.SetLookAt(centre);
    camera.SetPosition(centre - look * c);
    camera.SetNearClipPlane(d * 0.5f);
    camera.SetFarClipPlane(size * 10.0f + c);
    LuVector3D up = camera.GetUp();
    // With look (0,0,1) and a tilted up (0,1,1), right becomes (1,0,0) and the new up (0,1,0), at
    // right angles to both.
    LuVector3D right = up.CrossProduct(look);
    right.Normalize();
    camera.SetUp(look.CrossProduct(right));
    return true;
}

LuCamera *LuViewerActiveCamera(LuEffect *effect, LuCamera *previewCamera)
{
    if (!effect)
        return nullptr;
    if (LuCamera *camera = effect->GetActiveCamera())
        return camera;
    return previewCamera;
}

LuCamera *LuViewerPassCamera(LuPass *pass, LuCamera *previewCamera)
{
    LuCameraReference *reference = pass ? pass->GetCameraReference() : nullptr;
    if (LuCamera *camera = reference ? reference->GetReference() : nullptr)
        return camera;
    return previewCamera;
}

LuMatrix4x4 LuViewerViewMatrix(const LuCamera &camera, LuViewerHandedness handedness)
{
    LuVector3D position = camera.GetPosition();
    LuVector3D direction = camera.GetLookAt();
    LuVector3D up = camera.GetUp();
    LuVector3D right = camera.GetCross();
    direction.Normalize();
    right.Normalize();
    up.Normalize();
    // Negating two axes keeps up as it is and turns the view round: a point 5 units ahead of the
    // eye gets z = 5 left-handed and z = -5 right-handed.
    if (handedness == LU_VIEWER_RIGHT_HANDED) {
        right = right * -1.0f;
        direction = direction * -1.0f;
    }
    LuMatrix4x4 translation;
    translation.Identity();
    // Row vectors take their translation from the last row, and the product below applies it
    // before the rotation.
    translation[3][0] = -position.x;
    translation[3][1] = -position.y;
    translation[3][2] = -position.z;
    LuMatrix4x4 rotation;
    rotation.Identity();
    const LuVector3D columns[3] = {right, up, direction};
    for (int c = 0; c < 3; ++c) {
        rotation[0][c] = columns[c].x;
        rotation[1][c] = columns[c].y;
        rotation[2][c] = columns[c].z;
    }
    return translation * rotation;
}

bool LuViewerFitToModels(LuEffect *effect, LuCamera *camera)
{
    // The order matters: the camera is dereferenced only after its null test, and the fit, which
    // changes it, runs last.
    if (!effect || effect->GetNumPasses() == 0 || !camera ||
        !LuViewerFitCamera(*camera, LuViewerModelBounds(effect)))
        return false;
    LuViewerAnnounceCamera(camera);
    return true;
}

void LuViewerAnnounceCamera(LuCamera *camera)
{
    // The camera's address travels as an integer message argument; without an application nothing
    // is sent.
    if (ILuApplication *app = getLuApp())
        app->Broadcast(LU_MSG_NODE_VALUE_CHANGED, reinterpret_cast<intptr_t>(camera), 0, nullptr);
}

std::vector<LuPass *> LuViewerPasses(LuEffect *effect)
{
    // Null entries are dropped, so callers may dereference each pass they get.
    std::vector<LuPass *> passes;
    if (effect)
        for (auto it = effect->BeginPasses(); it != effect->EndPasses(); ++it)
            if (*it)
                passes.push_back(*it);
    return passes;
}

LuBoundBox LuViewerModelBounds(LuEffect *effect, const std::function<bool(LuPass *)> &counts)
{
    LuBoundBox bounds;
    bounds.SetEmpty(true);
    for (LuPass *pass : LuViewerPasses(effect)) {
        // An empty function object tests false, which lets every pass count.
        if (counts && !counts(pass))
            continue;
        LuModelData *model = pass->GetModel();
        LuMeshModelContainer *container = model ? model->GetMeshContainer() : nullptr;
        if (!container)
            continue;
        const LuBoundBox &box = container->GetBoundBox();
        if (!box.IsEmpty())
            bounds.Union(box);
    }
    return bounds;
}

void LuViewerPassSize(LuPass *pass, float viewWidth, float viewHeight, float &width, float &height)
{
    // The view size is written first, so both outputs are set even for a null pass. A 256 x 128
    // texture on target 0 then replaces an 800 x 600 view size; other targets are not looked at.
    width = viewWidth;
    height = viewHeight;
    LuRenderTarget *first = pass ? pass->GetRenderTarget(0) : nullptr;
    if (first && first->GetRenderableTexture()) {
        width = float(first->GetRenderableTexture()->GetWidth());
        height = float(first->GetRenderableTexture()->GetHeight());
    }
}
