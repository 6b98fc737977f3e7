/*
 * Connects the OpenGL viewer to the application: it describes itself as an effect viewer, creates
 * the preview window on request and passes application messages on to it. One window pointer ties
 * the methods together; CreateViewer sets it, ForgetWindow clears it, and message handling depends
 * on whether it is null. Messages also keep the stored window placements in step with effects that
 * are removed or renamed, and with no window open a compile request is answered by a text that
 * says why nothing was compiled.
 */
#include "LuPreviewGLPlugIn.h"

#include "ILuApplication.h"
#include "ILuRegistryManager.h"
#include "LuBuiltInPlugInIDs.h"
#include "LuColorPicker.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuPreviewGLLog.h"
#include "LuPreviewGLQtWindow.h"
#include "LuPreviewGLSettings.h"
#include "LuPreviewGLWindow.h"
#include "LuRegistryBranch.h"
#include "LuSnapshotUndoOp.h"
#include "LuStr.h"
#include "LuViewerPlacement.h"
#include "LuWindowMessage.h"

#include <QWidget>
#include <cstring>

namespace {

// Null when there is no application, so callers test the result before using it.
ILuRegistryManager *Registry()
{
    ILuApplication *app = getLuApp();
    return app ? app->GetRegistryManager() : nullptr;
}

} // namespace

// Fills in the description by which the application knows the plug-in, and the single node type it
// shows.
LuPreviewGLPlugIn::LuPreviewGLPlugIn()
{
    m_info.plugInType = LU_PLUGIN_TYPE_EFFECT_VIEWER;
    m_info.plugInID = LU_PLUGIN_ID_PREVIEW_GL;
    m_info.nodeTypes[0] = u"LuOpenGLEffect";
    m_info.numNodeTypes = 1;
    m_info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
    m_info.minorVersion = LU_PLUGIN_MINOR_VERSION;
    LuStrWtoW(m_info.api, u"OpenGL", LU_PLUGIN_MAX_TEXT - 1);
    LuStrWtoW(m_info.name, u"OpenGL Viewer", LU_PLUGIN_MAX_TEXT - 1);
    // CreateViewer makes its window through this function, so another window class can be put in
    // its place. The cast gives the lambda the base class as its return type.
    m_windowFactory = [] { return static_cast<LuPreviewGLWindow *>(new LuPreviewGLQtWindow); };
}

LuPreviewGLPlugIn::~LuPreviewGLPlugIn()
{
    // The member is cleared before the delete, so a call to ForgetWindow or GetViewerFrame during
    // destruction finds no window instead of one half destroyed.
    LuPreviewGLWindow *window = m_window;
    m_window = nullptr;
    delete window;
}

bool LuPreviewGLPlugIn::Initialize()
{
    LuColorWheelInit();
    return true;
}

QWidget *LuPreviewGLPlugIn::CreateViewer(QWidget *mdiClient, LuNode *effect)
{
    LuPreviewGLWindow *window = m_windowFactory ? m_windowFactory() : nullptr;
    if (!window) {
        LU_GL_LOG(u"LuPreviewGLPlugIn", u"ERROR: failed to create OpenGL preview window \n");
        return nullptr;
    }
    // Set before Create, which is handed this plug-in, so a call back during creation already
    // finds the window. If Create fails, the pointer is cleared again before the window is
    // deleted.
    m_window = window;
    if (!window->Create(mdiClient, effect, m_workspaceLoading, this)) {
        m_window = nullptr;
        delete window;
        return nullptr;
    }
    // A failure has been told to the user by the window already.
    window->InitializeManager(effect);
    ILuApplication *app = getLuApp();
    // OnEvent takes its first parameter as a node pointer, so the mode number travels as a cast
    // integer and must not be dereferenced. Without an application the mode is 1.
    window->OnEvent(LU_MSG_CAMERA_MODE,
                    reinterpret_cast<LuNode *>(intptr_t(app ? app->GetCameraMode() : 1)), 0, 0);
    QWidget *frame = window->GetFrame();
    if (frame)
        frame->show();
    if (QWidget *view = window->GetView())
        LuPostMessage(view, LU_WM_ACTIVATE, 1, 0);
    return frame;
}

QWidget *LuPreviewGLPlugIn::GetViewerFrame()
{
    return m_window ? m_window->GetFrame() : nullptr;
}

void LuPreviewGLPlugIn::ForgetWindow(LuPreviewGLWindow *window)
{
    // The comparison keeps a late call for an earlier window from clearing the pointer to a newer
    // one.
    if (m_window == window)
        m_window = nullptr;
}

// The open window sees a message first, then the plug-in does its own part, which works without a
// window too. The result is 0 in every case.
int LuPreviewGLPlugIn::MessageHandler(int message, intptr_t param1, intptr_t param2,
                                      const LuPlugInID *sender)
{
    // Messages that carry this plug-in's own ID are dropped, while one without a sender is
    // handled.
    if (sender && std::memcmp(sender, &m_info.plugInID, sizeof(LuPlugInID)) == 0)
        return 0;
    if (m_window)
        m_window->OnEvent(message, reinterpret_cast<LuNode *>(param1), param2, 0);
    switch (message) {
    case LU_MSG_NODE_REMOVED:
        PurgeEffectPlacements(true);
        break;
    case LU_MSG_NODE_RENAMED: {
        // For a rename, the first parameter is the node and the second points to its old name.
        auto *oldName = reinterpret_cast<LuString<LuWChar> *>(param2);
        RenameEffectPlacements(reinterpret_cast<LuNode *>(param1),
                               oldName ? oldName->GetBuffer() : nullptr);
        break;
    }
    case LU_MSG_WORKSPACE_LOADED:
        // The flag stays set until LU_MSG_WORKSPACE_OPENED, and a viewer created in between is
        // told about it through Create.
        m_workspaceLoading = true;
        PurgeEffectPlacements(false);
        break;
    case LU_MSG_WORKSPACE_OPENED:
        m_workspaceLoading = false;
        break;
    case LU_MSG_SAVE_STATE:
        SaveState();
        break;
    case LU_MSG_COMPILE:
        if (!m_window)
            ReportCompileWithoutViewer(reinterpret_cast<LuNode *>(param1));
        break;
    default:
        break;
    }
    return 0;
}

