// The camera through which the viewer looks, the mouse that moves it, and the context menu.
#include "CLuColorPickerDlg.h"
#include "ILuApplication.h"
#include "LuCamera.h"
#include "LuCameraReference.h"
#include "LuEffect.h"
#include "LuPass.h"
#include "LuPreviewGLExt.h"
#include "LuPreviewGLManager.h"
#include "LuPreviewGLWindow.h"
#include "LuViewerCamera.h"

#include <QWidget>
#include <cmath>

namespace {

const float kDegreesToRadians = 0.017453292f;

} // namespace

// The texts start as "Show", which matches the false defaults of the two flags behind them. The
// list is built whole here; afterwards the toggles only rewrite single texts, so the order of the
// items stays fixed.
void LuPreviewGLManager::BuildContextMenu()
{
    m_menu = {
        {LU_GL_CMD_CLEAR_COLOR, u"Clear Color"},
        {LU_GL_CMD_CAMERA_SETTINGS, u"Camera Settings"},
        {0, u""},
        {LU_GL_CMD_TRIAD, u"Show Triad"},
        {LU_GL_CMD_BOUNDING_BOX, u"Show Bounding Box"},
        {0, u""},
        {LU_GL_CMD_FIT_MODEL, u"Fit Model to Screen"},
        {0, u""},
        {LU_GL_CMD_ORIGINAL_VIEW, u"Original View"},
        {LU_GL_CMD_FRONT_VIEW, u"Front View"},
        {LU_GL_CMD_BACK_VIEW, u"Back View"},
        {LU_GL_CMD_LEFT_VIEW, u"Left View"},
        {LU_GL_CMD_RIGHT_VIEW, u"Right View"},
        {LU_GL_CMD_TOP_VIEW, u"Top View"},
        {LU_GL_CMD_BOTTOM_VIEW, u"Bottom View"},
    };
}

// Finds the item by its command number, not its position, so items can be moved in the list
// without touching the callers. A command that is not in the menu changes nothing.
void LuPreviewGLManager::SetMenuText(unsigned int command, const char16_t *text)
{
    for (LuPreviewGLMenuItem &item : m_menu)
        if (item.command == command)
            item.text = text;
}

void LuPreviewGLManager::Initialize()
{
    ResetCamera();
    m_viewMode = 0;
    // The flag is turned off through its toggle, not by assignment, because the toggle also sets
    // the menu text back to "Show Triad". The test is needed since a toggle on a hidden triad
    // would show it. The bounding box below works the same way.
    if (m_triadShown)
        ToggleTriad();
    if (m_boundingBoxShown)
        ToggleBoundingBox();
}

// Puts the preview camera, and the effect's active camera if it has one, 200 units out on +Z,
// looking at the origin with +Y up. The effect's own camera node is changed, not a copy. Just one
// camera is announced, the effect's before the preview one, and none when no effect is set.
void LuPreviewGLManager::ResetCamera()
{
    auto reset = [](LuCamera *camera) {
        camera->SetLookAt(0, 0, 0);
        camera->SetUp(0, 1, 0);
        camera->SetPosition(0, 0, 200);
        camera->SetFOV(45);
        camera->SetNearClipPlane(1);
        camera->SetFarClipPlane(1000);
    };
    reset(m_previewCamera.get());
    if (!m_effect)
        return;
    if (LuCamera *camera = m_effect->GetActiveCamera()) {
        reset(camera);
        LuViewerAnnounceCamera(camera);
    } else {
        LuViewerAnnounceCamera(m_previewCamera.get());
    }
}

LuCamera *LuPreviewGLManager::GetActiveCamera() const
{
    return LuViewerActiveCamera(m_effect, m_previewCamera.get());
}

// Looks in a fixed order: the camera the pass refers to, then the active camera, then the preview
// camera. The matrix methods below use the result without a null test, so they rely on the preview
// camera existing.
LuCamera *LuPreviewGLManager::GetPassCamera(LuPass *pass) const
{
    if (pass)
        if (LuCameraReference *reference = pass->GetCameraReference())
            if (LuCamera *camera = reference->GetReference())
                return camera;
    // A pass without a camera of its own looks through the camera the mouse moves.
    if (LuCamera *active = GetActiveCamera())
        return active;
    return m_previewCamera.get();
}

void LuPreviewGLManager::FitModelToScreen()
{
    LuViewerFitToModels(m_effect, GetActiveCamera());
}

