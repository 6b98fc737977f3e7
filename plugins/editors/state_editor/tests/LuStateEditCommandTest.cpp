// State-list commands carried out on the workspace: the broadcasts the viewers and the editor
// rely on, and the undo records of adding and taking out a state.
#include "LuStateEditCommand.h"

#include "LuMessageType.h"
#include "LuStateEditorCommands.h"
#include "LuStateEditorTestWorkspace.h"

namespace {

// Runs list commands on Pass 2's render state block and checks the block's states, the broadcasts
// and the undo records. A test looks up a state's id by name; Run then finds its row, works out
// the command's result and applies it, and the test reads the block and the host. Where a test
// first puts a state in place with Set, it clears the recorded broadcasts before Run, so that
// Messages returns what the command itself sent.
class LuStateEditCommandTest : public LuStateEditorTest
{
protected:
    // The rows are built anew at each call, because a row carries a pointer to the held state, and
    // an earlier command may have added or removed that state. An unknown id fails the test and
    // gives back a default row.
    LuStateRow Row(uint32_t id)
    {
        LuStateRows rows(states, block2);
        for (int row = 0; row < rows.GetNumRows(); ++row) {
            LuStateRow info;
            rows.GetRow(row, &info);
            if (info.id == id)
                return info;
        }
        ADD_FAILURE();
        return LuStateRow();
    }
    // Runs a command on the row of the id in Pass 2's block, as the list does.
    bool Run(uint32_t id, unsigned int command, const std::u16string *text = nullptr)
    {
        // The table is fixed to the Direct3D render states, so the id passed to Run must come from
        // that table.
        LuStateTable table(states, u"D3D", LU_STATE_TABLE_RENDER);
        LuStateRow row = Row(id);
        // The command is first turned into a result from the row, the start of its flags and the
        // text; the block changes only when that result is applied.
        LuStateCommandResult result =
            LuStateCommandValue(table, row, command, LuStateFlagStart(table, id), text);
        return LuApplyStateCommand(table, block2, row, result);
    }
    std::vector<int> Messages()
    {
        // The commit message is left out so that the expected lists name node messages only. Their
        // order is kept, and the tests compare it.
        std::vector<int> codes;
        for (const LuTestHost::BroadcastRecord &record : host->broadcasts)
            if (record.message != LU_MSG_COMMIT_CHANGES)
                codes.push_back(record.message);
        return codes;
    }
};

TEST_F(LuStateEditCommandTest, ChoosingAValueAddsTheStateAndUndoTakesItOutAgain)
{
    uint32_t zenable = IdOf(u"D3D", LU_STATE_TABLE_RENDER, u"D3DRS_ZENABLE");
    // The offset of 2 from the first value command leads to the value 2 expected below.
    ASSERT_TRUE(Run(zenable, LU_STATE_CMD_FIRST_VALUE + 2));
    LuState *state = block2->FindRenderState(zenable);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetValue(), 2u);
    EXPECT_EQ(LuStateTestText(std::u16string(state->GetName().GetBuffer())), "D3DRS_ZENABLE");
    EXPECT_EQ(LuStateTestText(std::u16string(state->GetUsage().GetBuffer())), "RENDER_STATE");
    // A new state is announced as added before it is announced as updated; the reverse order would
    // fail here.
    EXPECT_EQ(Messages(), (std::vector<int>{LU_MSG_NODE_ADDED, LU_MSG_NODE_UPDATED}));
    EXPECT_EQ(host->BroadcastsOf(LU_MSG_NODE_ADDED)[0].param1, reinterpret_cast<intptr_t>(state));
    EXPECT_EQ(host->BroadcastsOf(LU_MSG_NODE_ADDED)[0].sender, nullptr);
    EXPECT_TRUE(host->modified);
    // Adding the state and giving it its value must be one record, or the single Undo below would
    // not take the state out.
    ASSERT_EQ(host->GetNumUndoOps(), 1);

    host->Undo();
    EXPECT_EQ(block2->FindRenderState(zenable), nullptr);
    host->Redo();
    // The block is asked again instead of using the pointer from before the undo, since that state
    // has left the block in between.
    LuState *back = block2->FindRenderState(zenable);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetValue(), 2u) << "redo brings the state back with its value";
}

