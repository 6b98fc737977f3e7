// Tree queries shared by the workspace, effect, pass and state code (library-internal).
#pragma once

#include "LuNode.h"
#include "LuStr.h"

namespace LuEffectTree {

// The node itself when it is of the type, else its nearest ancestor that is; null when none.
inline LuNode *NodeParent(LuNode *node, const LuWChar *type)
{
    for (LuNode *n = node; n; n = n->GetParent())
        if (n->IsKindOf(type))
            return n;
    return nullptr;
}

// The first child whose name equals the text exactly; null for a null text or no match.
inline LuNode *ChildNamed(LuNode *node, const LuWChar *name)
{
    if (!node || !name)
        return nullptr;
    for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
        if (LuStrCmpW((*it)->GetName().GetBuffer(), name, -1) == 0)
            return *it;
    return nullptr;
}

inline bool IsChild(LuNode *node, const LuNode *child)
{
    if (!node || !child)
        return false;
    for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
        if (*it == child)
            return true;
    return false;
}

// The children of the type in order, then the same for each child in turn: for A with
// children B and C, where B has a child D and all are of the type, B, C, D.
inline void DescendantsByType(LuNode *node, const LuWChar *type, LuLinkedList<LuNode *> *out)
{
    for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
        if ((*it)->IsKindOf(type))
            out->PushBack(*it);
    for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
        DescendantsByType(*it, type, out);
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
