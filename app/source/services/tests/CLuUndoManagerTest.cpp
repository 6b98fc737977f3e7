/*
 * Checks the undo manager by the order in which operations run and are deleted. A logging
 * operation appends its undo, redo and deletion to a list owned by the fixture, and the tests
 * compare that list along with the manager's state. Operations are opened and closed in pairs and
 * may nest; the outermost close makes one entry, which undo and redo then move between two lists.
 * The last test sends a node deletion through the host instead, using real nodes.
 */
#include "CLuManagerTest.h"
#include "LuBranchUndoOp.h"
#include "LuUndoOp.h"

#include <string>
#include <vector>

namespace {

// Logs its undo, redo and deletion.
class LoggingOp : public LuUndoOp
{
public:
    LoggingOp(const char16_t *opName, std::vector<std::u16string> *steps)
        : LuUndoOp(opName)
        , log(steps)
    {}
    // Logging the deletion makes ownership visible: a test sees when the manager drops an
    // operation. The base part, and with it the name, still exists while this destructor runs.
    ~LoggingOp() override { log->push_back(u"delete " + Name()); }

protected:
    void Undo() override { log->push_back(u"undo " + Name()); }
    void Redo() override { log->push_back(u"redo " + Name()); }

private:
    std::u16string Name() const { return name.GetBuffer(); }
    // Not owned; the list has to outlive the operation, whose destructor still writes to it.
    std::vector<std::u16string> *log;
};

typedef std::vector<std::u16string> Steps;

} // namespace

class CLuUndoManagerTest : public ::testing::Test
{
protected:
    // Without this call there is no layer, and BeginUndoOp refuses the operation.
    void SetUp() override { ASSERT_TRUE(manager.Initialize()); }

    // Opens and at once closes a logging operation.
    void Record(const char16_t *opName)
    {
        // The manager owns the operation from here on, even if it refuses it, so nothing is
        // deleted here.
        ASSERT_TRUE(manager.BeginUndoOp(new LoggingOp(opName, &steps)));
        manager.EndUndoOp();
    }

    // Must stay declared before the manager. Members are destroyed in reverse order, so operations
    // deleted along with the manager can still log.
    Steps steps;
    CLuUndoManager manager;
};

TEST_F(CLuUndoManagerTest, NamesTheEntriesUndoAndRedoActOnNext)
{
    // Joins both names with a bar, so one comparison covers both lists; an empty list contributes
    // an empty name.
    auto names = [this] {
        return std::u16string(manager.GetUndoName().GetBuffer()) + u"|" +
               manager.GetRedoName().GetBuffer();
    };
    EXPECT_EQ(u"|", names());
    Record(u"A");
    Record(u"B");
    EXPECT_EQ(u"B|", names());
    manager.Undo();
    EXPECT_EQ(u"A|B", names());
    manager.Undo();
    EXPECT_EQ(u"|A", names());
    // An operation still open is not an entry yet.
    ASSERT_TRUE(manager.BeginNamedUndoOp(u"open"));
    EXPECT_EQ(u"|A", names());
}

TEST_F(CLuUndoManagerTest, OperationMovesBetweenTheLists)
{
    EXPECT_FALSE(manager.CanUndo());
    Record(u"A");
    EXPECT_TRUE(manager.CanUndo());
    EXPECT_FALSE(manager.CanRedo());
    manager.Undo();
    EXPECT_FALSE(manager.CanUndo());
    EXPECT_TRUE(manager.CanRedo());
    manager.Redo();
    EXPECT_TRUE(manager.CanUndo());
    EXPECT_FALSE(manager.CanRedo());
    // No deletion is logged, so the same object moved over and back. The outer parentheses keep
    // the commas of the braced list from splitting the macro's arguments.
    EXPECT_EQ(steps, (Steps{u"undo A", u"redo A"}));
    // Empty lists and nothing open: harmless.
    manager.Redo();
    manager.EndUndoOp();
    EXPECT_EQ(steps.size(), 2u);
}

TEST_F(CLuUndoManagerTest, NestedOperationsUndoInnermostFirst)
{
    ASSERT_TRUE(manager.BeginUndoOp(new LoggingOp(u"A", &steps)));
    ASSERT_TRUE(manager.BeginUndoOp(new LoggingOp(u"B", &steps)));
    // C is added to the innermost open operation, B, and needs no close of its own.
    ASSERT_TRUE(manager.AddUndoOp(new LoggingOp(u"C", &steps)));
    manager.EndUndoOp();
    // The first close ended B only; A is still open.
    EXPECT_TRUE(manager.IsUndoOpOpen());
    EXPECT_FALSE(manager.CanUndo()); // only the outermost close reaches the list
    manager.EndUndoOp();
    EXPECT_FALSE(manager.IsUndoOpOpen());
    ASSERT_EQ(manager.GetCurrentLayer()->undoList.GetCount(), 1);

    manager.Undo();
    // Undo runs the children before their parent and redo the parent before its children, so each
    // step meets the state it was recorded in.
    EXPECT_EQ(steps, (Steps{u"undo C", u"undo B", u"undo A"}));
    steps.clear();
    manager.Redo();
    EXPECT_EQ(steps, (Steps{u"redo A", u"redo B", u"redo C"}));
}

