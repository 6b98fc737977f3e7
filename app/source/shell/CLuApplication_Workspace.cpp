// The workspace as a whole: the File commands (new, open, recent, save, save as, close), a fresh
// workspace with its standard panes, the default-workspace template's copies, the workspace
// directory and the general preferences with their refresh timers.
#include "CLuApplication.h"
#include "CLuMainFrameWindow.h"
#include "CLuPlugInManager.h"
#include "CLuRegistryManager.h"
#include "CLuUndoManager.h"
#include "LuEffectWorkspace.h"
#include "LuGeneralPreferenceData.h"
#include "LuGeneralPreferences.h"
#include "LuMessageType.h"
#include "LuRegistryBranch.h"
#include "LuWindowMessage.h"

#include <QApplication>
#include <QDockWidget>
#include <QTimer>
#include <algorithm>

namespace {

const int kWorkspacePane = 1000;
const int kArtistPane = 1001;
const int kOutputPane = 1002;

} // namespace

// --- commands ---

void CLuApplication::FinishWorkspaceCommand(bool announce)
{
    if (announce)
        Broadcast(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(workspace), 0, nullptr);
    UpdateTitle();
    SetModified(false);
}

bool CLuApplication::OnFileNew()
{
    if (!workspaceFiles || !workspaceFiles->NewWorkspaceFile(IsModified()))
        return false;
    FinishWorkspaceCommand(true);
    return true;
}

bool CLuApplication::OnFileOpen(const LuWChar *path)
{
    // The open worker asks the save question itself, through CloseWorkspace.
    if (!workspaceFiles)
        return false;
    if (!workspaceFiles->OpenWorkspace(path)) {
        // A failed read has already replaced the workspace by a new empty one: the title
        // follows (it is unchanged when the open stopped before the close step).
        UpdateTitle();
        return false;
    }
    FinishWorkspaceCommand(true);
    return true;
}

bool CLuApplication::OnRecentFile(int index)
{
    if (!registryManager || index < 0 ||
        index >= registryManager->GetRecentFileCount(globalSettings))
        return false;
    LuWChar path[2048];
    path[0] = 0;
    registryManager->GetRecentFile(globalSettings, index, path, 2048);
    if (!path[0])
        return false;
    return OnFileOpen(path);
}

bool CLuApplication::OnFileSave()
{
    if (!workspaceFiles || !workspaceFiles->SaveWorkspace())
        return false;
    FinishWorkspaceCommand(false);
    return true;
}

bool CLuApplication::OnFileSaveAs(const LuWChar *path)
{
    if (!workspace || !workspaceFiles || !workspaceFiles->SaveWorkspaceAs(path))
        return false;
    FinishWorkspaceCommand(false);
    return true;
}

bool CLuApplication::OnFileClose()
{
    if (!workspace || !workspaceFiles)
        return false;
    // Also without a question the editors and plug-ins hear the workspace go (closing, close
    // editors, reset, closed); afterwards there is no workspace until the next new or open.
    if (!workspaceFiles->QuerySaveWorkspace(IsModified()))
        return false;
    FinishWorkspaceCommand(false);
    return true;
}

// --- the workspace's life ---

bool CLuApplication::CloseWorkspace()
{
    // The question only when there is something to lose; the workspace is replaced either way,
    // and with it go the broadcasts that tell the editors.
    if (!workspaceFiles || !workspaceFiles->QuerySaveWorkspace(IsModified()))
        return false;
    NewWorkspace(false, false);
    return true;
}

void CLuApplication::NewWorkspace()
{
    NewWorkspace(false, false);
}

void CLuApplication::NewWorkspace(bool notify, bool keepBuiltInPanes)
{
    if (workspace)
        DestroyActiveWorkspace(notify);
    DestroyWorkspacePanes(keepBuiltInPanes);
    if (undoManager)
        undoManager->ClearAll();
    workspace = new LuEffectWorkspace(u"Effect Workspace");
    modified = false;

    CLuPlugInManager *plugIns = plugInManager;
    if (plugIns && !FindPane(kWorkspacePane)) {
        CLuPlugInList editors = plugIns->GetWorkspaceEditorPlugIns(u"LuWorkspace");
        if (!editors.empty() && editors.front()->plugIn) {
            auto *editor = static_cast<ILuWorkspaceEditorPlugIn *>(editors.front()->plugIn);
            if (QWidget *pane = editor->CreateEditorPane(workspace)) {
                pane->show();
                pane->update();
            }
        }
    }
    if (!previewWindow)
        RefreshPreview();
    if (plugIns && !FindPane(kArtistPane)) {
        CLuPlugInList editors = plugIns->GetWorkspaceEditorPlugIns(u"LuArtistInterface");
        if (!editors.empty() && editors.front()->plugIn) {
            auto *editor = static_cast<ILuWorkspaceEditorPlugIn *>(editors.front()->plugIn);
            if (QWidget *pane = editor->CreateEditorPane(workspace)) {
                pane->show();
                pane->update();
                UpdateWindowEntry(pane);
            }
            ShowPane(kArtistPane, false);
        }
    }
    // The Output pane goes with the other panes when they are all destroyed; it is made again
    // here, so that every workspace has one.
    if (!FindPane(kOutputPane))
        CreateOutputWindow();
    ClearOutput();
    if (mainFrame) {
        // The import and export menus list the plug-ins that handle the new workspace.
        mainFrame->BuildImportMenu();
        mainFrame->BuildExportMenu();
        mainFrame->update();
    }
    if (notify)
        Broadcast(LU_MSG_WORKSPACE_RESET, 0, 0, nullptr);
}

