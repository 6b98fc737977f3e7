/*
 * Runs two C-style growable arrays, LuVector and vector_s, through the same integer cases to fix
 * their contents and return codes. The caller zeroes the structure and sets the element size, plus
 * a comparison function for sorted work; storage is allocated on first need and released by the
 * Free call. Status calls return 0 for success, -1 when CheckAlloc enlarged the storage, -2 for a
 * failed allocation, -3 for a bad index, -4 for an element not found and -5 for a null argument.
 * Find is different: it returns a position and reports the comparison through a pointer.
 */
#include "LuVector.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Compares instead of subtracting, since x - y can overflow for values far apart and give the
// wrong sign.
int CompareInts(const void *a, const void *b)
{
    int x = *static_cast<const int *>(a);
    int y = *static_cast<const int *>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Works for both structures because each has items and count. With nothing allocated the range is
// null to null, which gives an empty result.
template <class V> std::vector<int> Contents(const V &v)
{
    const int *items = static_cast<const int *>(v.items);
    return std::vector<int>(items, items + v.count);
}

// Both variants behave alike for these operations; the fixture runs each case on both.
struct IntVectors
{
    // The braces zero every field, so the first append finds no storage and allocates some.
    LuVector lu{};
    vector_s s{};

    // Values are appended in the order given and not sorted, so cases for sorted operations must
    // pass them in ascending order. EXPECT is used because the fatal ASSERT macros cannot be used
    // in a constructor.
    explicit IntVectors(const std::vector<int> &values)
    {
        lu.elementSize = s.elementSize = sizeof(int);
        lu.compare = s.compare = CompareInts;
        for (int v : values) {
            EXPECT_EQ(LuVectorAppendBack(&lu, &v), 0);
            EXPECT_EQ(VectorAppendBack(&s, &v), 0);
        }
    }
    ~IntVectors()
    {
        LuVectorFree(&lu);
        VectorFree(&s);
    }
};

} // namespace

