/*
 * Keeps settings as a tree of named branches and typed variables under a node: a global part below
 * a root node and a local part below the current workspace. Lookups go down one level at a time,
 * from the registry branch to the global or local branch, then to the plug-in branch and its
 * sections. The typed getters and setters share EnsureEntry, so reading a missing key also creates
 * it. Window placements and the recent file list are built on these entries. InitLocalRegistry
 * creates the plug-in branches that the section methods only look up, so it has to run before
 * them.
 */
#include "CLuRegistryManager.h"

#include "ILuApplication.h"
#include "LuEffectWorkspace.h"
#include "LuFloatVariable.h"
#include "LuIntegerVariable.h"
#include "LuMessageType.h"
#include "LuPath.h"
#include "LuRegistryBranch.h"
#include "LuStr.h"
#include "LuStringVariable.h"

#include <string>

namespace {

// A local section sits at LU_REGISTRY, LU_LOCAL, LU_PLUGIN, section below the workspace. The
// global side has LU_GLOBAL in place of LU_LOCAL and also holds the recent files.
const LuWChar *const kRegistry = u"LU_REGISTRY";
const LuWChar *const kGlobal = u"LU_GLOBAL";
const LuWChar *const kLocal = u"LU_LOCAL";
const LuWChar *const kPlugIn = u"LU_PLUGIN";
const LuWChar *const kRecentFiles = u"LU_RECENT_FILES";
// The recent file entries share this one name, so they differ only by value and position.
const LuWChar *const kRecentFileEntry = u"FILE_NAME";
const int kMaxRecentFiles = 5;
// Paths of this length or more are refused rather than cut.
const size_t kMaxRegistryPath = 2048;

bool Named(const LuNode *node, const LuWChar *name)
{
    return name && LuStdString(node->GetName()) == name;
}

template <class T> T *FirstChildOf(LuNode *parent, const LuWChar *name)
{
    if (!parent || !name)
        return nullptr;
    for (int i = 0; i < parent->GetNumChildren(); ++i) {
        LuNode *child = parent->GetChild(i);
        // A child with the right name but another type is passed over, so an integer and a string
        // called "X" can stand side by side and each getter finds its own.
        if (Named(child, name)) {
            if (T *typed = dynamic_cast<T *>(child))
                return typed;
        }
    }
    return nullptr;
}

// Adds the node as last child; deletes it when the parent refuses it.
template <class T> T *AddOrDelete(LuNode *parent, T *node)
{
    // A refused node has no owner, so it is deleted here. Callers must use the returned pointer
    // and not the one they passed in.
    if (!parent->AddChild(node)) {
        delete node;
        return nullptr;
    }
    return node;
}

// The first entry of that type and name, created with the value when missing.
template <class T, class V> T *EnsureEntry(LuRegistryBranch *branch, const LuWChar *key, V value)
{
    // The value is used only for a new entry; an existing one is returned unchanged, which is why
    // the setters still call SetValue afterwards.
    if (T *entry = FirstChildOf<T>(branch, key))
        return entry;
    T *entry = new T(value);
    entry->SetName(key);
    return AddOrDelete<T>(branch, entry);
}

// The order must match the fields in PlacementField, as both are reached with the same index. The
// texts are the stored key names, so changing one makes values saved under the old name
// unreachable.
const LuWChar *const kPlacementKeys[8] = {
    u"X", u"Y", u"Width", u"Height", u"Minimized X", u"Minimized Y", u"ShowStatus", u"Visible"};

int *PlacementField(LuWindowPlacementData &data, int index)
{
    // The index is not checked: it must be 0 to 7, as in the loops that read and write a
    // placement.
    int *fields[8] = {&data.x,          &data.y,          &data.width,      &data.height,
                      &data.minimizedX, &data.minimizedY, &data.showStatus, &data.visible};
    return fields[index];
}

} // namespace

LuWindowPlacementData LuPlacementFromGeometry(const LuWindowGeometry &geometry)
{
    LuWindowPlacementData data;
    data.x = geometry.normalX;
    data.y = geometry.normalY;
    data.width = geometry.normalWidth;
    data.height = geometry.normalHeight;
    data.minimizedX = geometry.minimizedX;
    data.minimizedY = geometry.minimizedY;
    // Minimized is tested first, so a window that is both minimized and maximized gets 2.
    // Maximized alone gives 3 and neither gives 1.
    data.showStatus = geometry.minimized ? 2 : geometry.maximized ? 3 : 1;
    data.visible = geometry.visible ? 1 : 0;
    return data;
}