// Turns the active camera to look at the origin along one axis while keeping its present distance
// from it. Commands other than the six views return before the camera is touched.
void LuPreviewGLManager::SetStandardView(int command)
{
    LuCamera *camera = GetActiveCamera();
    if (!camera)
        return;
    // Row 3 of the camera matrix holds the position, so its length is the distance to the origin.
    // A camera at (0, 120, 160) gives k = 200, and the front view then puts it at (0, 0, -200).
    const LuMatrix4x4 current = camera->GetCameraMatrix();
    const float k = LuVector3D(current[3][0], current[3][1], current[3][2]).Magnitude();
    LuVector3D position(0, 0, 0), up(0, 1, 0);
    switch (command) {
    case LU_GL_CMD_FRONT_VIEW:
        position = LuVector3D(0, 0, -k);
        break;
    case LU_GL_CMD_BACK_VIEW:
        position = LuVector3D(0, 0, k);
        break;
    case LU_GL_CMD_LEFT_VIEW:
        position = LuVector3D(-k, 0, 0);
        break;
    case LU_GL_CMD_RIGHT_VIEW:
        position = LuVector3D(k, 0, 0);
        break;
    case LU_GL_CMD_TOP_VIEW:
        position = LuVector3D(0, k, 0);
        // Looking straight down, the usual up vector (0, 1, 0) would be parallel to the direction
        // and the cross product below would be zero. Z serves as up instead; the bottom view uses
        // -Z for the same reason.
        up = LuVector3D(0, 0, 1);
        break;
    case LU_GL_CMD_BOTTOM_VIEW:
        position = LuVector3D(0, -k, 0);
        up = LuVector3D(0, 0, -1);
        break;
    default:
        return;
    }
    LuVector3D direction = LuVector3D(0, 0, 0) - position;
    direction.Normalize();
    // The order of the operands fixes the handedness of the axes. For the front view, up (0, 1, 0)
    // crossed with direction (0, 0, 1) gives side (1, 0, 0).
    LuVector3D side = up.CrossProduct(direction);
    side.Normalize();
    LuMatrix4x4 matrix;
    const LuVector3D rows[4] = {side, up, direction, position};
    for (int r = 0; r < 4; ++r) {
        matrix[r][0] = rows[r].x;
        matrix[r][1] = rows[r].y;
        matrix[r][2] = rows[r].z;
        matrix[r][3] = r == 3 ? 1.0f : 0.0f;
    }
    camera->SetCameraParameters(matrix, false);
    camera->SetLookAt(0, 0, 0);
}

// The matrix is computed even when no GL context is current, because m_view also serves readers
// outside OpenGL.
void LuPreviewGLManager::ComputeViewMatrix(LuPass *pass)
{
    LuCamera *camera = GetPassCamera(pass);
    m_view = LuViewerViewMatrix(*camera, LU_VIEWER_RIGHT_HANDED);
    if (const LuGLEntryPoints *gl = LuGLCurrent()) {
        gl->glMatrixMode(GL_MODELVIEW);
        gl->glLoadMatrixf(m_view.GetElements());
    }
    // Kept apart from m_view, which each pass overwrites. Mouse drags work on the active camera
    // and need the view last computed for it, not that of a later pass with its own camera.
    if (camera == GetActiveCamera())
        m_activeView = m_view;
}

