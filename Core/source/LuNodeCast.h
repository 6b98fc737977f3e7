// Conversions between LuNode pointers and node classes that are only declared where they are
// used (library-internal). Every node class derives from LuNode alone, so a node's address is
// the address of its class object.
#pragma once

class LuNode;

template <class T> inline T *LuNodeAs(LuNode *node)
{
    return reinterpret_cast<T *>(node);
}

template <class T> inline LuNode *LuAsNode(T *object)
{
    return reinterpret_cast<LuNode *>(object);
}
