// The name look-up that reference nodes bind with (library-internal).
#pragma once

#include "LuNode.h"

namespace LuNodeLookup {

// The first node that is a kind of type and carries exactly that name among the children of
// node, then among its parent's children, and so on up to the root; null when none.
inline LuNode *SearchBackForNodeTypeNamed(LuNode *node, const LuWChar *type,
                                          const LuString<LuWChar> &name)
{
    for (LuNode *level = node; level; level = level->GetParent())
        for (LuNode::iterator it = level->BeginChildren(); it != level->EndChildren(); ++it)
            if ((*it)->IsKindOf(type) && (*it)->GetName() == name)
                return *it;
    return nullptr;
}

} // namespace LuNodeLookup
