// The Direct3D viewer's window: it owns the device (creation with the user's formats or their
// fallbacks, recreation when a setting changes, reset after a resize or a lost device, one frame
// per paint) and the rendering manager, turns the view's input into manager calls, and keeps
// each effect's frame placement in the workspace's settings. It is a plain object over an
// ILuPreviewDx9View; the program's view (CLuPreviewDx9View) lives in a host MDI frame.
#pragma once

#include "LuD3DTypes.h"
#include "LuPreviewDx9ResizeState.h"
#include "LuPreviewDx9Settings.h"

#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>

class ILuPreviewDx9View;
class LuCamera;
class LuDx9;
class LuDx9Device;
class LuNode;
class LuPreviewDx9Manager;
class LuPreviewDx9PlugIn;
class QWidget;
struct LuWindowPlacementData;

class LuPreviewDx9Window
{
public:
    // The view is set by Create (the program) or AttachView (tests).
    explicit LuPreviewDx9Window(LuPreviewDx9PlugIn *plugIn);
    ~LuPreviewDx9Window();

    // --- creation (the plug-in's CreateViewer) ---
    // Asks the host for an MDI frame and puts the view into it. False, silently, for a missing
    // parent or effect, a failed frame, or a placement saved as closed while a workspace loads.
    bool Create(QWidget *parent, LuNode *effect, bool workspaceLoading);
    // A view made elsewhere (tests); the window does not own it.
    void AttachView(ILuPreviewDx9View *view);
    ILuPreviewDx9View *GetView() const { return m_view; }
    // Creates the manager and the device for a Direct3D effect. With a view whose GL context does
    // not exist yet, the device is made when it does (OnViewReady).
    bool AttachEffect(LuNode *effect);

    // --- host messages (the plug-in passes every one; always 0) ---
    int OnEvent(int message, intptr_t param1, intptr_t param2, const void *sender);

    // --- settings handed over by the plug-in ---
    void SetClearColor(uint32_t colorref);
    void SetDepthClearValue(float value);
    void SetStencilClearValue(int value);
    void SetDepthClearEnabled(bool enabled);
    // Forced off when the depth-stencil format has no stencil bits; returns what it kept.
    bool SetStencilClearEnabled(bool enabled);
    void SetRenderingPause(bool pause);
    void SetFont(const LuPreviewDx9FontDesc &font, uint32_t colorref);
    void SetIncludePath(const std::u16string &path);
    void SetCamera(const LuPreviewDx9CameraSettings &camera);
    void SetStartingDeviceType(bool hal);
    void SetDepthStencilFormat(int format);
    void SetBackBufferFormat(int format);
    void SetMultisampleType(int type);
    void SetRefreshRate(int mode);
    // Every setting at once with one device recreation.
    void ApplySettings(const LuPreviewDx9Settings &settings);
    // The plug-in's refresh-mode switch.
    void SetRefreshMode(int mode);
    int GetRefreshMode() const { return m_refreshMode; }
    int GetDepthStencilFormat() const { return m_depthStencilFormat; }
    int GetBackBufferFormat() const { return m_backBufferFormat; }
    int GetMultisampleType() const { return m_multisampleType; }

    // --- device (see the .cpp of the device part) ---
    bool InitializeDevice();
    LuHResult CreateQueryDevice();
    LuHResult CreateDevice();
    void SelectBackBufferFormat();
    bool SelectDepthStencilFormat();
    void SelectMultisampleType();
    void RecreateDevice();
    bool SetDeviceTypeAndInitialize(int type);
    void SwitchDeviceType(bool hal);
    void ReleaseDevice(bool releaseManagerObjects);
    LuHResult ResetDevice();
    LuHResult Resize();
    // One frame: the paint of the view.
    LuHResult Render();
    bool CheckDeviceFormat(uint32_t usage, LuD3DResourceType type, LuD3DFormat format);

    LuDx9Device *GetDevice() const { return m_device; }
    LuDx9 *GetD3D() const { return m_d3d; }
    const LuD3DCaps9 &GetCaps() const { return m_caps; }
    int GetDeviceType() const { return m_deviceType; }
    const LuD3DPresentParameters &GetPresentParameters() const { return m_parameters; }
    LuPreviewDx9Manager *GetManager() const { return m_manager.get(); }
    LuPreviewResizeState &GetResizeState() { return m_resize; }

    // --- input and window events from the view ---
    // The GL context exists now: a device waiting for it is made.
    void OnViewReady();
    void OnSize(int width, int height);
    void OnExitSizeMove();
    void OnMouseMove(int x, int y, unsigned keyFlags);
    // button: 0 left, 1 right, 2 middle.
    void OnButtonDown(int x, int y, int button, unsigned keyFlags);
    void OnButtonUp(int x, int y, int button, unsigned keyFlags);
    void OnMouseWheel(int x, int y, int delta, unsigned keyFlags);
    void OnKeyDown(int key);
    void OnKeyUp(int key);
    void OnCommand(int command);
    // The colour picker's change message (LU_WIN_MSG_COLOR_CHANGED) with the picker's window.
    void OnColorChanged(QWidget *picker);
    // The frame closes (it still sits in its sub-window): the placement is saved, marked hidden.
    void OnFrameClosing();
    // The view is going away: saves the placement (marked hidden) while it can still be read,
    // unregisters the frame, releases the device and the manager's resources. Then the plug-in
    // forgets the window.
    void OnDestroy();

    // --- per-effect placement ---
    bool LoadEffectPlacement(LuNode *effect, LuWindowPlacementData *out);
    bool SaveEffectPlacement(bool markHidden);

    // True while no device exists because making it failed (the view then paints the error).
    bool HasDeviceError() const { return m_deviceError; }

private:
    LuHResult CreateDeviceOfType(bool query);
    void PassSettingsToManager();
    // Moves and shows the frame as the placement says; true when its rectangle was taken (a
    // frame maximised now keeps its state).
    bool ApplyPlacement(const LuWindowPlacementData &placement);
    void FinishAttach();

    LuPreviewDx9PlugIn *m_plugIn;
    ILuPreviewDx9View *m_view = nullptr;
    std::unique_ptr<LuPreviewDx9Manager> m_manager;
    LuNode *m_pendingEffect = nullptr; // attached before the GL context existed
    bool m_waitingForView = false;
    LuNode *m_pendingShow = nullptr; // shown before the device existed
    bool m_deviceError = false;

    // Device state.
    LuDx9 *m_d3d = nullptr;
    LuDx9Device *m_device = nullptr;
    LuD3DCaps9 m_caps = {};
    LuD3DDisplayMode m_displayMode = {};
    LuD3DPresentParameters m_parameters = {};
    int m_deviceType = 1; // 1 HAL, 2 REF

    // Rendering settings handed to the manager.
    bool m_depthClearEnabled = true;
    bool m_stencilClearEnabled = false;
    bool m_renderingPause = false;
    float m_depthClearValue = 1.0f;
    int m_stencilClearValue = 0;
    uint32_t m_clearColor = 0;
    LuPreviewDx9FontDesc m_font;
    uint32_t m_fontColor = 0xFFFFFFFF; // ARGB
    // Device settings.
    int m_backBufferFormat = 22;
    int m_depthStencilFormat = 75;
    int m_multisampleType = 0;
    int m_refreshMode = 0;
    LuPreviewDx9CameraSettings m_camera;
    std::u16string m_includePath = u".";

    LuPreviewResizeState m_resize;
};

// A Windows COLORREF 0x00BBGGRR as the ARGB value 0xFFRRGGBB.
uint32_t LuPreviewColorRefToArgb(uint32_t colorref);
