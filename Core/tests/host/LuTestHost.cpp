/*
 * Stands in for the application when core code runs under test, with no user interface behind it.
 * Node and undo calls are passed on to the two managers the host holds, while window, pane and
 * menu calls do nothing or return a fixed value. A message is first logged in broadcasts and then
 * handed to the plug-ins in load order; the same plug-in list also answers editor look-ups and
 * media loading. The busy, broadcast-block and message-block counters are plain counts, so callers
 * must raise and lower them in pairs. Classes have to be in the factory before child rules for
 * them can be declared. The fixture creates the host before it starts the core and takes both down
 * in reverse order.
 */
#include "LuTestHost.h"

#include "LuFormat.h"
#include "LuStringToPtrMap.h"
#include "LuTexture.h"
#include "LuUnicode.h"

#include <algorithm>
#include <cstdarg>
#include <iterator>

namespace {

// Cuts the text to fit and terminates it: with maxChars 4, "abcdef" becomes "abc" plus the zero,
// and with maxChars 1 only the zero is written. A null buffer or a size of zero or less leaves the
// buffer untouched.
void CopyText(const std::u16string &text, LuWChar *buffer, int maxChars)
{
    if (!buffer || maxChars <= 0)
        return;
    // The check above keeps maxChars - 1 at zero or more; a negative value would turn into a huge
    // size_t here. Stopping at maxChars - 1 leaves room for the terminator.
    size_t count = std::min(text.size(), static_cast<size_t>(maxChars - 1));
    text.copy(buffer, count);
    buffer[count] = 0;
}

// Gives the part after the last dot, which is the key the factory is searched with: "A.B.Pass"
// gives "Pass", and "Pass" stays as it is. A name that ends in a dot gives an empty string, and so
// does null.
std::u16string ClassName(const LuWChar *typeName)
{
    std::u16string name(typeName ? typeName : u"");
    size_t dot = name.rfind(u'.');
    // A "." as the first character is not stripped.
    if (dot != std::u16string::npos && dot > 0)
        name = name.substr(dot + 1);
    return name;
}

} // namespace

LuTestHost::LuTestHost()
{
    LuGeneralPreferenceData &p = generalPreferences;
    p.timeCycle = 0.0f;
    p.textureRefresh = 0;
    p.textureRefreshPeriod = 0.0f;
    p.modelRefresh = 0;
    p.modelRefreshPeriod = 0.0f;
    std::fill(std::begin(p.defaultTextureDirectory), std::end(p.defaultTextureDirectory), 0);
    std::fill(std::begin(p.defaultModelDirectory), std::end(p.defaultModelDirectory), 0);
    p.resetCameraOnEffectChange = 0;
    p.modelOrientation = 0;
    p.textureOrigin = 0;
    p.restoreDockingWindowSettings = 0;
    database.Initialize();
    undo.Initialize();
}

LuTestHost::~LuTestHost()
{
    // The operations go while this host still answers their nodes' destructors.
    undo.Uninitialize();
}

// --- factory and tables ---

void LuTestHost::AddNodeClass(const std::u16string &className, NodeCreator creator)
{
    // Assignment through the index replaces an existing creator of the same name. Both this method
    // and RemoveNodeClass reset the child rule cache in LuNode; a test that edits the public
    // factory map directly skips that reset.
    factory[className] = std::move(creator);
    LuNode::ResetNodeTypeChildRuleCache();
}

void LuTestHost::RemoveNodeClass(const std::u16string &className)
{
    factory.erase(className);
    LuNode::ResetNodeTypeChildRuleCache();
}

