// Opening, saving and closing workspace files: the host's workspace-file logic behind the menu
// commands, the recent-file menu, dropped files and the command line. The XML work goes through
// the XML manager; what belongs to the application object (the active workspace's life, the
// workspace-open flag, the docking layout, the media lists, the wait cursor and the progress
// window) is reached through ILuWorkspaceFileHost, so the logic runs the same in the program
// and in tests.
#pragma once

#include "LuCoreAPI.h"

#include <string>

class CLuRegistryManager;
class LuEffectWorkspace;

// The application's side of the workspace-file operations.
class ILuWorkspaceFileHost
{
public:
    virtual ~ILuWorkspaceFileHost() = default;

    // Set while a workspace was created or loaded and its settings initialised.
    virtual bool IsWorkspaceOpen() = 0;
    virtual void SetWorkspaceOpen(bool open) = 0;
    // Asks whether to save, closes the editors and replaces the active workspace with a new
    // empty one; false when the user cancelled or a save failed.
    virtual bool CloseWorkspace() = 0;
    // A new empty active workspace (the old one is destroyed).
    virtual void NewWorkspace() = 0;
    // Destroys the active workspace with notification (workspace reset); a new empty one
    // follows.
    virtual void DestroyActiveWorkspace() = 0;
    // The directory of workspace dialogs; also rebuilds the media lists.
    virtual void SetWorkspaceDirectory(const LuWChar *directory) = 0;
    // The docking layout kept in the active workspace's settings.
    virtual void SaveDockingLayout() = 0;
    virtual void RestoreDockingLayout() = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // Around the steps of a load that load media: files named by many nodes are decoded once
    // in between (LuMediaCache). Pairs nest.
    virtual void BeginMediaLoad() {}
    virtual void EndMediaLoad() {}
    // The progress window of a save.
    virtual void ProgressBegin(const LuWChar *title) = 0;
    virtual void ProgressCaption(const LuWChar *caption) = 0;
    virtual void ProgressPosition(int percent) = 0;
    virtual void ProgressEnd() = 0;
    // Ends the program's event loop with the exit code.
    virtual void PostQuit(int exitCode) = 0;
};

class CLuWorkspaceFiles
{
public:
    CLuWorkspaceFiles(ILuWorkspaceFileHost &host, CLuRegistryManager &registry);

    // Opens the file (null: asks with the open dialog) into a new active workspace.
    bool OpenWorkspace(const LuWChar *filePath);
    // Reads a current-format file into the workspace. A file that fails validation is read once
    // more without it; requestedVersion (may be null) overrides the file's XML_VERSION.
    bool ReadWorkspaceFile(LuEffectWorkspace *workspace, const LuWChar *filePath,
                           const LuWChar *requestedVersion, bool quiet);
    // The steps after a successful load: settings, recent files, name and state checks, the
    // workspace directory, the docking layout and the loaded and opened events.
    bool CheckLoadedWorkspace(LuEffectWorkspace *workspace, const LuWChar *filePath);
    // What the host interface's LoadWorkspaceFile does: the read inside the busy counter, then
    // (unless quiet) the post-load steps when the read succeeded.
    bool LoadWorkspaceFile(LuEffectWorkspace *workspace, const LuWChar *filePath,
                           const LuWChar *requestedVersion, bool quiet);
    bool SaveWorkspace();
    // Saves to the path (null: asks with the save dialog).
    bool SaveWorkspaceAs(const LuWChar *filePath);
    bool WriteWorkspaceFile(LuEffectWorkspace *workspace, const LuWChar *filePath);
    // Asks (when ask is set and a workspace is open) whether to save, then closes the editors
    // and destroys the active workspace; false when cancelled or the save failed.
    bool QuerySaveWorkspace(bool ask);
    bool NewWorkspaceFile(bool ask);

    // The header file new workspace documents are written from (empty: the XML manager's
    // default header beside the program).
    void SetHeaderFile(const std::u16string &file) { headerFile = file; }

private:
    void Message(const std::u16string &text, unsigned int icon);
    LuEffectWorkspace *ActiveWorkspace();

    ILuWorkspaceFileHost &host;
    CLuRegistryManager &registry;
    std::u16string headerFile;
    // The file the last successful write went to (a save redirected from a read-only file ends
    // in another file), and why the last failed write failed, for the message that follows.
    std::u16string lastWritten;
    std::u16string lastWriteFailure;
    // Why the last read failed (the parser's reason and place), for the one message of a
    // failed open.
    std::u16string lastReadFailure;
    // "Unable to save the workspace!" with the path and the reason.
    void SaveFailedMessage(const std::u16string &path);
};

// The default directory of workspace dialogs, with a trailing separator: the environment
// variable LUMORA_EFFECT_DIRECTORY when it is set, else the Examples folder beside the program.
// Copies at most maxChars - 1 characters and a terminator.
void GetDefaultEffectDirectory(LuWChar *buffer, int maxChars);
