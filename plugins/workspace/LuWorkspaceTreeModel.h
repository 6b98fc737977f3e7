// The workspace tree as a plain model: one item per node shown in the current view mode, keyed by
// the node's identity, with the text, icon, overlay, bold flag and swatches that the view draws.
// It changes only through the host messages of the pane (OnNodeEvent) and the operations the
// editor calls; selection, expansion, caret and top item survive rebuilds through node keys.
// Painting never reaches a node: every item caches what it shows, and a node is handed out of an
// item only after the host confirms that the identity still names that very node.
#pragma once

#include "LuNodeID.h"
#include "LuString.h"
#include "LuWorkspaceTreeKeyMap.h"

#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class ILuApplication;
class LuNode;
class LuTextureVariable;

// Item state bits; the values follow the tree control's own.
const unsigned LU_TREE_SELECTED = 0x0002;
const unsigned LU_TREE_BOLD = 0x0010;
const unsigned LU_TREE_EXPANDED = 0x0020;
const unsigned LU_TREE_OVERLAY_MASK = 0x0F00;
const unsigned LU_TREE_STATE_IMAGE_MASK = 0xF000;
// In a snapshot the state-image bits of the caret item are saved as this mark.
const unsigned LU_TREE_CARET_MARK = 0x1000;
// What every snapshot of the editor saves: selection, expansion and the caret.
const unsigned LU_TREE_SNAPSHOT_MASK = 0xF022;

// What UpdateTreeItem refreshes.
const unsigned LU_TREE_UPDATE_TEXT = 0x1;
const unsigned LU_TREE_UPDATE_IMAGE = 0x2;
const unsigned LU_TREE_UPDATE_STATE = 0x4;

enum LuWorkspaceViewMode { LU_VIEW_EFFECT = 0, LU_VIEW_ART = 1, LU_VIEW_DEBUG = 2 };

struct LuWorkspaceTreeItem
{
    LuNode *node = nullptr; // only handed out after the host confirms it (GetNodeFromItem)
    LuNodeID id;
    std::u16string text;
    std::u16string iconKey; // the image key of the node (see IconKeyOf)
    unsigned state = 0;     // LU_TREE_* bits: selected, expanded and overlay (overlay << 8)
    bool bold = false;
    bool invalid = false;   // the node is not valid (red text in the extended view)
    bool hasColour = false; // a colour variable: its colour is drawn as the swatch
    float colour[4] = {0, 0, 0, 0};
    QImage colourThumbnail; // texture previews (extended view); null when none
    QImage alphaThumbnail;
    LuWorkspaceTreeItem *parent = nullptr;
    std::vector<std::unique_ptr<LuWorkspaceTreeItem>> children;
    mutable int rowHint = 0; // where Row() last found the item among its siblings

    int Overlay() const { return static_cast<int>((state & LU_TREE_OVERLAY_MASK) >> 8); }
    bool IsExpanded() const { return (state & LU_TREE_EXPANDED) != 0; }
    bool IsSelected() const { return (state & LU_TREE_SELECTED) != 0; }
    int Row() const;
    // The text form of the identity (FormatNodeIDKey): what snapshots, settings and the view's
    // own bookkeeping keep.
    std::u16string Key() const;
};

// What the view does for the model. Every call comes on the user-interface thread.
class LuWorkspaceTreeObserver
{
public:
    virtual ~LuWorkspaceTreeObserver() = default;
    // Around every structural change (outermost update guard): items may be deleted in between.
    virtual void BeginTreeChange() = 0;
    // The items are consistent again; the view shows them and their states anew.
    virtual void EndTreeChange() = 0;
    // One item's text, icon or overlay changed outside a structural change.
    virtual void TreeItemChanged(LuWorkspaceTreeItem *item) = 0;
    // Selection, caret or expansion changed outside a structural change.
    virtual void TreeStatesChanged() = 0;
    // Scroll so that the item is the first visible one.
    virtual void ScrollToTop(LuWorkspaceTreeItem *item) = 0;
    // Makes the item visible (its ancestors are already expanded in the model).
    virtual void EnsureVisible(LuWorkspaceTreeItem *item) = 0;
    // Arrange one later call of RunPendingRequests (a queued call on the event loop).
    virtual void SchedulePendingRequests() = 0;
    virtual void SetWaitCursor(bool on) = 0;
    // Pixel height of one row (thumbnails are made to fit it).
    virtual int ItemHeight() = 0;
    // Whether the view has the keyboard focus, and giving it the focus: an edit gives the focus
    // back to the tree when a window took it while the edit's messages went round.
    virtual bool HasTreeFocus() { return false; }
    virtual void FocusTree() {}
};

