/*
 * Runs undo records against a small tree of registered nodes and compares the child order,
 * identity lookups, broadcasts and status text that result. A typical test hands a record to the
 * host, closes the step with EndUndoOp, then drives Undo and Redo through the host, which logs
 * what was sent. That log also fills up while a step is being recorded, so tests clear it just
 * before the step they measure. A restored branch is a new copy under the old identity, so tests
 * keep the identity or the name and look the node up again.
 */
#include "LuBranchUndoOp.h"
#include "LuMessageBlockUndoOp.h"
#include "LuNodeTestClasses.h"
#include "LuRenameNodeUndoOp.h"
#include "LuSnapshotUndoOp.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Copies the name into a standard string, so == compares text and the result stays valid after the
// node is renamed or deleted.
std::u16string Name(const LuNode *node)
{
    return node->GetName().GetBuffer();
}

// Direct children only, in sibling order, so one vector comparison checks membership, order and
// count together.
std::vector<std::u16string> ChildNames(LuNode *node)
{
    std::vector<std::u16string> names;
    for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
        names.push_back(Name(*it));
    return names;
}

// Returns the first direct child with that name, or null. Grandchildren are not searched: A1 is
// found from A, not from the root.
LuNode *Child(LuNode *parent, const std::u16string &childName)
{
    for (LuNode::iterator it = parent->BeginChildren(); it != parent->EndChildren(); ++it)
        if (Name(*it) == childName)
            return *it;
    return nullptr;
}

// An operation that logs its own steps, to show the order in which groups run.
class RecordingOp : public LuUndoOp
{
public:
    // The log is borrowed and shared by several operations, so their entries appear in the order
    // they ran. It must outlive every run of the operation.
    RecordingOp(const char16_t *opName, std::vector<std::u16string> *steps)
        : LuUndoOp(opName)
        , log(steps)
    {}

protected:
    // An operation named "B" logs "undo B" here and "redo B" below, so one vector shows both
    // direction and order.
    void Undo() override { log->push_back(u"undo " + std::u16string(name.GetBuffer())); }
    void Redo() override { log->push_back(u"redo " + std::u16string(name.GetBuffer())); }

private:
    std::vector<std::u16string> *log;
};

} // namespace

// A root container holding A (with a child A1), B and C, every node registered.
class LuUndoOpTest : public LuNodeTest
{
protected:
    void SetUp() override
    {
        LuNodeTest::SetUp();
        // The rule is keyed by type name, so this one call covers both the root and A, which is a
        // container too.
        Rule(u"LuTestContainer", u"LuNode", 0, -1);
        root = new TestContainer(u"LuTestContainer", u"Root");
        LuNode *a = Make(u"LuTestContainer", u"A");
        ASSERT_TRUE(root->AddChild(a));
        ASSERT_TRUE(a->AddChild(Make(u"LuItem", u"A1")));
        ASSERT_TRUE(root->AddChild(Make(u"LuItem", u"B")));
        ASSERT_TRUE(root->AddChild(Make(u"LuItem", u"C")));
    }

    void TearDown() override
    {
        // The tree goes first, the reverse of SetUp, while the base fixture is still in place.
        delete root;
        LuNodeTest::TearDown();
    }

    // Deletes the named child as the workspace tree does and records it as one undo step.
    void DeleteRecorded(const std::u16string &childName)
    {
        // A failed assertion in this helper returns from the helper only; the calling test goes
        // on.
        LuNode *node = Child(root, childName);
        ASSERT_NE(node, nullptr);
        // The loop has no end check of its own; it relies on the assertion above having found the
        // node among the root's children.
        LuNode::iterator it = root->BeginChildren();
        while (*it != node)
            ++it;
        // The following sibling must be read before the removal, while the node still has a
        // position. Null stands for "was the last child".
        ++it;
        LuNode *next = it == root->EndChildren() ? nullptr : *it;
        root->RemoveChild(node);
        // Built after the removal but before the delete, because the record copies the branch from
        // the live node. No parent is passed, so for a last child, where next is null, the parent
        // can only come from the node itself.
        LuUndoOp *op = new LuDeleteNodeUndoOp(node, next);
        delete node;
        host->AddUndoOp(op);
        host->EndUndoOp();
    }

    // Message codes in the order sent since the last clear. Comparing the whole list also catches
    // a message that is extra or out of order.
    std::vector<int> Messages() const
    {
        std::vector<int> codes;
        for (const LuTestHost::BroadcastRecord &record : host->broadcasts)
            codes.push_back(record.message);
        return codes;
    }

