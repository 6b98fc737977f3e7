// Tree lookups that the binding nodes (shader constants, samplers, stream-map references) use to
// find the node they stand for by name, nearest scope first (library-internal).
#pragma once

#include "LuNode.h"

namespace LuBinding {

// node itself when it is of the type, else its nearest ancestor that is; null when none or the
// type is null.
inline LuNode *NodeParent(LuNode *node, const LuWChar *type)
{
    if (!type)
        return nullptr;
    for (LuNode *at = node; at; at = at->GetParent())
        if (at->IsKindOf(type))
            return at;
    return nullptr;
}

// The first child of node that is of the type and has exactly that name; failing that the first
// such child of its parent, then of the grandparent, up to the root's children. The parent's
// children include node itself; the root is never returned.
inline LuNode *SearchBackForNodeTypeNamed(LuNode *node, const LuWChar *type, const LuWChar *name)
{
    if (!type || !name)
        return nullptr;
    for (LuNode *scope = node; scope; scope = scope->GetParent())
        for (LuNode::iterator it = scope->BeginChildren(); it != scope->EndChildren(); ++it)
            if ((*it)->IsKindOf(type) && (*it)->GetName() == name)
                return *it;
    return nullptr;
}

} // namespace LuBinding
