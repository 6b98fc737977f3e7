/*
 * Mirrors the host's node tree as items that cache what a view draws: text, image key, overlay,
 * colour and thumbnails. Host messages enter at OnNodeEvent, which refreshes one item, replaces a
 * subtree, or leaves the work to a batch that ends in one rebuild. Tree changes sit inside nested
 * UpdateGuards, of which the outermost alone tells the observer, and a StateSnapshot carries
 * states, caret and scroll position over to the new items by node identity. A guard is declared
 * before its snapshot, so that states are restored before the observer hears the change has ended.
 * Selections and scrolls asked for ahead of time wait as keys until RunPendingRequests.
 */
#include "LuWorkspaceTreeModel.h"

#include "ILuApplication.h"
#include "LuBooleanVariable.h"
#include "LuBranchUndoOp.h"
#include "LuBuiltInPlugInIDs.h"
#include "LuCamera.h"
#include "LuColorVariable.h"
#include "LuDynamicVariable.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuPass.h"
#include "LuRenderTarget.h"
#include "LuShader.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuTextureVariable.h"
#include "LuVariable.h"
#include "LuWorkspaceNodeEdits.h"
#include "LuWorkspaceNodeKey.h"
#include "LuWorkspaceProperties.h"

#include <algorithm>

namespace {

// Item texts are cut to what the tree control could hold.
const size_t kMaxItemText = 2047;

struct IconRow
{
    const char16_t *key;
    int hostIcon;
};

// Image keys and the host icons they show (collapsed form).
const IconRow kIconRows[] = {
    {u"LuNode", 1},
    {u"LuRegistryBranch", 3},
    {u"LuEffectWorkspace", 2},
    {u"LuEffectGroup", 69},
    {u"LuOpenGLEffect", 6},
    {u"LuDirectXEffect", 7},
    {u"LuRenderTarget", 31},
    {u"LuRenderTarget_Screen", 53},
    {u"LuDynamicVariable", 9},
    {u"LuDynamicVariable_1x1_INTEGER", 18},
    {u"LuDynamicVariable_1x1", 11},
    {u"LuDynamicVariable_2x1", 12},
    {u"LuDynamicVariable_3x1", 13},
    {u"LuDynamicVariable_4x1", 14},
    {u"LuDynamicVariable_2x2", 15},
    {u"LuDynamicVariable_3x3", 16},
    {u"LuDynamicVariable_4x4", 17},
    {u"LuFloatVariable", 11},
    {u"LuBooleanVariable", 54},
    {u"LuSampler", 45},
    {u"LuBooleanVariable_FALSE", 55},
    {u"LuVectorVariable", 14},
    {u"LuMatrixVariable", 17},
    {u"LuIntegerVariable", 18},
    {u"LuColorVariable", 10},
    {u"LuStringVariable", 43},
    {u"Lu2DTextureVariable", 19},
    {u"LuCubemapVariable", 21},
    {u"Lu3DTextureVariable", 20},
    {u"LuLightVariable", 22},
    {u"LuLightObject", 37},
    {u"LuLightReference", 38},
    {u"LuMaterialVariable", 23},
    {u"LuMaterialObject", 39},
    {u"LuMaterialReference", 40},
    {u"LuRenderableTexture", 30},
    {u"LuStreamMap", 28},
    {u"LuModelData", 26},
    {u"LuCamera", 49},
    {u"LuCamera_Active", 56},
    {u"LuPlugInData", 76},
    {u"LuModelReference", 27},
    {u"LuPass", 24},
    {u"LuGLPass", 24},
    {u"LuShader", 1},
    {u"LuHLSLShader", 1},
    {u"LuGLShader", 1},
    {u"LuVertexShader", 51},
    {u"LuPixelShader", 52},
    {u"LuShaderConstant", 44},
    {u"LuVertexTextureObject", 34},
    {u"LuTextureObject", 35},
    {u"LuStreamChannel", 42},
    {u"LuStream", 41},
    {u"LuTextureReference", 36},
    {u"LuStreamMapReference", 29},
    {u"LuRenderStateBlock", 32},
    {u"LuState", 33},
    {u"LuCameraReference", 50},
    {u"LuClipboardNode", 1},
};

// The lookup form of kIconRows, built on the first call and shared from then on. emplace keeps the
// first row of a key, so a repeated key further down the table would have no effect.
const std::unordered_map<std::u16string, int> &IconMap()
{
    static const std::unordered_map<std::u16string, int> map = [] {
        std::unordered_map<std::u16string, int> m;
        for (const IconRow &row : kIconRows)
            m.emplace(row.key, row.hostIcon);
        return m;
    }();
    return map;
}

// These kinds are shown in every view mode, even when hidden, and never take overlay 1. The node
// must not be null.
bool IsStructuralNode(LuNode *node)
{
    return node->IsKindOf(u"LuEffectWorkspace") || node->IsKindOf(u"LuEffectGroup") ||
           node->IsKindOf(u"LuEffect");
}

// Appends in tree order: an item before its children, siblings from first to last. The snapshot
// relies on this when it looks for the first selected item.
void WalkItems(LuWorkspaceTreeItem *item, std::vector<LuWorkspaceTreeItem *> *out)
{
    out->push_back(item);
    for (auto &child : item->children)
        WalkItems(child.get(), out);
}

} // namespace

// Built from the item's own copy of the identity, so it works even after the node is gone.
std::u16string LuWorkspaceTreeItem::Key() const
{
    return FormatNodeIDKey(id.GetGUID());
}

// Returns 0 for the root. For other items it searches the parent's children outwards from rowHint
// and stores the row it finds, so the next call starts there.
int LuWorkspaceTreeItem::Row() const
{
    if (!parent)
        return 0;
    // The view asks for rows all the time. The remembered row is usually right, or off by the
    // few siblings inserted or removed before it since: search outwards from it.
    const auto &siblings = parent->children;
    int count = static_cast<int>(siblings.size());
    // Brings a hint that was never set, or that lies past the end since siblings went, back into
    // the list.
    int hint = rowHint < 0 ? 0 : (rowHint < count ? rowHint : count - 1);
    // Runs until both directions have left the list. With a hint of 5 among 8 siblings and the
    // item now at 3, it tries 5, then 6 and 4, then 7 and 3, and remembers 3.
    for (int distance = 0; hint - distance >= 0 || hint + distance < count; ++distance) {
        if (hint + distance < count && siblings[static_cast<size_t>(hint + distance)].get() == this)
            return rowHint = hint + distance;
        if (hint - distance >= 0 && siblings[static_cast<size_t>(hint - distance)].get() == this)
            return rowHint = hint - distance;
    }
    // Reached only when the parent does not hold this item.
    return 0;
}

