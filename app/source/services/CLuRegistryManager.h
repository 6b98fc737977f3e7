// The host's registry manager: typed access to the settings trees of LuRegistryBranch nodes.
// The application owns the global root ("Lumora_Global_Registry") and hands it to
// InitGlobalRegistry, which the manager remembers for the operations that take no root; each
// workspace carries its own tree below its LU_REGISTRY child.
#pragma once

#include "ILuRegistryManager.h"
#include "LuWindowPlacementData.h"

#include <functional>
#include <string>

class LuEffectWorkspace;

// Where the settings file is read and written. The shipped file sits in the data folder beside
// the program; when that folder cannot be written (an installed, read-only program), the user's
// copy under $XDG_CONFIG_HOME/Lumora (default ~/.config/Lumora) is used instead, and it starts
// from the shipped file.
struct LuSettingsLocation
{
    std::u16string shippedFile; // <program>/data/lu_registry.luw
    std::u16string userFile;    // <config>/Lumora/lu_registry.luw

    // The locations for this program and user.
    static LuSettingsLocation Default();
    // The file to read: the shipped one while its folder is writable, else the user's copy when
    // it exists, else the shipped one.
    std::u16string FileToRead() const;
    // The file to write: the shipped one while its folder is writable, else the user's copy
    // (its folder is created).
    std::u16string FileToWrite() const;
};

// Where and how a window sits, as the window system reports it.
struct LuWindowGeometry
{
    int normalX = 0, normalY = 0, normalWidth = 0, normalHeight = 0;
    int minimizedX = -1, minimizedY = -1; // -1: the window system places icons itself
    bool minimized = false;
    bool maximized = false;
    bool visible = false;
};

// The placement record of a window with that geometry (show command 1 normal, 2 minimized,
// 3 maximized).
LuWindowPlacementData LuPlacementFromGeometry(const LuWindowGeometry &geometry);

class CLuRegistryManager : public ILuRegistryManager
{
public:
    CLuRegistryManager();
    ~CLuRegistryManager() override;

    LuRegistryBranch *GetRegistryBranch(LuNode *owner) override;
    const LuWChar *GetRegistryBranchPath() override;
    LuRegistryBranch *GetGlobalBranch(LuNode *globalRoot) override;
    const LuWChar *GetPlugInBranchName() override;
    LuRegistryBranch *GetLocalBranch() override;
    const LuWChar *GetLocalBranchPath() override;
    LuRegistryBranch *GetLocalPlugInBranch() override;
    LuRegistryBranch *GetGlobalPlugInBranch() override;
    LuRegistryBranch *GetLocalPlugInSection(const LuWChar *section) override;
    LuRegistryBranch *GetLocalPlugInSection2(const LuWChar *section) override;
    bool RenameNodeEntries(const LuWChar *section, const LuWChar *repository,
                           const LuWChar *entryType, LuNode *renamedNode,
                           const LuWChar *oldName) override;
    bool CreateLocalPlugInSection(const LuWChar *section) override;
    bool PurgeNodeEntries(const LuWChar *section, const LuWChar *repository,
                          const LuWChar *entryType) override;
    LuNode *FindNode(LuNode *owner, const LuWChar *path) override;
    bool ReadWindowPlacement(LuRegistryBranch *branch, LuWindowPlacementData *placement) override;
    bool WriteWindowPlacement(LuRegistryBranch *branch,
                              const LuWindowPlacementData *placement) override;
    bool SaveWindowPlacement(LuRegistryBranch *branch, QWidget *window) override;
    bool GetWindowPlacementData(QWidget *window, LuWindowPlacementData *placement) override;
    LuRegistryBranch *GetGlobalSection(const LuWChar *section) override;
    void SetInt(LuRegistryBranch *branch, const LuWChar *key, int value) override;
    int GetInt(LuRegistryBranch *branch, const LuWChar *key, int defaultValue) override;
    void SetFloat(LuRegistryBranch *branch, const LuWChar *key, float value) override;
    float GetFloat(LuRegistryBranch *branch, const LuWChar *key, float defaultValue) override;
    void SetString(LuRegistryBranch *branch, const LuWChar *key, const LuWChar *value) override;
    void GetString(LuRegistryBranch *branch, const LuWChar *key, const LuWChar *defaultValue,
                   LuWChar *buffer, int maxChars) override;

    // Ensures LU_REGISTRY\LU_GLOBAL under the root, remembers the root and loads the settings
    // file. False when a branch cannot be created.
    bool InitGlobalRegistry(LuNode *globalRoot);
    // Reads the settings file (null: the default file) into LU_GLOBAL, replacing what it held.
    // A missing or unreadable file leaves the defaults and is not a failure; a file whose nodes
    // do not load under validation is read once more without it.
    bool LoadGlobalRegistry(const LuWChar *file, LuNode *globalRoot);
    // Writes LU_GLOBAL to the settings file (null: the default file).
    bool SaveGlobalRegistry(const LuWChar *file, LuNode *globalRoot);
    // Ensures the active workspace's LU_REGISTRY\LU_LOCAL\LU_PLUGIN and LU_GLOBAL\LU_PLUGIN.
    bool InitLocalRegistry();
    // Sets LU_LOCAL\WORKSPACE: LAST_SAVE, VERSION, XML_VERSION and BASE_WORKSPACE_PATH.
    bool WriteWorkspaceInfo(LuEffectWorkspace *workspace);
    // Moves the canonical path to the newest place of the recent files (at most 5 kept).
    bool AddRecentFile(LuNode *globalRoot, const LuWChar *path);
    int GetRecentFileCount(LuNode *globalRoot);
    // Index 0 is the newest entry; an index out of range copies nothing.
    void GetRecentFile(LuNode *globalRoot, int index, LuWChar *buffer, int maxChars);

    // The rectangle that spans every screen (window placements outside it are refused). Until
    // the program sets it, every position a 16-bit window system can hold is accepted.
    void SetVirtualScreen(const LuRect &rect) { virtualScreen = rect; }
    // Called after the recent files changed, so the program can rebuild its menu.
    void SetRecentFilesChanged(std::function<void()> callback)
    {
        recentFilesChanged = std::move(callback);
    }
    void SetSettingsLocation(const LuSettingsLocation &location) { settings = location; }
    // The header file new settings documents are written from (empty: the XML manager's
    // default header).
    void SetHeaderFile(const std::u16string &file) { headerFile = file; }
    // Reads a window's geometry for SaveWindowPlacement and GetWindowPlacementData; the program
    // installs one over its widgets. Without one those operations return false.
    void SetWindowGeometryReader(std::function<bool(QWidget *, LuWindowGeometry &)> reader)
    {
        windowGeometry = std::move(reader);
    }
    const LuSettingsLocation &GetSettingsLocation() const { return settings; }
    LuNode *GetGlobalRoot() const { return globalRoot; }

private:
    bool InsideVirtualScreen(int x, int y) const;

    LuNode *globalRoot = nullptr;
    LuRect virtualScreen;
    LuSettingsLocation settings;
    std::function<void()> recentFilesChanged;
    std::function<bool(QWidget *, LuWindowGeometry &)> windowGeometry;
    std::u16string headerFile;
    std::u16string registryPath = u"\\LU_REGISTRY";
    std::u16string localPath = u"\\LU_REGISTRY\\LU_LOCAL";
    std::u16string plugInName = u"LU_PLUGIN";
};
