/*
 * Connects the host to a single preview window. m_settings is the state the parts share: the
 * registry is loaded into it, HandSettingsToWindow passes it to a new window before Create, and
 * the preferences page's setters change it first and then the window, if one is open. Where the
 * window may keep another value than the one asked for, the plug-in reads it back into m_settings.
 * MessageHandler lets the window see a message before the plug-in does its own registry work. When
 * a viewer goes away, OnViewerDestroyed saves the settings and clears m_window.
 */
#include "LuPreviewDx9PlugIn.h"

#include "CLuPreviewPropertiesDlg.h"
#include "ILuApplication.h"
#include "ILuPreviewDx9View.h"
#include "ILuRegistryManager.h"
#include "LuBuiltInPlugInIDs.h"
#include "LuCamera.h"
#include "LuColorPicker.h"
#include "LuEffectWorkspace.h"
#include "LuPreviewDx9Log.h"
#include "LuPreviewDx9Reports.h"
#include "LuPreviewDx9Window.h"
#include "LuRegistryBranch.h"
#include "LuSnapshotUndoOp.h"
#include "LuStr.h"
#include "LuViewerPlacement.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Names the section in the workspace's local registry that holds frame placements. The global
// preferences branch in LuPreviewDx9Settings.cpp has the same name but lies under another section,
// so the two are separate stores.
const char16_t kSection[] = u"LuPreviewDx9Window";

// Null without an application. Callers either test the result or pass it to the settings
// functions, which return false for a null registry.
ILuRegistryManager *Registry()
{
    ILuApplication *app = getLuApp();
    return app ? app->GetRegistryManager() : nullptr;
}

} // namespace

LuPreviewDx9PlugIn::LuPreviewDx9PlugIn()
{
    m_info.plugInType = LU_PLUGIN_TYPE_EFFECT_VIEWER;
    m_info.plugInID = LU_PLUGIN_ID_PREVIEW_DX9;
    m_info.nodeTypes[0] = u"LuDirectXEffect";
    m_info.numNodeTypes = 1;
    m_info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
    m_info.minorVersion = LU_PLUGIN_MINOR_VERSION;
    LuStrWtoW(m_info.api, u"D3D", LU_PLUGIN_MAX_TEXT - 1);
    LuStrWtoW(m_info.name, u"DirectX 9.0 Viewer", LU_PLUGIN_MAX_TEXT - 1);
    // 96 stays when there is no GUI application or no primary screen; it gives a default font
    // height of -13. Adding 0.5 before the cast rounds a fractional screen value to the nearest
    // integer, so 119.9 becomes 120.
    int dpi = 96;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (QScreen *screen = QGuiApplication::primaryScreen())
            dpi = int(screen->logicalDotsPerInchY() + 0.5);
    m_settings.font.height = LuPreviewDefaultFontHeight(dpi);
}

// The members outlive this body, so m_settings can still be saved if deleting the window leads to
// OnViewerDestroyed. A window without a view or frame has nothing to take it along and is deleted
// directly.
LuPreviewDx9PlugIn::~LuPreviewDx9PlugIn()
{
    if (m_window) {
        ILuPreviewDx9View *view = m_window->GetView();
        QWidget *frame = view ? view->GetFrame() : nullptr;
        if (frame) {
            // The view takes the window with it.
            delete frame;
        } else {
            delete m_window;
        }
        m_window = nullptr;
    }
}

bool LuPreviewDx9PlugIn::Initialize()
{
    LuColorWheelInit();
    return true;
}

void LuPreviewDx9PlugIn::Uninitialize()
{}

// The host gets a pointer to the member itself, valid only as long as the plug-in lives.
LuPlugInInfo *LuPreviewDx9PlugIn::GetPlugInInfo()
{
    return &m_info;
}

bool LuPreviewDx9PlugIn::HasPropertyDlg()
{
    return true;
}

void LuPreviewDx9PlugIn::Reserved()
{}