LuWorkspaceTreeModel::LuWorkspaceTreeModel()
    : lifeToken(std::make_shared<LuWorkspaceTreeModel *>(this))
{}

LuWorkspaceTreeModel::~LuWorkspaceTreeModel()
{
    // Given up before anything is torn down, so that a weak pointer to the token, if nobody else
    // owns it, has expired by the time the items go.
    lifeToken.reset();
    // An open batch ends without rebuilding: the window is going.
    settledActions.clear();
    // The snapshot's destructor looks items up and selects one, so it has to run while the root,
    // the key map and the observer are still in place.
    batchSnapshot.reset();
    // Goes while the observer is still set, so that a BeginTreeChange it was sent gets its
    // EndTreeChange.
    batchUpdate.reset();
    observer = nullptr;
    // The map holds plain pointers to items that the root owns, so it is emptied before they are
    // freed.
    keyMap.Clear();
    root.reset();
}

ILuApplication *LuWorkspaceTreeModel::App() const
{
    return getLuApp();
}

// --- appearance rules ---

std::u16string LuWorkspaceTreeModel::IconKeyOf(LuNode *node)
{
    // The key starts as the node's type name and is replaced for kinds whose picture depends on
    // their values. The tests form one chain, so the first kind that matches decides.
    if (!node)
        return u"LuNode";
    std::u16string key = node->GetType().GetBuffer() ? node->GetType().GetBuffer() : u"LuNode";
    if (node->IsKindOf(u"LuShader")) {
        key = static_cast<LuShader *>(node)->IsPixelShader() ? u"LuPixelShader" : u"LuVertexShader";
    } else if (node->IsKindOf(u"LuTextureObject")) {
        if (static_cast<LuTextureObject *>(node)->IsVertexTexture())
            key = u"LuVertexTextureObject";
    } else if (node->IsKindOf(u"LuBooleanVariable")) {
        key = static_cast<LuBooleanVariable *>(node)->GetValue() ? u"LuBooleanVariable"
                                                                 : u"LuBooleanVariable_FALSE";
    } else if (node->IsKindOf(u"LuCamera")) {
        // A camera is active only relative to the effect above it; one without an effect gets the
        // plain key. Since the answer lies in the effect, a change of active camera alters the
        // keys of two cameras.
        LuNode *effect = node->GetNodeParent(u"LuEffect");
        bool active = effect && static_cast<LuEffect *>(effect)->GetActiveCamera() == node;
        key = active ? u"LuCamera_Active" : u"LuCamera";
    } else if (node->IsKindOf(u"LuRenderTarget")) {
        key = static_cast<LuRenderTarget *>(node)->IsRenderToScreen() ? u"LuRenderTarget_Screen"
                                                                      : u"LuRenderTarget";
    } else if (node->IsKindOf(u"LuDynamicVariable")) {
        LuDynamicVariable *table = static_cast<LuDynamicVariable *>(node);
        // Tables without a fixed size keep the type name as their key, whatever their current
        // dimensions.
        if (table->IsFixedSize()) {
            int rows = table->GetNumRows();
            int columns = table->GetNumColumns();
            // One dimension of 1 makes a vector, and the larger one picks the key, so 1x4 and 4x1
            // both become LuDynamicVariable_4x1. A length above 4 matches no case and keeps the
            // type name.
            if (std::min(rows, columns) == 1) {
                switch (std::max(rows, columns)) {
                case 1:
                    key = table->GetDynamicVariableType() ==
                                  LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER
                              ? u"LuDynamicVariable_1x1_INTEGER"
                              : u"LuDynamicVariable_1x1";
                    break;
                case 2:
                    key = u"LuDynamicVariable_2x1";
                    break;
                case 3:
                    key = u"LuDynamicVariable_3x1";
                    break;
                case 4:
                    key = u"LuDynamicVariable_4x1";
                    break;
                }
            } else if (rows == columns) {
                // Square tables from 2x2 to 4x4 have their own keys. Others, such as 3x2 or 5x5,
                // keep the type name.
                if (rows == 2)
                    key = u"LuDynamicVariable_2x2";
                else if (rows == 3)
                    key = u"LuDynamicVariable_3x3";
                else if (rows == 4)
                    key = u"LuDynamicVariable_4x4";
            }
        }
    }
    return key;
}

// For callers that have not asked for validity yet. A null node has overlay 0.
int LuWorkspaceTreeModel::OverlayOf(LuNode *node)
{
    return node ? OverlayOf(node, node->IsNodeValid()) : 0;
}

// There is room for one overlay, so the tests run from weakest to strongest and a later one
// overwrites an earlier one. An invalid predefined variable goes from 2 to 5, so validity cannot
// be read back from the result. The node must not be null.
int LuWorkspaceTreeModel::OverlayOf(LuNode *node, bool valid)
{
    int overlay = 0;
    if (node->IsArtistEditable() && !IsStructuralNode(node))
        overlay = 1;
    if (!valid)
        overlay = 2;
    if (node->IsKindOf(u"LuVariable")) {
        LuVariable *variable = static_cast<LuVariable *>(node);
        if (variable->IsPredefinedVariable())
            overlay = 5;
        else if (variable->IsPrelinkedVariable())
            overlay = 6;
    }
    // Replaces 1 and 2, so a disabled pass shows as disabled even when it is also invalid.
    if (node->IsKindOf(u"LuPass") && !static_cast<LuPass *>(node)->IsEnabled())
        overlay = 7;
    if (node->IsKindOf(u"LuShader")) {
        const LuWChar *api = node->GetAPI().GetBuffer();
        // A missing API name counts as empty and so as not D3D. Only D3D shaders reach the
        // high-level test; a D3D shader that is not high level keeps the overlay found above.
        if (std::u16string(api ? api : u"") != u"D3D")
            overlay = 4;
        else if (static_cast<LuShader *>(node)->IsHighLevel())
            overlay = 3;
    }
    return overlay;
}

// Only effect groups look different when expanded. A key that is not in the table gets icon 1, the
// same as LuNode.
int LuWorkspaceTreeModel::HostIconForKey(const std::u16string &key, bool expanded)
{
    if (expanded && key == u"LuEffectGroup")
        return 4;
    auto found = IconMap().find(key);
    return found == IconMap().end() ? 1 : found->second;
}

int LuWorkspaceTreeModel::HostIconForOverlay(int overlay)
{
    // Indexed by overlay number. Overlays 2 and 7 share icon 59, so the picture alone does not
    // tell them apart; 0 and numbers out of range give 0.
    static const int icons[8] = {0, 58, 59, 60, 61, 62, 63, 59};
    return overlay >= 1 && overlay <= 7 ? icons[overlay] : 0;
}

