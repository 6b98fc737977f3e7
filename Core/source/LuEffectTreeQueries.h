// Tree queries shared by the workspace, effect, pass and state code (library-internal).
#pragma once

#include "LuNode.h"
#include "LuStr.h"

namespace LuEffectTree {

// Null-tolerant forms of the node base's queries, so callers need not test the node first.

// The node itself when it is of the type, else its nearest ancestor that is; null when none.
inline LuNode *NodeParent(LuNode *node, const LuWChar *type)
{
    return node ? node->GetNodeParent(type) : nullptr;
}

// The first child whose name equals the text exactly; null for a null text or no match.
inline LuNode *ChildNamed(LuNode *node, const LuWChar *name)
{
    return node ? node->GetFirstChildNamed(name) : nullptr;
}

inline bool IsChild(LuNode *node, const LuNode *child)
{
    return node && node->IsChild(child);
}

// Appends the node's descendants of the type in the node base's order (children first, then
// each child's own list).
inline void DescendantsByType(LuNode *node, const LuWChar *type, LuLinkedList<LuNode *> *out)
{
    if (!node)
        return;
    LuLinkedList<LuNode *> found = node->GetDescendantListByType(type);
    for (LuLinkedList<LuNode *>::iterator it = found.Begin(); it != found.End(); ++it)
        out->PushBack(*it);
}

inline bool NameEquals(const LuNode *node, const LuWChar *name)
{
    return name && LuStrCmpW(node->GetName().GetBuffer(), name, -1) == 0;
}

} // namespace LuEffectTree

namespace LuEffectTree {

// Puts fresh in the place of old (a child of parent; may be null) through add, which adds fresh
// to parent and reports whether it was accepted. Old is taken out first so that the child rules
// count it no more, and deleted only once fresh was accepted; when fresh is refused, putBack
// (old, the child that followed it or null) returns old to its place, so nothing is lost. Fresh
// stays the caller's when refused.
template <class AddFunction, class PutBackFunction>
bool ReplaceChild(LuNode *parent, LuNode *old, LuNode *fresh, AddFunction add,
                  PutBackFunction putBack)
{
    if (!old || old == fresh || !IsChild(parent, old))
        return add(fresh);
    LuNode *next = nullptr;
    for (LuNode::iterator it = parent->BeginChildren(); it != parent->EndChildren(); ++it) {
        if (*it == old) {
            ++it;
            next = it != parent->EndChildren() ? *it : nullptr;
            break;
        }
    }
    parent->RemoveChild(old);
    if (add(fresh)) {
        delete old;
        return true;
    }
    putBack(old, next);
    return false;
}

} // namespace LuEffectTree
