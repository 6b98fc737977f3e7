/*
 * Tests how a shader's constants appear as register rows, which variables the link menu offers,
 * and how linking and clearing work with undo. The tests share a shader that starts without
 * constants; most bind variables to registers through Bind and compare rows, menu items or
 * recorded broadcasts with exact expected values. Where rows are checked after a change to a
 * binding or variable, they are first refilled with RefreshAllRows or FillConstantRows.
 */
#include "LuShaderConstantRows.h"

#include "LuShaderConstant.h"
#include "LuShaderEditorTestFixture.h"

#include <string>

namespace {

// Narrows each 16-bit unit to one char, which suits the ASCII names and values shown here.
std::string Utf8(const std::u16string &text)
{
    return std::string(text.begin(), text.end());
}

class LuShaderConstantRowsTest : public LuShaderEditorTestFixture
{
protected:
    void SetUp() override
    {
        // Has to come first: the lines below already use ws and host from the base fixture.
        LuShaderEditorTestFixture::SetUp();
        // An assembly vertex shader beside the HLSL pair's pass, in a pass of its own.
        asmPass = new LuPass(u"Asm Pass", 3);
        ASSERT_TRUE(ws.effect->AddChild(asmPass));
        shader = new LuShader;
        shader->SetName(u"asm");
        ASSERT_TRUE(asmPass->AddVertexShader(shader));
        // The two cells tell rows from columns: (0, 1) must show up as the second component of
        // world[0], and (3, 3) as the last of world[3].
        ws.matrix->SetValue(0, 1, 2.5f);
        ws.matrix->SetValue(3, 3, 7.0f);
        // Drops what the setup itself announced, so a test can expect exact message counts or
        // none.
        host->broadcasts.clear();
    }
    LuShaderConstant *Bind(LuNode *variable, int registerIndex)
    {
        LuShaderConstant *constant = new LuShaderConstant(variable, registerIndex);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns a pointer.
        EXPECT_TRUE(shader->AddConstant(constant));
        return constant;
    }
    // "name=value" for the row, "..." for an empty one.
    std::string Show(const LuShaderConstantRows &rows, int row)
    {
        const LuShaderConstantRow &r = rows.Row(row);
        // Joining name and value without "=" makes an empty row read "..." whichever of the two
        // fields holds the dots.
        return r.constant ? Utf8(r.name + u"=" + r.value) : Utf8(r.name + r.value);
    }

    // Both are created in SetUp and handed to the effect tree; nothing here deletes them.
    LuPass *asmPass = nullptr;
    LuShader *shader = nullptr;
};

TEST_F(LuShaderConstantRowsTest, RowsShowBoundVariablesAndTheirValues)
{
    LuShaderConstantRows rows;
    // Checked before any refresh, so a new object must already present its rows as empty.
    for (int i : {0, 100, 255})
        EXPECT_EQ("...", Show(rows, i));
    EXPECT_EQ(u"c0", LuShaderConstantRows::RegisterName(0));
    EXPECT_EQ(u"c255", LuShaderConstantRows::RegisterName(255));

    // The register numbers leave gaps, so the row behind a variable shows whether it wrote too
    // far: world fills 10 to 13 and 14 must stay empty.
    Bind(ws.plainFloat, 0);
    Bind(ws.colour, 1);
    Bind(ws.vector, 2);
    Bind(ws.flag, 3);
    Bind(ws.integer, 4);
    Bind(ws.matrix, 10);
    Bind(ws.table2x3, 20);
    Bind(ws.table3x1, 30);
    Bind(ws.table1x1Integer, 40);
    Bind(ws.table3x3, 50);
    rows.RefreshAllRows(shader);

    const std::pair<int, const char *> expected[] = {
        {0, "time=(0.5,0.5,0.5,0.5)"},
        {1, "tint=(1,0.5,0,0.25)"},
        {2, "offset=(1,2,3,4)"},
        {3, "useFog=(false,false,false,false)"},
        {4, "count=(3,3,3,3)"},
        {5, "..."},
        {10, "world[0]=(1,2.5,0,0)"},
        {11, "world[1]=(0,1,0,0)"},
        {13, "world[3]=(0,0,0,7)"},
        {14, "..."},
        // A 2x3 table: one data row per register.
        {20, "pair[0]=0,0,0"},
        {21, "pair[1]=0,0,0"},
        {22, "..."},
        // A 3x1 table packs its column into one register, named plainly.
        {30, "dir=0,0,0"},
        {31, "..."},
        {40, "steps=0"},
        {50, "basis[0]=0,0,0"},
        {52, "basis[2]=0,0,0"},
        {53, "..."},
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.first);
        EXPECT_EQ(e.second, Show(rows, e.first));
    }
}