int LuTestHost::DeclareChildRules(const std::vector<ChildRule> &rules)
{
    int declared = 0;
    for (const ChildRule &rule : rules) {
        // Goes through CreateNode, so each rule raises createNodeCalls by one, even when the class
        // is unknown and the rule is skipped. A test that counts created nodes should compare
        // against the value after this call.
        LuNode *prototype = CreateNode(rule.ownerClass.c_str(), nullptr);
        if (!prototype)
            continue;
        prototype->AddNodeTypeChildRule(rule.typeChain.c_str(), rule.minCount, rule.maxCount);
        // The prototype is needed only to reach AddNodeTypeChildRule, so it goes in the same pass.
        // Three rules for one class make and delete three prototypes.
        delete prototype;
        ++declared;
    }
    return declared;
}

void LuTestHost::FillNodeTypeOrderMap(const std::vector<std::pair<std::u16string, int>> &ranks)
{
    LuStringToPtrMap *order = LuNode::GetNodeTypeOrderMap();
    if (!order)
        return;
    // The table belongs to LuNode and not to this host, so old entries are dropped first. The
    // ranks are stored as the pointer values themselves: rank 3 becomes a pointer with the value
    // 3, which must be cast back through intptr_t and never dereferenced.
    order->RemoveAll();
    for (const auto &rank : ranks)
        order->SetAt(rank.first.c_str(),
                     reinterpret_cast<void *>(static_cast<intptr_t>(rank.second)));
}

// Returns copies in the order they were logged. Messages dropped by the broadcast block are
// included, so check delivered when that matters.
std::vector<LuTestHost::BroadcastRecord> LuTestHost::BroadcastsOf(int message) const
{
    std::vector<BroadcastRecord> result;
    for (const BroadcastRecord &record : broadcasts)
        if (record.message == message)
            result.push_back(record);
    return result;
}

bool LuTestHost::IsRegistered(const LuNode *node) const
{
    // Compares addresses, not only identities: if the database holds another node under the same
    // ID, the answer is false. A null node is never registered.
    return node && database.FindNode(node->GetNodeID()) == node;
}

int LuTestHost::GetNumUndoOps() const
{
    const CLuUndoStackLayer *layer = undo.GetCurrentLayer();
    return layer ? layer->undoList.GetCount() : 0;
}

// --- output and windows: no user interface in this host ---

void *LuTestHost::GetInstanceHandle()
{
    return nullptr;
}

void LuTestHost::OutputText(const LuWChar *format, ...)
{
    // The output window takes at most 8191 characters per call.
    LuWChar text[8192];
    va_list args;
    va_start(args, format);
    int length = LuFormatV(text, 8192, format, args);
    va_end(args);
    // A negative length means nothing is appended, and output keeps its earlier text. No line
    // break is added between calls.
    if (length >= 0)
        output += text;
}

void LuTestHost::ClearOutput()
{
    output.clear();
}

// Null leaves both status and the log alone, whereas an empty text is recorded like any other.
// Setting the same text twice gives two log entries.
void LuTestHost::SetStatusText(const LuWChar *text)
{
    if (!text)
        return;
    status = text;
    statusLog.push_back(status);
}

QWidget *LuTestHost::GetMainWindow()
{
    return nullptr;
}

QWidget *LuTestHost::GetMDIClientWindow()
{
    return nullptr;
}

void LuTestHost::UpdateTitle()
{}

void LuTestHost::RecalcFrameLayout()
{}

QMenu *LuTestHost::GetMainMenu()
{
    return nullptr;
}

const QIcon *LuTestHost::GetIcon(int, int)
{
    return nullptr;
}

QIcon *LuTestHost::GetIconImage(int, int, bool, const QColor &)
{
    return nullptr;
}

int LuTestHost::GetNodeIconIndex(LuNode *)
{
    return 0;
}

QWidget *LuTestHost::CreateMDIChildFrame()
{
    return nullptr;
}

void LuTestHost::RegisterWindowData(const LuWindowData *)
{}

void LuTestHost::RegisterWindow(QWidget *, int, bool, const QIcon &, bool, int)
{}

void LuTestHost::UnregisterWindow(QWidget *)
{}

void LuTestHost::UpdateWindowEntry(QWidget *)
{}

