// Replacing a child in the workspace, effect, pass and state code (library-internal).
#pragma once

#include "LuNode.h"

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
    if (!old || old == fresh || !parent || !parent->IsChild(old))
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
