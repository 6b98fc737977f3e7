// The host that core tests run against: an ILuApplication whose node database and undo history
// are the program's own managers (CLuNodeDatabaseManager, CLuUndoManager), so nodes and undo
// operations meet the real behaviour. The rest is a recorder: the busy, broadcast-block and
// message-block counters, a log of broadcasts, the output and status texts (every status text
// in statusLog), loaded plug-ins to deliver messages to, and a node factory that is a table of
// (class name -> creator) which tests extend. Later tests derive from it or fill its tables
// rather than writing hosts of their own.
#pragma once

#include "CLuNodeDatabaseManager.h"
#include "CLuUndoManager.h"
#include "ILuApplication.h"
#include "LuGeneralPreferenceData.h"
#include "LuNode.h"
#include "LuNodeTypeTables.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

class LuTestHost : public ILuApplication
{
public:
    typedef std::function<LuNode *()> NodeCreator;

    // One child rule as the host declares it: on nodes of ownerClass, children of typeChain.
    typedef LuNodeTypeChildRuleEntry ChildRule;

    // One delivered (or dropped) message. type is -1 for Broadcast, the plug-in type for
    // BroadcastToType.
    struct BroadcastRecord
    {
        int type;
        int message;
        intptr_t param1;
        intptr_t param2;
        const LuPlugInID *sender;
        bool delivered; // false when the broadcast block dropped it
    };

    LuTestHost();
    ~LuTestHost() override;

    // --- factory ---
    // Adds (or replaces) the creator of a class name; CreateNode matches the name exactly.
    void AddNodeClass(const std::u16string &className, NodeCreator creator);
    void RemoveNodeClass(const std::u16string &className);
    template <class T> void AddNodeClass(const std::u16string &className)
    {
        AddNodeClass(className, [] { return static_cast<LuNode *>(new T); });
    }
    // Declares each rule on a prototype of its owner class made by the factory; rules of
    // classes the factory cannot make are skipped. Returns the number declared.
    int DeclareChildRules(const std::vector<ChildRule> &rules);
    // Fills the core's node-type order table (emptied first).
    void FillNodeTypeOrderMap(const std::vector<std::pair<std::u16string, int>> &ranks);
    // The program's standard rules and core order table for the system's node classes
    // (LuNodeTypeTables of the host program).
    static const std::vector<ChildRule> &StandardChildRules();
    static const std::vector<std::pair<std::u16string, int>> &StandardNodeTypeOrder();

    // --- plug-ins that receive broadcasts, in load order (not owned) ---
    void AddPlugIn(ILuPlugIn *plugIn) { plugIns.push_back(plugIn); }

    // --- state the tests read ---
    // The node database and the undo history every node and undo call goes to.
    CLuNodeDatabaseManager database;
    CLuUndoManager undo;
    std::map<std::u16string, NodeCreator> factory;
    std::vector<ILuPlugIn *> plugIns;
    std::vector<BroadcastRecord> broadcasts;
    std::u16string output;
    std::u16string status;
    std::vector<std::u16string> statusLog;
    std::u16string effectDirectory = u".\\Examples\\";
    std::u16string workspacePath;
    int busyCount = 0;
    int blockCount = 0;
    int messageBlockCount = 0;
    int createNodeCalls = 0;
    bool debugMode = false;
    bool modified = false;
    LuEffectWorkspace *workspace = nullptr;
    // What GetGeneralPreferences hands out: all zero and empty unless a test sets it (the
    // record's own constructor leaves it unset, so the host's constructor clears it).
    LuGeneralPreferenceData generalPreferences;
    // What GetDefaultWorkspaceCopy returns (not owned): the template workspace.
    LuEffectWorkspace *defaultWorkspaceCopy = nullptr;
    ILuXMLManager *xmlManager = nullptr;
    ILuRegistryManager *registryManager = nullptr;
    ILuVariableManager *predefinedVariables = nullptr;
    ILuVariableManager *prelinkedVariables = nullptr;

    // Messages of one code, in order.
    std::vector<BroadcastRecord> BroadcastsOf(int message) const;
    // Whether the database maps the node's identity to this very node.
    bool IsRegistered(const LuNode *node) const;
    // The number of closed operations that Undo can take back.
    int GetNumUndoOps() const;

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
    LuString<LuWChar> GetTextureLoadError(LuTextureType textureType,
                                          const LuWChar *fileName) override;
    LuString<LuWChar> GetGeometryLoadError(const LuWChar *fileName) override;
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

private:
    LuLinkedList<ILuPlugIn *> PlugInsForNode(int plugInType, LuNode *node);
    void Deliver(int plugInType, int message, intptr_t param1, intptr_t param2,
                 const LuPlugInID *sender);
};

// Fixture: a test host with the core's tables set up, torn down after each test (the tables
// and every class's rules are gone again).
class LuHostTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    LuTestHost *host = nullptr;
};

// UTF-16 text as UTF-8, for readable test failures.
std::string LuTestText(const LuString<LuWChar> &text);
std::string LuTestText(const std::u16string &text);
