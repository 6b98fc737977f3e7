#include "LuWorkspaceTreeKeyMap.h"

#include <cstring>
#include <utility>

size_t LuWorkspaceTreeKeyMap::Home(const LuGUID &id) const
{
    // Node identities are random, but not every byte is (version and variant bits): mix all of
    // them so that identities made another way spread as well.
    uint64_t head;
    uint64_t tail;
    std::memcpy(&head, &id, sizeof(head));
    std::memcpy(&tail, reinterpret_cast<const unsigned char *>(&id) + 8, sizeof(tail));
    uint64_t h = (head ^ (tail * 0x9E3779B97F4A7C15ull)) * 0xD6E8FEB86659FD93ull;
    return static_cast<size_t>(h ^ (h >> 32)) & (slots.size() - 1);
}

LuWorkspaceTreeItem *LuWorkspaceTreeKeyMap::Find(const LuGUID &id) const
{
    if (slots.empty())
        return nullptr;
    size_t mask = slots.size() - 1;
    for (size_t i = Home(id);; i = (i + 1) & mask) {
        const Slot &slot = slots[i];
        if (!slot.item)
            return nullptr;
        if (slot.id == id)
            return slot.item;
    }
}

void LuWorkspaceTreeKeyMap::Set(const LuGUID &id, LuWorkspaceTreeItem *item)
{
    if (!item)
        return;
    if (2 * (count + 1) > slots.size())
        Grow(2 * (count + 1));
    size_t mask = slots.size() - 1;
    for (size_t i = Home(id);; i = (i + 1) & mask) {
        Slot &slot = slots[i];
        if (!slot.item) {
            slot.id = id;
            slot.item = item;
            ++count;
            return;
        }
        if (slot.id == id) {
            slot.item = item;
            return;
        }
    }
}

void LuWorkspaceTreeKeyMap::Remove(const LuGUID &id, const LuWorkspaceTreeItem *item)
{
    if (slots.empty())
        return;
    size_t mask = slots.size() - 1;
    size_t hole = Home(id);
    for (;; hole = (hole + 1) & mask) {
        if (!slots[hole].item)
            return;
        if (slots[hole].id == id)
            break;
    }
    if (slots[hole].item != item)
        return;
    slots[hole].item = nullptr;
    --count;
    // Close the gap: every later entry of the run that may not sit past the hole moves into it,
    // so that no search stops early at the emptied slot.
    for (size_t i = (hole + 1) & mask; slots[i].item; i = (i + 1) & mask) {
        size_t home = Home(slots[i].id);
        bool between = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
        if (between)
            continue;
        slots[hole] = slots[i];
        slots[i].item = nullptr;
        hole = i;
    }
}

void LuWorkspaceTreeKeyMap::Clear()
{
    for (Slot &slot : slots)
        slot.item = nullptr;
    count = 0;
}

void LuWorkspaceTreeKeyMap::Reserve(size_t items)
{
    if (2 * items > slots.size())
        Grow(2 * items);
}

void LuWorkspaceTreeKeyMap::Grow(size_t minimumSlots)
{
    size_t size = 16;
    while (size < minimumSlots)
        size *= 2;
    if (size <= slots.size())
        return;
    std::vector<Slot> old(size, Slot{LuGUID{}, nullptr});
    old.swap(slots);
    count = 0;
    for (const Slot &slot : old)
        if (slot.item)
            Set(slot.id, slot.item);
}
