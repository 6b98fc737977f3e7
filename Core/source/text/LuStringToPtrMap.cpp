/*
 * Wraps a linked list of key and pointer pairs: lookup, replacement and removal walk it from the
 * front and stop at the first match, so when assignment has brought in a repeated key, the later
 * entry stays hidden until the earlier one is removed.
 */
#include "LuStringToPtrMap.h"

#include "LuStr.h"

namespace {

bool KeyEquals(const LuString<LuWChar> &stored, const LuWChar *key)
{
    return LuStrCmpW(stored.GetBuffer(), key, -1) == 0;
}

} // namespace

LuStringToPtrMap::LuStringToPtrMap()
{}

LuStringToPtrMap::LuStringToPtrMap(const LuStringToPtrMap &other)
    : m_entries(other.m_entries)
{}

LuStringToPtrMap &LuStringToPtrMap::operator=(const LuStringToPtrMap &other)
{
    // The list's appending assignment already stops at the entries present before it started.
    m_entries = other.m_entries;
    return *this;
}

LuStringToPtrMap::~LuStringToPtrMap()
{
    RemoveAll();
}

bool LuStringToPtrMap::Lookup(const LuWChar *key, void *&value) const
{
    value = nullptr;
    for (const_iterator it = m_entries.Begin(); it != m_entries.End(); ++it) {
        if (KeyEquals(it->key, key)) {
            value = it->value;
            return true;
        }
    }
    return false;
}

void LuStringToPtrMap::SetAt(const LuWChar *key, void *value)
{
    for (iterator it = m_entries.Begin(); it != m_entries.End(); ++it) {
        if (KeyEquals(it->key, key)) {
            it->value = value;
            return;
        }
    }
    // Reached only when no entry matched, so SetAt itself never creates a repeated key.
    m_entries.PushBack(StringToPtrData{LuString<LuWChar>(key), value});
}

void LuStringToPtrMap::Remove(const LuWChar *key)
{
    for (iterator it = m_entries.Begin(); it != m_entries.End(); ++it) {
        if (KeyEquals(it->key, key)) {
            // The return that follows keeps the loop from advancing an erased iterator; a second
            // entry with this key stays.
            m_entries.Erase(it);
            return;
        }
    }
}

void LuStringToPtrMap::RemoveAll()
{
    m_entries.RemoveAll();
}