// --- lookups ---

LuWorkspaceTreeItem *LuWorkspaceTreeModel::FindTreeItem(const LuNode *node) const
{
    // Reads the identity from the node itself, so the node must still be alive.
    return node ? FindTreeItem(node->GetNodeID().GetGUID()) : nullptr;
}

LuWorkspaceTreeItem *LuWorkspaceTreeModel::FindTreeItem(const LuGUID &id) const
{
    return keyMap.Find(id);
}

LuWorkspaceTreeItem *LuWorkspaceTreeModel::FindTreeItem(const std::u16string &key) const
{
    // Only the key's own text names the item: a text that reads as the same identity but is
    // written otherwise (or does not read at all) finds nothing.
    if (key.empty())
        return nullptr;
    LuWorkspaceTreeItem *item = FindTreeItem(ParseNodeIDKey(key.c_str()));
    return item && item->Key() == key ? item : nullptr;
}

// The way to get from an item to a node that may have been freed. The host must still map the
// identity to the very same pointer; if it now names another object, the item's pointer is stale
// and the result is null.
LuNode *LuWorkspaceTreeModel::GetNodeFromItem(const LuWorkspaceTreeItem *item) const
{
    if (!item || !item->node)
        return nullptr;
    ILuApplication *app = App();
    if (!app)
        return nullptr;
    // The identity is the item's own copy, so a freed node is never touched here.
    return app->FindNode(&item->id) == item->node ? item->node : nullptr;
}

// Decides whether a node gets an item in the current view mode. A null node is not shown, so
// message handlers can pass their parameter straight in.
bool LuWorkspaceTreeModel::IsNodeShown(LuNode *node) const
{
    if (!node)
        return false;
    if (IsStructuralNode(node))
        return true;
    switch (viewMode) {
    case LU_VIEW_EFFECT:
        return !node->IsHidden();
    case LU_VIEW_ART:
        if (node->IsHidden())
            return false;
        if (node->IsKindOf(u"LuVariable") && node->IsArtistEditable())
            return true;
        // A node that is not an editable variable itself is shown when something below it is,
        // which keeps the path down to that variable in the tree. A hidden node in between cuts
        // the path, unless it is structural.
        for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
            if (IsNodeShown(*it))
                return true;
        return false;
    // Other modes show hidden nodes as well.
    default:
        return true;
    }
}

// A null start means the whole tree, and without a tree the list is empty. The pointers are a copy
// of the moment: states may change while a caller loops over them, but items must not be deleted.
std::vector<LuWorkspaceTreeItem *> LuWorkspaceTreeModel::Items(LuWorkspaceTreeItem *start) const
{
    std::vector<LuWorkspaceTreeItem *> items;
    if (!start)
        start = root.get();
    if (start)
        WalkItems(start, &items);
    return items;
}

// --- building ---

LuWorkspaceTreeItem *LuWorkspaceTreeModel::InsertNodeSubtree(LuWorkspaceTreeItem *parent,
                                                             LuNode *node)
{
    // Makes the node's item with those of its shown descendants, in place of an item it already
    // has. Returns null when the node is not shown or its parent has no item.
    if (!node || !IsNodeShown(node))
        return nullptr;
    // Each level of the recursion nests another guard, and the observer hears only of the
    // outermost.
    UpdateGuard guard(this);
    if (LuWorkspaceTreeItem *existing = FindTreeItem(node->GetNodeID().GetGUID())) {
        // Keep the place of a re-inserted item under its old parent.
        if (!parent)
            parent = existing->parent;
        // The states of the old subtree go with it. Callers that want to keep them hold a
        // StateSnapshot around this call.
        DeleteTreeItem(existing);
    }
    bool isWorkspace = node->IsKindOf(u"LuEffectWorkspace");
    // Only the workspace can be the root. Any other node needs an item to hang from, by default
    // that of its own parent.
    if (!parent && !isWorkspace)
        parent = FindTreeItem(node->GetParent());
    if (!parent && !isWorkspace)
        return nullptr;

    auto created = std::make_unique<LuWorkspaceTreeItem>();
    LuWorkspaceTreeItem *item = created.get();
    item->node = node;
    // Copied so that later lookups and liveness checks need not touch the node.
    item->id = node->GetNodeID();
    UpdateTreeItem(item, LU_TREE_UPDATE_TEXT | LU_TREE_UPDATE_IMAGE | LU_TREE_UPDATE_STATE);
    if (!parent) {
        if (root)
            DeleteTreeItem(root.get());
        root = std::move(created);
    } else {
        item->parent = parent;
        // Sorted position: after every sibling that does not sort after the node.
        ILuApplication *app = App();
        auto &siblings = parent->children;
        auto at = siblings.end();
        // Needs the siblings already sorted by CompareNodes. A node that compares equal goes after
        // its equals: among siblings ranking 1, 2, 2, 3, another 2 lands at row 3. Without an
        // application the node is appended.
        if (app)
            at = std::upper_bound(siblings.begin(), siblings.end(), node,
                                  [app](LuNode *n, const std::unique_ptr<LuWorkspaceTreeItem> &s) {
                                      return app->CompareNodes(n, s->node) < 0;
                                  });
        // Taken before the insert, which invalidates the iterator. The siblings after it are now
        // one row further than their hints, which Row makes up for.
        item->rowHint = static_cast<int>(at - siblings.begin());
        siblings.insert(at, std::move(created));
    }
    // Must come after the item is linked: replacing an old root above clears the whole map and
    // would have taken this entry with it.
    keyMap.Set(item->id.GetGUID(), item);
    // An upper bound, since children that are not shown get no item.
    item->children.reserve(static_cast<size_t>(node->GetNumChildren()));
    for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
        InsertNodeSubtree(item, *it);
    return item;
}

// Takes a whole subtree out of the map before it is freed. Remove is given the item too, so an
// identity that already names another item keeps its entry.
void LuWorkspaceTreeModel::DropKeys(LuWorkspaceTreeItem *item)
{
    for (auto &child : item->children)
        DropKeys(child.get());
    keyMap.Remove(item->id.GetGUID(), item);
    // The caret is a plain pointer and would dangle once the item is freed.
    if (caret == item)
        caret = nullptr;
}