class LuWorkspaceTreeModel
{
public:
    // Makes a colour or alpha thumbnail of a texture; may return a null image.
    typedef std::function<QImage(LuTextureVariable *texture, int width, int height, bool alpha)>
        ThumbnailMaker;

    LuWorkspaceTreeModel();
    ~LuWorkspaceTreeModel();
    LuWorkspaceTreeModel(const LuWorkspaceTreeModel &) = delete;
    LuWorkspaceTreeModel &operator=(const LuWorkspaceTreeModel &) = delete;

    // A call scheduled through the previous view goes with it; requests still pending are
    // scheduled again through the new one.
    void SetObserver(LuWorkspaceTreeObserver *view);
    void SetThumbnailMaker(ThumbnailMaker maker) { thumbnailMaker = std::move(maker); }

    // --- the pane's host messages ---
    // Handles one broadcast; returns 0 as the pane does.
    int OnNodeEvent(int message, intptr_t param1, intptr_t param2, const void *sender);
    // Runs the coalesced requests: the pending build, the select-later and scroll requests.
    void RunPendingRequests();
    bool HasPendingRequests() const { return requestsScheduled; }

    // --- lookups ---
    LuWorkspaceTreeItem *Root() const { return root.get(); }
    LuWorkspaceTreeItem *FindTreeItem(const LuNode *node) const;
    LuWorkspaceTreeItem *FindTreeItem(const std::u16string &key) const;
    LuWorkspaceTreeItem *FindTreeItem(const LuGUID &id) const;
    // The item's node when the host still knows that very node under the item's identity.
    LuNode *GetNodeFromItem(const LuWorkspaceTreeItem *item) const;
    bool IsNodeShown(LuNode *node) const;
    int GetViewMode() const { return viewMode; }
    void SetViewMode(int mode);
    int ItemCount() const { return static_cast<int>(keyMap.Size()); }
    // Items in display order (pre-order) below and including the start (root when null).
    std::vector<LuWorkspaceTreeItem *> Items(LuWorkspaceTreeItem *start = nullptr) const;

    // --- appearance rules ---
    static std::u16string IconKeyOf(LuNode *node);
    static int OverlayOf(LuNode *node);
    // The host icon of an image key; the expanded map differs for effect groups. Unknown keys
    // show the generic node's icon.
    static int HostIconForKey(const std::u16string &key, bool expanded);
    // The host icons of overlays 1 to 7; 0 for none.
    static int HostIconForOverlay(int overlay);

    // --- building ---
    LuWorkspaceTreeItem *InsertNodeSubtree(LuWorkspaceTreeItem *parent, LuNode *node);
    void DeleteTreeItem(LuWorkspaceTreeItem *item);
    void RemoveNodeItem(LuNode *node);
    void UpdateTreeItem(LuWorkspaceTreeItem *item, unsigned what);
    void RebuildTree(bool withStates);
    // Drops every item when the workspace they show is no longer the host's live workspace.
    bool DropItemsIfWorkspaceGone();
    int RebuildCount() const { return rebuildCount; }

    // --- selection and states ---
    void SelectTreeItem(LuWorkspaceTreeItem *item, bool notify);
    LuWorkspaceTreeItem *GetCaretItem() const;
    LuWorkspaceTreeItem *CaretItem() const { return caret; }
    void CollectItemsByState(std::vector<LuNode *> *nodes, bool topOnly, LuWorkspaceTreeItem *start,
                             unsigned value, unsigned mask) const;
    int CountItemsWithState(LuWorkspaceTreeItem *start, unsigned value, unsigned mask) const;
    void SetItemStateRecursive(LuWorkspaceTreeItem *except, LuWorkspaceTreeItem *start,
                               unsigned state, unsigned mask);
    // What the view reports of the user's own actions (no observer calls back).
    void SetItemExpandedFromView(LuWorkspaceTreeItem *item, bool expanded);
    void SetSelectionFromView(const std::vector<LuWorkspaceTreeItem *> &selected,
                              LuWorkspaceTreeItem *current);
    void SetTopItemFromView(LuWorkspaceTreeItem *item);
    LuWorkspaceTreeItem *TopItem() const { return FindTreeItem(topKey); }

    // Queued requests (a later "select" and "scroll to top"), by node key so that a node freed in
    // between is simply not found.
    void RequestSelect(LuNode *node);
    void RequestTopItem(LuNode *node);

    // Whether dropping or pasting source on target binds the two instead of moving source.
    static bool CanLinkNodes(LuNode *source, LuNode *target);
    // CanLinkNodes of the list's only node; false unless the list holds exactly one.
    static bool CanLinkSelection(const std::vector<LuNode *> &nodes, LuNode *target);
    // Adds child to parent as one undoable step announced to every window; on failure the
    // child is deleted and false returned.
    bool AddChildWithUndo(LuNode *parent, LuNode *child);

