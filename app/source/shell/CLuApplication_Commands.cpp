// The one dispatch point of the main frame's commands (menus, tool bar, keys), their enable and
// check state, and the commands that belong to the frame itself: panes, editor windows, edit
// commands sent to the focused window, camera modes, preferences and the plug-in wizard.
#include "CLuAboutDialog.h"
#include "CLuApplication.h"
#include "CLuMainFrameWindow.h"
#include "CLuPlugInManager.h"
#include "CLuPlugInWizardDialog.h"
#include "CLuPlugInWizardManager.h"
#include "CLuPreferencesPropertySheet.h"
#include "CLuRegistryManager.h"
#include "CLuUndoManager.h"
#include "LuEffectWorkspace.h"
#include "LuPaneIDs.h"
#include "LuRegistryBranch.h"
#include "LuUiServices.h"
#include "LuWindowData.h"
#include "LuWindowMessage.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <cstring>
#include <string>

namespace {

const char16_t kCaption[] = u"Lumora";

// Accepts every shortcut override while a key is delivered to a window as the window's own
// key: the key then never triggers a shortcut of the program, whose command would fall back to
// the same key again.
class CLuOwnKeyFilter final : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        event->accept();
        return true;
    }
};

// The system's own edit operation of the focused window, for a command it did not answer: Qt's
// text controls have it as a slot, the program's own windows take the system's message, and
// Delete is a key press of the window's own.
bool EditFocusedControl(int id)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return false;
    if (id == LU_CMD_DELETE) {
        CLuOwnKeyFilter filter;
        qApp->installEventFilter(&filter);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
        QPointer<QWidget> target = focus;
        QApplication::sendEvent(target, &press);
        if (target)
            QApplication::sendEvent(target, &release);
        qApp->removeEventFilter(&filter);
        return true;
    }
    const char *slot = nullptr;
    unsigned int message = 0;
    switch (id) {
    case LU_CMD_CUT:
        slot = "cut()";
        message = LU_WM_CUT;
        break;
    case LU_CMD_COPY:
        slot = "copy()";
        message = LU_WM_COPY;
        break;
    case LU_CMD_PASTE:
        slot = "paste()";
        message = LU_WM_PASTE;
        break;
    default:
        return false;
    }
    if (focus->metaObject()->indexOfSlot(slot) >= 0) {
        std::string name(slot, std::strlen(slot) - 2);
        return QMetaObject::invokeMethod(focus, name.c_str());
    }
    LuSendMessage(focus, message, 0, 0);
    return true;
}

// The plug-in at a position of a list the host handed out (the order of the menu built from it).
ILuPlugIn *PlugInAt(LuLinkedList<ILuPlugIn *> &plugIns, int index)
{
    int at = 0;
    for (LuLinkedList<ILuPlugIn *>::iterator it = plugIns.Begin(); it != plugIns.End(); ++it)
        if (at++ == index)
            return *it;
    return nullptr;
}

} // namespace

LuCommandState CLuApplication::GetCommandState()
{
    LuCommandState state;
    state.hasWorkspace = workspace != nullptr;
    state.canUndo = CanUndo();
    state.canRedo = CanRedo();
    if (undoManager) {
        LuString<LuWChar> undoName = undoManager->GetUndoName();
        LuString<LuWChar> redoName = undoManager->GetRedoName();
        state.undoName = undoName.GetBuffer() ? undoName.GetBuffer() : u"";
        state.redoName = redoName.GetBuffer() ? redoName.GetBuffer() : u"";
    }
    state.wizardAvailable = wizardManager && wizardManager->IsSDKPresent();
    state.visibleEditorFrames = CountRegisteredWindows(LU_WINDOW_KIND_MDI_CHILD, true);
    state.hasActiveEditorFrame = mainFrame && mainFrame->GetMdiArea()->activeSubWindow();
    state.cameraMode = cameraMode;
    if (mainFrame) {
        state.workspacePaneVisible = mainFrame->IsPaneVisible(LU_PANE_WORKSPACE);
        state.artistPaneVisible = mainFrame->IsPaneVisible(LU_PANE_ARTIST_EDITOR);
        state.outputPaneVisible = mainFrame->IsPaneVisible(LU_PANE_OUTPUT);
    }
    state.previewVisible = previewWindow && previewWindow->isVisible();
    return state;
}

bool CLuApplication::IsCommandEnabled(int id)
{
    return LuIsCommandEnabled(id, GetCommandState());
}