TEST_F(LuShaderConstantRowsTest, WritesStopAtTheLastRegister)
{
    // Four matrix rows starting at 254 would reach 257; only world[0] and world[1] fit, and the
    // other two must be dropped.
    Bind(ws.matrix, 254);
    LuShaderConstantRows rows;
    rows.RefreshAllRows(shader);
    EXPECT_EQ("world[0]=(1,2.5,0,0)", Show(rows, 254));
    EXPECT_EQ("world[1]=(0,1,0,0)", Show(rows, 255));
    // Registers outside the list show nowhere.
    LuShaderConstant *outside = Bind(ws.plainFloat, 300);
    LuShaderConstant *negative = new LuShaderConstant(ws.colour, -5);
    ASSERT_TRUE(shader->AddConstant(negative));
    rows.RefreshAllRows(shader);
    for (int i = 0; i < LuShaderConstantRows::kRowCount; ++i) {
        EXPECT_NE(outside, rows.ConstantAt(i));
        EXPECT_NE(negative, rows.ConstantAt(i));
    }
    EXPECT_EQ(nullptr, rows.ConstantAt(-1));
    EXPECT_EQ(nullptr, rows.ConstantAt(256));
    // The range reaches far beyond the list, so the reset has to stop at row 255, which held
    // world[1] before.
    rows.ResetRows(250, 1000);
    EXPECT_EQ("...", Show(rows, 255));
}

TEST_F(LuShaderConstantRowsTest, InvalidLinksAndShrinkingVariables)
{
    // A constant naming a class its variable no longer has.
    LuShaderConstant *wrong = new LuShaderConstant(u"time", u"LuMatrixVariable", 7);
    ASSERT_TRUE(shader->AddConstant(wrong));
    // A texture cannot be shown as register values, so its row reads "Invalid Link", yet
    // ConstantAt still returns the constant.
    LuShaderConstant *unknown = new LuShaderConstant(u"baseTex", u"Lu2DTextureVariable", 8);
    ASSERT_TRUE(shader->AddConstant(unknown));
    LuShaderConstantRows rows;
    rows.RefreshAllRows(shader);
    EXPECT_EQ(u"Invalid Link", rows.Row(8).value);
    EXPECT_EQ(unknown, rows.ConstantAt(8));

    // A table shown over three registers shrinks to one: the rows it left are emptied.
    LuShaderConstant *basis = Bind(ws.table3x3, 60);
    rows.FillConstantRows(basis);
    EXPECT_EQ(basis, rows.ConstantAt(62));
    // From here the variable reports one row, so its current size no longer tells that rows 61 and
    // 62 were filled; the next fill must empty them all the same.
    ws.table3x3->SetNumRows(1);
    rows.FillConstantRows(basis);
    EXPECT_EQ(basis, rows.ConstantAt(60));
    EXPECT_EQ(nullptr, rows.ConstantAt(61));
    EXPECT_EQ(nullptr, rows.ConstantAt(62));
    rows.ResetRowsOf(basis);
    EXPECT_EQ(nullptr, rows.ConstantAt(60));
}