int LuTestHost::GetNewPaneID()
{
    return -1;
}

QWidget *LuTestHost::FindPane(int)
{
    return nullptr;
}

QWidget *LuTestHost::CreatePane(int, const LuWChar *, int, const QRect *)
{
    return nullptr;
}

void LuTestHost::SetPaneTitle(int, const LuWChar *)
{}

void LuTestHost::SetPaneIcon(int, const QIcon &)
{}

void LuTestHost::ShowPane(int, bool)
{}

// --- broadcasts ---

void LuTestHost::Deliver(int plugInType, int message, intptr_t param1, intptr_t param2,
                         const LuPlugInID *sender)
{
    // A negative type reaches every plug-in without asking for its info, so a plug-in that returns
    // null info still gets plain broadcasts but no typed ones. Handlers must not add or remove
    // plug-ins during this loop, because that would invalidate its iterators.
    for (ILuPlugIn *plugIn : plugIns) {
        if (plugInType >= 0) {
            LuPlugInInfo *info = plugIn->GetPlugInInfo();
            if (!info || info->plugInType != plugInType)
                continue;
        }
        plugIn->MessageHandler(message, param1, param2, sender);
    }
}

// Typed messages ignore the broadcast block. They are logged as delivered even when no plug-in has
// the requested type.
void LuTestHost::BroadcastToType(int plugInType, int message, intptr_t param1, intptr_t param2,
                                 const LuPlugInID *sender)
{
    broadcasts.push_back({plugInType, message, param1, param2, sender, true});
    Deliver(plugInType, message, param1, param2, sender);
}

void LuTestHost::Broadcast(int message, intptr_t param1, intptr_t param2, const LuPlugInID *sender)
{
    // LU_MSG_SAVE_STATE gets through even while broadcasts are blocked; other messages are then
    // logged with delivered false and go no further.
    bool delivered = blockCount <= 0 || message == LU_MSG_SAVE_STATE;
    // Logged before delivery, so when a handler broadcasts in turn, its message comes after this
    // one in the log.
    broadcasts.push_back({-1, message, param1, param2, sender, delivered});
    if (delivered)
        Deliver(-1, message, param1, param2, sender);
}

// Only the outermost pair sends messages: Begin, Begin, End, End takes the count through 1, 2, 1,
// 0 and sends one begin and one end message. The count changes before the broadcast, so handlers
// of the begin message already find IsInMessageBlock true, and handlers of the end message find it
// false. An unpaired End would take the count to -1, and the next Begin would then reach 0 and
// send nothing.
void LuTestHost::BeginMessageBlock()
{
    if (++messageBlockCount == 1)
        Broadcast(LU_MSG_BEGIN_MESSAGE_BLOCK, 0, 0, nullptr);
}

void LuTestHost::EndMessageBlock()
{
    if (--messageBlockCount == 0)
        Broadcast(LU_MSG_END_MESSAGE_BLOCK, 0, 0, nullptr);
}

bool LuTestHost::IsInMessageBlock()
{
    return messageBlockCount > 0;
}

bool LuTestHost::IsBroadcastBlocked()
{
    return blockCount > 0;
}

// Blocks nest: after two calls with true, broadcasts stay blocked until two calls with false.
void LuTestHost::BlockBroadcast(bool block)
{
    blockCount += block ? 1 : -1;
}

void LuTestHost::CollectReferencingNodes(LuNode *, LuLinkedList<LuNodeID *> *out)
{
    // This host knows no reference classes: the list is emptied and stays empty.
    if (!out)
        return;
    // The list holds bare pointers, so the IDs are deleted before RemoveAll drops the entries.
    // Whatever the caller passes in must have come from new and must not be used afterwards.
    for (LuLinkedList<LuNodeID *>::iterator it = out->Begin(); it != out->End(); ++it)
        delete *it;
    out->RemoveAll();
}

