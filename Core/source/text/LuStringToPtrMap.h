// LuStringToPtrMap: an insertion-ordered map from UTF-16 text keys to untyped pointers, such as
// the node-type order map that the host fills at start-up.
//
// The map owns copies of its keys; it never owns or frees the values. Keys compare exactly:
// equal length and equal code units, no case folding, no trimming. Every lookup is a linear scan,
// which suits the small maps of the system (one entry per node class).
//
// Assignment appends, as LuLinkedList's does: `a = b` adds copies of b's entries after a's
// existing ones, and a key already present in a is appended again, not merged (Lookup and SetAt
// then see the first of them). Assigning a map to itself appends a copy of its entries once.
#pragma once

#include "LuCoreAPI.h"
#include "LuLinkedList.h"
#include "LuString.h"

class LU_CORE_API LuStringToPtrMap
{
public:
    struct StringToPtrData
    {
        LuString<LuWChar> key;
        void *value;
    };
    typedef LuLinkedList<StringToPtrData>::iterator iterator;
    typedef LuLinkedList<StringToPtrData>::const_iterator const_iterator;

    LuStringToPtrMap();
    LuStringToPtrMap(const LuStringToPtrMap &other);
    LuStringToPtrMap &operator=(const LuStringToPtrMap &other);
    virtual ~LuStringToPtrMap();

    // Sets value to null, then to the value of the first entry whose key equals key; false when
    // there is none. key must not be null.
    bool Lookup(const LuWChar *key, void *&value) const;
    // Replaces the value of the entry with this key (the entry keeps its place), or appends a
    // new entry {copy of key, value}.
    void SetAt(const LuWChar *key, void *value);
    // Removes the first entry with this key; nothing when there is none.
    void Remove(const LuWChar *key);
    void RemoveAll();

    // The entries in the order their keys were first set.
    iterator Begin() { return m_entries.Begin(); }
    iterator End() { return m_entries.End(); }
    const_iterator Begin() const { return m_entries.Begin(); }
    const_iterator End() const { return m_entries.End(); }

private:
    LuLinkedList<StringToPtrData> m_entries;
};
