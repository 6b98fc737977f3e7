// The camera of the preview: which camera a pass sees through, its view and projection, the
// camera commands, and the mouse driving it through the trackball by the host's camera mode.
#include "ILuApplication.h"
#include "ILuPreviewDx9View.h"
#include "LuBoundBox.h"
#include "LuCamera.h"
#include "LuCameraReference.h"
#include "LuDx9Device.h"
#include "LuEffect.h"
#include "LuGfxCopy.h"
#include "LuMeshModelContainer.h"
#include "LuModelData.h"
#include "LuPass.h"
#include "LuPreviewDx9CameraMath.h"
#include "LuPreviewDx9Log.h"
#include "LuPreviewDx9Manager.h"
#include "LuPreviewDx9Window.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"

namespace {

const unsigned kControlKey = 0x8; // MK_CONTROL

enum LuCameraModeType {
    LU_CAMERA_MODE_ROTATE = 1,
    LU_CAMERA_MODE_MOVE = 2,
    LU_CAMERA_MODE_ZOOM = 3,
    LU_CAMERA_MODE_OVERLOADED = 4,
    LU_CAMERA_MODE_MOUSE_INPUT = 5
};

} // namespace

LuCamera *LuPreviewDx9Manager::GetActiveCamera()
{
    if (!m_effect)
        return nullptr;
    if (LuCamera *camera = m_effect->GetActiveCamera())
        return camera;
    return m_previewCamera.get();
}

LuCamera *LuPreviewDx9Manager::GetPassCamera(LuPass *pass)
{
    LuCameraReference *reference = pass ? pass->GetCameraReference() : nullptr;
    if (reference && reference->GetReference())
        return reference->GetReference();
    return m_previewCamera.get();
}

void LuPreviewDx9Manager::AnnounceCamera(LuCamera *camera)
{
    if (ILuApplication *app = getLuApp())
        app->Broadcast(LU_MSG_NODE_VALUE_CHANGED, reinterpret_cast<intptr_t>(camera), 0, nullptr);
}

void LuPreviewDx9Manager::ResetCamera()
{
    LuPreviewHomeCamera(*m_previewCamera);
    LuCamera *active = m_effect ? m_effect->GetActiveCamera() : nullptr;
    if (active) {
        LuPreviewHomeCamera(*active);
        AnnounceCamera(active);
    } else {
        AnnounceCamera(m_previewCamera.get());
    }
    Repaint();
}