// IDs that no longer lead to a registered node are skipped, and an ID listed twice is announced
// twice. The list is only read, so its IDs stay with the caller.
void LuTestHost::BroadcastNodesChanged(LuLinkedList<LuNodeID *> *ids)
{
    if (!ids)
        return;
    for (LuLinkedList<LuNodeID *>::iterator it = ids->Begin(); it != ids->End(); ++it)
        if (LuNode *node = FindNode(*it))
            Broadcast(LU_MSG_NODE_VALUE_CHANGED, reinterpret_cast<intptr_t>(node), 0, nullptr);
}

// Announces the nodes found in just one of the two lists: with before A, B and after B, C it sends
// messages for A and then C, and B stays silent. A null list counts as empty.
void LuTestHost::BroadcastReferenceChanges(LuLinkedList<LuNodeID *> *before,
                                           LuLinkedList<LuNodeID *> *after)
{
    // Compares the IDs by value, since the two lists can hold separate objects for the same node.
    // Entries must not be null, because both sides are dereferenced.
    auto contains = [](LuLinkedList<LuNodeID *> *list, const LuNodeID *id) {
        if (list)
            for (LuLinkedList<LuNodeID *>::iterator it = list->Begin(); it != list->End(); ++it)
                if (**it == *id)
                    return true;
        return false;
    };
    auto announce = [&](LuLinkedList<LuNodeID *> *from, LuLinkedList<LuNodeID *> *other) {
        if (!from)
            return;
        for (LuLinkedList<LuNodeID *>::iterator it = from->Begin(); it != from->End(); ++it)
            if (!contains(other, *it))
                if (LuNode *node = FindNode(*it))
                    Broadcast(LU_MSG_NODE_VALUE_CHANGED, reinterpret_cast<intptr_t>(node), 0,
                              nullptr);
    };
    announce(before, after);
    announce(after, before);
}

// --- workspace, paths, preferences ---

LuEffectWorkspace *LuTestHost::GetWorkspace()
{
    return workspace;
}

const LuWChar *LuTestHost::GetWorkspacePath()
{
    // Points into workspacePath itself, so the result is valid only until that string changes or
    // the host is destroyed.
    return workspacePath.c_str();
}

void LuTestHost::GetEffectDirectory(LuWChar *buffer, int maxChars)
{
    CopyText(effectDirectory, buffer, maxChars);
}

// Copies workspacePath as it stands, without splitting off a last path part.
void LuTestHost::GetWorkspaceDirectory(LuWChar *buffer, int maxChars)
{
    CopyText(workspacePath, buffer, maxChars);
}

// The version is ignored, and the call is counted even when no creator matches and null is
// returned. The new node comes straight from the creator and belongs to the caller.
LuNode *LuTestHost::CreateNode(const LuWChar *typeName, const LuWChar *)
{
    ++createNodeCalls;
    auto found = factory.find(ClassName(typeName));
    return found == factory.end() ? nullptr : found->second();
}

QWidget *LuTestHost::OpenEditor(LuNode *node, ILuEditorPlugIn *editor)
{
    if (!editor) {
        LuLinkedList<ILuPlugIn *> editors = GetEditorsForNode(node);
        if (editors.IsEmpty())
            return nullptr;
        // Takes the first matching editor in load order. The cast is unchecked and relies on
        // plug-ins that report the editor type really being ILuEditorPlugIn objects.
        editor = static_cast<ILuEditorPlugIn *>(*editors.Begin());
    }
    return editor->OpenEditor(GetMDIClientWindow(), node);
}

int LuTestHost::CompareNodes(LuNode *, LuNode *)
{
    return 0;
}

// Does not look at the table that FillNodeTypeOrderMap fills; that one is read through LuNode.
int LuTestHost::GetNodeTypeOrder(const LuWChar *)
{
    return 0;
}