TEST_F(LuShaderConstantRowsTest, LinkMenuOffersTheNearestUnboundVariableByKind)
{
    // A float of the pass hides the effect's float of the same name.
    LuFloatVariable *passTime = new LuFloatVariable(2.0f);
    passTime->SetName(u"time");
    ASSERT_TRUE(asmPass->AddChild(passTime));
    // Binds tint, the colour that the menu must then leave out.
    Bind(ws.colour, 0);

    LuConstantLinkMenu menu = LuBuildConstantLinkMenu(shader);
    // Returns the names in menu order, so the comparisons below check the sequence as well as the
    // content. dir, a 3x1 table, is expected among the floats, while the 3x3 and 2x3 tables count
    // as matrices.
    auto names = [&](LuConstantLinkCategory category) {
        std::vector<std::u16string> list;
        for (const LuConstantLinkItem &item : menu.items[category])
            list.push_back(item.name);
        return list;
    };
    EXPECT_EQ(std::vector<std::u16string>{u"useFog"}, names(LU_LINK_BOOLEAN));
    EXPECT_EQ((std::vector<std::u16string>{u"count", u"steps"}), names(LU_LINK_INTEGER));
    EXPECT_EQ((std::vector<std::u16string>{u"time", u"offset", u"dir"}), names(LU_LINK_FLOAT));
    EXPECT_EQ((std::vector<std::u16string>{u"world", u"basis", u"pair"}), names(LU_LINK_MATRIX));
    // The bound colour is not offered again.
    EXPECT_TRUE(names(LU_LINK_COLOR).empty());
    EXPECT_EQ(passTime, menu.items[LU_LINK_FLOAT][0].variable);
    // Ids follow the walk: the pass first.
    EXPECT_EQ(LU_CMD_CONSTANT_LINK_FIRST, menu.items[LU_LINK_FLOAT][0].id);
    EXPECT_EQ(passTime, menu.Find(LU_CMD_CONSTANT_LINK_FIRST));
    EXPECT_EQ(nullptr, menu.Find(LU_CMD_CONSTANT_CLEAR));
    EXPECT_FALSE(menu.IsEmpty());
    EXPECT_TRUE(LuBuildConstantLinkMenu(nullptr).IsEmpty());
}

TEST_F(LuShaderConstantRowsTest, CategoriesOfDynamicVariables)
{
    struct Case
    {
        int rows, columns, type;
        bool fixed;
        LuConstantLinkCategory category;
    };
    // A fixed table with a single row or column is sorted by its type, as 3x1 of type 1 goes to
    // the integers. More than one row and column means matrix whatever the type, and so does a 1x4
    // table whose size is not fixed.
    const Case cases[] = {
        {1, 4, 2, true, LU_LINK_BOOLEAN}, {3, 1, 1, true, LU_LINK_INTEGER},
        {1, 1, 0, true, LU_LINK_FLOAT},   {2, 2, 0, true, LU_LINK_MATRIX},
        {1, 4, 0, false, LU_LINK_MATRIX}, {2, 3, 2, true, LU_LINK_MATRIX},
    };
    for (const Case &c : cases) {
        // Packs the case into one number for the failure message: 3 rows, 1 column, type 1 reads
        // 311.
        SCOPED_TRACE(c.rows * 100 + c.columns * 10 + c.type);
        LuDynamicVariable table;
        table.SetNumRows(c.rows);
        table.SetNumColumns(c.columns);
        table.SetDynamicVariableType(static_cast<LuDynamicVariable::DynamicVariableType>(c.type));
        table.SetIsFixedSize(c.fixed);
        EXPECT_EQ(c.category, LuConstantLinkCategoryOf(&table));
    }
    EXPECT_EQ(LU_LINK_COLOR, LuConstantLinkCategoryOf(ws.colour));
    EXPECT_EQ(LU_LINK_NONE, LuConstantLinkCategoryOf(ws.texture));
    EXPECT_EQ(LU_LINK_NONE, LuConstantLinkCategoryOf(nullptr));
}