TEST_F(CLuUndoManagerTest, RedoListFollowsUndoOrderAndIsDroppedByANewEdit)
{
    Record(u"A");
    Record(u"B");
    manager.Undo();
    manager.Undo();
    // A was undone last and is redone first, which leaves B as the only entry on the redo list.
    manager.Redo(); // the one undone last
    EXPECT_EQ(steps, (Steps{u"undo B", u"undo A", u"redo A"}));
    steps.clear();

    // Closing a nested operation leaves the redo list; closing the outermost drops it.
    ASSERT_TRUE(manager.BeginNamedUndoOp(u"Group"));
    ASSERT_TRUE(manager.BeginUndoOp(new LoggingOp(u"C", &steps)));
    manager.EndUndoOp();
    EXPECT_TRUE(manager.CanRedo());
    manager.EndUndoOp();
    EXPECT_FALSE(manager.CanRedo());
    // Only B is deleted, as A went back to the undo list with the redo above.
    EXPECT_EQ(steps, (Steps{u"delete B"}));
}

TEST_F(CLuUndoManagerTest, AddWithoutAnOpenOperationDeletesIt)
{
    // The caller gives up the operation even when the result is false, and must not delete it
    // again.
    EXPECT_FALSE(manager.AddUndoOp(new LoggingOp(u"Stray", &steps)));
    EXPECT_EQ(steps, (Steps{u"delete Stray"}));
    EXPECT_FALSE(manager.CanUndo());
    EXPECT_FALSE(manager.AddUndoOp(nullptr));
}

TEST_F(CLuUndoManagerTest, ClearAllEmptiesTheListsAndKeepsTheOpenOperation)
{
    Record(u"A");
    Record(u"B");
    manager.Undo();
    ASSERT_TRUE(manager.BeginUndoOp(new LoggingOp(u"Open", &steps)));
    manager.ClearAll();
    EXPECT_FALSE(manager.CanUndo());
    EXPECT_FALSE(manager.CanRedo());
    EXPECT_TRUE(manager.IsUndoOpOpen());
    // The redo list, holding B, is emptied before the undo list, holding A. No deletion of Open is
    // logged.
    EXPECT_EQ(steps, (Steps{u"undo B", u"delete B", u"delete A"}));
    manager.EndUndoOp();
    EXPECT_TRUE(manager.CanUndo());
}

TEST_F(CLuUndoManagerTest, LayersAreDeletedOnUninitializeIncludingAnOpenEdit)
{
    Record(u"A");
    ASSERT_TRUE(manager.BeginUndoOp(new LoggingOp(u"Open", &steps)));
    // The recorded entry is deleted first, then the operation still open.
    manager.Uninitialize();
    EXPECT_EQ(manager.GetNumLayers(), 0);
    EXPECT_EQ(steps, (Steps{u"delete A", u"delete Open"}));
    // Without layers nothing is kept, and nothing is lost either.
    EXPECT_FALSE(manager.BeginUndoOp(new LoggingOp(u"Late", &steps)));
    EXPECT_EQ(steps.back(), u"delete Late");
    // Undo does nothing when there is no layer.
    manager.Undo();
    EXPECT_FALSE(manager.IsUndoOpOpen());
}

// The core's deletion record through the real managers: the re-inserted copy is found under
// the deleted node's identity and leaves the database again on redo.
TEST_F(CLuManagerTest, DeletionRecordRunsThroughTheRealManagers)
{
    LuNode root;
    LuNode *a = new LuNode;
    LuNode *b = new LuNode;
    ASSERT_TRUE(root.AddChild(a));
    ASSERT_TRUE(root.AddChild(b));
    // Copied now, because the node is gone by the time the id is looked up.
    LuNodeID aID = a->GetNodeID();
    root.RemoveChild(a);
    // b is the sibling that followed a; after undo the copy is expected in front of it, as the
    // first child.
    ASSERT_TRUE(host->AddUndoOp(new LuDeleteNodeUndoOp(a, b)));
    host->EndUndoOp();
    // The record does not depend on this object: undo below brings the node back after it has been
    // deleted.
    delete a;
    EXPECT_EQ(host->FindNode(&aID), nullptr);

    host->Undo();
    ASSERT_EQ(root.GetNumChildren(), 2);
    LuNode *back = *root.BeginChildren();
    EXPECT_EQ(host->FindNode(&aID), back);
    host->Redo();
    // Redo takes the copy out again, leaving b as the only child.
    EXPECT_EQ(root.GetNumChildren(), 1);
    EXPECT_EQ(host->FindNode(&aID), nullptr);
    EXPECT_EQ(host->status, u"Ready");
}