CLuRegistryManager::CLuRegistryManager()
    : virtualScreen{-32768, -32768, 32767, 32767}
    , settings(LuSettingsLocation::Default())
{}

CLuRegistryManager::~CLuRegistryManager() = default;

LuRegistryBranch *CLuRegistryManager::GetRegistryBranch(LuNode *owner)
{
    return LuFindRegistryBranch(owner, kRegistry);
}

const LuWChar *CLuRegistryManager::GetRegistryBranchPath()
{
    // The pointer refers to the member string itself, so it is valid only until that string
    // changes or the manager is destroyed.
    return registryPath.c_str();
}

LuRegistryBranch *CLuRegistryManager::GetGlobalBranch(LuNode *root)
{
    return LuFindRegistryBranch(GetRegistryBranch(root), kGlobal);
}

const LuWChar *CLuRegistryManager::GetPlugInBranchName()
{
    return plugInName.c_str();
}

LuRegistryBranch *CLuRegistryManager::GetLocalBranch()
{
    ILuApplication *app = getLuApp();
    // The workspace is asked for on each call and not kept, so the result follows the application
    // when another workspace becomes current.
    LuNode *workspace = app ? app->GetWorkspace() : nullptr;
    return LuFindRegistryBranch(GetRegistryBranch(workspace), kLocal);
}

const LuWChar *CLuRegistryManager::GetLocalBranchPath()
{
    return localPath.c_str();
}

LuRegistryBranch *CLuRegistryManager::GetLocalPlugInBranch()
{
    return LuFindRegistryBranch(GetLocalBranch(), kPlugIn);
}

LuRegistryBranch *CLuRegistryManager::GetGlobalPlugInBranch()
{
    // Uses the stored globalRoot, whereas GetGlobalBranch and the recent file methods take their
    // root from the caller.
    return LuFindRegistryBranch(GetGlobalBranch(globalRoot), kPlugIn);
}

LuRegistryBranch *CLuRegistryManager::GetLocalPlugInSection(const LuWChar *section)
{
    return LuFindRegistryBranch(GetLocalPlugInBranch(), section);
}

LuRegistryBranch *CLuRegistryManager::GetLocalPlugInSection2(const LuWChar *section)
{
    return GetLocalPlugInSection(section);
}

// Updates entries that are named after a node's chain when that node gets a new name. The node
// must already carry the new name, because the new chain is read from it and the old one is
// rebuilt from oldName. False means a missing section or argument; a missing repository is a
// success with nothing to do.
bool CLuRegistryManager::RenameNodeEntries(const LuWChar *section, const LuWChar *repository,
                                           const LuWChar *entryType, LuNode *renamedNode,
                                           const LuWChar *oldName)
{
    LuRegistryBranch *sectionBranch = GetLocalPlugInSection(section);
    if (!sectionBranch || !renamedNode || !oldName || !entryType)
        return false;
    std::u16string newChain = LuStdString(renamedNode->GetNameChain());
    size_t dot = newChain.rfind(u'.');
    // Only the last component changes: with the new chain "Effects.New" and the old name "Old",
    // the old chain is "Effects.Old". A chain without a dot is the name alone.
    std::u16string oldChain = dot == std::u16string::npos ? std::u16string(oldName)
                                                          : newChain.substr(0, dot + 1) + oldName;
    LuNode *store = repository ? LuFindRegistryBranch(sectionBranch, repository) : nullptr;
    if (!store)
        return true;
    ILuApplication *app = getLuApp();
    for (int i = 0; i < store->GetNumChildren(); ++i) {
        LuNode *entry = store->GetChild(i);
        // An entry must be of the asked type and also a registry branch; other children keep their
        // names.
        if (!entry->IsKindOf(entryType) || !dynamic_cast<LuRegistryBranch *>(entry))
            continue;
        std::u16string name = LuStdString(entry->GetName());
        // Whole chain components only: "A" renames "A" and "A.Pass 0", never "AB".
        if (name.compare(0, oldChain.size(), oldChain) != 0)
            continue;
        if (name.size() > oldChain.size() && name[oldChain.size()] != u'.')
            continue;
        // The rest of the name is kept, so "Effects.Old.Pass 0" becomes "Effects.New.Pass 0".
        std::u16string renamed = newChain + name.substr(oldChain.size());
        entry->SetName(renamed.c_str());
        if (app)
            app->Broadcast(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(entry), 0, nullptr);
    }
    return true;
}

