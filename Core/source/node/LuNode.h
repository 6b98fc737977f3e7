// The base of every node the system keeps in a tree: identity and registration with the host,
// ownership of children, insertion with automatic naming, name validity, removal, change
// notification through the tree, type chains and the per-class child rules that say which node
// types a node may hold.
#pragma once

#include "ILuXMLManager.h"
#include "LuCoreAPI.h"
#include "LuLinkedList.h"
#include "LuNodeID.h"
#include "LuString.h"

#include <new>
#include <string_view>

class LuStringToPtrMap;

// The kind of change that Update reports.
enum LuNodeUpdateType {
    LU_NODE_UPDATE_GENERAL = 0,
    LU_NODE_UPDATE_RENAME = 1,
    LU_NODE_UPDATE_VALUE = 2,
    LU_NODE_UPDATE_CHILD_ADDED = 3,
    LU_NODE_UPDATE_CHILD_REMOVED = 4
};

// One child rule of a node class.
struct LuNodeTypeChildRuleStruct
{
    // Type chain of the child type the rule governs (that class and everything derived from
    // it); the rule owns this copy.
    LuWChar *typeChain;
    // How many such children IsNodeValid requires (0: none).
    int minCount;
    // How many IsValidOwner admits: below 0 unlimited, 0 forbidden, n at most n.
    int maxCount;
};

typedef LuLinkedList<LuNodeTypeChildRuleStruct *> LuNodeTypeChildRuleList;

// A node class with rules of its own declares its static list with these two macros (the first
// in the class body, where it leaves the access at protected; the second in its source file).
// A class without them shares its base class's list.
#define LU_DECLARE_NODE_CHILD_RULE_LIST(ClassName)                                                 \
public:                                                                                            \
    static LuNodeTypeChildRuleList *m_p##ClassName##ChildRuleList;                                 \
                                                                                                   \
protected:                                                                                         \
    LuNodeTypeChildRuleList *GetNodeTypeChildRuleList() override                                   \
    {                                                                                              \
        return m_p##ClassName##ChildRuleList;                                                      \
    }                                                                                              \
    void SetNodeTypeChildRuleList(LuNodeTypeChildRuleList *list) override                          \
    {                                                                                              \
        m_p##ClassName##ChildRuleList = list;                                                      \
        TrackNodeTypeChildRuleListSlot(&m_p##ClassName##ChildRuleList);                            \
    }

#define LU_DEFINE_NODE_CHILD_RULE_LIST(ClassName)                                                  \
    LuNodeTypeChildRuleList *ClassName::m_p##ClassName##ChildRuleList = nullptr

class LU_CORE_API LuNode
{
public:
    typedef LuLinkedList<LuNode *>::iterator iterator;
    typedef LuLinkedList<LuNode *>::const_iterator const_iterator;

    // Named after its type (LuNode), not hidden, no parent. Every constructor takes a fresh
    // identity from the host and registers the node.
    LuNode();
    LuNode(const LuWChar *name, bool hidden);
    // Records the parent only; the node is not put into the parent's children.
    LuNode(LuNode *parent, const LuWChar *name, bool hidden);
    // Deletes the children (each its own subtree first), then leaves the node database. A node
    // does not take itself out of its parent: whoever deletes a child removes it first.
    virtual ~LuNode();

    // --- virtual operations, in their fixed order ---

    // 1: reaction to a change in the node's tree; nothing in the base.
    virtual void Update(LuNodeUpdateType type, LuNode *sender);
    // 2: copies this node's data (identity included) into dest.
    virtual void CopyNode(LuNode *dest, bool unregisterDest, bool copyDescription);
    // 3: makes dest a copy of this node and its whole subtree (identities included).
    virtual void CopyBranch(LuNode *dest, bool unregisterDest, bool copyDescription);

protected:
    // What most Clone overrides do: a new T (default constructed) made a copy of this node's
    // branch; null when memory runs out.
    template <class T> LuNode *CloneAs(bool copyDescription)
    {
        T *copy = new (std::nothrow) T;
        if (copy)
            CopyBranch(copy, true, copyDescription);
        return copy;
    }
    // 4: writes the node and its subtree under the element at parentPath.
    virtual bool SaveXMLNode(LuXMLDocHandle doc, const LuWChar *parentPath, bool sort);

public:
    // 5: the same, sorting the subtree first.
    virtual bool SaveXMLNode(LuXMLDocHandle doc, const LuWChar *parentPath);
    // 6: reads the node's own attributes.
    virtual bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version);
    // 7: writes the node's own attributes.
    virtual bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path);
    // 8: a deep copy with the source's identities, not registered; owned by the caller.
    virtual LuNode *Clone(bool copyDescription);
    // 9: "type: name"; valid until the next call on this node.
    virtual const LuWChar *GetDescription();
    // 10
    virtual void SetDescription(const LuWChar *text);
    // 11: sets the name (neither validated nor made unique) and, unless the host is busy,
    // notifies the parent's subtree and the parent (without a parent: this node's).
    virtual void SetName(const LuWChar *name);
    // 12: takes ownership of child and appends it, or inserts it before `before`. False, with
    // the tree unchanged and the child still the caller's, when the child is null, is this node
    // or one of its ancestors, is still listed by another parent, the child rules or the API
    // refuse it, or `before` is not a child.
    virtual bool AddChild(LuNode *child, LuNode *before = nullptr);
    // 13
    virtual bool IsArtistEditable();
    // 14: every minimum count of the rules on the node's class path is met.
    virtual bool IsNodeValid();
    // 15: whether name (null: this node's) is valid for a node of typeChain (null: this
    // node's) among the children of parent; this node itself is not counted as a sibling.
    virtual bool IsNodeNameValid(LuNode *parent, const LuWChar *name, const LuWChar *typeChain);

