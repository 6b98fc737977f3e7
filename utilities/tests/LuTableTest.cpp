/*
 * Drives a table that keeps its records in storage slots and their order in a separate index of
 * slot numbers, with a list of freed slots for reuse. Adding puts a record in a slot and inserts
 * its number into the index; removing takes the number out and leaves the record's bytes where
 * they are. The fixture initialises the table with the record size before each test and frees it
 * afterwards. Most checks compare positions with slots to show both halves at once.
 */
#include "LuTable.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

struct Record
{
    char name[16];
    int value;
};

class LuTableTest : public ::testing::Test
{
protected:
    void SetUp() override { LuTableInit(&table, static_cast<int>(sizeof(Record))); }
    void TearDown() override { LuTableFree(&table); }

    // With after 0 the record goes in front of the one at the position, with 1 behind it. The name
    // is cut to 15 characters to leave room for its terminator.
    void Add(const char *name, int position, int after)
    {
        Record r = {};
        std::snprintf(r.name, sizeof(r.name), "%s", name);
        r.value = static_cast<int>(name[0]);
        LuTableAddElement(&table, &r, position, after);
    }
    void AddLast(const char *name)
    {
        // An empty table has no last element to add behind, and count - 1 would be -1, a rejected
        // position.
        if (table.index.count == 0)
            Add(name, 0, 0);
        else
            Add(name, table.index.count - 1, 1);
    }
    // Position is the place in table order; the result is the place in storage.
    int Slot(int position) const { return static_cast<int *>(table.index.items)[position]; }
    const Record &At(int position) const
    {
        return static_cast<const Record *>(table.storage.items)[Slot(position)];
    }
    // The records in table order, and their slots.
    std::string Order() const
    {
        std::string all;
        // After adding A, B and C and removing A this gives "B@1 C@2": the positions shift, the
        // slots do not.
        for (int i = 0; i < table.index.count; ++i)
            all += std::string(all.empty() ? "" : " ") + At(i).name + "@" + std::to_string(Slot(i));
        return all;
    }

    LuTable table;
};

} // namespace

TEST_F(LuTableTest, InitAllocatesNothing)
{
    EXPECT_EQ(table.storage.elementSize, static_cast<int>(sizeof(Record)));
    EXPECT_EQ(table.index.elementSize, 4);
    EXPECT_EQ(table.freeSlots.elementSize, 4);
    EXPECT_EQ(table.storage.items, nullptr);
    EXPECT_EQ(table.index.count, 0);
}

TEST_F(LuTableTest, OrderAndSlotReuse)
{
    struct Step
    {
        const char *op; // "+" add at position/after, "-" remove, "c" clear
        const char *name;
        int position, after;
        const char *order;
    };
    const Step steps[] = {
        {"+", "A", 0, 0, "A@0"},
        {"+", "B", 0, 1, "A@0 B@1"},
        {"+", "C", 1, 1, "A@0 B@1 C@2"},
        {"-", "", 0, 0, "B@1 C@2"},
        {"+", "D", 0, 0, "D@0 B@1 C@2"}, // D takes A's former slot
        {"+", "E", 1, 0, "D@0 E@3 B@1 C@2"},
        {"-", "", 3, 0, "D@0 E@3 B@1"},  // frees slot 2
        {"-", "", 0, 0, "E@3 B@1"},      // then slot 0
        {"+", "F", 1, 1, "E@3 B@1 F@0"}, // most recently freed first
        {"+", "G", 0, 0, "G@2 E@3 B@1 F@0"},
        {"-", "", 9, 0, "G@2 E@3 B@1 F@0"}, // outside the table: nothing
        {"-", "", -1, 0, "G@2 E@3 B@1 F@0"},
        {"+", "H", 7, 0, "G@2 E@3 B@1 F@0"},     // rejected position: nothing stored
        {"+", "I", 3, 1, "G@2 E@3 B@1 F@0 I@4"}, // and slot 4 was not used up
        {"-", "", 1, 0, "G@2 B@1 F@0 I@4"},
        {"c", "", 0, 0, ""},
        {"+", "J", 0, 0, "J@0"}, // after a clear, slot 0 again despite the freed slot
        {"+", "K", 0, 1, "J@0 K@1"},
    };
    // The steps build on each other in one table, so each expected order depends on all the steps
    // before it.
    for (const Step &s : steps) {
        SCOPED_TRACE(std::string(s.op) + s.name + std::to_string(s.position));
        if (s.op[0] == '+')
            Add(s.name, s.position, s.after);
        else if (s.op[0] == '-')
            LuTableRemoveIndex(&table, s.position);
        else
            LuTableClear(&table);
        EXPECT_EQ(Order(), s.order);
    }
}

TEST_F(LuTableTest, RemovalNeverMovesRecords)
{
    for (int i = 0; i < 50; ++i)
        AddLast(std::to_string(i).c_str());
    // Taken before the removals, so comparing addresses afterwards shows whether a record was
    // moved.
    const Record *kept = &At(49);
    const Record *removed = &At(10);
    // Removing position 0 forty times frees slots 0 to 39 in that order, leaving slots 40 to 49,
    // so the record in slot 49 is now at position 9.
    for (int i = 0; i < 40; ++i)
        LuTableRemoveIndex(&table, 0);
    ASSERT_EQ(table.index.count, 10);
    EXPECT_EQ(&At(9), kept);
    EXPECT_STREQ(removed->name, "10") << "a removed record's bytes stay until reuse";
    // Counts slots handed out so far, not records in the table.
    EXPECT_EQ(table.storage.count, 50);
    AddLast("new");
    EXPECT_EQ(Slot(10), 39) << "the last freed slot is reused";
    EXPECT_EQ(At(10).value, 'n');
}

TEST_F(LuTableTest, GrowsPastTheFirstAllocation)
{
    for (int i = 0; i < 2500; ++i)
        AddLast(std::to_string(i).c_str());
    ASSERT_EQ(table.index.count, 2500);
    EXPECT_STREQ(At(0).name, "0");
    EXPECT_STREQ(At(2499).name, "2499");
    LuTableFree(&table);
    EXPECT_EQ(table.storage.items, nullptr);
    EXPECT_EQ(table.index.count, 0);
    // Gives TearDown an initialised table to free again.
    LuTableInit(&table, static_cast<int>(sizeof(Record)));
}
