/*
 * Registers message records under a key of window and message, then checks what lookups, removals
 * and purges return. A null window or a message of 0 in a record acts as a wildcard. Lookup tries
 * the exact key first, then the window with message 0, then the null window with the message, and
 * last the record with both wildcards.
 */
#include "LuMessageRecordTable.h"

#include <QObject>
#include <gtest/gtest.h>

namespace {

LuMessageRecord Record(QObject *window, unsigned int message, QObject *target = nullptr,
                       void *userData = nullptr)
{
    LuMessageRecord r;
    r.window = window;
    r.message = message;
    r.target = target;
    r.targetMessage = message;
    r.userData = userData;
    return r;
}

} // namespace

TEST(LuMessageRecordTableTest, SameWindowAndMessageReplaces)
{
    QObject a, t1, t2;
    LuMessageRecordTable table;
    table.Register(Record(&a, 1524, &t1));
    table.Register(Record(&a, 1524, &t2));
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table.Find(&a, 1524)->target, &t2);
}

TEST(LuMessageRecordTableTest, WildcardAndSpecificRecordsStayApart)
{
    QObject a, b, t;
    // Left without values because just their addresses serve, as tags telling which of the four
    // records a lookup returned.
    int anyAny, anyMsg, winAny, exact;
    LuMessageRecordTable table;
    table.Register(Record(nullptr, 0, &t, &anyAny));
    table.Register(Record(nullptr, 1524, &t, &anyMsg));
    table.Register(Record(&a, 0, &t, &winAny));
    table.Register(Record(&a, 1524, &t, &exact));
    // Registering the specific ones after the wildcards added records instead of overwriting.
    ASSERT_EQ(table.Count(), 4);

    struct Case
    {
        QObject *window;
        unsigned int message;
        void *expected;
    };
    const Case cases[] = {
        {&a, 1524, &exact},
        {&a, 2028, &winAny},
        {&b, 1524, &anyMsg},
        {&b, 2028, &anyAny},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        const LuMessageRecord *found = table.Find(c.window, c.message);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->userData, c.expected);
    }
    // Wildcard records keep their own window and message.
    EXPECT_EQ(table.Records()[0].window, nullptr);
    EXPECT_EQ(table.Records()[0].message, 0u);

    // Removal takes exactly one key; the wildcards then answer again.
    EXPECT_TRUE(table.Remove(&a, 1524));
    // With the exact record gone both half-wildcards match, and the one naming the window wins
    // over the one naming the message.
    EXPECT_EQ(table.Find(&a, 1524)->userData, &winAny);
    EXPECT_TRUE(table.Remove(&a, 0));
    EXPECT_EQ(table.Find(&a, 1524)->userData, &anyMsg);
    // A wildcard still answers lookups for this key, but removal needs a record stored under the
    // very same key, so the count stays at 2.
    EXPECT_FALSE(table.Remove(&b, 1524));
    EXPECT_EQ(table.Count(), 2);
}

TEST(LuMessageRecordTableTest, PurgeRemovesRecordsNamingTheObject)
{
    QObject a, b, t;
    LuMessageRecordTable table;
    table.Register(Record(&a, 1524, &t));
    table.Register(Record(&b, 1524, &a)); // a as target
    table.Register(Record(&b, 2028, &t));
    table.Register(Record(nullptr, 0, &t));
    EXPECT_TRUE(table.References(&a));
    // Takes two of the four records: one has the object as its window, the other as its target.
    EXPECT_TRUE(table.Purge(&a));
    EXPECT_FALSE(table.References(&a));
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table.Find(&b, 1524)->window, nullptr); // the wildcard now
    // Null does not match the wildcard record's null window, so that record is still there for the
    // next purge.
    EXPECT_FALSE(table.Purge(nullptr));
    EXPECT_TRUE(table.Purge(&t));
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_EQ(table.Find(&b, 2028), nullptr);
}