    // Owned by the fixture. A child taken out with RemoveChild is no longer deleted along with it
    // and needs another owner.
    TestContainer *root = nullptr;
};

// Covers a child with a following sibling and one without, since the record finds its place
// through that sibling. The identity must lead to nothing after the deletion, to the new copy
// after the undo, and to nothing again after the redo.
TEST_F(LuUndoOpTest, DeleteUndoRedoRestoresBranchInPlaceUnderItsIdentities)
{
    struct Case
    {
        const char16_t *deleted;
        std::vector<std::u16string> afterDelete;
    };
    const Case cases[] = {
        {u"A", {u"B", u"C"}}, // followed by B, and brings a child along
        {u"C", {u"A", u"B"}}, // the last child: no following sibling
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(LuTestText(std::u16string(c.deleted)));
        // Taken by value, because the node it comes from is deleted in the next line.
        LuNodeID id = Child(root, c.deleted)->GetNodeID();
        DeleteRecorded(c.deleted);
        EXPECT_EQ(ChildNames(root), c.afterDelete);
        EXPECT_EQ(host->FindNode(&id), nullptr);

        host->broadcasts.clear();
        host->Undo();
        EXPECT_EQ(ChildNames(root), (std::vector<std::u16string>{u"A", u"B", u"C"}));
        LuNode *back = Child(root, c.deleted);
        EXPECT_EQ(host->FindNode(&id), back);
        // Only A has a child. A1 must come back registered as well, not merely attached to the
        // copy.
        if (std::u16string(c.deleted) == u"A") {
            ASSERT_EQ(back->GetNumChildren(), 1);
            EXPECT_TRUE(host->IsRegistered(*back->BeginChildren()));
        }
        // The commit request goes to the editors first, then the copy and its parent.
        ASSERT_EQ(Messages(), (std::vector<int>{LU_MSG_COMMIT_CHANGES, LU_MSG_NODE_ADDED,
                                                LU_MSG_NODE_UPDATED}));
        EXPECT_EQ(host->broadcasts[0].type, 1);
        EXPECT_EQ(host->broadcasts[1].param1, reinterpret_cast<intptr_t>(back));
        EXPECT_EQ(host->broadcasts[2].param1, reinterpret_cast<intptr_t>(root));
        EXPECT_EQ(host->status, u"Ready");

        host->broadcasts.clear();
        host->Redo();
        EXPECT_EQ(ChildNames(root), c.afterDelete);
        EXPECT_EQ(host->FindNode(&id), nullptr);
        EXPECT_EQ(Messages(), (std::vector<int>{LU_MSG_NODE_REMOVING, LU_MSG_NODE_REMOVED}));
        host->Undo(); // back to the full tree for the next case
    }
}

// B's record names C as its next sibling, but C is itself deleted and restored as a copy before
// that record runs. The sibling therefore has to be found by identity, not by its old address.
TEST_F(LuUndoOpTest, TwoDeletionsUndoLastInFirstOut)
{
    DeleteRecorded(u"B"); // followed by C
    DeleteRecorded(u"C"); // now the last child
    EXPECT_EQ(ChildNames(root), (std::vector<std::u16string>{u"A"}));
    host->Undo();
    EXPECT_EQ(ChildNames(root), (std::vector<std::u16string>{u"A", u"C"}));
    host->Undo(); // finds C again and puts B in front of it
    EXPECT_EQ(ChildNames(root), (std::vector<std::u16string>{u"A", u"B", u"C"}));
}

// B is deleted outside the history, so A's recorded place "before B" no longer exists. A is still
// restored, but at the end, giving C, A.
TEST_F(LuUndoOpTest, MissingRecordedSiblingAppends)
{
    DeleteRecorded(u"A"); // followed by B
    root->DeleteChild(Child(root, u"B"));
    host->Undo();
    EXPECT_EQ(ChildNames(root), (std::vector<std::u16string>{u"C", u"A"}));
}

