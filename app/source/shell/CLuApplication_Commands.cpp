// The one dispatch point of the main frame's commands (menus, tool bar, keys), their enable and
// check state, and the commands that belong to the frame itself: panes, editor windows, edit
// commands sent to the focused window, camera modes, preferences and the plug-in wizard.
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

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

const char16_t kCaption[] = u"Lumora";

// The system's own edit operation of a focused text control, for a command nobody took.
bool EditFocusedControl(int id)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return false;
    switch (id) {
    case LU_CMD_CUT:
        return QMetaObject::invokeMethod(focus, "cut");
    case LU_CMD_COPY:
        return QMetaObject::invokeMethod(focus, "copy");
    case LU_CMD_PASTE:
        return QMetaObject::invokeMethod(focus, "paste");
    case LU_CMD_DELETE: {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(focus, &press);
        QApplication::sendEvent(focus, &release);
        return true;
    }
    default:
        return false;
    }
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
    if (!workspaceFiles->OpenWorkspace(path.c_str()))
        return;
    Broadcast(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(workspace), 0, nullptr);
    UpdateTitle();
    SetModified(false);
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
    SaveDockingLayout();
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

// --- commands without a handler of their own yet ---

bool CLuApplication::OnImport(int)
{
    return false;
}

bool CLuApplication::OnExport(int)
{
    return false;
}

bool CLuApplication::OnAbout()
{
    return false;
}