// Deletes an item with everything below it. A null item stands for the root and so for the whole
// tree, which means a caller passing on a lookup has to check it first.
void LuWorkspaceTreeModel::DeleteTreeItem(LuWorkspaceTreeItem *item)
{
    if (!item)
        item = root.get();
    if (!item)
        return;
    UpdateGuard guard(this);
    if (item == root.get()) {
        // Every item goes: no need to find each one's key.
        keyMap.Clear();
        caret = nullptr;
        root.reset();
        return;
    }
    DropKeys(item);
    auto &siblings = item->parent->children;
    // Erasing the owning pointer frees the subtree, so DropKeys, which reads the identities in it,
    // has to run before.
    siblings.erase(std::find_if(
        siblings.begin(), siblings.end(),
        [item](const std::unique_ptr<LuWorkspaceTreeItem> &s) { return s.get() == item; }));
}

// The node must have an item; OnNodeEvent makes sure of that before it calls.
void LuWorkspaceTreeModel::RemoveNodeItem(LuNode *node)
{
    DeleteTreeItem(FindTreeItem(node));
}

void LuWorkspaceTreeModel::ClearItems()
{
    // Leaves before the guard is made, so clearing an empty tree sends the observer nothing.
    if (!root)
        return;
    UpdateGuard guard(this);
    DeleteTreeItem(root.get());
}

// Refreshes the caches named in what, and the bold mark in any case. It reads the node directly,
// so the node must be alive; a null item is ignored, so lookups can be passed straight in.
void LuWorkspaceTreeModel::UpdateTreeItem(LuWorkspaceTreeItem *item, unsigned what)
{
    if (!item || !item->node)
        return;
    LuNode *node = item->node;
    if (what & LU_TREE_UPDATE_TEXT) {
        const LuWChar *name = node->GetName().GetBuffer();
        item->text = name ? name : u"";
        if (item->text.size() > kMaxItemText)
            item->text.resize(kMaxItemText);
    }
    if (what & LU_TREE_UPDATE_IMAGE)
        item->iconKey = IconKeyOf(node);
    if (what & LU_TREE_UPDATE_STATE) {
        WorkspaceViewFlags flags;
        GetWorkspaceProperties(&flags);
        // Emptied first, so that an item which no longer qualifies for a thumbnail or swatch does
        // not keep its old one.
        item->colourThumbnail = QImage();
        item->alphaThumbnail = QImage();
        item->hasColour = false;
        if (node->IsKindOf(u"LuColorVariable")) {
            LuColorVariable *colour = static_cast<LuColorVariable *>(node);
            item->hasColour = true;
            for (int i = 0; i < 4; ++i)
                item->colour[i] = colour->GetChannel(i);
        }
        if (flags.showExtendedTreeView && thumbnailMaker) {
            LuNode *texture = nullptr;
            // Finds the texture to picture: the node itself, or the one its reference leads to. A
            // renderable texture's own item gets no thumbnail.
            if (node->IsKindOf(u"LuTextureVariable") && !node->IsKindOf(u"LuRenderableTexture"))
                texture = node;
            else if (node->IsKindOf(u"LuTextureObject")) {
                LuTextureReference *ref =
                    static_cast<LuTextureObject *>(node)->GetTextureReference();
                texture = ref ? ref->GetReference() : nullptr;
            } else if (node->IsKindOf(u"LuTextureReference"))
                texture = static_cast<LuTextureReference *>(node)->GetReference();
            if (texture && texture->IsKindOf(u"LuTextureVariable")) {
                // Thumbnails are sized from the row height. Without an observer the height is
                // taken as 16, which asks for 14 by 13.
                int h = observer ? observer->ItemHeight() : 16;
                LuTextureVariable *variable = static_cast<LuTextureVariable *>(texture);
                item->colourThumbnail = thumbnailMaker(variable, h - 2, h - 3, false);
                item->alphaThumbnail = thumbnailMaker(variable, h - 2, h - 3, true);
            }
        }
        // Validity walks the child rules: asked once per refresh.
        bool valid = node->IsNodeValid();
        int overlay = OverlayOf(node, valid);
        // Kept beside the overlay, because a stronger overlay can take the place of the invalid
        // one.
        item->invalid = !valid;
        // The overlay number sits in the state from bit 8 up, so overlay 5 is stored as 0x500. The
        // old number is masked out first, as the new one is only ORed in.
        item->state = (item->state & ~LU_TREE_OVERLAY_MASK) | (static_cast<unsigned>(overlay) << 8);
    }
    ILuApplication *app = App();
    LuEffectWorkspace *workspace = app ? app->GetWorkspace() : nullptr;
    // Concerns this item alone. When another effect becomes active, RefreshBold brings the
    // remaining items in line.
    item->bold = workspace && workspace->GetActiveEffect() == node;
    NotifyItem(item);
}

// Compares pointers without following them, so an item whose node is gone does no harm here.
// Nothing is sent to the observer.
void LuWorkspaceTreeModel::RefreshBold()
{
    ILuApplication *app = App();
    LuEffectWorkspace *workspace = app ? app->GetWorkspace() : nullptr;
    LuNode *active = workspace ? workspace->GetActiveEffect() : nullptr;
    // Testing active as well keeps items with a null node from turning bold when there is no
    // active effect.
    keyMap.ForEach(
        [active](LuWorkspaceTreeItem *item) { item->bold = active && item->node == active; });
}

// Drops the items and builds them again from the workspace. Callers pass false when a snapshot of
// their own already holds the states, as EndBatch does, or when the tree should start fresh, as
// BuildFromWorkspace wants.
void LuWorkspaceTreeModel::RebuildTree(bool withStates)
{
    UpdateGuard guard(this);
    StateSnapshot snapshot(this, withStates, LU_TREE_SNAPSHOT_MASK);
    size_t previous = keyMap.Size();
    ClearItems();
    keyMap.Reserve(previous);
    ILuApplication *app = App();
    // Without a workspace the tree simply stays empty.
    if (app && app->GetWorkspace())
        InsertNodeSubtree(nullptr, app->GetWorkspace());
    ++rebuildCount;
}

// Returns true when it dropped the tree. Comparing pointers is not enough, because a new workspace
// can be allocated at the old one's address; looking up the old identity tells the two apart.
bool LuWorkspaceTreeModel::DropItemsIfWorkspaceGone()
{
    if (!root)
        return false;
    ILuApplication *app = App();
    // The root's identity is the item's own copy: asking the host never touches the node.
    bool live = app && app->GetWorkspace() == root->node && app->FindNode(&root->id) == root->node;
    if (live)
        return false;
    ClearItems();
    return true;
}

