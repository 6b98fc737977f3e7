// Finding nodes in a tree: by index, name, name chain and type, downward and back toward the
// root. Names compare exactly; types match through IsKindOf (a class and everything derived).
#include "LuNode.h"
#include "LuNodeText.h"

using namespace LuNodeText;

namespace {

// Compares whole texts, so case and length count. Callers turn a null name away before they get
// here.
bool SameText(const LuString<LuWChar> &text, const LuWChar *other)
{
    return View(text) == View(other);
}

} // namespace

// --- children ---

LuNode *LuNode::GetChild(int index) const
{
    // The valid range is 0 to the count minus one; anything outside it, and so any index into a
    // childless node, gives null instead of stepping past the end.
    if (index < 0 || index >= children.GetCount())
        return nullptr;
    const_iterator it = children.Begin();
    // The children are a linked list, so reaching index i takes i steps. To visit them all, walk
    // the iterators rather than calling this for each index.
    for (int i = 0; i < index; ++i)
        ++it;
    return *it;
}

LuNode *LuNode::GetChild(const LuWChar *childName) const
{
    return GetFirstChildNamed(childName);
}

// Names may repeat among children: the first in child order wins, and later ones of the same name
// are not reachable through this call.
LuNode *LuNode::GetFirstChildNamed(const LuWChar *childName) const
{
    if (!childName)
        return nullptr;
    for (const_iterator it = children.Begin(); it != children.End(); ++it)
        if (SameText((*it)->name, childName))
            return *it;
    return nullptr;
}

LuNode *LuNode::GetFirstChildOfType(const LuWChar *childType) const
{
    if (!childType)
        return nullptr;
    for (const_iterator it = children.Begin(); it != children.End(); ++it)
        if ((*it)->IsKindOf(childType))
            return *it;
    return nullptr;
}

LuNode *LuNode::GetFirstChildOfTypeNamed(const LuWChar *childType, const LuWChar *childName) const
{
    if (!childType || !childName)
        return nullptr;
    // Both tests must hold for the same child, so a child of the right name but another type is
    // passed over and the search goes on.
    for (const_iterator it = children.Begin(); it != children.End(); ++it)
        if ((*it)->IsKindOf(childType) && SameText((*it)->name, childName))
            return *it;
    return nullptr;
}

// The list keeps child order and holds the tree's own pointers, not copies. Deleting a child
// afterwards leaves its entry dangling.
LuLinkedList<LuNode *> LuNode::GetChildListByType(const LuWChar *childType) const
{
    LuLinkedList<LuNode *> list;
    if (!childType)
        return list;
    for (const_iterator it = children.Begin(); it != children.End(); ++it)
        if ((*it)->IsKindOf(childType))
            list.PushBack(*it);
    return list;
}

// Compares pointers only and never reads through node, so a node from elsewhere simply gives -1.
int LuNode::GetChildNodeIndex(const LuNode *node) const
{
    if (!node)
        return -1;
    int index = 0;
    for (const_iterator it = children.Begin(); it != children.End(); ++it, ++index)
        if (*it == node)
            return index;
    return -1;
}

// Counts only the children that are of the node's own type or derived from it. With children pass,
// texture, pass of unrelated types, the last has index 1 here but 2 in GetChildNodeIndex. The
// node's type is read, so it must point to a live node.
int LuNode::GetChildNodeIndexByType(const LuNode *node) const
{
    if (!node)
        return -1;
    LuLinkedList<LuNode *> list = GetChildListByType(node->GetType().GetBuffer());
    int index = 0;
    for (LuLinkedList<LuNode *>::const_iterator it = list.Begin(); it != list.End(); ++it, ++index)
        if (*it == node)
            return index;
    return -1;
}

// True for direct children only; a grandchild is not a child here.
bool LuNode::IsChild(const LuNode *node) const
{
    return node && GetChildNodeIndex(node) >= 0;
}

// --- the tree ---

int LuNode::GetNumDescendants() const
{
    int count = 0;
    // Each child counts as one plus whatever lies below it, and the node itself is left out. Two
    // children, one of them with three leaves, give (1 + 3) + (1 + 0) = 5.
    for (const_iterator it = children.Begin(); it != children.End(); ++it)
        count += 1 + (*it)->GetNumDescendants();
    return count;
}