bool CLuApplication::OnCommand(int id)
{
    if (!IsCommandEnabled(id))
        return false;
    if (id >= LU_CMD_RECENT_FIRST && id <= LU_CMD_RECENT_LAST)
        return OnRecentFile(id - LU_CMD_RECENT_FIRST);
    // An id in both plug-in ranges is an import.
    if (id >= LU_CMD_IMPORT_FIRST && id <= LU_CMD_IMPORT_LAST)
        return OnImport(id - LU_CMD_IMPORT_FIRST);
    if (id >= LU_CMD_EXPORT_FIRST && id < LU_CMD_IMPORT_FIRST)
        return OnExport(id - LU_CMD_EXPORT_FIRST);

    QMdiArea *area = mainFrame ? mainFrame->GetMdiArea() : nullptr;
    switch (id) {
    case LU_CMD_FILE_NEW:
        return OnFileNew();
    case LU_CMD_FILE_OPEN:
        return OnFileOpen(nullptr);
    case LU_CMD_FILE_SAVE:
        return OnFileSave();
    case LU_CMD_FILE_SAVE_AS:
        return OnFileSaveAs(nullptr);
    case LU_CMD_CLOSE_WORKSPACE:
        return OnFileClose();
    case LU_CMD_FILE_CLOSE:
    case LU_CMD_WINDOW_CLOSE:
        // The active editor window.
        if (QMdiSubWindow *active = area ? area->activeSubWindow() : nullptr) {
            active->close();
            return true;
        }
        return false;
    case LU_CMD_WINDOW_CLOSE_ALL:
        if (!area)
            return false;
        area->closeAllSubWindows();
        return true;
    case LU_CMD_EXIT:
        if (mainFrame)
            mainFrame->close();
        return true;
    case LU_CMD_UNDO:
        Undo();
        return true;
    case LU_CMD_REDO:
        Redo();
        return true;
    case LU_CMD_CUT:
    case LU_CMD_COPY:
    case LU_CMD_PASTE:
    case LU_CMD_DELETE:
        // The focused window has already been offered the command itself.
        return EditFocusedControl(id);
    case LU_CMD_COMMIT_CHANGES:
        Broadcast(LU_MSG_COMMIT_CHANGES, 0, 0, nullptr);
        return true;
    case LU_CMD_PREFERENCES:
        ShowPreferences();
        return true;
    case LU_CMD_VIEW_WORKSPACE:
    case LU_CMD_VIEW_ARTIST_EDITOR:
    case LU_CMD_VIEW_OUTPUT:
        if (!mainFrame)
            return false;
        // The host makes the Output pane itself when there is none; toggling then shows it.
        if (id == LU_CMD_VIEW_OUTPUT && !mainFrame->PaneExists(LU_PANE_OUTPUT)) {
            CreateOutputWindow();
            ShowPane(LU_PANE_OUTPUT, true);
            mainFrame->raise();
            return true;
        }
        // The other two panes are their plug-ins': without the plug-in the status says so.
        if (id == LU_CMD_VIEW_WORKSPACE && !mainFrame->PaneExists(LU_PANE_WORKSPACE)) {
            SetStatusText(u"The Workspace pane's plug-in (LuWorkspace) is not loaded.");
            return true;
        }
        if (id == LU_CMD_VIEW_ARTIST_EDITOR && !mainFrame->PaneExists(LU_PANE_ARTIST_EDITOR)) {
            SetStatusText(u"The Artist Editor's plug-in (LuArtistInterface) is not loaded.");
            return true;
        }
        mainFrame->TogglePane(id == LU_CMD_VIEW_WORKSPACE       ? LU_PANE_WORKSPACE
                              : id == LU_CMD_VIEW_ARTIST_EDITOR ? LU_PANE_ARTIST_EDITOR
                                                                : LU_PANE_OUTPUT);
        mainFrame->raise();
        return true;
    case LU_CMD_VIEW_PREVIEW:
        OnTogglePreview();
        return true;
    case LU_CMD_WINDOW_CASCADE:
        CascadeEditorWindows();
        return true;
    case LU_CMD_WINDOW_TILE_HORIZONTALLY:
        TileEditorWindowsHorizontally();
        return true;
    case LU_CMD_WINDOW_TILE_VERTICALLY:
        TileEditorWindowsVertically();
        return true;
    case LU_CMD_PLUGIN_WIZARD:
        RunPlugInWizard();
        return true;
    case LU_CMD_ABOUT:
        return OnAbout();
    case LU_CMD_COMPILE_SHADER:
        OnCompileActiveShader();
        return true;
    case LU_CMD_COMPILE_EFFECT:
        OnCompileActiveEffect();
        return true;
    case LU_CMD_COMPILE_ALL:
        CompileAllShaders();
        return true;
    case LU_CMD_NEXT_COMPILE_MESSAGE:
        OnNextCompileMessage();
        return true;
    case LU_CMD_CAMERA_ROTATE:
    case LU_CMD_CAMERA_MOVE:
    case LU_CMD_CAMERA_ZOOM:
        SetCameraMode(id - LU_CMD_CAMERA_ROTATE + 1);
        return true;
    case LU_CMD_CAMERA_OVERLOADED:
        SetCameraMode(4);
        return true;
    case LU_CMD_CAMERA_MOUSE_INPUT:
        SetCameraMode(5);
        return true;
    case LU_CMD_CAMERA_HOME:
        ResetCamera();
        return true;
    default:
        return false;
    }
}

