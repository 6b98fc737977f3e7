// The dynamic variable editor in the running program, on a 2 x 3 float table the user adds
// from the tree's menu: a cell typed in, the shape changed with the rows box's arrow (the grid
// rebuilt at once), both undone from the Edit menu, the setup section collapsed and remembered
// when the editor opens again, Escape cancelling the session.
#include "LuEditorProgramTest.h"

#include <gtest/gtest.h>

namespace {

const char kNode[] = "Environment/Reflection_HLSL/fNxMMyFloat";
const char kEffectPath[] = "Environment/Environment/Reflection_HLSL";
const char kTreePath[] = "Environment/Environment/Reflection_HLSL/fNxMMyFloat";
const char kTitle[] = "fNxMMyFloat";

// The table's value at a row and column, from its saved form.
std::string Cell(LuProgramDriver &program, int row, int column)
{
    const std::string xml = program.NodeXml(kNode);
    const std::string key = "ROW_INDEX=\"" + std::to_string(row) + "\" COLUMN_INDEX=\"" +
                            std::to_string(column) + "\" VALUE=\"";
    const size_t at = xml.find(key);
    if (at == std::string::npos)
        return "";
    const size_t start = at + key.size();
    return xml.substr(start, xml.find('"', start) - start);
}

// The tree's menu adds the 2 x 3 float table to the effect, and a double-click opens its editor;
// the editor's pane, 0 when a step failed.
int AddTableAndOpenItsEditor(LuProgramDriver &program)
{
    int pane = 0;
    if (program.ClickItem(kEditorTestTree, kEffectPath, 3) &&
        program.ChoosePopupItem({"Add Variable", "Matrix", "Float(NxM)"}) &&
        program.WaitFor([&] { return program.NodeExists(kNode); }) &&
        program.DoubleClickItem(kEditorTestTree, kTreePath))
        program.WaitFor([&] { return (pane = LuEditorPaneID(program, kTitle)); });
    return pane;
}

TEST(LuDynamicVariableEditorGuiTest, EditingATableWithUndoShapeAndSetup)
{
    LuProgramDriver program("Environment.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    const int pane = AddTableAndOpenItsEditor(program);
    ASSERT_NE(0, pane) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.FocusName() == "cell0_0"; }))
        << program.FocusPath();
    // Six cells labelled by row and column.
    EXPECT_TRUE(program.WidgetExists(LuEditorInPane(pane, "cell1_2")));
    EXPECT_FALSE(program.WidgetExists(LuEditorInPane(pane, "cell2_0")));
    EXPECT_EQ("[1,2]", program.WidgetText(LuEditorInPane(pane, "QLabel{[1,2]}")));

    // A number typed into the first cell reaches the table.
    ASSERT_TRUE(program.Key("Ctrl+a"));
    ASSERT_TRUE(program.Type("0.75"));
    EXPECT_EQ("0.750000", Cell(program, 0, 0));
    EXPECT_TRUE(LuEditorWorkspaceModified(program));

    // The rows box's up arrow makes three rows; the grid follows at once.
    const std::string rows = LuEditorInPane(pane, "rows");
    const QRect box = program.WidgetRect(rows);
    ASSERT_TRUE(program.Click(rows, QPoint(box.width() - 6, 4))) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return program.NodeAttribute(kNode, "ROWS") == "3"; }))
        << program.NodeAttribute(kNode, "ROWS")
        << program.NodeXml(kNode).substr(program.NodeXml(kNode).find("<LuDynamicVariable NAME"),
                                         300);
    EXPECT_TRUE(
        program.WaitFor([&] { return program.WidgetExists(LuEditorInPane(pane, "cell2_2")); }));
    EXPECT_EQ("0.750000", Cell(program, 0, 0));
    program.Screenshot("LuDynamicVariableEditor_three_rows",
                       LuEditorInPane(pane, "LuDockPaneEditorWindow"));

    // Undo: two rows again (and the grid with them), then the typed number.
    ASSERT_TRUE(program.ChooseMenu({"Edit", "Undo"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return program.NodeAttribute(kNode, "ROWS") == "2"; }));
    EXPECT_TRUE(
        program.WaitFor([&] { return !program.WidgetExists(LuEditorInPane(pane, "cell2_0")); }));
    ASSERT_TRUE(program.ChooseMenu({"Edit", "Undo"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return Cell(program, 0, 0) == "0.000000"; }));
    EXPECT_TRUE(program.WaitFor(
        [&] { return program.WidgetText(LuEditorInPane(pane, "cell0_0")) == "0.0"; }));

    // The "Options" box collapses the setup section.
    ASSERT_TRUE(program.Click(LuEditorInPane(pane, "showOptions")));
    EXPECT_FALSE(program.Widget(rows)[QStringLiteral("visible")].toBool());
    program.Screenshot("LuDynamicVariableEditor_collapsed",
                       LuEditorInPane(pane, "LuDockPaneEditorWindow"));

    // A typed number, then Escape: the table returns to its state on opening; the pane closes.
    ASSERT_TRUE(program.Click(LuEditorInPane(pane, "cell1_1")));
    ASSERT_TRUE(program.Key("Ctrl+a"));
    ASSERT_TRUE(program.Type("-0.5"));
    EXPECT_EQ("-0.500000", Cell(program, 1, 1));
    ASSERT_TRUE(program.Key("Escape"));
    EXPECT_TRUE(program.WaitFor([&] { return LuEditorPaneID(program, kTitle) == 0; }));
    EXPECT_EQ("0.000000", Cell(program, 1, 1));

    // Opened again: same pane, the setup section still collapsed.
    ASSERT_TRUE(program.DoubleClickItem(kEditorTestTree, kTreePath)) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return LuEditorPaneID(program, kTitle) == pane; }));
    EXPECT_FALSE(program.Widget(rows)[QStringLiteral("visible")].toBool());
    EXPECT_TRUE(program.WidgetExists(LuEditorInPane(pane, "cell1_2")));
    program.Screenshot("LuDynamicVariableEditor_main", "@main");
    EXPECT_EQ("", LuEditorCloseWithoutSaving(program));
}