TEST_F(LuUndoOpTest, RefusedReinsertionLeavesLiveIdentityRegistered)
{
    // B moves to another parent after its deletion was recorded; the root is then full, so the
    // undo's copy is refused and must not take B's registration with it.
    root->RemoveNodeTypeChildRule(u"LuNode");
    // Items are limited to two, while other node types stay free. Once B has left, C and X fill
    // both places; A is a container and does not count towards them.
    Rule(u"LuTestContainer", u"LuNode.LuItem", 0, 2);
    Rule(u"LuTestContainer", u"LuNode", 0, -1);
    // Takes over B and, being a local, is destroyed with it when the test body ends, before
    // TearDown.
    TestContainer other(u"LuTestContainer", u"Other");
    LuNode *b = Child(root, u"B");
    root->RemoveChild(b);
    host->AddUndoOp(new LuDeleteNodeUndoOp(b, Child(root, u"C")));
    host->EndUndoOp();
    // Cleared only after the record was built, since the record learns the old parent from the
    // node.
    b->SetParent(nullptr);
    ASSERT_TRUE(other.AddChild(b));
    ASSERT_TRUE(root->AddChild(Make(u"LuItem", u"X")));

    host->broadcasts.clear();
    host->Undo();
    EXPECT_EQ(ChildNames(root), (std::vector<std::u16string>{u"A", u"C", u"X"}));
    LuNodeID id = b->GetNodeID();
    // The refused copy carried the same identity as b. Discarding it must not drop the entry,
    // which has to lead to b itself.
    EXPECT_EQ(host->FindNode(&id), b);
    EXPECT_TRUE(host->BroadcastsOf(LU_MSG_NODE_ADDED).empty());
    EXPECT_EQ(host->status, u"Ready");
}

TEST_F(LuUndoOpTest, ANodeLoadedWithAnInvalidNameComesBack)
{
    // Loading keeps names as written (the host is busy), valid or not.
    host->SetBusy(true);
    LuNode *rotate = Make(u"LuItem", u"Rotate 90\u00b0");
    ASSERT_TRUE(root->AddChild(rotate, Child(root, u"C")));
    LuNode *variable = Make(u"LuFloatVariable", u"my-var");
    ASSERT_TRUE(root->AddChild(variable));
    // Busy ends before the deletion and undo, so the record has to keep the unusual name without
    // help from the loading state.
    host->SetBusy(false);
    struct Case
    {
        const char16_t *name;
        const char16_t *restoredName; // the node comes back under its own name
    };
    const Case cases[] = {{u"Rotate 90\u00b0", u"Rotate 90\u00b0"}, {u"my-var", u"my-var"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(LuTestText(std::u16string(c.name)));
        LuNodeID id = Child(root, c.name)->GetNodeID();
        // Five children in both cases: A, B, C and the two added here. The redo leaves four, and
        // the last undo restores five for the next case.
        size_t count = ChildNames(root).size();
        DeleteRecorded(c.name);
        host->Undo();
        // Found by identity rather than by name, so an altered name fails the name check instead
        // of looking like a missing node.
        LuNode *back = host->FindNode(&id);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetParent(), root);
        EXPECT_EQ(Name(back), std::u16string(c.restoredName));
        EXPECT_EQ(ChildNames(root).size(), count);
        host->Redo();
        EXPECT_EQ(host->FindNode(&id), nullptr);
        EXPECT_EQ(ChildNames(root).size(), count - 1);
        host->Undo();
        EXPECT_NE(host->FindNode(&id), nullptr);
    }
}

// The mirror image of a deletion: the record is made once the node is in place, undo takes it out
// and redo inserts a copy. Only the identity is used after the undo, not d.
TEST_F(LuUndoOpTest, AdditionUndoRemovesAndRedoReinsertsBeforeSibling)
{
    LuNode *d = Make(u"LuItem", u"D");
    ASSERT_TRUE(root->AddChild(d, Child(root, u"C")));
    LuNodeID id = d->GetNodeID();
    host->AddUndoOp(new LuAddNodeUndoOp(d, Child(root, u"C")));
    host->EndUndoOp();

    host->Undo();
    EXPECT_EQ(ChildNames(root), (std::vector<std::u16string>{u"A", u"B", u"C"}));
    EXPECT_EQ(host->FindNode(&id), nullptr);
    host->Redo();
    EXPECT_EQ(ChildNames(root), (std::vector<std::u16string>{u"A", u"B", u"D", u"C"}));
    EXPECT_EQ(host->FindNode(&id), Child(root, u"D"));
}