LuLinkedList<ILuPlugIn *> LuTestHost::PlugInsForNode(int plugInType, LuNode *node)
{
    LuLinkedList<ILuPlugIn *> result;
    if (!node)
        return result;
    for (ILuPlugIn *plugIn : plugIns) {
        LuPlugInInfo *info = plugIn->GetPlugInInfo();
        if (!info || info->plugInType != plugInType)
            continue;
        // The second limit keeps the index within LU_PLUGIN_MAX_NODE_TYPES even if a plug-in
        // reports a larger count.
        for (int i = 0; i < info->numNodeTypes && i < LU_PLUGIN_MAX_NODE_TYPES; ++i)
            if (node->IsKindOf(info->nodeTypes[i].GetBuffer())) {
                result.PushBack(plugIn);
                // One match is enough; without the break, a plug-in that lists two fitting types
                // would appear twice in the result.
                break;
            }
    }
    return result;
}

LuLinkedList<ILuPlugIn *> LuTestHost::GetGenericPlugInsForNode(LuNode *node)
{
    return PlugInsForNode(LU_PLUGIN_TYPE_GENERIC, node);
}

LuLinkedList<ILuPlugIn *> LuTestHost::GetEditorsForNode(LuNode *node)
{
    return PlugInsForNode(LU_PLUGIN_TYPE_EDITOR, node);
}

LuLinkedList<ILuPlugIn *> LuTestHost::GetImportersForNode(LuNode *node)
{
    return PlugInsForNode(LU_PLUGIN_TYPE_IMPORTER, node);
}

LuLinkedList<ILuPlugIn *> LuTestHost::GetExportersForNode(LuNode *node)
{
    return PlugInsForNode(LU_PLUGIN_TYPE_EXPORTER, node);
}

LuLinkedList<ILuPlugIn *> LuTestHost::GetGeneratorsForNode(LuNode *node)
{
    return PlugInsForNode(LU_PLUGIN_TYPE_GENERATOR, node);
}

ILuPlugIn *LuTestHost::FindPlugIn(const LuPlugInID *id)
{
    if (!id)
        return nullptr;
    for (ILuPlugIn *plugIn : plugIns) {
        LuPlugInInfo *info = plugIn->GetPlugInInfo();
        if (info && LuIsEqualGUID(info->plugInID, *id))
            return plugIn;
    }
    return nullptr;
}

void LuTestHost::RefreshPreview()
{}

// --- node identities and the node database: the host's own manager ---

LuNodeID LuTestHost::CreateNodeID()
{
    return CLuNodeDatabaseManager::CreateNodeID();
}

LuNode *LuTestHost::FindNode(const LuNodeID *id)
{
    return id ? database.FindNode(*id) : nullptr;
}

void LuTestHost::RegisterNode(LuNode *node, bool recursive)
{
    database.RegisterNode(node, recursive);
}

void LuTestHost::UnregisterNode(LuNode *node, bool recursive)
{
    database.UnregisterNode(node, recursive);
}

void LuTestHost::LockNodeDatabase()
{
    database.Lock();
}

void LuTestHost::UnlockNodeDatabase()
{
    database.Unlock();
}

void LuTestHost::RenewNodeIDs(LuNode *node, bool recursive)
{
    database.RenewNodeIDs(node, recursive);
}

bool LuTestHost::IsBusy()
{
    return busyCount > 0;
}

// Counts rather than sets: two calls with true need two with false before IsBusy is false again.
void LuTestHost::SetBusy(bool busy)
{
    busyCount += busy ? 1 : -1;
}

void LuTestHost::ResolveMediaPath(const LuWChar *, LuNode *, bool)
{}

// Loads nothing and leaves the target as it was; a test that needs loading has to override this.
bool LuTestHost::LoadWorkspaceFile(LuEffectWorkspace *, const LuWChar *, const LuWChar *, bool)
{
    return false;
}

void LuTestHost::SetDebugMode(bool debug)
{
    debugMode = debug;
}

