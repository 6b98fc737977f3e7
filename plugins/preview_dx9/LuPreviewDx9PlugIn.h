// The Direct3D viewer plug-in: an effect viewer for effects of the API "D3D". It creates and
// owns the one preview window, keeps the viewer's settings in the application's settings and
// each effect's frame placement in the workspace's settings, passes every host message to the
// window, and adds the viewer's page to the preferences sheet.
#pragma once

#include "ILuPlugIn.h"
#include "LuPreviewDx9Settings.h"

#include <QPointer>

class CLuPreviewPropertiesDlg;
class LuCamera;
class LuNode;
class LuPreviewDx9Window;

class LuPreviewDx9PlugIn final : public ILuEffectViewerPlugIn
{
public:
    LuPreviewDx9PlugIn();
    ~LuPreviewDx9PlugIn() override;

    // --- ILuPlugIn and ILuEffectViewerPlugIn ---
    bool Initialize() override;
    void Uninitialize() override;
    LuPlugInInfo *GetPlugInInfo() override;
    // Always 0; messages the plug-in sent itself are dropped.
    int MessageHandler(int message, intptr_t param1, intptr_t param2,
                       const LuPlugInID *sender) override;
    bool HasPropertyDlg() override;
    QWidget *AddPropertyDlg(QWidget *parent) override;
    void SetRefreshMode(int mode) override;
    int GetRefreshMode() override;
    void Reserved() override;
    // Opens the preview for the effect; while a preview exists it is that preview's frame that
    // is shown and returned (there is one window at a time).
    QWidget *CreateViewer(QWidget *parent, LuNode *effect) override;
    QWidget *GetViewerFrame() override;

    // --- the preferences page's operations ---
    void SetStartingDeviceType(bool hal);
    void SetDepthStencilFormat(int format);
    void SetBackBufferFormat(int format);
    void SetMultisampleType(int type);
    void SetRefreshRate(int mode);
    void SetDepthClearEnabled(bool enabled);
    // Returns whether stencil clearing is on afterwards (the window refuses it for a format
    // without stencil bits).
    bool SetStencilClearEnabled(bool enabled);
    void SetDepthClearValue(float value);
    // Keeps the value limited to what the depth-stencil format's stencil bits hold and returns
    // the value kept.
    int SetStencilClearValue(int value);
    int GetStencilClearValue() const { return m_settings.stencilClearValue; }
    void SetRenderingPause(bool pause);
    void SetFont(const LuPreviewDx9FontDesc &font, uint32_t colorref);
    void SetIncludePath(const std::u16string &path);
    void SetDefaultClearColor(uint32_t colorref);
    void SetCamera(const LuCamera &camera);
    int GetDepthStencilFormat();
    int GetBackBufferFormat();
    int GetMultisampleType();
    void LoadPreferences();
    void SavePreferences();
    void ApplyPreferences();

    // The window's frame is gone: preferences saved, the window forgotten.
    void OnViewerDestroyed(LuPreviewDx9Window *window);

    LuPreviewDx9Window *GetWindow() const { return m_window; }
    // A window made on a view of its own (tests draw on an EGL view): the plug-in passes the
    // host's messages to it as to its own; null forgets it.
    void SetWindow(LuPreviewDx9Window *window) { m_window = window; }
    const LuPreviewDx9Settings &GetSettings() const { return m_settings; }
    LuPreviewDx9Settings &Settings() { return m_settings; }
    CLuPreviewPropertiesDlg *GetPropertiesPage() const;
    bool IsWorkspaceLoading() const { return m_workspaceLoading; }

    // Deletes the saved placements of effects that no longer exist in the active workspace
    // (LU_MSG_NODE_REMOVED); inside an open undo operation the deletion can be undone.
    void PurgeEffectPlacements();
    // The answer to a compile request while no preview exists.
    void ReportCompileWithoutViewer(LuNode *node);

private:
    void HandSettingsToWindow();

    LuPlugInInfo m_info; // first data member: the host reads the descriptor through it
    LuPreviewDx9Window *m_window = nullptr;
    // Cleared when the page is destroyed with the sheet.
    QPointer<CLuPreviewPropertiesDlg> m_page;
    LuPreviewDx9Settings m_settings;
    bool m_workspaceLoading = false;
};