protected:
    // 16: name, type chain, API, hidden flag, identity and, on request, description.
    virtual void CopyNodeData(LuNode *dest, bool copyDescription);
    // 17: the base sets the chain to "LuNode." followed by type; a derived class puts its own
    // class name and a dot in front and passes the result on.
    virtual void SetType(const LuWChar *type);
    // 18, 19: the class's static rule list (LU_DECLARE_NODE_CHILD_RULE_LIST).
    virtual LuNodeTypeChildRuleList *GetNodeTypeChildRuleList();
    virtual void SetNodeTypeChildRuleList(LuNodeTypeChildRuleList *list);

public:
    // Reads the node's data from the element at path and builds its children from the child
    // elements (one node class per element name).
    bool LoadXMLNode(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version);

    // --- names, type and flags ---
    const LuString<LuWChar> &GetName() const { return name; }
    // The names of the root, every ancestor and the node, joined by ".".
    const LuString<LuWChar> &GetNameChain() const;
    const LuString<LuWChar> &GetTypeChain() const { return typeChain; }
    // The last component of the type chain.
    const LuString<LuWChar> &GetType() const;
    // True when the type text's last component is one of the chain's components.
    bool IsKindOf(const LuWChar *type) const;
    // "D3D", "OpenGL" or empty (belongs to both).
    const LuString<LuWChar> &GetAPI() const { return api; }
    // The node's own flag or any ancestor's.
    bool IsHidden() const;

    LuNode *GetParent() const { return parent; }
    // Sets the pointer only.
    void SetParent(LuNode *node) { parent = node; }

    LuNodeID GetNodeID() const { return nodeID; }
    // Replaces the identity; the node database is not told.
    void SetNodeID(LuNodeID id) { nodeID = id; }
    // All-zero identity (with recursive, also below), so that destroying the node no longer
    // unregisters anything; the node database is not told.
    void InvalidateNodeID(bool recursive);

    // --- children ---
    int GetNumChildren() const { return children.GetCount(); }
    iterator BeginChildren() { return children.Begin(); }
    iterator EndChildren() { return children.End(); }
    const_iterator BeginChildren() const { return children.Begin(); }
    const_iterator EndChildren() const { return children.End(); }
    // Unlinks the child (not deleted; it keeps its parent pointer) and notifies the parent of
    // this node (at a root: this node). A node that is not a child is ignored.
    void RemoveChild(LuNode *child);
    // Removes the child and deletes it with its subtree. A node that is not a child is ignored.
    void DeleteChild(LuNode *child);
    void DeleteAllChildren();
    // True when node is this node or lies below it; false for null.
    bool IsParentOf(const LuNode *node) const;

    // --- queries on the children (no recursion); names and types compare exactly ---
    // Null for an index below 0 or not below the number of children.
    LuNode *GetChild(int index) const;
    // The first child of that name; null for a null name or when none matches.
    LuNode *GetChild(const LuWChar *childName) const;
    LuNode *GetFirstChildNamed(const LuWChar *childName) const;
    // The first child that IsKindOf the type (with that name); null for a null argument.
    LuNode *GetFirstChildOfType(const LuWChar *childType) const;
    LuNode *GetFirstChildOfTypeNamed(const LuWChar *childType, const LuWChar *childName) const;
    // Every child of the type, in order (the nodes are not copied); empty for a null type.
    LuLinkedList<LuNode *> GetChildListByType(const LuWChar *childType) const;
    // The position among the children; -1 for null or a node that is not a child.
    int GetChildNodeIndex(const LuNode *node) const;
    // The position within GetChildListByType of the node's own type; -1 when absent or null.
    int GetChildNodeIndexByType(const LuNode *node) const;
    // A direct child; false for null.
    bool IsChild(const LuNode *node) const;

    // --- queries over the tree ---
    // Children, grandchildren ... (this node not counted).
    int GetNumDescendants() const;
    // This node when it matches, else the first matching child, else each child's own search
    // in child order: a whole level is looked at before the search descends. The text compared
    // is each node's name chain with useNameChain, else its name. Null for a null name.
    LuNode *GetDescendant(const LuWChar *nodeName, bool useNameChain) const;
    // The same, the match also being of the type; null when the name or the type is null.
    LuNode *GetDescendant(const LuWChar *nodeName, const LuWChar *nodeType,
                          bool useNameChain) const;
    // The children of the type in order, then each child's own list in child order (for A
    // with children B and C, and D below B: B, C, D). This node is not included.
    LuLinkedList<LuNode *> GetDescendantListByType(const LuWChar *nodeType) const;
    // This node when it is of the type, else the nearest ancestor that is; null when none.
    LuNode *GetNodeParent(const LuWChar *nodeType) const;
    // True when node is a direct child of the parent, grandparent or a higher ancestor (so a
    // sibling, and this node itself when it has a parent); false for null.
    bool IsChildOfAncestor(const LuNode *node) const;
    // The first matching child of this node, else of the parent, and so on up to the root's
    // children; the root itself is never returned. Null when nothing matches or an argument
    // is null.
    LuNode *SearchBackForNodeType(const LuWChar *nodeType) const;
    LuNode *SearchBackForNodeNamed(const LuWChar *nodeName) const;
    LuNode *SearchBackForNodeTypeNamed(const LuWChar *nodeType, const LuWChar *nodeName) const;

    // --- templates of the default workspace ---
    // Copies this template node's branch into target (same type only); target keeps its
    // identity, name and slot index, gets fresh identities below, is re-registered, and its
    // missing media files are looked for under the effect directory.
    void TransferNode(LuNode *target);
    // Fills this freshly created node from the template that the default workspace names for
    // its GetTemplateKey (in the effect group named by its API); nothing when anything on the
    // way is missing.
    void AutoInitializeNode();
    // The name of the string variable that holds the name chain of this node's template: the
    // type, with "_Pixel" or "_Vertex" appended for a shader (LuShader) and "_Vertex" for a
    // vertex texture object (LuTextureObject).
    LuString<LuWChar> GetTemplateKey() const;

    // What the template operations need to know of node classes; the base answers "nothing".
    // A vertex shader, or a texture object that feeds the vertex stage.
    virtual bool IsVertexStageNode() const;
    // The index that orders the node among its siblings (pass index, texture stage, light,
    // material or render-target index); false when the class has none. A template transfer
    // leaves it as it was for passes, texture objects and light and material objects.
    virtual bool GetSlotIndex(int *index) const;
    virtual void SetSlotIndex(int index);
    // The media file of a model or texture node: its stored name and the name resolved against
    // the workspace; false when the class keeps no media file.
    virtual bool GetMediaFileName(LuString<LuWChar> *fileName, LuString<LuWChar> *fullFileName);
    virtual void SetMediaFileName(const LuWChar *fileName);
    // A string variable's value; false for every other class.
    virtual bool GetStringValue(LuString<LuWChar> *value) const;

    // True when every name of the subtree is valid; otherwise adds one line per invalid name
    // (unless an equal line is there) to messages, when given.
    bool CheckAllNodeNames(LuLinkedList<LuString<LuWChar>> *messages);

    // --- change notification ---
    // Every node below this one, deepest first, child by child, in child order.
    void UpdateAllChildren(LuNodeUpdateType type, LuNode *sender);
    // UpdateAllChildren, then this node's Update.
    void UpdateAll(LuNodeUpdateType type, LuNode *sender);
    // True while UpdateAllChildren is walking a child list anywhere. A node that reacts to an
    // update by changing the tree (a generator rebuilding children) must wait until the walk
    // has ended: see RunWhenUpdateWalkEnds.
    static bool IsInUpdateWalk();
    // Calls action once the outermost walk has ended (at once when no walk runs). An action
    // registered several times during one walk runs once.
    static void RunWhenUpdateWalkEnds(void (*action)());

    // --- child rules ---
    // Declares (or, for a chain already listed, changes) a rule of this node's class.
    void AddNodeTypeChildRule(const LuWChar *typeChain, int minCount, int maxCount);
    void RemoveNodeTypeChildRule(const LuWChar *typeChain);
    // This class's own rules, in declaration order (empty when it has none).
    LuNodeTypeChildRuleList::const_iterator BeginNodeTypeChildRule();
    LuNodeTypeChildRuleList::const_iterator EndNodeTypeChildRule();
    // Whether a child of that type chain and API may be added now; maxCount (may be null)
    // receives the governing rule's maximum (0 when there is none).
    bool IsValidOwner(const LuWChar *childTypeChain, const LuWChar *childAPI, int *maxCount);

    // The node-type order table (class name to rank, kept in the pointer value) that the host
    // fills at start-up; null outside LuEffectInit .. LuEffectUninitialize.
    static LuStringToPtrMap *GetNodeTypeOrderMap();
    static void LuInitNodeTypeChildRuleLists();
    static void LuUninitializeNodeTypeChildRuleLists();

    // Forgets which rule list each base class has (the lookups remember them so that they need
    // not build a prototype node every time). Called when the host object changes and when a
    // class's list is created.
    static void ResetNodeTypeChildRuleCache();

    static LuNodeTypeChildRuleList *m_pLuNodeChildRuleList;
    // Every class list created so far, in order of creation.
    static LuLinkedList<LuNodeTypeChildRuleList *> *m_pLuListOfNodeTypeChildRuleLists;