// --- recent files, dropped files, closing the frame ---

int CLuApplication::GetRecentFileCount()
{
    return registryManager && globalSettings ? registryManager->GetRecentFileCount(globalSettings)
                                             : 0;
}

std::u16string CLuApplication::GetRecentFile(int index)
{
    LuWChar path[2048] = {0};
    if (registryManager && globalSettings)
        registryManager->GetRecentFile(globalSettings, index, path, 2048);
    return path;
}

void CLuApplication::OpenDroppedFiles(const std::vector<std::u16string> &files)
{
    if (files.empty() || !workspaceFiles)
        return;
    if (files.size() > 1)
        LuGetUiServices()->MessageBox(u"Lumora can only have one open file at a time", kCaption,
                                      LU_MB_OK);
    std::u16string path = files.front().substr(0, 2047);
    OnFileOpen(path.c_str());
}

bool CLuApplication::QueryCloseMainFrame()
{
    // The placement is kept even when the close is then cancelled.
    if (registryManager && mainFrame) {
        if (LuRegistryBranch *global = registryManager->GetGlobalBranch(globalSettings)) {
            LuNode *found = global->GetChild(u"MainApp Window");
            LuRegistryBranch *branch = found && found->IsKindOf(u"LuRegistryBranch")
                                           ? static_cast<LuRegistryBranch *>(found)
                                           : nullptr;
            if (!branch) {
                branch = new LuRegistryBranch;
                branch->SetName(u"MainApp Window");
                if (!global->AddChild(branch)) {
                    delete branch;
                    branch = nullptr;
                }
            }
            if (branch)
                registryManager->SaveWindowPlacement(branch, mainFrame);
        }
    }
    if (workspaceFiles && !workspaceFiles->QuerySaveWorkspace(IsModified()))
        return false;
    // The application-wide layout and camera mode, kept in the settings saved at the end.
    SaveDockingLayout(false);
    return true;
}

// --- preferences and the wizard ---

void CLuApplication::ShowPreferences()
{
    CLuPreferencesPropertySheet sheet(mainFrame);
    sheet.Build(u"Lumora Preferences", plugInManager, this,
                [this](const LuGeneralPreferenceData &data) { SetGeneralPreferences(&data); });
    sheet.SetActivePageIndex(GetLastPreferencesPageIndex());
    sheet.exec();
    PreferencesClosed(sheet.GetActivePageIndex());
}

void CLuApplication::RunPlugInWizard()
{
    if (!wizardManager || !wizardManager->IsSDKPresent())
        return;
    wizardManager->Run([this](int &kind, std::u16string &name) {
        CLuPlugInWizardDialog dialog(mainFrame);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        kind = dialog.GetKind();
        name = dialog.GetName();
        return true;
    });
}

// --- import, export, About ---

bool CLuApplication::OnImport(int index)
{
    LuNode *node = reinterpret_cast<LuNode *>(workspace);
    if (!node)
        return false;
    LuLinkedList<ILuPlugIn *> importers = GetImportersForNode(node);
    ILuPlugIn *chosen = PlugInAt(importers, index);
    if (!chosen)
        return false;
    if (!static_cast<ILuImporterPlugIn *>(chosen)->Import(node))
        LuGetUiServices()->MessageBox(u"Import Failed...", kCaption, LU_MB_OK | LU_MB_ICONWARNING);
    // What the importer added (or half added) shows either way.
    if (workspace) {
        workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace);
        Broadcast(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(workspace), 0, nullptr);
    }
    return true;
}

bool CLuApplication::OnExport(int index)
{
    LuNode *node = reinterpret_cast<LuNode *>(workspace);
    if (!node)
        return false;
    LuLinkedList<ILuPlugIn *> exporters = GetExportersForNode(node);
    ILuPlugIn *chosen = PlugInAt(exporters, index);
    if (!chosen)
        return false;
    if (!static_cast<ILuExporterPlugIn *>(chosen)->Export(node))
        LuGetUiServices()->MessageBox(u"Export Failed...", kCaption, LU_MB_OK | LU_MB_ICONWARNING);
    return true;
}

bool CLuApplication::OnAbout()
{
    CLuAboutDialog dialog(mainFrame, GetIcon(72, 0));
    dialog.exec();
    return true;
}
