// The viewer window: creation in a host MDI frame, the settings it hands to the manager, the
// view's input, and the per-effect frame placement.
#include "LuPreviewDx9Window.h"

#include "CLuPreviewDx9View.h"
#include "ILuApplication.h"
#include "ILuPreviewDx9View.h"
#include "ILuRegistryManager.h"
#include "LuDx9Device.h"
#include "LuEffect.h"
#include "LuGfxFormat.h"
#include "LuMFCMessages.h"
#include "LuPreviewDx9Log.h"
#include "LuPreviewDx9Manager.h"
#include "LuPreviewDx9Menu.h"
#include "LuPreviewDx9PlugIn.h"
#include "LuRegistryBranch.h"
#include "LuViewerPlacement.h"
#include "LuWindowData.h"
#include "LuWindowPlacementData.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

const char16_t kSection[] = u"LuPreviewDx9Window";
const int kShowMaximized = 3;

QMdiSubWindow *SubWindowOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(w))
            return sub;
    return nullptr;
}

// Tells the window that its frame closes, while the frame still sits in its sub-window: the
// placement can be read then, not once the host has taken the sub-window down.
class FrameCloseWatcher final : public QObject
{
public:
    FrameCloseWatcher(LuPreviewDx9Window *window, QWidget *frame)
        : QObject(frame)
        , m_window(window)
    {
        frame->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && watched == parent())
            m_window->OnFrameClosing();
        return QObject::eventFilter(watched, event);
    }

private:
    LuPreviewDx9Window *m_window;
};

} // namespace