bool CLuRegistryManager::CreateLocalPlugInSection(const LuWChar *section)
{
    LuRegistryBranch *plugIns = GetLocalPlugInBranch();
    if (!plugIns || !section)
        return false;
    // An existing section is a success without a broadcast, so the method can be called again
    // without harm.
    if (LuFindRegistryBranch(plugIns, section))
        return true;
    LuRegistryBranch *branch = new LuRegistryBranch;
    branch->SetName(section);
    if (!AddOrDelete(plugIns, branch))
        return false;
    // Sent only after the branch is in the tree, so a receiver can already find it there.
    if (ILuApplication *app = getLuApp())
        app->Broadcast(LU_MSG_NODE_ADDED, reinterpret_cast<intptr_t>(branch), 0, nullptr);
    return true;
}

// Removes entries whose name, read as a node chain, no longer leads to a node in the workspace. A
// missing repository or type returns true, since there is nothing to remove.
bool CLuRegistryManager::PurgeNodeEntries(const LuWChar *section, const LuWChar *repository,
                                          const LuWChar *entryType)
{
    LuRegistryBranch *sectionBranch = GetLocalPlugInSection2(section);
    if (!sectionBranch)
        return false;
    LuNode *store = repository ? LuFindRegistryBranch(sectionBranch, repository) : nullptr;
    ILuApplication *app = getLuApp();
    LuNode *workspace = app ? app->GetWorkspace() : nullptr;
    if (!store || !entryType)
        return true;
    // Runs from the last child to the first, because deleting one shifts those behind it. Going
    // forwards would skip the child after each deleted one.
    for (int i = store->GetNumChildren() - 1; i >= 0; --i) {
        LuNode *entry = store->GetChild(i);
        if (!entry->IsKindOf(entryType))
            continue;
        std::u16string chain = LuStdString(entry->GetName());
        if (!workspace || !workspace->GetDescendant(chain.c_str(), true))
            store->DeleteChild(entry);
    }
    return true;
}

LuNode *CLuRegistryManager::FindNode(LuNode *owner, const LuWChar *path)
{
    if (!path)
        return nullptr;
    std::u16string text = path;
    if (text.size() >= kMaxRegistryPath)
        return nullptr;
    for (char16_t &c : text) {
        // Slashes become backslashes first, so both spellings of a path work and the split below
        // needs to look for one separator only.
        if (c == u'/')
            c = u'\\';
    }
    text = LuPathCanonicalize(text);
    // The walk starts at the owner's registry branch, so the path must not contain that branch's
    // own name.
    LuNode *node = GetRegistryBranch(owner);
    size_t start = 0;
    while (node && start <= text.size()) {
        size_t end = text.find(u'\\', start);
        if (end == std::u16string::npos)
            end = text.size();
        // Empty parts are skipped, so a leading, trailing or doubled backslash does not end the
        // search.
        if (end > start) {
            std::u16string token = text.substr(start, end - start);
            node = node->GetFirstChildNamed(token.c_str());
        }
        // After the last part end equals the text's size, so start goes one past it and the loop
        // stops. A part that is not found makes node null and stops it earlier.
        start = end + 1;
    }
    return node;
}

bool CLuRegistryManager::InsideVirtualScreen(int x, int y) const
{
    // The rectangle's right and bottom are its left and top plus its width and height.
    long long right = virtualScreen.right;
    long long bottom = virtualScreen.bottom;
    // Both edges count as inside, so a point exactly at right or bottom is accepted.
    return x >= virtualScreen.left && x <= right && y >= virtualScreen.top && y <= bottom;
}

