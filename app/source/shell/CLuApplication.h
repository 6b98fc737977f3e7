// The application object: start-up, shut-down and the host interface. There is one per process;
// its ILuApplication base makes it the host that getLuApp returns. It owns the managers, the
// active workspace, the default-workspace template and its copy, the global settings tree and
// the window registry, and it answers the workspace-file logic as its ILuWorkspaceFileHost.
// The user interface (main frame, message loop) is reached through Qt only in start-up and in
// the operations that show something; everything else runs without a display, so tests build
// the object and call its host operations directly.
#pragma once

#include "CLuWorkspaceFiles.h"
#include "ILuApplication.h"
#include "LuCommandLine.h"
#include "LuDx9FramePacer.h"
#include "LuHostIcons.h"
#include "LuMainFrameCommands.h"
#include "LuMediaCache.h"
#include "LuMediaLists.h"

#include <QPointer>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CLuMainFrameWindow;
class CLuNodeDatabaseManager;
class CLuPlugInManager;
class CLuPlugInWizardManager;
struct LuGeneralPreferenceData;
class CLuRegistryManager;
class CLuStateManager;
class CLuUndoManager;
class CLuVariableManager;
class CLuWindowRegistry;
class CLuXMLManager;
class ILuWindowSystem;
class QTimer;
struct LuGeneralPreferenceData;

class CLuApplication : public ILuApplication, public ILuWorkspaceFileHost
{
public:
    CLuApplication();
    // Frees what shut-down leaves (it runs ExitInstance first when start-up ran without it).
    ~CLuApplication() override;

    // --- the program's life ---
    // The start-up sequence; false ends the program (ExitInstance still runs). arguments are
    // the command-line arguments after the program's name.
    bool InitInstance(const std::vector<std::u16string> &arguments);
    // The shut-down sequence in its fixed order; returns the exit code.
    int ExitInstance();

    // --- start-up steps, usable on their own ---
    // The program's folder (from the running executable); the current directory becomes that
    // folder when it holds no "plugins".
    void SetProgramDirectory();
    const std::u16string &GetProgramDirectory() const { return programDirectory; }
    // Creates the managers in their order; false at the first that fails.
    bool CreateManagers();
    // The node database with the child rules and both order tables (the first manager).
    bool CreateNodeDatabase();
    // Declares the child rules, then fills the core's order table.
    void AddNodeTypeChildRules();
    // Empties and fills the host's order table.
    void InitNodeTypeOrder();
    // The plug-in manager on the plug-ins of a folder (null: "plugins" beside the program).
    bool CreatePlugInManager(const std::u16string *folder = nullptr);
    // Frees the managers in their fixed order.
    void DestroyManagers();
    // Installs the window system of the registry (the Qt one in the program; tests supply
    // their own). The registry exists from then on.
    void CreateWindowRegistry(ILuWindowSystem *windowSystem);
    // The shut-down steps before the framework's exit.
    void ShutDown();

    // --- window registry commands ---
    // A Window-menu command; false when no entry carries the id.
    bool ActivateRegisteredWindow(int commandID);
    // The focus-cycle command.
    void CycleFocus();
    void CloseRegisteredWindows(bool skipDestroy, unsigned int message, intptr_t wParam,
                                intptr_t lParam);
    int CountRegisteredWindows(int kind, bool visibleOnly);
    void TileEditorWindowsHorizontally();
    void TileEditorWindowsVertically();
    void CascadeEditorWindows();
    CLuWindowRegistry *GetWindowRegistry() { return windowList.get(); }
    CLuPlugInManager *GetPlugInManager() { return plugInManager; }
    CLuWorkspaceFiles *GetWorkspaceFiles() { return workspaceFiles.get(); }
    CLuMainFrameWindow *GetMainFrame() { return mainFrame; }
    // The main window's caption: "Korvan Lumora 1.6", then " : " and the workspace's file name
    // when it has one.
    std::u16string GetTitleText();
    // The text the output window shows (what OutputText wrote while there was none).
    std::u16string GetOutputText();
    // The command line as start-up read it.
    const LuCommandLineInfo &GetCommandLineInfo() const { return commandLine; }
    CLuPlugInWizardManager *GetWizardManager() { return wizardManager; }
    LuRegistryBranch *GetGlobalSettings() { return globalSettings; }