// The union of the non-empty bounds of the models the passes show; with activeCameraOnly only
// passes that see through the active camera count.
LuBoundBox LuPreviewDx9Manager::ActiveCameraBounds(bool activeCameraOnly)
{
    LuBoundBox bounds;
    bounds.SetEmpty(true);
    LuCamera *active = GetActiveCamera();
    for (LuPass *pass : Passes(m_effect)) {
        if (activeCameraOnly && GetPassCamera(pass) != active)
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

void LuPreviewDx9Manager::FitModelToScreen()
{
    if (!m_effect || m_effect->GetNumPasses() == 0)
        return;
    LuCamera *camera = GetActiveCamera();
    if (camera && LuPreviewFitCamera(*camera, ActiveCameraBounds(false)))
        AnnounceCamera(camera);
}

void LuPreviewDx9Manager::SetStandardView(int command)
{
    LuCamera *camera = GetActiveCamera();
    if (camera && LuPreviewStandardView(*camera, command))
        AnnounceCamera(camera);
}

void LuPreviewDx9Manager::ComputeViewMatrix(LuPass *pass)
{
    LuCamera *camera = GetPassCamera(pass);
    m_passView = LuPreviewViewMatrix(*camera);
    if (m_effect && camera == GetActiveCamera())
        m_activeView = m_passView;
    if (LuDx9Device *device = Device()) {
        LuD3DMatrix matrix;
        LuGfxConvertMatrix(matrix, m_passView);
        device->SetTransform(LU_D3DTS_VIEW, &matrix);
    }
}

void LuPreviewDx9Manager::ComputeProjection(LuPass *pass)
{
    LuCamera *camera = GetPassCamera(pass);
    float width = m_viewportWidth, height = m_viewportHeight;
    LuRenderTarget *first = pass ? pass->GetRenderTarget(0) : nullptr;
    if (first && first->GetRenderableTexture()) {
        width = float(first->GetRenderableTexture()->GetWidth());
        height = float(first->GetRenderableTexture()->GetHeight());
    }
    m_passProjection = LuPreviewProjectionMatrix(
        camera->GetFOV(), width, height, camera->GetNearClipPlane(), camera->GetFarClipPlane());
    if (m_effect && camera == GetActiveCamera())
        m_activeProjection = m_passProjection;
    if (LuDx9Device *device = Device()) {
        LuD3DMatrix matrix;
        LuGfxConvertMatrix(matrix, m_passProjection);
        device->SetTransform(LU_D3DTS_PROJECTION, &matrix);
    }
}

// --- mouse ---

void LuPreviewDx9Manager::OnButtonDown(int x, int y, int button, unsigned keyFlags)
{
    if (!Device())
        return;
    m_mouseX = x;
    m_mouseY = y;
    bool withPasses = m_effect && m_effect->GetNumPasses() > 0;
    ILuPreviewDx9View *view = m_window ? m_window->GetView() : nullptr;
    switch (button) {
    case 0:
        m_leftButton = 1;
        if (!withPasses)
            return;
        if (m_cameraMode == LU_CAMERA_MODE_MOUSE_INPUT) {
            m_dragMode = LU_PREVIEW_DRAG_NONE;
            return;
        }
        if (view)
            view->SetMouseCapture(true);
        if (m_cameraMode == LU_CAMERA_MODE_OVERLOADED)
            m_dragMode = (keyFlags & kControlKey) ? LU_PREVIEW_DRAG_PAN : LU_PREVIEW_DRAG_ROTATE;
        else if (m_cameraMode == LU_CAMERA_MODE_ROTATE)
            m_dragMode = LU_PREVIEW_DRAG_ROTATE;
        else if (m_cameraMode == LU_CAMERA_MODE_MOVE)
            m_dragMode = LU_PREVIEW_DRAG_PAN;
        else if (m_cameraMode == LU_CAMERA_MODE_ZOOM)
            m_dragMode = LU_PREVIEW_DRAG_ZOOM;
        break;
    case 2:
        m_middleButton = 1;
        if (withPasses && m_cameraMode == LU_CAMERA_MODE_OVERLOADED) {
            if (view)
                view->SetMouseCapture(true);
            m_dragMode = LU_PREVIEW_DRAG_ZOOM;
        }
        break;
    case 1:
        m_rightButton = 1;
        if (withPasses && m_cameraMode != LU_CAMERA_MODE_MOUSE_INPUT && view && m_window) {
            bool hal = m_window->GetDeviceType() == LU_D3DDEVTYPE_HAL;
            m_menu.Check(LU_PREVIEW_CMD_HAL, hal);
            m_menu.Check(LU_PREVIEW_CMD_REF, !hal);
            // The button is up once the menu is done with the mouse.
            m_rightButton = 0;
            if (int command = view->ShowContextMenu(m_menu))
                m_window->OnCommand(command);
        }
        break;
    default:
        break;
    }
}

void LuPreviewDx9Manager::OnButtonUp(int x, int y, int button, unsigned)
{
    if (!Device())
        return;
    m_mouseX = x;
    m_mouseY = y;
    if (button == 0)
        m_leftButton = 0;
    else if (button == 1)
        m_rightButton = 0;
    else if (button == 2)
        m_middleButton = 0;
    if (m_dragMode != LU_PREVIEW_DRAG_NONE) {
        if (m_window && m_window->GetView())
            m_window->GetView()->SetMouseCapture(false);
        m_dragMode = LU_PREVIEW_DRAG_NONE;
        if (LuCamera *camera = GetActiveCamera())
            AnnounceCamera(camera);
    }
    if (m_window && m_window->GetDeviceType() == LU_D3DDEVTYPE_REF)
        LuPreviewOutputText(u"DirectX Preview window: Press 'space' to refresh the contents of the "
                            u"preview window...\n");
}

void LuPreviewDx9Manager::OnMouseMove(int x, int y, unsigned)
{
    if (!Device())
        return;
    LuCamera *camera =
        m_dragMode != LU_PREVIEW_DRAG_NONE && m_effect && m_effect->GetNumPasses() > 0
            ? GetActiveCamera()
            : nullptr;
    if (camera) {
        int width = 0, height = 0;
        if (m_window && m_window->GetView())
            m_window->GetView()->GetClientSize(width, height);
        LuRect client = {0, 0, width, height};
        LuPoint from = {m_mouseX, m_mouseY};
        LuPoint to = {x, y};
        LuMatrix4x4 matrix = camera->GetCameraMatrix();
        LuVector3D target = camera->GetLookAtPosition();
        switch (m_dragMode) {
        case LU_PREVIEW_DRAG_ROTATE:
            m_trackball.RotateCamera(client, target, m_activeView, m_activeProjection,
                                     camera->GetNearClipPlane(), camera->GetFarClipPlane(),
                                     camera->GetFOV(), from, to, matrix);
            camera->SetCameraParameters(matrix, false);
            break;
        case LU_PREVIEW_DRAG_PAN:
            m_trackball.PanCamera(target, from, to, matrix);
            camera->SetCameraParameters(matrix, true);
            break;
        case LU_PREVIEW_DRAG_ZOOM:
            m_trackball.ZoomCamera(target, from, to, matrix);
            camera->SetCameraParameters(matrix, false);
            break;
        default:
            break;
        }
    }
    m_mouseX = x;
    m_mouseY = y;
}

void LuPreviewDx9Manager::OnMouseWheel(int, int, int delta, unsigned)
{
    if (!Device())
        return;
    m_middleButton = 1;
    if (!m_effect || m_effect->GetNumPasses() == 0)
        return;
    LuCamera *camera = GetActiveCamera();
    if (!camera)
        return;
    LuMatrix4x4 matrix = camera->GetCameraMatrix();
    LuPoint from = {0, 0};
    LuPoint to = {0, delta / 10};
    m_trackball.ZoomCamera(camera->GetLookAtPosition(), from, to, matrix);
    camera->SetCameraParameters(matrix, false);
    AnnounceCamera(camera);
}
