// The value editors of the state list: for every state of the six state description files the
// editor its kind gets, its checks and what each command makes of the value; literal cases of
// the menus, the ENUM_WITH_FLAG arithmetic, the character filters and the field's parser.
#include "LuStateValueEditor.h"

#include "LuIconMenuModel.h"
#include "LuStateEditorCommands.h"
#include "LuStateEditorTestWorkspace.h"

#include <cstring>
#include <set>

namespace {

// Checks how a state's value is edited, from the list row to the new value. A test takes a
// LuStateRow for a state in a container, lets LuBuildStateValueEditor turn it into either a menu
// or a text field, and feeds the chosen command or typed text to LuStateCommandValue. That call
// only returns an action and a value, so the tests store the value themselves with Set before they
// build the editor again. The fixture's containers are shared by the cases of a test, which is why
// a row is looked up afresh and its old state removed before a case depends on it.
class LuStateValueEditorTest : public LuStateEditorTest
{
protected:
    // The row of the state with the id in the container (found through the rows).
    LuStateRow RowOf(LuNode *container, LuStateTableKind table, uint32_t id)
    {
        // The rows are built anew on each call, so the returned row reflects what the container
        // holds at that moment. A row kept from before a Set or DeleteChild may carry an outdated
        // state pointer.
        LuStateRows rows(states, container);
        for (int row = 0; row < rows.GetNumRows(); ++row) {
            LuStateRow info;
            rows.GetRow(row, &info);
            // The id alone is not enough: a texture container has rows of both the texture and the
            // sampler table, and Direct3D numbers both of those from 1.
            if (info.table == table && info.id == id)
                return info;
        }
        // ADD_FAILURE marks the test as failed but does not stop it, so the caller carries on with
        // a default row.
        ADD_FAILURE() << "no row for " << id;
        return LuStateRow();
    }
    // The row of the state with the container holding it with the value, or not at all.
    LuStateRow Prepare(const LuStateTable &table, LuNode *container, uint32_t id, bool held,
                       uint32_t value)
    {
        LuStateRow row = RowOf(container, table.GetKind(), id);
        // An earlier case may have left this state in the container. It is removed even when a new
        // one follows, so the case starts from exactly the value it names.
        if (row.state)
            container->DeleteChild(row.state);
        // This overwrites the pointer in both cases, which matters because after DeleteChild it no
        // longer refers to a child of the container.
        row.state = held ? Set(container, id, value, Usage(table.GetKind())) : nullptr;
        return row;
    }
    const char16_t *Usage(LuStateTableKind table)
    {
        // The usage string has to agree with the table the row came from, since texture and
        // sampler states are stored side by side in the same texture container.
        return table == LU_STATE_TABLE_RENDER    ? u"RENDER_STATE"
               : table == LU_STATE_TABLE_TEXTURE ? u"TEXTURE_STATE"
                                                 : u"SAMPLER_STATE";
    }
};

// The commands of the menu's items, in order (0 for a separator).
std::vector<unsigned int> Commands(const LuIconMenuModel &menu)
{
    std::vector<unsigned int> ids;
    // Separators are recorded as 0 whatever id they carry, so an expected list such as {Clear, 0,
    // ...} checks their position as well as that of the commands.
    for (int i = 0; i < menu.GetCount(); ++i)
        ids.push_back(menu.GetItem(i)->kind == LU_ICON_MENU_SEPARATOR ? 0 : menu.GetItem(i)->id);
    return ids;
}

// A set is enough here because the order of the items is already checked through Commands; only
// which ids carry a check mark matters.
std::set<unsigned int> Checked(const LuIconMenuModel &menu)
{
    std::set<unsigned int> ids;
    for (int i = 0; i < menu.GetCount(); ++i)
        if (menu.GetItem(i)->checked)
            ids.insert(menu.GetItem(i)->id);
    return ids;
}

uint32_t Bits(float value)
{
    uint32_t bits;
    // Copies the bit pattern instead of converting the number: 1.0f gives 0x3F800000, where a cast
    // would give 1. States hold floats in this form, as a uint32_t.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Every state of every table of both APIs, edited as a user edits it: the editor its kind gets,
// no check without a state, each named value or flag chosen, and the check that follows; the
// fields' text read back to the value it shows.
TEST_F(LuStateValueEditorTest, EveryStateOfTheSixFilesIsEditedByItsKind)
{
    struct Source
    {
        const char *what;
        LuNode *container;
        LuStateTableKind table;
    };
    // The texture containers appear twice, once per table. By the time the sampler states are
    // visited, the container still holds the texture states set by the entry before.
    const Source sources[] = {
        {"DX9RenderStates.txt", block2, LU_STATE_TABLE_RENDER},
        {"DX9TextureStates.txt", texture2, LU_STATE_TABLE_TEXTURE},
        {"DX9SamplerStates.txt", texture2, LU_STATE_TABLE_SAMPLER},
        {"OpenGL2RenderStates.txt", glBlock, LU_STATE_TABLE_RENDER},
        {"OpenGL2TextureStates.txt", glTexture, LU_STATE_TABLE_TEXTURE},
        {"OpenGL2SamplerStates.txt", glTexture, LU_STATE_TABLE_SAMPLER},
    };
    std::set<int> kindsSeen;
    int statesSeen = 0;
    for (const Source &source : sources) {
        SCOPED_TRACE(source.what);
        // The API name comes from the effect that owns the container, so the table that is walked
        // matches the one the container's rows are built from.
        const LuWChar *api = source.container->GetNodeParent(u"LuEffect")->GetAPI().GetBuffer();
        LuStateTable table(states, api, source.table);
        for (int index = 0; index < table.GetNumStates(); ++index) {
            uint32_t id = table.GetID(index);
            SCOPED_TRACE(LuStateTestText(table.GetInfo(index)->name));
            ++statesSeen;
            LuStateRow row = RowOf(source.container, source.table, id);
            // The row's index has to point at the same table entry, since the editor is built from
            // the table and the row together.
            ASSERT_EQ(row.tableIndex, index);
            // The checks of an empty editor below need a state that is not set. For sampler rows
            // this also shows that a texture state with the same id is not mistaken for theirs.
            ASSERT_EQ(row.state, nullptr);
            kindsSeen.insert(row.kind);
            LuIconMenuModel menu;
            LuStateEditorSetup setup;
            ASSERT_TRUE(LuBuildStateValueEditor(table, row, &menu, &setup));
            // Four of the eight kinds open a menu. The other four, INT, FLOAT, MASK and COLOR, are
            // edited as text.
            bool menuKind = row.kind == LU_STATE_VALUE_ENUM || row.kind == LU_STATE_VALUE_BOOL ||
                            row.kind == LU_STATE_VALUE_FLAG ||
                            row.kind == LU_STATE_VALUE_ENUM_WITH_FLAG;
            ASSERT_EQ(setup.menu, menuKind);
            if (!menuKind) {
                // A field: empty without a state; its text for a state reads back to the
                // value, and committed unchanged keeps the value exactly.
                EXPECT_TRUE(setup.text.empty());
                EXPECT_NE(setup.mode, LU_STATE_EDIT_NONE);
                // The two large samples have the top bit set. They catch a signed and an unsigned
                // reading that disagree, as 0xFFFFFFFF may be written as -1 and must still come
                // back with the same 32 bits.
                std::vector<uint32_t> samples = {0, 1, 255, 0x80000000u, 0xFFFFFFFFu};
                // Floats need samples of their own: 0xFFFFFFFF is a NaN as a float, and 1 is a
                // tiny number that six decimals show as zero. The values chosen here are exact in
                // binary and in six decimals, so -0.125 survives the trip through text.
                if (row.kind == LU_STATE_VALUE_FLOAT)
                    samples = {Bits(0.0f), Bits(1.0f), Bits(2.5f), Bits(-0.125f), Bits(1000.5f)};
                for (uint32_t sample : samples) {
                    row.state = Set(source.container, id, sample, Usage(source.table));
                    ASSERT_TRUE(LuBuildStateValueEditor(table, row, &menu, &setup));
                    std::u16string text = setup.text;
                    // No original text is passed, so the command has to parse the field and the
                    // value it returns tests the round trip.
                    LuStateCommandResult result =
                        LuStateCommandValue(table, row, LU_STATE_CMD_EDIT_COMMIT, 0, &text);
                    ASSERT_EQ(result.action, LU_STATE_ACTION_SET) << LuStateTestText(text);
                    EXPECT_EQ(result.value, sample) << LuStateTestText(text);
                    // With the field's original text as the last argument, equal text means that
                    // nothing was edited, and the command reports no change instead of setting the
                    // same value again.
                    EXPECT_EQ(LuStateCommandValue(table, row, LU_STATE_CMD_EDIT_COMMIT, 0, &text,
                                                  &setup.text)
                                  .action,
                              LU_STATE_ACTION_NONE);
                }
                continue;
            }
            ASSERT_GE(menu.GetCount(), 2);
            EXPECT_EQ(menu.GetItem(0)->id, LU_STATE_CMD_CLEAR);
            EXPECT_EQ(menu.GetItem(1)->kind, LU_ICON_MENU_SEPARATOR);
            EXPECT_TRUE(Checked(menu).empty()) << "nothing is checked without a state";

            // Each value command, applied to a state that holds the value it gives, is checked
            // when the menu is built again.
            std::vector<unsigned int> ids = Commands(menu);
            for (unsigned int command : ids) {
                // This relies on the numeric order of the command ids: TRUE, FALSE, the named
                // values and the flags lie between these bounds, while a separator's 0 and
                // commands that yield no value, such as Clear, must fall outside.
                bool value = command >= LU_STATE_CMD_TRUE && command < LU_STATE_CMD_EDIT_COMMIT;
                // "0 (No Flags)" of a flag menu carries no check of its own.
                if (!value || (row.kind == LU_STATE_VALUE_FLAG && command == LU_STATE_CMD_FALSE))
                    continue;
                LuStateRow fresh = RowOf(source.container, source.table, id);
                // The previous command of this loop left its state behind. Without removing it, a
                // flag command would toggle against that old value instead of starting from a
                // missing state.
                if (fresh.state)
                    source.container->DeleteChild(fresh.state);
                fresh.state = nullptr;
                // Starting from no state, the result holds just what this one command contributes,
                // so a missing check after the rebuild can be traced to that command.
                LuStateCommandResult result =
                    LuStateCommandValue(table, fresh, command, setup.flagStart, nullptr);
                ASSERT_EQ(result.action, LU_STATE_ACTION_SET) << command;
                LuState *state = Set(source.container, id, result.value, Usage(source.table));
                fresh.state = state;
                LuIconMenuModel again;
                LuStateEditorSetup setupAgain;
                ASSERT_TRUE(LuBuildStateValueEditor(table, fresh, &again, &setupAgain));
                EXPECT_TRUE(again.IsCommandChecked(command)) << command;
                // The menu comes back where several picks make up one value: after a flag, and
                // after a choice of ENUM_WITH_FLAG, which may be followed by modifiers. A plain
                // enum or boolean pick is complete at once. The comparison needs the flag ids to
                // lie above the value ids.
                EXPECT_EQ(result.reopenMenu, command >= LU_STATE_CMD_FIRST_FLAG ||
                                                 (row.kind == LU_STATE_VALUE_ENUM_WITH_FLAG &&
                                                  command >= LU_STATE_CMD_FIRST_VALUE))
                    << command;
            }
        }
    }
    // Guards against description files that load empty or in part, because the loops above would
    // then pass without checking much.
    EXPECT_GT(statesSeen, 150);
    // The files use every kind.
    EXPECT_EQ(kindsSeen.size(), 8u);
}

TEST_F(LuStateValueEditorTest, MenusOfEachKindListTheirItemsInOrder)
{
    uint32_t zenable = IdOf(u"D3D", LU_STATE_TABLE_RENDER, u"D3DRS_ZENABLE");
    uint32_t lighting = IdOf(u"D3D", LU_STATE_TABLE_RENDER, u"D3DRS_LIGHTING");
    uint32_t wrap0 = IdOf(u"D3D", LU_STATE_TABLE_RENDER, u"D3DRS_WRAP0");
    uint32_t colorarg1 = IdOf(u"D3D", LU_STATE_TABLE_TEXTURE, u"D3DTSS_COLORARG1");
    LuStateTable render(states, u"D3D", LU_STATE_TABLE_RENDER);
    LuStateTable texture(states, u"D3D", LU_STATE_TABLE_TEXTURE);
    // A command id is a base plus the index of the entry in the state's value table. Choices and
    // flags count in the same table, so a flag that follows seven choices is F + 7, not F + 0.
    const unsigned int V = LU_STATE_CMD_FIRST_VALUE, F = LU_STATE_CMD_FIRST_FLAG;
    struct Case
    {
        const char *what;
        LuStateTable *table;
        LuNode *container;
        uint32_t id;
        bool hasState;
        uint32_t value;
        std::vector<unsigned int> items;
        std::set<unsigned int> checked;
        uint32_t flagStart;
    };
    // The expected length is taken from the table, so the description file may gain or lose values
    // as long as the menu stays uncut.
    int zvalues = render.GetNumValues(zenable);
    std::vector<unsigned int> zitems = {LU_STATE_CMD_CLEAR, 0};
    for (int i = 0; i < zvalues; ++i)
        zitems.push_back(V + i);
    // A flag menu offers "no flags" under the FALSE command and ends with Close, since it stays
    // open while flags are toggled.
    std::vector<unsigned int> wrapItems = {LU_STATE_CMD_CLEAR, 0, LU_STATE_CMD_FALSE, 0};
    for (int i = 0; i < render.GetNumValues(wrap0); ++i)
        wrapItems.push_back(F + i);
    wrapItems.push_back(0);
    wrapItems.push_back(LU_STATE_CMD_CLOSE);
    // D3DTA_DIFFUSE ... D3DTA_CONSTANT are choices 0 to 6, then the modifiers line, then
    // D3DTA_COMPLEMENT (16) and D3DTA_ALPHAREPLICATE (32) as flags 7 and 8; the flag start entry
    // (sorted last) is not listed.
    std::vector<unsigned int> argItems = {LU_STATE_CMD_CLEAR,
                                          0,
                                          V,
                                          V + 1,
                                          V + 2,
                                          V + 3,
                                          V + 4,
                                          V + 5,
                                          V + 6,
                                          LU_STATE_CMD_MODIFIERS,
                                          F + 7,
                                          F + 8,
                                          0,
                                          LU_STATE_CMD_CLOSE};
    // The checks follow from the bits. 0x5 is 1 + 4, the flags at indexes 0 and 2. 0x12 with a
    // flag start of 16 splits into choice 2 and modifier 16, hence V + 2 and F + 7; 0x33 is choice
    // 3 plus 16 and 32. Kinds without modifiers report a flag start of 0.
    const Case cases[] = {
        {"ENUM without a state", &render, block2, zenable, false, 0, zitems, {}, 0},
        {"ENUM with value 1", &render, block2, zenable, true, 1, zitems, {V + 1}, 0},
        {"BOOL false",
         &render,
         block2,
         lighting,
         true,
         0,
         {LU_STATE_CMD_CLEAR, 0, LU_STATE_CMD_TRUE, LU_STATE_CMD_FALSE},
         {LU_STATE_CMD_FALSE},
         0},
        {"BOOL any other value is TRUE",
         &render,
         block2,
         lighting,
         true,
         7,
         {LU_STATE_CMD_CLEAR, 0, LU_STATE_CMD_TRUE, LU_STATE_CMD_FALSE},
         {LU_STATE_CMD_TRUE},
         0},
        {"FLAG with two flags set",
         &render,
         block2,
         wrap0,
         true,
         0x5,
         wrapItems,
         {F + 0, F + 2},
         0},
        {"ENUM_WITH_FLAG texture state",
         &texture,
         texture2,
         colorarg1,
         true,
         0x12,
         argItems,
         {V + 2, F + 7},
         16},
        {"ENUM_WITH_FLAG with both modifiers",
         &texture,
         texture2,
         colorarg1,
         true,
         0x33,
         argItems,
         {V + 3, F + 7, F + 8},
         16},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LuStateRow row = Prepare(*c.table, c.container, c.id, c.hasState, c.value);
        LuIconMenuModel menu;
        LuStateEditorSetup setup;
        ASSERT_TRUE(LuBuildStateValueEditor(*c.table, row, &menu, &setup));
        EXPECT_EQ(Commands(menu), c.items);
        EXPECT_EQ(Checked(menu), c.checked);
        EXPECT_EQ(setup.flagStart, c.flagStart);
        // Only the two texture argument cases have this line; for the others the lookup gives null
        // and the block is skipped. It is a caption among the items, so it must be disabled.
        const LuIconMenuItem *modifiers = menu.FindCommand(LU_STATE_CMD_MODIFIERS);
        if (modifiers) {
            EXPECT_FALSE(modifiers->enabled);
            EXPECT_EQ(LuStateTestText(modifiers->text), "--- Modifiers ---");
        }
    }
}

TEST_F(LuStateValueEditorTest, EnumWithFlagOutsideTextureStatesAndLongListsAreCut)
{
    // A render state of kind ENUM_WITH_FLAG and an ENUM with 30 named values.
    LuStateTable render(states, u"D3D", LU_STATE_TABLE_RENDER);
    // The table object was made before these states are added and is used for them afterwards, so
    // it has to read the descriptions when asked rather than keep a copy. The ids 900 and 901 lie
    // beyond the render states of Direct3D 9.
    int mixed = states->AddRenderState(u"D3D", u"TEST_MIXED", 900, LU_STATE_VALUE_ENUM_WITH_FLAG);
    int many = states->AddRenderState(u"D3D", u"TEST_MANY", 901, LU_STATE_VALUE_ENUM);
    ASSERT_GE(mixed, 0);
    ASSERT_GE(many, 0);
    LuStateInfo *mixedInfo = states->GetRenderStateInfo(u"D3D", mixed);
    LuInsertStateValue(*mixedInfo, u"A", 1);
    // The subtraction wraps to 0xFFFFFFF0, the 32-bit form of -16. Seen as unsigned it is larger
    // than the other value, so the marker sorts behind "A".
    LuInsertStateValue(*mixedInfo, u"LU_FLAG_START_POS", 0u - 16u);
    LuStateInfo *manyInfo = states->GetRenderStateInfo(u"D3D", many);
    // Each value equals its index, and the names differ in their last character, so 30 distinct
    // entries exist to be cut.
    for (uint32_t v = 0; v < 30; ++v)
        LuInsertStateValue(*manyInfo, (u"V" + std::u16string(1, u'a' + v)).c_str(), v);

    LuStateRow row = RowOf(block2, LU_STATE_TABLE_RENDER, 900);
    LuIconMenuModel menu;
    LuStateEditorSetup setup;
    ASSERT_TRUE(LuBuildStateValueEditor(render, row, &menu, &setup));
    // Outside the texture table the named value "A" is not offered and there is no modifiers line;
    // what remains is Clear, the two separators and Close.
    EXPECT_EQ(Commands(menu),
              (std::vector<unsigned int>{LU_STATE_CMD_CLEAR, 0, 0, LU_STATE_CMD_CLOSE}));

    row = RowOf(block2, LU_STATE_TABLE_RENDER, 901);
    ASSERT_TRUE(LuBuildStateValueEditor(render, row, &menu, &setup));
    // The menu object is reused from the build before, so this count also shows that building
    // replaces the old items. The 2 stands for Clear and its separator. Indexes 0 to 25 are kept,
    // and 26 is the first one dropped.
    EXPECT_EQ(menu.GetCount(), 2 + LU_STATE_MENU_MAX_ENTRIES);
    EXPECT_NE(menu.FindCommand(LU_STATE_CMD_FIRST_VALUE + 25), nullptr);
    EXPECT_EQ(menu.FindCommand(LU_STATE_CMD_FIRST_VALUE + 26), nullptr);

    // No editor for an id of 0.
    LuStateRow none;
    none.id = 0;
    EXPECT_FALSE(LuBuildStateValueEditor(render, none, &menu, &setup));
}

TEST_F(LuStateValueEditorTest, CommandsComputeTheNewValue)
{
    uint32_t colorarg1 = IdOf(u"D3D", LU_STATE_TABLE_TEXTURE, u"D3DTSS_COLORARG1");
    uint32_t wrap0 = IdOf(u"D3D", LU_STATE_TABLE_RENDER, u"D3DRS_WRAP0");
    uint32_t zenable = IdOf(u"D3D", LU_STATE_TABLE_RENDER, u"D3DRS_ZENABLE");
    uint32_t transform = IdOf(u"D3D", LU_STATE_TABLE_TEXTURE, u"D3DTSS_TEXTURETRANSFORMFLAGS");
    LuStateTable render(states, u"D3D", LU_STATE_TABLE_RENDER);
    LuStateTable texture(states, u"D3D", LU_STATE_TABLE_TEXTURE);
    const unsigned int V = LU_STATE_CMD_FIRST_VALUE, F = LU_STATE_CMD_FIRST_FLAG;
    struct Case
    {
        const char *what;
        LuStateTable *table;
        LuNode *container;
        uint32_t id;
        bool hasState;
        uint32_t old;
        unsigned int command;
        LuStateCommandAction action;
        uint32_t value;
        bool reopen;
    };
    // A choice replaces the bits below the flag start and keeps the rest: 0x32 with choice 3 gives
    // 0x30 + 3 = 0x33, and 0x103 with a start of 256 and choice 2 gives 0x102. A flag toggles its
    // own bits only: 0x32 without 16 is 0x22, and 0xF without 4 is 0xB. TRUE yields 1 even though
    // D3DRS_ZENABLE is an enum.
    const Case cases[] = {
        {"choice keeps the modifier bits", &texture, texture2, colorarg1, true, 0x32, V + 3,
         LU_STATE_ACTION_SET, 0x33, true},
        {"choice on a missing state", &texture, texture2, colorarg1, false, 0, V + 1,
         LU_STATE_ACTION_SET, 0x1, true},
        {"modifier set", &texture, texture2, colorarg1, true, 0x2, F + 8, LU_STATE_ACTION_SET, 0x22,
         true},
        {"modifier cleared", &texture, texture2, colorarg1, true, 0x32, F + 7, LU_STATE_ACTION_SET,
         0x22, true},
        {"projected is a modifier at 256", &texture, texture2, transform, true, 0x103, V + 2,
         LU_STATE_ACTION_SET, 0x102, true},
        {"flag toggled on", &render, block2, wrap0, true, 0x1, F + 1, LU_STATE_ACTION_SET, 0x3,
         true},
        {"a checked flag clears exactly its bits", &render, block2, wrap0, true, 0xF, F + 2,
         LU_STATE_ACTION_SET, 0xB, true},
        {"no flags", &render, block2, wrap0, true, 0xF, LU_STATE_CMD_FALSE, LU_STATE_ACTION_SET, 0,
         false},
        {"enum value", &render, block2, zenable, true, 0, V + 2, LU_STATE_ACTION_SET,
         render.GetValue(zenable, 2), false},
        {"TRUE", &render, block2, zenable, false, 0, LU_STATE_CMD_TRUE, LU_STATE_ACTION_SET, 1,
         false},
        {"a value index beyond the table", &render, block2, zenable, true, 1, V + 25,
         LU_STATE_ACTION_NONE, 0, false},
        {"Clear a held state", &render, block2, zenable, true, 1, LU_STATE_CMD_CLEAR,
         LU_STATE_ACTION_CLEAR, 0, false},
        {"Clear a missing state changes nothing", &render, block2, zenable, false, 0,
         LU_STATE_CMD_CLEAR, LU_STATE_ACTION_NONE, 0, false},
        {"Close of a flag menu adds nothing", &render, block2, wrap0, false, 0, LU_STATE_CMD_CLOSE,
         LU_STATE_ACTION_NONE, 0, false},
        {"Close keeps a held state", &render, block2, wrap0, true, 5, LU_STATE_CMD_CLOSE,
         LU_STATE_ACTION_NONE, 0, false},
        {"Escape keeps the old value", &render, block2, zenable, true, 1, LU_STATE_CMD_EDIT_CANCEL,
         LU_STATE_ACTION_NONE, 0, false},
        {"the disabled line does nothing", &texture, texture2, colorarg1, true, 1,
         LU_STATE_CMD_MODIFIERS, LU_STATE_ACTION_NONE, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LuStateRow row = Prepare(*c.table, c.container, c.id, c.hasState, c.old);
        // The flag start is read from the table here because no menu is built whose setup would
        // supply it.
        uint32_t flagStart = LuStateFlagStart(*c.table, c.id);
        LuStateCommandResult result =
            LuStateCommandValue(*c.table, row, c.command, flagStart, nullptr);
        EXPECT_EQ(result.action, c.action);
        // For the other actions the value has no meaning, and the 0 in the table only fills the
        // column.
        if (c.action == LU_STATE_ACTION_SET) {
            EXPECT_EQ(result.value, c.value);
        }
        EXPECT_EQ(result.reopenMenu, c.reopen);
    }
}

TEST_F(LuStateValueEditorTest, FieldTextIsParsedByKindAndNonNumbersAreRefused)
{
    struct Case
    {
        LuStateValueType kind;
        const char16_t *text;
        bool accepted;
        uint32_t value;
    };
    // Spaces are accepted around a number but not inside it, and trailing characters refuse the
    // whole text, so "12x" does not become 12. Masks and colours are read as hexadecimal with or
    // without 0x, so "ff" is 255, while a bare prefix has no digits and fails. An enum has no
    // field, so its text is refused even when it is a number.
    const Case cases[] = {
        {LU_STATE_VALUE_INT, u"12", true, 12},
        {LU_STATE_VALUE_INT, u"-1", true, 0xFFFFFFFFu},
        {LU_STATE_VALUE_INT, u" 7 ", true, 7},
        {LU_STATE_VALUE_INT, u"abc", false, 0},
        {LU_STATE_VALUE_INT, u"-", false, 0},
        {LU_STATE_VALUE_INT, u"12x", false, 0},
        {LU_STATE_VALUE_INT, u"1 2", false, 0},
        {LU_STATE_VALUE_FLOAT, u"1.5", true, Bits(1.5f)},
        {LU_STATE_VALUE_FLOAT, u"-.25", true, Bits(-0.25f)},
        {LU_STATE_VALUE_FLOAT, u"1.2.3", false, 0},
        {LU_STATE_VALUE_FLOAT, u".", false, 0},
        {LU_STATE_VALUE_MASK, u"ff", true, 0xFF},
        {LU_STATE_VALUE_MASK, u"0x1F", true, 0x1F},
        {LU_STATE_VALUE_COLOR, u"FF8000", true, 0xFF8000},
        {LU_STATE_VALUE_COLOR, u"xyz", false, 0},
        {LU_STATE_VALUE_COLOR, u"0x", false, 0},
        {LU_STATE_VALUE_ENUM, u"1", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(LuStateTestText(c.text));
        // A marker value that the accepted cases do not produce, so that a refused text which
        // still writes to the output is noticed.
        uint32_t value = 0xDEADBEEF;
        EXPECT_EQ(LuParseStateEditText(c.kind, c.text, &value), c.accepted);
        EXPECT_EQ(value, c.accepted ? c.value : 0xDEADBEEF);
    }

    // Through the command: refused text leaves the state alone, empty text clears, no field
    // (gone) clears too.
    uint32_t alpharef = IdOf(u"D3D", LU_STATE_TABLE_RENDER, u"D3DRS_ALPHAREF");
    LuStateTable render(states, u"D3D", LU_STATE_TABLE_RENDER);
    LuStateRow row = RowOf(block2, LU_STATE_TABLE_RENDER, alpharef);
    row.state = Set(block2, alpharef, 40, u"RENDER_STATE");
    // The second character is the letter o, a typing slip that starts with a valid digit.
    std::u16string bad = u"4o", empty;
    EXPECT_EQ(LuStateCommandValue(render, row, LU_STATE_CMD_EDIT_COMMIT, 0, &bad).action,
              LU_STATE_ACTION_REFUSED);
    EXPECT_EQ(LuStateCommandValue(render, row, LU_STATE_CMD_EDIT_COMMIT, 0, &empty).action,
              LU_STATE_ACTION_CLEAR);
    EXPECT_EQ(LuStateCommandValue(render, row, LU_STATE_CMD_EDIT_COMMIT, 0, nullptr).action,
              LU_STATE_ACTION_CLEAR);

    // A float that "%f" shows as 0.000000 keeps its value when the field is committed unchanged.
    uint32_t bias = IdOf(u"D3D", LU_STATE_TABLE_SAMPLER, u"D3DSAMP_MIPMAPLODBIAS");
    LuStateTable sampler(states, u"D3D", LU_STATE_TABLE_SAMPLER);
    LuStateRow tiny = RowOf(texture2, LU_STATE_TABLE_SAMPLER, bias);
    // 1e-9 is not zero but vanishes in six decimals. Parsing "0.000000" would store 0 and lose it,
    // so an untouched field must be recognised by comparing its text with the original.
    tiny.state = Set(texture2, bias, Bits(1e-9f), u"SAMPLER_STATE");
    LuIconMenuModel menu;
    LuStateEditorSetup setup;
    ASSERT_TRUE(LuBuildStateValueEditor(sampler, tiny, &menu, &setup));
    EXPECT_EQ(LuStateTestText(setup.text), "0.000000");
    std::u16string same = setup.text, changed = u"0.5";
    EXPECT_EQ(
        LuStateCommandValue(sampler, tiny, LU_STATE_CMD_EDIT_COMMIT, 0, &same, &setup.text).action,
        LU_STATE_ACTION_NONE);
    // The same original text is passed, but the field now differs from it, so the new text is
    // parsed and set.
    LuStateCommandResult result =
        LuStateCommandValue(sampler, tiny, LU_STATE_CMD_EDIT_COMMIT, 0, &changed, &setup.text);
    EXPECT_EQ(result.action, LU_STATE_ACTION_SET);
    EXPECT_EQ(result.value, Bits(0.5f));
}

TEST(LuStateEditFilter, EachModeTakesItsCharacters)
{
    struct Case
    {
        int mode;
        const char16_t *taken;
        const char16_t *dropped;
    };
    // The filter judges single characters and is looser than the parser: "1.2.3" can be typed but
    // is refused on commit. Backspace arrives as the character \b, so it has to pass in each mode.
    // The modes 0 and 7 show that a mode without a filter of its own takes everything.
    const Case cases[] = {
        {LU_STATE_EDIT_REAL, u"0123456789.- \b+/", u"aefxzAEX\u00e9"},
        {LU_STATE_EDIT_INTEGER, u"0123456789- \b+", u".aefxA\u00e9"},
        {LU_STATE_EDIT_HEX, u"0123456789abcdefABCDEFxX \b", u".-gzGZ\u00e9"},
        {0, u"a.-x9\u00e9", u""},
        {7, u"a.-x9", u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        // The character is printed as a number because \b and non-ASCII characters would be
        // unreadable in a failure message.
        for (const char16_t *p = c.taken; *p; ++p)
            EXPECT_TRUE(LuStateEditAcceptsChar(c.mode, *p)) << static_cast<int>(*p);
        for (const char16_t *p = c.dropped; *p; ++p)
            EXPECT_FALSE(LuStateEditAcceptsChar(c.mode, *p)) << static_cast<int>(*p);
    }
}

} // namespace