    // --- main-frame commands: the one dispatch point of the menus, the tool bar and the keys ---
    // Runs the command; false when it is disabled, unknown or nobody handled it.
    bool OnCommand(int id);
    bool IsCommandEnabled(int id);
    // The state the enable and check rules of the commands look at.
    LuCommandState GetCommandState();
    // The recent-workspace list (0 the most recent).
    int GetRecentFileCount();
    std::u16string GetRecentFile(int index);
    // Files dropped on the main frame: only the first is opened.
    void OpenDroppedFiles(const std::vector<std::u16string> &files);
    // The main frame is asked to close: stores its placement, asks to save the workspace and
    // saves the docking layout; false keeps the frame open.
    bool QueryCloseMainFrame();
    // The preferences sheet (command 40020).
    void ShowPreferences();
    // The plug-in project wizard (command 50212).
    void RunPlugInWizard();

    // --- commands that have no handler of their own yet: they answer false ---
    bool OnImport(int index);
    bool OnExport(int index);
    bool OnAbout();

    // --- ILuApplication ---
    void *GetInstanceHandle() override;
    void OutputText(const LuWChar *format, ...) override;
    void ClearOutput() override;
    void SetStatusText(const LuWChar *text) override;
    QWidget *GetMainWindow() override;
    QWidget *GetMDIClientWindow() override;
    void UpdateTitle() override;
    void RecalcFrameLayout() override;
    QMenu *GetMainMenu() override;
    const QIcon *GetIcon(int iconIndex, int size) override;
    QIcon *GetIconImage(int iconIndex, int size, bool copy, const QColor &background) override;
    int GetNodeIconIndex(LuNode *node) override;
    QWidget *CreateMDIChildFrame() override;
    void RegisterWindowData(const LuWindowData *data) override;
    void RegisterWindow(QWidget *window, int kind, bool inWindowMenu, const QIcon &icon,
                        bool ownsIcon, int paneID) override;
    void UnregisterWindow(QWidget *window) override;
    void UpdateWindowEntry(QWidget *window) override;
    int GetNewPaneID() override;
    QWidget *FindPane(int paneID) override;
    QWidget *CreatePane(int paneID, const LuWChar *title, int position, const QRect *rect) override;
    void SetPaneTitle(int paneID, const LuWChar *title) override;
    void SetPaneIcon(int paneID, const QIcon &icon) override;
    void ShowPane(int paneID, bool show) override;
    void BroadcastToType(int plugInType, int message, intptr_t param1, intptr_t param2,
                         const LuPlugInID *sender) override;
    void Broadcast(int message, intptr_t param1, intptr_t param2,
                   const LuPlugInID *sender) override;
    LuEffectWorkspace *GetWorkspace() override;
    const LuWChar *GetWorkspacePath() override;
    void GetEffectDirectory(LuWChar *buffer, int maxChars) override;
    void GetWorkspaceDirectory(LuWChar *buffer, int maxChars) override;
    LuNode *CreateNode(const LuWChar *typeName, const LuWChar *version = nullptr) override;
    QWidget *OpenEditor(LuNode *node, ILuEditorPlugIn *editor) override;
    int CompareNodes(LuNode *a, LuNode *b) override;
    int GetNodeTypeOrder(const LuWChar *typeName) override;
    LuLinkedList<ILuPlugIn *> GetGenericPlugInsForNode(LuNode *node) override;
    LuLinkedList<ILuPlugIn *> GetEditorsForNode(LuNode *node) override;
    LuLinkedList<ILuPlugIn *> GetImportersForNode(LuNode *node) override;
    LuLinkedList<ILuPlugIn *> GetExportersForNode(LuNode *node) override;
    LuLinkedList<ILuPlugIn *> GetGeneratorsForNode(LuNode *node) override;
    ILuPlugIn *FindPlugIn(const LuPlugInID *id) override;
    void RefreshPreview() override;
    LuNodeID CreateNodeID() override;
    LuNode *FindNode(const LuNodeID *id) override;
    void RegisterNode(LuNode *node, bool recursive) override;
    void UnregisterNode(LuNode *node, bool recursive) override;
    void LockNodeDatabase() override;
    void UnlockNodeDatabase() override;
    void RenewNodeIDs(LuNode *node, bool recursive) override;
    bool IsBusy() override;
    void SetBusy(bool busy) override;
    bool IsBroadcastBlocked() override;
    void BlockBroadcast(bool block) override;
    void CollectReferencingNodes(LuNode *node, LuLinkedList<LuNodeID *> *out) override;
    void BroadcastNodesChanged(LuLinkedList<LuNodeID *> *ids) override;
    void BroadcastReferenceChanges(LuLinkedList<LuNodeID *> *before,
                                   LuLinkedList<LuNodeID *> *after) override;
    void ResolveMediaPath(const LuWChar *baseDirectory, LuNode *node, bool force) override;
    bool LoadWorkspaceFile(LuEffectWorkspace *target, const LuWChar *path, const LuWChar *version,
                           bool skipPostLoad) override;
    void SetDebugMode(bool debug) override;
    bool IsDebugMode() override;
    LuEffectWorkspace *GetDefaultWorkspaceCopy() override;
    bool CloseWorkspace() override;
    bool IsModified() override;
    void SetModified(bool flag) override;
    const ILuVariableManager *GetPredefinedVariableManager() const override;
    ILuVariableManager *GetPredefinedVariableManager() override;
    const ILuVariableManager *GetPrelinkedVariableManager() const override;
    ILuVariableManager *GetPrelinkedVariableManager() override;
    const ILuRegistryManager *GetRegistryManager() const override;
    ILuRegistryManager *GetRegistryManager() override;
    const ILuXMLManager *GetXMLManager() const override;
    ILuXMLManager *GetXMLManager() override;
    LuRegistryBranch *GetGeneralPreferences(LuGeneralPreferenceData *data) override;
    float GetTimeCyclePeriod() override;
    int GetCameraMode() override;
    bool CanLoadGeometry(const LuWChar *fileName) override;
    bool LoadGeometry(const LuWChar *fileName, LuMeshModelContainer *models) override;
    LuLinkedList<LuString<LuWChar>> GetModelFileList() override;
    LuString<LuWChar> GetGeometryFileFilter(LuString<LuWChar> *patterns) override;
    bool CanLoadTexture(LuTextureType textureType, const LuWChar *fileName) override;
    bool LoadTexture(const LuWChar *fileName, LuTexture *texture, int unused) override;
    LuLinkedList<LuString<LuWChar>> GetMediaFileList(LuTextureType textureType) override;
    LuString<LuWChar> GetTextureFileFilter(LuTextureType textureType,
                                           LuString<LuWChar> *patterns) override;
    bool BeginUndoGroup(const LuWChar *name) override;
    bool AddUndoOp(LuUndoOp *op) override;
    void EndUndoOp() override;
    void AddUndoChild(LuUndoOp *op) override;
    bool CanUndo() override;
    bool CanRedo() override;
    void Undo() override;
    void Redo() override;
    bool IsUndoOpOpen() override;
    void *GetAcceleratorTable() override;
    void CompileEffect(LuEffect *effect) override;
    void CompileShader(LuShader *shader) override;
    void BeginMessageBlock() override;
    void EndMessageBlock() override;
    bool IsInMessageBlock() override;
    LuString<LuWChar> GetTextureLoadError(LuTextureType textureType,
                                          const LuWChar *fileName) override;
    LuString<LuWChar> GetGeometryLoadError(const LuWChar *fileName) override;