// Numbers typed into the rows and columns edits are held within 1 to 4 when the edit is left:
// 7 rows become 4, 0 rows 1, 0 columns 1, 9 columns 4.
TEST(LuDynamicVariableEditorGuiTest, TypedRowsAndColumnsAreHeldWithinOneToFour)
{
    LuProgramDriver program("Environment.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    const int pane = AddTableAndOpenItsEditor(program);
    ASSERT_NE(0, pane) << program.Error();
    const struct
    {
        const char *edit, *typed, *attribute, *stored;
    } cases[] = {
        {"rows", "7", "ROWS", "4"},
        {"rows", "0", "ROWS", "1"},
        {"columns", "0", "COLUMNS", "1"},
        {"columns", "9", "COLUMNS", "4"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " " + c.typed);
        const std::string edit = LuEditorInPane(pane, c.edit);
        ASSERT_TRUE(program.Click(edit, QPoint(10, 8)));
        ASSERT_TRUE(program.Key("Ctrl+a"));
        ASSERT_TRUE(program.Type(c.typed));
        ASSERT_TRUE(program.Key("Tab"));
        EXPECT_TRUE(program.WaitFor([&] {
            return program.NodeAttribute(kNode, c.attribute) == c.stored;
        })) << program.NodeAttribute(kNode, c.attribute);
        EXPECT_TRUE(program.WaitFor([&] { return program.WidgetText(edit) == c.stored; }))
            << program.WidgetText(edit);
    }
    // The grid follows: one row of four cells.
    EXPECT_TRUE(
        program.WaitFor([&] { return program.WidgetExists(LuEditorInPane(pane, "cell0_3")); }));
    EXPECT_FALSE(program.WidgetExists(LuEditorInPane(pane, "cell1_0")));
    program.Screenshot("LuDynamicVariableEditor_typed_shape",
                       LuEditorInPane(pane, "LuDockPaneEditorWindow"));
    EXPECT_EQ("", LuEditorCloseWithoutSaving(program));
}

} // namespace