void CLuApplication::DestroyActiveWorkspace()
{
    DestroyActiveWorkspace(true);
}

void CLuApplication::DestroyActiveWorkspace(bool notify)
{
    CloseRegisteredWindows(false, LU_WM_CLOSE, 0, 0);
    if (notify)
        Broadcast(LU_MSG_WORKSPACE_RESET, 0, 0, nullptr);
    delete workspace;
    workspace = nullptr;
    // Copies of the template handed out during the old workspace's life are no longer in use.
    FreeRetiredDefaultWorkspaceCopies();
    if (mainFrame)
        mainFrame->update();
}

void CLuApplication::DestroyWorkspacePanes(bool keepBuiltInPanes)
{
    // The frame keeps its map of pane hosts in step with the docks it removes.
    if (mainFrame)
        mainFrame->DestroyPanes(keepBuiltInPanes);
}

LuEffectWorkspace *CLuApplication::GetDefaultWorkspaceCopy()
{
    if (!defaultWorkspace)
        return defaultWorkspaceCopy;
    LockNodeDatabase();
    // A caller may still work in the copy it got (a template being copied into a new node can
    // create nodes that ask for a copy again): the previous copy is retired, not freed, until
    // the workspace is replaced or the program ends.
    if (defaultWorkspaceCopy)
        retiredDefaultWorkspaceCopies.push_back(defaultWorkspaceCopy);
    SetBusy(true);
    defaultWorkspaceCopy = static_cast<LuEffectWorkspace *>(defaultWorkspace->Clone(false));
    SetBusy(false);
    UnlockNodeDatabase();
    return defaultWorkspaceCopy;
}

void CLuApplication::FreeRetiredDefaultWorkspaceCopies()
{
    if (retiredDefaultWorkspaceCopies.empty())
        return;
    LockNodeDatabase();
    for (LuEffectWorkspace *copy : retiredDefaultWorkspaceCopies)
        delete copy;
    retiredDefaultWorkspaceCopies.clear();
    UnlockNodeDatabase();
}

// --- directories ---

void CLuApplication::GetWorkspaceDirectory(LuWChar *buffer, int maxChars)
{
    LuRegistryBranch *section =
        registryManager ? registryManager->GetGlobalSection(u"MainApp Data") : nullptr;
    if (!section) {
        GetEffectDirectory(buffer, maxChars);
        return;
    }
    LuWChar effectDirectory[2048];
    GetEffectDirectory(effectDirectory, 2047);
    registryManager->GetString(section, u"WORKSPACE_DIRECTORY", effectDirectory, buffer, maxChars);
}

void CLuApplication::SetWorkspaceDirectory(const LuWChar *directory)
{
    LuRegistryBranch *section =
        registryManager ? registryManager->GetGlobalSection(u"MainApp Data") : nullptr;
    if (section && directory)
        registryManager->SetString(section, u"WORKSPACE_DIRECTORY", directory);
    RebuildMediaLists();
}

// --- general preferences ---

void CLuApplication::SetGeneralPreferences(const LuGeneralPreferenceData *record)
{
    LuGeneralPreferenceData data;
    if (record) {
        data = *record;
        LuWriteGeneralPreferences(registryManager, GetGeneralPreferences(nullptr), data);
    } else {
        GetGeneralPreferences(&data);
    }
    timeCycle = data.timeCycle;
    textureRefreshInterval = LuRefreshTimerInterval(data.textureRefresh, data.textureRefreshPeriod);
    modelRefreshInterval = LuRefreshTimerInterval(data.modelRefresh, data.modelRefreshPeriod);
    if (!mainFrame)
        return;
    // Timers 1000 and 1001 of the main window: the refresh broadcasts.
    auto arm = [this](QTimer *&timer, int interval, int message, const char *name) {
        if (!timer) {
            timer = new QTimer(mainFrame);
            timer->setObjectName(QString::fromLatin1(name));
            QObject::connect(timer, &QTimer::timeout,
                             [this, message] { Broadcast(message, 0, 0, nullptr); });
        }
        if (interval > 0)
            timer->start(interval);
        else
            timer->stop();
    };
    arm(textureRefreshTimer, textureRefreshInterval, LU_MSG_REFRESH_TEXTURES, "timer_1000");
    arm(modelRefreshTimer, modelRefreshInterval, LU_MSG_REFRESH_MODELS, "timer_1001");
}

int CLuApplication::GetLastPreferencesPageIndex()
{
    LuRegistryBranch *global =
        registryManager ? registryManager->GetGlobalBranch(globalSettings) : nullptr;
    return global ? registryManager->GetInt(global, u"LastActivePreferencesPageIndex", 0) : 0;
}

void CLuApplication::PreferencesClosed(int lastPageIndex)
{
    if (LuRegistryBranch *global =
            registryManager ? registryManager->GetGlobalBranch(globalSettings) : nullptr)
        registryManager->SetInt(global, u"LastActivePreferencesPageIndex", lastPageIndex);
    if (registryManager && globalSettings)
        registryManager->SaveGlobalRegistry(nullptr, globalSettings);
    RebuildMediaLists();
}

LuRegistryBranch *CLuApplication::GetGeneralPreferences(LuGeneralPreferenceData *data)
{
    LuRegistryBranch *section =
        registryManager ? registryManager->GetGlobalSection(u"LU_GENERAL_PREFERENCES") : nullptr;
    if (!data)
        return section;
    LuWChar directory[2048];
    GetWorkspaceDirectory(directory, 2048);
    LuReadGeneralPreferences(registryManager, section, directory, *data);
    return section;
}
