// View state the plug-ins share: the viewers' camera mode, the preview window that shows the
// active effect, and the arrangement of the docking panes kept in the settings.
#include "CLuApplication.h"
#include "CLuMDIChildFrame.h"
#include "CLuMainFrameWindow.h"
#include "CLuPlugInManager.h"
#include "CLuRegistryManager.h"
#include "ILuWindowSystem.h"
#include "LuDockingLayout.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuGeneralPreferenceData.h"
#include "LuPaneIDs.h"
#include "LuRegistryBranch.h"
#include "LuWindowMessage.h"

#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <string_view>

namespace {

std::u16string_view Text(const LuWChar *text)
{
    return text ? std::u16string_view(text) : std::u16string_view();
}

// The viewers' frames are MDI children; the sub-window that holds one is what the MDI area
// activates.
QMdiSubWindow *SubWindowOf(QWidget *window)
{
    for (QWidget *w = window; w; w = w->parentWidget())
        if (QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(w))
            return sub;
    return nullptr;
}

// A viewer frame closed while the workspace was replaced (opening the workspace shown, for one)
// is deleted only once the event loop runs, and its viewer still hands it out until then:
// shown again, it would vanish a moment later. It goes now, so that its viewer makes a new one.
void DeleteClosingFrame(QWidget *frame)
{
    auto *closing = qobject_cast<CLuMDIChildFrame *>(frame);
    if (!closing || !closing->IsClosing())
        return;
    if (QMdiSubWindow *sub = SubWindowOf(frame))
        delete sub;
    else
        delete frame;
}

// The dock position a pane is first created at before a layout places it.
int DefaultPanePosition(int paneID)
{
    switch (paneID) {
    case LU_PANE_WORKSPACE:
        return 1;
    case LU_PANE_ARTIST_EDITOR:
        return 2;
    case LU_PANE_OUTPUT:
        return 4;
    default:
        return 0;
    }
}

// The panes of the main frame as a layout sees them: docks named "pane_<id>" whose host windows
// the application hands out through its pane operations.
class CLuApplicationLayoutSite final : public ILuDockingLayoutSite
{
public:
    explicit CLuApplicationLayoutSite(CLuApplication &application)
        : app(application)
    {}

    QMainWindow *GetLayoutWindow() override { return app.GetMainFrame(); }
    void DestroyPanes(bool pluginPanesOnly) override
    {
        if (CLuMainFrameWindow *frame = app.GetMainFrame())
            frame->DestroyPanes(pluginPanesOnly);
    }
    bool CreateEmptyPane(int paneID, const std::u16string &title) override
    {
        return app.CreatePane(paneID, title.c_str(), DefaultPanePosition(paneID), nullptr) !=
               nullptr;
    }
    bool RestorePaneContent(int paneID) override
    {
        if (paneID == LU_PANE_OUTPUT)
            app.CreateOutputWindow();
        else
            app.Broadcast(LU_MSG_RESTORE_PANE, paneID, 0, nullptr);
        QWidget *host = app.FindPane(paneID);
        return host && !host->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty();
    }
    void DestroyPane(int paneID) override
    {
        // Through the frame, which keeps its map of panes in step.
        if (CLuMainFrameWindow *frame = app.GetMainFrame())
            frame->DestroyPane(paneID);
    }

private:
    CLuApplication &app;
};

} // namespace

// --- camera ---

void CLuApplication::SetCameraMode(int mode)
{
    cameraMode = mode;
    if (!plugInManager)
        return;
    // Straight to each viewer: the broadcast block does not hold it back, and no other plug-in
    // hears it.
    CLuPlugInList viewers = plugInManager->GetTypeList(LU_PLUGIN_TYPE_EFFECT_VIEWER);
    for (CLuPlugInData *viewer : viewers)
        viewer->plugIn->MessageHandler(LU_MSG_CAMERA_MODE, mode, 0, nullptr);
}

void CLuApplication::ResetCamera()
{
    if (!plugInManager)
        return;
    CLuPlugInList viewers = plugInManager->GetTypeList(LU_PLUGIN_TYPE_EFFECT_VIEWER);
    for (CLuPlugInData *viewer : viewers)
        viewer->plugIn->MessageHandler(LU_MSG_CAMERA_HOME, 0, 0, nullptr);
}

// --- preview ---