    // Renaming from the label editor: 0 nothing to do, 1 renamed, -1 the name is invalid.
    int RenameFromLabel(LuWorkspaceTreeItem *item, const std::u16string &text);

    // Sets the state bits under mask on the item of every node of the list that has one: with
    // wholeSubtree on the item and everything below it; otherwise on the item alone, expanding
    // or collapsing it first when the mask holds the expanded bit.
    void SetNodeListItemState(const std::vector<LuNode *> &nodes, unsigned state, unsigned mask,
                              bool wholeSubtree);

    // Runs the action now, or, while host messages are deferred, right after the rebuild that
    // ends the batch (so that a selection made meanwhile is not overwritten by the rebuild).
    void RunWhenSettled(std::function<void()> action);

    bool IsUpdating() const { return updateDepth > 0; }
    bool IsBatching() const { return batching; }
    // Whether the view exists: the edits and their undo records touch the tree only then.
    bool HasView() const { return observer != nullptr; }
    bool ViewHasFocus() const { return observer && observer->HasTreeFocus(); }
    void FocusView()
    {
        if (observer)
            observer->FocusTree();
    }
    // A handle that undo records keep instead of the model itself: it expires with the model.
    std::weak_ptr<LuWorkspaceTreeModel *> Handle() const { return lifeToken; }
    // The information box about shaders that may need changes after a rename is shown once per
    // run of the program (this object lives as long as the plug-in).
    bool TakeFirstRenameWarning()
    {
        bool first = !renameWarningShown;
        renameWarningShown = true;
        return first;
    }

    class UpdateGuard
    {
    public:
        explicit UpdateGuard(LuWorkspaceTreeModel *model);
        ~UpdateGuard();
        UpdateGuard(const UpdateGuard &) = delete;
        UpdateGuard &operator=(const UpdateGuard &) = delete;

    private:
        LuWorkspaceTreeModel *model;
    };

    // Defers every host message to one rebuild when the guard ends (the tree's batch guard).
    // Nested guards, and a guard opened while a message block already defers, add nothing.
    class BatchGuard
    {
    public:
        explicit BatchGuard(LuWorkspaceTreeModel *model);
        ~BatchGuard();
        BatchGuard(const BatchGuard &) = delete;
        BatchGuard &operator=(const BatchGuard &) = delete;

    private:
        LuWorkspaceTreeModel *model;
        bool opened;
    };

    class StateSnapshot
    {
    public:
        StateSnapshot(LuWorkspaceTreeModel *model, bool active, unsigned mask);
        ~StateSnapshot();
        StateSnapshot(const StateSnapshot &) = delete;
        StateSnapshot &operator=(const StateSnapshot &) = delete;

    private:
        LuWorkspaceTreeModel *model;
        bool active;
        unsigned mask = 0;
        unsigned previousSavedMask = 0;
        bool savedScroll = false;
        // Saved bits and the visible items by identity: no text to copy, hash or compare.
        std::vector<std::pair<LuGUID, unsigned>> states;
        std::vector<LuGUID> visibleIDs;
    };

private:
    friend class UpdateGuard;
    friend class StateSnapshot;
    friend class BatchGuard;

    ILuApplication *App() const;
    static int OverlayOf(LuNode *node, bool valid);
    bool Deferred();
    void BeginBatch();
    void EndBatch();
    void BuildFromWorkspace();
    void ClearItems();
    void DropKeys(LuWorkspaceTreeItem *item);
    void NotifyItem(LuWorkspaceTreeItem *item);
    void NotifyStates();
    void ScheduleRequests();
    void RefreshBold();
    std::vector<LuWorkspaceTreeItem *> VisibleFrom(LuWorkspaceTreeItem *top) const;

    LuWorkspaceTreeObserver *observer = nullptr;
    ThumbnailMaker thumbnailMaker;
    std::unique_ptr<LuWorkspaceTreeItem> root;
    LuWorkspaceTreeKeyMap keyMap;
    LuWorkspaceTreeItem *caret = nullptr;
    std::u16string topKey;
    int viewMode = LU_VIEW_EFFECT;
    int updateDepth = 0;
    unsigned savedMask = 0;
    bool scrollSaved = false;
    bool batching = false;
    bool batchByGuard = false; // the open batch ends with a BatchGuard, not with a message block
    std::unique_ptr<UpdateGuard> batchUpdate;
    std::unique_ptr<StateSnapshot> batchSnapshot;
    int rebuildCount = 0;
    // Coalesced requests, run by one queued call.
    bool requestsScheduled = false;
    bool pendingBuild = false;
    std::u16string pendingSelectKey;
    std::u16string pendingTopKey;
    bool renameWarningShown = false;
    std::vector<std::function<void()>> settledActions;
    std::shared_ptr<LuWorkspaceTreeModel *> lifeToken;
};