    // --- ILuWorkspaceFileHost ---
    bool IsWorkspaceOpen() override;
    void SetWorkspaceOpen(bool open) override;
    void NewWorkspace() override;
    void DestroyActiveWorkspace() override;
    void SetWorkspaceDirectory(const LuWChar *directory) override;
    void SaveDockingLayout() override;
    void RestoreDockingLayout() override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void BeginMediaLoad() override { mediaCache.BeginLoad(); }
    void EndMediaLoad() override { mediaCache.EndLoad(); }
    void ProgressBegin(const LuWChar *title) override;
    void ProgressCaption(const LuWChar *caption) override;
    void ProgressPosition(int percent) override;
    void ProgressEnd() override;
    void PostQuit(int exitCode) override;

    // --- workspace and file commands (ids in LuMainFrameCommands.h) ---
    // Each returns whether the command did its work; on success the caption and the modified
    // flag follow (new and open also announce the new workspace as updated).
    bool OnFileNew();
    // path null: the open dialog. A dropped file comes here with its path.
    bool OnFileOpen(const LuWChar *path);
    // Entry index of the recent workspaces (0 the most recent); an index beyond the list does
    // nothing.
    bool OnRecentFile(int index);
    bool OnFileSave();
    // path null: the save dialog.
    bool OnFileSaveAs(const LuWChar *path);
    // Closes the workspace (asking to save when modified) and leaves none until the next new
    // or open.
    bool OnFileClose();
    // A fresh "Effect Workspace" with the workspace-tree pane (1000), the preview and the
    // artist-editor pane (1001, hidden); notify broadcasts the workspace reset. keepBuiltInPanes
    // destroys only the plug-ins' panes (1100 and up), otherwise every pane from 1000 up.
    void NewWorkspace(bool notify, bool keepBuiltInPanes);
    // Closes the editor windows and deletes the active workspace (none afterwards); notify
    // broadcasts the workspace reset first.
    void DestroyActiveWorkspace(bool notify);
    // Stores the general preferences (null: reads the stored ones) and applies them: the time
    // cycle and the refresh timers 1000 (textures) and 1001 (models).
    void SetGeneralPreferences(const LuGeneralPreferenceData *record);
    // The preferences command (40020) around its sheet: the page to open on (stored at the last
    // close, 0 at first), and after the sheet closed: the page to remember, then the settings
    // file is saved and the media lists rebuilt.
    int GetLastPreferencesPageIndex();
    void PreferencesClosed(int lastPageIndex);
    // Interval in milliseconds of the texture and model refresh timers (0: stopped).
    int GetTextureRefreshInterval() const { return textureRefreshInterval; }
    int GetModelRefreshInterval() const { return modelRefreshInterval; }
    // Scans the media folders again where they changed and merges the lists.
    void RebuildMediaLists();
    const LuMediaLists &GetMediaLists() const { return mediaLists; }