// Fills the placement from the branch and accepts it only if its position lies on the virtual
// screen. Keys missing from the branch leave the caller's values in place, so the caller should
// pass in its defaults. On false the placement is as it was before the call.
bool CLuRegistryManager::ReadWindowPlacement(LuRegistryBranch *branch,
                                             LuWindowPlacementData *placement)
{
    if (!branch || !placement)
        return false;
    LuWindowPlacementData kept = *placement;
    for (int i = 0; i < 8; ++i) {
        // Reads with FirstChildOf and not GetInt, so looking at a placement does not create
        // entries.
        if (LuIntegerVariable *entry = FirstChildOf<LuIntegerVariable>(branch, kPlacementKeys[i]))
            *PlacementField(*placement, i) = entry->GetValue();
    }
    // Brings the stored number to 0 or 1: 5 becomes 1, and -1 becomes 0.
    placement->visible = placement->visible > 0 ? 1 : 0;
    // A -1 in either coordinate is enough to accept the minimized position without a screen test.
    bool minimizedOk = placement->minimizedX == -1 || placement->minimizedY == -1 ||
                       InsideVirtualScreen(placement->minimizedX, placement->minimizedY);
    if (InsideVirtualScreen(placement->x, placement->y) && minimizedOk)
        return true;
    *placement = kept;
    return false;
}

bool CLuRegistryManager::WriteWindowPlacement(LuRegistryBranch *branch,
                                              const LuWindowPlacementData *placement)
{
    if (!branch || !placement)
        return false;
    LuWindowPlacementData data = *placement;
    // SetInt creates the keys that are missing, so an empty branch works too. The position is not
    // tested here, only when it is read back.
    for (int i = 0; i < 8; ++i)
        SetInt(branch, kPlacementKeys[i], *PlacementField(data, i));
    return true;
}

LuRegistryBranch *CLuRegistryManager::GetGlobalSection(const LuWChar *section)
{
    LuRegistryBranch *global = GetGlobalBranch(globalRoot);
    if (!global || !section)
        return nullptr;
    // Unlike the plug-in sections, a global section is created when it is first asked for.
    return LuFindOrAddRegistryBranch(global, section, LU_REGISTRY_ADD_SILENTLY);
}

void CLuRegistryManager::SetInt(LuRegistryBranch *branch, const LuWChar *key, int value)
{
    if (!branch || !key)
        return;
    // A new entry already has the value from EnsureEntry; SetValue matters for one that existed
    // before.
    if (LuIntegerVariable *entry = EnsureEntry<LuIntegerVariable>(branch, key, value))
        entry->SetValue(value);
}

int CLuRegistryManager::GetInt(LuRegistryBranch *branch, const LuWChar *key, int defaultValue)
{
    if (!branch || !key)
        return defaultValue;
    // Reading a missing key stores the default in the branch. A later call with another default
    // therefore returns the first one.
    LuIntegerVariable *entry = EnsureEntry<LuIntegerVariable>(branch, key, defaultValue);
    return entry ? entry->GetValue() : defaultValue;
}

void CLuRegistryManager::SetFloat(LuRegistryBranch *branch, const LuWChar *key, float value)
{
    if (!branch || !key)
        return;
    if (LuFloatVariable *entry = EnsureEntry<LuFloatVariable>(branch, key, value))
        entry->SetValue(value);
}

float CLuRegistryManager::GetFloat(LuRegistryBranch *branch, const LuWChar *key, float defaultValue)
{
    if (!branch || !key)
        return defaultValue;
    LuFloatVariable *entry = EnsureEntry<LuFloatVariable>(branch, key, defaultValue);
    return entry ? entry->GetValue() : defaultValue;
}

void CLuRegistryManager::SetString(LuRegistryBranch *branch, const LuWChar *key,
                                   const LuWChar *value)
{
    if (!branch || !key)
        return;
    // A null value is stored as an empty string, so the entry exists afterwards and does not keep
    // its old text.
    const LuWChar *text = value ? value : u"";
    if (LuStringVariable *entry = EnsureEntry<LuStringVariable>(branch, key, text))
        entry->SetValue(text);
}

void CLuRegistryManager::GetString(LuRegistryBranch *branch, const LuWChar *key,
                                   const LuWChar *defaultValue, LuWChar *buffer, int maxChars)
{
    // Without a default or a usable buffer nothing is written, so the caller's buffer keeps its
    // content.
    if (!defaultValue || !buffer || maxChars <= 0)
        return;
    if (!branch || !key) {
        // Passing maxChars - 1 keeps one place back for the terminating zero. A buffer of 16 thus
        // takes at most 15 characters.
        LuStrWtoW(buffer, defaultValue, maxChars - 1);
        return;
    }
    LuStringVariable *entry = EnsureEntry<LuStringVariable>(branch, key, defaultValue);
    if (!entry) {
        // When the entry cannot be created the result is an empty string, not the default as in
        // GetInt and GetFloat.
        buffer[0] = 0;
        return;
    }
    // Bounded copy: the stored value comes from a file and may be longer than the buffer.
    LuStrWtoW(buffer, entry->GetValue().GetBuffer() ? entry->GetValue().GetBuffer() : u"",
              maxChars - 1);
}

