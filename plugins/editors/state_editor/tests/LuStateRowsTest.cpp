// The state list's rows: which table and id each row stands for, the column texts and tips, and
// the incoming value found in earlier passes and in the default effect.
#include "LuStateRows.h"

#include "LuStateEditorTestWorkspace.h"

namespace {

// Checks how LuStateRows turns a container into list rows and how LuFindIncomingState finds the
// value a state has before its pass. Rows come from the state manager's tables for the container's
// API, while the column texts combine those tables with the states held by the container and by
// earlier passes. The search tests call LuFindIncomingState directly, with values chosen so that
// the result shows which container it came from.
class LuStateRowsTest : public LuStateEditorTest
{
};

TEST_F(LuStateRowsTest, RowsFollowTheTablesOfTheContainersAPI)
{
    struct Case
    {
        const char *what;
        LuNode *container;
        const char16_t *api;
        bool textureObject;
    };
    const Case cases[] = {
        {"Direct3D block", block0, u"D3D", false},
        {"Direct3D texture object", texture0, u"D3D", true},
        {"OpenGL block", glBlock, u"OpenGL", false},
        {"OpenGL texture object", glTexture, u"OpenGL", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LuStateRows rows(states, c.container);
        // The counts are read from the state manager, so the expected number of rows does not come
        // from the class under test.
        int render = states->GetNumRenderStates(c.api);
        int texture = states->GetNumTextureStates(c.api);
        int sampler = states->GetNumSamplerStates(c.api);
        ASSERT_EQ(rows.GetNumRows(), c.textureObject ? texture + sampler : render);
        for (int row = 0; row < rows.GetNumRows(); ++row) {
            LuStateRow info;
            ASSERT_TRUE(rows.GetRow(row, &info));
            // In a texture object the sampler rows follow the texture rows. With 10 texture
            // states, row 9 would be texture index 9 and row 10 sampler index 0.
            LuStateTableKind expected = !c.textureObject ? LU_STATE_TABLE_RENDER
                                        : row < texture  ? LU_STATE_TABLE_TEXTURE
                                                         : LU_STATE_TABLE_SAMPLER;
            EXPECT_EQ(info.table, expected) << row;
            int index = row - (expected == LU_STATE_TABLE_SAMPLER ? texture : 0);
            EXPECT_EQ(info.tableIndex, index);
            const LuStateInfo *record = rows.GetTable(expected).GetInfo(index);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(info.id, record->id);
            EXPECT_EQ(info.kind, record->type);
            EXPECT_EQ(rows.GetName(row), std::u16string(record->name));
            // No test state has been set yet, so no row may point to one.
            EXPECT_EQ(info.state, nullptr);
        }
        LuStateRow outside;
        // Row numbers run from 0 to the count less one; the numbers just outside on either side
        // are refused.
        EXPECT_FALSE(rows.GetRow(rows.GetNumRows(), &outside));
        EXPECT_FALSE(rows.GetRow(-1, &outside));
    }
}

TEST_F(LuStateRowsTest, ContainerOutsideAnEffectOrOfAnotherKindHasNoRows)
{
    // This block has no parent, so there is no effect to take the API from.
    LuRenderStateBlock loose;
    EXPECT_EQ(LuStateRows(states, &loose).GetNumRows(), 0);
    // The pass does lie in an effect, but it is neither a block nor a texture object.
    EXPECT_EQ(LuStateRows(states, pass0).GetNumRows(), 0);
    EXPECT_EQ(LuStateRows(nullptr, block0).GetNumRows(), 0);
    EXPECT_EQ(LuStateRows(states, nullptr).GetNumRows(), 0);
}

TEST_F(LuStateRowsTest, ValueColumnShowsTheContainersValueOrDots)
{
    uint32_t zenable = IdOf(u"D3D", LU_STATE_TABLE_RENDER, u"D3DRS_ZENABLE");
    uint32_t alpharef = IdOf(u"D3D", LU_STATE_TABLE_RENDER, u"D3DRS_ALPHAREF");
    LuStateRows before(states, block2);
    // The value -1 marks a row not found yet, which the assertions after the loop catch before it
    // is used as an index.
    int zrow = -1, arow = -1;
    for (int row = 0; row < before.GetNumRows(); ++row) {
        LuStateRow info;
        before.GetRow(row, &info);
        if (info.id == zenable)
            zrow = row;
        if (info.id == alpharef)
            arow = row;
    }
    ASSERT_GE(zrow, 0);
    ASSERT_GE(arow, 0);
    EXPECT_EQ(LuStateTestText(before.GetValueText(zrow)), "...");
    EXPECT_EQ(LuStateTestText(before.GetIncomingText(zrow)), "...");
    // The tip writes "(Default)" where both columns show dots.
    EXPECT_EQ(LuStateTestText(before.GetTip(zrow)),
              "State: D3DRS_ZENABLE\nValue: (Default)\nIncomming: (Default)");

    Set(block2, zenable, 1, u"RENDER_STATE");
    Set(block2, alpharef, 77, u"RENDER_STATE");
    // A value the table has no name for.
    LuState *odd = Set(block0, zenable, 9, u"RENDER_STATE");
    ASSERT_NE(odd, nullptr);
    // The row numbers found before still fit, because they follow the table and not the states the
    // block holds.
    LuStateRows after(states, block2);
    LuStateRow zinfo;
    ASSERT_TRUE(after.GetRow(zrow, &zinfo));
    EXPECT_NE(zinfo.state, nullptr);
    // The expected name is asked from the state manager, so the test does not depend on the
    // wording in the data files.
    EXPECT_EQ(LuStateTestText(after.GetValueText(zrow)),
              LuStateTestText(states->GetRenderStateValueText(u"D3D", zenable, 1)));
    // D3DRS_ALPHAREF is a plain number, so its value appears as digits.
    EXPECT_EQ(LuStateTestText(after.GetValueText(arow)), "77");
    // The 9 set in Pass 0 reaches Pass 2 because Pass 1 is disabled and holds nothing. A state
    // with named values shows this text when no name fits.
    EXPECT_EQ(LuStateTestText(after.GetIncomingText(zrow)), "INVALID STATE");
}

// The incoming value of D3DRS_ALPHAREF in Pass 2, with the passes and the default effect setting
// it (0: not set) and Pass 1 enabled or not.
TEST_F(LuStateRowsTest, IncomingValueComesFromTheNearestEarlierEnabledPassThenTheDefaultEffect)
{
    struct Case
    {
        const char *what;
        uint32_t pass0, pass1, default0, default1;
        bool pass1Enabled;
        uint32_t expected; // 0: none
    };
    // With 10 in Pass 0 and 11 in Pass 1, the result is 10 while Pass 1 is disabled and 11 once it
    // is enabled. In the default effect the later pass wins, so 20 and 21 give 21, but any value
    // from the effect's own earlier passes comes before both.
    const Case cases[] = {
        {"nothing sets it", 0, 0, 0, 0, false, 0},
        {"pass 0 sets it", 10, 0, 0, 0, false, 10},
        {"disabled pass 1 is passed over", 10, 11, 0, 0, false, 10},
        {"enabled pass 1 wins", 10, 11, 0, 0, true, 11},
        {"only the default effect sets it: its last pass that does", 0, 0, 20, 21, false, 21},
        {"only the default effect's first pass", 0, 0, 20, 0, false, 20},
        {"the effect's own passes come first", 10, 0, 20, 21, false, 10},
    };
    uint32_t id = IdOf(u"D3D", LU_STATE_TABLE_RENDER, u"D3DRS_ALPHAREF");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LuRenderStateBlock *blocks[] = {block0, block1, block2, defaultBlock0, defaultBlock1};
        // All cases share one workspace, so what the previous case set is taken out first. In the
        // first case the blocks do not hold the state yet.
        for (LuRenderStateBlock *block : blocks)
            block->DeleteRenderState(id);
        // The values stand in the order of the blocks above. The fixed 0 belongs to block 2, where
        // the search starts, so that block never holds the state itself.
        uint32_t values[] = {c.pass0, c.pass1, 0, c.default0, c.default1};
        for (int i = 0; i < 5; ++i)
            if (values[i])
                Set(blocks[i], id, values[i], u"RENDER_STATE");
        pass1->Enable(c.pass1Enabled);
        LuState *incoming = LuFindIncomingState(block2, LU_STATE_TABLE_RENDER, id);
        if (!c.expected) {
            EXPECT_EQ(incoming, nullptr);
        } else {
            ASSERT_NE(incoming, nullptr);
            EXPECT_EQ(incoming->GetValue(), c.expected);
        }
    }
}

TEST_F(LuStateRowsTest, TextureStatesComeFromTheTextureObjectOfTheSameStageAndKind)
{
    uint32_t addressu = IdOf(u"D3D", LU_STATE_TABLE_SAMPLER, u"D3DSAMP_ADDRESSU");
    uint32_t colorop = IdOf(u"D3D", LU_STATE_TABLE_TEXTURE, u"D3DTSS_COLOROP");
    // Pass 1 starts out disabled; without this its texture state would be passed over and the
    // second search below would find nothing.
    pass1->Enable(true);
    // The values 3, 2 and 4 all differ, so each result names the object it was taken from.
    Set(texture0, addressu, 3, u"SAMPLER_STATE");
    Set(vertexTexture0, addressu, 2, u"SAMPLER_STATE");
    Set(texture1, colorop, 4, u"TEXTURE_STATE");

    // Pass 1 is searched first, but its texture object has no such sampler state, so the search
    // goes on to Pass 0.
    LuState *sampler = LuFindIncomingState(texture2, LU_STATE_TABLE_SAMPLER, addressu);
    ASSERT_NE(sampler, nullptr);
    EXPECT_EQ(sampler->GetValue(), 3u); // the pixel stage, not the vertex stage
    LuState *stage = LuFindIncomingState(texture2, LU_STATE_TABLE_TEXTURE, colorop);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->GetValue(), 4u);
    // Stage 1 of Pass 2 has no stage 1 before it.
    EXPECT_EQ(LuFindIncomingState(texture2b, LU_STATE_TABLE_SAMPLER, addressu), nullptr);
    // The first pass has nothing before it; a render-state search in a texture object finds none.
    EXPECT_EQ(LuFindIncomingState(texture0, LU_STATE_TABLE_SAMPLER, addressu), nullptr);
    EXPECT_EQ(LuFindIncomingState(texture2, LU_STATE_TABLE_RENDER, addressu), nullptr);
    // Outside an effect and a workspace there is no incoming state.
    LuTextureObject loose(false, 0, u"D3D");
    // The object has a valid API and stage; only its missing place in a tree makes the search come
    // back empty.
    EXPECT_EQ(LuFindIncomingState(&loose, LU_STATE_TABLE_SAMPLER, addressu), nullptr);
}

} // namespace