// B is added while A is still open and so nests inside it; C is added while B is open, D after B
// is closed. Undo runs the last child first and a parent after its children, and redo is the exact
// reverse. The two EndUndoOp calls close B and then A, leaving one step in the history.
TEST_F(LuUndoOpTest, GroupRunsChildrenInReverseOnUndoAndInOrderOnRedo)
{
    std::vector<std::u16string> steps;
    // The pointer is kept to query the undone flag; the operation stays alive in the history after
    // both undo and redo.
    LuUndoOp *outer = new RecordingOp(u"A", &steps);
    host->AddUndoOp(outer);
    host->AddUndoOp(new RecordingOp(u"B", &steps));
    host->AddUndoChild(new RecordingOp(u"C", &steps));
    host->EndUndoOp();
    host->AddUndoChild(new RecordingOp(u"D", &steps));
    host->EndUndoOp();
    ASSERT_EQ(host->GetNumUndoOps(), 1);

    host->Undo();
    EXPECT_EQ(steps, (std::vector<std::u16string>{u"undo D", u"undo C", u"undo B", u"undo A"}));
    EXPECT_TRUE(outer->IsUndone());
    steps.clear();
    host->Redo();
    EXPECT_EQ(steps, (std::vector<std::u16string>{u"redo A", u"redo B", u"redo C", u"redo D"}));
    EXPECT_FALSE(outer->IsUndone());
}

TEST_F(LuUndoOpTest, MessageBlockMarkersWrapAGroupsNotifications)
{
    // While the group is open, each DeleteRecorded call nests its record in it, and the EndUndoOp
    // inside the helper closes just that record.
    host->BeginUndoGroup(u"Delete two");
    host->AddUndoChild(new LuBeginMessageBlockUndoOp);
    DeleteRecorded(u"A");
    DeleteRecorded(u"B");
    // Undo runs the children in reverse, so this marker then comes first and has to send the begin
    // message, while the begin marker sends the end. Redo uses them as named.
    host->AddUndoChild(new LuEndMessageBlockUndoOp);
    host->EndUndoOp();
    ASSERT_EQ(host->GetNumUndoOps(), 1);

    for (bool undo : {true, false}) {
        SCOPED_TRACE(undo ? "undo" : "redo");
        host->broadcasts.clear();
        if (undo)
            host->Undo();
        else
            host->Redo();
        std::vector<int> codes = Messages();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), LU_MSG_BEGIN_MESSAGE_BLOCK), 1);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), LU_MSG_END_MESSAGE_BLOCK), 1);
        // Everything but the commit requests lies between the two.
        auto begin = std::find(codes.begin(), codes.end(), LU_MSG_BEGIN_MESSAGE_BLOCK);
        auto end = std::find(codes.begin(), codes.end(), LU_MSG_END_MESSAGE_BLOCK);
        ASSERT_LT(begin, end);
        for (auto it = codes.begin(); it != codes.end(); ++it) {
            if (*it != LU_MSG_COMMIT_CHANGES && *it != LU_MSG_BEGIN_MESSAGE_BLOCK &&
                *it != LU_MSG_END_MESSAGE_BLOCK) {
                EXPECT_TRUE(it > begin && it < end) << "message " << *it;
            }
        }
        // Each deletion sends two messages either way: added and updated on undo, removing and
        // removed on redo. Two deletions put at least four between the markers, which makes the
        // distance five.
        EXPECT_GE(end - begin, 5);
        // Begin and end must balance, or the host would still count an open block after the step.
        EXPECT_EQ(host->messageBlockCount, 0);
    }
    EXPECT_EQ(ChildNames(root), (std::vector<std::u16string>{u"C"}));
}

// The before snapshot is taken when the record is built, so the record must precede the edit; the
// after snapshot is taken by the first undo. The node a stays valid throughout because only its
// children are replaced, while A1 and A2 must be looked up again after each step.
TEST_F(LuUndoOpTest, UpdateTakesTheAfterSnapshotOnceAndRestoresTheBranch)
{
    LuNode *a = Child(root, u"A");
    LuNodeID a1ID = Child(a, u"A1")->GetNodeID();
    host->AddUndoOp(new LuUpdateNodeUndoOp(a, u"Edit A"));
    host->EndUndoOp();
    EXPECT_EQ(host->BroadcastsOf(LU_MSG_COMMIT_CHANGES).size(), 1u);
    // The edit: A1 renamed, A2 added.
    Child(a, u"A1")->SetName(u"A1 edited");
    ASSERT_TRUE(a->AddChild(Make(u"LuItem", u"A2")));

    host->Undo();
    EXPECT_EQ(ChildNames(a), (std::vector<std::u16string>{u"A1"}));
    EXPECT_EQ(host->FindNode(&a1ID), Child(a, u"A1"));
    host->Redo();
    EXPECT_EQ(ChildNames(a), (std::vector<std::u16string>{u"A1 edited", u"A2"}));
    EXPECT_EQ(host->FindNode(&a1ID), Child(a, u"A1 edited"));
    EXPECT_TRUE(host->IsRegistered(Child(a, u"A2")));

    // A change outside the history is not picked up: the after snapshot is the first undo's.
    Child(a, u"A2")->SetName(u"A2 later");
    // This second undo must not take a new after snapshot, or the redo below would bring back "A2
    // later".
    host->Undo();
    EXPECT_EQ(ChildNames(a), (std::vector<std::u16string>{u"A1"}));
    host->broadcasts.clear();
    host->Redo();
    EXPECT_EQ(ChildNames(a), (std::vector<std::u16string>{u"A1 edited", u"A2"}));
    // The undone state has a single child, A1, hence one removing and removed pair. The two
    // children put in are covered by the one update.
    EXPECT_EQ(Messages(),
              (std::vector<int>{LU_MSG_NODE_REMOVING, LU_MSG_NODE_REMOVED, LU_MSG_NODE_UPDATED}));
}