int LuPreviewDx9PlugIn::MessageHandler(int message, intptr_t param1, intptr_t param2,
                                       const LuPlugInID *sender)
{
    // A null sender is let through; only messages that carry this plug-in's own ID stop here,
    // before the window sees them.
    if (sender && *sender == m_info.plugInID)
        return 0;
    if (m_window)
        m_window->OnEvent(message, param1, param2, sender);
    // Only the node messages and LU_MSG_COMPILE use param1 as a node. For the other messages the
    // pointer may be meaningless and must not be dereferenced.
    LuNode *node = reinterpret_cast<LuNode *>(param1);
    switch (message) {
    case LU_MSG_NODE_UPDATED:
    case LU_MSG_NODE_VALUE_CHANGED:
        // Lets an open preferences page follow changes to a camera. m_page is null once the page
        // has been destroyed, so no stale page is called.
        if (node && node->GetType() == u"LuCamera" && m_page)
            m_page->OnNodeMessage(message, node);
        break;
    case LU_MSG_NODE_REMOVED:
        PurgeEffectPlacements();
        break;
    // Placement entries are tied to a node's name, so they must be renamed with it. param1 carries
    // the node and param2 its name before the change.
    case LU_MSG_NODE_RENAMED: {
        auto *oldName = reinterpret_cast<LuString<LuWChar> *>(param2);
        if (ILuRegistryManager *registry = Registry())
            if (node && oldName)
                registry->RenameNodeEntries(kSection, kLuViewerPlacementRepository,
                                            u"LuRegistryBranch", node, oldName->GetBuffer());
        break;
    }
    case LU_MSG_APPLICATION_CLOSING:
        SavePreferences();
        break;
    // The loading flag stays set until LU_MSG_WORKSPACE_OPENED arrives; CreateViewer hands it to a
    // window created in between.
    case LU_MSG_WORKSPACE_LOADED:
        m_workspaceLoading = true;
        if (ILuRegistryManager *registry = Registry())
            registry->PurgeNodeEntries(kSection, kLuViewerPlacementRepository, u"LuRegistryBranch");
        break;
    case LU_MSG_WORKSPACE_OPENED:
        m_workspaceLoading = false;
        break;
    case LU_MSG_SAVE_STATE:
        // The local section is created before the window saves its effect's placement.
        if (ILuRegistryManager *registry = Registry())
            registry->CreateLocalPlugInSection(kSection);
        if (m_window)
            m_window->SaveEffectPlacement(false);
        break;
    case LU_MSG_COMPILE:
        if (!m_window)
            ReportCompileWithoutViewer(node);
        break;
    default:
        break;
    }
    return 0;
}

void LuPreviewDx9PlugIn::PurgeEffectPlacements()
{
    ILuApplication *app = getLuApp();
    ILuRegistryManager *registry = Registry();
    // Walks from the local branch to the section and then to the repository. If the application or
    // the repository is absent, there is nothing to purge.
    LuNode *section =
        registry ? LuFindRegistryBranch(registry->GetLocalPlugInBranch(), kSection) : nullptr;
    LuNode *repository = LuFindRegistryBranch(section, kLuViewerPlacementRepository);
    if (!app || !repository)
        return;
    // The stale entries are collected into a separate list first, so deleting children below does
    // not disturb a walk over the repository.
    const std::vector<LuNode *> stale = LuViewerStaleEffectPlacements(repository);
    if (stale.empty())
        return;
    // The undo operation is given the section before the first entry is deleted, while it still
    // holds what an undo has to bring back. With no operation open, the entries are deleted
    // without undo.
    bool undoOpen = app->IsUndoOpOpen();
    if (undoOpen)
        app->AddUndoOp(new LuUpdateNodeUndoOp(section));
    for (LuNode *entry : stale)
        repository->DeleteChild(entry);
    app->Broadcast(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(section), 0, nullptr);
    if (undoOpen)
        app->EndUndoOp();
}

// The node only tells one request from the other: null means compile all. The text for a single
// compile names the active effect, not this node.
void LuPreviewDx9PlugIn::ReportCompileWithoutViewer(LuNode *node)
{
    ILuApplication *app = getLuApp();
    if (!app)
        return;
    std::u16string text = LuPreviewCompileWithoutViewerText(app->GetWorkspace(), node == nullptr);
    if (!text.empty())
        LuPreviewOutputText(text);
}

// --- preferences ---

void LuPreviewDx9PlugIn::LoadPreferences()
{
    // The result is not needed: when the registry or the branch is missing, m_settings keeps its
    // current values.
    LuLoadPreviewDx9Settings(Registry(), m_settings);
}

void LuPreviewDx9PlugIn::SavePreferences()
{
    LuSavePreviewDx9Settings(Registry(), m_settings);
}

// Reads the registry first, so a value changed by a setter but not yet saved gives way to the
// stored one.
void LuPreviewDx9PlugIn::ApplyPreferences()
{
    LoadPreferences();
    if (!m_window)
        return;
    m_window->ApplySettings(m_settings);
    if (m_window->GetView())
        m_window->GetView()->Invalidate();
}

QWidget *LuPreviewDx9PlugIn::AddPropertyDlg(QWidget *parent)
{
    // Loading before the page is built makes it start from the stored values.
    LoadPreferences();
    CLuPreviewPropertiesDlg *page = new CLuPreviewPropertiesDlg(this, m_settings, parent);
    m_page = page;
    return page;
}