// Builds the projection twice from the same field of view, aspect and clip planes: once for
// OpenGL's matrix stack and once in m_projection. The depth terms differ, so one cannot replace
// the other: the first maps near to far onto -1 to 1, the second onto 0 to 1.
void LuPreviewGLManager::ComputeProjection(LuPass *pass)
{
    LuCamera *camera = GetPassCamera(pass);
    const float f = camera->GetFOV();
    const float n = camera->GetNearClipPlane();
    const float z = camera->GetFarClipPlane();
    float width = 0.0f, height = 0.0f;
    LuViewerPassSize(pass, static_cast<float>(m_viewportWidth),
                     static_cast<float>(m_viewportHeight), width, height);
    // A height of zero falls back to a square aspect instead of dividing by zero.
    const float a = height == 0.0f ? 1.0f : width / height;
    // The field of view is the full vertical angle in degrees, and the formulas need half of it in
    // radians: 45 degrees becomes about 0.3927.
    const float h = f * 0.5f * kDegreesToRadians;

    // The perspective OpenGL draws with, as gluPerspective makes it.
    if (const LuGLEntryPoints *gl = LuGLCurrent()) {
        // OpenGL reads the array column by column, so index 11 is the bottom row of the third
        // column and makes w equal to -z. With 45 degrees, an 800 by 600 target and planes 1 and
        // 1000, the entries are about 1.811 at [0], 2.414 at [5], -1.002 at [10] and -2.002 at
        // [14].
        float gluMatrix[16] = {};
        const float cotangent = std::sin(h) != 0.0f ? std::cos(h) / std::sin(h) : 1.0f;
        const float depth = n - z;
        gluMatrix[0] = a != 0.0f ? cotangent / a : cotangent;
        gluMatrix[5] = cotangent;
        gluMatrix[10] = depth != 0.0f ? (z + n) / depth : -1.0f;
        gluMatrix[11] = -1.0f;
        gluMatrix[14] = depth != 0.0f ? 2.0f * z * n / depth : 0.0f;
        gl->glMatrixMode(GL_PROJECTION);
        gl->glLoadMatrixf(gluMatrix);
        // Leaves the modelview matrix selected, so that later matrix calls do not change the
        // projection.
        gl->glMatrixMode(GL_MODELVIEW);
    }

    // The same values as a right-handed perspective in the row-vector form the predefined
    // variables carry.
    const float t = std::cos(h) != 0.0f ? n / std::cos(h) * std::sin(h) : 0.0f;
    // t and w are half the height and half the width of the near plane. With the numbers above
    // they are about 0.414 and 0.552, so n / w and n / t give the same 1.811 and 2.414 as the
    // OpenGL matrix.
    const float w = a * t;
    m_projection.SetEntries(0.0f);
    m_projection[0][0] = w != 0.0f ? n / w : 1.0f;
    m_projection[1][1] = t != 0.0f ? n / t : 1.0f;
    m_projection[2][2] = n != z ? z / (n - z) : 0.0f;
    m_projection[2][3] = -1.0f;
    m_projection[3][2] = n != z ? n * z / (n - z) : 0.0f;
    if (camera == GetActiveCamera())
        m_activeProjection = m_projection;
}

// --- mouse ---

void LuPreviewGLManager::OnButtonDown(int x, int y, int button, int keyFlags)
{
    m_mouseX = x;
    m_mouseY = y;
    const bool hasPasses = m_effect && m_effect->GetNumPasses() > 0;
    switch (button) {
    case 0:
        m_leftButton = 1;
        if (!hasPasses)
            break;
        // In this mode the mouse does not move the camera, so any drag is dropped and the mouse is
        // not captured.
        if (m_cameraMode == LU_VIEWER_CAMERA_MOUSE_INPUT) {
            m_dragMode = LU_VIEWER_DRAG_NONE;
            break;
        }
        if (m_window)
            m_window->SetMouseCapture(true);
        // The camera mode and the Ctrl key choose the kind of drag. A result of zero leaves
        // m_dragMode as it was.
        if (LuViewerDragType drag =
                LuViewerLeftButtonDrag(m_cameraMode, (keyFlags & LU_MK_CONTROL) != 0))
            m_dragMode = drag;
        break;
    case 1:
        m_rightButton = 1;
        if (hasPasses && m_cameraMode != LU_VIEWER_CAMERA_MOUSE_INPUT && m_window) {
            const unsigned int command = m_window->TrackPopupMenu(m_menu);
            // The menu took the button's release: the button is up again.
            m_rightButton = 0;
            // The choice goes through the window's command handler instead of straight to
            // HandleViewerCommand. Zero means nothing was chosen, the same number the separators
            // carry.
            if (command != 0)
                m_window->OnCommand(command, 0);
        }
        break;
    case 2:
        m_middleButton = 1;
        if (LuViewerDragType drag =
                hasPasses ? LuViewerMiddleButtonDrag(m_cameraMode) : LU_VIEWER_DRAG_NONE) {
            if (m_window)
                m_window->SetMouseCapture(true);
            m_dragMode = drag;
        }
        break;
    default:
        break;
    }
}

// Moves the camera by the step from the stored mouse position to the new one. The stored position
// must therefore be updated after the drag call; updated before it, each step would be zero.
void LuPreviewGLManager::OnMouseMove(int x, int y, int)
{
    if (m_dragMode == 0) {
        m_mouseX = x;
        m_mouseY = y;
        return;
    }
    m_cameraMoved = true;
    LuCamera *camera = GetActiveCamera();
    if (camera && m_effect && m_effect->GetNumPasses() > 0) {
        const LuRect viewport = {0, 0, m_viewportWidth, m_viewportHeight};
        LuViewerDragCamera(m_trackball, *camera, LuViewerDragType(m_dragMode), viewport,
                           m_activeView, m_activeProjection, {m_mouseX, m_mouseY}, {x, y});
    }
    m_mouseX = x;
    m_mouseY = y;
}

