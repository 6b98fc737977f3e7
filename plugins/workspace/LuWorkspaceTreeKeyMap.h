// The tree's items by node identity. Every item goes in when it is made and out when it goes, a
// rebuild replaces all of them, and painting, snapshots and selections look items up in between:
// one flat table with open addressing keeps each of these to one probe of adjacent memory, with no
// allocation per item.
#pragma once

#include "LuGUID.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct LuWorkspaceTreeItem;

class LuWorkspaceTreeKeyMap
{
public:
    // The item of an identity; null when none.
    LuWorkspaceTreeItem *Find(const LuGUID &id) const;
    // Makes item the one of its identity, replacing any other.
    void Set(const LuGUID &id, LuWorkspaceTreeItem *item);
    // Forgets the identity when item is the one it names.
    void Remove(const LuGUID &id, const LuWorkspaceTreeItem *item);
    void Clear();
    // Room for count items without growing.
    void Reserve(size_t count);
    size_t Size() const { return count; }

    // Calls f(item) for every item, in no particular order. f must not change the map.
    template <typename F> void ForEach(F f) const
    {
        for (const Slot &slot : slots)
            if (slot.item)
                f(slot.item);
    }

private:
    struct Slot
    {
        LuGUID id;
        LuWorkspaceTreeItem *item; // null: empty slot
    };

    size_t Home(const LuGUID &id) const;
    void Grow(size_t minimumSlots);

    std::vector<Slot> slots; // a power of two in size, at most half full
    size_t count = 0;
};
