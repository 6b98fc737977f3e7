#include "LuLinkedList.h"

#include "LuString.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

typedef LuLinkedList<int> IntList;

IntList MakeList(const std::vector<int> &values)
{
    IntList list;
    for (int v : values)
        list.PushBack(v);
    return list;
}

// Walks the list forward and backward and checks every link, the count and the owner; returns
// the elements in forward order.
std::vector<int> CheckedContents(IntList &list)
{
    std::vector<int> forward;
    IntList::Node *last = nullptr;
    for (IntList::iterator it = list.Begin(); it != list.End(); ++it) {
        EXPECT_EQ(it.node->prev, last);
        EXPECT_EQ(it.node->owner, &list);
        forward.push_back(*it);
        last = it.node;
        if (forward.size() > 1000)
            break; // a cycle; the assertions below report it
    }
    EXPECT_EQ(static_cast<int>(forward.size()), list.GetCount());
    EXPECT_EQ(list.IsEmpty(), forward.empty());

    std::vector<int> backward;
    for (IntList::Node *node = last; node; node = node->prev) {
        backward.insert(backward.begin(), node->data);
        if (backward.size() > 1000)
            break;
    }
    EXPECT_EQ(backward, forward);
    return forward;
}

// Counts live instances, so tests can see that the list destroys the values it owns.
struct Counted
{
    static int live;
    int value;
    explicit Counted(int v)
        : value(v)
    {
        ++live;
    }
    Counted(const Counted &o)
        : value(o.value)
    {
        ++live;
    }
    ~Counted() { --live; }
    bool operator==(const Counted &o) const { return value == o.value; }
};
int Counted::live = 0;

} // namespace

TEST(LuLinkedList, PushInsertAndEraseKeepTheListLinked)
{
    IntList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(list.Begin() == list.End());

    // Insert before Begin of an empty list appends (Begin is also the end position).
    EXPECT_TRUE(list.Insert(list.Begin(), 2));
    EXPECT_EQ(CheckedContents(list), (std::vector<int>{2}));

    EXPECT_TRUE(list.PushBack(4));
    EXPECT_TRUE(list.PushFront(1));
    EXPECT_TRUE(list.Insert(list.Find(4), 3)); // between two nodes
    EXPECT_TRUE(list.Insert(list.Begin(), 0)); // before the head
    EXPECT_TRUE(list.Insert(list.End(), 5));   // at the end
    EXPECT_EQ(CheckedContents(list), (std::vector<int>{0, 1, 2, 3, 4, 5}));

    // Erase returns the following position: the middle, the head, the tail.
    IntList::iterator next = list.Erase(list.Find(2));
    ASSERT_TRUE(next != list.End());
    EXPECT_EQ(*next, 3);
    EXPECT_EQ(*list.Erase(list.Begin()), 1);
    EXPECT_TRUE(list.Erase(list.Find(5)) == list.End());
    EXPECT_EQ(CheckedContents(list), (std::vector<int>{1, 3, 4}));
    EXPECT_TRUE(list.Erase(list.End()) == list.End());
    EXPECT_EQ(list.GetCount(), 3);

    // Erase of the only element leaves an empty list with no head or tail.
    IntList single = MakeList({7});
    EXPECT_TRUE(single.Erase(single.Begin()) == single.End());
    EXPECT_EQ(CheckedContents(single), std::vector<int>{});
    EXPECT_TRUE(single.Begin() == single.End());
    EXPECT_TRUE(single.PushBack(8));
    EXPECT_EQ(CheckedContents(single), (std::vector<int>{8}));
}