TEST(LuVector, FirstUseAndGrowth)
{
    LuVector lu{};
    lu.elementSize = sizeof(int);
    EXPECT_EQ(lu.items, nullptr);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(LuVectorAppendBack(&lu, &i), 0);
    EXPECT_EQ(lu.capacity, 10);
    EXPECT_EQ(lu.initialCapacity, 10); // the default is written back

    // The eleventh element, whose value is 10.
    int eleven = 10;
    EXPECT_EQ(LuVectorAppendBack(&lu, &eleven), 0); // grows, still reports success
    EXPECT_EQ(lu.capacity, 20);
    EXPECT_EQ(lu.count, 11);
    EXPECT_EQ(Contents(lu), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Taken after the growth, which may have moved the storage. Slots 11 to 19 lie beyond the
    // count but within the capacity of 20, so they may be read.
    const int *items = static_cast<const int *>(lu.items);
    for (int i = 11; i < 20; ++i)
        EXPECT_EQ(items[i], 0) << "slots beyond the count are zero-filled";

    // CheckAlloc reports an enlargement with -1, room with 0.
    EXPECT_EQ(LuVectorCheckAlloc(&lu), 0);
    // Enlarging happens only when the vector is full, so it is filled from 11 to 20 first; the
    // capacity then doubles to 40.
    while (lu.count < lu.capacity)
        LuVectorAppendBack(&lu, &eleven);
    EXPECT_EQ(LuVectorCheckAlloc(&lu), -1);
    EXPECT_EQ(lu.capacity, 40);

    EXPECT_EQ(LuVectorFree(&lu), 0);
    EXPECT_EQ(lu.items, nullptr);
    EXPECT_EQ(lu.count, 0);
    EXPECT_EQ(lu.capacity, 0);
    EXPECT_EQ(lu.elementSize, static_cast<int>(sizeof(int))); // kept for reuse
    EXPECT_EQ(LuVectorAppendBack(&lu, &eleven), 0);
    EXPECT_EQ(lu.capacity, 10);
    LuVectorFree(&lu);

    LuVector custom{};
    custom.elementSize = sizeof(int);
    custom.initialCapacity = 3;
    // The first allocation also counts as an enlargement, so it returns -1.
    EXPECT_EQ(LuVectorCheckAlloc(&custom), -1);
    EXPECT_EQ(custom.capacity, 3);
    LuVectorFree(&custom);

    vector_s s{};
    s.elementSize = sizeof(int);
    s.compare = CompareInts;
    EXPECT_EQ(VectorAppendBack(&s, &eleven), 0);
    // The default first capacity of vector_s is 1000, against 10 for LuVector.
    EXPECT_EQ(s.capacity, 1000);
    VectorFree(&s);
    EXPECT_EQ(s.items, nullptr);
    EXPECT_EQ(s.elementSize, 0); // the whole structure is cleared
    EXPECT_EQ(s.compare, nullptr);

    // An absurd size fails cleanly and leaves the vector unchanged.
    LuVector huge{};
    huge.elementSize = 0x7FFFFFFF;
    huge.initialCapacity = 0x7FFFFFFF;
    EXPECT_EQ(LuVectorCheckAlloc(&huge), -2);
    EXPECT_EQ(huge.items, nullptr);
    EXPECT_EQ(huge.capacity, 0);
    huge.elementSize = 1 << 20;
    // 2^20 times 4096 is 2^32, which becomes 0 in 32-bit arithmetic. A size computed that way
    // would look tiny and be granted, so the product has to be checked at full width.
    huge.initialCapacity = 4096; // 4 GiB
    EXPECT_EQ(LuVectorAppendBack(&huge, &eleven), -2);
    EXPECT_EQ(huge.count, 0);
}

// Insert places the element before the index and append places it after, so both accept only
// indices of existing elements: with two elements, index 2 gives -3. An empty vector has no such
// index, so there the index is ignored and even 5000 works.
TEST(LuVector, InsertAppendAndRemoveByIndex)
{
    struct Case
    {
        const char *name;
        std::vector<int> start;
        char op; // 'i' Insert, 'a' Append, 'r' RemoveIndex
        int index;
        int result;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"insert before first", {1, 2}, 'i', 0, 0, {9, 1, 2}},
        {"insert before last", {1, 2}, 'i', 1, 0, {1, 9, 2}},
        {"insert at count", {1, 2}, 'i', 2, -3, {1, 2}},
        {"insert negative", {1, 2}, 'i', -1, -3, {1, 2}},
        {"insert into empty", {}, 'i', 0, 0, {9}},
        {"insert into empty, far index", {}, 'i', 5000, 0, {9}},
        {"append after first", {1, 2}, 'a', 0, 0, {1, 9, 2}},
        {"append after last", {1, 2}, 'a', 1, 0, {1, 2, 9}},
        {"append at count", {1, 2}, 'a', 2, -3, {1, 2}},
        {"append into empty", {}, 'a', 0, 0, {9}},
        {"append into empty, far index", {}, 'a', 5000, 0, {9}},
        {"remove first", {1, 2, 3}, 'r', 0, 0, {2, 3}},
        {"remove last", {1, 2, 3}, 'r', 2, 0, {1, 2}},
        {"remove at count", {1, 2, 3}, 'r', 3, -3, {1, 2, 3}},
        {"remove negative", {1, 2, 3}, 'r', -1, -3, {1, 2, 3}},
        {"remove from empty", {}, 'r', 0, -3, {}},
    };
    const int nine = 9;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        IntVectors v(c.start);
        switch (c.op) {
        case 'i':
            EXPECT_EQ(LuVectorInsert(&v.lu, &nine, c.index), c.result);
            // The last argument of AddElement selects the side: 0 is before, 1 is after. Each case
            // calls the direct function on one structure and the general one on the other.
            EXPECT_EQ(VectorAddElement(&v.s, &nine, c.index, 0), c.result);
            break;
        case 'a':
            EXPECT_EQ(LuVectorAddElement(&v.lu, &nine, c.index, 1), c.result);
            EXPECT_EQ(VectorAppend(&v.s, &nine, c.index), c.result);
            break;
        default:
            EXPECT_EQ(LuVectorRemoveIndex(&v.lu, c.index), c.result);
            EXPECT_EQ(VectorRemoveIndex(&v.s, c.index), c.result);
            break;
        }
        // Checked after failures too: a refused call must leave the contents as they were.
        EXPECT_EQ(Contents(v.lu), c.expected);
        EXPECT_EQ(Contents(v.s), c.expected);
    }
}