void LuWorkspaceTreeModel::SetViewMode(int mode)
{
    if (mode == viewMode)
        return;
    if (observer)
        observer->SetWaitCursor(true);
    {
        UpdateGuard guard(this);
        // Taken before the mode changes. The snapshot inside RebuildTree then finds its bits and
        // the scroll position already held and restores neither. Items that the new mode does not
        // show are passed over when this one restores.
        StateSnapshot snapshot(this, true, LU_TREE_SNAPSHOT_MASK);
        viewMode = mode;
        RebuildTree(true);
    }
    if (observer)
        observer->SetWaitCursor(false);
}

// --- selection and states ---

void LuWorkspaceTreeModel::SelectTreeItem(LuWorkspaceTreeItem *item, bool notify)
{
    // Makes the item the caret and the only selected one. A null item is ignored, so callers can
    // hand over a lookup that may have failed.
    if (!item)
        return;
    keyMap.ForEach([item](LuWorkspaceTreeItem *other) {
        if (other != item)
            other->state &= ~LU_TREE_SELECTED;
    });
    // Opens the ancestors so that the item can be seen; the item's own expansion is left alone.
    for (LuWorkspaceTreeItem *p = item->parent; p; p = p->parent)
        p->state |= LU_TREE_EXPANDED;
    caret = item;
    item->state |= LU_TREE_SELECTED;
    NotifyStates();
    if (observer && !IsUpdating())
        observer->EnsureVisible(item);
    // OnNodeEvent passes false for a selection message from the host, which would otherwise be
    // answered with another one.
    if (notify) {
        ILuApplication *app = App();
        LuNode *node = GetNodeFromItem(item);
        if (app && node)
            app->Broadcast(LU_MSG_SELECTION_CHANGED, reinterpret_cast<intptr_t>(node), 0,
                           &LU_PLUGIN_ID_WORKSPACE);
    }
}

// A queued selection already counts as the caret before RunPendingRequests applies it. If its node
// has no item, the present caret stands.
LuWorkspaceTreeItem *LuWorkspaceTreeModel::GetCaretItem() const
{
    if (!pendingSelectKey.empty())
        if (LuWorkspaceTreeItem *item = FindTreeItem(pendingSelectKey))
            return item;
    return caret;
}

namespace {

// With topOnly the walk stops at a match, so a selected group stands for a selected variable
// inside it and the two are not both listed. The match stops the walk even when its node is no
// longer alive and is left out.
void CollectFrom(const LuWorkspaceTreeModel *model, LuWorkspaceTreeItem *item,
                 std::vector<LuNode *> *nodes, bool topOnly, unsigned value, unsigned mask)
{
    bool match = (item->state & mask) == value;
    if (match)
        if (LuNode *node = model->GetNodeFromItem(item))
            nodes->push_back(node);
    if (match && topOnly)
        return;
    for (auto &child : item->children)
        CollectFrom(model, child.get(), nodes, topOnly, value, mask);
}

} // namespace

// Appends to nodes without clearing it, ancestors before descendants. A null start means the whole
// tree.
void LuWorkspaceTreeModel::CollectItemsByState(std::vector<LuNode *> *nodes, bool topOnly,
                                               LuWorkspaceTreeItem *start, unsigned value,
                                               unsigned mask) const
{
    if (!start)
        start = root.get();
    if (nodes && start)
        CollectFrom(this, start, nodes, topOnly, value, mask);
}

// An item counts when its bits under mask equal value exactly. With a mask of two bits and a value
// of one, it must have that bit and lack the other; a value bit outside the mask matches nothing.
int LuWorkspaceTreeModel::CountItemsWithState(LuWorkspaceTreeItem *start, unsigned value,
                                              unsigned mask) const
{
    int count = 0;
    for (LuWorkspaceTreeItem *item : Items(start))
        if ((item->state & mask) == value)
            ++count;
    return count;
}

// Changes only the bits in mask. The except item is skipped by itself, while its descendants are
// still changed.
void LuWorkspaceTreeModel::SetItemStateRecursive(LuWorkspaceTreeItem *except,
                                                 LuWorkspaceTreeItem *start, unsigned state,
                                                 unsigned mask)
{
    for (LuWorkspaceTreeItem *item : Items(start))
        if (item != except)
            item->state = (item->state & ~mask) | (state & mask);
    NotifyStates();
}

void LuWorkspaceTreeModel::SetNodeListItemState(const std::vector<LuNode *> &nodes, unsigned state,
                                                unsigned mask, bool wholeSubtree)
{
    for (LuNode *node : nodes) {
        LuWorkspaceTreeItem *item = FindTreeItem(node);
        if (!item)
            continue;
        if (wholeSubtree) {
            SetItemStateRecursive(nullptr, item, state, mask);
            continue;
        }
        item->state = (item->state & ~mask) | (state & mask);
        if (mask & LU_TREE_EXPANDED)
            NotifyItem(item); // the expanded icon of effect groups
    }
    NotifyStates();
}

// The view has already opened or closed the row, so the state is only recorded and no NotifyStates
// goes back.
void LuWorkspaceTreeModel::SetItemExpandedFromView(LuWorkspaceTreeItem *item, bool expanded)
{
    if (!item)
        return;
    if (expanded)
        item->state |= LU_TREE_EXPANDED;
    else
        item->state &= ~LU_TREE_EXPANDED;
    // Effect groups switch between their collapsed and expanded icons.
    NotifyItem(item);
}

// Takes over the view's selection as it is, without telling the view or the host. The list must
// not contain null, but current may be null.
void LuWorkspaceTreeModel::SetSelectionFromView(const std::vector<LuWorkspaceTreeItem *> &selected,
                                                LuWorkspaceTreeItem *current)
{
    keyMap.ForEach([](LuWorkspaceTreeItem *item) { item->state &= ~LU_TREE_SELECTED; });
    for (LuWorkspaceTreeItem *item : selected)
        item->state |= LU_TREE_SELECTED;
    caret = current;
}

void LuWorkspaceTreeModel::SetTopItemFromView(LuWorkspaceTreeItem *item)
{
    // Stored as a key and not as a pointer, so that it still names the node's item after a rebuild
    // has made a new one.
    topKey = item ? item->Key() : std::u16string();
}

std::vector<LuWorkspaceTreeItem *> LuWorkspaceTreeModel::VisibleFrom(LuWorkspaceTreeItem *top) const
{
    // Display order with collapsed subtrees skipped, from the top item on.
    std::vector<LuWorkspaceTreeItem *> visible;
    if (!root)
        return visible;
    std::vector<LuWorkspaceTreeItem *> stack{root.get()};
    // A top item inside a collapsed subtree is never reached, and the list then stays empty.
    bool started = top == nullptr;
    while (!stack.empty()) {
        LuWorkspaceTreeItem *item = stack.back();
        stack.pop_back();
        if (item == top)
            started = true;
        if (started)
            visible.push_back(item);
        // Pushed from last to first, so that the first child is popped next and the order matches
        // the display.
        if (item->IsExpanded())
            for (auto it = item->children.rbegin(); it != item->children.rend(); ++it)
                stack.push_back(it->get());
    }
    return visible;
}

