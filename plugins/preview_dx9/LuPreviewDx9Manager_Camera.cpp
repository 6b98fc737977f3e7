// The camera of the preview: which camera a pass sees through, its view and projection, the
// camera commands, and the mouse driving it through the trackball by the host's camera mode.
#include "ILuApplication.h"
#include "ILuPreviewDx9View.h"
#include "LuBoundBox.h"
#include "LuCamera.h"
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
#include "LuViewerCamera.h"

namespace {

// Picks the camera a pass sees through, hands its view and projection matrices to the device, and
// moves it on commands and mouse input. ComputeViewMatrix and ComputeProjection store the matrices
// of the latest pass, and a second copy whenever that pass sees through the active camera of a
// shown effect. OnMouseMove steers by those active copies, so they must have been computed before
// a drag makes sense. m_mouse carries the buttons, the drag and the last position from one mouse
// handler to the next.
const unsigned kControlKey = 0x8; // MK_CONTROL

} // namespace

LuCamera *LuPreviewDx9Manager::GetActiveCamera()
{
    return LuViewerActiveCamera(m_effect, m_previewCamera.get());
}

LuCamera *LuPreviewDx9Manager::GetPassCamera(LuPass *pass)
{
    return LuViewerPassCamera(pass, m_previewCamera.get());
}

// The preview's own camera goes home even when the effect has an active camera too. Only one of
// them is announced, the effect's camera if there is one.
void LuPreviewDx9Manager::ResetCamera()
{
    LuPreviewHomeCamera(*m_previewCamera);
    LuCamera *active = m_effect ? m_effect->GetActiveCamera() : nullptr;
    if (active) {
        LuPreviewHomeCamera(*active);
        LuViewerAnnounceCamera(active);
    } else {
        LuViewerAnnounceCamera(m_previewCamera.get());
    }
    Repaint();
}

// The union of the non-empty bounds of the models of the passes that see through the active
// camera.
LuBoundBox LuPreviewDx9Manager::ActiveCameraBounds()
{
    LuCamera *active = GetActiveCamera();
    return LuViewerModelBounds(
        m_effect, [this, active](LuPass *pass) { return GetPassCamera(pass) == active; });
}

void LuPreviewDx9Manager::FitModelToScreen()
{
    LuViewerFitToModels(m_effect, GetActiveCamera());
}

void LuPreviewDx9Manager::SetStandardView(int command)
{
    LuCamera *camera = GetActiveCamera();
    if (camera && LuPreviewStandardView(*camera, command))
        LuViewerAnnounceCamera(camera);
}

void LuPreviewDx9Manager::ComputeViewMatrix(LuPass *pass)
{
    LuCamera *camera = GetPassCamera(pass);
    m_passView = LuViewerViewMatrix(*camera, LU_VIEWER_LEFT_HANDED);
    // A pass that looks through another camera must not touch the active copy, because the mouse
    // drag reads it as the view of the active camera.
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
    float width = 0.0f, height = 0.0f;
    LuViewerPassSize(pass, m_viewportWidth, m_viewportHeight, width, height);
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
    // Without a device the mouse does nothing at all, its flags included.
    if (!Device())
        return;
    // An effect without passes counts as nothing to steer, just like no effect; the press still
    // goes to m_mouse, which is told so.
    bool withPasses = m_effect && m_effect->GetNumPasses() > 0;
    ILuPreviewDx9View *view = m_window ? m_window->GetView() : nullptr;
    switch (m_mouse.ButtonDown(x, y, button, keyFlags & kControlKey, m_cameraMode, withPasses)) {
    case LU_VIEWER_PRESS_CAPTURE:
        if (view)
            view->SetMouseCapture(true);
        break;
    case LU_VIEWER_PRESS_MENU:
        if (view && m_window) {
            // This viewer's menu shows which device draws.
            bool hal = m_window->GetDeviceType() == LU_D3DDEVTYPE_HAL;
            m_menu.Check(LU_PREVIEW_CMD_HAL, hal);
            m_menu.Check(LU_PREVIEW_CMD_REF, !hal);
            // The button is up once the menu is done with the mouse.
            m_mouse.right = 0;
            // A result of zero means no command was chosen, and nothing is sent to the window.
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
    // OnMouseMove makes no announcement of its own, so the end of a drag is where the new camera
    // position is announced, once the capture is given back.
    if (m_mouse.ButtonUp(x, y, button)) {
        if (m_window && m_window->GetView())
            m_window->GetView()->SetMouseCapture(false);
        if (LuCamera *camera = GetActiveCamera())
            LuViewerAnnounceCamera(camera);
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
        m_mouse.drag != LU_VIEWER_DRAG_NONE && m_effect && m_effect->GetNumPasses() > 0
            ? GetActiveCamera()
            : nullptr;
    if (camera) {
        // Without a view the size stays 0 by 0 and the drag gets an empty client rectangle.
        int width = 0, height = 0;
        if (m_window && m_window->GetView())
            m_window->GetView()->GetClientSize(width, height);
        LuRect client = {0, 0, width, height};
        LuPoint from = {m_mouse.x, m_mouse.y};
        LuPoint to = {x, y};
        LuViewerDragCamera(m_trackball, *camera, m_mouse.drag, client, m_activeView,
                           m_activeProjection, from, to);
    }
    // The position is stored even when nothing is dragged, so each step is measured from the
    // previous move. With x going 100, 104, 109, the drag sees steps of 4 and 5, not 4 and 9.
    m_mouse.x = x;
    m_mouse.y = y;
}

void LuPreviewDx9Manager::OnMouseWheel(int, int, int delta, unsigned)
{
    if (!Device())
        return;
    // The wheel counts as the middle button until its next release.
    m_mouse.middle = 1;
    if (!m_effect || m_effect->GetNumPasses() == 0)
        return;
    LuCamera *camera = GetActiveCamera();
    if (!camera)
        return;
    // The division drops the remainder: a delta of 120 zooms by 12, one of -120 by -12, and one
    // between -9 and 9 by 0, though the camera is announced all the same.
    LuViewerWheelZoom(m_trackball, *camera, delta / 10);
    LuViewerAnnounceCamera(camera);
}