void LuPreviewGLManager::OnButtonUp(int x, int y, int button, int)
{
    m_mouseX = x;
    m_mouseY = y;
    if (button == 0)
        m_leftButton = 0;
    else if (button == 1)
        m_rightButton = 0;
    else if (button == 2)
        m_middleButton = 0;
    // The release of any button ends the drag, whichever button began it. The camera is announced
    // once here, not on every move.
    if (m_dragMode != 0) {
        if (m_window)
            m_window->SetMouseCapture(false);
        m_dragMode = 0;
        LuViewerAnnounceCamera(m_effect ? GetActiveCamera() : nullptr);
    }
}

// Zooms the active camera and announces it at once, since a wheel turn has no release that could
// do it later.
void LuPreviewGLManager::OnMouseWheel(int delta)
{
    m_middleButton = 1;
    LuCamera *camera = GetActiveCamera();
    if (camera && m_effect && m_effect->GetNumPasses() > 0) {
        LuViewerWheelZoom(m_trackball, *camera, delta);
        LuViewerAnnounceCamera(camera);
    }
    // A turn of the wheel is no held button.
    m_middleButton = 0;
}

// --- context menu ---

void LuPreviewGLManager::ToggleTriad()
{
    m_triadShown = !m_triadShown;
    SetMenuText(LU_GL_CMD_TRIAD, m_triadShown ? u"Hide Triad" : u"Show Triad");
}

void LuPreviewGLManager::ToggleBoundingBox()
{
    m_boundingBoxShown = !m_boundingBoxShown;
    SetMenuText(LU_GL_CMD_BOUNDING_BOX,
                m_boundingBoxShown ? u"Hide Bounding Box" : u"Show Bounding Box");
}

// Handles the menu commands and also the colour picker's change message, which shares this switch;
// param matters just for that message.
void LuPreviewGLManager::HandleViewerCommand(unsigned int command, intptr_t param)
{
    switch (command) {
    case LU_GL_CMD_FIT_MODEL:
        FitModelToScreen();
        break;
    case LU_GL_CMD_ORIGINAL_VIEW:
        ResetCamera();
        break;
    case LU_GL_CMD_FRONT_VIEW:
    case LU_GL_CMD_BACK_VIEW:
    case LU_GL_CMD_LEFT_VIEW:
    case LU_GL_CMD_RIGHT_VIEW:
    case LU_GL_CMD_TOP_VIEW:
    case LU_GL_CMD_BOTTOM_VIEW:
        SetStandardView(static_cast<int>(command));
        break;
    case LU_GL_CMD_TRIAD:
        ToggleTriad();
        break;
    case LU_GL_CMD_BOUNDING_BOX:
        ToggleBoundingBox();
        break;
    case LU_GL_CMD_CLEAR_COLOR:
        // The guarded pointer becomes null when the dialog is destroyed, so an open picker is
        // brought to the front and a closed one is made anew.
        if (m_colorPicker) {
            m_colorPicker->raise();
            m_colorPicker->activateWindow();
            m_colorPicker->setFocus();
        } else if (QWidget *view = m_window ? m_window->GetView() : nullptr) {
            CLuColorPickerDlg *picker = new CLuColorPickerDlg;
            if (picker->Create(view, u"OpenGL Preview Clear Color", m_clearColor, nullptr, nullptr,
                               nullptr, false, 0)) {
                picker->show();
                m_colorPicker = picker;
            } else {
                // The picker is stored only after Create succeeds, so on failure this is the one
                // place that still holds it and must delete it.
                delete picker;
            }
        }
        break;
    case LU_GL_CMD_CAMERA_SETTINGS:
        if (LuCamera *camera = GetActiveCamera())
            if (ILuApplication *app = getLuApp())
                m_cameraEditor = app->OpenEditor(camera, nullptr);
        break;
    case LU_WIN_MSG_COLOR_CHANGED:
        // param carries the address of the sending dialog, so a change from some other colour
        // picker causes no repaint.
        if (m_colorPicker && param == reinterpret_cast<intptr_t>(m_colorPicker.data()))
            RequestRepaint();
        break;
    default:
        break;
    }
}