protected:
    void SetAPI(const LuWChar *text, bool unused);
    void SetIsHidden(bool flag) { hidden = flag; }
    // The rule that governs children of that chain: this class's rules first, then each base
    // class's, nearest first; the first matching rule in declaration order wins.
    const LuNodeTypeChildRuleStruct *GetNodeTypeChildRule(const LuWChar *childTypeChain);
    // Orders the children of the whole subtree by the node-type order table.
    void SortChildren();
    // Elements a class writes into its own element after its children, where the document
    // type places them (a dynamic variable's value container); nothing in the base.
    virtual bool SaveXMLTrailingData(LuXMLDocHandle doc, const LuWChar *path);
    // Remembers where a class keeps its list pointer, so that tear-down can reset it.
    static void TrackNodeTypeChildRuleListSlot(LuNodeTypeChildRuleList **slot);

    LuString<LuWChar> name;
    mutable LuString<LuWChar> nameChain;
    mutable LuString<LuWChar> type;
    LuString<LuWChar> typeChain;
    LuString<LuWChar> descriptionText;
    LuString<LuWChar> description;
    LuString<LuWChar> api;
    bool hidden;
    LuLinkedList<LuNode *> children;
    LuNode *parent;
    LuNodeID nodeID;

private:
    LuNode(const LuNode &) = delete;
    LuNode &operator=(const LuNode &) = delete;

    void Construct(LuNode *parentNode, const LuWChar *nodeName, bool hiddenFlag);
    // The name a child being added gets: its own when valid, else the first valid numbered
    // candidate, or the 1001st candidate when none of the first 1000 is valid.
    LuString<LuWChar> NameNewChild(LuNode *child);
    // The rule list of the class that the host's factory makes for a type chain (null when the
    // factory cannot make it or the class has no list).
    static LuNodeTypeChildRuleList *ClassRuleList(std::u16string_view typeChain);
};

// Creates the node-type order table and the list of rule lists; the host calls it once at
// start-up before it declares the rules. False when the table cannot be made.
LU_CORE_API bool LuEffectInit();
// Frees every rule list and the order table; the host calls it at shut-down after its trees are
// deleted.
LU_CORE_API void LuEffectUninitialize();
