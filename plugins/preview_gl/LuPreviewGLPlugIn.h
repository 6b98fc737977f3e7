// The OpenGL viewer plug-in: the effect viewer for OpenGL effects. It owns the one viewer window
// while it is open, keeps one saved window placement per effect in the workspace's settings,
// and answers compile requests that arrive while no window is open.
#pragma once

#include "ILuPlugIn.h"

#include <functional>

class LuNode;
class LuPreviewGLWindow;

class LuPreviewGLPlugIn : public ILuEffectViewerPlugIn
{
public:
    LuPreviewGLPlugIn();
    // Deletes the viewer window when one is open (which closes it).
    ~LuPreviewGLPlugIn() override;

    bool Initialize() override;
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &m_info; }
    int MessageHandler(int message, intptr_t param1, intptr_t param2,
                       const LuPlugInID *sender) override;
    void SetRefreshMode(int) override {}
    int GetRefreshMode() override { return 0; }
    void Reserved() override {}
    QWidget *CreateViewer(QWidget *mdiClient, LuNode *effect) override;
    QWidget *GetViewerFrame() override;

    // The window's last act before it goes.
    void ForgetWindow(LuPreviewGLWindow *window);
    void PurgeEffectPlacements(bool recordUndo);
    void RenameEffectPlacements(LuNode *node, const LuWChar *oldName);
    void SaveState();
    void ReportCompileWithoutViewer(LuNode *node);

    LuPreviewGLWindow *GetWindow() const { return m_window; }
    bool IsWorkspaceLoading() const { return m_workspaceLoading; }
    // How the plug-in makes its window: the Qt view by default; tests give their own.
    void SetWindowFactory(std::function<LuPreviewGLWindow *()> factory)
    {
        m_windowFactory = std::move(factory);
    }

private:
    LuPlugInInfo m_info;
    LuPreviewGLWindow *m_window = nullptr;
    bool m_workspaceLoading = false;
    std::function<LuPreviewGLWindow *()> m_windowFactory;
};
