// The host interface: the one object through which the core library, the utility libraries and
// every plug-in reach the host program. Plug-ins call the operations by their position, so the
// order of the 97 virtual operations below is part of the contract and never changes. Every
// operation runs on the user-interface thread. Results that the host owns must not be freed.
#pragma once

#include "ILuPlugIn.h"
#include "LuCoreAPI.h"
#include "LuLinkedList.h"
#include "LuMessageType.h"
#include "LuNodeID.h"
#include "LuPixelFormat.h"
#include "LuString.h"

#include <cstdint>

class QColor;
class QIcon;
class QMenu;
class QRect;
class QWidget;

class ILuRegistryManager;
class ILuVariableManager;
class ILuXMLManager;
class LuEffect;
class LuEffectWorkspace;
class LuMeshModelContainer;
class LuNode;
class LuRegistryBranch;
class LuShader;
class LuTexture;
class LuUndoOp;
struct LuGeneralPreferenceData;
struct LuWindowData;

class LU_CORE_API ILuApplication
{
public:
    // Makes the new object the process's host object (getLuApp).
    ILuApplication();
    // Clears the host object.
    virtual ~ILuApplication();

    // 1: the program's module handle (opaque; null where the platform has none).
    virtual void *GetInstanceHandle() = 0;
    // 2: formats (UTF-16 printf style, %s takes UTF-16 text) and appends to the output window,
    // creating and showing it when needed; at most 8191 characters.
    virtual void OutputText(const LuWChar *format, ...) = 0;
    // 3
    virtual void ClearOutput() = 0;
    // 4: null is ignored.
    virtual void SetStatusText(const LuWChar *text) = 0;
    // 5: the main frame: parent of every dialog and message box.
    virtual QWidget *GetMainWindow() = 0;
    // 6: the MDI area: parent of editor frames.
    virtual QWidget *GetMDIClientWindow() = 0;
    // 7
    virtual void UpdateTitle() = 0;
    // 8
    virtual void RecalcFrameLayout() = 0;
    // 9: the main menu shared by every editor frame; null without a main frame.
    virtual QMenu *GetMainMenu() = 0;
    // 10: a shared icon of the host's icon table; host-owned (null for an unknown index).
    virtual const QIcon *GetIcon(int iconIndex, int size) = 0;
    // 11: a new icon drawn over the background colour; the caller deletes it.
    virtual QIcon *GetIconImage(int iconIndex, int size, bool copy, const QColor &background) = 0;
    // 12
    virtual int GetNodeIconIndex(LuNode *node) = 0;
    // 13: a new editor frame under the main frame; null when creation fails.
    virtual QWidget *CreateMDIChildFrame() = 0;
    // 14
    virtual void RegisterWindowData(const LuWindowData *data) = 0;
    // 15
    virtual void RegisterWindow(QWidget *window, int kind, bool inWindowMenu, const QIcon &icon,
                                bool ownsIcon, int paneID) = 0;
    // 16: a window without an entry is ignored.
    virtual void UnregisterWindow(QWidget *window) = 0;
    // 17
    virtual void UpdateWindowEntry(QWidget *window) = 0;
    // 18: the first free docking-pane id from 1100 to 1999; -1 when all are used.
    virtual int GetNewPaneID() = 0;
    // 19
    virtual QWidget *FindPane(int paneID) = 0;
    // 20: position 0 floating, 1 left, 2 right, 3 top, 4 bottom; rect may be null.
    virtual QWidget *CreatePane(int paneID, const LuWChar *title, int position,
                                const QRect *rect) = 0;
    // 21
    virtual void SetPaneTitle(int paneID, const LuWChar *title) = 0;
    // 22
    virtual void SetPaneIcon(int paneID, const QIcon &icon) = 0;
    // 23
    virtual void ShowPane(int paneID, bool show) = 0;
    // 24: to every plug-in of one type, before it returns; not subject to the broadcast block.
    virtual void BroadcastToType(int plugInType, int message, intptr_t param1, intptr_t param2,
                                 const LuPlugInID *sender) = 0;
    // 25: to every plug-in in load order; while the broadcast block is set only
    // LU_MSG_SAVE_STATE goes out.
    virtual void Broadcast(int message, intptr_t param1, intptr_t param2,
                           const LuPlugInID *sender) = 0;
    // 26: the active workspace; null when there is none.
    virtual LuEffectWorkspace *GetWorkspace() = 0;
    // 27: the active workspace's directory; a workspace must exist.
    virtual const LuWChar *GetWorkspacePath() = 0;
    // 28
    virtual void GetEffectDirectory(LuWChar *buffer, int maxChars) = 0;
    // 29
    virtual void GetWorkspaceDirectory(LuWChar *buffer, int maxChars) = 0;
    // 30: a new node of the class named by the text after the last "." (case-sensitive), owned
    // by the caller; null for no node class. version is the text of the file being loaded (or
    // null); the host does not use it.
    virtual LuNode *CreateNode(const LuWChar *typeName, const LuWChar *version = nullptr) = 0;
    // 31: editor null: the first editor plug-in that handles the node.
    virtual QWidget *OpenEditor(LuNode *node, ILuEditorPlugIn *editor) = 0;
    // 32: negative when a sorts first, positive when b does, 0 when equal.
    virtual int CompareNodes(LuNode *a, LuNode *b) = 0;
    // 33: 0 for a name not in the host's table.
    virtual int GetNodeTypeOrder(const LuWChar *typeName) = 0;
    // 34 to 38: the plug-ins of type 0, 1, 3, 4 and 8 that handle the node, in list order.
    virtual LuLinkedList<ILuPlugIn *> GetGenericPlugInsForNode(LuNode *node) = 0;
    virtual LuLinkedList<ILuPlugIn *> GetEditorsForNode(LuNode *node) = 0;
    virtual LuLinkedList<ILuPlugIn *> GetImportersForNode(LuNode *node) = 0;
    virtual LuLinkedList<ILuPlugIn *> GetExportersForNode(LuNode *node) = 0;
    virtual LuLinkedList<ILuPlugIn *> GetGeneratorsForNode(LuNode *node) = 0;
    // 39: null for a null id or no match.
    virtual ILuPlugIn *FindPlugIn(const LuPlugInID *id) = 0;
    // 40
    virtual void RefreshPreview() = 0;
    // 41: a fresh identity.
    virtual LuNodeID CreateNodeID() = 0;
    // 42
    virtual LuNode *FindNode(const LuNodeID *id) = 0;
    // 43: an identity already registered keeps its entry; ignored while locked.
    virtual void RegisterNode(LuNode *node, bool recursive) = 0;
    // 44: removes the entry carrying the node's identity, but only when that entry maps to this
    // very node: copies carry their source's identities, and dropping a copy must never remove
    // the live source's entry. Ignored while locked.
    virtual void UnregisterNode(LuNode *node, bool recursive) = 0;
    // 45, 46: a counter; while it is above 0 registering and unregistering do nothing. An unlock
    // without a lock is ignored.
    virtual void LockNodeDatabase() = 0;
    virtual void UnlockNodeDatabase() = 0;
    // 47: fresh identities through LuNode::SetNodeID; the entries under the old identities are
    // dropped and the new ones are not entered (callers register the node afterwards).
    virtual void RenewNodeIDs(LuNode *node, bool recursive) = 0;
    // 48, 49: a counter; every SetBusy(true) needs its SetBusy(false).
    virtual bool IsBusy() = 0;
    virtual void SetBusy(bool busy) = 0;
    // 50, 51: a counter.
    virtual bool IsBroadcastBlocked() = 0;
    virtual void BlockBroadcast(bool block) = 0;
    // 52: empties out (deleting its ids), then appends new ids of the nodes referring to node.
    virtual void CollectReferencingNodes(LuNode *node, LuLinkedList<LuNodeID *> *out) = 0;
    // 53
    virtual void BroadcastNodesChanged(LuLinkedList<LuNodeID *> *ids) = 0;
    // 54
    virtual void BroadcastReferenceChanges(LuLinkedList<LuNodeID *> *before,
                                           LuLinkedList<LuNodeID *> *after) = 0;
    // 55
    virtual void ResolveMediaPath(const LuWChar *baseDirectory, LuNode *node, bool force) = 0;
    // 56
    virtual bool LoadWorkspaceFile(LuEffectWorkspace *workspace, const LuWChar *path,
                                   const LuWChar *version, bool skipPostLoad) = 0;
    // 57, 58
    virtual void SetDebugMode(bool debug) = 0;
    virtual bool IsDebugMode() = 0;
    // 59: a fresh copy of the default-workspace template; host-owned.
    virtual LuEffectWorkspace *GetDefaultWorkspaceCopy() = 0;
    // 60 to 62
    virtual bool CloseWorkspace() = 0;
    virtual bool IsModified() = 0;
    virtual void SetModified(bool modified) = 0;
    // 63 to 70: each const getter returns the same object as its twin; the variable managers
    // may be null.
    virtual const ILuVariableManager *GetPredefinedVariableManager() const = 0;
    virtual ILuVariableManager *GetPredefinedVariableManager() = 0;
    virtual const ILuVariableManager *GetPrelinkedVariableManager() const = 0;
    virtual ILuVariableManager *GetPrelinkedVariableManager() = 0;
    virtual const ILuRegistryManager *GetRegistryManager() const = 0;
    virtual ILuRegistryManager *GetRegistryManager() = 0;
    virtual const ILuXMLManager *GetXMLManager() const = 0;
    virtual ILuXMLManager *GetXMLManager() = 0;
    // 71: the LU_GENERAL_PREFERENCES branch; fills data when given.
    virtual LuRegistryBranch *GetGeneralPreferences(LuGeneralPreferenceData *data) = 0;
    // 72: seconds.
    virtual float GetTimeCyclePeriod() = 0;
    // 73: 1 to 5.
    virtual int GetCameraMode() = 0;
    // 74 to 77
    virtual bool CanLoadGeometry(const LuWChar *fileName) = 0;
    virtual bool LoadGeometry(const LuWChar *fileName, LuMeshModelContainer *models) = 0;
    virtual LuLinkedList<LuString<LuWChar>> GetModelFileList() = 0;
    virtual LuString<LuWChar> GetGeometryFileFilter(LuString<LuWChar> *patterns) = 0;
    // 78 to 81
    virtual bool CanLoadTexture(LuTextureType textureType, const LuWChar *fileName) = 0;
    virtual bool LoadTexture(const LuWChar *fileName, LuTexture *texture, int unused) = 0;
    virtual LuLinkedList<LuString<LuWChar>> GetMediaFileList(LuTextureType textureType) = 0;
    virtual LuString<LuWChar> GetTextureFileFilter(LuTextureType textureType,
                                                   LuString<LuWChar> *patterns) = 0;
    // 82: opens a named undo group.
    virtual bool BeginUndoGroup(const LuWChar *name) = 0;
    // 83: ownership passes to the host; paired with EndUndoOp.
    virtual bool AddUndoOp(LuUndoOp *op) = 0;
    // 84
    virtual void EndUndoOp() = 0;
    // 85: adds op to the innermost open operation; without one, op is deleted.
    virtual void AddUndoChild(LuUndoOp *op) = 0;
    // 86 to 90
    virtual bool CanUndo() = 0;
    virtual bool CanRedo() = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual bool IsUndoOpOpen() = 0;
    // 91: the host's keyboard shortcuts (opaque to the core library).
    virtual void *GetAcceleratorTable() = 0;
    // 92, 93
    virtual void CompileEffect(LuEffect *effect) = 0;
    virtual void CompileShader(LuShader *shader) = 0;
    // 94 to 96: the step from 0 to 1 broadcasts LU_MSG_BEGIN_MESSAGE_BLOCK, the step from 1 to
    // 0 LU_MSG_END_MESSAGE_BLOCK.
    virtual void BeginMessageBlock() = 0;
    virtual void EndMessageBlock() = 0;
    virtual bool IsInMessageBlock() = 0;
    // Why no loader loads the file (as a texture of the type): the first reason a loader gives
    // (the loaders' GetLoadError); empty when none gives one. Empty here.
    virtual LuString<LuWChar> GetTextureLoadError(LuTextureType textureType,
                                                  const LuWChar *fileName);
    virtual LuString<LuWChar> GetGeometryLoadError(const LuWChar *fileName);

protected:
    // Called by the host during start-up before LuEffectInit; nothing to prepare.
    void InitDebugHelper();
    // Releases the error log's recording buffer; the last step of the host's shut-down.
    void UninitializeDebugHelper();
};

// The current host object; null before the host's application object exists and after it is
// destroyed.
LU_CORE_API ILuApplication *getLuApp();

// Whether a host exists and is inside a busy operation (loading a file, filling a template),
// during which nodes hold back their notifications.
inline bool LuHostIsBusy()
{
    ILuApplication *app = getLuApp();
    return app && app->IsBusy();
}