// --- queued requests ---

void LuWorkspaceTreeModel::ScheduleRequests()
{
    // Several requests before the queued call share one observer call. Without an observer the
    // flag is set all the same, and SetObserver passes the request on.
    if (requestsScheduled)
        return;
    requestsScheduled = true;
    if (observer)
        observer->SchedulePendingRequests();
}

void LuWorkspaceTreeModel::RequestSelect(LuNode *node)
{
    if (!node)
        return;
    // Kept as a key, since the node may be gone by the time the queued call runs.
    pendingSelectKey = FormatNodeKey(node);
    ScheduleRequests();
}

void LuWorkspaceTreeModel::RequestTopItem(LuNode *node)
{
    if (!node)
        return;
    // A later request replaces an earlier one: only the last scroll matters.
    pendingTopKey = FormatNodeKey(node);
    ScheduleRequests();
}

void LuWorkspaceTreeModel::SetObserver(LuWorkspaceTreeObserver *view)
{
    bool pending =
        requestsScheduled || pendingBuild || !pendingSelectKey.empty() || !pendingTopKey.empty();
    observer = view;
    // A call queued with the previous observer cannot be counted on, so the flag is cleared and
    // the waiting work is scheduled again with the new one.
    requestsScheduled = false;
    if (observer && pending)
        ScheduleRequests();
}

void LuWorkspaceTreeModel::RunPendingRequests()
{
    // Cleared first, so that a request made while this runs is scheduled anew.
    requestsScheduled = false;
    // The build goes first, because the selection and the scroll need its items.
    if (pendingBuild) {
        pendingBuild = false;
        BuildFromWorkspace();
    }
    std::u16string selectKey;
    std::u16string scrollKey;
    // Emptied before use: selecting broadcasts to the host, and a request made in answer must not
    // be wiped afterwards.
    selectKey.swap(pendingSelectKey);
    scrollKey.swap(pendingTopKey);
    if (LuWorkspaceTreeItem *item = FindTreeItem(selectKey))
        SelectTreeItem(item, true);
    if (LuWorkspaceTreeItem *item = FindTreeItem(scrollKey)) {
        topKey = item->Key();
        if (observer)
            observer->ScrollToTop(item);
    }
}

// --- guards ---

LuWorkspaceTreeModel::UpdateGuard::UpdateGuard(LuWorkspaceTreeModel *m)
    : model(m)
{
    // Only the step from 0 to 1 is announced; guards inside it just count.
    if (model->updateDepth++ == 0 && model->observer)
        model->observer->BeginTreeChange();
}

LuWorkspaceTreeModel::UpdateGuard::~UpdateGuard()
{
    // The depth is already 0 when the observer is told.
    if (--model->updateDepth == 0 && model->observer)
        model->observer->EndTreeChange();
}

// Opens a batch unless one is running, in which case this guard does nothing and the outer batch
// does the rebuild.
LuWorkspaceTreeModel::BatchGuard::BatchGuard(LuWorkspaceTreeModel *m)
    : model(m)
    , opened(!m->batching)
{
    if (!opened)
        return;
    model->BeginBatch();
    // Keeps the end of a message block inside this guard's scope from closing the batch early.
    model->batchByGuard = true;
}

LuWorkspaceTreeModel::BatchGuard::~BatchGuard()
{
    // EndBatch clears the flag, so a batch that has ended in the meantime is not ended again here.
    if (opened && model->batchByGuard)
        model->EndBatch();
}

LuWorkspaceTreeModel::StateSnapshot::StateSnapshot(LuWorkspaceTreeModel *m, bool isActive,
                                                   unsigned fullMask)
    : model(m)
    , active(isActive)
{
    if (!active)
        return;
    previousSavedMask = model->savedMask;
    // Takes only the bits that no outer snapshot holds, so nested ones do not restore the same
    // state twice. With 0x3 already saved and 0x7 asked for, this one keeps 0x4 and savedMask
    // becomes 0x7.
    mask = fullMask & ~model->savedMask;
    model->savedMask |= fullMask;
    // The caret is a pointer in the model and no state bit. When the mask covers the state image
    // bits, they are left out of the saved states and a caret mark is stored on the caret's entry.
    bool caretMarks = (mask & LU_TREE_STATE_IMAGE_MASK) == LU_TREE_STATE_IMAGE_MASK;
    for (LuWorkspaceTreeItem *item : model->Items()) {
        unsigned bits = item->state & mask & ~LU_TREE_STATE_IMAGE_MASK;
        if (caretMarks && item == model->caret)
            bits |= LU_TREE_CARET_MARK;
        // Restoring sets bits only: items without any have nothing to restore.
        if (bits)
            states.emplace_back(item->id.GetGUID(), bits);
    }
    // The scroll position belongs to the outermost snapshot that finds it unsaved.
    if (!model->scrollSaved) {
        model->scrollSaved = true;
        savedScroll = true;
        // A scroll still waiting in the queue wins over the present top item, which it is about to
        // replace.
        LuWorkspaceTreeItem *top = model->FindTreeItem(model->pendingTopKey);
        if (!top)
            top = model->TopItem();
        // The whole list is kept, not just the top item, so that a later row can take over if the
        // first ones do not survive.
        for (LuWorkspaceTreeItem *item : model->VisibleFrom(top))
            visibleIDs.push_back(item->id.GetGUID());
    }
}