// Requires m_window to be set. The depth-stencil format goes before the stencil enable, because
// the window decides by its format whether stencil clearing is possible; its answer is written
// back to m_settings.
void LuPreviewDx9PlugIn::HandSettingsToWindow()
{
    LuPreviewDx9Window *w = m_window;
    const LuPreviewDx9Settings &s = m_settings;
    w->SetClearColor(s.defaultClearColor);
    w->SetDepthClearValue(s.depthClearValue);
    w->SetDepthStencilFormat(s.depthStencilFormat);
    w->SetStencilClearValue(s.stencilClearValue);
    w->SetDepthClearEnabled(s.depthClearEnabled);
    w->SetFont(s.font, s.fontColor);
    w->SetIncludePath(s.includePath);
    w->SetCamera(s.camera);
    w->SetRenderingPause(s.renderingPause);
    w->SetBackBufferFormat(s.backBufferFormat);
    w->SetMultisampleType(s.multisampleType);
    w->SetStartingDeviceType(s.halDevice);
    w->SetRefreshRate(s.refreshRate);
    m_settings.stencilClearEnabled = w->SetStencilClearEnabled(s.stencilClearEnabled);
}

QWidget *LuPreviewDx9PlugIn::CreateViewer(QWidget *parent, LuNode *effect)
{
    // One window at a time: a second request shows the window that exists instead of making a
    // new one beside it, which would lose the first.
    if (m_window) {
        QWidget *frame = GetViewerFrame();
        if (frame)
            frame->show();
        return frame;
    }
    LuPreviewDx9Window *window = new (std::nothrow) LuPreviewDx9Window(this);
    if (!window) {
        LU_PREVIEW_LOG(u"ERROR: failed to create DirectX preview window \n");
        return nullptr;
    }
    // Set before Create so that calls back into the plug-in during creation already find the
    // window. On failure it is cleared before the window is deleted, so it never points to a
    // deleted one.
    m_window = window;
    LoadPreferences();
    HandSettingsToWindow();
    if (!window->Create(parent, effect, m_workspaceLoading)) {
        m_window = nullptr;
        delete window;
        return nullptr;
    }
    // The effect is attached only after Create has succeeded. The window then gets the
    // application's current camera mode as if it were a host message, since it was not there when
    // that mode was set.
    window->AttachEffect(effect);
    if (ILuApplication *app = getLuApp())
        window->OnEvent(LU_MSG_CAMERA_MODE, app->GetCameraMode(), 0, nullptr);
    QWidget *frame = GetViewerFrame();
    if (frame)
        frame->show();
    if (ILuPreviewDx9View *view = window->GetView())
        view->SetViewFocus();
    return frame;
}

// Null while there is no window or the window has no view.
QWidget *LuPreviewDx9PlugIn::GetViewerFrame()
{
    ILuPreviewDx9View *view = m_window ? m_window->GetView() : nullptr;
    return view ? view->GetFrame() : nullptr;
}

// The settings are saved even if the window is not the current one, but m_window is cleared only
// for the current one, so another window stays registered.
void LuPreviewDx9PlugIn::OnViewerDestroyed(LuPreviewDx9Window *window)
{
    SavePreferences();
    if (window == m_window)
        m_window = nullptr;
}

// The mode lives in the window alone: without one the call has no effect, and GetRefreshMode
// answers 0.
void LuPreviewDx9PlugIn::SetRefreshMode(int mode)
{
    if (m_window)
        m_window->SetRefreshMode(mode);
}

int LuPreviewDx9PlugIn::GetRefreshMode()
{
    return m_window ? m_window->GetRefreshMode() : 0;
}

// --- settings from the preferences page ---

namespace {

void Repaint(LuPreviewDx9Window *window)
{
    if (window && window->GetView())
        window->GetView()->Invalidate();
}

} // namespace

// An open window switches its device at once; a window created later gets the value through its
// own SetStartingDeviceType before Create.
void LuPreviewDx9PlugIn::SetStartingDeviceType(bool hal)
{
    m_settings.halDevice = hal;
    if (m_window) {
        m_window->SwitchDeviceType(hal);
        Repaint(m_window);
    }
}

// The window may keep another format than the one asked for, so it is read back before the stencil
// value is limited again. Going from 75 (8 stencil bits) to 73 (1 bit) turns a stencil clear value
// of 200 into 1.
void LuPreviewDx9PlugIn::SetDepthStencilFormat(int format)
{
    m_settings.depthStencilFormat = format;
    if (m_window) {
        m_window->SetDepthStencilFormat(format);
        Repaint(m_window);
    }
    // The format kept decides what a stencil clear value may be.
    GetDepthStencilFormat();
    SetStencilClearValue(m_settings.stencilClearValue);
}