// Makes sure that both plug-in branches exist, the local one in the workspace and the global one
// below globalRoot. Existing branches are reused, so it can run again. True means both are there.
bool CLuRegistryManager::InitLocalRegistry()
{
    ILuApplication *app = getLuApp();
    LuNode *workspace = app ? app->GetWorkspace() : nullptr;
    if (!workspace)
        return false;
    // Each branch is the parent of the next, so the order is fixed from the outside in.
    LuRegistryBranch *registry =
        LuFindOrAddRegistryBranch(workspace, kRegistry, LU_REGISTRY_ADD_SILENTLY);
    LuRegistryBranch *local = LuFindOrAddRegistryBranch(registry, kLocal, LU_REGISTRY_ADD_SILENTLY);
    LuRegistryBranch *plugIns = LuFindOrAddRegistryBranch(local, kPlugIn, LU_REGISTRY_ADD_SILENTLY);
    if (!plugIns)
        return false;
    return LuFindOrAddRegistryBranch(GetGlobalBranch(globalRoot), kPlugIn,
                                     LU_REGISTRY_ADD_SILENTLY) != nullptr;
}

// Keeps the list ordered by use, oldest first. With a, b, c, d, e stored, adding b gives a, c, d,
// e, b, and adding f then gives c, d, e, b, f.
bool CLuRegistryManager::AddRecentFile(LuNode *root, const LuWChar *path)
{
    if (!root || !path || !*path)
        return false;
    // The canonical form is both compared and stored, so two spellings that canonicalize alike
    // share one entry.
    std::u16string canonical = LuPathCanonicalize(path);
    if (canonical.empty() || canonical.size() >= 260)
        return false;
    LuRegistryBranch *recent =
        LuFindOrAddRegistryBranch(GetGlobalBranch(root), kRecentFiles, LU_REGISTRY_ADD_SILENTLY);
    if (!recent)
        return false;
    // Earlier entries for the same file go first, so adding it again moves it to the end. The loop
    // runs backwards because deleting shifts the later children. The comparison is exact,
    // including letter case.
    for (int i = recent->GetNumChildren() - 1; i >= 0; --i) {
        LuStringVariable *entry = dynamic_cast<LuStringVariable *>(recent->GetChild(i));
        if (entry && LuStdString(entry->GetValue()) == canonical)
            recent->DeleteChild(entry);
    }
    LuStringVariable *entry = new LuStringVariable(canonical.c_str());
    entry->SetName(kRecentFileEntry);
    if (!AddOrDelete(recent, entry))
        return false;
    // Child 0 is the oldest. A loop is used and not a single delete, so a longer list is also cut
    // down to the limit.
    while (recent->GetNumChildren() > kMaxRecentFiles)
        recent->DeleteChild(recent->GetChild(0));
    // Called once the list is final, so a listener that reads it back sees the new order.
    if (recentFilesChanged)
        recentFilesChanged();
    return true;
}

int CLuRegistryManager::GetRecentFileCount(LuNode *root)
{
    LuRegistryBranch *recent = LuFindRegistryBranch(GetGlobalBranch(root), kRecentFiles);
    return recent ? recent->GetNumChildren() : 0;
}

void CLuRegistryManager::GetRecentFile(LuNode *root, int index, LuWChar *buffer, int maxChars)
{
    LuRegistryBranch *recent = LuFindRegistryBranch(GetGlobalBranch(root), kRecentFiles);
    if (!recent || !buffer || maxChars <= 0)
        return;
    int count = recent->GetNumChildren();
    // Outside the list, as with a missing list, the buffer is left untouched, so the caller should
    // set it beforehand.
    if (index < 0 || index >= count)
        return;
    // Index 0 is the newest file although it is stored last: with five entries, index 0 reads
    // child 4 and index 4 reads child 0.
    LuStringVariable *entry = dynamic_cast<LuStringVariable *>(recent->GetChild(count - 1 - index));
    if (entry)
        LuStrWtoW(buffer, entry->GetValue().GetBuffer() ? entry->GetValue().GetBuffer() : u"",
                  maxChars - 1);
}