LuWorkspaceTreeModel::StateSnapshot::~StateSnapshot()
{
    if (!active)
        return;
    UpdateGuard guard(model);
    std::vector<LuWorkspaceTreeItem *> items = model->Items();
    // Cleared first, because the saved bits are only ORed in below and could not switch anything
    // off.
    for (LuWorkspaceTreeItem *item : items)
        item->state &= ~(mask & ~LU_TREE_STATE_IMAGE_MASK);
    if ((mask & LU_TREE_STATE_IMAGE_MASK) == LU_TREE_STATE_IMAGE_MASK) {
        // A select-later request is overtaken by the caret restored here.
        model->pendingSelectKey.clear();
        model->caret = nullptr;
        for (const auto &entry : states)
            if (entry.second & LU_TREE_CARET_MARK)
                if (LuWorkspaceTreeItem *item = model->FindTreeItem(entry.first)) {
                    // Has to come before the saved bits are put back: selecting leaves the caret
                    // as the only selected item, and the loop further down then restores the
                    // others.
                    model->SelectTreeItem(item, true);
                    break;
                }
        // The old caret's node is gone. The first item still marked selected takes its place,
        // otherwise the root, so only an empty tree is left without a caret.
        if (!model->caret) {
            LuWorkspaceTreeItem *first = nullptr;
            for (LuWorkspaceTreeItem *item : items)
                if (item->IsSelected()) {
                    first = item;
                    break;
                }
            if (!first)
                first = model->root.get();
            if (first)
                model->SelectTreeItem(first, true);
        }
    }
    unsigned restore = mask & ~LU_TREE_STATE_IMAGE_MASK;
    for (const auto &entry : states)
        if (LuWorkspaceTreeItem *item = model->FindTreeItem(entry.first))
            item->state |= entry.second & restore;
    model->RefreshBold();
    model->savedMask = previousSavedMask;
    if (savedScroll) {
        model->scrollSaved = false;
        // The first row that survived goes to the top: if A, B and C were visible and A was
        // removed, B is requested. The scroll is queued because the tree change is still open at
        // this point.
        for (const LuGUID &id : visibleIDs)
            if (LuWorkspaceTreeItem *item = model->FindTreeItem(id)) {
                model->RequestTopItem(item->node);
                break;
            }
    }
}

// --- notifications to the view ---

void LuWorkspaceTreeModel::NotifyItem(LuWorkspaceTreeItem *item)
{
    if (observer && !IsUpdating())
        observer->TreeItemChanged(item);
}

void LuWorkspaceTreeModel::NotifyStates()
{
    if (observer && !IsUpdating())
        observer->TreeStatesChanged();
}

// --- host messages ---

bool LuWorkspaceTreeModel::Deferred()
{
    // True means the caller should do nothing, as the rebuild at the end of the batch covers its
    // change. Asking can itself open a batch, which is why OnNodeEvent tests it last in its
    // conditions: messages of no interest then cause no rebuild.
    if (batching)
        return true;
    ILuApplication *app = App();
    if (!app || !app->IsInMessageBlock())
        return false;
    // The first deferrable message of a block opens the batch: one rebuild at its end.
    BeginBatch();
    return true;
}

void LuWorkspaceTreeModel::BeginBatch()
{
    if (observer)
        observer->SetWaitCursor(true);
    batchUpdate = std::make_unique<UpdateGuard>(this);
    // Made after the guard and before any item changes, so it sees the states as the user left
    // them.
    batchSnapshot = std::make_unique<StateSnapshot>(this, true, LU_TREE_SNAPSHOT_MASK);
    batching = true;
}

void LuWorkspaceTreeModel::EndBatch()
{
    // A message block may end without having opened a batch.
    if (!batching)
        return;
    // Cleared before the rebuild, so that from here on messages are no longer put off to a batch
    // that is already closing.
    batching = false;
    batchByGuard = false;
    // Without states of its own: batchSnapshot holds them and puts them into the new items when it
    // is reset. Only after that does the guard go and the observer hear of the end.
    RebuildTree(false);
    batchSnapshot.reset();
    batchUpdate.reset();
    if (observer)
        observer->SetWaitCursor(false);
    std::vector<std::function<void()>> actions;
    // Moved out first, so an action that opens a batch or queues another action does not change
    // the list being run.
    actions.swap(settledActions);
    for (const auto &action : actions)
        action();
}

// Runs the action at once when no batch is open; otherwise it waits until EndBatch has rebuilt the
// tree.
void LuWorkspaceTreeModel::RunWhenSettled(std::function<void()> action)
{
    if (!action)
        return;
    if (batching)
        settledActions.push_back(std::move(action));
    else
        action();
}

// A fresh start that keeps no earlier states: the workspace and its effect groups are expanded,
// and the active effect too if the view flags ask for it.
void LuWorkspaceTreeModel::BuildFromWorkspace()
{
    UpdateGuard guard(this);
    RebuildTree(false);
    ILuApplication *app = App();
    LuEffectWorkspace *workspace = app ? app->GetWorkspace() : nullptr;
    if (!workspace)
        return;
    std::vector<LuNode *> expand;
    LuLinkedList<LuNode *> groups = workspace->GetDescendantListByType(u"LuEffectGroup");
    for (LuLinkedList<LuNode *>::iterator it = groups.Begin(); it != groups.End(); ++it)
        expand.push_back(*it);
    expand.push_back(workspace);
    WorkspaceViewFlags flags;
    GetWorkspaceProperties(&flags);
    if (flags.expandActiveEffect && workspace->GetActiveEffect())
        expand.push_back(workspace->GetActiveEffect());
    // A node without an item is passed over.
    for (LuNode *node : expand)
        if (LuWorkspaceTreeItem *item = FindTreeItem(node)) {
            item->state |= LU_TREE_EXPANDED;
            UpdateTreeItem(item, LU_TREE_UPDATE_IMAGE);
        }
}