void LuPreviewDx9PlugIn::SetBackBufferFormat(int format)
{
    m_settings.backBufferFormat = format;
    if (m_window) {
        m_window->SetBackBufferFormat(format);
        Repaint(m_window);
    }
}

void LuPreviewDx9PlugIn::SetMultisampleType(int type)
{
    m_settings.multisampleType = type;
    if (m_window) {
        m_window->SetMultisampleType(type);
        Repaint(m_window);
    }
}

void LuPreviewDx9PlugIn::SetRefreshRate(int mode)
{
    m_settings.refreshRate = mode;
    if (m_window) {
        m_window->SetRefreshRate(mode);
        Repaint(m_window);
    }
}

void LuPreviewDx9PlugIn::SetDepthClearEnabled(bool enabled)
{
    m_settings.depthClearEnabled = enabled;
    if (m_window) {
        m_window->SetDepthClearEnabled(enabled);
        Repaint(m_window);
    }
}

// Without a window the request is stored as it is; HandSettingsToWindow later replaces it with the
// window's answer.
bool LuPreviewDx9PlugIn::SetStencilClearEnabled(bool enabled)
{
    m_settings.stencilClearEnabled = enabled;
    if (m_window) {
        m_settings.stencilClearEnabled = m_window->SetStencilClearEnabled(enabled);
        Repaint(m_window);
    }
    return m_settings.stencilClearEnabled;
}

void LuPreviewDx9PlugIn::SetDepthClearValue(float value)
{
    m_settings.depthClearValue = value;
    if (m_window) {
        m_window->SetDepthClearValue(value);
        Repaint(m_window);
    }
}

// With format 79 (4 stencil bits), 20 is kept as 15 and -3 as 0. The window gets the limited
// value, not the argument.
int LuPreviewDx9PlugIn::SetStencilClearValue(int value)
{
    m_settings.stencilClearValue =
        LuPreviewLimitStencilClearValue(m_settings.depthStencilFormat, value);
    if (m_window) {
        m_window->SetStencilClearValue(m_settings.stencilClearValue);
        Repaint(m_window);
    }
    return m_settings.stencilClearValue;
}

void LuPreviewDx9PlugIn::SetRenderingPause(bool pause)
{
    m_settings.renderingPause = pause;
    if (m_window) {
        m_window->SetRenderingPause(pause);
        Repaint(m_window);
    }
}

// Copies only these five fields; width, precisions, quality and pitch keep their values. The
// window therefore gets the merged m_settings.font and not the argument.
void LuPreviewDx9PlugIn::SetFont(const LuPreviewDx9FontDesc &font, uint32_t colorref)
{
    m_settings.font.height = font.height;
    m_settings.font.weight = font.weight;
    m_settings.font.italic = font.italic;
    m_settings.font.charSet = font.charSet;
    m_settings.font.faceName = font.faceName;
    m_settings.fontColor = colorref;
    if (m_window) {
        m_window->SetFont(m_settings.font, colorref);
        Repaint(m_window);
    }
}

void LuPreviewDx9PlugIn::SetIncludePath(const std::u16string &path)
{
    m_settings.includePath = path;
    if (m_window) {
        m_window->SetIncludePath(path);
        Repaint(m_window);
    }
}

// Changes the stored setting only; an open window is not told here. A new window receives the
// color through HandSettingsToWindow.
void LuPreviewDx9PlugIn::SetDefaultClearColor(uint32_t colorref)
{
    m_settings.defaultClearColor = colorref;
}

void LuPreviewDx9PlugIn::SetCamera(const LuCamera &camera)
{
    m_settings.camera = LuPreviewDx9CameraSettings::From(camera);
    if (m_window) {
        m_window->SetCamera(m_settings.camera);
        Repaint(m_window);
    }
}

// Not a plain getter: with a window open it also copies the window's format into m_settings, which
// SetDepthStencilFormat relies on. The back-buffer and multisample getters work the same way.
int LuPreviewDx9PlugIn::GetDepthStencilFormat()
{
    if (m_window)
        m_settings.depthStencilFormat = m_window->GetDepthStencilFormat();
    return m_settings.depthStencilFormat;
}

int LuPreviewDx9PlugIn::GetBackBufferFormat()
{
    if (m_window)
        m_settings.backBufferFormat = m_window->GetBackBufferFormat();
    return m_settings.backBufferFormat;
}

int LuPreviewDx9PlugIn::GetMultisampleType()
{
    if (m_window)
        m_settings.multisampleType = m_window->GetMultisampleType();
    return m_settings.multisampleType;
}

CLuPreviewPropertiesDlg *LuPreviewDx9PlugIn::GetPropertiesPage() const
{
    return m_page.data();
}