    // The default-workspace template (UserData/DefaultWorkspace.luw); a missing or unreadable
    // file leaves none.
    void LoadDefaultWorkspace();
    void DeleteDefaultWorkspaces();

    // --- compiling, the output window, camera, preview and docking layout ---
    void OnCompileActiveShader();
    void OnCompileActiveEffect();
    void CompileAllShaders();
    void OnNextCompileMessage();
    // The shader the active editor frame shows; null when none or not a shader of the active
    // workspace.
    LuShader *GetActiveShader();
    // Output pane 1002 with its read-only editor window. Without a pane host the editor lives
    // in a window of the application that is never on screen (its text is kept, not shown) and
    // moves into the pane once one can be had.
    void CreateOutputWindow();
    // Tells the registry manager the area the screens cover, against which saved window
    // placements are checked.
    void UpdateVirtualScreen();
    // The main frame is about to destroy a pane's host window (the pane closed or destroyed):
    // the host leaves the window registry, and the output window is kept for the next pane.
    void PaneHostGoing(int paneID, QWidget *host);
    QWidget *GetOutputWindow();
    void OnOutputDoubleClick(const LuWChar *text, int index);
    int GetLastCompileMessageLine() const { return lastCompileMessageLine; }
    void SetCameraMode(int mode);
    void ResetCamera();
    void OnTogglePreview();
    bool IsPreviewVisible();
    QWidget *GetPreviewWindow();
    bool SaveDockingLayout(bool toWorkspace);
    bool RestoreDockingLayout(bool fromWorkspace);
    // The layout kept in the workspace's (or the application's) settings; null without one.
    const LuWChar *DockingLayoutText(bool fromWorkspace);
    // Whether there is such a layout and the preferences ask for it to be restored.
    bool HasDockingLayout(bool fromWorkspace);
    // The camera mode of the last session, kept with the application-wide layout.
    void RestoreCameraMode();

private:
    CLuApplication(const CLuApplication &) = delete;
    CLuApplication &operator=(const CLuApplication &) = delete;

