// The list a viewer keeps its run-time resources in: one per key, found by key or address, kept
// in the order made, each finished (its device objects given back) just before it is destroyed.
#include "LuViewerResourceList.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Resource
{
    explicit Resource(std::string n)
        : name(std::move(n))
    {}
    std::string name;
};

class LuViewerResourceListTest : public ::testing::Test
{
protected:
    std::vector<std::string> finished;
    LuViewerResourceList<Resource> list{[this](Resource &r) { finished.push_back(r.name); }};
    int a = 0, b = 0, c = 0; // keys: their addresses
};

TEST_F(LuViewerResourceListTest, OneResourcePerKeyFoundByKeyInTheOrderMade)
{
    Resource *first = list.Add(std::make_unique<Resource>("a"), &a);
    Resource *pair = list.Add(std::make_unique<Resource>("a+b"), &a, &b);
    Resource *third = list.Add(std::make_unique<Resource>("c"), &c);
    // A second resource for a key that has one is finished at once; the first stays.
    EXPECT_EQ(first, list.Add(std::make_unique<Resource>("a again"), &a));
    EXPECT_EQ(std::vector<std::string>({"a again"}), finished);

    struct Case
    {
        const void *key, *second;
        Resource *expected;
    };
    const Case cases[] = {{&a, nullptr, first},   {&a, &b, pair},    {&c, nullptr, third},
                          {&b, nullptr, nullptr}, {&b, &a, nullptr}, {nullptr, nullptr, nullptr}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.expected ? k.expected->name : "none");
        EXPECT_EQ(k.expected, list.Find(k.key, k.second));
    }
    std::vector<std::string> order;
    for (const auto &resource : list)
        order.push_back(resource->name);
    EXPECT_EQ(std::vector<std::string>({"a", "a+b", "c"}), order);
    EXPECT_EQ(std::vector<Resource *>({first, pair}),
              list.Matching([](const Resource &r) { return r.name[0] == 'a'; }));
    EXPECT_EQ(nullptr, list.Add(nullptr, &b));
    EXPECT_EQ(3u, list.size());
}

TEST_F(LuViewerResourceListTest, ErasingFinishesTheOneResourceAndClearingFinishesAllInOrder)
{
    Resource *first = list.Add(std::make_unique<Resource>("a"), &a);
    list.Add(std::make_unique<Resource>("b"), &b);
    list.Add(std::make_unique<Resource>("c"), &c);
    EXPECT_TRUE(list.Erase(first));
    EXPECT_FALSE(list.Contains(first));
    EXPECT_EQ(nullptr, list.Find(&a));
    EXPECT_FALSE(list.Erase(first)) << "gone already";
    EXPECT_TRUE(list.EraseKey(&c));
    EXPECT_FALSE(list.EraseKey(&c));
    EXPECT_EQ(std::vector<std::string>({"a", "c"}), finished);
    // The key is free again for a new resource.
    Resource *again = list.Add(std::make_unique<Resource>("a2"), &a);
    EXPECT_EQ(again, list.Find(&a));
    finished.clear();
    list.Clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(std::vector<std::string>({"b", "a2"}), finished);
    EXPECT_EQ(nullptr, list.Find(&b));
}

} // namespace