TEST(LuLinkedList, SwapRelinksBothDirections)
{
    struct Case
    {
        const char *name;
        int a, b; // values whose nodes are swapped; -1 is the end position
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"adjacent, a first", 1, 2, {0, 2, 1, 3, 4}},
        {"adjacent, b first", 2, 1, {0, 2, 1, 3, 4}},
        {"head with tail", 0, 4, {4, 1, 2, 3, 0}},
        {"tail with head", 4, 0, {4, 1, 2, 3, 0}},
        {"head with its neighbour", 0, 1, {1, 0, 2, 3, 4}},
        {"tail with its neighbour", 4, 3, {0, 1, 2, 4, 3}},
        {"apart", 1, 3, {0, 3, 2, 1, 4}},
        {"node with itself", 2, 2, {0, 1, 2, 3, 4}},
        {"with the end position", 2, -1, {0, 1, 2, 3, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        IntList list = MakeList({0, 1, 2, 3, 4});
        list.Swap(list.Find(c.a), list.Find(c.b));
        EXPECT_EQ(CheckedContents(list), c.expected);
    }

    IntList pair = MakeList({1, 2});
    pair.Swap(pair.Begin(), pair.Find(2));
    EXPECT_EQ(CheckedContents(pair), (std::vector<int>{2, 1}));
}

TEST(LuLinkedList, CopyAndAppendingAssignment)
{
    IntList three = MakeList({1, 2, 3});
    IntList two = MakeList({8, 9});

    IntList copy(three);
    EXPECT_EQ(CheckedContents(copy), (std::vector<int>{1, 2, 3}));

    // Assignment appends and does not empty the target first.
    copy = two;
    EXPECT_EQ(CheckedContents(copy), (std::vector<int>{1, 2, 3, 8, 9}));
    EXPECT_EQ(CheckedContents(two), (std::vector<int>{8, 9}));

    // Self-assignment appends a copy of the elements present before it: the list doubles.
    IntList &alias = three;
    three = alias;
    EXPECT_EQ(CheckedContents(three), (std::vector<int>{1, 2, 3, 1, 2, 3}));

    IntList empty;
    empty = empty;
    EXPECT_EQ(CheckedContents(empty), std::vector<int>{});
}

TEST(LuLinkedList, FindAndRemoveByValue)
{
    IntList list = MakeList({5, 1, 5, 5, 2, 5});
    EXPECT_TRUE(list.Find(1) == list.Find(1));
    EXPECT_EQ(*list.Find(2), 2);
    EXPECT_TRUE(list.Find(7) == list.End());

    const IntList &constList = list;
    EXPECT_TRUE(constList.Find(7) == constList.End());
    EXPECT_EQ(*constList.Find(1), 1);

    EXPECT_EQ(list.Remove(7), 0);
    EXPECT_EQ(list.Remove(5), 4); // head, middle runs and tail
    EXPECT_EQ(CheckedContents(list), (std::vector<int>{1, 2}));
    EXPECT_EQ(list.Remove(1), 1);
    EXPECT_EQ(list.Remove(2), 1);
    EXPECT_EQ(CheckedContents(list), std::vector<int>{});

    // Pointer elements compare by address and are never deleted by the list.
    int a = 1, b = 1;
    LuLinkedList<int *> pointers;
    pointers.PushBack(&a);
    pointers.PushBack(&b);
    EXPECT_EQ(*pointers.Find(&b), &b);
    EXPECT_EQ(pointers.Remove(&a), 1);
    EXPECT_EQ(pointers.GetCount(), 1);
    EXPECT_TRUE(pointers.RemoveAll());
    EXPECT_EQ(a + b, 2);
}

TEST(LuLinkedList, ElementValuesAreOwnedAndDestroyed)
{
    Counted::live = 0;
    {
        LuLinkedList<Counted> list;
        list.PushBack(Counted(1));
        list.PushBack(Counted(2));
        list.PushFront(Counted(0));
        EXPECT_EQ(Counted::live, 3);

        LuLinkedList<Counted> copy(list);
        copy = list;
        EXPECT_EQ(copy.GetCount(), 6);
        EXPECT_EQ(Counted::live, 9);

        EXPECT_EQ(copy.Remove(Counted(1)), 2);
        EXPECT_EQ(Counted::live, 7);
        list.Erase(list.Begin());
        EXPECT_EQ(Counted::live, 6);
        EXPECT_TRUE(copy.RemoveAll());
        EXPECT_TRUE(copy.IsEmpty());
        EXPECT_EQ(Counted::live, 2);
    }
    EXPECT_EQ(Counted::live, 0); // the destructor removed the rest

    // Text elements compare with their own ==.
    LuLinkedList<std::string> words;
    words.PushBack("alpha");
    words.PushBack("beta");
    EXPECT_EQ(words.Find("beta")->size(), 4u);
}

TEST(LuLinkedList, IteratorsAdvanceCompareAndConvert)
{
    IntList list = MakeList({10, 20, 30});
    IntList::iterator it = list.Begin();
    IntList::iterator before = it++;
    EXPECT_EQ(*before, 10);
    EXPECT_EQ(*it, 20);
    EXPECT_EQ(*++it, 30);
    *it = 31; // dereferencing gives a reference into the node
    EXPECT_EQ(*list.Find(31), 31);
    ++it;
    EXPECT_TRUE(it == list.End());

    IntList::const_iterator cit = list.Begin();
    EXPECT_TRUE(cit == list.Begin());
    EXPECT_EQ(*cit++, 10);
    EXPECT_TRUE(cit != list.Begin());

    LuLinkedList<std::string> words;
    words.PushBack("xyz");
    EXPECT_EQ(words.Begin()->size(), 3u);

    int sum = 0;
    for (int v : list)
        sum += v;
    EXPECT_EQ(sum, 61);
}

TEST(LuLinkedList, FindsAndRemovesStringsByText)
{
    typedef LuString<LuWChar> Text;
    LuLinkedList<Text> names;
    names.PushBack(Text(u"LuNode"));
    names.PushBack(Text(u"LuPass"));
    names.PushBack(Text(u"LuNode"));

    LuLinkedList<Text>::iterator found = names.Find(Text(u"LuPass"));
    ASSERT_TRUE(found != names.End());
    EXPECT_EQ(found, ++names.Begin());
    EXPECT_TRUE(names.Find(Text(u"lupass")) == names.End()); // exact, with case
    EXPECT_TRUE(names.Find(Text(u"LuPas")) == names.End());

    EXPECT_EQ(names.Remove(Text(u"LuNode")), 2);
    EXPECT_EQ(names.GetCount(), 1);
    EXPECT_EQ(names.Begin()->GetLength(), 6);
}