// Inserting a value already present returns 0 and adds nothing, so success does not mean that the
// count grew. Removing an absent value returns -4.
TEST(LuVector, SortedOperations)
{
    struct Case
    {
        const char *name;
        std::vector<int> start;
        char op; // 's' SortedInsert, 'd' SortedInsertAllowDuplicates, 'x' RemoveSortedElement
        int value;
        int result;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"insert middle", {1, 3, 5}, 's', 4, 0, {1, 3, 4, 5}},
        {"insert front", {1, 3, 5}, 's', 0, 0, {0, 1, 3, 5}},
        {"insert back", {1, 3, 5}, 's', 6, 0, {1, 3, 5, 6}},
        {"insert existing", {1, 3, 5}, 's', 3, 0, {1, 3, 5}},
        {"insert into empty", {}, 's', 7, 0, {7}},
        {"insert between", {1, 3, 5, 7, 9, 11}, 's', 8, 0, {1, 3, 5, 7, 8, 9, 11}},
        {"duplicate", {1, 3, 5}, 'd', 3, 0, {1, 3, 3, 5}},
        {"duplicate of first", {1, 3, 5}, 'd', 1, 0, {1, 1, 3, 5}},
        {"duplicate new", {1, 3, 5}, 'd', 2, 0, {1, 2, 3, 5}},
        {"remove present", {1, 3, 5}, 'x', 3, 0, {1, 5}},
        {"remove last", {1, 3, 5}, 'x', 5, 0, {1, 3}},
        {"remove missing", {1, 3, 5}, 'x', 4, -4, {1, 3, 5}},
        {"remove from empty", {}, 'x', 4, -4, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        IntVectors v(c.start);
        switch (c.op) {
        case 's':
            EXPECT_EQ(LuVectorSortedInsert(&v.lu, &c.value), c.result);
            EXPECT_EQ(VectorSortedInsert(&v.s, &c.value), c.result);
            break;
        case 'd':
            EXPECT_EQ(LuVectorSortedInsertAllowDuplicates(&v.lu, &c.value), c.result);
            // Only the count is reset; the storage stays and is refilled with the expected values,
            // so the shared check below also holds for this structure.
            v.s.count = 0; // vector_s has no duplicate-allowing insert: compare with LuVector
            for (int x : c.expected)
                VectorAppendBack(&v.s, &x);
            break;
        default:
            EXPECT_EQ(LuVectorRemoveSortedElement(&v.lu, &c.value), c.result);
            EXPECT_EQ(VectorRemoveSortedElement(&v.s, &c.value), c.result);
            break;
        }
        EXPECT_EQ(Contents(v.lu), c.expected);
        EXPECT_EQ(Contents(v.s), c.expected);
    }

    // Many sorted inserts in scrambled order build a sorted set without duplicates.
    IntVectors set({});
    for (int i = 0; i < 200; ++i) {
        // 37 and 101 have no common factor, so the first 101 steps give each value from 0 to 100
        // once. The remaining 99 repeat earlier values and must add nothing.
        int value = (i * 37) % 101;
        ASSERT_EQ(LuVectorSortedInsert(&set.lu, &value), 0);
        ASSERT_EQ(VectorSortedInsert(&set.s, &value), 0);
    }
    std::vector<int> expected;
    for (int i = 0; i < 101; ++i)
        expected.push_back(i);
    EXPECT_EQ(Contents(set.lu), expected);
    EXPECT_EQ(Contents(set.s), expected);
}

