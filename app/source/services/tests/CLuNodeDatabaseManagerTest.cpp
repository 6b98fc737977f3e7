/*
 * Drives the node database through the fixture's host, which forwards registration, lookup and
 * locking to a real manager, so building or deleting a LuNode already changes the map under test.
 * A node enters under its current identity when it is constructed, unless the database is locked,
 * and leaves it on destruction. Lookups go by identity while removal also depends on which node
 * holds the entry. The last test needs no fixture and calls a manager of its own directly.
 */
#include "CLuManagerTest.h"

#include <memory>

namespace {

// Builds identities that differ in the final byte alone, so a key comparison that stops short
// would take them for one.
LuNodeID IDWithLastByte(unsigned char last)
{
    LuGUID guid = {0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, last}};
    return LuNodeID(guid);
}

} // namespace

TEST_F(CLuManagerTest, NodesEnterAtConstructionAndLeaveAtDestruction)
{
    LuNode *node = new LuNode;
    LuNodeID id = node->GetNodeID();
    EXPECT_FALSE(id.IsNull());
    EXPECT_EQ(host->FindNode(&id), node);
    delete node;
    EXPECT_EQ(host->FindNode(&id), nullptr);
    EXPECT_FALSE(CLuNodeDatabaseManager::CreateNodeID() == CLuNodeDatabaseManager::CreateNodeID());
}

TEST_F(CLuManagerTest, FirstRegistrationWinsAndUnregisterGoesByNode)
{
    LuNode first;
    LuNodeID id = first.GetNodeID();
    host->LockNodeDatabase();
    LuNode *twin = new LuNode; // built while locked: never entered
    host->UnlockNodeDatabase();
    // The twin takes the first node's identity after the unlock, so the explicit registration
    // below is its only attempt to enter.
    twin->SetNodeID(id);
    host->RegisterNode(twin, false);
    EXPECT_EQ(host->FindNode(&id), &first);
    // The entry maps to the first node: the twin's destructor leaves it in place.
    delete twin;
    EXPECT_EQ(host->FindNode(&id), &first);
}

TEST_F(CLuManagerTest, LockNestsAndAnUnbalancedUnlockDoesNotSuspendRegistration)
{
    struct Case
    {
        int locks;
        int unlocks;
        bool registers;
    };
    const Case cases[] = {
        {0, 0, true}, {1, 0, false}, {2, 1, false},
        {2, 2, true}, {0, 1, true}, // unbalanced: ignored, not a counter below 0
        {1, 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.locks << " locks, " << c.unlocks << " unlocks");
        for (int i = 0; i < c.locks; ++i)
            host->LockNodeDatabase();
        for (int i = 0; i < c.unlocks; ++i)
            host->UnlockNodeDatabase();
        std::unique_ptr<LuNode> node(new LuNode);
        LuNodeID id = node->GetNodeID();
        EXPECT_EQ(host->FindNode(&id) == node.get(), c.registers);
        // Releases what the case left held, such as one level after 2 locks and 1 unlock, so the
        // next case starts unlocked.
        while (host->database.IsLocked())
            host->UnlockNodeDatabase();
        // Registering after the unlock makes it findable.
        host->RegisterNode(node.get(), false);
        EXPECT_EQ(host->FindNode(&id), node.get());
    }
}

TEST_F(CLuManagerTest, RecursionAndSingleLevelUnregister)
{
    LuNode parent;
    LuNode *child = new LuNode;
    ASSERT_TRUE(parent.AddChild(child));
    LuNodeID parentID = parent.GetNodeID();
    LuNodeID childID = child->GetNodeID();
    host->UnregisterNode(&parent, false);
    EXPECT_EQ(host->FindNode(&parentID), nullptr);
    EXPECT_EQ(host->FindNode(&childID), child);
    // The parent has no entry by now, yet the recursive call must still descend to the child.
    host->UnregisterNode(&parent, true);
    EXPECT_EQ(host->FindNode(&childID), nullptr);
    host->RegisterNode(&parent, true);
    EXPECT_EQ(host->FindNode(&parentID), &parent);
    EXPECT_EQ(host->FindNode(&childID), child);
}

TEST_F(CLuManagerTest, RenewNodeIDsLeavesNoEntryUnderTheOldIdentities)
{
    LuNode *parent = new LuNode;
    LuNode *child = new LuNode;
    ASSERT_TRUE(parent->AddChild(child));
    LuNodeID oldParent = parent->GetNodeID();
    LuNodeID oldChild = child->GetNodeID();
    host->RenewNodeIDs(parent, true);
    LuNodeID newChild = child->GetNodeID();
    EXPECT_FALSE(newChild == oldChild);
    EXPECT_EQ(host->FindNode(&oldParent), nullptr);
    EXPECT_EQ(host->FindNode(&oldChild), nullptr);
    EXPECT_EQ(host->FindNode(&newChild), nullptr); // entered only by the caller
    host->RegisterNode(parent, true);
    EXPECT_EQ(host->FindNode(&newChild), child);
    delete parent;
    // Deleting the parent deletes the child too; a count of 0 shows that neither identity, old or
    // new, was left behind.
    EXPECT_EQ(host->database.GetNumEntries(), 0);
}

TEST(CLuNodeDatabaseManager, KeysAreAllSixteenBytesAndInitializeEmpties)
{
    CLuNodeDatabaseManager db;
    LuNode low;
    LuNode high;
    // 0x7F and 0x80 lie on either side of the sign change of a signed char, so both must work as
    // key bytes.
    low.SetNodeID(IDWithLastByte(0x7F));
    high.SetNodeID(IDWithLastByte(0x80));
    db.RegisterNode(&low, false);
    db.RegisterNode(&high, false);
    EXPECT_EQ(db.FindNode(IDWithLastByte(0x7F)), &low);
    EXPECT_EQ(db.FindNode(IDWithLastByte(0x80)), &high);
    EXPECT_EQ(db.FindNode(IDWithLastByte(0x81)), nullptr);
    EXPECT_EQ(db.GetNumEntries(), 2);
    // Initializing again drops the entries while both nodes are still alive.
    EXPECT_TRUE(db.Initialize());
    EXPECT_EQ(db.GetNumEntries(), 0);
}