void CLuApplication::RefreshPreview()
{
    LuEffect *effect = workspace ? workspace->GetActiveEffect() : nullptr;
    auto close = [this](QWidget *window) {
        if (windowSystem && windowSystem->IsWindow(window))
            windowSystem->SendMessage(window, LU_WM_CLOSE, 0, 0);
        else if (window)
            window->close();
    };
    if (workspace && effect) {
        std::u16string_view api = Text(effect->GetAPI().GetBuffer());
        CLuPlugInList viewers;
        if (plugInManager)
            viewers = plugInManager->GetTypeList(LU_PLUGIN_TYPE_EFFECT_VIEWER);
        // A viewer with an empty API text never matches.
        auto matches = [api](CLuPlugInData *viewer) {
            std::u16string_view own = Text(viewer->info.api);
            return !own.empty() && own == api;
        };
        for (CLuPlugInData *data : viewers) {
            if (matches(data))
                continue;
            ILuEffectViewerPlugIn *viewer = static_cast<ILuEffectViewerPlugIn *>(data->plugIn);
            if (QWidget *frame = viewer->GetViewerFrame()) {
                close(frame);
                previewWindow = nullptr;
            }
        }
        for (CLuPlugInData *data : viewers) {
            if (!matches(data))
                continue;
            ILuEffectViewerPlugIn *viewer = static_cast<ILuEffectViewerPlugIn *>(data->plugIn);
            DeleteClosingFrame(viewer->GetViewerFrame());
            if (QWidget *frame = viewer->GetViewerFrame()) {
                // The frame the viewer already shows is the preview from now on.
                previewWindow = frame;
                frame->show();
                QMdiArea *area = qobject_cast<QMdiArea *>(GetMDIClientWindow());
                if (QMdiSubWindow *sub = SubWindowOf(frame))
                    if (area)
                        area->setActiveSubWindow(sub);
            } else {
                previewWindow = viewer->CreateViewer(GetMDIClientWindow(), effect);
            }
        }
    } else if (workspace) {
        if (previewWindow)
            close(previewWindow);
        previewWindow = nullptr;
    }
    BroadcastToType(LU_PLUGIN_TYPE_EFFECT_VIEWER, LU_MSG_SHOW_EFFECT,
                    reinterpret_cast<intptr_t>(effect), 0, nullptr);
    if (previewWindow) {
        previewWindow->update();
        ResumeIdleProcessing();
    }
}

void CLuApplication::OnTogglePreview()
{
    if (previewWindow) {
        QWidget *window = previewWindow;
        previewWindow = nullptr;
        if (windowSystem && windowSystem->IsWindow(window))
            windowSystem->SendMessage(window, LU_WM_CLOSE, 0, 0);
        else
            window->close();
    } else {
        RefreshPreview();
        // Nothing to show: the status says why.
        LuEffect *effect = workspace ? workspace->GetActiveEffect() : nullptr;
        if (!previewWindow && !effect)
            SetStatusText(u"No preview: the workspace has no active effect.");
        else if (!previewWindow)
            SetStatusText((u"No preview: no viewer plug-in shows " +
                           std::u16string(Text(effect->GetAPI().GetBuffer())) + u" effects.")
                              .c_str());
    }
    if (mainFrame) {
        mainFrame->raise();
        mainFrame->activateWindow();
    }
}

QWidget *CLuApplication::GetPreviewWindow()
{
    return previewWindow;
}

bool CLuApplication::IsPreviewVisible()
{
    return previewWindow && previewWindow->isVisible();
}

// --- docking layout ---

bool CLuApplication::SaveDockingLayout(bool toWorkspace)
{
    if (!registryManager)
        return false;
    bool stored = false;
    if (mainFrame) {
        CLuApplicationLayoutSite site(*this);
        std::u16string text = LuDockingLayout::Save(site, !toWorkspace);
        LuRegistryBranch *branch = toWorkspace ? registryManager->GetLocalPlugInBranch()
                                               : registryManager->GetGlobalPlugInBranch();
        if (branch && !text.empty()) {
            branch->SetTextDataBlock(text.c_str());
            stored = true;
        }
    }
    if (!toWorkspace)
        registryManager->SetInt(registryManager->GetGlobalSection(u"MainApp Data"),
                                u"CAMERA_UI_MODE", cameraMode);
    return stored;
}

bool CLuApplication::RestoreDockingLayout(bool fromWorkspace)
{
    LuGeneralPreferenceData preferences;
    GetGeneralPreferences(&preferences);
    if (preferences.restoreDockingWindowSettings == 0)
        return true;
    if (!registryManager)
        return false;
    // Pane icons live with their docks and the Window menu's actions, so destroying the panes
    // takes the workspace's plug-in pane icons along; nothing is kept apart to clear.
    bool restored = false;
    const LuWChar *text = DockingLayoutText(fromWorkspace);
    if (text && text[0] && mainFrame) {
        CLuApplicationLayoutSite site(*this);
        restored = LuDockingLayout::Restore(site, text);
    }
    if (!fromWorkspace)
        RestoreCameraMode();
    RecalcFrameLayout();
    return restored;
}

const LuWChar *CLuApplication::DockingLayoutText(bool fromWorkspace)
{
    if (!registryManager)
        return nullptr;
    LuRegistryBranch *branch = fromWorkspace ? registryManager->GetLocalPlugInBranch()
                                             : registryManager->GetGlobalPlugInBranch();
    return branch ? branch->GetTextDataBlock() : nullptr;
}

bool CLuApplication::HasDockingLayout(bool fromWorkspace)
{
    LuGeneralPreferenceData preferences;
    GetGeneralPreferences(&preferences);
    const LuWChar *text =
        preferences.restoreDockingWindowSettings != 0 ? DockingLayoutText(fromWorkspace) : nullptr;
    return text && text[0];
}

void CLuApplication::RestoreCameraMode()
{
    if (!registryManager)
        return;
    int mode = registryManager->GetInt(registryManager->GetGlobalSection(u"MainApp Data"),
                                       u"CAMERA_UI_MODE", 4);
    SetCameraMode(mode >= 1 && mode <= 5 ? mode : 4);
}

void CLuApplication::SaveDockingLayout()
{
    SaveDockingLayout(true);
}

void CLuApplication::RestoreDockingLayout()
{
    RestoreDockingLayout(true);
}