// On a match Find returns the index and sets r to 0. Otherwise it returns a neighbour, and r tells
// on which side of it the key belongs: 4 in {1, 3, 5, 7} gives index 1 and a positive r, so it
// goes after the 3. An empty vector returns 0 with r at -1, so a match must be judged by r and not
// by the index.
TEST(LuVector, FindAndSort)
{
    IntVectors empty({});
    int key = 4;
    // A value Find would not leave behind here, so the checks show that r was written.
    int r = 99;
    EXPECT_EQ(LuVectorFind(&empty.lu, &key, &r), 0);
    EXPECT_EQ(r, -1);
    r = 99;
    EXPECT_EQ(VectorFind(&empty.s, &key, &r), 0);
    EXPECT_EQ(r, -1);

    IntVectors v({1, 3, 5, 7});
    struct Case
    {
        int key;
        int index;
        int sign;
    };
    const Case cases[] = {{1, 0, 0},  {3, 1, 0}, {5, 2, 0}, {7, 3, 0},
                          {0, 0, -1}, {4, 1, 1}, {8, 3, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        r = 99;
        EXPECT_EQ(LuVectorFind(&v.lu, &c.key, &r), c.index);
        // Only the sign is compared, since a comparison function may return any positive or
        // negative number.
        EXPECT_EQ(r < 0 ? -1 : (r > 0 ? 1 : 0), c.sign);
        EXPECT_EQ(VectorFind(&v.s, &c.key, &r), c.index);
    }

    IntVectors unsorted({5, 1, 4, 2});
    EXPECT_EQ(LuVectorSort(&unsorted.lu), 0);
    VectorSort(&unsorted.s);
    EXPECT_EQ(Contents(unsorted.lu), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(Contents(unsorted.s), (std::vector<int>{1, 2, 4, 5}));
    // Sorting nothing counts as success.
    EXPECT_EQ(LuVectorSort(&empty.lu), 0);
}

TEST(LuVector, NullArgumentsGiveMinusFive)
{
    // The vector is otherwise ready for use, so the -5 in the calls that use it comes from the
    // null argument alone.
    LuVector v{};
    v.elementSize = sizeof(int);
    v.compare = CompareInts;
    int x = 1;
    int r = 0;
    EXPECT_EQ(LuVectorCheckAlloc(nullptr), -5);
    EXPECT_EQ(LuVectorAppendBack(nullptr, &x), -5);
    EXPECT_EQ(LuVectorAppendBack(&v, nullptr), -5);
    EXPECT_EQ(LuVectorInsert(&v, nullptr, 0), -5);
    EXPECT_EQ(LuVectorAppend(nullptr, &x, 0), -5);
    EXPECT_EQ(LuVectorAddElement(&v, nullptr, 0, 1), -5);
    EXPECT_EQ(LuVectorRemoveIndex(nullptr, 0), -5);
    EXPECT_EQ(LuVectorSort(nullptr), -5);
    EXPECT_EQ(LuVectorFind(&v, nullptr, &r), -5);
    EXPECT_EQ(LuVectorSortedInsert(&v, nullptr), -5);
    EXPECT_EQ(LuVectorSortedInsertAllowDuplicates(nullptr, &x), -5);
    EXPECT_EQ(LuVectorRemoveSortedElement(&v, nullptr), -5);
    EXPECT_EQ(LuVectorFree(nullptr), -5);
    EXPECT_EQ(v.count, 0);
    // Still null, so the arguments were checked before any storage was allocated.
    EXPECT_EQ(v.items, nullptr);
}
