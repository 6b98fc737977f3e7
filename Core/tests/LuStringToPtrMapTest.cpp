#include "LuStringToPtrMap.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<std::u16string, void *>> Entries;

Entries EntriesOf(const LuStringToPtrMap &map)
{
    Entries entries;
    for (LuStringToPtrMap::const_iterator it = map.Begin(); it != map.End(); ++it)
        entries.emplace_back(std::u16string(it->key.GetBuffer()), it->value);
    return entries;
}

int g_values[4];
void *const p1 = &g_values[1];
void *const p2 = &g_values[2];
void *const p3 = &g_values[3];

} // namespace

TEST(LuStringToPtrMap, SetAtKeepsFirstOrderAndLookupIsExact)
{
    LuStringToPtrMap map;
    map.SetAt(u"a", p1);
    map.SetAt(u"b", p2);
    map.SetAt(u"a", p3); // replaces in place
    EXPECT_EQ(EntriesOf(map), (Entries{{u"a", p3}, {u"b", p2}}));

    struct Case
    {
        const char16_t *key;
        bool found;
        void *value;
    };
    const Case cases[] = {
        {u"a", true, p3},        {u"b", true, p2},      {u"A", false, nullptr},
        {u"a ", false, nullptr}, {u"", false, nullptr}, {u"ab", false, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key, c.key + std::char_traits<char16_t>::length(c.key)));
        void *value = p1; // Lookup must reset it
        EXPECT_EQ(map.Lookup(c.key, value), c.found);
        EXPECT_EQ(value, c.value);
    }

    // The map stores its own copy of the key.
    char16_t key[] = u"LuNode";
    map.SetAt(key, nullptr);
    key[0] = u'X';
    void *value = p1;
    EXPECT_TRUE(map.Lookup(u"LuNode", value));
    EXPECT_EQ(value, nullptr); // a null value is a value like any other
}

TEST(LuStringToPtrMap, RemoveAndRemoveAll)
{
    LuStringToPtrMap map;
    map.SetAt(u"a", p1);
    map.SetAt(u"b", p2);
    map.SetAt(u"c", p3);

    map.Remove(u"B"); // missing key: unchanged
    EXPECT_EQ(EntriesOf(map), (Entries{{u"a", p1}, {u"b", p2}, {u"c", p3}}));
    map.Remove(u"b");
    EXPECT_EQ(EntriesOf(map), (Entries{{u"a", p1}, {u"c", p3}}));
    map.SetAt(u"b", p2); // a new key goes to the end
    EXPECT_EQ(EntriesOf(map), (Entries{{u"a", p1}, {u"c", p3}, {u"b", p2}}));

    map.RemoveAll();
    EXPECT_TRUE(EntriesOf(map).empty());
    void *value = p1;
    EXPECT_FALSE(map.Lookup(u"a", value));
    EXPECT_EQ(value, nullptr);
    map.SetAt(u"z", p1);
    EXPECT_EQ(EntriesOf(map), (Entries{{u"z", p1}}));
}

TEST(LuStringToPtrMap, CopyAndAppendingAssignment)
{
    LuStringToPtrMap first;
    first.SetAt(u"a", p1);
    first.SetAt(u"b", p2);

    LuStringToPtrMap copy(first);
    EXPECT_EQ(EntriesOf(copy), EntriesOf(first));
    copy.SetAt(u"a", p3);
    void *value = nullptr;
    EXPECT_TRUE(first.Lookup(u"a", value));
    EXPECT_EQ(value, p1); // the copy is independent

    // Assignment appends; a key already present is appended again, and the first one wins.
    LuStringToPtrMap second;
    second.SetAt(u"c", p3);
    second = first;
    EXPECT_EQ(EntriesOf(second), (Entries{{u"c", p3}, {u"a", p1}, {u"b", p2}}));
    copy = first;
    EXPECT_EQ(EntriesOf(copy), (Entries{{u"a", p3}, {u"b", p2}, {u"a", p1}, {u"b", p2}}));
    EXPECT_TRUE(copy.Lookup(u"a", value));
    EXPECT_EQ(value, p3);

    // Self-assignment appends the entries once and terminates.
    LuStringToPtrMap &alias = first;
    first = alias;
    EXPECT_EQ(EntriesOf(first), (Entries{{u"a", p1}, {u"b", p2}, {u"a", p1}, {u"b", p2}}));
}