TEST_F(LuUndoOpTest, ValueChangeRestoresOwnDataAndLeavesChildren)
{
    LuNode *a = Child(root, u"A");
    host->AddUndoOp(new LuNodeValueChangeUndoOp(a)); // no commit request without a name
    host->EndUndoOp();
    EXPECT_TRUE(host->BroadcastsOf(LU_MSG_COMMIT_CHANGES).empty());
    a->SetName(u"A changed");
    ASSERT_TRUE(a->AddChild(Make(u"LuItem", u"A2")));

    host->broadcasts.clear();
    host->Undo();
    EXPECT_EQ(Name(a), u"A");
    // A2 was added after the record was made and survives. An update record would have put back A1
    // alone.
    EXPECT_EQ(ChildNames(a), (std::vector<std::u16string>{u"A1", u"A2"}));
    EXPECT_EQ(Messages(), (std::vector<int>{LU_MSG_COMMIT_CHANGES, LU_MSG_NODE_VALUE_CHANGED}));
    host->Redo();
    EXPECT_EQ(Name(a), u"A changed");
}

TEST_F(LuUndoOpTest, RenameBroadcastCarriesThePreviousName)
{
    LuNode *b = Child(root, u"B");
    // Must be built before SetName: the old name is read from the node, and only the new one is
    // passed in.
    host->AddUndoOp(new LuRenameNodeUndoOp(b, u"Bee"));
    host->EndUndoOp();
    b->SetName(u"Bee");

    struct Step
    {
        bool undo;
        const char16_t *name;
        const char16_t *previous;
    };
    const Step steps[] = {{true, u"B", u"Bee"}, {false, u"Bee", u"B"}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.undo ? "undo" : "redo");
        host->broadcasts.clear();
        if (step.undo)
            host->Undo();
        else
            host->Redo();
        EXPECT_EQ(Name(b), step.name);
        std::vector<LuTestHost::BroadcastRecord> renamed = host->BroadcastsOf(LU_MSG_NODE_RENAMED);
        ASSERT_EQ(renamed.size(), 1u);
        EXPECT_EQ(renamed[0].param1, reinterpret_cast<intptr_t>(b));
        // The message carries the address of a string, not its text, so the string must still
        // exist after the broadcast for this check to read it.
        const auto *previous = reinterpret_cast<const LuString<LuWChar> *>(renamed[0].param2);
        EXPECT_EQ(LuTestText(*previous), LuTestText(std::u16string(step.previous)));
        ASSERT_EQ(host->BroadcastsOf(LU_MSG_NODE_UPDATED).size(), 1u);
        // The update names the parent, not the renamed node.
        EXPECT_EQ(host->BroadcastsOf(LU_MSG_NODE_UPDATED)[0].param1,
                  reinterpret_cast<intptr_t>(root));
    }
}