bool LuTestHost::IsDebugMode()
{
    return debugMode;
}

LuEffectWorkspace *LuTestHost::GetDefaultWorkspaceCopy()
{
    return defaultWorkspaceCopy;
}

bool LuTestHost::CloseWorkspace()
{
    return false;
}

bool LuTestHost::IsModified()
{
    return modified;
}

void LuTestHost::SetModified(bool flag)
{
    modified = flag;
}

// --- managers: whatever the test installed ---

const ILuVariableManager *LuTestHost::GetPredefinedVariableManager() const
{
    // This and the other manager getters return bare pointers that are null until a test sets
    // them, and the host does not delete them.
    return predefinedVariables;
}

ILuVariableManager *LuTestHost::GetPredefinedVariableManager()
{
    return predefinedVariables;
}

const ILuVariableManager *LuTestHost::GetPrelinkedVariableManager() const
{
    return prelinkedVariables;
}

ILuVariableManager *LuTestHost::GetPrelinkedVariableManager()
{
    return prelinkedVariables;
}

const ILuRegistryManager *LuTestHost::GetRegistryManager() const
{
    return registryManager;
}

ILuRegistryManager *LuTestHost::GetRegistryManager()
{
    return registryManager;
}

const ILuXMLManager *LuTestHost::GetXMLManager() const
{
    return xmlManager;
}

ILuXMLManager *LuTestHost::GetXMLManager()
{
    return xmlManager;
}

// The settings come back only through data, as a copy that the caller may change freely. The
// returned branch is null, so callers must not rely on it.
LuRegistryBranch *LuTestHost::GetGeneralPreferences(LuGeneralPreferenceData *data)
{
    if (data)
        *data = generalPreferences;
    return nullptr;
}

float LuTestHost::GetTimeCyclePeriod()
{
    return 0.0f;
}

int LuTestHost::GetCameraMode()
{
    return 1;
}

// --- media: through the loader plug-ins the test adds (LuTestLoaders.h) ---

// The loader plug-ins answer in load order, as in the real host.
bool LuTestHost::CanLoadGeometry(const LuWChar *fileName)
{
    // Loaders are recognised by their C++ type and not by the plugInType in their info, unlike in
    // the node look-ups.
    for (ILuPlugIn *plugIn : plugIns)
        if (auto *loader = dynamic_cast<ILuGeometryLoaderPlugIn *>(plugIn))
            if (loader->CanLoadFile(fileName))
                return true;
    return false;
}

bool LuTestHost::LoadGeometry(const LuWChar *fileName, LuMeshModelContainer *models)
{
    // A loader that accepts the file but fails to load it does not end the search; the next one
    // gets its turn.
    for (ILuPlugIn *plugIn : plugIns)
        if (auto *loader = dynamic_cast<ILuGeometryLoaderPlugIn *>(plugIn))
            if (loader->CanLoadFile(fileName) && loader->LoadGeometry(fileName, models))
                return true;
    return false;
}

LuLinkedList<LuString<LuWChar>> LuTestHost::GetModelFileList()
{
    return LuLinkedList<LuString<LuWChar>>();
}

LuString<LuWChar> LuTestHost::GetGeometryFileFilter(LuString<LuWChar> *)
{
    return LuString<LuWChar>();
}

bool LuTestHost::CanLoadTexture(LuTextureType textureType, const LuWChar *fileName)
{
    for (ILuPlugIn *plugIn : plugIns)
        if (auto *loader = dynamic_cast<ILuTextureLoaderPlugIn *>(plugIn))
            if (loader->CanLoadFile(textureType, fileName))
                return true;
    return false;
}

