// Snapshots and undo bursts: Cancel's copy of the node stays out of the node database, and an
// editor's value edits undo burst by burst.
#include "LuEditorSnapshot.h"

#include "LuEditorTestFixture.h"
#include "LuEditorUndoRecorder.h"

#include <gtest/gtest.h>

namespace {

using LuEditorSnapshotTest = LuEditorTest;

TEST_F(LuEditorSnapshotTest, CancelRestoresTheNodeAndTheSnapshotNeverUnregistersIt)
{
    LuFloatVariable *variable = nodes.plainFloat;
    variable->SetMinMax(-2.0f, 2.0f);
    variable->SetValue(0.5f);
    {
        LuEditorSnapshot<LuFloatVariable> snapshot;
        ASSERT_TRUE(snapshot.Take(variable));
        // The copy carries the node's identity but the database still maps it to the node.
        EXPECT_EQ(variable->GetNodeID(), snapshot.Get()->GetNodeID());
        EXPECT_TRUE(host->IsRegistered(variable));
        variable->SetValue(1.5f);
        variable->SetIsClamped(true);
        variable->SetMax(1.0f);
        ASSERT_TRUE(snapshot.Restore(variable));
        EXPECT_EQ(0.5f, variable->GetValue());
        EXPECT_EQ(2.0f, variable->GetMax());
        EXPECT_FALSE(variable->IsClamped());
    }
    EXPECT_TRUE(host->IsRegistered(variable));
    const LuNodeID id = variable->GetNodeID();
    EXPECT_EQ(variable, host->FindNode(&id));
}

TEST_F(LuEditorSnapshotTest, CancelKeepsARenameMadeWhileTheEditorWasOpen)
{
    LuEditorSnapshot<LuFloatVariable> snapshot;
    ASSERT_TRUE(snapshot.Take(nodes.plainFloat));
    nodes.plainFloat->SetName(u"speed");
    nodes.plainFloat->SetValue(0.25f);
    ASSERT_TRUE(snapshot.Restore(nodes.plainFloat));
    EXPECT_EQ("speed", LuTestText(nodes.plainFloat->GetName()));
    EXPECT_EQ(0.5f, nodes.plainFloat->GetValue());
}

TEST_F(LuEditorSnapshotTest, ACloneSnapshotLeavesTheBranchRegisteredToo)
{
    {
        LuEditorSnapshot<LuNode> snapshot;
        ASSERT_TRUE(snapshot.TakeClone(nodes.pass));
        EXPECT_FALSE(snapshot.Restore(nullptr));
    }
    EXPECT_TRUE(host->IsRegistered(nodes.pass));
    EXPECT_TRUE(host->IsRegistered(nodes.vertexShader));
    LuEditorSnapshot<LuFloatVariable> none;
    EXPECT_FALSE(none.Take(nullptr));
    EXPECT_FALSE(none.Restore(nodes.plainFloat));
}

TEST_F(LuEditorSnapshotTest, ABurstOfChangesToOneFieldUndoesAtOnce)
{
    LuFloatVariable *variable = nodes.plainFloat;
    variable->SetValue(0.1f);
    LuEditorUndoRecorder undo(u"Scalar Editor");
    // A drag: three changes of the value field.
    for (float value : {0.2f, 0.3f, 0.4f}) {
        undo.BeforeChange(variable, 7000);
        variable->SetValue(value);
    }
    EXPECT_EQ(1, host->GetNumUndoOps());
    // Then the maximum: another operation.
    undo.BeforeChange(variable, 2010);
    variable->SetMax(0.9f);
    EXPECT_EQ(2, host->GetNumUndoOps());
    host->Undo();
    EXPECT_EQ(1.0f, variable->GetMax());
    EXPECT_EQ(0.4f, variable->GetValue());
    host->Undo();
    EXPECT_EQ(0.1f, variable->GetValue());
    host->Redo();
    EXPECT_EQ(0.4f, variable->GetValue());
}

// After an Undo the node was changed by someone else: the editor's next change of the same
// field must be recorded anew, or it could not be undone.
TEST_F(LuEditorSnapshotTest, AChangeAfterABreakIsRecordedAnew)
{
    LuFloatVariable *variable = nodes.plainFloat;
    variable->SetValue(0.1f);
    LuEditorUndoRecorder undo(u"Scalar Editor");
    undo.BeforeChange(variable, 7000);
    variable->SetValue(0.2f);
    host->Undo();
    ASSERT_EQ(0.1f, variable->GetValue());
    undo.Break(); // what the editor's module does on the undo's announcement
    undo.BeforeChange(variable, 7000);
    variable->SetValue(0.3f);
    EXPECT_FALSE(host->CanRedo());
    host->Undo();
    EXPECT_EQ(0.1f, variable->GetValue());
    // Another node, same field: its own operation.
    undo.BeforeChange(nodes.artistFloat, 7000);
    undo.BeforeChange(nodes.artistFloat, 7000);
    EXPECT_EQ(1, host->GetNumUndoOps());
    undo.BeforeChange(nullptr, 7000);
    EXPECT_EQ(1, host->GetNumUndoOps());
}

TEST_F(LuEditorSnapshotTest, AnEditorThatChangesChildrenRecordsTheBranch)
{
    LuEditorUndoRecorder undo(u"Stream Editor", true);
    const int before = nodes.effect->GetNumChildren();
    undo.BeforeChange(nodes.effect, 1);
    nodes.effect->DeleteChild(nodes.matrix);
    nodes.matrix = nullptr;
    host->Undo();
    EXPECT_EQ(before, nodes.effect->GetNumChildren());
    EXPECT_NE(nullptr, nodes.effect->GetFirstChildNamed(u"world"));
}

} // namespace