uint32_t LuPreviewColorRefToArgb(uint32_t colorref)
{
    uint32_t r = colorref & 0xFF, g = (colorref >> 8) & 0xFF, b = (colorref >> 16) & 0xFF;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

LuPreviewDx9Window::LuPreviewDx9Window(LuPreviewDx9PlugIn *plugIn)
    : m_plugIn(plugIn)
{}

LuPreviewDx9Window::~LuPreviewDx9Window()
{
    ReleaseDevice(true);
    m_manager.reset();
}

// --- creation ---

bool LuPreviewDx9Window::Create(QWidget *parent, LuNode *effect, bool workspaceLoading)
{
    ILuApplication *app = getLuApp();
    if (!parent || !effect || !m_plugIn || !app)
        return false;
    LuWindowPlacementData placement;
    bool placed = LoadEffectPlacement(effect, &placement);
    if (placed && placement.visible == 0 && workspaceLoading)
        return false;
    QWidget *frame = app->CreateMDIChildFrame();
    if (!frame)
        return false;
    QMdiSubWindow *sub = SubWindowOf(frame);
    if (sub)
        sub->setGeometry(0, 0, 350, 350);
    CLuPreviewDx9View *view = new CLuPreviewDx9View(frame, this);
    view->setObjectName(QStringLiteral("DirectX 9.0 Preview Window"));
    view->setWindowTitle(QStringLiteral("DirectX 9.0 Preview Window"));
    view->setGeometry(frame->rect());
    view->show();
    m_view = view;
    frame->setWindowTitle(QStringLiteral("DirectX 9.0 Preview Window"));
    const QIcon *icon = app->GetIcon(7, 0);
    if (icon)
        frame->setWindowIcon(*icon);
    app->RegisterWindow(frame, LU_WINDOW_KIND_MDI_CHILD, true, icon ? *icon : QIcon(), false, 0);
    view->setCursor(Qt::ArrowCursor);
    if (placed)
        ApplyPlacement(placement);
    else if (sub)
        sub->showNormal();
    app->RecalcFrameLayout();
    app->UpdateTitle();
    if (sub)
        if (QMdiArea *area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    new FrameCloseWatcher(this, frame);
    return true;
}

void LuPreviewDx9Window::AttachView(ILuPreviewDx9View *view)
{
    m_view = view;
}

bool LuPreviewDx9Window::ApplyPlacement(const LuWindowPlacementData &placement)
{
    QMdiSubWindow *sub =
        m_view ? qobject_cast<QMdiSubWindow *>(m_view->GetPlacementWindow()) : nullptr;
    if (!sub)
        return false;
    // A frame maximised now stays so; any other takes the stored rectangle as the one it shows
    // normally, also when it is maximised from here on: restoring it goes back to that place.
    const bool wasMaximized = sub->isMaximized();
    if (!wasMaximized)
        sub->setGeometry(placement.x, placement.y, placement.width, placement.height);
    if (placement.showStatus == kShowMaximized)
        sub->showMaximized();
    else if (!wasMaximized)
        sub->showNormal();
    return !wasMaximized;
}

bool LuPreviewDx9Window::AttachEffect(LuNode *effect)
{
    if (!effect || effect->GetAPI() != u"D3D")
        return false;
    m_manager = std::make_unique<LuPreviewDx9Manager>(this);
    m_pendingEffect = effect;
    if (!m_view || !m_view->IsTargetReady()) {
        // The GL context comes with the view's first show: the device is made then.
        m_waitingForView = true;
        return true;
    }
    FinishAttach();
    return true;
}

void LuPreviewDx9Window::FinishAttach()
{
    m_waitingForView = false;
    m_deviceError = !InitializeDevice();
    PassSettingsToManager();
    int width = 0, height = 0;
    if (m_view)
        m_view->GetClientSize(width, height);
    m_resize.SetBackBufferSize(width, height);
    m_manager->SetViewportSize(width, height);
    m_manager->ResetViewState();
    m_manager->CopyCameraSettings(m_camera);
    m_manager->RestoreDeviceObjects();
    if (m_pendingShow && m_device) {
        LuNode *effect = m_pendingShow;
        m_pendingShow = nullptr;
        m_manager->SetEffect(effect);
    }
}

void LuPreviewDx9Window::OnViewReady()
{
    if (m_waitingForView && m_manager)
        FinishAttach();
}

void LuPreviewDx9Window::PassSettingsToManager()
{
    if (!m_manager)
        return;
    m_manager->SetClearColor(m_clearColor);
    m_manager->EnableDepthClear(m_depthClearEnabled);
    m_manager->EnableStencilClear(m_stencilClearEnabled);
    m_manager->SetDepthClearValue(m_depthClearValue);
    m_manager->SetStencilClearValue(m_stencilClearValue);
    m_manager->SetOnDemandRendering(m_renderingPause);
    m_manager->SetFontDescription(m_font);
    m_manager->SetFontColor(m_fontColor);
    m_manager->SetHLSLIncludePath(m_includePath);
}

// --- host messages ---

int LuPreviewDx9Window::OnEvent(int message, intptr_t param1, intptr_t param2, const void *sender)
{
    LuNode *node = reinterpret_cast<LuNode *>(param1);
    if (message == LU_MSG_SHOW_EFFECT && m_manager) {
        LuEffect *current = m_manager->GetEffect();
        if (current && node != current)
            SaveEffectPlacement(true);
        LuWindowPlacementData placement;
        if (node && LoadEffectPlacement(node, &placement) && ApplyPlacement(placement) &&
            placement.showStatus != kShowMaximized) {
            int width = 0, height = 0;
            m_view->GetClientSize(width, height);
            if (width != m_resize.BackBufferWidth() || height != m_resize.BackBufferHeight()) {
                m_manager->Cleanup(1);
                m_resize.SetBackBufferSize(width, height);
                m_resize.SetResizePending(false);
                Resize();
            }
        }
    }
    if ((message == LU_MSG_SET_EFFECT || message == LU_MSG_SHOW_EFFECT) && !m_device &&
        m_waitingForView && node && node->IsKindOf(u"LuEffect") && node->GetAPI() == u"D3D")
        m_pendingShow = node;
    if (message == LU_MSG_RENDER_NOW && m_view)
        m_view->RenderNow();
    if (m_manager)
        m_manager->OnEvent(message, param1, param2, sender);
    return 0;
}

// --- settings ---

void LuPreviewDx9Window::SetClearColor(uint32_t colorref)
{
    m_clearColor = colorref;
    if (m_manager)
        m_manager->SetClearColor(colorref);
}

void LuPreviewDx9Window::SetDepthClearValue(float value)
{
    m_depthClearValue = value;
    if (m_manager)
        m_manager->SetDepthClearValue(value);
}

void LuPreviewDx9Window::SetStencilClearValue(int value)
{
    m_stencilClearValue = LuPreviewLimitStencilClearValue(m_depthStencilFormat, value);
    if (m_manager)
        m_manager->SetStencilClearValue(m_stencilClearValue);
}

void LuPreviewDx9Window::SetDepthClearEnabled(bool enabled)
{
    m_depthClearEnabled = enabled;
    if (m_manager)
        m_manager->EnableDepthClear(enabled);
}

bool LuPreviewDx9Window::SetStencilClearEnabled(bool enabled)
{
    m_stencilClearEnabled =
        enabled && LuGfxDoesFormatHaveStencilBuffer(uint32_t(m_depthStencilFormat));
    if (m_manager)
        m_manager->EnableStencilClear(m_stencilClearEnabled);
    return m_stencilClearEnabled;
}

void LuPreviewDx9Window::SetRenderingPause(bool pause)
{
    m_renderingPause = pause;
    if (m_manager)
        m_manager->SetOnDemandRendering(pause);
}

void LuPreviewDx9Window::SetFont(const LuPreviewDx9FontDesc &font, uint32_t colorref)
{
    m_font = font;
    m_fontColor = LuPreviewColorRefToArgb(colorref);
    if (m_manager) {
        m_manager->SetFontDescription(font);
        m_manager->SetFontColor(m_fontColor);
        if (m_device)
            m_manager->CreateRenderingFont();
    }
}

void LuPreviewDx9Window::SetIncludePath(const std::u16string &path)
{
    m_includePath = path;
    if (m_manager)
        m_manager->SetHLSLIncludePath(path);
}

void LuPreviewDx9Window::SetCamera(const LuPreviewDx9CameraSettings &camera)
{
    m_camera = camera;
    if (m_manager)
        m_manager->CopyCameraSettings(camera);
}

void LuPreviewDx9Window::SetStartingDeviceType(bool hal)
{
    m_deviceType = hal ? LU_D3DDEVTYPE_HAL : LU_D3DDEVTYPE_REF;
}

void LuPreviewDx9Window::SetDepthStencilFormat(int format)
{
    m_depthStencilFormat = format;
    RecreateDevice();
    // The stencil clear value must fit the stencil bits of the format kept.
    SetStencilClearValue(m_stencilClearValue);
}

void LuPreviewDx9Window::SetBackBufferFormat(int format)
{
    m_backBufferFormat = format;
    RecreateDevice();
}

void LuPreviewDx9Window::SetMultisampleType(int type)
{
    m_multisampleType = type;
    RecreateDevice();
}

void LuPreviewDx9Window::SetRefreshRate(int mode)
{
    m_refreshMode = mode;
    RecreateDevice();
}

void LuPreviewDx9Window::SwitchDeviceType(bool hal)
{
    m_deviceType = hal ? LU_D3DDEVTYPE_HAL : LU_D3DDEVTYPE_REF;
    RecreateDevice();
}

void LuPreviewDx9Window::ApplySettings(const LuPreviewDx9Settings &s)
{
    m_depthClearEnabled = s.depthClearEnabled;
    m_stencilClearEnabled =
        s.stencilClearEnabled && LuGfxDoesFormatHaveStencilBuffer(uint32_t(s.depthStencilFormat));
    m_depthClearValue = s.depthClearValue;
    m_stencilClearValue =
        LuPreviewLimitStencilClearValue(s.depthStencilFormat, s.stencilClearValue);
    m_renderingPause = s.renderingPause;
    m_clearColor = s.defaultClearColor;
    m_font = s.font;
    m_fontColor = LuPreviewColorRefToArgb(s.fontColor);
    m_backBufferFormat = s.backBufferFormat;
    m_depthStencilFormat = s.depthStencilFormat;
    m_multisampleType = s.multisampleType;
    m_includePath = s.includePath;
    m_camera = s.camera;
    m_refreshMode = s.refreshRate;
    RecreateDevice();
    PassSettingsToManager();
    if (m_manager)
        m_manager->CopyCameraSettings(m_camera);
}

void LuPreviewDx9Window::SetRefreshMode(int mode)
{
    if (mode == m_refreshMode)
        return;
    m_refreshMode = mode;
    if (m_manager)
        m_manager->SwitchRefreshMode(mode);
}

// --- input from the view ---

void LuPreviewDx9Window::OnSize(int width, int height)
{
    bool maximized = m_view && m_view->IsFrameMaximized();
    LuPreviewResizeState::ActionType action = m_resize.OnSize(width, height, maximized);
    if (action == LuPreviewResizeState::LU_RESIZE_NONE)
        return;
    if (action == LuPreviewResizeState::LU_RESIZE_RESET && m_manager &&
        m_deviceType == LU_D3DDEVTYPE_REF)
        m_manager->DrawCameraFrameIfIdle();
    if (m_device && m_manager)
        Resize();
    if (m_view)
        m_view->Invalidate();
}

void LuPreviewDx9Window::OnExitSizeMove()
{
    int width = 0, height = 0;
    if (m_view)
        m_view->GetClientSize(width, height);
    if (m_resize.OnExitSizeMove(width, height) == LuPreviewResizeState::LU_RESIZE_RESET &&
        m_device && m_manager)
        ResetDevice();
    if (m_manager && m_device && m_d3d)
        m_manager->DrawCameraFrameIfIdle();
    if (m_view)
        m_view->Invalidate();
}

void LuPreviewDx9Window::OnMouseMove(int x, int y, unsigned keyFlags)
{
    if (m_device && m_manager)
        m_manager->OnMouseMove(x, y, keyFlags);
    if (m_view)
        m_view->Invalidate();
}

void LuPreviewDx9Window::OnButtonDown(int x, int y, int button, unsigned keyFlags)
{
    if (m_view)
        m_view->SetViewFocus();
    if (m_device && m_manager)
        m_manager->OnButtonDown(x, y, button, keyFlags);
    if (m_view)
        m_view->Invalidate();
}

void LuPreviewDx9Window::OnButtonUp(int x, int y, int button, unsigned keyFlags)
{
    if (m_device && m_manager)
        m_manager->OnButtonUp(x, y, button, keyFlags);
    if (m_view)
        m_view->Invalidate();
}

void LuPreviewDx9Window::OnMouseWheel(int x, int y, int delta, unsigned keyFlags)
{
    if (m_device && m_manager)
        m_manager->OnMouseWheel(x, y, delta, keyFlags);
    if (m_view)
        m_view->Invalidate();
}

void LuPreviewDx9Window::OnKeyDown(int key)
{
    if (m_device && m_manager)
        m_manager->OnKeyDown(key);
    if (m_view)
        m_view->Invalidate();
}

void LuPreviewDx9Window::OnKeyUp(int)
{
    if (m_view)
        m_view->Invalidate();
}

void LuPreviewDx9Window::OnCommand(int command)
{
    if (command == LU_PREVIEW_CMD_HAL || command == LU_PREVIEW_CMD_REF) {
        // The device is made again even when the type did not change.
        SwitchDeviceType(command == LU_PREVIEW_CMD_HAL);
    } else if (m_device && m_manager && command >= LU_PREVIEW_CMD_CLEAR_COLOR &&
               command <= LU_PREVIEW_CMD_CAMERA_SETTINGS && command != LU_PREVIEW_CMD_DEVICE_TYPE) {
        m_manager->HandleViewerCommand(command, 0);
    }
    if (m_view)
        m_view->Invalidate();
}

void LuPreviewDx9Window::OnColorChanged(QWidget *picker)
{
    if (m_manager)
        m_manager->HandleViewerCommand(LU_WIN_MSG_COLOR_CHANGED,
                                       reinterpret_cast<intptr_t>(picker));
}

void LuPreviewDx9Window::OnFrameClosing()
{
    SaveEffectPlacement(true);
}

void LuPreviewDx9Window::OnDestroy()
{
    SaveEffectPlacement(true);
    ILuApplication *app = getLuApp();
    if (app && m_view && m_view->GetFrame())
        app->UnregisterWindow(m_view->GetFrame());
    if (m_manager)
        m_manager->CleanupAllResources(1);
    ReleaseDevice(true);
    m_manager.reset();
    m_view = nullptr;
    if (m_plugIn)
        m_plugIn->OnViewerDestroyed(this);
}

// --- per-effect placement ---

bool LuPreviewDx9Window::LoadEffectPlacement(LuNode *effect, LuWindowPlacementData *out)
{
    return LuViewerLoadEffectPlacement(kSection, effect, out);
}

bool LuPreviewDx9Window::SaveEffectPlacement(bool markHidden)
{
    if (!m_manager)
        return false;
    LuEffect *effect = m_manager->GetEffect();
    if (!effect)
        return true;
    // Without its frame's sub-window (a view without one, or a frame the host is taking down)
    // there is no placement to read, and the stored one stays.
    QWidget *window = m_view ? m_view->GetPlacementWindow() : nullptr;
    ILuApplication *app = getLuApp();
    ILuRegistryManager *registry = app ? app->GetRegistryManager() : nullptr;
    LuWindowPlacementData placement;
    const bool read = window && registry && registry->GetWindowPlacementData(window, &placement);
    return LuViewerSaveEffectPlacement(kSection, effect, read ? &placement : nullptr, markHidden);
}