namespace {

// The children first, then each child's own descendants the same way; every node is tested once.
template <class Matches> LuNode *FindBelow(const LuNode *node, const Matches &matches)
{
    for (auto it = node->BeginChildren(); it != node->EndChildren(); ++it)
        if (matches(*it))
            return *it;
    // This is not a search level by level. With children A and B, A holding A1, A1 holding A2, and
    // B holding B1, the order is A, B, A1, A2, B1, so the deeper A2 is found before B1.
    for (auto it = node->BeginChildren(); it != node->EndChildren(); ++it)
        if (LuNode *found = FindBelow(*it, matches))
            return found;
    return nullptr;
}

} // namespace

// The node itself is tested before anything below it, so the result can be this node. With
// useNameChain the text is compared to each node's full name chain instead of its own name.
LuNode *LuNode::GetDescendant(const LuWChar *nodeName, bool useNameChain) const
{
    if (!nodeName)
        return nullptr;
    auto matches = [&](const LuNode *node) {
        return SameText(useNameChain ? node->GetNameChain() : node->name, nodeName);
    };
    return matches(this) ? const_cast<LuNode *>(this) : FindBelow(this, matches);
}

LuNode *LuNode::GetDescendant(const LuWChar *nodeName, const LuWChar *nodeType,
                              bool useNameChain) const
{
    if (!nodeName || !nodeType)
        return nullptr;
    // The type is tested first, so a name chain is asked for only on nodes of the right type.
    auto matches = [&](const LuNode *node) {
        return node->IsKindOf(nodeType) &&
               SameText(useNameChain ? node->GetNameChain() : node->name, nodeName);
    };
    return matches(this) ? const_cast<LuNode *>(this) : FindBelow(this, matches);
}

namespace {

// Appends the node's children of the type, then each child's own descendants, to one list, so a
// deep tree is walked once without copying the lists of the levels below.
void AppendDescendantsByType(const LuNode *node, const LuWChar *nodeType,
                             LuLinkedList<LuNode *> &list)
{
    for (LuNode::const_iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
        if ((*it)->IsKindOf(nodeType))
            list.PushBack(*it);
    for (LuNode::const_iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
        AppendDescendantsByType(*it, nodeType, list);
}

} // namespace

// Unlike GetDescendant, this leaves the starting node out even if it is of the type. The order is
// that of FindBelow, and a null type gives an empty list.
LuLinkedList<LuNode *> LuNode::GetDescendantListByType(const LuWChar *nodeType) const
{
    LuLinkedList<LuNode *> list;
    if (nodeType)
        AppendDescendantsByType(this, nodeType, list);
    return list;
}

// The walk starts at the node itself, so a node that is already of the type is its own answer.
LuNode *LuNode::GetNodeParent(const LuWChar *nodeType) const
{
    if (!nodeType)
        return nullptr;
    for (const LuNode *node = this; node; node = node->parent)
        if (node->IsKindOf(nodeType))
            return const_cast<LuNode *>(node);
    return nullptr;
}

// Looks among the children of every ancestor, starting with the parent. That makes it true for the
// node itself, its siblings, its parent and the parent's siblings, but not for the root, which is
// nobody's child.
bool LuNode::IsChildOfAncestor(const LuNode *node) const
{
    if (!node)
        return false;
    for (const LuNode *ancestor = parent; ancestor; ancestor = ancestor->parent)
        if (ancestor->IsChild(node))
            return true;
    return false;
}

// Looks at the node's own children, then its parent's, and so on to the root, so the nearest level
// wins. Only direct children are tested at each level, and from the second level on the node or
// one of its ancestors can be the match.
LuNode *LuNode::SearchBackForNodeType(const LuWChar *nodeType) const
{
    if (!nodeType)
        return nullptr;
    for (const LuNode *node = this; node; node = node->parent)
        if (LuNode *found = node->GetFirstChildOfType(nodeType))
            return found;
    return nullptr;
}

LuNode *LuNode::SearchBackForNodeNamed(const LuWChar *nodeName) const
{
    if (!nodeName)
        return nullptr;
    for (const LuNode *node = this; node; node = node->parent)
        if (LuNode *found = node->GetFirstChildNamed(nodeName))
            return found;
    return nullptr;
}

// Type and name must match on one child; a level with only half a match does not stop the climb.
LuNode *LuNode::SearchBackForNodeTypeNamed(const LuWChar *nodeType, const LuWChar *nodeName) const
{
    if (!nodeType || !nodeName)
        return nullptr;
    for (const LuNode *node = this; node; node = node->parent)
        if (LuNode *found = node->GetFirstChildOfTypeNamed(nodeType, nodeName))
            return found;
    return nullptr;
}