TEST_F(LuUndoOpTest, VanishedNodeChangesNothingAndEndsAtReady)
{
    struct Case
    {
        const char *kind;
        // A factory instead of a finished record, because each record must be built from a leaf
        // that is still alive and that its own case then deletes.
        std::function<LuUndoOp *(LuNode *)> make;
    };
    const Case cases[] = {
        {"deletion", [](LuNode *n) { return new LuDeleteNodeUndoOp(n, nullptr); }},
        {"addition", [](LuNode *n) { return new LuAddNodeUndoOp(n, nullptr); }},
        {"rename", [](LuNode *n) { return new LuRenameNodeUndoOp(n, u"Other"); }},
        {"update", [](LuNode *n) { return new LuUpdateNodeUndoOp(n); }},
        {"value change", [](LuNode *n) { return new LuNodeValueChangeUndoOp(n); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // The node (and, for the branch records, its parent) vanish outside the history.
        TestContainer *parent = new TestContainer(u"LuTestContainer", u"Gone");
        ASSERT_TRUE(parent->AddChild(Make(u"LuItem", u"Leaf")));
        LuNode *leaf = *parent->BeginChildren();
        host->AddUndoOp(c.make(leaf));
        host->EndUndoOp();
        // Takes the leaf with it, so neither the node nor its parent can be found when the record
        // runs.
        delete parent;

        host->broadcasts.clear();
        host->statusLog.clear();
        host->Undo();
        host->Redo();
        // A commit request may still go out, as it announces no change to a node. Other messages
        // would report something that did not happen.
        for (const LuTestHost::BroadcastRecord &record : host->broadcasts)
            EXPECT_EQ(record.message, LU_MSG_COMMIT_CHANGES);
        ASSERT_FALSE(host->statusLog.empty());
        EXPECT_EQ(host->statusLog.back(), u"Ready");
        EXPECT_EQ(ChildNames(root), (std::vector<std::u16string>{u"A", u"B", u"C"}));
    }
}

// An empty group does no work, so the log holds just the status texts: two entries for the undo
// and two for the redo. A null name must read the same as an empty one.
TEST_F(LuUndoOpTest, StatusTextNamesTheOperation)
{
    struct Case
    {
        const char16_t *opName;
        std::u16string undoText;
        std::u16string redoText;
    };
    const Case cases[] = {
        {u"Paste", u"Executing undo: Paste...", u"Executing redo: Paste..."},
        {u"", u"Executing undo: ...", u"Executing redo: ..."},
        {nullptr, u"Executing undo: ...", u"Executing redo: ..."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(LuTestText(c.undoText));
        host->statusLog.clear();
        host->BeginUndoGroup(c.opName);
        host->EndUndoOp();
        host->Undo();
        host->Redo();
        EXPECT_EQ(host->statusLog,
                  (std::vector<std::u16string>{c.undoText, u"Ready", c.redoText, u"Ready"}));
    }
}

TEST_F(LuUndoOpTest, DefaultNamesOfTheKinds)
{
    LuNode *b = Child(root, u"B");
    struct Case
    {
        LuUndoOp *op;
        const char16_t *expected;
    };
    // These records never reach the host, so the loop deletes them itself. The "x" given to the
    // rename is the node's new name and does not change the operation's own name.
    const Case cases[] = {
        {new LuDeleteNodeUndoOp(b, nullptr), u"Node deletion"},
        {new LuAddNodeUndoOp(b, nullptr), u"Node addition"},
        {new LuRenameNodeUndoOp(b, u"x"), u"Renaming a node"},
        {new LuUpdateNodeUndoOp(b), u"Node update"},
        {new LuNodeValueChangeUndoOp(b), u"Node Value Change"},
        {new LuBeginMessageBlockUndoOp, u"Begin Message Block Undo Op"},
        {new LuEndMessageBlockUndoOp, u"End Message Block Undo Op"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LuTestText(c.op->GetOpName()), LuTestText(std::u16string(c.expected)));
        delete c.op;
    }
    // Deleting the snapshots left B's registration alone.
    EXPECT_TRUE(host->IsRegistered(b));
}

// The group holds X, Y, X, with both X entries pointing to one object. A single RemoveChild must
// drop both entries yet delete the object once, taking the count from three to one; child must not
// be used afterwards.
TEST_F(LuUndoOpTest, RemoveChildDeletesEveryOccurrence)
{
    std::vector<std::u16string> steps;
    LuUndoOp group(u"G");
    LuUndoOp *child = new RecordingOp(u"X", &steps);
    group.AddChild(child);
    group.AddChild(new RecordingOp(u"Y", &steps));
    group.AddChild(child);
    group.RemoveChild(child);
    ASSERT_EQ(group.GetNumChildren(), 1);
    EXPECT_EQ(LuTestText((*group.BeginChild())->GetOpName()), "Y");
    // Null matches no entry and is ignored, so Y stays.
    group.RemoveChild(nullptr);
    EXPECT_EQ(group.GetNumChildren(), 1);
}