TEST_F(LuStateEditCommandTest, ClearTakesTheStateOutAndUndoPutsItBack)
{
    uint32_t alpharef = IdOf(u"D3D", LU_STATE_TABLE_RENDER, u"D3DRS_ALPHAREF");
    Set(block2, alpharef, 99, u"RENDER_STATE");
    host->broadcasts.clear();
    ASSERT_TRUE(Run(alpharef, LU_STATE_CMD_CLEAR));
    EXPECT_EQ(block2->FindRenderState(alpharef), nullptr);
    // One message goes out before the removal and one after it, so listeners hear of the state
    // twice.
    EXPECT_EQ(Messages(), (std::vector<int>{LU_MSG_NODE_REMOVING, LU_MSG_NODE_REMOVED}));
    ASSERT_EQ(host->GetNumUndoOps(), 1);
    host->Undo();
    LuState *back = block2->FindRenderState(alpharef);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetValue(), 99u);
    host->Redo();
    EXPECT_EQ(block2->FindRenderState(alpharef), nullptr);
}

TEST_F(LuStateEditCommandTest, EditingAHeldStateIsOneUndoStepAndAnEmptyFieldClears)
{
    uint32_t alpharef = IdOf(u"D3D", LU_STATE_TABLE_RENDER, u"D3DRS_ALPHAREF");
    Set(block2, alpharef, 5, u"RENDER_STATE");
    host->broadcasts.clear();
    std::u16string text = u"64";
    ASSERT_TRUE(Run(alpharef, LU_STATE_CMD_EDIT_COMMIT, &text));
    EXPECT_EQ(block2->FindRenderState(alpharef)->GetValue(), 64u);
    // The block already holds the state, so there is an update and no addition, unlike a value
    // chosen for a missing state.
    EXPECT_EQ(Messages(), (std::vector<int>{LU_MSG_NODE_UPDATED}));
    ASSERT_EQ(host->GetNumUndoOps(), 1);
    // The same value again changes nothing worth an undo step.
    ASSERT_TRUE(Run(alpharef, LU_STATE_CMD_EDIT_COMMIT, &text));
    // Run returned true although no undo step was recorded, so its result does not tell whether
    // the value changed.
    EXPECT_EQ(host->GetNumUndoOps(), 1);

    // Two commits of 64 were made, yet one Undo leads back to 5, because only the first left a
    // record.
    host->Undo();
    EXPECT_EQ(block2->FindRenderState(alpharef)->GetValue(), 5u);
    host->Redo();
    EXPECT_EQ(block2->FindRenderState(alpharef)->GetValue(), 64u);

    std::u16string empty;
    // An empty text is not the same as no text: the pointer is set here, and the empty field acts
    // as a clear.
    ASSERT_TRUE(Run(alpharef, LU_STATE_CMD_EDIT_COMMIT, &empty));
    EXPECT_EQ(block2->FindRenderState(alpharef), nullptr);
    // The redone edit counts as the first record and the clear adds the second.
    EXPECT_EQ(host->GetNumUndoOps(), 2);
}

TEST_F(LuStateEditCommandTest, CommandsThatChangeNothingBroadcastNothing)
{
    uint32_t alpharef = IdOf(u"D3D", LU_STATE_TABLE_RENDER, u"D3DRS_ALPHAREF");
    uint32_t wrap0 = IdOf(u"D3D", LU_STATE_TABLE_RENDER, u"D3DRS_WRAP0");
    std::u16string word = u"abc";
    struct Case
    {
        const char *what;
        uint32_t id;
        unsigned int command;
        const std::u16string *text;
    };
    // Block 2 holds neither of the two states at the start, so each case would have to add one to
    // leave a trace.
    const Case cases[] = {
        {"Clear of a state the block does not hold", alpharef, LU_STATE_CMD_CLEAR, nullptr},
        {"Close of a flag menu on a missing state", wrap0, LU_STATE_CMD_CLOSE, nullptr},
        {"text that is no number", alpharef, LU_STATE_CMD_EDIT_COMMIT, &word},
        {"Escape", alpharef, LU_STATE_CMD_EDIT_CANCEL, nullptr},
    };
    // The cases share one workspace. The undo count must therefore stay 0 throughout, and a record
    // left by one case would fail the later ones too.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        host->broadcasts.clear();
        EXPECT_FALSE(Run(c.id, c.command, c.text));
        EXPECT_EQ(block2->FindRenderState(c.id), nullptr);
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(host->GetNumUndoOps(), 0);
    }
}

} // namespace