// The last argument is ignored, and loaders are asked for LU_PIXEL_FORMAT_DEFAULT.
bool LuTestHost::LoadTexture(const LuWChar *fileName, LuTexture *texture, int)
{
    if (!texture)
        return false;
    for (ILuPlugIn *plugIn : plugIns)
        if (auto *loader = dynamic_cast<ILuTextureLoaderPlugIn *>(plugIn))
            if (loader->CanLoadFile(texture->GetTextureType(), fileName) &&
                loader->LoadTexture(fileName, texture, LU_PIXEL_FORMAT_DEFAULT))
                return true;
    // Reached when no loader succeeded, including when there are none, so a failed load does not
    // leave earlier content in the texture.
    texture->Destroy();
    return false;
}

LuString<LuWChar> LuTestHost::GetTextureLoadError(LuTextureType textureType,
                                                  const LuWChar *fileName)
{
    for (ILuPlugIn *plugIn : plugIns)
        if (auto *loader = dynamic_cast<ILuTextureLoaderPlugIn *>(plugIn)) {
            // Each loader is asked without a CanLoadFile check, and the first non-empty reason
            // wins. An empty result means that no loader had anything to report.
            LuString<LuWChar> reason = loader->GetLoadError(textureType, fileName);
            if (reason.GetLength() > 0)
                return reason;
        }
    return LuString<LuWChar>();
}

LuString<LuWChar> LuTestHost::GetGeometryLoadError(const LuWChar *fileName)
{
    for (ILuPlugIn *plugIn : plugIns)
        if (auto *loader = dynamic_cast<ILuGeometryLoaderPlugIn *>(plugIn)) {
            LuString<LuWChar> reason = loader->GetLoadError(fileName);
            if (reason.GetLength() > 0)
                return reason;
        }
    return LuString<LuWChar>();
}

LuLinkedList<LuString<LuWChar>> LuTestHost::GetMediaFileList(LuTextureType)
{
    return LuLinkedList<LuString<LuWChar>>();
}

LuString<LuWChar> LuTestHost::GetTextureFileFilter(LuTextureType, LuString<LuWChar> *)
{
    return LuString<LuWChar>();
}

// --- undo: the host's own manager ---

bool LuTestHost::BeginUndoGroup(const LuWChar *name)
{
    return undo.BeginNamedUndoOp(name);
}

// The names differ between the two layers: this opens an operation through the manager's
// BeginUndoOp, while the manager's own AddUndoOp is reached through AddUndoChild. EndUndoOp closes
// what was opened.
bool LuTestHost::AddUndoOp(LuUndoOp *op)
{
    return undo.BeginUndoOp(op);
}

void LuTestHost::EndUndoOp()
{
    undo.EndUndoOp();
}

void LuTestHost::AddUndoChild(LuUndoOp *op)
{
    undo.AddUndoOp(op);
}

bool LuTestHost::CanUndo()
{
    return undo.CanUndo();
}

bool LuTestHost::CanRedo()
{
    return undo.CanRedo();
}

void LuTestHost::Undo()
{
    undo.Undo();
}

void LuTestHost::Redo()
{
    undo.Redo();
}

bool LuTestHost::IsUndoOpOpen()
{
    return undo.IsUndoOpOpen();
}

void *LuTestHost::GetAcceleratorTable()
{
    return nullptr;
}

void LuTestHost::CompileEffect(LuEffect *)
{}

void LuTestHost::CompileShader(LuShader *)
{}

// --- fixture ---

void LuHostTest::SetUp()
{
    host = new LuTestHost;
    // If this fails, GoogleTest skips the test body but still runs TearDown, so the host is
    // deleted in that case too.
    ASSERT_TRUE(LuEffectInit());
}

void LuHostTest::TearDown()
{
    // The core shuts down while the host still exists; deleting the host first would leave the
    // core without its application during the shutdown.
    LuEffectUninitialize();
    delete host;
    host = nullptr;
}

std::string LuTestText(const LuString<LuWChar> &text)
{
    return LuUtf16ToUtf8(text.GetBuffer(), text.GetLength());
}

std::string LuTestText(const std::u16string &text)
{
    return LuUtf16ToUtf8(text);
}