    bool CreateMainFrame();
    bool CreateInitialWorkspace();
    void OpenCommandLineWorkspace();
    void UnregisterAllWindows();
    void ShowCommandLineHelp();
    // Reads the general preferences, keeps TIME_CYCLE and starts or stops the refresh timers.
    void ApplyGeneralPreferences();
    void StartIdleProcessing();
    // The idle step, then the next one a refresh period later while it wants more time.
    void RunIdleStep();
    // Starts the idle steps again (when they stopped) for a preview window that exists.
    void ResumeIdleProcessing();
    // The idle step: repaints the preview window while the program is active; false when no
    // more idle time is wanted.
    bool InvalidatePreview();
    LuLinkedList<ILuPlugIn *> PlugInsForNode(int plugInType, LuNode *node);
    void FinishWorkspaceCommand(bool announce);
    void DestroyWorkspacePanes(bool keepBuiltInPanes);
    void FreeRetiredDefaultWorkspaceCopies();

    std::u16string programDirectory;
    CLuMainFrameWindow *mainFrame = nullptr;
    QPointer<QWidget> previewWindow;
    std::u16string outputText;
    std::unique_ptr<ILuWindowSystem> ownedWindowSystem;
    ILuWindowSystem *windowSystem = nullptr; // the registry's (owned or the caller's)
    std::unique_ptr<CLuWindowRegistry> windowList;
    bool modified = false;
    int busyCount = 0;
    int broadcastBlockCount = 0;
    bool debugMode = false;
    int cameraMode = 4;
    LuEffectWorkspace *workspace = nullptr;
    LuEffectWorkspace *defaultWorkspace = nullptr;
    LuEffectWorkspace *defaultWorkspaceCopy = nullptr;
    std::vector<LuEffectWorkspace *> retiredDefaultWorkspaceCopies;
    LuMediaLists mediaLists;
    LuMediaCache mediaCache;
    LuHostIcons hostIcons;
    int textureRefreshInterval = 0;
    int modelRefreshInterval = 0;
    LuRegistryBranch *globalSettings = nullptr;
    CLuVariableManager *predefinedVariables = nullptr;
    CLuVariableManager *prelinkedVariables = nullptr;
    CLuRegistryManager *registryManager = nullptr;
    CLuStateManager *stateManager = nullptr;
    CLuPlugInManager *plugInManager = nullptr;
    CLuUndoManager *undoManager = nullptr;
    CLuNodeDatabaseManager *nodeDatabase = nullptr;
    CLuXMLManager *xmlManager = nullptr;
    CLuPlugInWizardManager *wizardManager = nullptr;
    std::unique_ptr<CLuWorkspaceFiles> workspaceFiles;
    float timeCycle = 0.0f;
    int messageBlockCount = 0;
    std::map<std::u16string, int> nodeTypeOrder;

    LuCommandLineInfo commandLine;
    bool workspaceOpen = false;
    bool effectInitialized = false;
    bool utilitiesInitialized = false;
    bool gfxInitialized = false;
    bool exited = false;
    QTimer *textureRefreshTimer = nullptr;
    QTimer *modelRefreshTimer = nullptr;
    QTimer *idleTimer = nullptr;
    LuDx9FramePacer idlePacer;
    QObject *previewShowWatcher = nullptr; // the idle timer's child

    // Output window and compiling.
    bool IsOutputInPane();
    void DestroyOutputHolder();
    // The hidden window that keeps the output window while no pane shows it.
    QWidget *OutputHolder();
    QPointer<QWidget> outputWindow;
    QPointer<QWidget> outputHolder;
    // The save's progress window while one is open.
    QPointer<QWidget> progressWindow;
    int lastCompileMessageLine = -1;
};

// The application object (null before it is constructed and after it is destroyed).
CLuApplication *LuGetApplication();
