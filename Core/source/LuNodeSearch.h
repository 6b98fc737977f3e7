// Tree look-ups that the reference nodes bind with: the nearest ancestor of a class, and the
// backward search by name that starts among a node's own children and widens one ancestor at a
// time up to the root.
#pragma once

#include "LuNode.h"

namespace LuNodeSearch {

// The nearest ancestor (not the node itself) that is a kind of type; null when none.
inline LuNode *NearestAncestorOfKind(LuNode *node, const LuWChar *type)
{
    for (LuNode *p = node ? node->GetParent() : nullptr; p; p = p->GetParent())
        if (p->IsKindOf(type))
            return p;
    return nullptr;
}

// The first node that is a kind of type and carries exactly that name, among the children of
// node, then of its parent, and so on up to the root; null when none.
inline LuNode *SearchBackForNodeTypeNamed(LuNode *node, const LuWChar *type,
                                          const LuString<LuWChar> &name)
{
    for (LuNode *level = node; level; level = level->GetParent())
        for (LuNode::iterator it = level->BeginChildren(); it != level->EndChildren(); ++it)
            if ((*it)->IsKindOf(type) && (*it)->GetName() == name)
                return *it;
    return nullptr;
}

} // namespace LuNodeSearch