TEST_F(LuShaderConstantRowsTest, ClearingAnnouncesTheRemovalAndCanBeUndone)
{
    LuShaderConstant *constant = Bind(ws.matrix, 4);
    // The deletion runs between BeginUndoGroup and EndUndoOp, so it has to end up as exactly one
    // undo step.
    ASSERT_TRUE(host->BeginUndoGroup(u"Clear"));
    LuDeleteShaderConstant(constant);
    host->EndUndoOp();
    EXPECT_EQ(0, shader->GetNumConstants());
    auto removing = host->BroadcastsOf(LU_MSG_NODE_REMOVING);
    auto removed = host->BroadcastsOf(LU_MSG_NODE_REMOVED);
    ASSERT_EQ(1u, removing.size());
    ASSERT_EQ(1u, removed.size());
    // Compares the address only; the removed constant is not dereferenced.
    EXPECT_EQ(reinterpret_cast<intptr_t>(constant), removed[0].param1);
    EXPECT_TRUE(host->modified);
    ASSERT_EQ(1, host->GetNumUndoOps());
    host->Undo();
    // Reads the restored constant back through the shader instead of the old pointer, so the test
    // does not depend on undo bringing back the same object.
    ASSERT_EQ(1, shader->GetNumConstants());
    EXPECT_EQ(u"world", std::u16string(shader->GetConstantByIndex(0)->GetName().GetBuffer()));
    EXPECT_EQ(4, shader->GetConstantByIndex(0)->GetRegister());
}

// Register 6 is already taken, so linking has to remove the old constant and add the new one
// within one group, leaving a single constant.
TEST_F(LuShaderConstantRowsTest, LinkingReplacesTheRegistersBindingUndoably)
{
    LuShaderConstant *old = Bind(ws.plainFloat, 6);
    ASSERT_TRUE(host->BeginUndoGroup(u"Link"));
    LuShaderConstant *linked = LuLinkShaderConstant(shader, ws.integer, 6);
    host->EndUndoOp();
    ASSERT_NE(nullptr, linked);
    ASSERT_EQ(1, shader->GetNumConstants());
    EXPECT_EQ(linked, shader->GetConstant(6));
    EXPECT_EQ(ws.integer, linked->GetParameterNode());
    // The replaced constant was announced as removed while it still existed.
    auto removed = host->BroadcastsOf(LU_MSG_NODE_REMOVED);
    ASSERT_EQ(1u, removed.size());
    EXPECT_EQ(reinterpret_cast<intptr_t>(old), removed[0].param1);
    auto added = host->BroadcastsOf(LU_MSG_NODE_ADDED);
    // Exactly one message is expected although Bind added a constant earlier, so only the link
    // itself may announce an addition.
    ASSERT_EQ(1u, added.size());
    EXPECT_EQ(reinterpret_cast<intptr_t>(linked), added[0].param1);

    // One undo step takes the link back and restores the previous binding.
    ASSERT_EQ(1, host->GetNumUndoOps());
    host->Undo();
    ASSERT_EQ(1, shader->GetNumConstants());
    EXPECT_EQ(u"time", std::u16string(shader->GetConstant(6)->GetName().GetBuffer()));
    // Redo must replace the restored time binding again, which shows that both halves of the step
    // are replayed.
    host->Redo();
    EXPECT_EQ(u"count", std::u16string(shader->GetConstant(6)->GetName().GetBuffer()));
}

// A null shader, variable or constant must be ignored: no constant is added and nothing is
// broadcast. The last check relies on SetUp having emptied the list.
TEST_F(LuShaderConstantRowsTest, LinkingNothingChangesNothing)
{
    EXPECT_EQ(nullptr, LuLinkShaderConstant(shader, nullptr, 1));
    EXPECT_EQ(nullptr, LuLinkShaderConstant(nullptr, ws.integer, 1));
    LuDeleteShaderConstant(nullptr);
    EXPECT_EQ(0, shader->GetNumConstants());
    EXPECT_TRUE(host->broadcasts.empty());
}

} // namespace