int LuWorkspaceTreeModel::OnNodeEvent(int message, intptr_t param1, intptr_t, const void *)
{
    LuNode *node = reinterpret_cast<LuNode *>(param1);
    // Items of a workspace that went away without a message are dropped before anything else.
    DropItemsIfWorkspaceGone();
    switch (message) {
    case LU_MSG_NODE_UPDATED:
        // For these kinds the parent's subtree is replaced instead of the node's own, so the
        // siblings are refreshed along with it.
        if (node && node->GetParent() &&
            (node->IsKindOf(u"LuModelData") || node->IsKindOf(u"LuTextureVariable") ||
             node->IsKindOf(u"LuStreamMap") || node->IsKindOf(u"LuLightVariable") ||
             node->IsKindOf(u"LuMaterialVariable") || node->IsKindOf(u"LuCamera")))
            node = node->GetParent();
        // An update that names no node concerns the whole tree.
        if (!node) {
            if (!Deferred()) {
                UpdateGuard guard(this);
                RebuildTree(true);
            }
        } else if (IsNodeShown(node) && !Deferred()) {
            UpdateGuard guard(this);
            StateSnapshot snapshot(this, true, LU_TREE_SNAPSHOT_MASK);
            InsertNodeSubtree(nullptr, node);
        }
        break;
    case LU_MSG_NODE_REMOVED:
        // The lookup matters: without an item, the removal would be taken to mean the whole tree.
        if (node && FindTreeItem(node) && !Deferred()) {
            UpdateGuard guard(this);
            StateSnapshot snapshot(this, true, LU_TREE_SNAPSHOT_MASK);
            RemoveNodeItem(node);
        }
        break;
    case LU_MSG_NODE_ADDED:
        if (IsNodeShown(node) && !Deferred()) {
            {
                // The inner scope ends before the new node is selected. The snapshot's destructor
                // selects the old caret, which would otherwise override the new selection.
                UpdateGuard guard(this);
                StateSnapshot snapshot(this, true, LU_TREE_SNAPSHOT_MASK);
                InsertNodeSubtree(nullptr, node);
            }
            LuWorkspaceTreeItem *item = FindTreeItem(node);
            if (item && !node->IsHidden())
                SelectTreeItem(item, true);
        }
        break;
    case LU_MSG_NODE_RENAMED:
    case LU_MSG_SEMANTIC_CHANGED:
        if (IsNodeShown(node) && !Deferred())
            UpdateTreeItem(FindTreeItem(node), LU_TREE_UPDATE_TEXT | LU_TREE_UPDATE_STATE);
        break;
    case LU_MSG_NODE_VALUE_CHANGED:
        // The kinds whose item shows a value: a pass its enabled overlay, a boolean and a render
        // target their icon, a colour its swatch.
        if (node &&
            (node->IsKindOf(u"LuPass") || node->IsKindOf(u"LuBooleanVariable") ||
             node->IsKindOf(u"LuColorVariable") || node->IsKindOf(u"LuRenderTarget")) &&
            IsNodeShown(node) && !Deferred())
            UpdateTreeItem(FindTreeItem(node), LU_TREE_UPDATE_IMAGE | LU_TREE_UPDATE_STATE);
        break;
    case LU_MSG_END_MESSAGE_BLOCK:
        // A batch guard's batch outlives the message block it contains: the guard rebuilds.
        if (!batchByGuard)
            EndBatch();
        break;
    case LU_MSG_SELECTION_CHANGED:
        SelectTreeItem(FindTreeItem(node), false);
        break;
    case LU_MSG_WORKSPACE_RESET:
        // The host announces a reset both before it deletes the old workspace and after it made
        // a new one: the items go at once, and the build waits for the queued call, when the
        // host's active workspace is settled.
        {
            // A batch opened here first saves the states the items still carry.
            bool deferred = Deferred();
            ClearItems();
            // In a batch the rebuild at its end fills the tree again, so no separate build is
            // queued.
            if (!deferred) {
                pendingBuild = true;
                ScheduleRequests();
            }
        }
        break;
    case LU_MSG_WORKSPACE_LOADED:
        if (!Deferred())
            BuildFromWorkspace();
        break;
    default:
        break;
    }
    return 0;
}

// --- linking and adding ---

bool LuWorkspaceTreeModel::CanLinkNodes(LuNode *source, LuNode *target)
{
    // Rules out linking a node to itself, to a target it is a parent of, and linking the
    // workspace. After that the pairs below are tried in turn, and a source that fails one may
    // still match a later one.
    if (!source || !target || source == target || source->IsParentOf(target) ||
        source->IsKindOf(u"LuEffectWorkspace"))
        return false;
    auto is = [](LuNode *node, std::initializer_list<const char16_t *> types) {
        for (const char16_t *type : types)
            if (node->IsKindOf(type))
                return true;
        return false;
    };
    if (is(source,
           {u"LuBooleanVariable", u"LuIntegerVariable", u"LuFloatVariable", u"LuVectorVariable",
            u"LuMatrixVariable", u"LuDynamicVariable", u"LuColorVariable"}) &&
        target->IsKindOf(u"LuShader"))
        return true;
    // Unlike the plain variables above, a texture object links only to a high-level shader.
    if (source->IsKindOf(u"LuTextureObject") && target->IsKindOf(u"LuShader") &&
        static_cast<LuShader *>(target)->IsHighLevel())
        return true;
    if (source->IsKindOf(u"LuTextureVariable") &&
        is(target, {u"LuTextureObject", u"LuTextureReference"}))
        return true;
    if (source->IsKindOf(u"LuModelData") && is(target, {u"LuModelReference", u"LuPass"}))
        return true;
    if (source->IsKindOf(u"LuStreamMap") && is(target, {u"LuStreamMapReference", u"LuPass"}))
        return true;
    if (source->IsKindOf(u"LuCamera") && is(target, {u"LuCameraReference", u"LuPass"}))
        return true;
    if (source->IsKindOf(u"LuLightVariable") && is(target, {u"LuLightObject", u"LuLightReference"}))
        return true;
    if (source->IsKindOf(u"LuMaterialVariable") &&
        is(target, {u"LuMaterialObject", u"LuMaterialReference"}))
        return true;
    if (source->IsKindOf(u"LuRenderableTexture") &&
        is(target, {u"LuTextureObject", u"LuTextureReference", u"LuRenderTarget"}))
        return true;
    return false;
}

bool LuWorkspaceTreeModel::CanLinkSelection(const std::vector<LuNode *> &nodes, LuNode *target)
{
    // Only a single node can be linked; the size test also keeps front() away from an empty list.
    return nodes.size() == 1 && CanLinkNodes(nodes.front(), target);
}

// Takes over the child: when the parent is missing or refuses it, the child is deleted, so the
// caller must not use it after false.
bool LuWorkspaceTreeModel::AddChildWithUndo(LuNode *parent, LuNode *child)
{
    if (!child)
        return false;
    // Stays open across the broadcasts below, so tree changes they set off reach the observer as
    // one.
    UpdateGuard guard(this);
    if (!parent || !parent->AddChild(child)) {
        delete child;
        return false;
    }
    if (ILuApplication *app = App()) {
        app->SetModified(true);
        app->Broadcast(LU_MSG_NODE_ADDED, reinterpret_cast<intptr_t>(child), 0, nullptr);
        app->Broadcast(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(parent), 0, nullptr);
        if (app->AddUndoOp(new LuAddNodeUndoOp(child, nullptr)))
            app->EndUndoOp();
    }
    return true;
}

// --- label editing ---

int LuWorkspaceTreeModel::RenameFromLabel(LuWorkspaceTreeItem *item, const std::u16string &text)
{
    // Returns 1 when renamed, 0 when there is nothing to do (node gone, text empty or unchanged),
    // and -1 when the name is refused.
    LuNode *node = GetNodeFromItem(item);
    if (!node || text.empty())
        return 0;
    const LuWChar *current = node->GetName().GetBuffer();
    if (text == (current ? current : u""))
        return 0;
    if (!node->IsNodeNameValid(node->GetParent(), text.c_str(), nullptr))
        return -1;
    return LuWorkspaceNodeEdits(this).RenameNode(node, text.c_str()) ? 1 : -1;
}
