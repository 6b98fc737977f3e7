// Typed access to the settings trees of LuRegistryBranch nodes: the application-wide tree kept
// in the settings file and the tree inside every workspace.
#pragma once

#include "LuCoreAPI.h"

class QWidget;
class LuNode;
class LuRegistryBranch;
struct LuWindowPlacementData;

class LU_CORE_API ILuRegistryManager
{
public:
    ILuRegistryManager();
    virtual ~ILuRegistryManager();

    // The owner's first child named "LU_REGISTRY" that is a registry branch; null for none.
    virtual LuRegistryBranch *GetRegistryBranch(LuNode *owner) = 0;
    virtual const LuWChar *GetRegistryBranchPath() = 0;
    virtual LuRegistryBranch *GetGlobalBranch(LuNode *globalRoot) = 0;
    virtual const LuWChar *GetPlugInBranchName() = 0;
    virtual LuRegistryBranch *GetLocalBranch() = 0;
    virtual const LuWChar *GetLocalBranchPath() = 0;
    virtual LuRegistryBranch *GetLocalPlugInBranch() = 0;
    virtual LuRegistryBranch *GetGlobalPlugInBranch() = 0;
    // Existing sections only; nothing is created.
    virtual LuRegistryBranch *GetLocalPlugInSection(const LuWChar *section) = 0;
    virtual LuRegistryBranch *GetLocalPlugInSection2(const LuWChar *section) = 0;
    // Follows a node rename in the entries keyed by name chains.
    virtual bool RenameNodeEntries(const LuWChar *section, const LuWChar *repository,
                                   const LuWChar *entryType, LuNode *renamedNode,
                                   const LuWChar *oldName) = 0;
    virtual bool CreateLocalPlugInSection(const LuWChar *section) = 0;
    // Deletes the entries whose names no longer name a node of the active workspace.
    virtual bool PurgeNodeEntries(const LuWChar *section, const LuWChar *repository,
                                  const LuWChar *entryType) = 0;
    // Follows a "\"- or "/"-separated path below the owner's LU_REGISTRY branch.
    virtual LuNode *FindNode(LuNode *owner, const LuWChar *path) = 0;
    // Reads the eight placement entries into placement (in and out); false, with placement
    // unchanged, when the result lies off the virtual screen.
    virtual bool ReadWindowPlacement(LuRegistryBranch *branch,
                                     LuWindowPlacementData *placement) = 0;
    virtual bool WriteWindowPlacement(LuRegistryBranch *branch,
                                      const LuWindowPlacementData *placement) = 0;
    virtual bool SaveWindowPlacement(LuRegistryBranch *branch, QWidget *window) = 0;
    virtual bool GetWindowPlacementData(QWidget *window, LuWindowPlacementData *placement) = 0;
    // LU_GLOBAL's section of that name, created when missing.
    virtual LuRegistryBranch *GetGlobalSection(const LuWChar *section) = 0;
    virtual void SetInt(LuRegistryBranch *branch, const LuWChar *key, int value) = 0;
    // A missing entry is created with the default, which is returned.
    virtual int GetInt(LuRegistryBranch *branch, const LuWChar *key, int defaultValue) = 0;
    virtual void SetFloat(LuRegistryBranch *branch, const LuWChar *key, float value) = 0;
    virtual float GetFloat(LuRegistryBranch *branch, const LuWChar *key, float defaultValue) = 0;
    virtual void SetString(LuRegistryBranch *branch, const LuWChar *key, const LuWChar *value) = 0;
    // Copies the entry's text (created with the default when missing) into buffer, at most
    // maxChars - 1 characters and a terminator.
    virtual void GetString(LuRegistryBranch *branch, const LuWChar *key,
                           const LuWChar *defaultValue, LuWChar *buffer, int maxChars) = 0;
};