// Deletes the placements that LuViewerStaleEffectPlacements reports. With recordUndo the deletions
// join the undo operation that is already open, if there is one; without it they are final, as
// when a workspace is loaded.
void LuPreviewGLPlugIn::PurgeEffectPlacements(bool recordUndo)
{
    ILuApplication *app = getLuApp();
    ILuRegistryManager *registry = Registry();
    LuRegistryBranch *window =
        registry ? LuFindRegistryBranch(registry->GetLocalPlugInBranch(), kLuGLWindowSection)
                 : nullptr;
    LuRegistryBranch *repository = LuFindRegistryBranch(window, kLuViewerPlacementRepository);
    if (!repository || !app)
        return;
    bool undoOpen = false;
    bool deleted = false;
    // The list is computed once, before the first deletion.
    for (LuNode *branch : LuViewerStaleEffectPlacements(repository)) {
        // Added when the first stale branch turns up and before it is deleted, so the recorded
        // state still contains it. With nothing stale, no undo entry is made.
        if (recordUndo && !undoOpen && app->IsUndoOpOpen()) {
            // The removal is undone together with the node deletion that caused it.
            undoOpen = app->AddUndoOp(new LuUpdateNodeUndoOp(window));
        }
        repository->DeleteChild(branch);
        deleted = true;
        // Three stale branches give three messages naming the repository here, but with recordUndo
        // a single one after the loop, naming the window branch.
        if (!recordUndo)
            app->Broadcast(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(repository), 0, nullptr);
    }
    // Closes only an operation that was really added above.
    if (undoOpen)
        app->EndUndoOp();
    if (recordUndo && deleted)
        app->Broadcast(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(window), 0, nullptr);
}

void LuPreviewGLPlugIn::RenameEffectPlacements(LuNode *node, const LuWChar *oldName)
{
    ILuRegistryManager *registry = Registry();
    if (!node || !oldName || !registry)
        return;
    // Whole chain components only: renaming "A" renames "A" and "A.Effect", never "AB".
    registry->RenameNodeEntries(kLuGLWindowSection, kLuViewerPlacementRepository,
                                u"LuRegistryBranch", node, oldName);
}

void LuPreviewGLPlugIn::SaveState()
{
    ILuRegistryManager *registry = Registry();
    LuRegistryBranch *plugIns = registry ? registry->GetLocalPlugInBranch() : nullptr;
    if (!plugIns)
        return;
    // The section is created if needed even when no window is open; if that fails, the placement
    // is not saved either.
    if (!LuFindOrAddRegistryBranch(plugIns, kLuGLPreviewSection, LU_REGISTRY_ADD_ANNOUNCED))
        return;
    if (m_window)
        m_window->SaveEffectPlacement(false);
}

// A node asks about one effect, and the text then names the active effect, not the node. A null
// node stands for a compile of everything and lists the OpenGL effects of the workspace.
void LuPreviewGLPlugIn::ReportCompileWithoutViewer(LuNode *node)
{
    ILuApplication *app = getLuApp();
    LuEffectWorkspace *workspace = app ? app->GetWorkspace() : nullptr;
    if (!workspace)
        return;
    if (node) {
        LuEffect *active = workspace->GetActiveEffect();
        if (active && LuStdString(active->GetAPI()) == u"OpenGL")
            LuPreviewGLOutput(u"Cannot compile shaders in '%s' effect because the OpenGL preview "
                              u"window is closed.\nPlease open the OpenGL preview window to "
                              u"compile shaders.\n",
                              active->GetName().GetBuffer());
        // An active effect of another API gives no text, and the full list is not built either.
        return;
    }
    std::u16string list;
    // The default effect is not taken from the groups, so it is added first, by itself.
    if (LuEffect *defaultEffect = workspace->GetDefaultEffect(u"OpenGL"))
        list = u"'" + LuStdString(defaultEffect->GetName()) + u"'";
    for (auto group = workspace->BeginEffectGroups(); group != workspace->EndEffectGroups();
         ++group) {
        for (auto effect = (*group)->BeginEffects(); effect != (*group)->EndEffects(); ++effect) {
            if (LuStdString((*effect)->GetAPI()) != u"OpenGL")
                continue;
            if (!list.empty()) {
                list += u", ";
                // The size is that of the whole text so far, so once it passes 80 characters each
                // further name starts on a new line.
                if (list.size() > 80)
                    list += u"\n";
            }
            list += u"'" + LuStdString((*effect)->GetName()) + u"'";
        }
    }
    // A workspace without OpenGL effects gets no message.
    if (list.empty())
        return;
    // Effect names may hold any character: the text is written as it stands.
    LuPreviewGLOutputText(u"Cannot compile shaders for effects: " + list +
                          u" because the OpenGL preview window is closed. \n"
                          u"Please open the OpenGL preview window to compile shaders in these "
                          u"effects.\n");
}
