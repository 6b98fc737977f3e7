#include "LuWorkspaceTreeKeyMap.h"

#include "LuWorkspaceTreeModel.h"

#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

LuGUID Identity(std::mt19937 &random)
{
    LuGUID id;
    unsigned char *bytes = reinterpret_cast<unsigned char *>(&id);
    for (size_t i = 0; i < sizeof(id); ++i)
        bytes[i] = static_cast<unsigned char>(random());
    return id;
}

struct GUIDLess
{
    bool operator()(const LuGUID &a, const LuGUID &b) const
    {
        return std::memcmp(&a, &b, sizeof(LuGUID)) < 0;
    }
};

// The map against an ordered map through inserts, replacements and removals in random order,
// with random identities and with identities that differ in one byte only (long probe runs,
// so that removals must move later entries back into the gap they leave).
TEST(LuWorkspaceTreeKeyMap, AgreesWithAnOrderedMap)
{
    for (bool similar : {false, true}) {
        SCOPED_TRACE(similar ? "identities differing in one byte" : "random identities");
        std::mt19937 random(similar ? 7 : 3);
        std::vector<std::unique_ptr<LuWorkspaceTreeItem>> items;
        std::vector<LuGUID> ids;
        for (int i = 0; i < 3000; ++i) {
            LuGUID id = similar ? LuGUID{1,
                                         2,
                                         3,
                                         {0, 0, 0, 0, 0, 0, static_cast<uint8_t>(i >> 8),
                                          static_cast<uint8_t>(i)}}
                                : Identity(random);
            ids.push_back(id);
            items.push_back(std::make_unique<LuWorkspaceTreeItem>());
        }
        LuWorkspaceTreeKeyMap map;
        std::map<LuGUID, LuWorkspaceTreeItem *, GUIDLess> model;
        for (int step = 0; step < 20000; ++step) {
            size_t k = random() % ids.size();
            LuWorkspaceTreeItem *item = items[random() % items.size()].get();
            switch (random() % 3) {
            case 0:
                map.Set(ids[k], item);
                model[ids[k]] = item;
                break;
            case 1: {
                // Removal takes effect only for the item the identity names.
                auto found = model.find(ids[k]);
                LuWorkspaceTreeItem *named = found == model.end() ? nullptr : found->second;
                LuWorkspaceTreeItem *asked = random() % 2 ? named : item;
                map.Remove(ids[k], asked);
                if (named && asked == named)
                    model.erase(found);
                break;
            }
            default:
                if (random() % 500 == 0) {
                    map.Clear();
                    model.clear();
                }
            }
        }
        ASSERT_EQ(map.Size(), model.size());
        for (const LuGUID &id : ids) {
            auto found = model.find(id);
            ASSERT_EQ(map.Find(id), found == model.end() ? nullptr : found->second);
        }
        size_t visited = 0;
        map.ForEach([&](LuWorkspaceTreeItem *) { ++visited; });
        EXPECT_EQ(visited, model.size());
    }
}

TEST(LuWorkspaceTreeKeyMap, EmptyAndReservedMapsFindNothing)
{
    LuWorkspaceTreeKeyMap map;
    LuGUID id{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(map.Find(id), nullptr);
    map.Remove(id, nullptr);
    map.Reserve(100);
    EXPECT_EQ(map.Find(id), nullptr);
    EXPECT_EQ(map.Size(), 0u);
    LuWorkspaceTreeItem item;
    map.Set(id, nullptr); // no item: nothing to keep
    EXPECT_EQ(map.Size(), 0u);
    map.Set(id, &item);
    EXPECT_EQ(map.Find(id), &item);
}

// The row an item reports is its index among its siblings, whatever row it last remembered.
TEST(LuWorkspaceTreeItem, RowIsTheIndexAmongSiblings)
{
    LuWorkspaceTreeItem parent;
    for (int i = 0; i < 7; ++i) {
        parent.children.push_back(std::make_unique<LuWorkspaceTreeItem>());
        parent.children.back()->parent = &parent;
    }
    const int staleRows[] = {0, 3, 6, 7, 100, -1};
    for (int stale : staleRows) {
        SCOPED_TRACE(stale);
        for (size_t i = 0; i < parent.children.size(); ++i) {
            parent.children[i]->rowHint = stale;
            EXPECT_EQ(parent.children[i]->Row(), static_cast<int>(i));
        }
    }
    // Moved by an insertion before it: found again next to where it was.
    LuWorkspaceTreeItem *last = parent.children.back().get();
    EXPECT_EQ(last->Row(), 6);
    parent.children.insert(parent.children.begin() + 2, std::make_unique<LuWorkspaceTreeItem>());
    EXPECT_EQ(last->Row(), 7);
    EXPECT_EQ(parent.Row(), 0);
}

} // namespace
